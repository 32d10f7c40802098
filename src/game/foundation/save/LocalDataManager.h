#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/RunState.h"
#include "game/foundation/records/Enums.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

class AccountManager;
class Json;
struct FileStatus;
struct InvenItem;

/// Keeps the account on the device: each list in a JSON file of the data folder, each scalar in a preference.
/// It also rebuilds the account from them and runs the daily, weekly and monthly resets.
///
/// Everything here runs on the main thread and is done when the call returns. A `success` callback may be empty and
/// is called last.
class LocalDataManager : public SingletonGameObject<LocalDataManager> {
public:
    using Callback = std::function<void()>;
    using CombineResults = std::vector<std::shared_ptr<InvenItem>>;
    using CombineCallback = std::function<void(const CombineResults&)>;

    // ---- Preference keys. Balances, experience and the quit time are 64-bit: see SaveLong. ----

    static constexpr const char* KEY_GOLD = "Local_Gold";
    static constexpr const char* KEY_DIA = "Local_Dia";
    static constexpr const char* KEY_STONE = "Local_PurifiedStone";
    static constexpr const char* KEY_DCOIN = "Local_DungeonCoin";
    static constexpr const char* KEY_MPIECE = "Local_MemoryPiece";
    static constexpr const char* KEY_FORB = "Local_FlashbackOrb";
    static constexpr const char* KEY_MILEAGE = "Local_Mileage";
    static constexpr const char* KEY_STAGE = "Local_GameStage";
    static constexpr const char* KEY_QUITTIME = "Local_QuitTime";
    static constexpr const char* KEY_BESTSTAGE = "Local_BestStage";
    static constexpr const char* KEY_EXP = "Local_Exp";
    static constexpr const char* KEY_NICKNAME = "Local_NickName";
    static constexpr const char* KEY_ATTENDANCE = "Local_AttendanceCount";
    static constexpr const char* KEY_SKILLSETNUM = "Local_SkillSetNum";
    static constexpr const char* KEY_EQUIP_COSTUME = "Local_EquippedCostume";
    static constexpr const char* KEY_TITLE = "Local_EquippedTitle";
    static constexpr const char* KEY_PROFILE_IMG = "Local_ProfileImage";
    static constexpr const char* KEY_PROFILE_SIDE = "Local_ProfileSideImage";
    static constexpr const char* KEY_USER_ID = "Local_UserID";
    static constexpr const char* KEY_NICK_CHANGED = "Local_NickChanged";
    static constexpr const char* KEY_IS_ATTENDANCE = "Local_IsAttendance";
    static constexpr const char* KEY_SPECIAL_ATTENDANCE = "Local_SpecialAttendanceCount";
    static constexpr const char* KEY_IS_SPECIAL_ATTENDANCE = "Local_IsSpecialAttendance";
    static constexpr const char* KEY_ATTENDANCE_PASS_BASE = "Local_AttendancePassBase";
    static constexpr const char* KEY_FAST_BATTLE = "Local_FastBattleCount";
    static constexpr const char* KEY_ACCESS_TIME = "Local_AccessTime";
    static constexpr const char* KEY_ARENA_SCORE = "Local_ArenaScore";
    static constexpr const char* KEY_ARENA_TICKET = "Local_ArenaTicket";
    static constexpr const char* KEY_GUIDE_FINISHED = "Local_GuideFinished";
    static constexpr const char* KEY_GUIDE_LAST = "Local_GuideLastKey";
    static constexpr const char* KEY_LAST_DAILY_RESET = "Local_LastDailyResetDate";
    static constexpr const char* KEY_LAST_WEEKLY_RESET = "Local_LastWeeklyResetDate";
    static constexpr const char* KEY_NEXT_WEEK_RESET = "Local_NextWeekResetDate";
    static constexpr const char* KEY_MONTHLY_PAY_REWARD = "Local_MonthlyPay_RewardKey";
    static constexpr const char* KEY_MONTHLY_PAY_DAYS = "Local_MonthlyPay_RemainingDays";
    static constexpr const char* KEY_MONTHLY_PAY_LAST_GRANT = "Local_MonthlyPay_LastGrantDate";

