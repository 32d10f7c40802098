// One save for each list or group of values, and the whole save.

#include <algorithm>

#include "base/Numbers.h"
#include "base/ScopeGuard.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/save/SaveHooks.h"
#include "game/foundation/save/SaveJson.h"
#include "game/foundation/save/SaveSync.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/util/Debug.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

/// Losing every ticket from this many at once is worth a line in the log.
constexpr int kSuspiciousTicketLoss = 30;

AccountManager& Account() {
    return *AccountManager::Instance();
}

/// The ad buffs' seconds left go with it: the next start counts them down from this moment.
void StampQuitTime() {
    // Only sets the preferences and leaves the flush to the caller, so a caller must flush after
    // it.
    const AccountManager& account = Account();
    const std::array<float, LocalDataManager::kAdBuffs> lefts = {account.AdvBuff1Time, account.AdvBuff2Time,
                                                                 account.AdvBuff3Time, account.AdvBuff4Time};
    for (std::size_t buff = 0; buff < lefts.size(); ++buff) {
        // A timer that has run past its end is stored as 0: 12.5 stays 12.5, while -0.3 becomes 0.
        Preferences::SetFloat(LocalDataManager::KEY_AD_BUFFS.at(buff), std::max(lefts.at(buff), 0.0f));
    }
    LocalDataManager::SaveLong(LocalDataManager::KEY_QUITTIME, ServerClock::LocalNow().ToBinary());
}

/// For a list that is never empty once loaded: before that it must not replace its file.
void SaveIfLoaded(const std::string& path, const std::vector<int>& list) {
    if (!list.empty()) LocalDataManager::SaveJson(path, list);
}

// Missing entries and negative counts add nothing, so counts of 5, none, -2 and 3 give 8. The sum
// is 64 bits wide, so many large counts cannot overflow it.
std::int64_t TicketTotal() {
    std::int64_t total = 0;
    for (const auto& [type, tickets] : Account().TicketDic) {
        for (const auto& ticket : tickets) total += ticket ? std::max(0, ticket->TicketCount) : 0;
    }
    return total;
}

}  // namespace

// ---- The whole save ----

void LocalDataManager::SaveAll() {
    // With the gate closed nothing below runs: no hook, no new quit time and no retry of failed
    // files.
    if (!SaveGate::IsOpen()) return;

    // The hooks run before any value is read, so what they change in the account is part of this
    // save.
    for (const SaveHooks::Step step : SaveHooks::BeforeWholeSave()) step();
    StampQuitTime();

    // The saves in between ask for FlushUnlessBatching, so they do not each flush the preferences
    // while the batch is open.
    BeginSaveBatch();
    {
        // The guard commits as the block is left, by an exception too, so the batch cannot stay
        // open. The block ends before the retry below, which therefore comes after the commit.
        const ScopeGuard commit([] { CommitSaveBatch(); });
        SaveEverything();
    }
    SaveFailGuard::RetryPending(false);
}

// Runs inside the batch that SaveAll opens. A list that belongs to the whole save needs its line
// here. Files whose content is unchanged cost little, since SaveJson returns before it serialises
// them.
void LocalDataManager::SaveEverything() {
    const AccountManager& account = Account();
    // If the stat list is tied to the goods, this call writes both and unties them, and
    // SaveStatList below then takes its plain path.
    SaveGoods();
    SaveStageProgress();
    SaveCharacterProfile();
    SaveStatList();
    SaveSummonData();
    SaveDailyState();
    SaveBoughtProducts();
    SaveTickets();
    SaveSeasonPass();
    SaveCollection();
    SaveHellMarket();

    SaveJson(ItemListPath(), account.ItemList);
    SaveJson(EquipListPath(), account.EquipList);
    SaveSkills();
    SaveMercenary();
    SavePet();
    // The Now forms, here and below, write at once. The plain ones could be held back and would
    // then miss this batch.
    SaveMaterialsNow();
    SaveJewelsNow();
    SavePiecesNow();
    SaveUseItemsNow();
    // The lists written above cover whatever inventory saves were held, so those need not run
    // again. Clearing comes after the last of them: if one throws, the held saves are still
    // pending.
    SaveDeferral::ClearPending();

    SaveCostumes();
    SaveRelics();
    // Written directly, because SaveGuideQuests does nothing unless the game is being played.
    SaveJson(GuideQuestPath(), account.GuideQuestList);
    SaveQuests();
    SaveJson(DungeonSRankPath(), account.DungeonSRankList);
    SaveJson(DungeonClearStagePath(), account.dungeonClearStageList);
    SaveJson(DungeonClearCountPath(), account.DungoenClearCount);
    SaveJson(DungeonTopFloorClearCountPath(), account.DungeonTopFloorClearCount);
}

// ---- Preferences ----

