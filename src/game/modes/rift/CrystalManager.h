#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arcade/RiftCalendar.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/util/Singleton.h"
#include "game/ui/WindowEntry.h"
#include "platform/cloud/CloudResult.h"

namespace vorlane {

class MonsterControl;
class Node;
class UiManager;

namespace Tables {
struct Dungeon;
}

/// The one lasting object of the rift boss: it follows `config/crystal` and the trusted clock, keeps the season's live
/// state from the realtime nodes, holds the rift's tickets and shards, starts and settles every rift battle, and sends
/// a raid's damage to the server, which alone lowers the shared boss.
class CrystalManager : public SingletonGameObject<CrystalManager>, public WindowEntry {
public:
    Ref<Node> EntryButton() const override { return _bossBtn; }
    Ref<UIPopup> EntryWindow() const override;

    using Phase = RiftCalendar::Phase;
    enum class BattleKind { None = 0, Personal = 1, Raid = 2, Practice = 3, Guild = 4 };

    /// One hit of the raid feed.
    struct FeedEntry {
        std::string nick;
        std::int64_t raw = 0;
        std::int64_t ap = 0;
        std::string costume = "0";
        std::int64_t ts = 0;
        std::string uid;
    };

    /// A raid's damage that the server has not answered yet, kept until it does.
    struct UnsentHit {
        std::string token;
        double rawDamage = 0;
        bool free = false;
    };

    using DonateDone = std::function<void(bool ok, int applied)>;
    using SubmitDone = std::function<void(bool ok, double applied)>;

    // ---- Constants ----

    static constexpr int MATERIAL_KEY = 2400;
    static constexpr int TICKET_KEY_PERSONAL = 3401;
    static constexpr int TICKET_KEY_RAID = 3402;
    static constexpr int DUNGEON_PERSONAL = 9001;
    static constexpr int DUNGEON_RAID = 9002;
    static constexpr int FREE_PERSONAL = 4;
    static constexpr int FREE_RAID = 5;
    static constexpr bool PERSONAL_ENABLED = false;
    static constexpr int HOUR_SETTLE = RiftCalendar::kSettleHour;
    static constexpr int HOUR_GROW = RiftCalendar::kGrowHour;
    static constexpr int HOUR_RAID = RiftCalendar::kRaidHour;
    static constexpr int DAILY_DONATE_CAP_DEFAULT = 30;
    static constexpr int MAX_STAGE = 10;
    static constexpr int RANK_VIEW_MAX = 200;
    static constexpr double BOSS_HP_MUL = 5.0;
    static constexpr double FAIL_REWARD_RATE = 0.7;
    static constexpr const char* FB_GATE_PATH = "config/crystal";
    static constexpr double UNSUB_GRACE_SEC = 5.0;
    /// The rift's functions run where every other function does; the platform has one region.
    static constexpr const char* FUNCTIONS_REGION = "default";
    static constexpr int SUBMIT_RETRY_MAX = 3;
    static constexpr double HP_FETCH_COOLDOWN = 2.0;
    static constexpr double HP_STALE_SEC = 5.0;
    static constexpr double HP_WAIT_EXPLAIN_SEC = 5.0;
    static constexpr double RANK_FETCH_COOLDOWN = 30.0;
    static constexpr double IN_FLIGHT_SEC = 20.0;
    static constexpr const char* PREF_PRACTICE_BEST = "CrystalPracticeBest";
    static constexpr const char* PREF_RUN_PENDING = "CrystalRunPending";
    static constexpr const char* PREF_UNSENT_HIT = "CrystalUnsentHit";
    static constexpr const char* PREF_TICKET_WEEK = "Crystal_TicketWeek";
    static constexpr const char* PREF_TICKET_CAP = "Crystal_TicketCap";
    static constexpr const char* PREF_DONATE_DAY = "Crystal_DonateDay";
    static constexpr const char* PREF_DONATE_AMT = "Crystal_DonateAmt";
    /// The donation that waits for the server's word: "request id|shards paid|day counted on".
    static constexpr const char* PREF_DONATE_WAITING = "Crystal_DonateWaiting";
    static constexpr const char* MENU_BTN_NAME = "sub_menu(WorldBoss)";
    static constexpr const char* BOSS_BTN_NAME = "WorldBossBtn";
    static constexpr const char* MENU_GRID_PATH = "Camera/Panel-Base/RightUp/Panel-MenuGroup/MenuGroup/Grid";
    static constexpr const char* RIGHTDOWN_PATH = "Camera/Panel-Base/RightDown";
    static constexpr const char* SLEEP_BTN_NAME = "SleepBtn";
    static constexpr float HUD_BTN_X = -2.0f;
    static constexpr float HUD_BTN_Y = 27.0f;
    static constexpr int ENTRY_BOOT_FRAMES = 45;

