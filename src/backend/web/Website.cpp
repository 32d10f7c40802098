/*
 * Routes a web request to the console, the operator's raw access to the tree and the documents,
 * the settable clock or a public page. Serve picks the handler by path; a request that is not to
 * be answered ends in a thrown Refusal, which Refused turns into a response. Finish adds the
 * common headers. ServeOperator and ServeClock pass CheckOperator before anything else, and their
 * changes are recorded under the token's name.
 */
#include "backend/web/Website.h"

#include <algorithm>
#include <utility>

#include "backend/console/History.h"
#include "backend/protocol/Refusal.h"
#include "backend/protocol/Values.h"
#include "backend/web/Pages.h"
#include "base/DateTime.h"
#include "base/Encoding.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

constexpr std::string_view kTreeFolder = "/db/";
constexpr std::string_view kDocumentFolder = "/docs/";
constexpr std::string_view kJsonSuffix = ".json";
constexpr std::string_view kClockFile = "/clock.json";
constexpr char kNoticesNode[] = "web_notices";

WebResponse JsonResponse(const Json& value, int status = 200) {
    return {status, {{"Content-Type", "application/json"}}, value.Dump() + '\n'};
}

WebResponse HtmlResponse(std::string page) {
    return {200, {{"Content-Type", "text/html; charset=utf-8"}}, std::move(page)};
}

/// The credentials of an `Authorization` header in the bearer scheme, whose name HTTP reads in any letter case.
std::string_view BearerToken(std::string_view authorization) {
    authorization = TrimView(authorization);
    const size_t space = authorization.find(' ');
    // "bearer abc" gives "abc". A header with no space or with another scheme gives an empty view,
    // which CheckOperator then compares like any other credential.
    if (space == std::string_view::npos || !EqualsIgnoreCase(authorization.substr(0, space), "Bearer")) return {};
    return TrimView(authorization.substr(space + 1));
}

// A code without a case here counts as the server's own failure and gives 500.
int StatusOf(ErrorCode code) {
    switch (code) {
        case ErrorCode::InvalidArgument: return 400;
        case ErrorCode::Unauthenticated: return 401;
        case ErrorCode::PermissionDenied: return 403;
        case ErrorCode::NotFound: return 404;
        case ErrorCode::Unimplemented: return 405;
        case ErrorCode::ResourceExhausted: return 413;
        default: return 500;
    }
}

std::string QueryValue(std::string_view query, const std::string& name) {
    for (const std::string_view pair : SplitViews(query, '&')) {
        // The name is matched together with its equals sign, so "lang" does not pick up
        // "language=ko", and the first match wins. A missing parameter and an empty one both give
        // an empty string, which the pages answer in English.
        if (pair.starts_with(name + '=')) return UrlDecode(pair.substr(name.size() + 1));
    }
    return {};
}

bool Reads(const WebRequest& request) {
    return request.method == "GET" || request.method == "HEAD";
}

Refusal WrongMethod() {
    return {ErrorCode::Unimplemented, "method not allowed"};
}

ConsoleOptions WithToken(ConsoleOptions options, const std::string& token) {
    options.operatorToken = token;
    return options;
}

}  // namespace

// The token parameter has been moved from by the time the console is made, so WithToken reads the
// member instead. That relies on operatorToken being declared before console in the class, since
// members are initialised in the order of declaration.
Website::Website(Services& services, std::filesystem::path resources, std::string operatorToken, SettableClock* clock,
                 ConsoleOptions consoleOptions, std::function<NodeCounts()> counts)
    : services(services),
      resources(std::move(resources)),
      operatorToken(std::move(operatorToken)),
      clock(clock),
      console(services, WithToken(std::move(consoleOptions), this->operatorToken), clock, std::move(counts)) {}

WebResponse Website::Serve(const WebRequest& request, int64_t now, const SecretCheck* check) {
    const std::string_view target = request.target;
    // Without a question mark find gives npos, and substr then takes the whole target.
    const std::string_view path = target.substr(0, target.find('?'));

    if (Console::Serves(path)) return console.Serve(request, check, now);

    if (path.starts_with(kTreeFolder)) return ServeOperator(request, Area::Tree, path.substr(kTreeFolder.size()), now);
    if (path.starts_with(kDocumentFolder)) {
        return ServeOperator(request, Area::Documents, path.substr(kDocumentFolder.size()), now);
    }
    if (path == kClockFile) return ServeClock(request, now);
    // Checked only here, after the operator's paths, because those accept PUT as well.
    if (!Reads(request)) throw WrongMethod();
    // The query starts after the question mark. For "/notice.html" alone, 13 would lie past its 12
    // characters and make substr throw, so min holds it at 12 and the query is empty.
    return ServePage(path, target.substr(std::min(path.size() + 1, target.size())));
}

WebResponse Website::ServePage(std::string_view path, std::string_view query) {
    if (path == "/health") return JsonResponse(Json::Object({{"ok", true}}));

    // The two probes of the game's trusted clock, which wants only the Date header.
    if (path == "/.json") return JsonResponse(Json::Object());
    if (path == "/generate_204") return {204};

    if (path == "/notice/latest.json") return JsonResponse(LatestNotice(services.tree.Read(Path(kNoticesNode))));
    if (path == "/notice.html") {
        return HtmlResponse(NoticePage(services.tree.Read(Path(kNoticesNode)), QueryValue(query, "lang")));
    }
    if (path == "/summonRates") {
        // Reduced to "ko" or "en" before it becomes a key, so the map holds at most two pages
        // whatever codes are asked for.
        const std::string language = SummonRatesLanguage(QueryValue(query, "lang"));
        auto [page, made] = summonRates.try_emplace(language);
        if (made) page->second = SummonRatesPage(resources, language);
        return HtmlResponse(page->second);
    }
    throw Refusal(ErrorCode::NotFound, "no such page");
}

