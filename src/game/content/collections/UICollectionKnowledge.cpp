// The codex: its tabs, its lists and the claims of its rewards.

#include <algorithm>
#include <cmath>

#include "base/Enum.h"
#include "base/Format.h"
#include "engine/Routine.h"
#include "game/actions/NetworkManager.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/collections/CollectionBonusHeader.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/KnowledgeCells.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/stages/UIWorldMapRenewal.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Grid.h"
#include "widgets/Panel.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"

namespace vorlane {
namespace {

using Knowledge = Tables::Collection_knowledge;
using Rows = std::vector<const Knowledge*>;

constexpr int kClear = ToInt(COLLECTION_STATE::CLEAR);
constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);
constexpr int kIng = ToInt(COLLECTION_STATE::ING);
constexpr int kKindTabs = 7;
// Groups 1 to 6 of Knowledg_Classification_W are gear, shown by side tabs 0 to 5; a group is thus
// its side tab plus one.
constexpr int kEquipmentGroups = 6;
// Side tabs 6 and 7 list the mercenaries and the pets themselves, and are shown just under kind
// tabs 1 and 2.
constexpr int kMercenarySide = 6;
constexpr int kPetSide = 7;
constexpr int kWorldTab = 6;
// Dividing a stage key by this gives its world: 3000012 belongs to world 3.
constexpr int kWorldsPerKey = 1000000;
/// The claim-all of the monsters, relics and worlds clears their kind's badge at once.
constexpr int kFirstTabClearedByClaimAll = 4;
constexpr int kClaimAllGuideSubType = 12;

void Play(SOUND_EFFECT effect) {
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(effect);
}

// List numbers are a kind tab's index plus one. The result is null when the account has no list
// under that number.
const RecordList<CollectionData>* ListOf(int listNumber) {
    return AccountManager::Instance()->collectionKnowledgeDic.Find(listNumber);
}

// A missing list and a missing entry both read as ING, so what the account never recorded shows as
// still in progress.
int StateIn(int listNumber, int entryKey) {
    const auto* list = ListOf(listNumber);
    const auto entry = list ? FindRecord(*list, &CollectionData::tbKey, entryKey) : nullptr;
    return entry ? entry->slotSate : kIng;
}

bool AnyAbove(const std::vector<int>& counters) {
    return std::ranges::any_of(counters, [](int count) { return count > 0; });
}

// Decides whose gear a kind tab shows. The mercenary case is a range test, so it depends on the
// order of ITEM_JOB: a job placed between MER_BOW and MER_ALL would count as a mercenary's.
bool JobFits(int kindTab, int job) {
    switch (kindTab) {
        case 0: return job == ToInt(ITEM_JOB::CHAR);
        case 1: return job >= ToInt(ITEM_JOB::MER_BOW) && job <= ToInt(ITEM_JOB::MER_ALL);
        case 2: return job == ToInt(ITEM_JOB::PET);
        default: return false;
    }
}

}  // namespace

void UICollection_Knewledge::OnCreate() {
    SetShown(detailInfoObj, false);
    SetShown(monsterDetailPanel, false);
    CheckCollectionNotiImage();
}

// ---- Opening and closing ----

void UICollection_Knewledge::PopupOpen() {
    CollectionBonusHeader::Ensure(node);
    UiManager& manager = *UiManager::Instance;
    // Done before the type is set: a PopupClose like the one below puts PopupType back to NONE,
    // which would undo the next line if it ran later.
    manager.CloseAllPopup();
    manager.PopupType = FULL_POPUP_TYPE::COLLECTION;
    SetActiveChildObj(true);
    // Once shown, as the tabs' words fit their strips at the size that they show at.
    Arrange();
    SetShown(detailInfoObj, false);
    SetShown(monsterDetailPanel, false);

    // Must precede the count, which reads the codex records from the account.
    NetworkManager::Instance()->SyncOwnedToCollection();
    CountClaimable();
    for (const auto& [classification, counters] : collectionSideTabCountDic) {
        // Classifications count from 1 and badges from 0, so classification 3 lights badge 2.
        SetShown(ValueAt(topTabNotiList, static_cast<std::size_t>(classification - 1)), AnyAbove(counters));
    }
    if (collectionSideTabCountDic.empty()) {
        for (const Ref<Node>& badge : topTabNotiList) SetShown(badge, false);
    }

    // The first opening can't fill the lists yet, because the column count is unknown until
    // SetResolution has measured the panel; that routine selects the first tabs itself. The second
    // flag keeps a reopening in the meantime from starting it twice.
    if (gridReady) {
        SelectFirstTabs(true);
    } else if (!resolutionStarted) {
        resolutionStarted = true;
        Start(SetResolution());
    }
    ActiveCollectionTypeTabNotimg();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
}

