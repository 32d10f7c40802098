// Neutral bodies of classes that are declared but not built yet.

#include "game/actions/NetworkManager.h"
#include "game/app/server/ServerClock.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"

namespace vorlane {

// Adds to the account's own record and hands that same record to the callback, so the receiver
// sees the total and not the amount added: a stack of 3 with count 2 arrives as 5. The count is
// added as given, so a negative one lowers the stack.
void NetworkManager::AddEquipItem(int itemKey, int count,
                                  const std::function<void(std::shared_ptr<InvenItem>)>& success) {
    // The record is matched by its ItemKey member, so repeated calls with one key grow a single
    // stack instead of adding entries.
    const auto stack = FindOrAppendRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, itemKey);
    stack->Count += count;
    if (success) success(stack);
}

// The callback receives 0 whatever the item is, and the item itself is neither read nor changed.
void NetworkManager::RenewalEquipItem(const std::shared_ptr<InvenItem>& item,
                                      const std::function<void(std::int64_t)>& success) {
    if (success) success(0);
}

// Stores the time before calling back, so the callback can already read it from AccountManager.
// The callback runs before this method returns.
void NetworkManager::GetServerTime(const std::function<void()>& success) {
    AccountManager::Instance()->SetServerTime(ServerClock::LocalNow());
    if (success) success();
}

// The callback is passed on as it is, even when empty; when it runs is decided by LocalDataManager
// and not here.
void NetworkManager::RenewalGoods(const std::function<void()>& success) {
    LocalDataManager::Instance()->RenewalGoods(success);
}

// The list is not read, so an empty one behaves like a full one. The callback is tested first
// because calling an empty std::function throws std::bad_function_call. It runs on the caller's
// stack, before the statement after the call.
void NetworkManager::RenewalMercenary(const std::vector<std::shared_ptr<MercenaryInfo>>& mercenaryList,
                                      const std::function<void()>& success) {
    if (success) success();
}

void NetworkManager::RenewalPet(const std::vector<std::shared_ptr<PetInfo>>& petList,
                                const std::function<void()>& success) {
    if (success) success();
}

void NetworkManager::RenewalSkill(const std::vector<std::shared_ptr<SkillInfo>>& skillList,
                                  const std::function<void()>& success) {
    if (success) success();
}

void NetworkManager::CollectionSlotUpdate(int type, int collectionListKey, const std::function<void()>& success) {
    if (success) success();
}

// The score goes nowhere from here, so a callback that redraws a ranking finds the values it had
// before.
void NetworkManager::RenewalScore(const std::string& boardId, std::int64_t score,
                                  const std::function<void()>& success) {
    if (success) success();
}

void NetworkManager::RenewalExtraRanks() {}

NetworkManager::NetworkManager() = default;
NetworkManager::~NetworkManager() = default;
// Success is called from inside this method and fail is not used. A caller therefore has to finish
// its own setup before the call, because by the next statement the success path has already run.
void NetworkManager::InitServer(const std::string& address, const Callback& success, const Callback& fail) {
    if (success) success();
}

// The co_return is what makes this body a coroutine; without it the function would end without
// returning its Routine. The callback is not invoked, so only the end of the routine tells a
// caller that it is over.
Routine NetworkManager::LoadTables(Answer<bool> callback) {
    co_return;
}

void NetworkManager::OnFrame() {}

// Pausing changes no state here and triggers no save, so a caller cannot count on it to write
// anything out.
void NetworkManager::OnAppPause(bool paused) {}

void NetworkManager::OnAppQuit() {}

// The success path is taken for each kind of login, and neither memberId nor token is kept, so
// later steps cannot read them back from this class.
void NetworkManager::SignInAuthServer(LoginSocial kind, const std::string& memberId, const std::string& token,
                                      const Callback& success, const Callback& fail) {
    if (success) success();
}

