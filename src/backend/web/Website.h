#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "backend/Endpoint.h"
#include "backend/ErrorCode.h"
#include "backend/SettableClock.h"
#include "backend/console/Console.h"
#include "backend/services/AccessRules.h"

namespace vorlane::backend {

/// Answers plain web requests: the health check, the clock probes, the players' pages and the operator's access,
/// with his hand on a settable clock.
class Website {
public:
    /// With an empty `operatorToken` nobody is the operator. With a `clock`, he may move it on. The console's
    /// operators sign in with the token too, as its admin.
    Website(Services& services, std::filesystem::path resources, std::string operatorToken,
            SettableClock* clock = nullptr, ConsoleOptions consoleOptions = {},
            std::function<NodeCounts()> counts = {});

    /// Throws a Refusal for a request that is not to be answered. `check` is a console sign-in's, made beforehand
    /// where Console::SignsIn says.
    WebResponse Serve(const WebRequest& request, int64_t now, const SecretCheck* check = nullptr);
    /// The answer to a refused request: the console's page, or the operator's interface's JSON.
    WebResponse Refused(const WebRequest& request, const Refusal& refusal, int64_t now);

    Console& TheConsole() { return console; }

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
    Console console;
};

/// Replaces a node or a document, or with null deletes it, outside the access rules.
void WriteAsOperator(Services& services, Area area, const Path& path, Json value, int64_t now);

}  // namespace vorlane::backend
