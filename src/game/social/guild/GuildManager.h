#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/foundation/records/CombatEnums.h"
#include "game/foundation/util/Singleton.h"
#include "platform/cloud/CloudResult.h"

namespace vorlane {

class ObjectControl;

/// The player's guild: the one road to the guild's cloud functions and to the guild's document.
///
/// The rules come from the tuning document `config/guild`, read once a start; the server decides every outcome. The
/// three actions that spend the player's goods (create, rename, donate) take them on the device first and journal
/// the operation until the server's verdict, so that a lost answer is confirmed or refunded exactly once; a boss
/// battle's result is journaled too, and sent again until it is answered.
class GuildManager : public SingletonGameObject<GuildManager> {
public:
    // ---- Records ----

    /// The guild as its document last told it; replaced whole on every read.
    struct GuildInfo {
        std::string gid, name, notice, masterUid, masterNick, joinType;
        int lv = 1;
        std::int64_t exp = 0;
        int memberCount = 0;
        int minLevel = 0;
        std::array<int, 4> emblem{0, 0, 0, 1};
        int checkInCount = 0;
        std::int64_t checkInDay = 0;
    };

    /// One product of the guild shop.
    struct ShopItem {
        std::string id;
        int key = 0;
        std::int64_t qty = 0;
        std::int64_t price = 0;
        int weekly = 0;
        int needContrib = 0;
    };

    /// One journaled operation whose outcome the device has not seen.
    struct PendingOp {
        std::string reqId;
        std::string kind;  ///< "create", "rename", "donate" or "boss".
        std::int64_t cost = 0;
        std::string arg;
    };

    /// A call's outcome: its answer (null when none came) and its word, never empty for a failure.
    using CallDone = std::function<void(const Json& result, const std::string& word)>;
    using WordDone = std::function<void(const std::string& word)>;
    /// Check-in and donation: the word and the answer.
    using AnswerDone = std::function<void(const std::string& word, const Json& result)>;
    using ShopDone = std::function<void(const std::string& word, int left)>;

    static constexpr const char* FUNCTIONS_REGION = "asia-northeast3";
    static constexpr const char* CONFIG_PATH = "config/guild";
    static constexpr const char* PENDING_PREFIX = "Guild_Pending_";
    static constexpr const char* BUFF_LV_PREFIX = "Guild_BuffLv_";

    // ---- Configuration (config/guild) ----

    bool ConfigLoaded = false;
    bool Enabled = false;
    std::string MinVersion;
    int MaxMembers = 10;
    int MemberLvStep = 1;
    int MemberLvAdd = 1;
    int MemberMaxAdd = 10;
    int MaxLevel = 50;
    int MaxSubMasters = 2;
    std::int64_t CreateCost = 10000;
    std::int64_t RenameCost = 100000;
    int JoinMinStage = 1030101;
    bool ProhibitedEnabled = true;
    double BuffPerLv = 0.01;
    double BuffCap = 0;
    double ExpBase = 1000;
    double ExpPow = 1.5;
    int ExpSteepFrom = 30;
    double ExpSteepMul = 1.1;
    int BuffAtkMaxLv = 20;
    int BuffExpMaxLv = 20;
    bool GiftEnabled = true;
    std::int64_t GiftDia = 10000;
    int CheckInCoin = 50;
    int CheckInExp = 20;
    /// Rows of [check-ins needed, diamonds, minutes].
    std::vector<std::array<std::int64_t, 3>> CheckInTiers;
    std::int64_t DonateDiaCost = 500;
    double DonateGoldMinutes = 30;
    double DonateStoneMinutes = 30;
    /// By donation type: guild experience, contribution and guild coins.
    std::map<std::string, std::array<int, 3>> DonateRewards{
        {"gold", {30, 30, 30}}, {"stone", {50, 50, 50}}, {"dia", {100, 100, 100}}};
    bool BossEnabled = true;
    int BossEntryPerDay = 3;
    int BossBattleSec = 60;
    double BossRewardMul = 1.0;
    int BossCoinPerStage = 50;
    int BossContribHit = 20;
    int BossCoinHit = 20;
    int BossExpHit = 30;
    /// Rows of [rank up to, diamonds], in ascending rank.
    std::vector<std::array<std::int64_t, 2>> BossRankRewards;
    int BossBattleTab = -1;
    std::int64_t BossBattleLv = 0;
    std::int64_t BossBattleAtkLv = 0;
    std::vector<ShopItem> Shop;

    /// The weekday (Monday = 0) and hour in UTC+9 from which the boss's weekly settlement runs to midnight.
    static inline int _closeDow = 6;
    static inline int _closeHour = 22;
    static inline const bool kWindowKept = RunState::Keep(_closeDow, _closeHour);

