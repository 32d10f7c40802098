#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/ErrorCode.h"

namespace vorlane {

/// A mishap that a test arranges for chosen requests.
struct CloudFault {
    enum class Effect {
        Fail,         ///< Never sent; answered with `code` and `message`.
        Delay,        ///< Carried out at once; the reply is held back for `seconds`.
        LoseReply,    ///< Carried out; the caller hears nothing until the request's deadline.
        LoseRequest,  ///< Never sent; the caller hears nothing until the request's deadline.
    };
    static constexpr int kAlways = -1;

    /// The start of an operation's name in docs/protocol.md ("db.update", "auth.", "call"), or "http". Empty for all.
    std::string operation;
    /// Text that the path, function name or address must contain. Empty for all.
    std::string target;
    Effect effect = Effect::Fail;
    backend::ErrorCode code = backend::ErrorCode::Unavailable;
    std::string message = "injected fault";
    double seconds = 0;
    int skip = 0;   ///< Matching requests to let pass first.
    int times = 1;  ///< Requests to hit after those, or kAlways.
};

/// The faults that wait for their requests.
class CloudFaults {
public:
    void Add(CloudFault fault) { waiting.push_back(std::move(fault)); }
    void Clear() { waiting.clear(); }

    /// The first fault that hits this request, counted as used.
    std::optional<CloudFault> Take(std::string_view operation, std::string_view target);

private:
    std::vector<CloudFault> waiting;
};

}  // namespace vorlane