// syncResult does not influence the path: a login continues the same way after a good sync and
// after a failed one.
void NetworkManager::ContinueOfflineLogin(CloudSyncResult syncResult, const Callback& success) {
    if (success) success();
}

// The nickname is not stored or checked, so an empty or duplicate name also ends in success and
// never in fail.
void NetworkManager::PlayerCreate(const std::string& nickname, const Callback& success, const Callback& fail) {
    if (success) success();
}

// markChanged has no effect, and the callback finds the old nickname in the account.
void NetworkManager::SetNickname(const std::string& nickName, const Callback& success, const Callback& failed,
                                 bool markChanged) {
    if (success) success();
}

// Calls success without touching account data. It does not start OfflineWithdrawalRoutine, which
// is separate and ends differently.
void NetworkManager::RequestWithdrawalAuthServer(const Callback& success, const Callback& fail) {
    if (success) success();
}

// Completes without calling success or fail, so whoever starts it can only wait for the routine
// itself.
Routine NetworkManager::OfflineWithdrawalRoutine(Callback success, Callback fail) {
    co_return;
}

// The account keeps its contents, so the callback must not assume that it starts from an empty
// player.
void NetworkManager::ResetPlayer(const Callback& success) {
    if (success) success();
}

// The empty braces give 0, the value that SaveConflict::Footer treats as "no side recommended".
// SaveConflict::ProgRecommend passes it on, so with this result a recommendation can only come
// from purchases that one side has and the other lacks.
int NetworkManager::RecommendConflictSide(const AccountSummary* cloud, const AccountSummary* device) {
    return {};
}

// Goes straight on without a question, so neither side of the conflict has been chosen when the
// callback runs.
void NetworkManager::ShowCloudConflictPopup(const Callback& success) {
    if (success) success();
}

void NetworkManager::InstallOverwriteGateHook() {}

bool NetworkManager::GateUiAlive() {
    return {};
}

// This step and those down to InitHellMarket share one contract: no data is filled in, and a
// callback that is set runs at once. A chain that starts each step in the callback of the one
// before therefore runs to its end on a single call stack, within the first call.
void NetworkManager::InitAccount(const Callback& success) {
    if (success) success();
}

void NetworkManager::InitWallet(const Callback& success) {
    if (success) success();
}

void NetworkManager::InitCharacterProfile(const Callback& success) {
    if (success) success();
}

void NetworkManager::InitSkillList(const Callback& success) {
    if (success) success();
}

void NetworkManager::InitStatList(const Callback& success) {
    if (success) success();
}

void NetworkManager::InitParty(const Callback& success) {
    if (success) success();
}

void NetworkManager::InitCostume(const Callback& success) {
    if (success) success();
}

void NetworkManager::InitInventory(const Callback& success) {
    if (success) success();
}

void NetworkManager::InitQuestList(const Callback& success) {
    if (success) success();
}

void NetworkManager::InitSeasonPass(const Callback& success) {
    if (success) success();
}

void NetworkManager::InitCollection(const Callback& success) {
    if (success) success();
}

void NetworkManager::InitHellMarket(const Callback& success) {
    if (success) success();
}

// The three periodic resets clear no counters and record no date, so calling one twice in a period
// has no effect beyond running the callback twice.
void NetworkManager::EveryMonthReset(const Callback& success) {
    if (success) success();
}

void NetworkManager::EveryweekReset(const Callback& success) {
    if (success) success();
}

void NetworkManager::EverydayReset(const Callback& success) {
    if (success) success();
}

// totalMin is not kept, so a rest time read after the callback is the one that was there before.
void NetworkManager::SaveRestTime(int totalMin, const Callback& success) {
    if (success) success();
}

// Neither experience nor level moves, so a callback that compares the level before and after sees
// no level-up.
void NetworkManager::AddExp(int addExp, const Callback& success) {
    if (success) success();
}

// The index is not used to reach into anything, so no range applies to it here; code that begins
// to use it has to bring its own bounds check.
void NetworkManager::RenewalStatList(int index, int value, const Callback& success) {
    if (success) success();
}

