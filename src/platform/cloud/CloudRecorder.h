#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/ErrorCode.h"
#include "base/Json.h"

namespace vorlane {

/// One request as the device made it, before any fault or scripted answer met it.
struct CloudCall {
    /// As CloudFault names it: "call", "db.update", "doc.find", ..., or "http".
    std::string operation;
    /// The function's name, the path, or the web address.
    std::string target;
    /// A function's data; for a web request its method and body; else the operation's own members.
    Json payload;
    /// Clock::MonotonicSeconds() when it was made.
    double at = 0;
};

/// An answer that a test puts in the server's place for chosen requests.
struct CloudAnswer {
    static constexpr int kAlways = -1;

    /// The start of an operation's name, or "http"; empty for all.
    std::string operation;
    /// Text that the function's name, path or address must contain; empty for all.
    std::string target;
    /// What a request that succeeds is answered: a function's data, a node's value, or a web page's body (a text as it
    /// stands, anything else as JSON) with the status 200.
    Json value;
    /// Other than None: the request fails so, with `message`; a web request fails with `message` as its error.
    backend::ErrorCode code = backend::ErrorCode::None;
    std::string message;
    /// The request still reaches the server, whose own reply is dropped for this one: the server acted, and the device
    /// hears otherwise. Not for web requests, which are never sent when answered.
    bool carriedOut = false;
    int skip = 0;   ///< Matching requests to let pass first.
    int times = 1;  ///< Requests to answer after those, or kAlways.
};

/// What a test sees of the device's requests and what it answers in the server's place. Nothing is recorded until
/// it is switched on, so that a game that plays for hours keeps no list of its requests.
class CloudRecorder {
public:
    void SetRecording(bool on) { recording = on; }
    bool IsRecording() const { return recording; }
    void Record(std::string_view operation, std::string_view target, const Json& payload);

    /// The requests recorded so far whose operation starts with `operation` and whose target contains `target`, in
    /// the order they were made.
    std::vector<CloudCall> Calls(std::string_view operation = {}, std::string_view target = {}) const;

    void Script(CloudAnswer answer) { answers.push_back(std::move(answer)); }
    /// The first scripted answer that meets this request, counted as used.
    std::optional<CloudAnswer> TakeAnswer(std::string_view operation, std::string_view target);

    /// Drops the calls and the answers, and stops recording.
    void Clear();

private:
    bool recording = false;
    std::vector<CloudCall> calls;
    std::vector<CloudAnswer> answers;
};

}  // namespace vorlane
