// The achievements of the collections: ladders of tiers by kind, each claimed once and in order.

#include <algorithm>
#include <map>

#include "base/Enum.h"
#include "base/Format.h"
#include "base/Random.h"
#include "game/actions/NetworkManager.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/StatusCells.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Arrange in the layout code remakes the ladders with a literal 7, so the two numbers must change
// together.
constexpr int kKinds = 7;
constexpr int kAllRewardGuide = 13;
constexpr int kLastGoods = 8;
// Pitch of the tier grid. The card inside is 8 smaller in both directions, which leaves the space
// between neighbours.
constexpr Vec2 kTier{132, 200};

void Play(SOUND_EFFECT effect) {
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(effect);
}

// Opens the result popup with whatever items were added to it, so callers run AddItem first.
// Without the popup or the UiManager it does nothing.
void ShowResult() {
    const Ref<UIItemResultPopup> result = UIItemResultPopup::Instance;
    if (!result || !UiManager::Instance) return;
    result->SetText(UiManager::GetText("Ui_PassPackage_Attendance_Reward_Info"), "",
                    UiManager::GetText("GuideMission_Completion"));
    UiManager::Instance->OpenPopup(result);
    Play(SOUND_EFFECT::NO_5);
    Play(SOUND_EFFECT::NO_14);
}

// Tab 1 reads the memory counts and any other value the knowledge counts. Subtypes start at 1, so
// the count for subtype s is at s - 1, and callers check that range themselves.
const std::vector<int>& ClaimedCounts(int tab) {
    const AccountManager& account = *AccountManager::Instance();
    return tab == 1 ? account.memoryCollectionStatus : account.knowledgeCollectionStatus;
}

}  // namespace

// Derives a tier's state from the account. Positions below the claimed count are RECEIVED;
// otherwise the received entries of the subtype are counted against the goal. With 2 tiers
// claimed, positions 0 and 1 are RECEIVED, and position 2 with goal 30 is CLEAR at 30 entries and
// ING at 29. Whether the tier before has been claimed is not looked at here; the cells check that.
COLLECTION_STATE UICollectionStatus::TierState(int tab, int subtype, int position, int goal) {
    if (tab != 0 && tab != 1) return COLLECTION_STATE::ING;
    const AccountManager& account = *AccountManager::Instance();
    const std::vector<int>& claimed = ClaimedCounts(tab);
    // A subtype outside the saved vector counts as having no claimed tiers.
    const int claimedCount = subtype >= 1 && subtype <= static_cast<int>(claimed.size()) ? claimed[subtype - 1] : 0;
    if (position < claimedCount) return COLLECTION_STATE::RECEIVED;
    const auto& records = tab == 1 ? account.collectionMemoryDic : account.collectionKnowledgeDic;
    const auto* list = records.Find(subtype);
    if (!list) return COLLECTION_STATE::ING;
    // RECEIVED here describes a collection entry, not a tier; both use the same enum. Null entries
    // are not counted.
    const auto done = std::ranges::count_if(
        *list, [](const auto& entry) { return entry && entry->slotSate == ToInt(COLLECTION_STATE::RECEIVED); });
    return done >= goal ? COLLECTION_STATE::CLEAR : COLLECTION_STATE::ING;
}

// ---- A kind's ladder ----

Ref<CollectionStatusSlot> CollectionStatusSlot::Make(Ref<Node> parent, int subtype, float width) {
    // The height comes to 272 and has to agree with kBlockHeight in the layout code, which is the
    // grid's cell height for these cards.
    const auto card = Theme::Card(parent, Format("Kind{0}", subtype), {0, 0, width, kTier.y + 72});
    const Ref<CollectionStatusSlot> block = card->node->Add<CollectionStatusSlot>();
    block->index = subtype;
    block->slotBg = card;
    block->currentAchieveTxt = Theme::Body(card, "Header", "", {0, 0, width - 48, 56}).Font(20).Tint(Theme::kTitle);
    // The tier list takes its width here, and UpdateSlotSize does not change it. That is why a new
    // width calls for a new ladder.
    block->grid =
        Theme::RecyclingList(card, "Tiers", {0, -28, width - 32, kTier.y + 8}, kTier, Theme::Scroll::Horizontal);
    block->grid->SetCellFactory([](Ref<Node> list) { return CollectionStatusRewardSlot::Make(list); });
    block->UpdateSlotSize(width);
    return block;
}

void CollectionStatusSlot::UpdateSlotSize(float width) {
    UiElement::Of(slotBg->node)->SetSize({width, kTier.y + 72});
    currentAchieveTxt->node->SetLocalPosition({0, (kTier.y + 72) / 2 - 32, 0});
}

