/*
 * Answers the browser requests of the operators' console, from sign-in through pages to writes,
 * with sessions kept in the store's tree. Serve turns a request into a Visit through Open, hands
 * it to Route and adds the security headers. Route takes its checks in a fixed order: static
 * files, site of origin, sign-in, session, form token, role; then RenderPage draws or Act writes.
 * A sign-in needs the result of CheckSecret beforehand, which touches no store and shares just the
 * failure counts, under their own mutex. What may not be done leaves as a thrown Refusal, and
 * Refused then draws a page with the reason.
 */
#include "backend/console/Console.h"

#include <algorithm>

#include "backend/console/ConsoleHtml.h"
#include "backend/console/History.h"
#include "backend/functions/SavedGame.h"
#include "backend/services/Accounts.h"
#include "base/Encoding.h"
#include "base/Format.h"
#include "base/Random.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

using namespace console_html;

constexpr std::string_view kRoot = "/console";
constexpr char kSessionCookie[] = "vorlane_console";
constexpr char kLanguageCookie[] = "vorlane_console_lang";
constexpr char kSessionsNode[] = "sessions";
constexpr char kStartPage[] = "/console/status";
constexpr char kSignInPage[] = "/console/signin";
// Counted from the sign-in and not extended by use: FindSession compares the stored expiry and
// never moves it.
constexpr int64_t kSessionLifeMs = 8 * 60 * 60 * 1000;
constexpr size_t kSessionBytes = 32;
constexpr size_t kMostBackBytes = 512;
constexpr char kOnceNode[] = "once";
/// A form's one-time mark is drawn by the page; one much shorter was not.
constexpr size_t kLeastOnceBytes = 16;
// As the players' sign-ins: a few free tries, then a wait that doubles up to half a minute.
constexpr int kFreeFailures = 3;
constexpr int64_t kFirstFailureWaitMs = 1000;
constexpr int64_t kLongestFailureWaitMs = 30'000;
// From this many names on, CheckSecret clears out those whose wait is over before it adds another.
constexpr size_t kMostFailingNames = 10'000;

// Without 'unsafe-inline', browsers ignore inline scripts, style blocks and event attributes, so
// whatever a page needs has to come from the console's own script and style sheet addresses.
constexpr char kPolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; form-action 'self'; "
    "frame-ancestors 'none'; base-uri 'none'";

// Reads both query strings and form bodies. Empty pieces are skipped, a name without "=" gets an
// empty value, and of a repeated name the last value stays.
std::map<std::string, std::string> ReadPairs(std::string_view text) {
    std::map<std::string, std::string> pairs;
    for (const std::string_view pair : SplitViews(text, '&', EmptyParts::Skip)) {
        const size_t equals = pair.find('=');
        const auto decode = [](std::string_view part) { return UrlDecode(ReplaceAll(part, "+", " ")); };
        // The plus signs become spaces before the percent codes are decoded, so that an encoded
        // plus survives: "q=a%2Bb+c" gives "a+b c". The other way round it would turn into a space
        // too.
        pairs[decode(pair.substr(0, equals))] = equals == std::string_view::npos ? "" : decode(pair.substr(equals + 1));
    }
    return pairs;
}

std::string CookieValue(std::string_view header, std::string_view name) {
    for (const std::string_view part : SplitViews(header, ';')) {
        const std::string_view cookie = TrimView(part);
        // The "=" right after the name matters, as the session cookie's name is also the beginning
        // of the language cookie's. The size is compared first, so that the index stays inside the
        // text.
        if (cookie.size() > name.size() && cookie.starts_with(name) && cookie[name.size()] == '=') {
            return std::string(cookie.substr(name.size() + 1));
        }
    }
    return {};
}

// A missing field and an empty one look the same to the callers.
std::string FormValue(const Console::Visit& visit, const std::string& name) {
    const auto found = visit.form.find(name);
    return found == visit.form.end() ? std::string() : found->second;
}