void UICollection_Knewledge::PopupClose() {
    if (UiManager::Instance) UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    SetActiveChildObj(false);
}

// Closes one layer per call and returns true if it did, so the back key leaves the popup once no
// breakdown or detail panel is up.
bool UICollection_Knewledge::StepBack() {
    if (CloseBonusBreakdown()) return true;
    if (monsterDetailPanel && monsterDetailPanel->ActiveSelf()) {
        CloseMonsterDetailInfoPopUp();
        return true;
    }
    if (detailInfoObj && detailInfoObj->ActiveSelf()) {
        CloseDetailInfoPopUp();
        return true;
    }
    return false;
}

void UICollection_Knewledge::OnTouchBack() {
    if (!StepBack()) UIPopup::OnTouchBack();
}

// Recounts from nothing how many cleared entries wait, by classification and then by group. Two
// such entries of classification 1 and group 3 give key 1 a vector with 2 at index 3. A
// classification with nothing to claim gets no key, which the badge code reads as nothing waiting.
void UICollection_Knewledge::CountClaimable() {
    collectionSideTabCountDic.clear();
    for (const auto& [listNumber, entries] : AccountManager::Instance()->collectionKnowledgeDic) {
        for (const auto& entry : entries) {
            if (!entry || entry->slotSate != kClear) continue;
            const Knowledge* row = Knowledge::Get(entry->tbKey);
            if (!row) continue;
            auto& counters = collectionSideTabCountDic[row->Knowledg_Classification];
            // Grows the vector for the first entry of a classification; later passes find it at
            // full size and keep its counts.
            counters.resize(SIDE_TABS, 0);
            // The group comes straight from the table, so it is checked before it serves as an
            // index.
            if (row->Knowledg_Classification_W >= 0 && row->Knowledg_Classification_W < SIDE_TABS) {
                ++counters[row->Knowledg_Classification_W];
            }
        }
    }
}

// Measures the scroll view after two frames have ended, then fills the lists for the first time. A
// width of 850.7 with cells of 100 would give 850 / 100 = 8 columns, and a box smaller than a cell
// still gives 1. Both counts must be set before SelectFirstTabs, since AddFillers pads the grid by
// them.
Routine UICollection_Knewledge::SetResolution() {
    co_await EndOfFrame();
    co_await EndOfFrame();
    columnWidthCount =
        std::max(1, static_cast<int>(std::floor(scrollViewPanel->LocalBox().width)) / static_cast<int>(CELL_SIZE));
    columnHeightCount =
        std::max(1, static_cast<int>(std::floor(scrollViewPanel->LocalBox().height)) / static_cast<int>(CELL_SIZE));
    grid->SetColumns(columnWidthCount);
    gridReady = true;
    SelectFirstTabs(false);
    grid->ScrollToTop();
    worldGrid->ScrollToTop();
}

// Goes through the same handlers as a tap. KnewledgeObjList holds the highlights, so the tab to
// pass on is the parent of the first one.
void UICollection_Knewledge::SelectFirstTabs(bool hideFirstBadge) {
    OnClickKnewledgeKindTab(KnewledgeObjList.at(0)->Parent());
    OnClickSideTab(EquipTypeOffObjList.at(0));
    if (hideFirstBadge) SetShown(ValueAt(sideTabNotiList, 0), false);
}

// ---- Badges ----

void UICollection_Knewledge::ActiveNotiImage(int topTab) {
    // Lights the side tabs' badges for one kind tab, whose classification is its index plus one.
    // No counters for it means that nothing waits there.
    const auto found = collectionSideTabCountDic.find(topTab + 1);
    if (found == collectionSideTabCountDic.end()) {
        for (const Ref<Node>& badge : sideTabNotiList) SetShown(badge, false);
    } else {
        const std::vector<int>& counters = found->second;
        for (int i = 0; i < static_cast<int>(counters.size()); ++i) {
            // Counters go by group and badges by side tab. Group 3 lights badge 2, while group 0
            // stands for the mercenaries or pets themselves and lights badge 6 or 7. With -1 no
            // badge is touched, which is the case throughout for kind tabs 3 and up.
            int badge = -1;
            if (topTab == 0 && i >= 1) badge = i - 1;
            if (topTab == 1) badge = i == 0 ? kMercenarySide : i <= kEquipmentGroups ? i - 1 : -1;
            if (topTab == 2) badge = i == 0 ? kPetSide : i - 1;
            if (badge >= 0) SetShown(ValueAt(sideTabNotiList, static_cast<std::size_t>(badge)), counters[i] > 0);
        }
    }
    ActiveCollectionTypeTabNotimg();
}