    static constexpr int MONTHLY_PAYMENT_DAYS = 30;
    static constexpr int kDailyFastBattles = 3;
    static constexpr std::size_t kAccessTimeSlots = 10;
    static constexpr std::size_t kAdBuffs = 4;
    /// The seconds left of each ad buff, in the order of `AccountManager::AdvBuffCount`.
    static constexpr std::array<const char*, kAdBuffs> KEY_AD_BUFFS = {"DoubleAttackSpeed", "DoubleMove", "DoubleGold",
                                                                       "DoublePuriStone"};
    static constexpr std::size_t kHotTimeSlots = 3;

    // ---- Save files ----

    static std::string ItemListPath() { return PathOf("items.json"); }
    static std::string EquipListPath() { return PathOf("equips.json"); }
    static std::string SkillListPath() { return PathOf("skills.json"); }
    static std::string JoinDicPath() { return PathOf("joindic.json"); }
    static std::string MercenaryPath() { return PathOf("mercenary.json"); }
    static std::string PetPath() { return PathOf("pets.json"); }
    static std::string QuestPath() { return PathOf("quests.json"); }
    static std::string GuideQuestPath() { return PathOf("guidequests.json"); }
    static std::string MaterialListPath() { return PathOf("materials.json"); }
    static std::string JewelListPath() { return PathOf("jewels.json"); }
    static std::string PieceListPath() { return PathOf("pieces.json"); }
    static std::string UseItemListPath() { return PathOf("useitems.json"); }
    static std::string CostumeListPath() { return PathOf("costumes.json"); }
    static std::string RelicListPath() { return PathOf("relics.json"); }
    static std::string DispatchPath() { return PathOf("dispatch.json"); }
    static std::string DungeonSRankPath() { return PathOf("dungeonsrank.json"); }
    static std::string DungeonClearStagePath() { return PathOf("dungeonclearstage.json"); }
    static std::string DungeonClearCountPath() { return PathOf("dungeonclearcount.json"); }
    static std::string DungeonTopFloorClearCountPath() { return PathOf("dungeontopfloorclearcount.json"); }
    static std::string AccessTimeCountPath() { return PathOf("accesstimecount.json"); }
    static std::string AdvBuffCountPath() { return PathOf("advbuffcount.json"); }
    static std::string AMTimeEventPath() { return PathOf("amtimeevent.json"); }
    static std::string PMTimeEventPath() { return PathOf("pmtimeevent.json"); }
    static std::string BoughtProductPath() { return PathOf("boughtproducts.json"); }
    static std::string TicketDicPath() { return PathOf("ticketdic.json"); }
    static std::string SeasonPassPath() { return PathOf("seasonpass.json"); }
    static std::string SeasonPassCountPath() { return PathOf("seasonpasscount.json"); }
    static std::string SeasonPassPremiumPath() { return PathOf("seasonpasspremium.json"); }
    static std::string CollectionPath() { return PathOf("collection.json"); }
    static std::string HellMarketPath() { return PathOf("hellmarket.json"); }
    static std::string SummonCountPath() { return PathOf("summoncount.json"); }
    static std::string SummonRewardPath() { return PathOf("summonreward.json"); }
    static std::string StatListPath() { return PathOf("statlist.json"); }
    static std::string GetStatListPath() { return StatListPath(); }

    // ---- State ----

    /// Set by the full wipe, so that nothing is saved or uploaded behind it.
    bool isDataDeleted = false;
    /// Set while the local data is being replaced. Deferred saves are dropped; direct ones still write.
    bool suspendAutoSave = false;
    /// A cloud restore has written the quit time, which the goods save must leave until the account is loaded.
    static inline bool RestBaselinePending = false;
    static inline const bool kRunKept = RunState::Keep(RestBaselinePending);
    /// Set while the stat levels in memory were bought with goods whose lowered balance is not saved yet. Until the
    /// goods and the stat list are saved together, a save of either saves both in one transaction.
    bool statListTiedToGoods = false;

    // ---- Files (SaveFiles.cpp) ----

