#pragma once

#include <any>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Event.h"
#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "widgets/Click.h"

namespace vorlane {

class AiTapper;
struct CollectionData;
struct InvenUseItem;
class Node;
class UIGuild;
class UIPopup;
namespace Tables {
struct BM;
}

/// Plays the daily routine on the player's behalf: a fixed work list of tasks, each run as one step of simulated taps
/// on the game's own screens, only on a calm screen in normal hunting, and given up at once when the player acts.
///
/// One runner exists, on a node of its own that outlives the scenes; the HUD's button and the options popup switch it.
class AiDailyMode : public Component {
public:
    /// One item of the work list.
    struct Work {
        std::string name;  ///< Shown as CurrentStep.
        std::function<bool()> pending;
        std::function<Routine()> run;
        /// Judged after its step: whether it left work undone. Without one, whether the item is still pending.
        std::function<bool()> left;
        bool battle = false;
        int failures = 0;
        double retryAt = 0;  ///< Real time before which the item is neither tested nor run.
        bool wasPending = false;
        bool edgeWake = true;
        double minInterval = 0;
    };

    static constexpr const char* ENABLED_PREF = "ZR_AiModeEnabled";
    static constexpr float POLL_SECONDS = 15;
    static constexpr float INPUT_QUIET_SECONDS = 8;
    static constexpr int EDGE_WATCH_SECONDS = 10;
    static constexpr float STEP_GAP = 0.6f;
    static constexpr float WAIT_MAX = 20;
    static constexpr float BATTLE_MAX = 240;
    static constexpr const char* DUNGEON_NO_ASK = "ZR_DungeonSweepAllNoAsk";
    static constexpr int ANY = 60;
    static constexpr std::size_t LOG_LINES = 64;
    static constexpr const char* NODE_NAME = "AiDailyMode";

    static inline bool Enabled = false;
    static inline std::string WaitReason = "로딩";
    static inline float EdgeWatchMaxMs = 0;
    static inline Ref<AiDailyMode> _inst;
    static inline bool Running = false;
    static inline bool _cancel = false;
    static inline std::string CurrentStep;
    static inline Event<> StateChanged;
    static inline const bool kKept =
        RunState::Keep(Enabled, WaitReason, EdgeWatchMaxMs, _inst, Running, _cancel, CurrentStep) &&
        RunState::OnNewRun([] { StateChanged.Clear(); });

    static bool Stopping() { return Running && _cancel; }
    static bool Waiting();

    // ---- Switching (AiDailyMode.cpp) ----

    static void Ensure();
    static void Run();
    static void Stop();
    static void Remember(bool enabled);
    static void Notify();
    static void Toast(std::string_view message);

    bool Suspended() const;
    bool SleepOnly() const;

    bool HasWork(Work& item);
    /// What the item's step left undone, as `Work::left` judges it.
    bool Undone(Work& item);
    bool AnyWorkPending();
    bool WatchEdges();
    void WakeForWork();
    void BackToSleep();
    static void KeepAwake();
    void AddWork(std::string name, std::function<bool()> pending, std::function<Routine()> run, bool battle = false,
                 double minInterval = 0, bool edgeWake = true);

    Routine Step(std::string name, Routine body, bool battle);
    Routine Execute(Routine body);
    Routine MainLoop();
    Routine Supervise();

    // ---- Checks (AiChecks.cpp) ----

    /// A field of a screen by name; an error when the member is not known, nothing for an absent object.
    static std::any Field(const Component* target, std::string_view name);
    static bool PrivateBool(const Component* target, std::string_view name);
    static bool StaticBool(std::string_view type, std::string_view name);
    static std::any Call(Component* target, std::string_view method, const std::vector<std::any>& args = {});

    bool GameReady() const;
    static bool IsNormal();
    bool SafeToStart();
    bool WorkInFlight() const;
    static bool Dot(Ref<Node> badge);
    static bool AutoPopup(Ref<UIPopup> popup);
    static bool AnyAutoPopupOpen();
    bool Owns(Ref<UIPopup> popup) const;
    bool UserInterrupted() const;
    /// The windows that only the player may answer: the system notice, the cloud's overwrite gate.
    static bool PlayersOwn(Ref<UIPopup> popup);
    /// The game was frozen (time scale or game speed 0), as the ticket alert and the kick notice do.
    static bool GameFrozen();
    static bool ContentOpen(std::string_view key);
    /// The rift is switched on and this player has unlocked it.
    static bool RiftOpen();
    static bool MailPending();
    static bool AccessPending();
    static bool QuickPending();
    static bool DispatchPending();
    static bool DungeonPending();
    static bool BossPending();
    static bool CrystalPending();
    static bool ShopPending();
    static bool BoxesPending();
    /// A box that opening everything opens without asking anything: no choice box, no coupon, no grade still locked.
    static bool OpensUnattended(const InvenUseItem& stack);
    /// Whether a stack that the reward boxes step set out to open is still held.
    bool BoxesLeft() const;
    /// Whether the missions step left a claim behind: what showed a Claim button once its press was answered.
    bool MissionsLeft() const;
    bool PassLeft() const;
    /// Whether an entry of the codex that could be claimed when its step began still can.
    bool KnowledgeLeft() const;
    /// Whether the expeditions step left one to collect or to send.
    bool DispatchLeft() const;
    static bool MarketPending();
    /// The guild's check-in, gold donation or boss is due today.
    static bool GuildPending();

