#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "game/app/AppSettings.h"
#include "game/foundation/util/Singleton.h"

namespace vorlane {

class AuthHelper;
struct AccountSummary;
struct CollectionData;
struct DispatchInfo;
struct InvenCostume;
struct InvenItem;
struct InvenRelic;
struct MercenaryInfo;
struct Notice;
struct PetInfo;
struct RankerInfo;
struct SkillInfo;
enum class CloudSyncResult;
enum class NetworkReachability;

namespace Tables {
struct DispatchDungeon;
struct Item;
}  // namespace Tables

/// The one door through which features change the account. There is no game server behind it: an action changes
/// AccountManager, saves through LocalDataManager and calls back, all before it returns, unless it says that it
/// waits for the cloud. Most actions trust their caller with costs and conditions. Every callback may be empty.
class NetworkManager : public SingletonGameObject<NetworkManager> {
public:
    template <class Record>
    using List = std::vector<std::shared_ptr<Record>>;
    /// A callback that receives an action's results.
    template <class... Results>
    using Answer = std::function<void(Results...)>;
    using Callback = Answer<>;
    /// Counts by item key.
    using RewardMap = OrderedMap<int, int>;
    using RewardCallback = Answer<const RewardMap&>;
    using SummaryPtr = std::shared_ptr<const AccountSummary>;

    enum class LoginSocial { test = 0, guest = 1, firebase = 2 };

    NetworkManager();
    ~NetworkManager() override;

    // ---- State and lifecycle (NetworkManager.cpp) ----

    std::string PlayerToken;                 ///< Not empty from sign-in to sign-out. Its value means nothing.
    std::unique_ptr<AuthHelper> authHelper;  ///< Never null.
    bool canUseNetwork = true;               ///< Cleared by the title's server check, for the rest of the run.
    /// The build's environment, as the title's server check found it.
    SERVER_ADDRESS ServerAdd = SERVER_ADDRESS::Live;
    bool offlineLoginCompleted = false;  ///< Sign-in has loaded the core of the account.
    bool gameDataReady = false;          ///< The whole account is loaded.
    /// There is a NetworkManager, and the whole account is loaded into it.
    static bool IsGameDataReady();

    /// The title's server check, which always passes.
    void InitServer(const std::string& address, const Callback& success, const Callback& fail = {});
    /// Loads the tables on a worker. Answers false if that work faulted; a single bad table is only logged.
    Routine LoadTables(Answer<bool> callback);

    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

    // ---- Sign-in and leaving (cloudsave/SignIn.cpp). These wait for the cloud. ----

    /// Claims the session, settles the cloud save and loads the account. It never fails.
    void SignInAuthServer(LoginSocial kind, const std::string& memberId, const std::string& token,
                          const Callback& success, const Callback& fail = {});
    void ContinueOfflineLogin(CloudSyncResult syncResult, const Callback& success);
    /// Names the character. A blank name keeps the stored one, or gives the default.
    void PlayerCreate(const std::string& nickname, const Callback& success = {}, const Callback& fail = {});
    void SetNickname(const std::string& nickName, const Callback& success, const Callback& failed = {},
                     bool markChanged = true);
    /// Deletes the cloud save, the cloud user and everything on the device.
    void RequestWithdrawalAuthServer(const Callback& success, const Callback& fail);
    Routine OfflineWithdrawalRoutine(Callback success, Callback fail);
    /// Wipes the device and sends the title back to its server check.
    void ResetPlayer(const Callback& success = {});

    // ---- When the cloud save and the device disagree (OverwriteGate.cpp, cloudsave/CloudConflict.cpp) ----

    static constexpr int RECOMMEND_LEVEL_MARGIN = 5;
    static constexpr double RECOMMEND_POWER_RATIO = 1.1;