    /// Writes a value as JSON, unless it is what this run last wrote there. Defined in SaveJson.h.
    template <class T>
    static void SaveJson(const std::string& path, const T& data);
    /// Reads a value back, from the ".tmp" or ".bak" copy if need be. Defined in SaveJson.h.
    template <class T>
    static std::optional<T> LoadJson(const std::string& path);
    /// Takes a copy's text as it stands, without parsing it, or declines it.
    using Reuse = std::function<bool(const std::string& text)>;
    /// Reads a list of records back as LoadJson does, always into new records. A text that this run has read before is
    /// not parsed again: its records are copied from what it gave then. Defined in SaveJson.h.
    template <class Record>
    static std::optional<std::vector<std::shared_ptr<Record>>> LoadRecordCopies(const std::string& path);

    /// What may stand in for a save file that cannot be read, best first, each with its text as it is on the disk. The
    /// second copy ("<path>.copy") holds what last landed in the file and comes first when it follows the backup, the
    /// content before that landing; else the backup does, and the second copy is only a last resort. `newest` tells
    /// the one that lacks nothing.
    struct Fallback {
        std::string path;
        std::string text;
        bool newest = false;
    };
    static std::vector<Fallback> FallbacksOf(const std::string& path);
    static std::string SecondCopyPath(const std::string& path) { return path + ".copy"; }

    /// Stages the text in "<path>.tmp" and moves it into place, keeping the old content as "<path>.bak", and what
    /// landed in "<path>.copy".
    static void WriteTextAtomic(const std::string& path, const std::string& content);
    static bool StageTmp(const std::string& path, const std::string& content);
    static void CommitTmp(const std::string& path, const std::optional<std::string>& content);
    /// Until CommitSaveBatch, writes are only staged. Batches do not nest.
    static void BeginSaveBatch();
    /// Flushes the preferences, then moves the staged files into place.
    static void CommitSaveBatch();
    /// Forgets what was written and what failed. Call it after replacing the save files wholesale.
    static void InvalidateSaveHashCache();
    /// Changes with every InvalidateSaveHashCache: a copy of a save file that was read before then must be read again.
    static int SaveFilesGeneration();
    static void ReportSaveFailure(const std::string& path, const FileStatus& failure,
                                  const std::optional<std::string>& content);
    static int SaveFailCount();
    static const std::string& LastSaveFailFile();
    /// Counts failures from none again, and tells the player of the next one, as a new run of the game does.
    static void ForgetFailuresOfRun();

    // ---- Actions that land whole (SaveJournal.cpp; the scope is SaveTransaction.h) ----

    /// Where the saves of one action are written together before they go to their own files. It is no ".json" file,
    /// so uploads and the wipes' patterns leave it out.
    static std::string SaveJournalPath() { return PathOf("save.pending"); }
    /// Writes again what a journal left by a kill or a failing disk holds. Runs once a run, before the account is
    /// loaded. A journal cut short, damaged or marked finished is deleted unapplied.
    static void RecoverSaveJournal();
    /// Deletes the journal unapplied, when the save files that it belongs to are replaced or wiped.
    static void DiscardSaveJournal();

    // ---- Saves (SaveOperations.cpp) ----

    /// Writes everything but the expeditions, in one batch.
    void SaveAll();
    /// Saves the stat list with them while `statListTiedToGoods`.
    void SaveGoods();
    void SaveStageProgress();
    void SaveCharacterProfile();
    void SaveCharacterProfileImage();
    void SaveSkills();
    void SaveMercenary();
    void SavePet();
    void SaveCostumes();
    void SaveRelics();
    void SaveDispatch();
    /// Writes nothing during a run that found the ticket file damaged.
    void SaveTickets();
    void SaveHellMarket();
    void SaveBoughtProducts();
    void SaveDailyState();
    /// Writes nothing until the whole account is loaded.
    void SaveGuideQuests();
    void SaveSeasonPass();
    /// Saves the goods with it while `statListTiedToGoods`, as SaveGoods does.
    void SaveStatList();
    /// Both in one transaction, and ends `statListTiedToGoods`.
    void SaveGoodsAndStatList();
    void SaveSummonData();
    /// Writes the missions' progress, quests.json.
    void SaveQuests();

