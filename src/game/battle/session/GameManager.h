#pragma once

#include "base/DateTime.h"
#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "engine/Component.h"
#include "game/foundation/records/Enums.h"

namespace vorlane {

class MonsterControl;
class ParticleSystem;
struct LogInfo;
struct MercenaryInfo;
struct PetInfo;

namespace Tables {
struct BuffData;
struct Dungeon;
struct Reward;
struct Ticket;
}  // namespace Tables

/// The battle session: the mode being played, its speed, the way from one field to the next, and the one door through
/// which rewards enter the account. It exists only while the in-game scene runs.
class GameManager : public Component {
public:
    /// The progress of a field set-up. The battle acts only in PLAYING_MODE.
    enum class LoadState { NONE = 0, CHANGE_MODE = 1, MOVE_PLAYER_FROM_PORTAL = 2, WAIT_PLAYER = 3, PLAYING_MODE = 4 };

    static constexpr float RENDER_SCALE_DEFAULT = 0.8F;
    static constexpr float RENDER_SCALE_SLEEP = 0.6F;
    /// The speed of a battle outside fever.
    static constexpr float kNormalSpeed = 2.9F;

    static inline Ref<GameManager> Instance;

    GameManager() = default;
    /// The holders carry the companions' actors; `effects` is the parent of what is spawned on the field.
    GameManager(Ref<Node> mercenaryHolder, Ref<Node> petHolder, Ref<Node> effects)
        : MercenaryTrans(mercenaryHolder), PetTrans(petHolder), EffectTrans(effects) {}

    // ---- The session (GameManager.cpp) ----

    Ref<Node> MercenaryTrans;
    Ref<Node> PetTrans;
    Ref<Node> EffectTrans;  ///< Emptied at every field set-up.

    /// Battle timers, clips and effects multiply by this; the engine's time scale stays 1. At 0 the battle freezes.
    float m_gameSpeed = 2;
    float GameSpeed() const { return m_gameSpeed; }
    void SetGameSpeed(float speed) { m_gameSpeed = speed; }

    bool isFever = false;
    float baseGameSpeedBeforeFever = kNormalSpeed;
    int MaxFever = 0;  ///< The gauge's full value and, during a fever, its length.

    float GoblinReward_MInMax_Value = 0;
    float TreasureGoblinTime = 0;  ///< Seconds until the treasure goblin appears.

    Tables::BuffData* ADBuff_1 = nullptr;  ///< Attack speed.
    Tables::BuffData* ADBuff_2 = nullptr;  ///< Movement speed.
    Tables::BuffData* ADBuff_3 = nullptr;  ///< Gold.
    Tables::BuffData* ADBuff_4 = nullptr;  ///< Purified stones.
    bool isActiveAdvBuff_1 = false;
    bool isActiveAdvBuff_2 = false;
    bool isActiveAdvBuff_3 = false;
    bool isActiveAdvBuff_All = false;  ///< The fourth buff alone, despite its name.

    /// Seconds for which the hero has stood idle although automatic battle is on.
    float autoPlayStuckTimer = 0;

    static void SetRenderScale(float scale);
    /// Applies the player's frame-rate setting, and the render scale and effect budget that go with it.
    void SetFrameRate();
    /// Brings the four ad buffs, on the hero and on the HUD, in line with the account.
    void ADBuffSet();
    /// The back key.
    void OnTouchBack();
    /// Recomputes the party's power, which also submits it to the ranking, and answers it; 0 without a hero. Needs only
    /// the hero, not a session.
    static std::int64_t CalculateTeamPower();
    /// `baseStat` raised by the player's upgrade of that kind.
    double GetUpgradeStatValue(UPGRADE_TYPE type, double baseStat) const;
    /// Stops an effect that has just been played, if the player has switched effects off.
    void SetEffectOption(Ref<ParticleSystem> effect) const;

    // ---- Modes and the field set-up (GameModes.cpp, FieldSetUp.cpp) ----

    /// The player confirmed leaving a boss battle. The next return to the stage field settles and clears it.
    static inline bool BossExitByUser = false;
    static inline const bool kKept = RunState::Keep(BossExitByUser);

    GAME_MODE CurrentGameMode = GAME_MODE::NORMAL;
    /// The content to enter or being played; null for the stage field. Whoever sets a row that is not in the table
    /// keeps it alive.
    Tables::Dungeon* CurrentDungeonTb = nullptr;
    LoadState loadState = LoadState::PLAYING_MODE;
    bool isSettingGameMode = false;  ///< A field set-up is running.

    int StageStep = 0;  ///< The wave counter of the stage or floor.
    int targetWave = 0;
    bool isWin = false;
    Ref<MonsterControl> m_Boss;

    int tempStage = 0;            ///< The stage to fall back to.
    bool isNextClick = false;     ///< The result popup has asked for the next stage.
    bool isReturnLobby = false;   ///< Reopen the content's popup after the return to the stage field.
    bool hasReturnPopup = false;  ///< That popup is due; the music plays at half volume meanwhile.