void NetworkManager::RenewalSkillSet(int skillSetNum, const std::vector<int>& skillkeyList, const Callback& success) {
    if (success) success();
}

// Level and cost both stay as they are for mercenaries, and likewise for pets and skills below.
// The callback means that the call is over, not that something was levelled or paid for.
void NetworkManager::LevelUpMercenary(int targetMerKey, int count, const Callback& success) {
    if (success) success();
}

void NetworkManager::LevelUpPet(int targetPetKey, int count, const Callback& success) {
    if (success) success();
}

void NetworkManager::LevelUpSkill(int skillKey, int count, const Callback& success) {
    if (success) success();
}

// The callback carries no profile and nothing is stored for playerId, so it cannot be used to
// learn about that player.
void NetworkManager::GetProfile(const std::string& playerId, const Callback& success) {
    if (success) success();
}

void NetworkManager::ChangeCharacterProfileImage(const std::string& image, const std::string& sideImage,
                                                 const Callback& success) {
    if (success) success();
}

void NetworkManager::EquipedTitle(int titleKey, const Callback& success) {
    if (success) success();
}

// An empty questKey list reaches the callback as well, so the callback does not show that a reward
// was granted.
void NetworkManager::GetQuestReward(const std::vector<int>& questKey, int type, const Callback& success) {
    if (success) success();
}

// Returns without invoking the callback, in contrast to the neighbours that take a plain Callback.
// Anything that has to happen after the call, such as closing a waiting screen, cannot be placed
// only in the callback.
void NetworkManager::GetRewardNoTalbe(const std::vector<int>& keys, const std::vector<int>& counts,
                                      const RewardCallback& success) {}

// The list is a parameter by value and no inventory record is removed here. The same holds for
// taking items apart and deleting them, so the items are still owned when the callback runs.
void NetworkManager::SellEquipItem(List<InvenItem> itemList, const Callback& success) {
    if (success) success();
}

void NetworkManager::DisassemblyEquipItem(List<InvenItem> itemList, const Callback& success) {
    if (success) success();
}

void NetworkManager::DeleteEquipItem(List<InvenItem> itemList, const Callback& success) {
    if (success) success();
}

void NetworkManager::RenewalEquipList(const Callback& success) {
    if (success) success();
}

// Does not call back at all, which a caller must tell apart from an answer with an empty list. The
// single-item form behaves the same way.
void NetworkManager::CombiningEquipItem(int itemType, int jobType, const Answer<const List<InvenItem>&>& success) {}

void NetworkManager::CombiningEquipItemSingle(int itemKey, const Answer<const List<InvenItem>&>& success) {}

// No costume is created, and the callback is not invoked with a null one either.
void NetworkManager::AddCostume(int value, const Answer<std::shared_ptr<InvenCostume>>& success) {}

void NetworkManager::RenewalEquipCostume(int key, const std::string& profileImg, const Callback& success) {
    if (success) success();
}

void NetworkManager::RenewalCostume(const std::shared_ptr<InvenCostume>& invenCostume, const Callback& success) {
    if (success) success();
}

// Neither list is read, so keys and counts of different lengths go unnoticed here.
void NetworkManager::AddMaterial(const std::vector<int>& materialKeyList, const std::vector<int>& materialCountList,
                                 const std::string& mathod, const Callback& success) {
    if (success) success();
}

void NetworkManager::SellMaterial(int materialKey, int sellCount, const Callback& success) {
    if (success) success();
}

// There is no failure callback and the owned amount is not compared with the requested one, so
// reaching success does not prove that materials were spent.
void NetworkManager::UseMaterial(const std::vector<int>& materialKeyList, const std::vector<int>& materialCountList,
                                 const Callback& success, const std::string& reason) {
    if (success) success();
}

void NetworkManager::AddJewel(const std::vector<int>& jewelKeyList, const std::vector<int>& jewelCountList,
                              const std::string& method, const Callback& success) {
    if (success) success();
}

