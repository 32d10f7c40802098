// The retained stats of every collection, summed from the records and the tables each time they are shown.

#include <algorithm>

#include "base/Enum.h"
#include "base/Format.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// A row's index leads to both its stat and its name: index 0 sums option 101 and is labelled with
// the text numbered 1001, index 1 takes 102 and 1002. The two series have to keep the same order.
constexpr int kFirstOption = 101;
constexpr int kFirstLabel = 1001;
// The kinds double as positions: the sibling index of a top tab is used directly as the kind, and
// SetValue picks its title format by it. Reordering the tabs means reordering these values and
// kFormats.
constexpr int kKnowledge = 0;
constexpr int kMemory = 1;
constexpr int kTruth = 2;
constexpr int kTitle = 3;
constexpr int kEnhance = 4;
// Knowledge keys from here up get no side tab in SideKeys, although AllSet still counts their
// records.
constexpr int kWorldList = 7;
constexpr int kOpenGuide = 14;
constexpr float kRowHeight = 40;

/// The buffs of one record's row, by its kind's table.
const std::vector<int>* BuffsOf(int kind, int key) {
    switch (kind) {
        case kKnowledge: {
            const auto* row = Tables::Collection_knowledge::Get(key);
            return row ? &row->Retained_Status_Count : nullptr;
        }
        case kMemory:
        case kTruth: {
            const auto* row = Tables::Collection_Combination::Get(key);
            return row ? &row->Retained_Status : nullptr;
        }
        case kTitle: {
            const auto* row = Tables::Collection_title::Get(key);
            return row ? &row->Title_Retained_status : nullptr;
        }
        default: return nullptr;
    }
}

// Without an existing SoundManager the tap is simply silent.
void Play() {
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(SOUND_EFFECT::NO_34);
}

}  // namespace

// ---- A row ----

Ref<CollectionOptionListSlot> CollectionOptionListSlot::Make(Ref<Node> parent, int index, float width) {
    const auto row = UiParts::ListRow(parent, Format("Stat{0}", index + 1), {0, 0, width, kRowHeight - 4});
    const Ref<CollectionOptionListSlot> slot = row->node->Add<CollectionOptionListSlot>();
    slot->index = index;
    slot->slotBg = row;
    slot->optionName = Theme::Caption(row, "Name", "", {-width / 4, 0, width / 2 - 24, 28}).Left();
    slot->optionValue = Theme::Body(row, "Value", "", {width / 4, 0, width / 2 - 24, 28}).Right().Tint(Theme::kGood);
    // The name depends only on the index, so it is set once here; Set and AllSet change just the
    // value.
    slot->optionName->SetText(UiManager::GetText(Format("Collection_Retenion_Effect_{0}", kFirstLabel + index)));
    return slot;
}

// Puts the two texts 12 in from the row's ends, at -188 and 188 for a width of 400. The widths of
// the texts stay as Make set them.
void CollectionOptionListSlot::UpdateSlotSize(float width) {
    UiElement::Of(slotBg->node)->SetWidth(width);
    optionName->node->SetLocalPosition({-width / 2 + 12, 0, 0});
    optionValue->node->SetLocalPosition({width / 2 - 12, 0, 0});
}

float CollectionOptionListSlot::GetColletionRetentionptionValue(
    int kind, const std::vector<std::shared_ptr<CollectionData>>& list, int option) {
    float sum = 0;
    for (const auto& record : list) {
        // Missing records and those whose slotSate is zero or below add nothing.
        if (!record || record->slotSate <= 0) continue;
        const std::vector<int>* buffs = BuffsOf(kind, record->tbKey);
        if (!buffs) continue;
        for (const int key : *buffs) {
            const Tables::BuffData* buff = Tables::BuffData::Get(key);
            // Only the first entry of Buff_List decides which stat a buff belongs to, and only the
            // first coefficient counts. The emptiness tests have to come before the indexing. A
            // buff listed by two records is added twice.
            if (buff && !buff->Buff_List.empty() && buff->Buff_List[0] == option && !buff->coefficientMax.empty()) {
                sum += buff->coefficientMax[0];
            }
        }
    }
    return sum;
}

float CollectionOptionListSlot::GetColletionRetentionptionValue(
    int kind, const OrderedMap<int, std::vector<std::shared_ptr<CollectionData>>>& map, int option) {
    float sum = 0;
    // Adds up all the lists, whatever their key; this is what the totals of AllSet use, while Set
    // looks at one list.
    for (const auto& [key, list] : map) sum += GetColletionRetentionptionValue(kind, list, option);
    return sum;
}