void LocalDataManager::SaveLong(std::string_view key, std::int64_t value) {
    // Kept as decimal text because an amount such as 5000000000 does not fit the int that SetInt
    // takes.
    Preferences::SetString(key, std::to_string(value));
}

std::int64_t LocalDataManager::LoadLong(std::string_view key, std::int64_t defaultValue) {
    // Text that does not parse as a number gives the default, not zero.
    return ParseInt64(Preferences::GetString(key)).value_or(defaultValue);
}

void LocalDataManager::SaveGoods() {
    // Checked before the tie, so a closed gate leaves the tie in place for a later save.
    if (!SaveGate::IsOpen()) return;
    // SaveGoodsAndStatList clears the flag before it calls back here, so the second entry goes on
    // to the writes below.
    if (statListTiedToGoods) {
        SaveGoodsAndStatList();
        return;
    }

    const AccountManager& account = Account();
    SaveLong(KEY_GOLD, static_cast<std::int64_t>(account.Gold));
    SaveLong(KEY_DIA, account.Dia);
    SaveLong(KEY_STONE, account.PurifiedStone);
    SaveLong(KEY_DCOIN, account.DungeonCoin);
    SaveLong(KEY_MPIECE, account.MemoryPiece);
    SaveLong(KEY_FORB, account.FlashbackOrb);
    SaveLong(KEY_MILEAGE, account.Mileage);
    // If any of these conditions fails, the goods are still saved but the earlier stamp stays, and
    // with it the moment from which the next start counts. SaveAll stamps without asking them.
    if (SaveHooks::Playing() && !isDataDeleted && !suspendAutoSave && !RestBaselinePending) StampQuitTime();

    SaveSync::MarkLocalDirty();
    FlushUnlessBatching();
}

void LocalDataManager::SaveStageProgress() {
    if (!SaveGate::IsOpen()) return;

    Preferences::SetInt(KEY_STAGE, Account().GameStage);
    Preferences::SetInt(KEY_BESTSTAGE, Account().BestStage());
    SaveSync::MarkLocalDirty();
    FlushUnlessBatching();
}

void LocalDataManager::SaveCharacterProfile() {
    if (!SaveGate::IsOpen()) return;

    SaveLong(KEY_EXP, static_cast<std::int64_t>(Account().Exp));
    Preferences::SetInt(KEY_TITLE, Account().currentEquipedTitle);
    Preferences::SetInt(KEY_EQUIP_COSTUME, Account().equippedCostume);
    FlushUnlessBatching();
}

void LocalDataManager::SaveCharacterProfileImage() {
    if (!SaveGate::IsOpen()) return;

    Preferences::SetString(KEY_PROFILE_IMG, Account().CharacterProfileImage);
    Preferences::SetString(KEY_PROFILE_SIDE, Account().CharacterProfileSideImage);
    FlushUnlessBatching();
}

// ---- Inventory ----

void LocalDataManager::SaveEquipItems() {
    // Hold tells whether the save was taken for later; if not, the list is written now. It is
    // given only the kind and no content, so a held save writes the list as it stands when it is
    // released, at the latest as the action ends.
    if (!SaveDeferral::Hold(SaveDeferral::Kind::Equip, false)) SaveEquipItemsNow();
}

void LocalDataManager::SaveMaterials() {
    if (!SaveDeferral::Hold(SaveDeferral::Kind::Materials, true)) SaveMaterialsNow();
}

void LocalDataManager::SaveJewels() {
    if (!SaveDeferral::Hold(SaveDeferral::Kind::Jewels, true)) SaveJewelsNow();
}

void LocalDataManager::SavePieces() {
    if (!SaveDeferral::Hold(SaveDeferral::Kind::Pieces, true)) SavePiecesNow();
}

void LocalDataManager::SaveUseItems() {
    if (!SaveDeferral::Hold(SaveDeferral::Kind::UseItems, true)) SaveUseItemsNow();
}

// One kind stands for both files, so a held save covers a change to either list.
void LocalDataManager::SaveEquipItemsNow() {
    SaveJson(EquipListPath(), Account().EquipList);
    SaveJson(ItemListPath(), Account().ItemList);
}

void LocalDataManager::SaveMaterialsNow() {
    SaveJson(MaterialListPath(), Account().MaterialList);
}

void LocalDataManager::SaveJewelsNow() {
    SaveJson(JewelListPath(), Account().JewelList);
}

void LocalDataManager::SavePiecesNow() {
    SaveJson(PieceListPath(), Account().PieceList);
}

void LocalDataManager::SaveUseItemsNow() {
    SaveJson(UseItemListPath(), Account().UseItemList);
}

void LocalDataManager::SaveCostumes() {
    SaveJson(CostumeListPath(), Account().CostumeList);
}

void LocalDataManager::SaveRelics() {
    SaveJson(RelicListPath(), Account().RelicList);
}

