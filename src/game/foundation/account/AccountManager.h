#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "game/foundation/records/Enums.h"
#include "game/foundation/records/Records.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

class PlayTimer;

namespace Tables {
struct BuffData;
struct Material;
struct Piece;
struct Skill;
struct Ticket;
}  // namespace Tables

/// Records that lists, worn slots and cells share. A loaded list holds no null, but for empty equipment slots.
template <class Record>
using RecordList = std::vector<std::shared_ptr<Record>>;

/// The player's whole account in memory. Features read and change its fields directly; LocalDataManager loads and
/// saves them. Main thread only, but for `ServerTime`.
class AccountManager : public SingletonGameObject<AccountManager> {
public:
    // The universal piece of a kind is its base plus the grade or skill tier.
    static constexpr int COLLEAGUE_PIECE_BASE = 410000;
    static constexpr int PET_PIECE_BASE = 420000;
    static constexpr int SKILL_PIECE_BASE = 430000;
    static constexpr int AWAKEN_MAX = 9;
    static constexpr int SKILL_AWAKEN_MAX = 9;
    static constexpr const char* BOSS_WINDOW_META = "Local_BossWindowMeta";

    static constexpr std::size_t kEquipSlots = 7;
    static constexpr float kHuntingLogSeconds = 600;

    AccountManager();
    ~AccountManager() override;

    // ---- Identity and appearance ----

    std::string UserID;  ///< The local id, made at the first start. It is not the cloud user's.
    std::string NickName;
    bool IsChangedNickName = false;
    std::shared_ptr<ProfileData> m_ProfileData;  ///< Never null.
    std::string CharacterProfileImage;
    std::string CharacterProfileSideImage;
    std::string CharacterProfileCostumeImage;
    int currentEquipedTitle = 0;
    int equippedCostume = 0;

    // ---- Clock (AccountManager.cpp) and rest (content/stages/AccountRest.cpp) ----

    DateTime QuitServerTime;        ///< The instant from which rest is counted.
    int pendingOfflineRestMin = 0;  ///< Found at load and not yet taken by the rest popup.
    TimeSpan restTime;              ///< The last calculated rest: whole minutes, capped.
    int pauseTime = 0;              ///< Unclaimed minutes that the next calculation carries over.
    DateTime EveryDayResetTime;
    DateTime EveryWeekResetTime;
    DateTime EveryMonthResetTime;

    /// The trusted local time as of the timer's last tick. Safe on any thread.
    DateTime ServerTime() const { return DateTime::FromTicks(serverTicks, DateTimeKind::Local); }
    void SetServerTime(DateTime time) { serverTicks = time.Ticks(); }

    /// Starts, or restarts, the one-second timer that moves `ServerTime` and counts play time.
    void StartTimer();
    /// Adds the seconds counted so far to the device's total play time.
    void FlushPlayTime();
    /// Recomputes the four ad-buff times from their end instants.
    void LoadPlayerPrefs();
    /// The rest minutes since `QuitServerTime`, plus `pauseTime`, capped. No span is ever counted twice.
    int CalculateTime();
    /// In game: a pause marks the start of a rest, and a resume hands the absence to the rest popup.
    void CalculateRestTime(bool pause);
    /// At a load: the minutes away since `quit`, which the game last saved, join the unclaimed rest, capped, and the
    /// rest is counted from now on.
    void LoadRest(DateTime quit);
    /// Keeps the battle camera off while an ad is showing.
    void CheckAdMobAndCamera(bool focus);
    /// When focus is lost, closes the panel whose held button would otherwise keep spending.
    void ClosePopup(bool focus);
    /// Empties the party and the fever gauge.
    void Reset();

    // ---- Currencies (Goods.cpp) ----

    std::uint64_t Gold = 0;
    std::int64_t Dia = 0;
    std::int64_t PurifiedStone = 0;
    std::int64_t DungeonCoin = 0;
    std::int64_t MemoryPiece = 0;
    std::int64_t FlashbackOrb = 0;
    std::int64_t Mileage = 0;