// Unlike the other kinds, no slotSate is tested: each record with a table row counts, and its
// value grows with its enhanceCount.
float CollectionOptionListSlot::GetCollectionEnhanceValue(
    const std::vector<std::shared_ptr<CollectionEnhanceData>>& list, int option) {
    float sum = 0;
    for (const auto& record : list) {
        // A null record gives a null row, so the test below covers both and record can be read
        // further down.
        const auto* row = record ? Tables::Collection_Enhance::Get(record->CollectionKey) : nullptr;
        if (!row) continue;
        for (const int key : row->Retained_Enhance_Status) {
            const Tables::BuffData* buff = Tables::BuffData::Get(key);
            if (!buff || buff->Buff_List.empty() || buff->Buff_List[0] != option || buff->coefficientMax.empty())
                continue;
            const int step = buff->AddcoefficientValue.empty() ? 0 : buff->AddcoefficientValue[0];
            // Base plus one step per enhancement: a coefficient of 10, a step of 2 and a count of
            // 3 give 16. Without a step entry the base alone counts.
            sum += buff->coefficientMax[0] + static_cast<float>(step * record->enhanceCount);
        }
    }
    return sum;
}

float CollectionOptionListSlot::GetCollectionEnhanceValue(
    const OrderedMap<int, std::vector<std::shared_ptr<CollectionEnhanceData>>>& map, int option) {
    float sum = 0;
    for (const auto& [key, list] : map) sum += GetCollectionEnhanceValue(list, option);
    return sum;
}

// Shows the sum for one classification. The key picks a list in the account's map; titles are one
// flat list, so for them the key is ignored. A key that isn't in the map, or an unknown kind,
// shows 0.
void CollectionOptionListSlot::Set(int kind, int key) {
    const AccountManager& account = *AccountManager::Instance();
    const int option = kFirstOption + index;
    type = kind;
    float sum = 0;
    switch (kind) {
        case kKnowledge:
        case kMemory:
        case kTruth: {
            const auto& map = kind == kKnowledge ? account.collectionKnowledgeDic
                              : kind == kMemory  ? account.collectionMemoryDic
                                                 : account.collectionTruthDic;
            // Find leaves the account's map as it is, so looking up an absent key adds no empty
            // list.
            if (const auto* list = map.Find(key)) sum = GetColletionRetentionptionValue(kind, *list, option);
            break;
        }
        case kTitle: sum = GetColletionRetentionptionValue(kTitle, account.collectionTitleList, option); break;
        case kEnhance:
            if (const auto* list = account.collectionEnhanceDic.Find(key))
                sum = GetCollectionEnhanceValue(*list, option);
            break;
        default: break;
    }
    optionValue->SetText(Format("{0:#,0}", sum));
}

// The total over all kinds, including world records that no side tab leads to, so it can exceed
// the sum of what the tabs show.
void CollectionOptionListSlot::AllSet() {
    const AccountManager& account = *AccountManager::Instance();
    const int option = kFirstOption + index;
    const float sum = GetColletionRetentionptionValue(kKnowledge, account.collectionKnowledgeDic, option) +
                      GetColletionRetentionptionValue(kMemory, account.collectionMemoryDic, option) +
                      GetColletionRetentionptionValue(kTruth, account.collectionTruthDic, option) +
                      GetColletionRetentionptionValue(kTitle, account.collectionTitleList, option) +
                      GetCollectionEnhanceValue(account.collectionEnhanceDic, option);
    optionValue->SetText(Format("{0:#,0}", sum));
}

// ---- The popup ----

void UICollectionRetentionEffect::PopupOpen() {
    UiManager::Instance->CloseAllPopup();
    SetActiveChildObj(true);
    // Set after CloseAllPopup, because PopupClose in this class puts PopupType back to NONE and a
    // close that came later would undo it.
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::COLLECTION;
    Arrange();
    // topTabObj holds the marks inside the tabs, so the parent of the first mark is the first tab,
    // the node that a tap would pass. Opening therefore takes the same path as tapping the first
    // kind.
    OnClickCollectionKindTab(topTabObj.at(0)->Parent());
    SetAllValue();
    ActiveCollectionTypeTabNotimg();
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, kOpenGuide, 1);
    }
}

void UICollectionRetentionEffect::PopupClose() {
    if (UiManager::Instance) UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    SetActiveChildObj(false);
}

void UICollectionRetentionEffect::OnClickCollectionKindTab(Ref<Node> tab) {
    Play();
    if (tab) SetCollectionTypeTabObj(tab->SiblingIndex());
}