    // ---- Lifecycle, gate and phase (CrystalManager.cpp) ----

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

    static bool GateOpen() { return CrystalEnabled; }
    static bool MenuVisible() { return CrystalEnabled; }
    static bool DevOpen();
    static bool IsCrystalBattle();
    bool IsFinalPhase() const;
    Phase GetCurrentPhase() const { return CurrentPhase; }
    BattleKind GetCurrentBattle() const { return CurrentBattle; }
    bool BattleStarted() const { return _battleStarted; }

    void RefreshPhase();
    void Activate();
    void Deactivate();
    void RefreshHub();
    void CloseHub();
    static void ClearForServerSwitch();
    static void ApplyBossDodge(Ref<MonsterControl> boss, int stage);
    void EnsureEntryButtons();
    void SubscribeGate();
    void UnsubscribeGate();
    void OnGateChanged(const CloudResult& e);
    /// Reads a `config/crystal` value as the gate does; gives whether the rift is open.
    bool ApplyGateDocument(const CloudResult& e);
    void RolloverSeason();
    static std::string SeasonIdNow();
    static int SecondsToNextPhase();

    // ---- Live state (CrystalLive.cpp) ----

    bool NeedsRealtime() const;
    void ReconcileSubscription();
    void SubscribeRealtime();
    void Unsubscribe();
    void OnRealtime(const CloudResult& e);
    /// Applies one value of the season node.
    void ApplySeason(const Json& value);
    void ApplyRaid(const Json& raid);
    void ParseRank(const Json& raw);
    void EnsureRaidHp();
    /// What a screen shows while the boss's health is not known: that it is being read, and after a few seconds why it
    /// is not there yet.
    std::string RaidHpWaitText() const;
    void EnsureRankFallback();
    void EnsureFeverSub();
    void UnsubscribeFever();
    void OnFever(const CloudResult& e);
    void ApplyFever(const Json& value);
    void MarkFinal(std::int64_t atMs, bool announce);
    void AnnounceKill(const std::string& nick);
    void AnnounceFever();
    Routine KillBanner(Ref<UiManager> um, std::string msg);
    Routine FeverBanner(Ref<UiManager> um, std::string msg);
    const std::vector<std::shared_ptr<RankerInfo>>& RankSnapshot() const { return _rank; }
    std::shared_ptr<RankerInfo> MyRank() const { return _myRank; }
    static bool FeverActive();
    static int FeverRemainSec();
    static std::int64_t NowMs();
    static std::string MyUid();
    /// A large number as the rift's displays write it.
    static std::string FormatNum(double value);
    /// A feed record's display line, in the language now chosen.
    static std::string FeedLine(const FeedEntry& entry);
    /// A raider's name as shown: the server's stand-ins in the player's language, a default nickname likewise.
    static std::string ShownName(const std::string& uid, const std::string& nick);
    static float BossMulOf(int stage);

    // ---- Tickets, shards and donation (CrystalEconomy.cpp) ----