    /// Gains, or with a negative amount spends, down to no less than 0. Saves nothing.
    void AddGoods(int goodsKey, std::int64_t amount);
    void AddGoods(GOODS_TYPE goods, std::int64_t amount) { AddGoods(static_cast<int>(goods), amount); }
    /// The balance of a goods key; 0 for a key that has none.
    std::uint64_t GoodsBalance(int goodsKey) const;

    // ---- Tallies since the last goods renewal, which clears them ----

    std::int64_t RenewalGold = 0;
    std::int64_t RenewalDia = 0;
    std::int64_t RenewalPurifiedStone = 0;
    std::int64_t RenewalDungeonCoin = 0;
    std::int64_t RenewalMemoryPiece = 0;
    std::int64_t RenewalFlashbackOrb = 0;
    std::int64_t RenewalMileage = 0;
    std::int64_t SendGuideQuestCount = 0;
    int renewalKillCount = 0;
    int renewalEleteKillCount = 0;
    std::vector<QUEST_TYPE> sendQuestKeyList;
    std::vector<std::int64_t> sendQuestValueList;  ///< Parallel to `sendQuestKeyList`.

    // ---- Level (AccountManager.cpp) ----

    std::uint64_t Exp = 0;  ///< All experience ever gained, up to the cap.
    int Level = 0;          ///< As last stored. GetPlayerLevel gives the level that `Exp` reaches now.

    void AddExp(int exp);
    /// Puts `Exp` into the preferences in memory at each change, so that whichever flush comes next, as a grant's,
    /// carries the level with the goods earned after it.
    void KeepExpForFlush() const;
    int GetPlayerLevel() const;
    /// The level of an experience total, by a walk that tolerates gaps in the table.
    static int LevelFromExpLinear(std::uint64_t exp);

    // ---- Stages (content/stages/AccountStages.cpp) ----

    int GameStage = 0;  ///< Key of the stage being played.
    int KillCount = 0;  ///< Kills in the current stage.
    int ZoneBoss = 0;
    std::vector<int> currentStageMonsterList;  ///< The monsters of the current stage already met.
    OrderedMap<int, int> monsterKillGoodsDic;  ///< Goods from kills since the last hunting log.
    float SaveLogTime = kHuntingLogSeconds;    ///< Seconds until the next hunting log.

    int BestStage() const { return bestStage; }
    /// Also submits the stage ranking score, even for an unchanged value.
    void SetBestStage(int stageKey);

    /// Maps a key stored by an older version onto the current stage table.
    static int MigrateStageKey(int key);
    /// The same for keys of world 4 only.
    static int MigrateWorld4Key(int key);
    /// The stage after the best one; the best one itself at the end of the open worlds.
    int GetNextStage() const;
    int GetAutoNextStage(int /*clearedStage*/) const { return GetNextStage(); }
    /// The stage after `key`; `key` itself when it is unknown or ends the open worlds.
    static int GetNextStageOf(int key);
    /// The stage before the one being played.
    int GetPrevStage() const;

    // ---- Fever (battle/session/Fever.cpp, beside the session whose speed and gauge it sets) ----

    float Fever = 0;  ///< The gauge. It fills to `GameManager::MaxFever` and runs down during the fever.

    /// Fills the gauge, and starts the fever when it is full.
    void AddFever(float amount);

    // ---- Boss farm window (content/stages/BossFarmWindow.cpp) ----

    bool bossWindowAutoRunning = false;  ///< Boss runs repeat by themselves while the window lasts.

    static bool IsBossFarmWindowActive();
    /// In ticks of trusted local time; 0 without a window. An impossibly late end is cut back first.
    static std::int64_t BossFarmWindowEndTicks();
    static double BossFarmWindowRemainSeconds();
    static float BossFarmWindowRewardMul();
    static int BossFarmWindowUsedToday();
    static int BossFarmWindowDailyCap();
    static int BossFarmWindowNextCost();
    /// The length of a window that was stored without its parameters.
    static int BossFarmLegacyDurationSec();
    /// Reads the stored parameters, if they belong to the window that ends at `endTicks`. Otherwise gives 0 and 1.
    static bool TryBossWindowMeta(std::int64_t endTicks, int& seconds, float& mul);
    static void SetBossWindowMeta(std::int64_t endTicks, int seconds, float mul);
    /// The caller checks the daily cap and takes the cost. An argument of 0 takes the remote default.
    void OpenBossFarmWindow(int seconds = 0, float mul = 0);
    void StopBossFarmWindowAuto() { bossWindowAutoRunning = false; }