    /// 1 for the cloud, -1 for the device, 0 when neither is clearly ahead.
    static int RecommendConflictSide(const AccountSummary* cloud, const AccountSummary* device);
    /// Asks which save to go on with, then continues the sign-in.
    void ShowCloudConflictPopup(const Callback& success);
    /// Has the cloud save ask the player before it uploads over a save that is further on.
    static void InstallOverwriteGateHook();
    /// Whether the gate's question is on screen or about to be.
    static bool GateUiAlive();

    // ---- The steps of the LoadChain, in its order ----

    void InitAccount(const Callback& success = {});
    void InitWallet(const Callback& success = {});
    void InitCharacterProfile(const Callback& success = {});
    void InitSkillList(const Callback& success = {});
    void InitStatList(const Callback& success = {});
    void InitParty(const Callback& success = {});
    void InitCostume(const Callback& success = {});
    /// Also runs during play. It replaces every record, so a popup that kept one must look it up again.
    void InitInventory(const Callback& success = {});
    void InitQuestList(const Callback& success = {});
    void InitSeasonPass(const Callback& success = {});
    void InitCollection(const Callback& success = {});
    void InitHellMarket(const Callback& success = {});
    void EveryMonthReset(const Callback& success = {});
    void EveryweekReset(const Callback& success = {});
    void EverydayReset(const Callback& success = {});

    // ---- Wallet, hero, party and missions (content/hero/Hero.cpp) ----

    /// Saves the balances, which the caller has changed.
    void RenewalGoods(const Callback& success = {});
    /// Remembers the rest minutes not yet paid.
    void SaveRestTime(int totalMin, const Callback& success = {});
    void GetServerTime(const Callback& success = {});
    void AddExp(int addExp, const Callback& success = {});
    void RenewalStatList(int index, int value, const Callback& success = {});

    // Each saves the account's whole list, and the goods.
    void RenewalMercenary(const List<MercenaryInfo>& mercenaryList, const Callback& success = {});
    void RenewalPet(const List<PetInfo>& petList, const Callback& success = {});
    void RenewalSkill(const List<SkillInfo>& skillList, const Callback& success = {});
    /// Makes a preset the active one. The caller has already changed its contents.
    void RenewalSkillSet(int skillSetNum, const std::vector<int>& skillkeyList, const Callback& success = {});

    // Each saves a level-up that the caller has applied and paid for.
    void LevelUpMercenary(int targetMerKey, int count, const Callback& success = {});
    void LevelUpPet(int targetPetKey, int count, const Callback& success = {});
    void LevelUpSkill(int skillKey, int count, const Callback& success = {});

    void GetProfile(const std::string& playerId, const Callback& success = {});
    void ChangeCharacterProfileImage(const std::string& image, const std::string& sideImage,
                                     const Callback& success = {});
    /// @param titleKey 0 takes the title off.
    void EquipedTitle(int titleKey, const Callback& success = {});

    /// Grants the rewards of missions, which the caller marks as claimed. @param type 1, a guide quest, grants nothing.
    void GetQuestReward(const std::vector<int>& questKey, int type, const Callback& success = {});
    /// Only merges the lists.
    void GetRewardNoTalbe(const std::vector<int>& keys, const std::vector<int>& counts, const RewardCallback& success);

    // ---- Equipment and costumes (content/inventory/Equipment.cpp) ----

    void AddEquipItem(int itemKey, int count, const Answer<std::shared_ptr<InvenItem>>& success = {});
    /// Removes those very stacks. The caller pays for them.
    void SellEquipItem(List<InvenItem> itemList, const Callback& success = {});
    void DisassemblyEquipItem(List<InvenItem> itemList, const Callback& success = {});
    /// Removes every stack with one of their keys.
    void DeleteEquipItem(List<InvenItem> itemList, const Callback& success = {});
    /// Saves a changed stack and rebuilds what depends on it. Answers the team's power.
    void RenewalEquipItem(const std::shared_ptr<InvenItem>& item, const Answer<std::int64_t>& success = {});
    void RenewalEquipList(const Callback& success = {});
    void CombiningEquipItem(int itemType, int jobType, const Answer<const List<InvenItem>&>& success);
    void CombiningEquipItemSingle(int itemKey, const Answer<const List<InvenItem>&>& success);