void NetworkManager::AddJewelReturn(const std::vector<int>& jewelKeyList, const std::vector<int>& jewelCountList,
                                    const std::string& method, const Callback& success) {
    if (success) success();
}

void NetworkManager::UseJewel(int jewelKey, int useCount, const Callback& success, const std::string& reason) {
    if (success) success();
}

void NetworkManager::AddUseItem(const std::vector<int>& useItemKeyList, const std::vector<int>& useCountList,
                                const Callback& success) {
    if (success) success();
}

void NetworkManager::UseItemBox(int itemBoxKey, int useCount, const Callback& success) {
    if (success) success();
}

void NetworkManager::AddPiece(const std::vector<int>& pieceKeyList, const std::vector<int>& pieceCountList,
                              const Callback& success) {
    if (success) success();
}

void NetworkManager::AddTicket(int ticketType, const std::vector<int>& ticketKeyList,
                               const std::vector<int>& ticketKeyCount, const Callback& success) {
    if (success) success();
}

// stageKey is not remembered, so the current stage has to be read from wherever the caller already
// keeps it.
void NetworkManager::SetGameStage(int stageKey, const Callback& success) {
    if (success) success();
}

void NetworkManager::SetZoneBoss(int value, const Callback& success) {
    if (success) success();
}

void NetworkManager::StageClear(int stageKey, const Callback& success) {
    if (success) success();
}

void NetworkManager::TryOpenReviewPopup(int stageKey) {}

void NetworkManager::InitDungeon(const Answer<const std::vector<std::string>&>& success) {}

void NetworkManager::EnterDungeon(int type, const Callback& success) {
    if (success) success();
}

// EnterDungeon continues its caller, but this method returns without calling back, so a flow that
// goes from entering to clearing stops here unless the caller moves it on.
void NetworkManager::DungeonClear(int type, int clearStage, const std::string& clearGrade, int clearCount,
                                  const RewardCallback& success) {}

void NetworkManager::InitBossChallenge(const Callback& success) {
    if (success) success();
}

void NetworkManager::BossChallengeClear(int dungeonKey, int clearCount, const RewardCallback& success) {}

void NetworkManager::FastBattleReward(const Callback& success) {
    if (success) success();
}

// The four dispatch calls from here to ClearDispatch all return without calling back, so a
// dispatch screen cannot wait for them before it becomes usable.
void NetworkManager::InitDispatch(const DispatchCallback& success) {}

void NetworkManager::EnterDispatch(int dispatchDungeonType, int dispatchType, const List<MercenaryInfo>& mercenaryList,
                                   const List<PetInfo>& petList, const Answer<std::shared_ptr<DispatchInfo>>& success) {
}

void NetworkManager::CancelDispatch(int dispatchDungeonType, int dispatchType, const DispatchCallback& success) {}

void NetworkManager::ClearDispatch(int dispatchDungeonType, int dispatchType, const DispatchCallback& success) {}

// The list is empty, so a loop over it runs zero times, while taking its first element needs a
// check.
NetworkManager::List<DispatchInfo> NetworkManager::BuildOfflineDispatchInfos() {
    return {};
}

void NetworkManager::FreeAndRemoveOfflineDispatch(int dungeonType, int dispatchType) {}

// Gives 0 for each pair of types, and still 0 after IncDispatchExp, which stores nothing.
int NetworkManager::GetDispatchExp(int dungeonType, int dispatchType) {
    return {};
}

void NetworkManager::IncDispatchExp(int dungeonType, int dispatchType) {}

std::string NetworkManager::DispatchExpKey(int dungeonType, int dispatchType) {
    return {};
}

// For a pointer the empty braces mean nullptr, so the result has to be tested before a field of
// the stage is read.
Tables::DispatchDungeon* NetworkManager::DispatchStageForCount(int dungeonType, int dispatchType, int count) {
    return {};
}