// Fills the ladder for one tab, dropping the records of the previous one. A tier's position is its
// order among the matching table rows, and TierState compares that position with the claimed
// count, so the rows must stand in claiming order.
void CollectionStatusSlot::CreateSlot(int tab) {
    type = tab;
    grid->Clear();
    collecterList.clear();
    for (const Tables::Collector& row : Tables::Collector::data()) {
        // Table classifications start at 1 while tabs start at 0, so tab 0 takes rows of
        // classification 1.
        if (row.CollectorClassification_W == index && row.CollectorClassification == tab + 1)
            collecterList.push_back(&row);
    }
    for (std::size_t i = 0; i < collecterList.size(); ++i) {
        const auto record = std::make_shared<CollectionStatusRewardCellData>();
        record->SetIndex(static_cast<int>(i));
        record->parent = this;
        record->maintype = tab == 1 ? COLLECTION_TYPE::MEMORY : COLLECTION_TYPE::KNOWLEDGE;
        record->subtype = index;
        // Set on every record, including tiers scrolled out of view, because the bulk claim and
        // the check on the preceding tier read the state from the record.
        record->slotState =
            UICollectionStatus::TierState(tab, index, static_cast<int>(i), collecterList[i]->CollectorGoal);
        grid->Add(record);
    }
    grid->Refresh();
    UpdateData();
}

// Redraws the tiers and the header from the existing records; CreateSlot is the one that rebuilds
// them.
void CollectionStatusSlot::Refresh() {
    grid->Refresh();
    UpdateData();
}

// Formats in two passes: first the index goes into the wording key, then the counts into the
// wording and its added second line. Index 3 on tab 1 looks up
// UI_Collection_Status_Achievement_Combination3, and 2 claimed tiers out of 10 end in 2/10.
void CollectionStatusSlot::UpdateData() {
    const std::string key =
        type == 1 ? "UI_Collection_Status_Achievement_Combination{0}" : "UI_Collection_Status_Achievement_Knowledge{0}";
    const std::vector<int>& claimed = ClaimedCounts(type);
    const int count = index >= 1 && index <= static_cast<int>(claimed.size()) ? claimed[index - 1] : 0;
    currentAchieveTxt->SetText(
        Format(UiManager::GetText(Format(key, index)) + "\n{0}/{1}", count, collecterList.size()));
}

// ---- A tier ----

Ref<CollectionStatusRewardSlot> CollectionStatusRewardSlot::Make(Ref<Node> parent) {
    const auto card = Theme::Inset(parent, "Tier", {0, 0, kTier.x - 8, kTier.y - 8});
    const Ref<CollectionStatusRewardSlot> cell = card->node->Add<CollectionStatusRewardSlot>();
    cell->achiveCountText = Theme::Caption(card, "Goal", "", {0, 76, kTier.x - 16, 26});
    cell->itemSlot = ItemSlot::Create(card, "Reward", {0, 14}, 72);
    // The check mark and the claim button overlap at the foot of the card; UpdateData shows at
    // most one of them.
    cell->CheckMark = Theme::Icon(card, "Check", "ui_check", {0, -54}, 36).Hidden();
    cell->rewardBtn = Theme::MainButton(card, "Claim", "UI_Collection_Status_Claim"_key, {0, -58, kTier.x - 24, 48},
                                        CLICK_ON(cell, OnClickGetRewardButton));
    return cell;
}

// Binds a recycled cell to a record, so whatever depends on the tier has to be set again here.
void CollectionStatusRewardSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*position*/) {
    // A record of another type gives null, which also makes a click on the cell do nothing.
    data = std::dynamic_pointer_cast<CollectionStatusRewardCellData>(cellData);
    if (!data || !data->parent) return;
    index = data->Index();
    const CollectionStatusSlot& block = *data->parent;
    if (index < 0 || index >= static_cast<int>(block.collecterList.size())) return;
    const Tables::Collector& tier = *block.collecterList[index];
    node->SetName(Format("Tier{0}", index + 1));

    if (const Tables::Reward* reward = Tables::Reward::Get(tier.CollectorRewards_Key)) {
        for (std::size_t i = 0; i < reward->ItemKey.size(); ++i) {
            rewardKey = reward->ItemKey[i];
            rewardCount = i < reward->ItemQty.size() ? reward->ItemQty[i] : 0;
            itemSlot->SetReward(rewardKey, rewardCount);
        }
    } else {
        Debug::LogErrorFormat("RewardTable is Null Key : {0}", tier.CollectorRewards_Key);
    }
    achiveCountText->SetText(Format(UiManager::GetText("UI_Collection_CompensationCount"), tier.CollectorGoal));
    const int tab = data->maintype == COLLECTION_TYPE::MEMORY ? 1 : 0;
    // The state is worked out afresh and stored in the record, where the next tier's cell and the
    // click handler find it.
    data->slotState = UICollectionStatus::TierState(tab, data->subtype, index, tier.CollectorGoal);
    SetShown(CheckMark, data->slotState == COLLECTION_STATE::RECEIVED);
    SetShown(rewardBtn, data->slotState == COLLECTION_STATE::CLEAR);

    // A tier can be claimed once the one before it is RECEIVED. If tiers 0 and 1 are both CLEAR,
    // both show the button, but that of tier 1 stays grey until tier 0 is claimed.
    const auto before = index > 0 ? block.grid->RecordAt<CollectionStatusRewardCellData>(index - 1) : nullptr;
    const bool next = index == 0 || (before && before->slotState == COLLECTION_STATE::RECEIVED);
    rewardBtn->SetGreyed(!next);
}

