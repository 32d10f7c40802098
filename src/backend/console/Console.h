#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/Endpoint.h"
#include "backend/SettableClock.h"
#include "backend/console/Operators.h"
#include "backend/protocol/Refusal.h"
#include "backend/services/AccessRules.h"

namespace vorlane::backend {

struct ConsoleOptions {
    std::vector<OperatorAccount> operators;
    /// The operator's token, which signs in as the admin `kTokenOperator`; empty for none.
    std::string operatorToken;
    /// Whether the server speaks TLS, so that the session's cookie travels over it alone.
    bool secureCookies = false;
    /// "SQLite" or "PostgreSQL", for the status page.
    std::string storeKind;
};

/// What a node has carried since it started, for the status page.
struct NodeCounts {
    int64_t startedAt = 0;
    int64_t requests = 0;
    int64_t devices = 0;
    int64_t signedIn = 0;
};

/// A sign-in's secret, checked on a thread of the slow hash's own.
struct SecretCheck {
    std::string name;
    std::optional<Role> role;
    /// Why the sign-in is refused; empty for one that is let in.
    std::string refusal;
};

/// The operator's console: the pages under /console/ with which named operators run the live game.
///
/// A session is a cookie whose hash the store keeps, so that it holds on every node; each write carries the
/// session's token against requests from other sites, and goes through WriteRecorded as the operator's interface's
/// do. What a role may not do the server refuses.
class Console {
public:
    Console(Services& services, ConsoleOptions options, SettableClock* clock, std::function<NodeCounts()> counts);

    static bool Serves(std::string_view path);
    /// Whether the request signs in, and so needs CheckSecret first.
    static bool SignsIn(const WebRequest& request);
    /// Checks the sign-in's name and secret, and slows down repeated wrong ones. Any thread may call.
    SecretCheck CheckSecret(const WebRequest& request, int64_t now);

    /// Throws a Refusal for what is not to be done: the transaction that runs it is then undone, and Refused answers.
    WebResponse Serve(const WebRequest& request, const SecretCheck* check, int64_t now);
    /// The page that tells why a request was refused, in a transaction of its own.
    WebResponse Refused(const WebRequest& request, const Refusal& refusal, int64_t now);

    /// Keeps this node's line of the status page, once a minute.
    void NoteNode(int64_t now);

    struct Session {
        std::string key;  ///< The hash of the cookie.
        std::string name;
        Role role = Role::Viewer;
        std::string csrf;
    };

    /// One request, as the pages see it.
    struct Visit {
        const WebRequest& request;
        std::string path;
        std::map<std::string, std::string> query;
        std::map<std::string, std::string> form;
        std::string language;
        std::optional<Session> session;
        int64_t now = 0;
        std::string notice;
        bool noticeIsError = false;
    };

private:
    Visit Open(const WebRequest& request, int64_t now);
    WebResponse Route(Visit& visit, const SecretCheck* check);
    WebResponse RenderPage(Visit& visit);
    WebResponse Act(Visit& visit);
    WebResponse SignIn(Visit& visit, const SecretCheck* check);
    WebResponse SignOut(Visit& visit);
    std::optional<Session> FindSession(const WebRequest& request, int64_t now);
    Role RoleOf(const std::string& name) const;
    std::string Who(const Visit& visit) const;
    void NoteFailure(const std::string& name, int64_t now);
    /// Refuses a form whose one-time mark was sent before in the session, and keeps the mark.
    void TakeOnce(const Visit& visit);

    // The pages, each in ConsolePages.cpp.
    std::string SignInPage(const Visit& visit) const;
    std::string StatusPage(const Visit& visit);
    std::string PlayersPage(const Visit& visit);
    std::string PlayerPage(const Visit& visit);
    std::string LivePage(const Visit& visit);
    std::string CouponPage(const Visit& visit);
    std::string TuningPage(const Visit& visit);
    std::string BoardsPage(const Visit& visit);
    std::string HistoryPage(const Visit& visit);

    // The writes, each in ConsoleActions.cpp. They run with the rights checked, and throw a Refusal.
    void Write(const Visit& visit, Area area, const Path& path, Json value, const std::string& note = {});
    void ActOnPlayer(const Visit& visit, std::string_view action);
    void ActOnLive(const Visit& visit, std::string_view action);
    /// `config/attendanceEvents` as the attendance form's fields would leave it.
    Json EditedAttendanceEvents(const Visit& visit) const;
    void ActOnTuning(const Visit& visit);
    void MoveClock(const Visit& visit);

    Services& services;
    const ConsoleOptions options;
    SettableClock* clock;
    std::function<NodeCounts()> counts;
    const std::string nodeId;
    /// The last counts that the status page was drawn from, for the rate since.
    NodeCounts lastCounts;
    int64_t lastCountsAt = 0;

    struct Failures {
        int count = 0;
        int64_t nextTryAt = 0;
    };
    std::mutex failuresMutex;
    std::unordered_map<std::string, Failures> failures;
};

}  // namespace vorlane::backend