    // ---- Daily and timed counters ----

    int accessTime = 0;                ///< Minutes played today.
    std::vector<int> accessTimeCount;  ///< 1 for each play-time reward claimed today.
    int AttendanceCount = 0;
    bool IsAttendance = false;  ///< Today's reward is claimed.
    int SpecialAttendanceCount = 0;
    bool IsSpecialAttendance = false;
    int CostumeAttendanceCount = 0;
    bool IsCostumeAttendance = false;
    std::vector<int> AMTimeEventReward;  ///< Claim marks of the morning hot time.
    std::vector<int> PMTimeEventReward;
    bool IsAMHotTime = false;
    bool IsPMHotTime = false;
    float AdvBuff1Time = 0;         ///< Seconds left of the attack speed buff.
    float AdvBuff2Time = 0;         ///< Of the movement speed buff.
    float AdvBuff3Time = 0;         ///< Of the gold buff.
    float AdvBuff4Time = 0;         ///< Of the purified stone buff.
    std::vector<int> AdvBuffCount;  ///< Uses of each ad buff today.
    std::vector<DateTime> advBuffEndTimeList;
    bool IsBuyDeleteAdv = false;  ///< The ad removal is owned.
    int FastBattleCount = 0;      ///< Uses left today.
    int BossChallengeTicket = 0;
    int SpinRouletteCount = 0;

    // ---- Quests ----

    OrderedMap<QUEST_TYPE, RecordList<QuestInfo>> QuestDic;
    RecordList<GuideQuestInfo> GuideQuestList;  ///< The first entry is the current guide quest.
    bool isFinishGuideMission = false;

    // ---- Summons, stats and skills (content/hero/Companions.cpp) ----

    std::vector<int> SummonCountList;                  ///< Summons made, by SUMMON_TYPE_RENEWAL.
    std::vector<int> SummonRewardLvList;               ///< Level rewards claimed, likewise.
    std::vector<int> StatList;                         ///< Upgrade levels, by UPGRADE_TYPE.
    RecordList<SkillInfo> SkillInfoList;               ///< Owned or not.
    OrderedMap<int, std::vector<int>> joinDictionary;  ///< The skill keys of each preset; 0 for an empty slot.
    int SkillSetNum = 0;                               ///< The active preset.

    int GetSummonLevel(int summonType) const;
    int GetSummonLevel(SUMMON_TYPE_RENEWAL type) const { return GetSummonLevel(static_cast<int>(type)); }
    /// The first copy makes the skill owned; the others become its pieces.
    void AddSkill(const Tables::Skill* row, int count, bool save);
    void SaveSkillInfo(const std::shared_ptr<SkillInfo>& skill);
    /// Owned or not; null for an unknown key.
    std::shared_ptr<SkillInfo> GetSkillInfo(int key) const;
    std::shared_ptr<SkillInfo> GetSkillSetInfo(int preset, int slot) const;
    /// One entry for each slot, null for an empty one. Empty for an unknown preset.
    std::vector<Tables::Skill*> GetSkillSets(int preset) const;

    // ---- Companions (content/hero/Companions.cpp) ----

    RecordList<MercenaryInfo> MercenaryList;  ///< Owned or not.
    RecordList<PetInfo> PetList;
    std::shared_ptr<MercenaryInfo> Mercenary;  ///< The one in the party, or null.
    std::shared_ptr<PetInfo> Pet;
    std::vector<int> JoinMercenaryKeyList;

    /// The companions completed from pieces since BeginAcquireCapture.
    static inline constinit std::vector<int> LastAutoAcquired;
    static inline const bool kRunKept = RunState::Keep(LastAutoAcquired);