/// A page of the console to come back to, never an address elsewhere.
std::string BackOf(const Console::Visit& visit) {
    const std::string back = FormValue(visit, "back");
    // The value ends up in a Location header, where a line break would start another header and
    // "//" or a backslash can be read as the start of another host. "/console/player?id=7" passes;
    // anything refused, and a form without the field, leads to the start page.
    const bool safe = back.starts_with("/console/") && back.size() <= kMostBackBytes &&
                      back.find("//") == std::string::npos && back.find_first_of("\\\r\n") == std::string::npos;
    return safe ? back : kStartPage;
}

WebResponse Html(std::string page, int status = 200) {
    return {status, {{"Content-Type", "text/html; charset=utf-8"}}, std::move(page)};
}

// 303 makes the browser fetch the target with GET even after a POST, so reloading the page that
// follows does not send the form again.
WebResponse Redirect(const std::string& to) {
    return {303, {{"Location", to}}, {}};
}

int StatusOf(ErrorCode code) {
    switch (code) {
        case ErrorCode::Unauthenticated: return 401;
        case ErrorCode::PermissionDenied: return 403;
        case ErrorCode::NotFound: return 404;
        case ErrorCode::AlreadyExists: return 409;
        case ErrorCode::ResourceExhausted: return 429;
        case ErrorCode::InvalidArgument: return 400;
        default: return 500;
    }
}

// The key is the SHA-256 of the cookie, never the cookie itself.
Path SessionPath(const std::string& key) {
    return Path(kConsoleNode) / kSessionsNode / key;
}

/// The host of an Origin header, as "127.0.0.1:8080".
std::string_view OriginHost(std::string_view origin) {
    const size_t scheme = origin.find("://");
    return scheme == std::string_view::npos ? origin : origin.substr(scheme + 3);
}

}  // namespace

Console::Console(Services& services, ConsoleOptions options, SettableClock* clock, std::function<NodeCounts()> counts)
    : services(services),
      options(std::move(options)),
      clock(clock),
      counts(std::move(counts)),
      nodeId(SecureRandom::Hex(4)) {}

bool Console::Serves(std::string_view path) {
    return path == kRoot || path.starts_with("/console/");
}

bool Console::SignsIn(const WebRequest& request) {
    return request.method == "POST" && request.target == kSignInPage;
}

// Works from the request, the constant options and the failure counts alone. The mutex is taken
// twice, before and after the hashing but not during it, so one slow hash does not hold up the
// check of another name.
SecretCheck Console::CheckSecret(const WebRequest& request, int64_t now) {
    const std::map<std::string, std::string> form = ReadPairs(request.body);
    const auto field = [&](const char* name) {
        const auto found = form.find(name);
        return found == form.end() ? std::string() : found->second;
    };
    SecretCheck check{.name = Trim(field("name"))};
    const std::string secret = field("secret");
    // Failures are counted by the name in lower case, so a change of case does not start a fresh
    // count. The account itself is looked up by the name as typed, trimmed.
    const std::string counted = ToLower(check.name);
    {
        const std::lock_guard lock(failuresMutex);
        const auto found = failures.find(counted);
        if (found != failures.end() && now < found->second.nextTryAt) {
            // Rounded up, so that a wait still running is never shown as 0 s: 1 ms left gives 1,
            // and 1001 ms give 2.
            const int64_t seconds = (found->second.nextTryAt - now + 999) / 1000;
            // SignIn recognises this refusal by its first words, "too many", and answers 429
            // instead of 401. Change both together.
            check.refusal = Format("too many wrong sign-ins: try again in {0} s", seconds);
            return check;
        }
    }

    bool matches = false;
    if (check.name == kTokenOperator) {
        // Hashed all the same, so that the time taken tells nothing of which names exist.
        PasswordProof::Compute(secret, "token");
        matches = !options.operatorToken.empty() && SecretsMatch(secret, options.operatorToken);
        if (matches) check.role = Role::Admin;
    } else if (const OperatorAccount* account = FindOperator(options.operators, check.name)) {
        matches = SecretMatchesHash(secret, account->secretHash);
        if (matches) check.role = account->role;
    } else {
        PasswordProof::Compute(secret, "unknown");
    }

    const std::lock_guard lock(failuresMutex);
    if (matches) {
        // One right secret forgets the name's earlier failures.
        failures.erase(counted);
        return check;
    }
    check.role.reset();
    check.refusal = "wrong name or secret";
    if (failures.size() >= kMostFailingNames) {
        // Names that may try again are dropped along with their count, so they begin again with
        // the free tries.
        std::erase_if(failures, [now](const auto& entry) { return entry.second.nextTryAt <= now; });
    }
    Failures& ofName = failures[counted];
    ++ofName.count;
    // The first three failures set no wait. The fourth gives 1000 << 0, which is 1 s, then come 2,
    // 4, 8 and 16 s; the ninth would give 32 s and is cut to 30. The shift stops at 8, so a long
    // run of failures cannot overflow it.
    const int beyond = ofName.count - kFreeFailures;
    ofName.nextTryAt =
        now + (beyond <= 0 ? 0 : std::min(kFirstFailureWaitMs << std::min(beyond - 1, 8), kLongestFailureWaitMs));
    return check;
}

