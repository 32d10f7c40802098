#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Json.h"
#include "engine/Routine.h"
#include "platform/cloud/CloudResult.h"

namespace vorlane {

/// How a RemoteDocument is followed.
struct RemoteOptions {
    /// Real seconds after which a listener that a database error has ended is attached again.
    /// Without it the last values stand until the next start.
    std::optional<float> retrySeconds;

    /// Real seconds to wait before attaching for the first time.
    float firstDelaySeconds = 0;

    /// Attaches only once the full set of tables is loaded: for documents that edit table rows.
    bool waitForTables = false;

    /// A preference that keeps a copy of the document. The copy is applied at once, ahead of the server's answer.
    std::string cacheKey;
};

/// Keeps a feature's tuning in step with one node of the realtime database, for the rest of the run.
///
///     void GoldenEquip::Boot() { RemoteDocument::Follow("config/golden", Apply); }
///
/// Following may begin before there is a connection or a user. What an absent or malformed value means is the
/// feature's own rule: TuningReader helps to state it. Tests call the feature's `Apply` directly.
class RemoteDocument {
public:
    /// The usual value of `retrySeconds`.
    static constexpr float RETRY_SEC = 60;

    /// Gets the node's whole value, null when it is absent. Never called for an error.
    using Apply = void (*)(const Json& value);

    /// Has `apply` called with the node's present value and after every change, on the main thread.
    /// A second call with the same path and function only returns the same object.
    static RemoteDocument& Follow(std::string_view path, Apply apply, RemoteOptions options = {});

    /// Reads the node once. A failed read calls nothing.
    static void ReadOnce(std::string_view path, Apply apply);

    bool IsAttached() const { return static_cast<bool>(listener); }
    /// Unscaled seconds at which the listener was last attached.
    double AttachedAt() const { return attachedAt; }

    /// Whether the server, not just the cache, has delivered a value.
    bool IsLoaded() const { return loaded; }

private:
    RemoteDocument(std::string_view path, Apply apply, RemoteOptions options);

    void ApplyCachedCopy() const;
    Routine AttachAfter(float seconds);
    void OnAnswer(const CloudResult& answer);
    void Store(const Json& value) const;

    std::string path;
    Apply apply;
    RemoteOptions options;
    CloudListener listener;
    double attachedAt = 0;
    bool loaded = false;
};

}  // namespace vorlane