// Replaces one group's counter with the number of cleared cells in the grid. The gear list leaves
// out items that are neither held nor registered, so the count from the records may differ from
// what the tab shows.
void UICollection_Knewledge::SyncCurrentSideTabNotiFromGrid(int countIndex) {
    const auto found = collectionSideTabCountDic.find(selectTopTab + 1);
    if (found != collectionSideTabCountDic.end()) {
        std::vector<int>& counters = found->second;
        if (countIndex >= 0 && countIndex < static_cast<int>(counters.size())) {
            counters[countIndex] = static_cast<int>(std::ranges::count_if(grid->Records(), [](const auto& record) {
                const auto cell = std::dynamic_pointer_cast<CollectionSlotCellData>(record);
                // Filler cells have key 0 and never count.
                return cell && cell->key != 0 && cell->slotState == kClear;
            }));
        }
    }
    ActiveNotiImage(selectTopTab);
    if (found != collectionSideTabCountDic.end()) {
        // The kind tab's badge depends on all its groups, so it stays lit while another side tab
        // still has something to claim.
        SetShown(ValueAt(topTabNotiList, static_cast<std::size_t>(selectTopTab)), AnyAbove(found->second));
    }
}

// ---- Tabs ----

void UICollection_Knewledge::OnClickKnewledgeKindTab(Ref<Node> tab) {
    Play(SOUND_EFFECT::NO_34);
    if (!tab) return;
    // The sibling position is the kind index, so the tabs must stand under their parent in the
    // order of KnewledgeObjList.
    const int index = tab->SiblingIndex();
    for (int i = 0; i < static_cast<int>(KnewledgeObjList.size()); ++i) SetShown(KnewledgeObjList[i], i == index);
    // Set before any list is filled, as FillEquipment filters the gear by this tab.
    selectTopTab = index;

    for (int i = 0; i < static_cast<int>(EquipTypeOffObjList.size()); ++i) {
        // Mercenaries keep gear sides 0, 4 and 5, and pets keep 4 and 5. Sides 6 and 7 are settled
        // in the switch below.
        const bool hidden = (index == 1 && i >= 1 && i <= 3) || (index == 2 && i <= 3);
        SetShown(EquipTypeOffObjList[i], !hidden);
    }
    switch (index) {
        case 0:
            OnClickSideTab(EquipTypeOffObjList.at(0));
            SetShown(EquipTypeOffObjList.at(kMercenarySide), false);
            SetShown(EquipTypeOffObjList.at(kPetSide), false);
            break;
        case 1:
            OnClickSideTab(EquipTypeOffObjList.at(kMercenarySide));
            // Moves the mercenaries' own tab to the front of the row. This doesn't disturb the
            // selection, because OnClickSideTab finds a side tab by name in the list and not by
            // its sibling position.
            EquipTypeOffObjList.at(kMercenarySide)->SetSiblingIndex(0);
            SetShown(EquipTypeOffObjList.at(kMercenarySide), true);
            SetShown(EquipTypeOffObjList.at(kPetSide), false);
            break;
        case 2:
            OnClickSideTab(EquipTypeOffObjList.at(kPetSide));
            EquipTypeOffObjList.at(kPetSide)->SetSiblingIndex(0);
            SetShown(EquipTypeOffObjList.at(kPetSide), true);
            SetShown(EquipTypeOffObjList.at(kMercenarySide), false);
            break;
        default:
            // The remaining kinds have no side tabs and fill their list directly.
            for (const Ref<Node>& side : EquipTypeOffObjList) SetShown(side, false);
            if (index == kWorldTab) {
                FillWorlds();
            } else {
                FillEntries(RowsOf(index), index + 1);
            }
            break;
    }

    // The worlds are the last kind and have a grid of their own, so the two grids swap places
    // here.
    const bool isWorlds = index == static_cast<int>(KnewledgeObjList.size()) - 1;
    SetShown(subInfoObj, !isWorlds);
    SetShown(targetGridObj, !isWorlds);
    SetShown(worldGridObj, isWorlds);

    ActiveNotiImage(selectTopTab);
    // Runs after the side tabs have been shown, hidden and reordered, so that the row is laid out
    // from their final state.
    if (const Ref<Grid> sides = equipTypeGrid ? equipTypeGrid->Get<Grid>() : nullptr) sides->Reposition();
    if (grid) grid->ScrollToTop();
}