Console::Visit Console::Open(const WebRequest& request, int64_t now) {
    const std::string_view target = request.target;
    const size_t mark = target.find('?');
    // The Visit holds a reference to the request, which must therefore outlive it. Without a "?"
    // the mark is npos, and the path is the whole target.
    Visit visit{.request = request, .path = std::string(target.substr(0, mark)), .now = now};
    if (mark != std::string_view::npos) visit.query = ReadPairs(target.substr(mark + 1));
    if (request.method == "POST") visit.form = ReadPairs(request.body);
    // Anything but "ko", a missing cookie included, means English.
    visit.language = CookieValue(request.cookie, kLanguageCookie) == "ko" ? "ko" : "en";
    visit.session = FindSession(request, now);
    return visit;
}

WebResponse Console::Serve(const WebRequest& request, const SecretCheck* check, int64_t now) {
    Visit visit = Open(request, now);
    // A Refusal passes straight through here, past the headers below; Refused sets headers on its
    // own response.
    WebResponse response = Route(visit, check);
    response.headers["Content-Security-Policy"] = kPolicy;
    response.headers["X-Content-Type-Options"] = "nosniff";
    response.headers["Referrer-Policy"] = "same-origin";
    return response;
}

WebResponse Console::Route(Visit& visit, const SecretCheck* check) {
    const std::string& path = visit.path;
    const bool reads = visit.request.method == "GET" || visit.request.method == "HEAD";
    // The style sheet, icon, script and language switch come before the session check, so the
    // sign-in page can use them too.
    if (path == kStyle && reads) return {200, {{"Content-Type", "text/css; charset=utf-8"}}, std::string(StyleSheet())};
    if (path == "/console/icon.svg" && reads) return {200, {{"Content-Type", "image/svg+xml"}}, std::string(Icon())};
    if (path == kScript && reads) {
        return {200, {{"Content-Type", "text/javascript; charset=utf-8"}}, std::string(Script())};
    }
    if (path == "/console/lang" && reads) {
        const std::string to = visit.query["to"] == "ko" ? "ko" : "en";
        // BackOf reads the form, which a GET does not have, so the query's value is put there for
        // it to check.
        visit.form["back"] = visit.query["back"];
        WebResponse response = Redirect(BackOf(visit));
        response.headers["Set-Cookie"] = Format("{0}={1}; Path=/console; SameSite=Strict; Max-Age=31536000{2}",
                                                kLanguageCookie, to, options.secureCookies ? "; Secure" : "");
        return response;
    }

    if (!reads) {
        if (visit.request.method != "POST") throw Refusal(ErrorCode::Unimplemented, "method not allowed");
        // A browser names the page's site on every write: one from another site is refused, whatever it carries.
        if (!visit.request.origin.empty() && visit.request.origin != "null" &&
            OriginHost(visit.request.origin) != visit.request.host) {
            throw Refusal(ErrorCode::PermissionDenied, "a write from another site is refused");
        }
    }
    // Has to stand before the session check, which redirects to this very page and would otherwise
    // loop.
    if (path == kSignInPage) {
        if (reads) return Html(SignInPage(visit));
        return SignIn(visit, check);
    }
    if (!visit.session) {
        if (reads) return Redirect(kSignInPage);
        throw Refusal(ErrorCode::Unauthenticated, "sign in first");
    }
    if (reads) return RenderPage(visit);

    // The token may come in the form's field or with the request itself; one match is enough.
    // Signing out is checked by it as well, but stands before the role check, so a viewer can
    // still sign out.
    if (!SecretsMatch(FormValue(visit, "csrf"), visit.session->csrf) &&
        !SecretsMatch(visit.request.csrfToken, visit.session->csrf)) {
        throw Refusal(ErrorCode::PermissionDenied, "the page's session token is missing or old: reload the page");
    }
    if (path == "/console/signout") return SignOut(visit);
    // Roles are compared by their order in the enum, here and for the clock, so the place given to
    // a new role decides what it may do.
    if (visit.session->role < Role::Operator) {
        throw Refusal(ErrorCode::PermissionDenied, "a viewer may look but not change anything");
    }
    return Act(visit);
}