void LocalDataManager::SaveTickets() {
    if (_ticketSaveSuppressed || !SaveGate::IsOpen()) return;

    const std::int64_t total = TicketTotal();
    // Only a fall to exactly 0 is logged: 30 to 0 is, 29 to 0 and 500 to 1 are not. The save goes
    // ahead all the same, and since the total is remembered below, a second save at 0 does not log
    // again.
    if (total == 0 && _lastTicketSumLogged >= kSuspiciousTicketLoss) {
        Debug::LogError("[Ticket] 총합 급감 {0}→0 (전량 소실 의심) — 저장 경로 확인 필요", _lastTicketSumLogged);
    }
    _lastTicketSumLogged = total;
    SaveSync::UpdateTicketBaseline(total);
    SaveJson(TicketDicPath(), Account().TicketDic);
}

// ---- Hero and companions ----

void LocalDataManager::SaveSkills() {
    if (!SaveGate::IsOpen()) return;

    SaveJson(SkillListPath(), Account().SkillInfoList);
    SaveJson(JoinDicPath(), Account().joinDictionary);
    Preferences::SetInt(KEY_SKILLSETNUM, Account().SkillSetNum);
    FlushUnlessBatching();
}

void LocalDataManager::SaveMercenary() {
    SaveJson(MercenaryPath(), Account().MercenaryList);
}

void LocalDataManager::SavePet() {
    SaveJson(PetPath(), Account().PetList);
}

void LocalDataManager::SaveDispatch() {
    SaveJson(DispatchPath(), Account().DispatchInfos);
}

void LocalDataManager::SaveStatList() {
    // The same tie as in SaveGoods: whichever of the two is called first saves both.
    if (statListTiedToGoods) {
        SaveGoodsAndStatList();
        return;
    }
    SaveIfLoaded(StatListPath(), Account().StatList);
}

void LocalDataManager::SaveGoodsAndStatList() {
    if (!SaveGate::IsOpen()) return;
    // The scope stays open to the end of the method. A changed stat list and changed goods count
    // as 1 + 1 = 2 in LandAction, enough for a journal, so a kill cannot leave one without the
    // other. Inside an outer action they land with that one.
    const auto whole = SaveTransaction::Scope();
    // Must come before the two calls, or each would call this method again without end.
    statListTiedToGoods = false;
    SaveGoods();
    SaveStatList();
}

// None means that no list could be read, which a caller can tell from a stored empty list.
std::optional<std::vector<int>> LocalDataManager::LoadStatList() {
    return LoadJson<std::vector<int>>(StatListPath());
}

void LocalDataManager::SaveSummonData() {
    SaveJson(SummonCountPath(), Account().SummonCountList);
    SaveJson(SummonRewardPath(), Account().SummonRewardLvList);
}

// ---- Quests, daily state and shop ----

void LocalDataManager::SaveQuests() {
    SaveJson(QuestPath(), Account().QuestDic);
}

void LocalDataManager::SaveGuideQuests() {
    if (SaveHooks::Playing()) SaveJson(GuideQuestPath(), Account().GuideQuestList);
}

void LocalDataManager::SaveDailyState() {
    if (!SaveGate::IsOpen()) return;

    const AccountManager& account = Account();
    Preferences::SetInt(KEY_FAST_BATTLE, account.FastBattleCount);
    Preferences::SetInt(KEY_ACCESS_TIME, account.accessTime);
    // Left alone while empty, unlike the three below, which are written even when they hold
    // nothing.
    SaveIfLoaded(AccessTimeCountPath(), account.accessTimeCount);
    SaveJson(AdvBuffCountPath(), account.AdvBuffCount);
    SaveJson(AMTimeEventPath(), account.AMTimeEventReward);
    SaveJson(PMTimeEventPath(), account.PMTimeEventReward);
}

void LocalDataManager::SaveBoughtProducts() {
    SaveJson(BoughtProductPath(), Account().BoughtProductDic);
}

void LocalDataManager::SaveSeasonPass() {
    // Each list is judged on its own, so one that is not loaded yet keeps its file while the
    // others are saved.
    SaveIfLoaded(SeasonPassPath(), Account().SeasonPassData);
    SaveIfLoaded(SeasonPassCountPath(), Account().SeasonPassCount);
    SaveIfLoaded(SeasonPassPremiumPath(), Account().SeasonPassPremiumCount);
}

// Hands the list to the caller and leaves the account as it is; SaveSeasonPass writes what the
// account holds.
std::optional<std::vector<int>> LocalDataManager::LoadSeasonPassData() {
    return LoadJson<std::vector<int>>(SeasonPassPath());
}

std::optional<std::vector<int>> LocalDataManager::LoadSeasonPassCount() {
    return LoadJson<std::vector<int>>(SeasonPassCountPath());
}

std::optional<std::vector<int>> LocalDataManager::LoadSeasonPassPremiumCount() {
    return LoadJson<std::vector<int>>(SeasonPassPremiumPath());
}

}  // namespace vorlane