// Selects a side tab and fills the grid for it. A null button, or one whose name matches no side
// tab, keeps the current selection and fills it again.
void UICollection_Knewledge::OnClickSideTab(Ref<Node> button) {
    Play(SOUND_EFFECT::NO_34);
    if (button) {
        const auto same = std::ranges::find_if(
            EquipTypeOffObjList, [&](const Ref<Node>& side) { return side && side->Name() == button->Name(); });
        if (same != EquipTypeOffObjList.end()) selectSideTab = static_cast<int>(same - EquipTypeOffObjList.begin());
    }
    if (selectSideTab < kMercenarySide) {
        FillEquipment();
    } else if (selectSideTab == kMercenarySide) {
        FillEntries(RowsOf(1), ToInt(COLLECTION_DIFFERENT_TYPES::MERCENARY));
    } else {
        FillEntries(RowsOf(2), ToInt(COLLECTION_DIFFERENT_TYPES::PET));
    }
    for (int i = 0; i < static_cast<int>(EquipTypeTabOnObjList.size()); ++i) {
        SetShown(EquipTypeTabOnObjList[i], i == selectSideTab);
    }
}

// ---- Lists ----

const Rows& UICollection_Knewledge::RowsOf(int kindTab) {
    // Each kind has its own list of rows, filled on first use and returned as it stands from then
    // on. A list that came out empty is looked for again at the next call. The caller gets a
    // reference to the member itself, and an index out of range is clamped to the nearest kind.
    std::vector<const Knowledge*>* lists[kKindTabs] = {&itemList,    &merList,   &petList,  &skillList,
                                                       &monsterList, &relicList, &worldList};
    Rows& rows = *lists[std::clamp(kindTab, 0, kKindTabs - 1)];
    if (!rows.empty()) return rows;

    for (const Knowledge& row : Knowledge::data()) {
        if (row.Display != 1) continue;
        const int kind = row.Knowledg_Classification;
        const int group = row.Knowledg_Classification_W;
        bool fits = false;
        switch (kindTab) {
            // Tests the group alone, so this list mixes the gear of characters, mercenaries and
            // pets; FillEquipment separates them by job.
            case 0: fits = group >= 1 && group <= kEquipmentGroups; break;
            // Group 0 tells the mercenaries themselves from their gear, which has groups 1 to 6.
            // The pets follow the same rule.
            case 1: fits = kind == ToInt(COLLECTION_DIFFERENT_TYPES::MERCENARY) && group == 0; break;
            case 2: fits = kind == ToInt(COLLECTION_DIFFERENT_TYPES::PET) && group == 0; break;
            case 3: fits = kind == ToInt(COLLECTION_DIFFERENT_TYPES::SKILL); break;
            case 4: fits = kind == ToInt(COLLECTION_DIFFERENT_TYPES::MONSTER); break;
            case 5: fits = kind == ToInt(COLLECTION_DIFFERENT_TYPES::RELIC); break;
            default:
                fits = kind == ToInt(COLLECTION_DIFFERENT_TYPES::STAGE) &&
                       !UIWorldMapRenewal::IsWorldLocked(row.Knowledg_List_key / kWorldsPerKey);
                break;
        }
        if (fits) rows.push_back(&row);
    }
    return rows;
}