// Does not look at the session or its role: Route and Refused make sure of a session before they
// call it. The "done" in the query comes from the redirect at the end of Act.
WebResponse Console::RenderPage(Visit& visit) {
    if (visit.query.contains("done")) visit.notice = Text(visit, "Done.");
    const std::string& path = visit.path;
    if (path == kRoot || path == "/console/") return Redirect(kStartPage);
    if (path == kStartPage) return Html(StatusPage(visit));
    if (path == "/console/players") return Html(PlayersPage(visit));
    if (path == "/console/player") return Html(PlayerPage(visit));
    if (path == "/console/live") return Html(LivePage(visit));
    if (path == "/console/coupon") return Html(CouponPage(visit));
    if (path == "/console/tuning") return Html(TuningPage(visit));
    if (path == "/console/boards") return Html(BoardsPage(visit));
    if (path == "/console/history") return Html(HistoryPage(visit));
    throw Refusal(ErrorCode::NotFound, "no such page");
}

// Carries out one write and answers with a redirect to the page the form came from. The two
// previews return their page directly and write nothing.
WebResponse Console::Act(Visit& visit) {
    const std::string& path = visit.path;
    // A grant or a move of the clock, sent twice (a second click, a browser that sends a form again), is made once.
    if (path == "/console/clock" || path == "/console/player/mail" || path == "/console/player/recovery" ||
        path == "/console/live/mail") {
        // The mark is written before the action. Should the action then be refused, the
        // transaction is undone and the mark with it, so the same form can be corrected and sent
        // again.
        TakeOnce(visit);
    }
    if (path == "/console/clock") {
        if (visit.session->role < Role::Admin)
            throw Refusal(ErrorCode::PermissionDenied, "only an admin moves the clock");
        MoveClock(visit);
    } else if (path.starts_with("/console/player/")) {
        // Passes on what follows the prefix, such as "mail" for "/console/player/mail".
        ActOnPlayer(visit, std::string_view(path).substr(std::string_view("/console/player/").size()));
    } else if (path == "/console/live/attendance" && FormValue(visit, "action") == "preview") {
        // Only shows the difference: nothing is written.
        visit.path = "/console/live";
        // The edited events travel to LivePage as text in the query, the same way in which Refused
        // hands back a refused edit.
        visit.query = {{"attendance-edit", EditedAttendanceEvents(visit).Dump()}};
        return Html(LivePage(visit));
    } else if (path.starts_with("/console/live/")) {
        ActOnLive(visit, std::string_view(path).substr(std::string_view("/console/live/").size()));
    } else if (path == "/console/tuning") {
        if (FormValue(visit, "action") == "preview") {
            // Only shows the difference: nothing is written.
            visit.query = ReadPairs(BackOf(visit).substr(std::min(BackOf(visit).find('?') + 1, BackOf(visit).size())));
            visit.query["path"] = FormValue(visit, "path");
            visit.query["edit"] = FormValue(visit, "value");
            return Html(TuningPage(visit));
        }
        ActOnTuning(visit);
    } else if (path == "/console/history/undo") {
        UndoHistory(services, Who(visit), FormValue(visit, "id"), visit.now);
    } else {
        throw Refusal(ErrorCode::NotFound, "no such action");
    }
    const std::string back = BackOf(visit);
    // Joined according to whether the page has a query already: "/console/live" becomes
    // "/console/live?done=1", and "/console/player?id=7" becomes "/console/player?id=7&done=1".
    return Redirect(back + (back.find('?') == std::string::npos ? "?" : "&") + "done=1");
}