// Claims this one tier. The order and state are checked again here rather than relying on the
// greyed button.
void CollectionStatusRewardSlot::OnClickGetRewardButton() {
    const Ref<UIItemResultPopup> result = UIItemResultPopup::Instance;
    const Ref<UICollectionStatus> popup = UICollectionStatus::Instance;
    if ((result && result->IsShowing) || !data || !data->parent || !popup) return;
    if (data->slotState == COLLECTION_STATE::ING) return;
    const CollectionStatusSlot& block = *data->parent;
    if (index > 0) {
        const auto before = block.grid->RecordAt<CollectionStatusRewardCellData>(index - 1);
        if (!before || before->slotState != COLLECTION_STATE::RECEIVED) return;
    }
    if (data->slotState != COLLECTION_STATE::CLEAR) return;
    const int tab = data->maintype == COLLECTION_TYPE::MEMORY ? 1 : 0;
    const std::vector<int>& claimed = ClaimedCounts(tab);
    // The account may already count this tier while the record still says CLEAR. A count of 3
    // covers position 2, so the cell is marked as received and nothing is paid again.
    if (data->subtype >= 1 && data->subtype <= static_cast<int>(claimed.size()) && claimed[data->subtype - 1] > index) {
        data->slotState = COLLECTION_STATE::RECEIVED;
        SetShown(CheckMark, true);
        SetShown(rewardBtn, false);
        return;
    }
    // The popup's flag is shared by all cells and by the bulk claim, so one claim shuts out the
    // others while it runs.
    if (isNetworking || popup->isNetworking) return;
    isNetworking = popup->isNetworking = true;

    // Taken as copies because the Refresh in the callback can bind this cell to another record and
    // change rewardKey and rewardCount before the goods are added.
    const auto record = data;
    const int key = rewardKey;
    const int count = rewardCount;
    const Ref<CollectionStatusRewardSlot> self(this);
    // The service numbers the kinds from 1, as the table does: 1 for knowledge, 2 for memory.
    NetworkManager::Instance()->GetCollectionStatusReward(tab + 1, record->subtype, index, [self, record, key, count] {
        record->slotState = COLLECTION_STATE::RECEIVED;
        // A cell that is bound again asks TierState, so the account's claimed count decides what
        // it shows.
        if (record->parent) record->parent->Refresh();
        if (self) {
            SetShown(self->CheckMark, true);
            SetShown(self->rewardBtn, false);
        }
        AccountManager::Instance()->AddGoods(key, count);
        NetworkManager::Instance()->RenewalGoods();
        // Must come before ShowResult, which opens the popup on the items added so far.
        if (UIItemResultPopup::Instance) UIItemResultPopup::Instance->AddItem(key, count);
        ShowResult();
        if (const Ref<UICollectionStatus> status = UICollectionStatus::Instance) {
            status->ActiveCollectionTypeTabNotimg();
            status->isNetworking = false;
        }
        if (self) self->isNetworking = false;
    });
    // The service answers before it returns; nothing may stay busy when it does not.
    isNetworking = popup->isNetworking = false;
}

// ---- The popup ----

void UICollectionStatus::CreateSlot(int kinds) {
    // Arrange runs first because it sets blockWidth, which the new ladders are made with.
    Arrange();
    // Ladders are made on the first opening and refilled on later ones, so kinds has no effect
    // once the list is filled.
    if (slotList.empty()) {
        for (int subtype = 1; subtype <= kinds; ++subtype) {
            slotList.push_back(CollectionStatusSlot::Make(grid->node, subtype, blockWidth));
        }
    }
    for (const Ref<CollectionStatusSlot>& block : slotList) block->CreateSlot(tab);
    grid->Reposition();
}