    void ReadConfig(std::function<void()> onDone = {});
    void ApplyConfig(const Json& d);
    /// Guilds are usable now.
    static bool Open();
    int MaxMembersAt(int lv) const;
    int MemberCapLevel() const;
    std::int64_t NeedExp(int lv) const;
    double RateForLv(int lv, bool atk) const;
    double RateForLv(int lv, int capLv) const;
    std::int64_t DonateCost(const std::string& type) const;
    bool CanAfford(const std::string& type) const;
    bool CanAfford(const std::string& type, std::int64_t c) const;
    std::int64_t MyDiaPerMin() const;
    int TierDia(const std::array<std::int64_t, 3>* tr) const;
    std::int64_t TierStone(const std::array<std::int64_t, 3>* tr) const;
    /// The diamonds a boss rank tier pays, as they are shown and paid.
    std::int64_t RankRewardDia(std::int64_t dia) const;

    static Json Get(const Json& d, std::string_view k);
    static bool ToBool(const Json& o);
    static std::int64_t ToLong(const Json& o, std::int64_t def);
    static double ToDouble(const Json& o, double def);
    static std::vector<Json> AsList(const Json& o);
    static std::string Str(const Json& d, std::string_view k);
    /// A guild name as the server searches it: its letters and digits in lower case (PlainNameKey).
    static std::string NameKey(std::string_view name);

    // ---- Member state ----

    std::string Gid;
    std::string Role;
    std::int64_t Coin = 0;
    std::int64_t WeekContrib = 0;
    bool CheckedInToday = false;
    bool DonatedGold = false, DonatedStone = false, DonatedDia = false;
    std::int64_t StateDay = 0;
    std::int64_t LeftAt = 0;
    std::vector<std::string> MyRequests;
    std::map<std::string, int> ShopBought;
    static inline std::string LastRejectWord;
    static inline const bool kWordKept = RunState::Keep(LastRejectWord);
    Event<> OnChanged;

    /// Whether the guild client runs.
    static bool Exists();
    static bool InGuild();
    bool IsMaster() const { return Role == "master"; }
    bool IsManager() const { return Role == "master" || Role == "sub"; }

    // ---- Calls ----

    void Touch(std::function<void()> onDone = {}, bool force = false, bool quiet = false);
    /// An emblem as the guild document and the create and update calls hold it: shape, its colour, symbol, its colour.
    static Json EmblemDict(const std::array<int, 4>& emblem);
    void Create(const std::string& name, const std::string& notice, bool approve, int minLevel,
                const std::vector<int>* emblem, WordDone done);
    void Create(const std::string& name, const std::string& notice, bool approve, int minLevel, WordDone done);
    /// `onDropped` runs instead of `done` when the answer belongs to a server context that is no longer current.
    void Join(const std::string& gid, WordDone done, std::function<void()> onDropped = {});
    void CancelRequest(const std::string& gid, WordDone done, std::function<void()> onDropped = {});
    void HandleRequest(const std::string& uid, bool accept, WordDone done);
    void Leave(WordDone done);
    void Kick(const std::string& uid, WordDone done);
    void SetRole(const std::string& uid, const std::string& role, WordDone done);
    void Rename(const std::string& name, WordDone done);
    /// Null notice or join type: unchanged; a negative minimum level: unchanged.
    void UpdateInfo(const std::string* notice, const std::string* joinType, int minLevel, WordDone done);
    void UpdateEmblem(const std::array<int, 4>& emblem, WordDone done);
    void CheckIn(AnswerDone done);
    void Donate(const std::string& type, AnswerDone done, std::int64_t askedCost = 0);
    void ShopBuy(const std::string& id, ShopDone done);
    void Call(const std::string& name, Json data, CallDone done, bool loading = true,
              std::function<void()> onDropped = {});
    /// Invokes the guild function `name` with `payload`; `done` gets its result or the error it raised, on the main
    /// thread, once.
    static void CallFn(const std::string& name, Json payload, CloudCallback done);

    static std::string ResultText(const std::string& res);
    static std::string WithWord(std::string msg);
    static void Toast(const std::string& msg);
    static void Processing(bool on);
    static std::int64_t CurrentPower();

    // ---- Journal ----

    static std::string NewReqId();
    std::string PendingKey() const;
    void LoadPending();
    void SavePending(bool flush = true);
    void AddPending(const std::string& reqId, const std::string& kind, std::int64_t cost, const std::string& arg,
                    bool flush = true);
    void RemovePending(const std::string& reqId, bool flush = true);
    std::vector<std::string> CancelList();
    void ReconcilePending(const Json& ops);
    void RefundPending(const PendingOp& op);
    bool TakeBackUnkept(const std::string& reqId);
    static void CommitLocal(const std::string& reason);
    static void SaveCritical(const std::string& reason);
    static void QuestUseGold(std::int64_t delta);
    const std::vector<PendingOp>& Pending() const { return _pending; }

    // ---- The guild's document and buffs ----

