#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/JsonFields.h"
#include "base/OrderedMap.h"
#include "game/cloudsave/CloudSyncManager.h"

namespace vorlane {

struct MailInfo;
struct TicketData;

/// Applies the operator's corrections to the account, and holds uploads back until they are in it.
///
/// Orders are numbered; every one is processed once and in order, whatever kills, restores or second devices come
/// between. What cannot be taken becomes a debt that later gains repay.
class OpsOrder {
public:
    using Amounts = OrderedMap<std::string, std::int64_t>;

    struct Order {
        int q = 0;
        std::string t;
        std::string inc;
        std::string ko, en;
        std::string st;
        std::int64_t at = 0;
        Amounts items;
        std::optional<Amounts> baseAmt;

        VORLANE_JSON_FIELDS(q, t, inc, ko, en, st, at, items, baseAmt);
    };
    struct Incident {
        std::string id;
        std::int64_t at = 0;
        std::string ko, en;
        Amounts took, owe, forgive, grant;

        VORLANE_JSON_FIELDS(id, at, ko, en, took, owe, forgive, grant);
    };
    struct LogEntry {
        int q = 0;
        std::string t;
        std::string inc;
        std::int64_t at = 0;
        Amounts took, owe, forgive, grant;
        std::vector<std::string> skip;

        VORLANE_JSON_FIELDS(q, t, inc, at, took, owe, forgive, grant, skip);
    };
    struct State {
        std::string u;
        int s = 0;
        std::vector<Incident> inc;
        std::vector<LogEntry> log;
        int toast = 0;
        std::int64_t lastAt = 0;

        VORLANE_JSON_FIELDS(u, s, inc, log, toast, lastAt);
    };
    struct Journal {
        std::string u;
        int b = 0;
        int q = 0;
        std::optional<OrderedMap<std::string, int>> tBefore, tAfter;
        Amounts gDelta;
        Amounts debtAfter;
        std::string stateAfter;

        VORLANE_JSON_FIELDS(u, b, q, tBefore, tAfter, gDelta, debtAfter, stateAfter);
    };
    /// One incident as the panels show it: what was taken, owed and forgiven, and how much of the debt is left.
    struct IncidentView {
        std::string id;
        std::string title;
        std::int64_t at = 0;
        Amounts took, owe, forgive, remain, repaid;

        bool HadDebt() const;
        bool Cleared() const;
    };

    static constexpr const char* STATE_KEY = "Local_OpsState";
    static constexpr const char* JOURNAL_KEY = "Local_OpsJournal";
    static constexpr const char* STATUS_MAIL_TYPE = "ops_status";
    static constexpr const char* KEY_STATUS_DISMISS = "Local_OpsStatusDismiss";
    static constexpr double FETCH_TIMEOUT = 12;
    static constexpr double REFETCH_MIN = 20;
    static constexpr double RETRY_FETCH = 30;
    static constexpr double DENIED_REFETCH = 600;
    static constexpr std::size_t LOG_MAX = 30;
    static constexpr std::int64_t MAX_GOODS = 1'000'000'000'000;
    static constexpr std::int64_t MAX_TICKET = 100'000'000;
    static constexpr std::int64_t STATUS_DONE_SHOW_MS = 259'200'000;
    static constexpr int ORDERS_PER_CALL = 50;

    /// Once a frame; does its work every half second.
    static void Tick();
    static bool Eligible(std::string& uid);
    static std::int64_t NowMs();
    static int ServerSeq();
    static int AppliedSeq(const std::string& uid);
    static int AppliedSeq();
    static bool CanApplyNow();
    static std::shared_ptr<const State> LoadState(const std::string& uid);
    /// Oldest first; empty when not eligible.
    static std::vector<IncidentView> Incidents();
    /// The base amounts of an incident's deductions, for percentage rewards; none when it has none.
    static std::optional<Amounts> BaseFor(const std::string& inc);
    static std::string ItemName(const std::string& kind);
    static void RefreshUi();

    /// @param takeOver the upload is the forced one that keeps this device's data.
    static bool UploadAllowed(bool takeOver);
    static bool AllowedCore(const std::string& uid);
    static void FireTakeOver();
    /// Notes in the save's node which corrections the snapshot has had.
    static void AddRcheck(Json& node, const CloudSnapshot& snapshot, std::int64_t clientTs);
    static void OnUploadFailed(CloudSyncManager::UploadFailReason reason);
    static void OnSnapshotApplied(const OrderedMap<std::string, std::string>& strPrefs);

    /// Takes the node's text as a fresh read would; for tests and the read's answer.
    static void ParseRemote(const std::string& text);

    // One order's application.
    static bool ApplyOne(const std::string& uid, const State& state, int q, const Order* order);
    static bool RecoverJournal(const std::string& uid);
    static bool Supported(const std::string& kind, bool& isTicket);
    static int TicketKey(const std::string& kind);
    static std::int64_t GoodsHave(const std::string& kind);
    static std::int64_t TicketHave(const std::string& kind);
    static std::shared_ptr<TicketData> FindTicket(int key, bool create);

    static State ParseState(const std::string& text, const std::string& uid, bool log);
    static std::string SerializeState(State state);

    // ---- The recovery status mail, pinned at the top of the mailbox and never stored ----

    /// The mail while a recovery runs or has lately ended; null otherwise.
    static std::shared_ptr<MailInfo> StatusMail();
    /// Its `type` is "ops_status".
    static bool IsStatusMail(const MailInfo& mail);
    /// Takes a finished recovery's mail away, and tells whether it did.
    static bool DismissDoneStatus();
    /// "Name 1,234 · Name 5", shortest kinds first.
    static std::string FmtItems(const Amounts& amounts);
    /// "kind:amount,..." for logs.
    static std::string Fmt(const Amounts& amounts);

private:
    static void ResetFor(const std::string& uid);
    static void Fetch(const std::string& uid);
    static void TryApply(const std::string& uid);
    static void BackOff();
    static void MaybeToast(const std::string& uid);
    static bool WriteStateRaw(const std::string& text);
    static State Clone(const State& state);
    static bool WriteJournal(const Journal& journal);
    static void ClearJournal();
    static void SetTicketCount(const std::shared_ptr<TicketData>& record, int target);
    static void ApplyGoods(const Amounts& delta, int q, const std::string* inc);
    static Incident& FindOrAddIncident(State& state, const Order& order, int q, std::int64_t at);
    static void Merge(Amounts& to, const Amounts& add);
};

}  // namespace vorlane