    void AddCostume(int value, const Answer<std::shared_ptr<InvenCostume>>& success = {});
    /// Wears a costume. The portrait comes from its row, whatever `profileImg` says.
    void RenewalEquipCostume(int key, const std::string& profileImg, const Callback& success = {});
    void RenewalCostume(const std::shared_ptr<InvenCostume>& invenCostume, const Callback& success = {});

    // ---- Stackable holdings (Stacks.cpp). Key and count lists are parallel. ----

    /// Materials of a grade that is not open yet are dropped.
    void AddMaterial(const std::vector<int>& materialKeyList, const std::vector<int>& materialCountList,
                     const std::string& mathod = {}, const Callback& success = {});
    void SellMaterial(int materialKey, int sellCount, const Callback& success = {});
    /// @param reason tells the usage counter whether the spending counts.
    void UseMaterial(const std::vector<int>& materialKeyList, const std::vector<int>& materialCountList,
                     const Callback& success = {}, const std::string& reason = {});
    /// Jewels of a grade that is not open yet are dropped.
    void AddJewel(const std::vector<int>& jewelKeyList, const std::vector<int>& jewelCountList,
                  const std::string& method = {}, const Callback& success = {});
    /// For stones taken out of a socket, which come back whatever their grade.
    void AddJewelReturn(const std::vector<int>& jewelKeyList, const std::vector<int>& jewelCountList,
                        const std::string& method = {}, const Callback& success = {});
    void UseJewel(int jewelKey, int useCount, const Callback& success = {}, const std::string& reason = {});
    void AddUseItem(const std::vector<int>& useItemKeyList, const std::vector<int>& useCountList,
                    const Callback& success = {});
    /// Only counts the mission. The caller removes the boxes and grants what is in them.
    void UseItemBox(int itemBoxKey, int useCount, const Callback& success = {});
    void AddPiece(const std::vector<int>& pieceKeyList, const std::vector<int>& pieceCountList,
                  const Callback& success = {});
    /// @param ticketType a TICKET_TYPE. @param ticketKeyCount negative counts spend.
    void AddTicket(int ticketType, const std::vector<int>& ticketKeyList, const std::vector<int>& ticketKeyCount,
                   const Callback& success = {});

    // ---- Stages, dungeons and bosses (Battles.cpp) ----

    void SetGameStage(int stageKey, const Callback& success = {});
    void SetZoneBoss(int value, const Callback& success = {});
    /// Raises the best stage, picks the stage to play next and saves everything.
    void StageClear(int stageKey, const Callback& success = {});
    /// Asks for a store review, once for each install.
    void TryOpenReviewPopup(int stageKey);

    /// Answers one empty grade text for each kind of dungeon.
    void InitDungeon(const Answer<const std::vector<std::string>&>& success);
    void EnterDungeon(int type, const Callback& success = {});
    /// Records runs or sweeps and spends their tickets. The caller grants the answer, which is empty without tickets.
    /// @param type the row's `Type` less 1. @param clearGrade a `Tables::Reward` key.
    void DungeonClear(int type, int clearStage, const std::string& clearGrade, int clearCount,
                      const RewardCallback& success = {});
    void InitBossChallenge(const Callback& success = {});
    /// The caller grants the answer.
    void BossChallengeClear(int dungeonKey, int clearCount, const RewardCallback& success = {});
    /// Uses up a fast battle. The caller grants its reward.
    void FastBattleReward(const Callback& success = {});

    // ---- Expeditions (content/stages/Dispatch.cpp) ----
    // A slot is a pair of dungeon type and dispatch type (1 mercenaries, 2 pets).

    using DispatchCallback = Answer<const List<DispatchInfo>&>;