    static int FreeRaidPerDay();
    static void EnsureWeeklyTickets();
    int TicketCount(TICKET_TYPE type) const;
    bool UseTicket(TICKET_TYPE type);
    /// The rift shards that the player holds.
    int FragmentCount() const;
    bool SpendFragments(int amount);
    int DonatedToday() const;
    static std::string TodayKey();
    void AddDonatedToday(int n);
    int InjectableNow() const;
    /// Calls one of the rift's functions, tagged for the active server.
    static void CallCrystal(const std::string& name, Json payload, CloudCallback done);
    /// Pays the shards, with the day's count and the request that waits for the server's word, in one action, and
    /// sends it; the server's word gives back what it did not apply. One donation waits at a time.
    void Donate(int amount, DonateDone onDone);
    /// Sends the donation that waits again, as after a lost answer or a restart; the server counts it once.
    void ResendWaitingDonation();
    bool DonationWaits() const;
    /// A donation, or a raid's entry, waits for the server's answer.
    bool DonateInFlight() const { return _donateInFlight; }
    bool EnterInFlight() const { return _enterInFlight; }
    static void Toast(const std::string& s);

    // ---- Battles (CrystalBattles.cpp) ----

    void TryEnterRaid();
    void TryEnterPractice(int tab);
    void TryEnterPersonal();
    /// Starts the guild boss's battle of that many seconds (60 below 1), whose end reports to the guild.
    static void StartGuildBattle(int battleSec);
    void EnterRaid(std::function<void(bool ok)> onDone);
    void StartBattle(BattleKind kind);
    std::shared_ptr<Tables::Dungeon> TodayBattleRow(BattleKind kind) const;
    static int EffectiveStageForUi();
    int EffectiveStage() const;
    static std::int64_t CurrentPower();
    std::int64_t PersonalGoal(std::int64_t power) const;
    /// The damage goal of the running battle.
    std::int64_t CurrentBattleGoal() const;
    void OnBattleStarted();
    void OnBattleTimeout();
    void ReturnLobbyAfterBattle();
    /// Settles the battle that has just been left.
    void OnReturnLobby(bool exitByUser);
    void RefundTicket(BattleKind kind, bool entryFree);
    void RefundTicket(BattleKind kind) { RefundTicket(kind, _entryFree); }
    void SettlePersonal(std::int64_t dmg);
    void SettlePractice(double dmg);
    static double PracticeBest();
    static void SetPracticeBest(double value);

    // ---- Raid hits (CrystalRaidHits.cpp) ----

    /// Sends a raid's damage for the entry `token`; `onDone` runs once, after the last retry.
    void SubmitRaidHit(double rawDamage, const std::string& token, bool entryFree, SubmitDone onDone, int attempt);
    Routine RetrySubmitAfter(float sec, double rawDamage, std::string token, bool entryFree, SubmitDone onDone,
                             int attempt);
    /// Sends the stored hit again, if there is one; `then` runs when that is settled either way.
    void ResubmitUnsentHit(std::function<void()> then, bool showResult = false);
    const std::optional<UnsentHit>& Unsent() const { return _unsent; }
    /// Submissions whose chain has not ended yet.
    int SubmitsRunning() const { return _submitsRunning; }
    static std::string MyCostumeKey();
    void ShowRaidResult(double dmg, double applied);

    // ---- Hub entry and texts (CrystalHub.cpp) ----

    void OpenHub();
    /// Reopens the rift's hub or the guild if such a return is due, and tells whether one was.
    static bool ConsumeReturnToHub();
    void WireEntry(Ref<Node> btn, bool isMenu);
    static void AnchorHudButton(Ref<Node> btn);
    static Ref<Node> FindUiNode(std::string_view path);
    static Ref<Node> FindChildByName(Ref<Node> parent, std::string_view name);
    std::string StatusHeadline() const;
    static std::string HelpText();
    static std::string Msg(std::string_view ko, std::string_view en);
    static void Notice(std::string_view ko, std::string_view en);