    // Held inside a SaveDeferral scope. Outside one, equipment and the collections are written at once and the others
    // are debounced.
    void SaveEquipItems();
    void SaveCollection();
    void SaveMaterials();
    void SaveJewels();
    void SavePieces();
    void SaveUseItems();

    void SaveEquipItemsNow();
    void SaveMaterialsNow();
    void SaveJewelsNow();
    void SavePiecesNow();
    void SaveUseItemsNow();
    void SaveCollectionNow();

    /// Keeps a 64-bit number as decimal text. Does not flush.
    static void SaveLong(std::string_view key, std::int64_t value);
    static std::int64_t LoadLong(std::string_view key, std::int64_t defaultValue = 0);

    std::optional<std::vector<int>> LoadSeasonPassData();
    std::optional<std::vector<int>> LoadSeasonPassCount();
    std::optional<std::vector<int>> LoadSeasonPassPremiumCount();
    std::optional<std::vector<int>> LoadStatList();
    void LoadCollection();
    void LoadHellMarket();

    // ---- Diagnostics (SaveCheck.cpp) ----

    /// Compares memory with what is stored. Gives the number of mismatches.
    int VerifySaveIntegrity(bool saveFirst);
    /// The report of the last check.
    static const std::string& LastSaveVerifyResult();

    // ---- Wipes (Wipes.cpp) ----

    /// Every JSON file of the data folder, other features' included, with its staging and backup copy.
    static void DeleteAllSaveFiles();
    /// Every save file and every preference.
    void DeleteAllLocalData();
    /// The account's files and keys. The device's settings stay.
    void ClearLocalForLogout();

    // ---- Loading the core of the account (LoadAccount.cpp) ----

    /// Never fails: what is missing or damaged starts from a new player's values.
    void InitAccount(const Callback& success = {}, const Callback& fail = {});
    void InitWallet(const Callback& success = {});
    /// Runs after InitAccount, whose current stage it checks against the best one.
    void InitCharacterProfile(const Callback& success = {});
    static void EnsureRequiredTables();
    static std::string GetOrCreateUserId();

    // ---- Loading holdings and quests (LoadHoldings.cpp) ----

    void InitSkill(const Callback& success = {});
    void InitMercenary(const Callback& success = {});
    /// Runs after InitMercenary, and loads the expeditions too.
    void InitPet(const Callback& success = {});
    void LoadDispatch();
    /// Also runs during play. It replaces every record, so a popup that kept one must look it up again.
    void InitInventory(const Callback& success = {});
    void InitQuest(const Callback& success = {});
    static void InitDefaultSkills(AccountManager& account);
    static void InitDefaultMercenaries(AccountManager& account);
    static void InitDefaultPets(AccountManager& account);
    void BackfillCollectionListKeys();

    // ---- Nickname (app/server/Nickname.cpp) ----

    /// Stores the name and reports the player's standing under it. A blank or placeholder name changes nothing.
    void SetNickname(const std::string& nickname, const Callback& success = {}, bool markChanged = true);
    /// Blank, or one of the texts that stand for a missing name.
    static bool IsPlaceholderNickname(std::string_view nickname);

    // ---- Combining five spare copies into a better item (content/crafting/Combining.cpp) ----

    /// Combines every stack of a type. @param jobType 0 the hero's, 1 mercenaries', 2 pets'.
    /// @param success receives one record, apart from the inventory's, for each key produced.
    void CombiningEquipItem(int itemType, int jobType, const CombineCallback& success);
    void CombiningEquipItemSingle(int itemKey, const CombineCallback& success);
    void CombineOneStack(const std::shared_ptr<InvenItem>& item, CombineResults& results);
    static int PickCombineQuality();
    static int PickCombineGrade();
    static int MaxItemGrade(int itemType, int job);

    // ---- Resets (Rollovers.cpp). Each guards itself with a stored date, so calling it again is harmless. ----