// Fills the grid with the gear of the current side tab that fits the current kind tab, as far as
// the account holds it or has it registered.
void UICollection_Knewledge::FillEquipment() {
    grid->Clear();
    const AccountManager& account = *AccountManager::Instance();
    const auto* items = ListOf(ToInt(COLLECTION_DIFFERENT_TYPES::ITEM));
    for (const Knowledge* row : RowsOf(0)) {
        const Tables::Item* item = Tables::Item::Get(row->Knowledg_List_key);
        // Item types count from 1, so side tab 2 shows type 3. A row whose item is missing from
        // the table is skipped.
        if (!item || item->ItemType != selectSideTab + 1 || !JobFits(selectTopTab, item->Job)) continue;

        const bool held = FindRecord(account.ItemList, &InvenItem::ItemKey, row->Knowledg_List_key) != nullptr;
        std::shared_ptr<CollectionData> registered;
        if (items) {
            // One entry can cover several items through listKey, so the search goes by the item
            // and not by the row's key. The comparison takes CLEAR and any state ranked above it,
            // and so depends on the order of COLLECTION_STATE.
            const auto found = std::ranges::find_if(*items, [&](const auto& entry) {
                return entry && entry->slotSate >= kClear &&
                       std::ranges::find(entry->listKey, row->Knowledg_List_key) != entry->listKey.end();
            });
            if (found != items->end()) registered = *found;
        }
        if (!held && !registered) continue;

        const auto cell = std::make_shared<CollectionSlotCellData>();
        cell->SetIndex(grid->Count());
        cell->key = row->key;
        cell->slotState = StateIn(ToInt(COLLECTION_DIFFERENT_TYPES::ITEM), row->key);
        // The entry that covers the item has the last word over the state recorded under the row's
        // own key.
        if (registered) cell->slotState = registered->slotSate;
        grid->Add(cell);
    }
    AddFillers();
    // Passes the group and not the side tab: on side tab 2 the counter at index 3 is recounted.
    SyncCurrentSideTabNotiFromGrid(selectSideTab + 1);
}

// Unlike the gear, each row gets a cell here, recorded or not; one without a record shows as ING.
void UICollection_Knewledge::FillEntries(const Rows& rows, int listNumber) {
    grid->Clear();
    for (const Knowledge* row : rows) {
        const auto cell = std::make_shared<CollectionSlotCellData>();
        cell->SetIndex(grid->Count());
        cell->key = row->key;
        cell->slotState = StateIn(listNumber, row->key);
        grid->Add(cell);
    }
    AddFillers();
}

void UICollection_Knewledge::FillWorlds() {
    worldGrid->Clear();
    for (const Knowledge* row : RowsOf(kWorldTab)) {
        const auto cell = std::make_shared<CollectionWorldCellData>();
        cell->SetIndex(worldGrid->Count());
        cell->stageKey = row->Knowledg_List_key;
        cell->key = row->key;
        cell->slotState = StateIn(ToInt(COLLECTION_DIFFERENT_TYPES::STAGE), row->key);
        worldGrid->Add(cell);
    }
    worldGrid->Refresh();
}

// Pads the grid with blank cells, first to a full screen and then to a full last row. With 5
// columns and 4 rows, 12 cells grow to 20, while 23 cells skip the first loop and grow to 25.
void UICollection_Knewledge::AddFillers() {
    // Keeps the remainder below from dividing by zero should the column count still be 0.
    const int columns = std::max(1, columnWidthCount);
    const auto addBlank = [this] {
        const auto blank = std::make_shared<CollectionSlotCellData>();
        blank->SetIndex(grid->Count());
        grid->Add(blank);
    };
    while (grid->Count() < columns * columnHeightCount) addBlank();
    while (grid->Count() % columns != 0) addBlank();
    grid->Refresh();
}

void UICollection_Knewledge::RefreshGrids() {
    if (worldGrid) worldGrid->Refresh();
    if (grid) grid->Refresh();
}

void UICollection_Knewledge::RefillFromRecords() {
    // The records are the truth; the cells follow them again, as a fresh fill of the current tab would.
    if (selectTopTab == kWorldTab) {
        FillWorlds();
    } else if (selectTopTab <= 2) {
        OnClickSideTab(ValueAt(EquipTypeOffObjList, static_cast<std::size_t>(selectSideTab)));
    } else {
        FillEntries(RowsOf(selectTopTab), selectTopTab + 1);
    }
}

// ---- Claims ----