void Console::TakeOnce(const Visit& visit) {
    const std::string once = FormValue(visit, "once");
    // The mark becomes a segment of a tree path below, hence the demand for a plain key as well as
    // for length.
    if (once.size() < kLeastOnceBytes || !IsPlainKey(once)) {
        throw Refusal::Invalid("the form lacks its one-time mark: reload the page");
    }
    // Kept with the session, so that the marks go with it.
    const Path mark = SessionPath(visit.session->key) / kOnceNode / once;
    if (!services.tree.Read(mark).IsNull()) {
        throw Refusal(ErrorCode::AlreadyExists, "this form was sent already, and is not carried out again");
    }
    services.tree.Write(mark, visit.now);
}

WebResponse Console::SignIn(Visit& visit, const SecretCheck* check) {
    // A null check means that the caller did not run CheckSecret for this request. That ends as an
    // internal error and never as a sign-in.
    if (!check) throw Refusal(ErrorCode::Internal, "the sign-in was not checked");
    if (!check->role) {
        const bool held = check->refusal.starts_with("too many");
        throw Refusal(held ? ErrorCode::ResourceExhausted : ErrorCode::Unauthenticated, check->refusal);
    }
    // Sessions that ran out go as new ones come, so that they stay few.
    for (const std::string& key : services.tree.ChildKeys(Path(kConsoleNode) / kSessionsNode)) {
        if (services.tree.Read(SessionPath(key) / "expiresAt").AsInt64() <= visit.now) {
            services.tree.Write(SessionPath(key), nullptr);
        }
    }
    // The plain value goes into the Set-Cookie header and nowhere else. The store gets its hash as
    // the key, so a stored key cannot be sent back as a cookie; FindSession hashes the incoming
    // cookie again to find the entry.
    const std::string cookie = SecureRandom::Hex(kSessionBytes);
    services.tree.Write(SessionPath(Sha256Hex(cookie)), Json::Object({{"name", check->name},
                                                                      {"csrf", SecureRandom::Hex(kSessionBytes)},
                                                                      {"madeAt", visit.now},
                                                                      {"expiresAt", visit.now + kSessionLifeMs}}));
    // The cookie's Max-Age is in seconds, 28800 for the eight hours, and so ends together with the
    // stored expiry.
    WebResponse response = Redirect(kStartPage);
    response.headers["Set-Cookie"] =
        Format("{0}={1}; Path=/console; HttpOnly; SameSite=Strict; Max-Age={2}{3}", kSessionCookie, cookie,
               kSessionLifeMs / 1000, options.secureCookies ? "; Secure" : "");
    return response;
}

WebResponse Console::SignOut(Visit& visit) {
    // Removing the entry ends the session on every node, even if the browser keeps the cookie. The
    // header below clears it there, for which its name and Path must equal those it was set with.
    services.tree.Write(SessionPath(visit.session->key), nullptr);
    WebResponse response = Redirect(kSignInPage);
    response.headers["Set-Cookie"] = Format("{0}=; Path=/console; HttpOnly; SameSite=Strict; Max-Age=0{1}",
                                            kSessionCookie, options.secureCookies ? "; Secure" : "");
    return response;
}

std::optional<Console::Session> Console::FindSession(const WebRequest& request, int64_t now) {
    const std::string cookie = CookieValue(request.cookie, kSessionCookie);
    if (cookie.empty()) return std::nullopt;
    Session session{.key = Sha256Hex(cookie)};
    const Json stored = services.tree.Read(SessionPath(session.key));
    // An entry that was never made, or was removed by a sign-out, is no object and counts as
    // signed out, like one that has run out.
    if (!stored.IsObject() || stored["expiresAt"].AsInt64() <= now) return std::nullopt;
    session.name = stored["name"].AsText("");
    // The role is the settings file's as it is now: an operator taken out of it is signed out everywhere.
    if (session.name != kTokenOperator && !FindOperator(options.operators, session.name)) return std::nullopt;
    if (session.name == kTokenOperator && options.operatorToken.empty()) return std::nullopt;
    // The role is not stored with the session, so a changed role applies from the operator's next
    // request.
    session.role = RoleOf(session.name);
    session.csrf = stored["csrf"].AsText("");
    return session;
}