    /// The four graded modes that the dungeon popup offers.
    static constexpr bool IsDungeonMode(GAME_MODE mode) {
        return mode >= GAME_MODE::TIME_ATTACK && mode <= GAME_MODE::PIECE;
    }
    /// Enters the mode of `CurrentDungeonTb`, or returns to the stage field when it is null.
    void ChangeGameMode();
    /// Rebuilds the field for the current mode behind the loading cover, then plays the portal entrance.
    void SetGame();
    /// Ends the running set-up, whether it is complete or not.
    void StopSettingGame();
    /// Whether a set-up is running. If none is, it also tidies up after the last one.
    bool CanSetGameMode();
    /// Starts the battle clock, in the modes that have one.
    void SetTimeStart(GAME_MODE gameMode);
    /// Gives the HUD the time limit of the current mode.
    void SetAttackTime();
    void SetBgmGameMode();
    /// Clears the field of monsters and effects.
    void InitGameMode();
    void InitControlsForGameMode(GAME_MODE gameMode);
    /// The stage to wait on instead of `current`: `tempStage`, else the best one.
    int SafeBackStage(int current) const;
    void EndFeverForContentEntry();

    // ---- The arena (social/arena/ArenaSetUp.cpp) ----

    /// Starts a battle against `AccountManager::ArenaEnemy`.
    void SetArenaMode();

    // ---- Companion models (CompanionModels.cpp) ----

    /// Builds the model of the companion in the party, if any. The caller has emptied its holder.
    void SetMercenary();
    void SetPet();
    /// Replaces the model of the arena opponent's companion.
    void SetArenaMercenary();
    void SetArenaPet();
    /// Whether the account's first entry with the same key is in the party.
    static bool isJoined(const std::shared_ptr<MercenaryInfo>& mercenary);
    static bool isJoined(const std::shared_ptr<PetInfo>& pet);
    /// Destroys the actor models among the holder's children.
    static void ClearArenaModel(Ref<Node> holder);
    /// Gives `target` the world size of `reference`.
    static void NormalizeArenaAllyScale(Ref<Node> target, Ref<Node> reference);

    // ---- Rewards and counters (Rewards.cpp). Keys and counts are parallel lists. ----
    // These need no field, so they are static and work in any scene.

    /// Grants, saves what changed and writes a log entry. @param method names the caller in the log.
    static void GetReward(const std::vector<int>& keyList, const std::vector<int>& countList,
                          const std::string& method);
    /// The grant alone. Unknown keys and counts below 1 are skipped.
    /// @param flushSideEffects false puts off the goods save, the inventory reload and the upload: end such a batch
    /// with FlushRewardSideEffects.
    static void GetRewardNoSendServer(const std::vector<int>& keyList, const std::vector<int>& countList,
                                      bool flushSideEffects = true);
    static void FlushRewardSideEffects();
    /// Grants now if it can, and otherwise by a local mail.
    static void GrantRewardOrMail(const std::vector<int>& keyList, const std::vector<int>& countList,
                                  const std::string& mailId, const std::string& mailTitle);
    /// Equipment and costumes can be granted only while the inventory popup exists.
    static bool CanInstantGrantRewards(const std::vector<int>& keyList);
    /// Limits a count to what a reward list can carry.
    static int ClampRewardCount(std::int64_t value, std::string_view tag = {});

    static int CurTicketCount(const Tables::Ticket* ticket);
    static int CurJewelCount(int key);
    static int CurPieceCount(int key);
    static int CurUseItemCount(int key);

    /// Advances every unlocked mission of that type.
    static void AddQuestCount(QUEST_TYPE questType, std::int64_t count);
    static void AddKillCount(int count);
    static void AddEleteKillCount(int count);

    /// The reward that the run of `CurrentDungeonTb` has earned.
    Tables::Reward* GetDungeonClear() const;
    /// Its grade, as a position in the row's `ClearReward`: 0 is the best.
    int GetRank() const;

    /// Writes one log entry for each change, and empties the map (GoodsLog.cpp).
    static void UseItemSaveLog(OrderedMap<int, LogInfo>& logDic, const std::string& key1, const std::string& key2 = {});

    DateTime loginTime;  ///< When the hero first stood on the field.

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void InitInfo();
    void StartPet();
    void WatchAutoPlay();

    void EnterContent();
    void ReturnToStageField();
    void LeaveFrontierStage();
    Routine OpenReturnPopup(GAME_MODE gameMode);

    void BuildField();
    Routine ShowOpenPortalFromSetGame();
    Routine PortalAllyWatchdog();

    void SetArena();
    void BuildArena();
    void BeginArenaCountdown();
    Routine SetArenaLast();
    void StartArenaBattle();
    Routine ArenaStartWatchdog(int setUp);

    /// Wraps a later step of the running set-up, so that it is dropped once that is stopped or replaced.
    std::function<void()> StepOfThisSetUp(void (GameManager::*step)());

    static inline bool _pendingRenewalGoods = false;
    static inline bool _pendingInitInven = false;
    static inline bool _pendingUpload = false;
    static inline const bool kPendingKept = RunState::Keep(_pendingRenewalGoods, _pendingInitInven, _pendingUpload);

    /// The portal entrance or the arena's countdown.
    RoutineHandle setUpRoutine;
    /// Counts the set-ups begun, to tell the running one from those it replaced.
    int setUpNumber = 0;
};

}  // namespace vorlane