    /// The first copy makes the companion owned; the others become its pieces.
    void AddMercenary(int key, int count, bool save);
    void AddPet(int key, int count, bool save);
    void SaveMercenaryInfo(const RecordList<MercenaryInfo>& changed);
    void SavePetInfo(const RecordList<PetInfo>& changed);
    /// Null unless owned.
    std::shared_ptr<MercenaryInfo> GetMerInfo(int key) const;
    std::shared_ptr<PetInfo> GetPetInfo(int key) const;
    std::shared_ptr<MercenaryInfo> GetJoinMerInfo(int index) const;
    bool IsMerJoin() const;
    bool IsEquipMer(int key) const { return Mercenary && Mercenary->MercenaryKey == key; }
    bool IsEquipPet(int key) const { return Pet && Pet->PetKey == key; }

    /// Adds spare pieces to a skill, pet or mercenary, which may complete a companion.
    void AddCharacterPiece(int key, int count);
    /// Acquires each unowned companion that has enough pieces. @param onlyKey 0 for all.
    bool TryAutoAcquireByPieces(int onlyKey = 0, bool save = true);
    static void BeginAcquireCapture();
    static void EndAcquireCapture();
    /// The keys that crafting can give. @param resultCategory 1 mercenaries, 2 pets, 3 skills.
    static std::vector<int> GetCraftResultPool(int resultCategory, int resultGrade);

    // ---- Pieces (Pieces.cpp) ----

    RecordList<InvenPiece> PieceList;
    int PieceCount = 0;  ///< The last UID given to a piece stack.

    void AddPiece(const Tables::Piece* row, int count, bool save);
    static bool IsUniversalPieceKey(int key);
    /// A universal piece's stack plus the spare pieces of fully awakened owners of its grade.
    int GetAggregatePieceCount(int pieceKey) const;
    /// Takes all of `need`, from the stack first, or nothing. Saves nothing.
    bool ConsumeAggregatePieces(int pieceKey, int need);
    /// Turns a fully awakened owner's spare pieces into universal ones. Gives the count moved, or 0 and a reason.
    int WithdrawPartyPiece(int partyKey, int count, std::string& failReason);
    int WithdrawSkillPiece(int skillKey, int count, std::string& failReason);

    // ---- Inventory (Inventory.cpp) ----

    RecordList<InvenItem> ItemList;
    RecordList<InvenItem> EquipList = RecordList<InvenItem>(kEquipSlots);  ///< The hero's, by EQUIP_TYPE.
    RecordList<InvenItem> GotItemList;  ///< The stacks with a count above 0, highest key first.
    RecordList<InvenMaterial> MaterialList;
    RecordList<InvenJewel> JewelList;
    RecordList<InvenRelic> RelicList;
    RecordList<InvenUseItem> UseItemList;
    RecordList<InvenCostume> CostumeList;  ///< Owned or not.
    RecordList<InvenCostume> GotCostumeList;
    OrderedMap<int, RecordList<TicketData>> TicketDic;  ///< By TICKET_TYPE. Arena tickets are counted apart.
    int InvenCount = 0;                                 ///< Equipment stacks at load.
    int MaterialCount = 0;                              ///< The last UID given to a material stack.
    int JewelCount = 0;
    int UseItemCount = 0;

    void AddMaterial(const Tables::Material* row, int count);
    void AddTicket(const Tables::Ticket* row, int count);
    /// Spends tickets, the free ones first. Saves nothing.
    static void ConsumeTicketCount(const std::shared_ptr<TicketData>& ticket, int n);
    /// 0 for an unknown kind or position.
    int GetTicketCount(int ticketKind, int index) const;
    float GetRelicEnhanceCount(int relicKey) const;

    // Whether a stack with the item's key is worn: by anybody, by the hero, or by the companion in the party.
    bool IsEquippedAnywhere(const std::shared_ptr<InvenItem>& item) const;
    bool IsCharEquipItem(const std::shared_ptr<InvenItem>& item) const;
    bool IsMerEquipItem(const std::shared_ptr<InvenItem>& item) const;
    bool IsPetEquipItem(const std::shared_ptr<InvenItem>& item) const;

    /// Gives an item the abilities, option lines and sockets that its row and enhancement call for.
    static void EnsureEquipAbilities(const std::shared_ptr<InvenItem>& item);

    // ---- Mail (LocalMail.cpp) ----

    RecordList<MailInfo> MailList;
    RecordList<MailInfo> RewardList;  ///< The mails whose rewards the mailbox is claiming.