Role Console::RoleOf(const std::string& name) const {
    if (name == kTokenOperator) return Role::Admin;
    const OperatorAccount* account = FindOperator(options.operators, name);
    // An unknown name gets the lowest role, so a failed lookup never grants the right to write.
    return account ? account->role : Role::Viewer;
}

std::string Console::Who(const Visit& visit) const {
    return visit.session ? visit.session->name : std::string(kTokenOperator);
}

// Opens the request afresh, since the Visit of the refused attempt is gone with the exception.
// Without a session, or for a refused sign-in, it shows the sign-in page; otherwise the page named
// by the form's "back".
WebResponse Console::Refused(const WebRequest& request, const Refusal& refusal, int64_t now) {
    Visit visit = Open(request, now);
    visit.notice = refusal.what();
    visit.noticeIsError = true;
    const int status = StatusOf(refusal.code);
    WebResponse response;
    if (!visit.session || visit.path == kSignInPage) {
        response = Html(SignInPage(visit), status);
    } else {
        // The page that the form was on, shown again with the reason.
        const bool tuning = visit.path == "/console/tuning" && visit.form.contains("value");
        const bool attendance = visit.path == "/console/live/attendance";
        const std::string back = BackOf(visit);
        const size_t mark = back.find('?');
        // Path and query are replaced by those of the page to go back to, so that RenderPage draws
        // it as if it had been asked for directly. The form stays, as the edits below are read
        // from it.
        visit.path = back.substr(0, mark);
        visit.query =
            mark == std::string::npos ? std::map<std::string, std::string>{} : ReadPairs(back.substr(mark + 1));
        // A refused tuning edit keeps what was typed, with its difference against the current value.
        if (tuning && visit.path == "/console/tuning") {
            visit.query["path"] = FormValue(visit, "path");
            visit.query["edit"] = FormValue(visit, "value");
        }
        // So does a refused attendance event, where its fields make a node at all.
        if (attendance && visit.path == "/console/live") {
            try {
                visit.query["attendance-edit"] = EditedAttendanceEvents(visit).Dump();
            } catch (const Refusal&) {
            }
        }
        // The page to go back to may itself refuse, for example when its address names no page.
        // The start page then carries the reason instead.
        try {
            response = RenderPage(visit);
        } catch (const Refusal&) {
            visit.path = kStartPage;
            response = RenderPage(visit);
        }
        // RenderPage answers as for a plain read, so the refusal's own status is put in here.
        response.status = status;
    }
    response.headers["Content-Security-Policy"] = kPolicy;
    response.headers["X-Content-Type-Options"] = "nosniff";
    return response;
}

// The last counts have no lock, so calls must not overlap.
void Console::NoteNode(int64_t now) {
    const NodeCounts now_counts = counts ? counts() : NodeCounts{};
    const int64_t spanMs = now - lastCountsAt;
    double rate = 0;
    // The first call has nothing to compare with and leaves the rate at 0, as does a clock that
    // stood still or was set back. 600 more requests over 60000 ms give 600 * 1000 / 60000, or 10
    // a second.
    if (lastCountsAt > 0 && spanMs > 0) {
        rate = static_cast<double>(now_counts.requests - lastCounts.requests) * 1000.0 / static_cast<double>(spanMs);
    }
    lastCounts = now_counts;
    lastCountsAt = now;
    // The node's id is drawn at random for each Console, so a restarted server writes a new entry,
    // and the old one keeps its last "seenAt".
    services.tree.Write(Path(kConsoleNode) / "nodes" / nodeId, Json::Object({{"store", options.storeKind},
                                                                             {"startedAt", now_counts.startedAt},
                                                                             {"seenAt", now},
                                                                             {"requestsPerSecond", rate},
                                                                             {"devices", now_counts.devices},
                                                                             {"signedIn", now_counts.signedIn}}));
}

// Adds the operator's name and the visit's time to a write, so that the actions need not pass them
// each time.
void Console::Write(const Visit& visit, Area area, const Path& path, Json value, const std::string& note) {
    WriteRecorded(services, Who(visit), area, path, std::move(value), visit.now, note);
}

}  // namespace vorlane::backend