    void InitDispatch(const DispatchCallback& success);
    void EnterDispatch(int dispatchDungeonType, int dispatchType, const List<MercenaryInfo>& mercenaryList,
                       const List<PetInfo>& petList, const Answer<std::shared_ptr<DispatchInfo>>& success = {});
    void CancelDispatch(int dispatchDungeonType, int dispatchType, const DispatchCallback& success = {});
    /// Grants the reward. The caller checks that the time is up.
    void ClearDispatch(int dispatchDungeonType, int dispatchType, const DispatchCallback& success = {});
    /// One record for each slot: its running expedition, or an empty one for the stage that comes next.
    List<DispatchInfo> BuildOfflineDispatchInfos();
    void FreeAndRemoveOfflineDispatch(int dungeonType, int dispatchType);
    /// The expeditions of a slot collected so far.
    static int GetDispatchExp(int dungeonType, int dispatchType);
    static void IncDispatchExp(int dungeonType, int dispatchType);
    static std::string DispatchExpKey(int dungeonType, int dispatchType);
    /// Null for a slot without rows.
    static Tables::DispatchDungeon* DispatchStageForCount(int dungeonType, int dispatchType, int count);

    // ---- Summons (content/hero/Summons.cpp). The type is a SUMMON_TYPE_RENEWAL. ----

    /// The weights of the skill tiers, for a `Gacha` row that has too few.
    static constexpr std::array<float, 5> OFFLINE_SKILL_TIER_RATE = {16, 40, 25, 15, 4};

    /// Draws into the summon popup's list of that type. The popup takes the cost and grants the results.
    void GetSummons(int summonType, int summonCount, const Callback& success = {});
    /// Counts one summon-level reward as claimed.
    void GetSummonRewards(int summmonRewardType, const Callback& success = {});
    /// A grade from 1, by weight.
    static int OfflineRollGrade(const std::vector<float>& itemRate);
    /// @param grade 0 for every grade below the golden one.
    static std::vector<const Tables::Item*> OfflineGetItemCandidates(int summonType, int grade);

    // ---- Crafting (content/crafting/Crafting.cpp) ----

    /// What the last PartyManufacturing granted: counts by companion or skill key.
    static inline RewardMap LastPartyCraftGrants;
    /// Whether it crafted from a universal piece.
    static inline bool LastPartyCraftWasUpgrade = false;
    static inline const bool kRunKept = RunState::Keep(LastPartyCraftGrants, LastPartyCraftWasUpgrade);

    /// Answers the relics made. With none it tells the relic popup instead.
    void RelicManufacturing(int productTbKey, int manufacturingCount, const Answer<int>& success = {});
    /// Answers the successes. `fail` receives the reason for a refusal, or no text when every attempt failed.
    void PartyManufacturing(int productTbKey, int manufacturingCount, const Answer<int>& success = {},
                            const Answer<const std::string&>& fail = {});
    /// Enhances the first relic of the list.
    void RelicEnhancement(const List<InvenRelic>& relicList, const std::string& ingamePriceKey,
                          const Callback& success = {});

    // ---- Collections (Collections.cpp) ----

    using CollectionMap = OrderedMap<int, List<CollectionData>>;

    /// Registers a thing met. No callback for one without a visible row. @param type a COLLECTION_DIFFERENT_TYPES.
    void CollectionSlotUpdate(int type, int collectionListKey, const Callback& success = {});
    /// Registers everything owned or reached, and restores companions that are registered but not owned.
    void SyncOwnedToCollection();
    /// Marks knowledge rows as rewarded. Calls back only if one was not yet.
    void GetCollectionKnewledgeReward(const std::vector<int>& keys, const Callback& success = {});
    /// Tells whether it unlocked the combination just now.
    bool OfflineUnlockCombination(CollectionMap& dic, int key);
    /// These two call back only if something was unlocked.
    void UnLockCollectionMemory(const std::vector<int>& keys, const Callback& success = {});
    void UnLockCollectionTruth(const std::vector<int>& keys, const Callback& success = {});
    void UnLockCollectionTitle(const std::vector<int>& keys, const Callback& success = {});
    /// Marks a completion step as claimed. @param mainType 1 knowledge, 2 memory.
    void GetCollectionStatusReward(int mainType, int subType, int slotIndex, const Callback& success = {});
    /// The caller applies, pays for and saves the enhancement in `success`; its bonus is recomputed afterwards.
    void CollectionEnhance(int collectionKey, int subType, const Callback& success = {});