void UICollection_Knewledge::GetReward(const std::vector<int>& keyList, const std::function<void()>& sucess) {
    // One claim runs at a time; the flag is held until the answer arrives or the call returns
    // without one. An empty list leaves before the flag is touched.
    if (isNetworking || keyList.empty()) return;
    isNetworking = true;
    // Taken before the request, so that the toast can compare the bonus from before the claim with
    // the one after it.
    const double snapshot = CollectionBonus::Snapshot();
    bool answered = false;

    // The keys and the caller's callback are copied, but `answered` is a local captured by
    // reference. That is valid because the callback runs within this call; a service that answered
    // later would need a flag that outlives this function.
    NetworkManager::Instance()->GetCollectionKnewledgeReward(keyList, [this, keyList, sucess, snapshot, &answered] {
        answered = true;
        CollectionBonus::ToastGainLater(snapshot);

        const Ref<UIItemResultPopup> result = UIItemResultPopup::Instance;
        std::vector<std::pair<int, std::int64_t>> rewards;
        for (const int key : keyList) {
            if (result) {
                result->SetText(
                    UiManager::GetText("UI_Collection_Knowledge_Reward_TITLE"),
                    UiManager::GetText(Format("UI_Collection_Knowledge_Reward_Explanation{0}", selectTopTab + 1)),
                    UiManager::GetText("UI_Collection_Knowledge_Reward_Announcement"));
            }
            const Knowledge* row = Knowledge::Get(key);
            if (!row) {
                Debug::LogErrorFormat("Collection_knowledge Table is Null Key : {0}", key);
                continue;
            }
            // Rewards of the same goods are merged into one entry: 100 and then 50 of goods 7
            // become a single 150.
            const auto same =
                std::ranges::find(rewards, row->Knowledge_Unlock_Reward, &std::pair<int, std::int64_t>::first);
            if (same != rewards.end()) {
                same->second += row->Knowledge_Unlock_Reward_Count;
            } else {
                rewards.emplace_back(row->Knowledge_Unlock_Reward, row->Knowledge_Unlock_Reward_Count);
            }
        }
        // The goods are credited whether or not there is a result popup to list them in.
        for (const auto& [goods, count] : rewards) {
            if (result) result->AddItem(goods, count);
            AccountManager::Instance()->AddGoods(goods, count);
        }
        NetworkManager::Instance()->RenewalGoods();

        Play(SOUND_EFFECT::NO_5);
        if (result && UiManager::Instance) UiManager::Instance->OpenPopup(result);
        Play(SOUND_EFFECT::NO_14);

        const auto found = collectionSideTabCountDic.find(selectTopTab + 1);
        if (found != collectionSideTabCountDic.end()) {
            // Gear is counted under its group, the side tab plus one, and everything else under
            // counter 0. Claiming 4 entries on side tab 3 takes 4 from the counter at index 4.
            const bool bySideTab = selectTopTab < 3 && selectSideTab != kMercenarySide && selectSideTab != kPetSide;
            const std::size_t counter = bySideTab ? static_cast<std::size_t>(selectSideTab + 1) : 0;
            if (counter < found->second.size()) found->second[counter] -= static_cast<int>(keyList.size());
            ActiveNotiImage(selectTopTab);
            SetShown(ValueAt(topTabNotiList, static_cast<std::size_t>(selectTopTab)), AnyAbove(found->second));
            ActiveCollectionTypeTabNotimg();
        }

        // Released before the caller's callback, which may then start another claim. The refresh
        // comes last, so changes that the callback makes to the cells are drawn too.
        isNetworking = false;
        if (sucess) sucess();
        RefreshGrids();
    });

    // The service answers before it returns, and not at all when no entry changed: a claim of entries that were
    // already rewarded, or that have no record of their own, would otherwise leave every later tap ignored.
    if (!answered) {
        isNetworking = false;
        // Rebuilds the cells, discarding the received marks that the claim-all had already set on
        // them. The count then has to be renewed before the badges are drawn from it.
        RefillFromRecords();
        CountClaimable();
        ActiveNotiImage(selectTopTab);
    }
}

// Claims what the grid shows, so on a gear tab just the current side tab is claimed. The worlds
// are gathered from the account's records instead of from cells.
void UICollection_Knewledge::OnClickAllRewardBtn() {
    std::vector<int> keys;
    if (selectTopTab < kWorldTab) {
        for (const auto& record : grid->Records()) {
            const auto cell = std::dynamic_pointer_cast<CollectionSlotCellData>(record);
            if (!cell || cell->key == 0 || cell->slotState != kClear) continue;
            keys.push_back(cell->key);
            // Marked ahead of the answer, so that the refresh after a successful claim draws the
            // cell as received.
            cell->slotState = kReceived;
        }
    } else if (const auto* worlds = ListOf(ToInt(COLLECTION_DIFFERENT_TYPES::STAGE))) {
        for (const auto& entry : *worlds) {
            if (entry && entry->slotSate == kClear) keys.push_back(entry->tbKey);
        }
    }
    // Counts the tap itself, even when nothing was there to claim.
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::GET_REWARD, kClaimAllGuideSubType, 1);
    }
    if (selectTopTab >= kFirstTabClearedByClaimAll) {
        SetShown(ValueAt(topTabNotiList, static_cast<std::size_t>(selectTopTab)), false);
    }
    GetReward(keys);
}

}  // namespace vorlane