void NetworkManager::GetSummons(int summonType, int summonCount, const Callback& success) {
    if (success) success();
}

void NetworkManager::GetSummonRewards(int summmonRewardType, const Callback& success) {
    if (success) success();
}

// No random number is drawn and the rates are not read, so the result is 0 each time and an empty
// rate list is no special case.
int NetworkManager::OfflineRollGrade(const std::vector<float>& itemRate) {
    return {};
}

// The empty result means that a caller choosing a random element must test the size first, as
// there is no valid index.
std::vector<const Tables::Item*> NetworkManager::OfflineGetItemCandidates(int summonType, int grade) {
    return {};
}

void NetworkManager::RelicManufacturing(int productTbKey, int manufacturingCount, const Answer<int>& success) {}

// Neither success nor fail is called, so a caller that locks its buttons for the duration needs
// another way to release them.
void NetworkManager::PartyManufacturing(int productTbKey, int manufacturingCount, const Answer<int>& success,
                                        const Answer<const std::string&>& fail) {}

void NetworkManager::RelicEnhancement(const List<InvenRelic>& relicList, const std::string& ingamePriceKey,
                                      const Callback& success) {
    if (success) success();
}

void NetworkManager::SyncOwnedToCollection() {}

void NetworkManager::GetCollectionKnewledgeReward(const std::vector<int>& keys, const Callback& success) {
    if (success) success();
}

// Returns false and leaves the map as it was, although it is passed by a reference that allows
// changes.
bool NetworkManager::OfflineUnlockCombination(CollectionMap& dic, int key) {
    return {};
}

void NetworkManager::UnLockCollectionMemory(const std::vector<int>& keys, const Callback& success) {
    if (success) success();
}

void NetworkManager::UnLockCollectionTruth(const std::vector<int>& keys, const Callback& success) {
    if (success) success();
}

void NetworkManager::UnLockCollectionTitle(const std::vector<int>& keys, const Callback& success) {
    if (success) success();
}

void NetworkManager::GetCollectionStatusReward(int mainType, int subType, int slotIndex, const Callback& success) {
    if (success) success();
}

void NetworkManager::CollectionEnhance(int collectionKey, int subType, const Callback& success) {
    if (success) success();
}

// This and the special attendance reward return silently, while the costume one below calls back;
// the three cannot be handled by one common waiting scheme.
void NetworkManager::GetAttendanceReward(const RewardCallback& success) {}

void NetworkManager::GetSpecialAttendanceReward(const RewardCallback& success) {}

void NetworkManager::GetCostumeAttendanceReward(const Callback& success) {
    if (success) success();
}

void NetworkManager::GetAccessTimeEventReward(int accessTime, int getItemIndex, const Callback& success) {
    if (success) success();
}

void NetworkManager::GetHotTimeEventReward(int timeType, int slotIndex, const Callback& success) {
    if (success) success();
}

void NetworkManager::GetAdvBuff(int index, const Callback& success) {
    if (success) success();
}

void NetworkManager::GetSeasonPassReward(int ticketType, int tab, int progress, bool isAllReceive,
                                         const Callback& success) {
    if (success) success();
}

// This count and TotalPassTiers are both 0. A share computed from the two would divide by zero,
// and a plain comparison for equality would report a finished pass.
int NetworkManager::CountAchievedPassTiers(int tab, int progress) {
    return {};
}

int NetworkManager::TotalPassTiers(int tab) {
    return {};
}

void NetworkManager::CheckProgressPassRoundAdvance(int tab) {}

void NetworkManager::CheckAttendancePassCycleReset() {}

void NetworkManager::CheckAttendancePassDeferredCycleReset() {}

// Every product key maps to 0, so the result cannot tell a known key from an unknown one.
int NetworkManager::PassTabOfBmKey(int bmKey) {
    return {};
}

void NetworkManager::BuyPaidProduct(int bmTbKey, const std::string& bmReceipt, const Callback& success, int qty) {
    if (success) success();
}