    // ---- Attendance and daily events (Attendance.cpp). The caller checks the claim and grants its reward. ----

    void GetAttendanceReward(const RewardCallback& success = {});
    /// Answers an empty map.
    void GetSpecialAttendanceReward(const RewardCallback& success = {});
    void GetCostumeAttendanceReward(const Callback& success = {});
    void GetAccessTimeEventReward(int accessTime, int getItemIndex, const Callback& success = {});
    /// @param timeType 0 morning, 1 evening.
    void GetHotTimeEventReward(int timeType, int slotIndex, const Callback& success = {});
    /// Counts a use of an ad buff and sets its end.
    void GetAdvBuff(int index, const Callback& success = {});

    // ---- Season pass (SeasonPass.cpp). A tab is a PassTicketTab. ----

    /// Marks the next tier, or every tier reached, as claimed. @param ticketType 0 free, 1 premium.
    void GetSeasonPassReward(int ticketType, int tab, int progress, bool isAllReceive, const Callback& success = {});
    static int CountAchievedPassTiers(int tab, int progress);
    static int TotalPassTiers(int tab);
    static int TotalAttendancePassTiers() { return TotalPassTiers(0); }
    /// Moves a tab whose two tracks are claimed to its next round.
    void CheckProgressPassRoundAdvance(int tab);
    /// Restarts the attendance pass once both tracks are claimed.
    void CheckAttendancePassCycleReset();
    /// The same for a player without the premium track, at the next attendance.
    void CheckAttendancePassDeferredCycleReset();
    /// The tab whose premium track a product unlocks, or -1.
    static int PassTabOfBmKey(int bmKey);

    // ---- Purchases (content/shop/Purchases.cpp) ----

    /// Counts and grants a product that has been paid for, once for each store transaction (see GrantedTransactions).
    void BuyPaidProduct(int bmTbKey, const std::string& bmReceipt, const Callback& success = {}, int qty = 1);
    /// A claimed purchase-repair mail, "iapfix_<product>_<suffix>", records its product as bought.
    void StampIapFixPurchaseIfNeeded(const std::string& mailId);

    // ---- Market games (Market.cpp) ----

    /// Opens cells. The list {-1} renews the board.
    void OpenBingSlot(const std::vector<int>& indexes, const Callback& success = {});
    /// @param lineType 0 row, 1 column, 2 diagonal, 3 milestone.
    void GetBingoRewardItem(int lineType, int slotIndex, int rewardKey, int rewardCount, const Callback& success = {});
    void GetRouletteGameReward(const std::vector<std::string>& rewardKeys, const Callback& success = {});
    /// Moves the token to the last of the positions passed.
    void GetDiceGameReward(const std::vector<int>& diceRewardIndex, const Callback& success = {});

    // ---- Mail, notices and the log (Mail.cpp) ----

    /// Reloads the mail, and waits for the server's to be merged in.
    void MailReadAll(const Callback& success);
    void MailReadUpdated(DateTime startTime, const Callback& success);
    void MailsDelete(const std::vector<std::string>& mailIds, const Callback& success = {});
    /// Marks a mail as claimed. The caller grants its rewards.
    void MailProcess(const std::string& mailId, bool isAll, const Callback& success = {});
    /// The same for a reward box, which also moves behind the unclaimed mail.
    void GetRewardBoxReward(const std::string& rewardBoxId, bool isAll, const Callback& success = {});