    // ---- Tolerant readers of the documents and answers ----

    static int ToInt(const Json& o, int d);
    static std::int64_t ToLong(const Json& o, std::int64_t d);
    static float ToFloat(const Json& o, float d);
    static double ToDouble(const Json& o, double d);
    /// A boolean as it is, a number when not 0, the texts "true" and "false"; all else false, "1" too.
    static bool ToBool(const Json& o);

    // ---- Remote switches and tuning ----

    static inline bool CrystalEnabled = false;
    static inline bool OpenPushEnabled = true;
    static inline int DailyDonateCap = DAILY_DONATE_CAP_DEFAULT;
    static inline std::int64_t FinalAtMs = 0;
    static inline std::string _finalSid, _finalAnnouncedSid;
    static inline std::int64_t FeverUntilMs = 0;
    static inline int FeverPhase = 0;
    static inline bool RankIsPrevious = false;
    static inline bool _returnToHubPending = false, _returnToGuildPending = false;
    static inline int _ticketCheckedCap = 0;
    static inline std::string _ticketCheckedSid;
    static inline double RaidMyBestRaw = 0;

    static inline int RaidBattleSec = 10;
    static inline float BossScaleMin = 2, BossScaleMax = 4, BossScaleStep = 0.1f;
    static inline bool RaidAtkByStage = true;
    static inline int WindBossKey = 2200005;
    static inline float WindDodgeBase = 5000, WindDodgeStep = 1000;
    static inline bool CamBehind = false;
    static inline float CamBehindDist = 12, CamBehindHeight = 6, CamBehindLookH = 3;
    static inline int GhostCount = 3;
    static inline int GhostWindowSec = 300;
    static inline bool GhostAllies = true;
    static inline int GhostFxMax = 12;
    static inline float PhaseStatStep = 0.1f;
    static inline float RaidCapHitPct = 0.25f, RaidCapWeekPct = 0.5f, RaidCoreMul = 1.0f;
    static inline float RaidDebuffCapValue = 0.5f, RaidDefFloorValue = 0.5f, RaidStunResistValue = 0.5f;
    static inline std::vector<float> FeverPhases{0.75f, 0.5f, 0.25f};

    static inline const std::array<const char*, 13> UNITS_KO{"",   "만", "억", "조", "경", "해", "자",
                                                             "양", "구", "간", "정", "재", "극"};
    static inline const std::array<const char*, 16> UNITS_EN{"",   "K",  "M",  "B",  "T",  "Qa", "Qi", "Sx",
                                                             "Sp", "Oc", "No", "Dc", "Ud", "Dd", "Td", "Qd"};

    static inline const bool kKept = RunState::Keep(
        CrystalEnabled, OpenPushEnabled, DailyDonateCap, FinalAtMs, _finalSid, _finalAnnouncedSid, FeverUntilMs,
        FeverPhase, RankIsPrevious, _returnToHubPending, _returnToGuildPending, _ticketCheckedCap, _ticketCheckedSid,
        RaidMyBestRaw, RaidBattleSec, BossScaleMin, BossScaleMax, BossScaleStep, RaidAtkByStage, WindBossKey,
        WindDodgeBase, WindDodgeStep, CamBehind, CamBehindDist, CamBehindHeight, CamBehindLookH, GhostCount,
        GhostWindowSec, GhostAllies, GhostFxMax, PhaseStatStep, RaidCapHitPct, RaidCapWeekPct, RaidCoreMul,
        RaidDebuffCapValue, RaidDefFloorValue, RaidStunResistValue, FeverPhases);

    /// The least share of a normal attack that gets through the raid boss's defence.
    static float RaidDefFloor() { return RaidDefFloorValue; }
    static float RaidDebuffCap() { return RaidDebuffCapValue; }
    static float RaidStunResist() { return RaidStunResistValue; }

    // ---- Instance state ----

    Phase CurrentPhase = Phase::Grow;
    BattleKind CurrentBattle = BattleKind::None;

