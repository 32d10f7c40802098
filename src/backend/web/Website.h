#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "backend/Endpoint.h"
#include "backend/ErrorCode.h"
#include "backend/SettableClock.h"
#include "backend/services/AccessRules.h"

namespace vorlane::backend {

/// Answers plain web requests: the health check, the clock probes, the players' pages and the operator's access,
/// with his hand on a settable clock.
class Website {
public:
    /// With an empty `operatorToken` nobody is the operator. With a `clock`, he may move it on.
    Website(Services& services, std::filesystem::path resources, std::string operatorToken,
            SettableClock* clock = nullptr);

    /// Throws a Refusal for a request that is not to be answered.
    WebResponse Serve(const WebRequest& request, int64_t now);

    static WebResponse ErrorResponse(ErrorCode code, const std::string& message);
    /// Adds the headers that every response has, and takes the body from the answer to HEAD.
    static WebResponse Finish(WebResponse response, const WebRequest& request, int64_t now);

private:
    WebResponse ServePage(std::string_view path, std::string_view query);
    void CheckOperator(const WebRequest& request) const;
    WebResponse ServeOperator(const WebRequest& request, Area area, std::string_view file, int64_t now);
    WebResponse ServeClock(const WebRequest& request, int64_t now);

    Services& services;
    std::filesystem::path resources;
    std::string operatorToken;
    SettableClock* clock;
    std::map<std::string, std::string> summonRates;  ///< By language, each made on first use.
};

/// Replaces a node or a document, or with null deletes it, outside the access rules.
void WriteAsOperator(Services& services, Area area, const Path& path, Json value, int64_t now);

}  // namespace vorlane::backend