    std::optional<GuildInfo> Info;
    void RefreshInfo();
    void Listen();
    void StopListen();
    /// `gid` is the document's id, `fields` null for a document that does not exist.
    void ApplyInfo(const std::string& gid, const Json& fields);
    static std::int64_t KstDay();
    static std::int64_t KstWeek();
    static std::int64_t KstDayAt(std::int64_t unixMs);
    void SetBuffLv(int lv);
    static int BuffLv();
    static double RateAt(int lv);
    static double BuffRate();
    static double AtkRate();
    static double ExpRate();
    /// The fraction that the guild's buff adds to a stat.
    static double Percent(BUFF_STAT stat, Ref<ObjectControl> target);
    /// The stats to which Percent can give anything: the buffs' sums ask it only of these.
    static constexpr bool Raises(BUFF_STAT stat) {
        return stat == BUFF_STAT::ATTACK || stat == BUFF_STAT::GOLD || stat == BUFF_STAT::EXP ||
               stat == BUFF_STAT::GET_PURIFICATION_STONE;
    }
    void LeaveLocal();
    static void ClearForServerSwitch();

    // ---- Guild boss ----

    int BossStage = 1;
    double BossHp = 0, BossHpMax = 0;
    double BossGuildDmg = 0;
    int BossKills = 0;
    bool BossThisWeek = false;
    int BossLeft = 3;
    double MyBossWeekDmg = 0;
    double BossLastDmg = 0;
    int LastBossRank = 0, LastBossStage = 0, LastBossTotal = 0;

    static bool BossClosedNow();
    void BossEnter(WordDone done);
    void BossSweep(int count, CallDone done);
    void OnBossBattleEnd(double dmg, bool completed);
    void OnBossBattleEnd(std::int64_t dmg, bool completed) { OnBossBattleEnd(static_cast<double>(dmg), completed); }
    void SubmitBossHit(const std::string& token, double dmg, const std::string& reqId, bool quiet);
    void SubmitBossCancel(const std::string& token, const std::string& reqId, bool quiet);
    /// The shortest text that reads back as the same damage.
    static std::string DamageText(double dmg);
    bool BossInFlight() const { return _bossInFlight; }
    bool Busy() const { return _procCount > 0; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;

private:
    Routine CoInit();
    Routine CoRetry(double sec, std::function<void()> a);
    void Retry(double sec, std::function<void()> a);
    /// The words that the device gives itself without a call: the server has heard nothing of the request.
    static bool NeverSent(const std::string& word);
    void Changed();
    Json BasePayload(Json data) const;

    /// What a settled diamond spend does on "ok": `accepted` may still refuse it (its diamonds then come back),
    /// `applied` runs once the settlement is committed.
    struct DiaSpendOutcome {
        std::function<bool(const Json& result)> accepted;
        std::function<void(GuildManager& self, const Json& result)> applied;
        /// The reasons of the commits that settle it.
        std::string okReason, refundReason;
    };
    /// A diamond spend that the server settles: one retry after a network failure, then "pending" until the journal
    /// settles it; a refusal gives the diamonds back.
    void CallDiaSpend(std::string function, Json payload, std::string reqId, std::int64_t cost, DiaSpendOutcome outcome,
                      WordDone done, int tries);
    void CallDonate(Json payload, std::string reqId, std::string type, std::int64_t cost, AnswerDone done, int tries);
    void CallShopBuy(Json payload, std::string id, ShopDone done, int tries);
    void CallBossHit(Json payload, std::string reqId, double dmg, bool quiet, int tries);
    void CallBossCancel(Json payload, std::string reqId, bool quiet, int tries);
    void ShowBossResult(const Json& result, double dmg, bool replay, bool quiet);
    /// The battle's report, once the popup that the return from the battle opens has finished opening: a popup asked
    /// for while another one opens is not shown.
    Routine CoShowBossReport(std::string text);
    void LoadBuffCache();
    void SaveBuffCache();

    bool _touchInFlight = false;
    int _touchSeq = 0;
    double _nextTouch = 0;
    std::set<std::string> _inFlight;
    static inline int _procCount = 0;
    // The buff cache: one copy for the process, read by the actors from the first battle on.
    static inline int _buffLv = 0;
    static inline double _buffPerLv = 0.01;
    static inline double _buffCap = 0;
    static inline int _buffAtkMaxLv = 20;
    static inline int _buffExpMaxLv = 20;
    static inline const bool kCacheKept =
        RunState::Keep(_procCount, _buffLv, _buffPerLv, _buffCap, _buffAtkMaxLv, _buffExpMaxLv);
    std::vector<std::string> _qa;
    double _tierMul = 1;
    bool _stoneOn = true;
    double _stoneMul = 1;
    double _stonePerMinMax = 1e12;
    std::vector<std::array<std::int64_t, 2>> _diaPerMin;
    std::vector<PendingOp> _pending;
    bool _pendingLoaded = false;
    CloudListener _listener;
    std::string _listenGid;
    double _nextPeriodicTouch = 0;
    std::string _bossToken;
    bool _bossInFlight = false;
    float _bossLastDmgAt = 0;
};

}  // namespace vorlane