    // Live state of the season.
    int Stage = 1;
    int Gauge = 0;
    int Need = 2000;
    int LockedStage = 0;
    double RaidHp = 0, RaidHpMax = 0;
    int HitCount = 0, Participants = 0;
    bool Core = false, CoreOpen = false, Sealed = false, Killed = false;
    int Pending = 0;
    std::int64_t LastApplyAt = 0;
    int Donors = 0;
    float LastInjectMul = 1;
    std::vector<std::string> Feed;
    std::vector<FeedEntry> FeedEntries;
    std::string KillerNick, KillerUid;
    double KillerRaw = 0;
    std::int64_t KilledAtMs = 0;
    float RaidBossLvMul = 1;
    int RaidExpectedHits = 0, RaidDonors = 0;

    // Donation.
    int PendingOptimistic = 0;

    // Battles and hits.
    std::string PendingEntryToken;
    double RaidMyTotalRaw = 0, RaidMyApplied = 0;
    bool LastHitKilledByMe = false;
    int LastRank = 0, LastRankTotal = 0;
    int CoreMinHitters = 300;

    /// Readable by tests and by the drive: the last toast the rift showed.
    std::string LastToast;

private:
    void OnEntryAnswer(const CloudResult& answer, const std::function<void(bool)>& onDone);
    void OnSubmitAnswer(const CloudResult& answer, double rawDamage, const std::string& token, bool entryFree,
                        const SubmitDone& onDone, int attempt, const std::string& season, bool current);
    void StoreUnsent(std::optional<UnsentHit> hit);
    void LoadUnsent();
    Routine Boot();
    Routine ReturnRoutine();

    CloudListener _gateHandler;
    bool _booted = false;
    float _phaseTimer = 0;
    Ref<Node> _menuBtn, _bossBtn, _menuLock, _bossLock;
    bool _menuBtnMade = false, _bossBtnMade = false, _menuWarned = false, _bossWarned = false;
    double _nextEntryTry = 0;

    CloudListener _rtHandler;
    std::string _subscribedSeason;
    int _notNeededFor = 0;
    CloudListener _feverHandler;
    std::string _feverSid;
    std::string _feverAnnounced;
    bool _feverSubEnabled = false;
    RoutineHandle _feverBannerRoutine;
    std::string _killAnnouncedSid;
    bool _hpFetchInFlight = false;
    double _hpFetchAt = -1e9, _hpRecvAt = -1e9;
    double _hpWaitSince = -1;    ///< When a screen first wanted the health while it was unknown; -1 once known.
    bool _hpReadFailed = false;  ///< The last read of the raid did not reach the server.
    bool _hpReadEmpty = false;   ///< The last read reached it, and the raid had no health yet.
    bool _rankFetchInFlight = false;
    double _rankFetchAt = -1e9;
    std::string _rankFallbackDoneSid;
    std::vector<std::shared_ptr<RankerInfo>> _rank;
    std::shared_ptr<RankerInfo> _myRank;

    bool _donateInFlight = false;
    double _donateSince = 0;
    double _nextDonateResend = 0;
    void SendDonation(const std::string& reqId, int amount, const std::string& day, DonateDone onDone);
    void SettleDonation(const std::string& reqId, int amount, const std::string& day, int applied);

    bool _battleStarted = false;
    /// The battle ended by itself, by the hero's fall or its clock, rather than being cut off.
    bool _battleEnded = false;
    bool _entryFree = false;
    bool _enterInFlight = false;
    double _enterSince = 0;
    int _guildSec = 0;
    int _practiceTab = -1;
    RoutineHandle _returnCo;
    std::shared_ptr<Tables::Dungeon> _battleRow;
    std::optional<UnsentHit> _unsent;
    int _submitsRunning = 0;
    /// The token of the last chain that showed a toast of its own.
    std::string _submitToastedToken;
};

}  // namespace vorlane
