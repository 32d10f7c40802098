#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/ErrorCode.h"
#include "base/Json.h"

namespace vorlane {

using CloudErrorCode = backend::ErrorCode;

/// The answer to any cloud request: a value, the absence of one, a refusal or a failure.
struct CloudResult {
    CloudErrorCode code = CloudErrorCode::None;
    /// A function's reason word, or a sentence. A refusal by the access rules always contains "permission".
    std::string message;
    /// Null for an absent node or document, for a write and on any error.
    Json value;
    /// To a listener of children: those that came and went since the last value, by key, and so are in neither
    /// value; null when none did.
    Json passed;

    bool Ok() const { return code == CloudErrorCode::None; }
    /// The request succeeded and found something.
    bool Exists() const;
    /// The access rules said no; nothing was changed.
    bool Refused() const { return code == CloudErrorCode::PermissionDenied; }
    bool Cancelled() const { return code == CloudErrorCode::Cancelled; }
};

/// The call reached the server, which refused it for good: the message is the server's own word, and sending the
/// same again would be refused again. Anything else (a lost connection, a busy server, a timeout) may be tried again.
bool RefusedForGood(CloudErrorCode code);

/// Runs on the main thread, in a later frame, never inside the call that took it. It may be empty.
using CloudCallback = std::function<void(const CloudResult&)>;

/// Keeps a listener attached for as long as it lives. After Detach() its callback never runs again.
class [[nodiscard]] CloudListener {
public:
    CloudListener() = default;
    /// `attachment` detaches the listener in its deleter.
    explicit CloudListener(std::shared_ptr<void> attachment) : attachment(std::move(attachment)) {}
    CloudListener(CloudListener&&) = default;
    CloudListener& operator=(CloudListener&&) = default;
    /// A copy, as in a cloned component, starts detached.
    CloudListener(const CloudListener&) {}
    CloudListener& operator=(const CloudListener&) = delete;

    void Detach() { attachment.reset(); }
    explicit operator bool() const { return attachment != nullptr; }

private:
    std::shared_ptr<void> attachment;
};

/// Stands anywhere in a written value for the server's clock. The realtime database stores Unix milliseconds in its
/// place, the document store a DocumentTime.
Json ServerTimestamp();

}  // namespace vorlane