void Website::CheckOperator(const WebRequest& request) const {
    // Must come before the comparison: a request without credentials yields an empty token too,
    // which would otherwise be compared with an empty secret.
    if (operatorToken.empty()) throw Refusal(ErrorCode::PermissionDenied, "operator access is off");
    if (!SecretsMatch(BearerToken(request.authorization), operatorToken)) {
        throw Refusal(ErrorCode::Unauthenticated, "the operator's token is missing or wrong");
    }
}

WebResponse Website::ServeOperator(const WebRequest& request, Area area, std::string_view file, int64_t now) {
    CheckOperator(request);

    if (!file.ends_with(kJsonSuffix)) throw Refusal(ErrorCode::NotFound, "the path must end in .json");
    // The suffix is cut before decoding, so "a%20b.json" names the path "a b".
    const Path path(UrlDecode(file.substr(0, file.size() - kJsonSuffix.size())));
    if (area == Area::Documents) CheckDocumentPath(path);
    // The console's sessions and history are reached through its pages alone.
    if (area == Area::Tree && (path.Depth() == 0 || path.Keys()[0] == kConsoleNode)) {
        throw Refusal(ErrorCode::PermissionDenied, "the console's own records are reached through /console/");
    }

    // Recorded as the console's writes are, under the token's name.
    if (request.method == "PUT") {
        WriteRecorded(services, kTokenOperator, area, path, ParseOrRefuse(request.body), now);
    } else if (request.method == "DELETE") {
        WriteRecorded(services, kTokenOperator, area, path, nullptr, now);
    } else if (!Reads(request)) {
        throw WrongMethod();
    }
    // Read after any write, so PUT answers with what the store now holds rather than with the
    // request's body.
    return JsonResponse(ReadFrom(services, area, path));
}

/// PUT `{"now": TIME}`, TIME in Unix milliseconds or as "2026-03-04T20:00:00Z", or `{"advance": SECONDS}` moves the
/// clock on. Either way, and on GET, the answer is the time it then shows, in both forms.
WebResponse Website::ServeClock(const WebRequest& request, int64_t now) {
    CheckOperator(request);
    if (!clock) throw Refusal(ErrorCode::NotFound, "the server's clock is real: start it with --now to set it");
    if (request.method == "PUT") {
        const Json move = ParseOrRefuse(request.body);
        int64_t to = 0;
        // When both members are present, advance wins and now is ignored.
        if (move["advance"].IsNumber()) {
            const double seconds = move["advance"].AsDouble();
            // Written as a negated range so that NaN fails too. The upper bound keeps the product
            // below 1e15 milliseconds, well inside 64 bits. An advance of 1.5 moves the clock by
            // 1500 ms.
            if (!(seconds >= 0 && seconds < 1e12)) throw Refusal::Invalid("advance takes seconds, 0 or more");
            to = now + static_cast<int64_t>(seconds * 1000);
        } else if (move["now"].IsNumber()) {
            to = move["now"].AsInt64();
        } else if (const std::optional<DateTime> time = DateTime::ParseUtc(move["now"].AsText())) {
            to = time->ToUnixMs();
        } else {
            throw Refusal::Invalid(R"(the clock takes {"now": TIME} or {"advance": SECONDS})");
        }
        // Measured against the time the request arrived at, so that the same request run again moves nothing more.
        if (to < now) throw Refusal::Invalid("the clock only moves on");
        RecordClockMove(services, kTokenOperator, now, to);
        // The answer reports what MoveTo returns, not the time that was asked for.
        now = clock->MoveTo(to);
    } else if (Reads(request)) {
        now = clock->Now();
    } else {
        throw WrongMethod();
    }
    return JsonResponse(Json::Object({{"now", now}, {"utc", DateTime::FromUnixMs(now).ToIso()}}));
}

WebResponse Website::Refused(const WebRequest& request, const Refusal& refusal, int64_t now) {
    const std::string_view target = request.target;
    // The query is cut off just as in Serve, so that both make the same choice between the console
    // and the rest.
    if (Console::Serves(target.substr(0, target.find('?')))) return console.Refused(request, refusal, now);
    return ErrorResponse(refusal.code, refusal.what());
}

WebResponse Website::ErrorResponse(ErrorCode code, const std::string& message) {
    return JsonResponse(Json::Object({{"error", message}}), StatusOf(code));
}

WebResponse Website::Finish(WebResponse response, const WebRequest& request, int64_t now) {
    response.headers["Date"] = DateTime::FromUnixMs(now).ToString("r");
    response.headers["Cache-Control"] = "no-store";
    if (request.method == "HEAD" && !response.body.empty()) {
        // The exchange empties the body while its old size goes into the header, so HEAD announces
        // the length that GET would send. An answer without a body, such as the 204, gets no
        // length here.
        response.headers["Content-Length"] = std::to_string(std::exchange(response.body, {}).size());
    }
    return response;
}

void WriteAsOperator(Services& services, Area area, const Path& path, Json value, int64_t now) {
    // Comes before either store is touched, so a value that fails the check changes nothing.
    CheckValue(value);
    if (area == Area::Tree) {
        // Server times are filled in from the same moment for both stores, but the tree takes the
        // plain milliseconds and the documents the value that MakeTime builds from them.
        FillServerTime(value, now);
        services.tree.Write(path, value);
    } else {
        FillServerTime(value, MakeTime(now));
        services.documents.Set(path, value);
    }
}

}  // namespace vorlane::backend
