// Expeditions.

#include <set>

#include "base/Format.h"
#include "game/actions/ActionSupport.h"
#include "game/actions/ActionViews.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/stages/dispatch/DispatchRules.h"
#include "game/foundation/tables/StageTables.h"
#include "platform/Preferences.h"

namespace vorlane {

using namespace actions;

namespace {

/// The guide counts an expedition under its dispatch type plus this.
constexpr int kGuideSubTypeBase = 10;

// A slot is the pair of dungeon type and dispatch type. Null records match no slot, so the
// searches and removals below may meet them.
auto InSlot(int dungeonType, int dispatchType) {
    return [=](const std::shared_ptr<DispatchInfo>& expedition) {
        return expedition && expedition->dungeonType == dungeonType && expedition->dispatchType == dispatchType;
    };
}

std::shared_ptr<DispatchInfo> RunningIn(int dungeonType, int dispatchType) {
    const RecordList<DispatchInfo>& running = Account().DispatchInfos;
    const auto found = std::ranges::find_if(running, InSlot(dungeonType, dispatchType));
    return found == running.end() ? nullptr : *found;
}

/// An expedition with nobody in it yet, to the stage that the slot has reached.
std::shared_ptr<DispatchInfo> NextExpedition(int dungeonType, int dispatchType) {
    // The number of finished expeditions decides the stage. If the table has no stage for the
    // pair, dispatchKey keeps its default. The record is not added to the account here.
    auto expedition = std::make_shared<DispatchInfo>();
    expedition->dungeonType = dungeonType;
    expedition->dispatchType = dispatchType;
    expedition->count = NetworkManager::GetDispatchExp(dungeonType, dispatchType);
    if (const auto* stage = NetworkManager::DispatchStageForCount(dungeonType, dispatchType, expedition->count)) {
        expedition->dispatchKey = stage->key;
    }
    return expedition;
}

/// A loaded expedition holds copies of its members, so they are looked up by key.
template <class Companion>
void SetAway(const RecordList<Companion>& members, const RecordList<Companion>& owned, bool away) {
    for (const std::shared_ptr<Companion>& member : members) {
        if (!member) continue;
        // A member that the account does not own is passed over.
        if (const auto companion = FindRecord(owned, &Companion::Key, member->Key())) companion->isDispatch = away;
    }
}

// Mercenaries and pets change together. The flags set at departure are taken back through the same
// member lists, so this has to run while the expedition's record can still be found.
void SetMembersAway(const DispatchInfo& expedition, bool away) {
    SetAway(expedition.mercenaryList, Account().MercenaryList, away);
    SetAway(expedition.petList, Account().PetList, away);
}

// Pays for the stage stored at departure, not for the one the slot's count would give now. The
// amounts depend on the members who went, and GrowthBoost is applied to each item by itself. A
// missing stage or one without reward items pays nothing.
void GrantRewards(const DispatchInfo& expedition) {
    const Tables::DispatchDungeon* stage = Tables::DispatchDungeon::Get(expedition.dispatchKey);
    if (!stage || stage->rewardItemKey.empty()) return;

    RewardLines lines;
    for (const auto& [key, amount] : DispatchRules::RewardsOf(*stage, DispatchRules::MembersOf(expedition))) {
        lines.Add(key, GrowthBoost::Apply(GrowthBoost::Src::Dispatch, amount, key));
    }
    GameManager::GetRewardNoSendServer(lines.keys, lines.counts);
}

}  // namespace

// Each pair has its own counter: dungeon type 2 with dispatch type 1 is kept under
// "Local_DispatchExp_2_1".
std::string NetworkManager::DispatchExpKey(int dungeonType, int dispatchType) {
    return Format("Local_DispatchExp_{0}_{1}", dungeonType, dispatchType);
}

int NetworkManager::GetDispatchExp(int dungeonType, int dispatchType) {
    return Preferences::GetInt(DispatchExpKey(dungeonType, dispatchType));
}

void NetworkManager::IncDispatchExp(int dungeonType, int dispatchType) {
    Preferences::SetInt(DispatchExpKey(dungeonType, dispatchType), GetDispatchExp(dungeonType, dispatchType) + 1);
    Preferences::Flush();
}

// Finds the stage by using up the count along the ladder, where UseExp is how many finished
// expeditions a stage takes. With UseExp 3, 5 and 0, a count of 2 stays on the first stage, 4
// leaves 1 for the second, and 9 leaves 1 for the third. A count beyond the whole ladder gives the
// last stage; null comes back only when the pair has no rows.
Tables::DispatchDungeon* NetworkManager::DispatchStageForCount(int dungeonType, int dispatchType, int count) {
    std::vector<Tables::DispatchDungeon*> ladder;
    for (Tables::DispatchDungeon& row : Tables::DispatchDungeon::data()) {
        if (row.dungeonType == dungeonType && row.dispatchType == dispatchType) ladder.push_back(&row);
    }
    // The walk needs ascending stages, and the table's own order is not relied on.
    std::ranges::stable_sort(ladder, {}, &Tables::DispatchDungeon::dungeonIndex);

    for (Tables::DispatchDungeon* stage : ladder) {
        // UseExp 0 marks a stage that is never left, so the walk stops there whatever count
        // remains.
        if (count < stage->UseExp || stage->UseExp == 0) return stage;
        count -= stage->UseExp;
    }
    return ladder.empty() ? nullptr : ladder.back();
}

// Lists one expedition for each pair in the table, in the order in which the pairs first appear. A
// slot with nothing running gets a fresh record that shows its next stage but is not stored in the
// account.
NetworkManager::List<DispatchInfo> NetworkManager::BuildOfflineDispatchInfos() {
    List<DispatchInfo> slots;
    std::set<std::pair<int, int>> listed;
    for (const Tables::DispatchDungeon& row : Tables::DispatchDungeon::data()) {
        // The table has a row for each stage, so a pair can come up many times; the insertion
        // fails for one already listed.
        if (!listed.emplace(row.dungeonType, row.dispatchType).second) continue;
        const std::shared_ptr<DispatchInfo> running = RunningIn(row.dungeonType, row.dispatchType);
        slots.push_back(running ? running : NextExpedition(row.dungeonType, row.dispatchType));
    }
    return slots;
}

void NetworkManager::InitDispatch(const DispatchCallback& success) {
    Reply(success, BuildOfflineDispatchInfos());
}

void NetworkManager::EnterDispatch(int dispatchDungeonType, int dispatchType, const List<MercenaryInfo>& mercenaryList,
                                   const List<PetInfo>& petList, const Answer<std::shared_ptr<DispatchInfo>>& success) {
    ActionViews::CountGuideMission(GUIDE_MISSION_TYPE::CLEAR, kGuideSubTypeBase + dispatchType, 1);

    AccountManager& account = Account();
    // A new record is built for the departure, with its stage fixed now from the slot's present
    // count.
    const std::shared_ptr<DispatchInfo> expedition = NextExpedition(dispatchDungeonType, dispatchType);
    expedition->time = account.ServerTime();
    expedition->mercenaryList = mercenaryList;
    expedition->petList = petList;
    SetMembersAway(*expedition, true);

    // Whatever held the slot is dropped before the new record goes in. This keeps one expedition
    // to a slot, which RunningIn depends on, since it returns the first match.
    std::erase_if(account.DispatchInfos, InSlot(dispatchDungeonType, dispatchType));
    account.DispatchInfos.push_back(expedition);
    Store().SaveDispatch();
    Reply(success, expedition);
}

void NetworkManager::FreeAndRemoveOfflineDispatch(int dungeonType, int dispatchType) {
    // The members come home before the record is erased, because the record is what lists them. An
    // empty slot frees nobody, and the save below still runs.
    if (const auto expedition = RunningIn(dungeonType, dispatchType)) SetMembersAway(*expedition, false);
    std::erase_if(Account().DispatchInfos, InSlot(dungeonType, dispatchType));
    Store().SaveDispatch();
}

// Cancelling pays nothing and leaves the count alone, so the slot offers the same stage again.
void NetworkManager::CancelDispatch(int dispatchDungeonType, int dispatchType, const DispatchCallback& success) {
    FreeAndRemoveOfflineDispatch(dispatchDungeonType, dispatchType);
    Reply(success, BuildOfflineDispatchInfos());
}

void NetworkManager::ClearDispatch(int dispatchDungeonType, int dispatchType, const DispatchCallback& success) {
    {
        // The rewards reach the disk with the expedition's end, so that a kill can neither pay it twice nor drop it.
        const auto whole = SaveTransaction::Scope();
        // The running expedition is looked up before the slot is emptied below. A second call
        // finds none, and so neither pays nor raises the count again.
        if (const auto expedition = RunningIn(dispatchDungeonType, dispatchType)) {
            GrantRewards(*expedition);
            IncDispatchExp(dispatchDungeonType, dispatchType);
        }
        FreeAndRemoveOfflineDispatch(dispatchDungeonType, dispatchType);
    }
    InitInventory();
    GameManager::AddQuestCount(QUEST_TYPE::DISPATCH, 1);
    // The list is built after the count has risen and the slot is empty, so it already shows the
    // next expedition for this pair.
    Reply(success, BuildOfflineDispatchInfos());
}

}  // namespace vorlane