void NetworkManager::StampIapFixPurchaseIfNeeded(const std::string& mailId) {}

void NetworkManager::OpenBingSlot(const std::vector<int>& indexes, const Callback& success) {
    if (success) success();
}

void NetworkManager::GetBingoRewardItem(int lineType, int slotIndex, int rewardKey, int rewardCount,
                                        const Callback& success) {
    if (success) success();
}

void NetworkManager::GetRouletteGameReward(const std::vector<std::string>& rewardKeys, const Callback& success) {
    if (success) success();
}

void NetworkManager::GetDiceGameReward(const std::vector<int>& diceRewardIndex, const Callback& success) {
    if (success) success();
}

void NetworkManager::MailReadAll(const Callback& success) {
    if (success) success();
}

void NetworkManager::MailReadUpdated(DateTime startTime, const Callback& success) {
    if (success) success();
}

void NetworkManager::MailsDelete(const std::vector<std::string>& mailIds, const Callback& success) {
    if (success) success();
}

// isAll makes no difference, and the mail stays in whatever list holds it.
void NetworkManager::MailProcess(const std::string& mailId, bool isAll, const Callback& success) {
    if (success) success();
}

void NetworkManager::GetRewardBoxReward(const std::string& rewardBoxId, bool isAll, const Callback& success) {
    if (success) success();
}

// The callback would receive two lists, but it is not invoked, not even with empty ones.
void NetworkManager::GetNotice(const Answer<const List<Notice>&, const std::vector<std::string>&>& success) {}

void NetworkManager::GetNoticeReward(const std::string& noticeId,
                                     const Answer<const std::vector<std::string>&>& success) {}

// Nothing is written, yet the callback runs, so a flow that logs between two steps is not held up
// by the log.
void NetworkManager::SaveLog(const std::string& type, const std::string& key1, const std::string& key2,
                             const std::string& log, const Callback& success, const std::vector<int>& keyList,
                             const std::vector<int>& countList) {
    if (success) success();
}

// None of the three ranking lookups, down to GetLeaderBoard, calls back. A screen that shows their
// result needs a state of its own for "no answer", different from an empty ranking.
void NetworkManager::GetRanker(const std::string& category, const std::string& boardId, const std::string& pid,
                               const RankerCallback& success) {}

void NetworkManager::GetTopRankers(const std::string& category, const std::string& boardId, int startRank, int endRank,
                                   const RankersCallback& success) {}

void NetworkManager::GetLeaderBoard(const std::string& category, const std::string& boardId, int count,
                                    const RankersCallback& success) {}

// Gives 0 for each board, so boards cannot be told apart by this value.
int NetworkManager::RankTypeOf(const std::string& boardId) {
    return {};
}

void NetworkManager::GetRankingReward(const std::string& category, const std::string& boardId,
                                      const Answer<const std::string&>& success) {}

// Neither true nor false is delivered, so silence here must not be read as "no reward".
void NetworkManager::CheckRankingReward(const std::string& category, const std::string& boardId,
                                        const Answer<bool, int>& success) {}

// Does not call back, whereas InitPvPTicket does; in a chain the ticket step is reached only if it
// is not started from this callback.
void NetworkManager::InitPvPData(const Answer<int, const std::string&>& success) {}

void NetworkManager::InitPvPTicket(const Callback& success) {
    if (success) success();
}

void NetworkManager::FindArenaEnemy(std::int64_t score, const RankerCallback& success) {}

// The result of a fight changes no score here, and as with IncreaseScore no new value is handed
// back.
void NetworkManager::SetArenaResult(bool isWin, const Answer<int>& success) {}

void NetworkManager::IncreaseScore(int points, std::int64_t teamPower, const Answer<int>& success) {}

void NetworkManager::AddBattleLog(const std::string& enemyId, bool isWin, int seasonNum, const Callback& success) {
    if (success) success();
}

}  // namespace vorlane