    /// In game, runs the resets whose time has passed.
    void CheckDateRollover();
    void EverydayReset(const Callback& success = {});
    void EveryweekReset(const Callback& success = {});
    /// Restarts the attendance cycles that are complete or a month old.
    void EveryMonthReset(const Callback& success = {});
    void RefreshUIAfterRollover();
    /// Checks for a rollover, saves the balances and moves the start of rest up to now.
    void RenewalGoods(const Callback& success = {});
    /// While one lives, the flushes of FlushUnlessBatching wait for the frame's end, and join any flush that comes
    /// first: for values that a kill within the frame may lose, as a level's goods, whose flush meets the upload's and
    /// the stage clear's of the same frame. What must land before it is reported goes through FlushPreferences.
    class FlushAtFrameEnd {
    public:
        FlushAtFrameEnd();
        ~FlushAtFrameEnd();
        FlushAtFrameEnd(const FlushAtFrameEnd&) = delete;
        FlushAtFrameEnd& operator=(const FlushAtFrameEnd&) = delete;
    };
    /// Zeroes the missions of one kind and saves them.
    void ResetMissionByType(MISSION_TYPE questType);
    /// Brings the free part of each ticket of a kind back to `freeMax`. Bought tickets stay.
    static void SetTicketCountAtLeast(AccountManager& account, TICKET_TYPE type, int freeMax);
    static void ReplenishDailyTickets(AccountManager& account);
    void CheckDiceLapReset();
    static void ReportMidnightDiagIfAnomalous();

    // ---- The monthly payment's daily mail (content/shop/MonthlyPayment.cpp) ----

    /// Adds 30 days of the `Tables::Reward` with that key.
    void ActivateMonthlyPayment(const std::string& rewardKey);
    void GrantMonthlyPaymentIfDue();

    /// Flushes the preferences, and reports a failure as that of a save file. True once memory is on the disk.
    static bool FlushPreferences();

private:
    friend class SaveTransaction;

    static std::string PathOf(std::string_view fileName);
    /// Stages and commits, or stages in an open batch, with no action or journal in between.
    static void WriteTextNow(const std::string& path, const std::string& content);
    /// Takes a write of an open action; false when none is open.
    /// @param write false for content that the journal keeps but only the failure guard's retries may write
    static bool CollectActionWrite(const std::string& path, const std::string& content, bool write);
    /// What an open action has saved for the path and not yet written.
    static const std::string* CollectedContent(const std::string& path);
    /// What an open action collected or a whole save staged for the file, which lands over what the disk holds.
    static const std::string* PendingContent(const std::string& path);
    /// Before a file of a journal that is still on the disk is written, puts the new content into the journal, so that
    /// applying it later cannot take the file back. False, with the failure reported, when the journal would not take
    /// it: the file must then not be written.
    static bool KeepJournalAhead(const std::string& path, const std::string& content);
    static void LandAction();
    /// Deletes the journal once everything in it is on the disk.
    static void SettleSaveJournal();
    /// Forgets the journal of this run, and lets the next start of loading look for one again.
    static void ForgetSaveJournal();
    /// @param print the value's JsonPrintOf, when it has one: the text of a print seen before is not built again while
    ///     the file, or what an action or a whole save holds for it, has that text already.
    static void SaveSerialised(const std::string& path, const std::function<std::string()>& serialise,
                               std::optional<std::uint64_t> print = std::nullopt);
    /// Whether the file, or what an open action or whole save holds for it, has the text of this print already.
    static bool HoldsPrinted(const std::string& path, std::uint64_t print);
    /// Offers each copy of a file to `reuse`, then parsed to `accept`, until one of them takes it.
    static void LoadParsed(const std::string& path, const std::function<bool(const Json&)>& accept,
                           const Reuse& reuse = {});
    /// Flushes the preferences, unless an open batch will do so at its end, or a `FlushAtFrameEnd` lives.
    static void FlushUnlessBatching();
    /// Has the frame's end flush the preferences, unless a flush before it has written them.
    static void FlushWhenTheFrameEnds();

    void SaveEverything();
    void LoadTickets(AccountManager& account, std::size_t dungeonTypes);
    void ResetPurchaseLimits(BM_BUY_COUNT_TYPE period);
    void SaveCombinedItems();
    Routine RetryPowerScoreWhenReady();

    bool _ticketSaveSuppressed = false;
    std::int64_t _lastTicketSumLogged = -1;
    bool isRolloverChecking = false;
};

}  // namespace vorlane