    void LoadMailList();
    void SaveMailList();
    /// Mails a reward for 30 days. An id that is already listed is not mailed again; an empty one is made up.
    void AddLocalRewardMail(const std::string& id, const std::string& title, const std::vector<int>& itemKeys,
                            const std::vector<int>& counts);

    // ---- Dungeons, boss and expeditions. The lists have one entry for each dungeon type. ----

    std::vector<int> DungeonSRankList;       ///< The best floor cleared with rank S.
    std::vector<int> dungeonClearStageList;  ///< The best floor cleared.
    std::vector<int> DungoenClearCount = {0, 0, 0, 0};
    std::vector<int> DungeonTopFloorClearCount = {0, 0, 0, 0};
    std::int64_t BossChallengeGoal = 0;
    std::int64_t BossChallengeDamage = 0;
    RecordList<DispatchInfo> DispatchInfos;

    // ---- Passes and shop. The season pass lists are indexed by PassTicketTab and empty until loaded. ----

    std::vector<int> SeasonPassData;          ///< Progress.
    std::vector<int> SeasonPassCount;         ///< Free rewards claimed.
    std::vector<int> SeasonPassPremiumCount;  ///< Premium rewards claimed.
    DateTime ChangePassTicketTime;            ///< The end of the pass ticket's special sale.
    OrderedMap<int, std::shared_ptr<BMProductInfo>> BoughtProductDic;

    // ---- Market games ----

    std::vector<int> openBingoIndex;
    std::vector<int> WLineRewardList;  ///< Claim marks of the bingo rows.
    std::vector<int> HLineRewardList;  ///< Of the columns.
    std::vector<int> DLineRewardList;  ///< Of the diagonals.
    std::vector<int> CompleteBingoCountRewardList;
    int completeBingoCount = 0;
    int totalOpenBingoSlotCnt = 0;
    int totalOpenBingoSlotRenewalCnt = 0;
    int bingoRound = 0;
    int bingoTotalLines = 0;
    int diceGameCurrentPostionIndex = 0;
    int diceGameLapCount = 0;
    int diceRound = 0;
    int diceTotalLaps = 0;
    int rouletteRound = 0;
    int rouletteBoxClaimed = 0;
    int rouletteBoxRound = 0;
    int rouletteTotalWins = 0;

    // ---- Collections, by sub-type (content/collections/Retention.cpp) ----

    OrderedMap<int, RecordList<CollectionData>> collectionKnowledgeDic;
    OrderedMap<int, RecordList<CollectionData>> collectionMemoryDic;
    OrderedMap<int, RecordList<CollectionData>> collectionTruthDic;
    OrderedMap<int, RecordList<CollectionEnhanceData>> collectionEnhanceDic;
    RecordList<CollectionData> collectionTitleList;
    std::vector<int> knowledgeCollectionStatus;  ///< Status rewards taken.
    std::vector<int> memoryCollectionStatus;

    /// Stores one enhancement entry and saves the collections.
    void SyncCollectionEnhanceData(int collectionKey, int subType, int slotState, int enhanceCount, bool maxEnhance);

    // ---- Bonuses of what is owned, in the hero's `RetentionBuffList` (content/collections/Retention.cpp) ----

    /// Rewrites the bonuses of every held thing of one kind. @param isUpdate also recomputes the team power.
    void CalculateRetentionConstantOption(RETENTIONOPTION_TYPE kind, bool isUpdate = true);
    /// Adds the bonuses of the completed entries among `keys`. All but enhancement bonuses accumulate, so pass an
    /// entry only once for each hero.
    void CalculateCollectionRetentionOption(COLLECTION_TYPE kind, const std::vector<int>& keys, bool isUpdate = true);
    void InputRetentionOptionFunc(const Tables::BuffData* row, int senderKey, int level, float multiplier = 1);
    void InputCollectionRetentionOptionFunc(const Tables::BuffData* row);

    // ---- Skill and buff values at their owner's level (stats/talents/Coefficients.cpp); `isText` gives percent ----