// The classifications that can have a side tab for the current kind, in the order of the map.
// OnClickSideTab finds a key by its position here, so the order has to match that of the tabs.
// Titles yield an empty list.
std::vector<int> UICollectionRetentionEffect::SideKeys() const {
    const AccountManager& account = *AccountManager::Instance();
    std::vector<int> keys;
    const auto collect = [&keys](const auto& map) {
        for (const auto& [key, list] : map) keys.push_back(key);
    };
    switch (subCollectionType) {
        case kKnowledge:
            for (const auto& [key, list] : account.collectionKnowledgeDic) {
                if (key < kWorldList) keys.push_back(key);
            }
            break;
        case kMemory: collect(account.collectionMemoryDic); break;
        case kTruth: collect(account.collectionTruthDic); break;
        case kEnhance: collect(account.collectionEnhanceDic); break;
        default: break;
    }
    return keys;
}

void UICollectionRetentionEffect::SetCollectionTypeTabObj(int kind) {
    for (int i = 0; i < static_cast<int>(topTabObj.size()); ++i) SetShown(topTabObj[i], i == kind);
    curCount = 0;
    // Has to be set before OnClickSideTab and SideKeys run, since both read it to choose the map.
    subCollectionType = kind;
    if (kind == kTitle) {
        for (const Ref<Node>& side : sideTabOffObj) SetShown(side, false);
        SetValue(kTitle, 0);
        return;
    }
    OnClickSideTab(sideTabOffObj.at(0));
    const std::vector<int> keys = SideKeys();
    // When the first tab is hidden, OnClickSideTab returns before showing values; this call then
    // still fills the rows from the first key there is.
    if (!keys.empty()) SetValue(kind, keys.front());
}

// Refreshes which side tabs are shown and what they say, then lights the tapped one and shows its
// values. With a null tab it stops after the refresh, leaving no tab lit.
void UICollectionRetentionEffect::OnClickSideTab(Ref<Node> tab) {
    Play();
    const std::vector<int> keys = SideKeys();
    // The truths keep their classifications from 101 on; their tabs are counted from 1.
    const int offset = subCollectionType == kTruth ? 100 : 0;
    const std::string format = subCollectionType == kTruth ? "UI_Collection_Combination_T_Classification{0}"
                                                           : "UI_Collection_Knowledge_Classification{0}";
    // Only a tab that is shown is labelled: the classifications of a kind may be fewer than the tabs (the truths
    // have five), and a hidden tab has no text of its own.
    for (int p = 0; p < static_cast<int>(sideTabOffObj.size()); ++p) {
        const int n = p + 1;
        // Tab p stands for key p + 1, or p + 101 for the truths: the first truth tab is shown if
        // key 101 exists, and its label ends in 1.
        const bool shown = std::ranges::find(keys, n + offset) != keys.end();
        SetShown(sideTabOffObj[p], shown);
        SetShown(sideTabOnObj[p], false);
        const Ref<Node> label = sideTabOffObj[p]->Find("Label");
        if (label) label->Get<Label>()->SetText(shown ? UiManager::GetText(Format(format, n)) : "");
    }
    if (!tab) return;
    const int tapped = tab->SiblingIndex();
    // A hidden tab stands for no classification: it is neither lit nor lets the key of a tab before it be shown.
    if (tapped < 0 || tapped >= static_cast<int>(sideTabOffObj.size()) || !sideTabOffObj[tapped]->ActiveSelf()) return;
    SetShown(sideTabOnObj[tapped], true);
    // Hidden tabs have no key, so the shown tabs up to the tapped one are counted to find it. With
    // keys 1, 3 and 4, tapping the third tab counts 2 shown tabs and takes keys[1], which is 3.
    int visible = 0;
    for (int p = 0; p <= tapped; ++p) {
        visible += sideTabOffObj[p]->ActiveSelf();
    }
    if (visible >= 1 && visible <= static_cast<int>(keys.size())) SetValue(subCollectionType, keys[visible - 1]);
}

void UICollectionRetentionEffect::SetValue(int kind, int key) {
    static constexpr const char* kFormats[] = {
        "UI_Collection_Retention_Stat_Knowledge{0}", "UI_Collection_Retention_Stat_Combination{0}",
        "UI_Collection_Retention_Stat_T_Combination{0}", "UI_Collection_Retention_Stat_TITLE1",
        "UI_Collection_Retention_Stat_E_Combination{0}"};
    // Only the title uses the reduced number, 101 becoming 1. The rows below get the key
    // unchanged, because the account's maps are searched by it.
    const int shown = key > 100 ? key - 100 : key;
    currentCollectionTitleText->SetText(kind >= 0 && kind < 5 ? UiManager::GetText(Format(kFormats[kind], shown)) : "");
    for (const Ref<CollectionOptionListSlot>& row : collectionOptionListSlots) row->Set(kind, key);
}

// Called when the popup opens and not on a change of tab, since the totals don't depend on the
// chosen kind or classification.
void UICollectionRetentionEffect::SetAllValue() {
    for (const Ref<CollectionOptionListSlot>& row : allCollectionOptionListSlots) row->AllSet();
}

}  // namespace vorlane