    // ---- Screen steps (AiScreenSteps.cpp) ----

    Routine Tap(Ref<Component> owner, std::string method, std::function<void()> fallback = {},
                Ref<Node> button = nullptr, std::function<bool()> allowed = {});
    /// The same tap of exactly `button`, or of nothing (the fallback) when it is empty.
    Routine TapOn(Ref<Component> owner, std::string method, Ref<Node> button, std::function<void()> fallback,
                  std::function<bool()> allowed = {});
    /// The button under `root` whose click calls `method` of `owner`, usable or not; empty when there is none.
    static Ref<Node> FindUnder(Ref<Node> root, Ref<Component> owner, std::string_view method,
                               const ClickArgument& argument = {});
    Routine OpenScreen(Ref<UIPopup> popup, Ref<Node> entry = nullptr, std::function<void()> fallback = {});
    static Routine WaitUntil(std::function<bool()> done, float max);
    Routine CloseOne(Ref<UIPopup> popup);
    Routine CloseWindows(bool resultsOnly);
    static void CloseResults();
    static bool Open(Ref<UIPopup> popup);
    Routine CloseAutoPopups();

    // ---- Tasks (AiTasks*.cpp) ----

    Routine CloseEventBanner();
    Routine Mail();
    Routine Attendance();
    Routine SpecialAttendance();
    Routine AccessTime();
    Routine HotTimeRewards();
    Routine FirstDaysGift();
    Routine SpendRewards();
    Routine Missions();
    Routine Pass();
    Routine KnowledgeRewards();
    Routine TitleRewards();
    Routine CollectionRewards();
    Routine SummonRewards();
    Routine GuideRewards();
    Routine RankingRewards();
    Routine RewardBoxes();
    static int KnowledgePending();
    Routine RestReward();
    Routine QuickBattle();
    Routine Dispatch();
    Routine Dungeons();
    Routine BossSweep();
    Routine Arena();
    Routine Crystal();
    Routine Guild();
    Routine GuildConfirm(Ref<UIGuild> ui);
    Routine MarketRewards();
    Routine ShopRewards();
    static bool FreeShopReward(const Tables::BM* row);

    // ---- State that the checks and tests read ----

    bool _paused = false;
    bool _unfocused = false;
    bool _stepFailed = false;
    bool _ownsWindows = false;
    bool _battleStep = false;
    std::vector<Ref<UIPopup>> _ownedWindows;
    std::vector<Work> _work;
    bool _wokeFromSleep = false;
    double _edgeAt = 0;
    int _edgeCursor = 0;
    Ref<AiTapper> _tapper;
    Ref<UIPopup> _screen;
    int _inputVersion = 0;
    std::vector<Ref<Component>> _observed;
    std::vector<Ref<UIPopup>> _before;
    std::vector<std::string> _log;
    /// The box stacks held when the reward boxes step opened everything: boxes that arrive later are the next
    /// visit's work, not this one's failure.
    std::vector<std::shared_ptr<InvenUseItem>> _boxStacks;
    /// The missions that the missions step's press left showing a Claim button, or -1 before the press: those that
    /// would still show it with the counts they had when the press went out. A mission that the battle completes
    /// after the press, before its answer or while the step closes its windows, is the next run's work.
    int _missionsLeft = -1;
    /// Whether the pass still marked a reward once the pass step's presses were answered, or -1 before them: a row
    /// that the hunt reaches while the step closes the window is the next run's work.
    int _passLeft = -1;
    /// The codex entries that could be claimed when the codex step began, once it has looked: entries that the
    /// battle discovers while it runs are the next run's work.
    std::vector<std::shared_ptr<CollectionData>> _knowledgeAtStart;
    bool _knowledgeLooked = false;
    /// What the expeditions step left to collect or to send once it was done, or -1 before: one that comes home while
    /// the step closes the window is the next run's work.
    int _dispatchLeft = -1;

private:
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnDestroy() override;

    void BuildWork();
    void Outcome(Work& item);
    bool InBefore(const Ref<UIPopup>& popup) const;
    bool InOwned(const Ref<UIPopup>& popup) const;
    void Adopt(Ref<UIPopup> popup);
    void LogLine(std::string line);
    /// The test of the tap steps: not stopped, not suspended, and the player has not taken over.
    bool StillMine() const;
};

/// The player's options of automated play, each a preference read and written on every use.
class AiModeOptions {
public:
    static constexpr const char* ARENA_PREF = "ZR_AiOpt_Arena";
    static constexpr const char* ARENA_LOW_PREF = "ZR_AiOpt_ArenaLow";
    static constexpr const char* BOSS_PREF = "ZR_AiOpt_Boss";
    static constexpr const char* CRYSTAL_PREF = "ZR_AiOpt_Crystal";

    static bool Arena() { return Read(ARENA_PREF); }
    static void SetArena(bool on) { Write(ARENA_PREF, on); }
    static bool ArenaLowScore() { return Read(ARENA_LOW_PREF); }
    static void SetArenaLowScore(bool on) { Write(ARENA_LOW_PREF, on); }
    static bool Boss() { return Read(BOSS_PREF); }
    static void SetBoss(bool on) { Write(BOSS_PREF, on); }
    static bool Crystal() { return Read(CRYSTAL_PREF); }
    static void SetCrystal(bool on) { Write(CRYSTAL_PREF, on); }

private:
    static bool Read(const char* key);
    static void Write(const char* key, bool on);
};

}  // namespace vorlane