    /// The level-ups of the mercenary, pet, skill, relic or equipment with that key; 0 for none.
    int GetSkillLevel(int key) const;
    /// The awakening steps of the mercenary, pet or skill with that key.
    float GetSkillAwakeOffsetInfo(int key) const;
    /// The awakening steps of the pet that has this skill.
    float PetSkillAwakeForText(int skillKey) const;
    float GetSkillCoefficient(const Tables::Skill* skill, int ownerKey, bool isText = false,
                              bool isNextLevel = false) const;
    float GetSkillCoefficient(float offset, float addOffset, int senderKey) const;
    /// For an opponent, whose levels come from a snapshot.
    static float GetSkillCoefficientByLevel(const Tables::Skill* skill, int level, float awaken);
    float GetAwakeSkillCoefficient(const Tables::Skill* skill, int ownerKey) const;
    float GetBuffCoefficient(const Tables::BuffData* row, int index, int ownerKey, bool isText = false,
                             bool isNextLevel = false) const;
    float GetAwakeBuffCoefficient(const Tables::BuffData* row, int ownerKey) const;
    static float GetBuffGrowthByLevel(float offset, float addOffset, int level);
    /// `value` compounded by `add` once for each whole level.
    static float ReturnValue(float value, float add, float levelCount);
    /// The description of a permanent buff on several stats. Empty when the buff or the format is not of that kind.
    std::string MultiStatBuffText(const std::string& format, const Tables::BuffData* row, int ownerKey) const;

    // ---- Arena (social/arena/AccountArena.cpp) ----

    std::string ArenaId;
    int ArenaTicket = 0;
    int ArenaTicketFree = 0;  ///< How many of `ArenaTicket` came from the daily refill.
    DateTime ArenaTicketLastUseTime;
    int ArenaScore = -1;  ///< This and the next three are -1 until the arena gives a value.
    int ArenaRank = -1;
    int ArenaScoreBefore = -1;
    int ArenaRankBefore = -1;
    std::shared_ptr<RankerInfo> ArenaEnemy;  ///< The opponent of the running battle.

    /// The tickets that each day gives for free.
    static int ArenaTicketCap();
    void EnsureArenaTicketLoaded();
    void LoadArenaTicketState();
    void SaveArenaTicketState();
    void ConsumeArenaTicket();

    /// Asks the season's board for the player's entry, and starts the score afresh when there is none. `applied` is
    /// called once the answer has set the score, so that what shows it can show the new one.
    void ResetArenaScoreIfNewSeason(const std::string& currentSeason, std::function<void()> applied = {});
    /// Reads an id such as "2024W9". Gives 0 and 0 for any other text.
    static bool TryParseArenaSeason(std::string_view text, int& year, int& week);
    static bool IsEarlierArenaSeason(std::string_view old, std::string_view current);

    /// The local battle log, newest first.
    static RecordList<ArenaBattleRecord> LoadArenaRecords();
    /// Logs the attack on `ArenaEnemy` that has just ended.
    void AddArenaRecord(bool isWin, int seasonNum) { AddArenaRecord(isWin, seasonNum, ArenaEnemy); }
    /// Logs an attack on `enemy`, which may be an earlier opponent than `ArenaEnemy`.
    void AddArenaRecord(bool isWin, int seasonNum, const std::shared_ptr<RankerInfo>& enemy);
    /// Adds or completes defences fetched from the cloud. Tells whether the log changed.
    static bool MergeDefenseRecords(const RecordList<ArenaBattleRecord>& defenses);
    /// Remembers who attacked in a defence, with their snapshot.
    static void SaveArenaRecordAttacker(const std::string& recId, const std::string& attackerUid,
                                        const std::string& enemyJson);

    // ---- Hooks ----

    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;

private:
    /// One tick of the timer, on its thread.
    void Timer();
    void OfferRestOnResume();
    void StartFever(float baseStones);
    /// Whether it changed the score.
    bool ApplyBoardScore(const std::string& oldSeason, const std::string& currentSeason, int status,
                         std::int64_t boardScore);

    int bestStage = 0;
    bool _arenaTicketLoaded = false;
    std::atomic<std::int64_t> serverTicks = 0;
    std::atomic<int> _playTimeAccum = 0;
    std::unique_ptr<PlayTimer> timer;  ///< Last, so that its thread ends before the fields it touches.
};

}  // namespace vorlane