void UICollectionStatus::RefreshRewardGrids() {
    for (const Ref<CollectionStatusSlot>& block : slotList) {
        if (block) block->Refresh();
    }
}

void UICollectionStatus::PopupOpen() {
    // Comes before PopupType is set, since a popup that closes may reset it to NONE, as PopupClose
    // here does.
    UiManager::Instance->CloseAllPopup();
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::COLLECTION;
    SetActiveChildObj(true);
    tab = 0;
    CreateSlot(kKinds);
    for (int i = 0; i < static_cast<int>(topTabObj.size()); ++i) SetShown(topTabObj[i], i == tab);
    ActiveCollectionTypeTabNotimg();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
}

void UICollectionStatus::PopupClose() {
    if (UiManager::Instance) UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    SetActiveChildObj(false);
}

void UICollectionStatus::OnClickTopTab(Ref<Node> tabButton) {
    if (!tabButton) return;
    // The button's place in the row is the tab number, so tabRow must hold just the tabs,
    // knowledge first.
    tab = tabButton->SiblingIndex();
    for (int i = 0; i < static_cast<int>(topTabObj.size()); ++i) SetShown(topTabObj[i], i == tab);
    for (const Ref<CollectionStatusSlot>& block : slotList) block->CreateSlot(tab);
}

void UICollectionStatus::OnClickGetAllRewardButton() {
    if (isNetworking) return;
    isNetworking = true;
    // The tiers' marks and the goods that they pay land together.
    const auto whole = SaveTransaction::Scope();
    // Sums the winnings by item key over all ladders. The map sorts by key, so wonOrder keeps the
    // order in which the keys were first won.
    std::map<int, std::int64_t> won;
    std::vector<int> wonOrder;
    for (const Ref<CollectionStatusSlot>& block : slotList) {
        const auto& records = block->grid->Records();
        // Finds the first and last CLEAR tier. With one tier claimed, goals 10, 20, 30 and 40 and
        // 30 entries received, these are positions 1 and 2. The whole span is then paid, which
        // relies on goals that do not fall along the ladder.
        int first = -1;
        int last = -1;
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            const auto record = std::dynamic_pointer_cast<CollectionStatusRewardCellData>(records[i]);
            if (record && record->slotState == COLLECTION_STATE::CLEAR) {
                if (first < 0) first = i;
                last = i;
            }
        }
        if (first < 0) continue;
        for (int i = first; i <= last; ++i) {
            const Tables::Reward* reward = Tables::Reward::Get(block->collecterList.at(i)->CollectorRewards_Key);
            if (!reward) continue;
            for (std::size_t item = 0; item < reward->ItemKey.size(); ++item) {
                const float rate = item < reward->ItemRate.size() ? reward->ItemRate[item] : 0;
                // An item is won when its rate is above the roll: rate 25 wins on 10 and misses on
                // 25. A missing rate counts as 0 and never wins.
                if (rate <= Random::Range(0.f, 100.f)) continue;
                const int key = reward->ItemKey[item];
                if (!won.contains(key)) wonOrder.push_back(key);
                won[key] += item < reward->ItemQty.size() ? reward->ItemQty[item] : 0;
            }
        }
        const int mainType = block->type == 1 ? 2 : 1;
        // One request per ladder carries just the last position, and its callback marks the whole
        // span.
        NetworkManager::Instance()->GetCollectionStatusReward(mainType, block->index, last, [block, first, last] {
            for (int i = first; i <= last; ++i) {
                const auto record = block->grid->RecordAt<CollectionStatusRewardCellData>(i);
                if (!record) continue;
                // Each record is replaced by a new one at the same index, so the positions of the
                // following tiers do not shift during the loop.
                auto received = std::make_shared<CollectionStatusRewardCellData>();
                received->SetIndex(i);
                received->GetRewardChangeData(*record);
                block->grid->Remove(record);
                block->grid->Insert(i, received);
            }
            block->Refresh();
        });
    }
    isNetworking = false;
    // With nothing won, the popup, the goods refresh and the guide count are all skipped, though
    // the tiers may have been claimed.
    if (wonOrder.empty()) return;

    for (const int key : wonOrder) {
        if (UIItemResultPopup::Instance) UIItemResultPopup::Instance->AddItem(key, won[key]);
        // The popup lists all the winnings, while AddGoods is called here for keys 1 to 8.
        if (key >= 1 && key <= kLastGoods) AccountManager::Instance()->AddGoods(key, won[key]);
    }
    NetworkManager::Instance()->RenewalGoods();
    ShowResult();
    ActiveCollectionTypeTabNotimg();
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::GET_REWARD, kAllRewardGuide, 1);
    }
}

}  // namespace vorlane