    // Notices come from the realtime database, so these have none.
    bool HasNotice() const { return false; }
    void GetNotice(const Answer<const List<Notice>&, const std::vector<std::string>&>& success);
    void GetNoticeReward(const std::string& noticeId, const Answer<const std::vector<std::string>&>& success);

    /// Where every change of goods is reported. Nothing is kept.
    void SaveLog(const std::string& type, const std::string& key1, const std::string& key2, const std::string& log,
                 const Callback& success = {}, const std::vector<int>& keyList = {},
                 const std::vector<int>& countList = {});

    // ---- Rankings and the arena (social/arena/Rankings.cpp). These wait for RankingManager. ----
    // A board id is the name of a RANKING_TYPE; a category is "world" or "pvp".

    using RankerCallback = Answer<std::shared_ptr<RankerInfo>>;
    using RankersCallback = Answer<const List<RankerInfo>&>;

    /// Submits a score, unless it is one that a new account starts with.
    void RenewalScore(const std::string& boardId, std::int64_t score, const Callback& success = {});
    /// Submits the level and the sum of the best dungeon floors.
    void RenewalExtraRanks();
    void GetRanker(const std::string& category, const std::string& boardId, const std::string& pid,
                   const RankerCallback& success);
    void GetTopRankers(const std::string& category, const std::string& boardId, int startRank, int endRank,
                       const RankersCallback& success);
    void GetLeaderBoard(const std::string& category, const std::string& boardId, int count,
                        const RankersCallback& success);
    /// 0 for a board without a rank reward.
    static int RankTypeOf(const std::string& boardId);
    /// Answers the `Tables::Reward` key that the caller grants, or no text.
    void GetRankingReward(const std::string& category, const std::string& boardId,
                          const Answer<const std::string&>& success);
    /// Answers whether a reward waits, and the rank in percent.
    void CheckRankingReward(const std::string& category, const std::string& boardId, const Answer<bool, int>& success);

    /// Answers the season's number and its state.
    void InitPvPData(const Answer<int, const std::string&>& success);
    void InitPvPTicket(const Callback& success = {});
    /// Without a usable opponent it shows a toast and does not call back.
    void FindArenaEnemy(std::int64_t score, const RankerCallback& success);
    /// Pays for a battle and submits it. Answers the points gained.
    void SetArenaResult(bool isWin, const Answer<int>& success = {});
    void IncreaseScore(int points, std::int64_t teamPower, const Answer<int>& success);
    /// Logs the attack on `enemy` that has just ended, with the points held now.
    void AddBattleLog(const std::shared_ptr<RankerInfo>& enemy, bool isWin, int seasonNum,
                      const Callback& success = {});

private:
    struct LosingSide;

    void WatchReachability();
    void OnNetworkRecovered();
    void SaveBeforeLeaving();
    void SyncWithCloud(const Callback& success);
    void UnlockPremiumTrack(int tab);

    /// Waits for the tables that load beside the sign-in, from which the conflict's columns take levels and stages.
    Routine CoShowConflictAfterTables(Callback success);
    void UseCloudNow(const Callback& success);
    void KeepLocalNow(const Callback& success);
    /// Asks again before the side that is ahead, or has purchases of its own, is thrown away.
    void ConfirmLosingSide(LosingSide question);
    Routine CoConfirmLosingSide(int seq, SummaryPtr pendingRef, LosingSide question);
    Routine CoAfterPopupClosed(int seq, Callback action, SummaryPtr pendingRef);
    /// Whether the step numbered `seq` is the latest, and its conflict is still open.
    bool ConflictStillPending(int seq, const SummaryPtr& pendingRef) const;
    Routine CoGateSecondConfirm(std::string uid, SummaryPtr cloud, Answer<bool> allowed);
    static void AskOverwriteGate(const std::string& uid, SummaryPtr cloud, SummaryPtr device, Answer<bool> allowed);

    NetworkReachability _lastReachability{};
    bool _reachabilityInit = false;
    float _reachabilityCheckTimer = 0;
    int _conflictConfirmSeq = 0;
};

}  // namespace vorlane
