// What each layout of a product card adds to the common card.

#include "game/content/shop/BMSlotTypes.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/cosmetics/CostumeSpecialEffects.h"
#include "game/content/shop/BMRewardRemote.h"
#include "game/content/shop/MileageEventConfig.h"
#include "game/content/shop/MonthlyPassSlotUi.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/GuildPackage.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

// This item is shown on the card's mileage plate and gets no cell in the item strip.
constexpr int kMileageItem = 8;
constexpr int kMonsterPassType = 3;
constexpr float kItemCellSize = 72;

// The badge shows from an efficiency of 1 upwards. Below that it is hidden and its old text is
// left in place.
void ShowValueBadge(const Ref<Node>& badge, const Ref<Label>& value, const Tables::BM& row) {
    if (!badge) return;
    badge->SetActive(row.BM_Efficiency >= 1);
    if (value && row.BM_Efficiency >= 1)
        value->SetText(Utility::FmtSafe(Utility::GetText("UI_Store_Description2"), row.BM_Efficiency));
}

/// The mileage plate of a card: as built for the amount alone, and wider and taller while the mileage event's two
/// lines are in it, so that they read at full size. It keeps its right edge, or its centre under a wide card's picture.
void FitMileagePlate(const Ref<Label>& count) {
    constexpr Vec2 kPlain{104, 36};
    constexpr Vec2 kEvent{184, 60};
    constexpr float kIconSize = 28;
    constexpr float kPad = 6;
    if (!count || !count->node->Parent()) return;
    const Ref<Node> plate = count->node->Parent();
    const Ref<UiElement> box = UiElement::Of(plate);
    // The label's line limit tells which form is in use, so this has to run after
    // MileageEventConfig::SetShopMileage has set the label up.
    const Vec2 size = count->MaxLines() > 1 ? kEvent : kPlain;
    const Vec2 was = box->Size();
    if (was != size) {
        const bool rightAligned = plate->LocalPosition().x > 0;
        // Moving the centre by half the change in width holds the right edge. On the tall card,
        // going from 104 to 184 moves x from 84 to 44, and the edge stays at 84 + 52 = 44 + 92 =
        // 136. On the small card x goes from 52 to 12, still positive, so the way back is also
        // taken as right-aligned.
        const float shift = rightAligned ? (was.x - size.x) / 2 : 0;
        plate->SetLocalPosition(plate->LocalPosition() + Vec3(shift, 0, 0));
        box->SetSize(size);
    }
    // The event's rules set the label's own size on every refresh: it is fitted to the plate each time.
    if (const Ref<Node> icon = plate->Find("Icon")) icon->SetLocalPosition({-size.x / 2 + kPad + kIconSize / 2, 0, 0});
    // The label gets what the icon and three pads leave: 104 - 12 - 28 - 6 = 58 on the plain plate
    // and 138 on the event one.
    const float labelW = size.x - 2 * kPad - kIconSize - kPad;
    count->SetSize(labelW, size.y - 6);
    count->node->SetLocalPosition({size.x / 2 - kPad - labelW / 2, 0, 0});
}

/// Fills the item strip once: a refresh finds it full and leaves it.
void FillRewardCells(BMSlotBase& card, const Ref<Grid>& grid, bool labelled, bool skipEmptyKeys) {
    const Tables::BM* row = card.BmTables;
    // The test is on the number of cells, not on the product: once the strip has a cell, later
    // changes to the reward rows do not reach it, and the mileage plate is not set from here
    // either. A product that holds only mileage leaves the strip empty, so it passes through again
    // on each refresh.
    if (!row || !grid || grid->node->ChildCount() > 0) return;
    for (const std::string& rewardKey : row->BM_Rewards) {
        const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
        if (!reward) continue;
        // Keys and amounts are parallel lists; an entry without its partner is ignored.
        for (std::size_t j = 0; j < reward->ItemKey.size() && j < reward->ItemQty.size(); ++j) {
            const int item = reward->ItemKey[j];
            const int qty = reward->ItemQty[j];
            if (skipEmptyKeys && item <= 0) continue;
            if (item == kMileageItem) {
                MileageEventConfig::SetShopMileage(card.BMMileageCount, qty, row->key, row->BM_PID);
                FitMileagePlate(card.BMMileageCount);
                continue;
            }
            std::string label;
            if (labelled && row->BM_Type == kMonsterPassType) {
                // Reward_Types may be shorter than the item list, and an item without a type gets
                // the ordinary label. Bonus items that BMRewardRemote adds to a typed row carry
                // type 1, so on a pass they come under the premium label.
                const bool premium = j < reward->Reward_Types.size() && reward->Reward_Types[j] == 1;
                label = Utility::GetText(premium ? "UI_Store_Buy_MunsleyRewards_Label" : "UI_Dungeon_Tap1");
            }
            // The name takes the current number of children, which gives Item0, Item1 and so on,
            // running on across several reward rows.
            const Ref<ItemSlot> cell =
                ItemSlot::Create(grid, Format("Item{0}", grid->node->ChildCount()), {}, kItemCellSize);
            cell->SetTouchable(false);
            cell->SetSlotInfo(item, qty, label);
        }
        grid->Reposition();
    }
}

/// The first costume among the product's items, in reward and item order.
const Tables::CostumeItem* CostumeOf(const Tables::BM& row) {
    for (const std::string& rewardKey : row.BM_Rewards)
        if (const Tables::Reward* reward = Tables::Reward::Get(rewardKey))
            for (const int item : reward->ItemKey)
                if (const Tables::CostumeItem* costume = Tables::CostumeItem::Get(item)) return costume;
    return nullptr;
}

/// The first wing among the product's items.
const Tables::Item* WingOf(const Tables::BM& row) {
    for (const std::string& rewardKey : row.BM_Rewards)
        if (const Tables::Reward* reward = Tables::Reward::Get(rewardKey))
            for (const int item : reward->ItemKey)
                if (const Tables::Item* found = Tables::Item::Get(item);
                    found && found->ItemType == static_cast<int>(ITEM_TYPE::WING))
                    return found;
    return nullptr;
}

// A record in the list is not enough, since it also needs isGet. Without an account the answer is
// no, and the card is not marked as owned.
bool OwnsCostume(int costumeKey) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    return std::ranges::any_of(account->CostumeList,
                               [&](const auto& owned) { return owned && owned->key == costumeKey && owned->isGet; });
}

// A wing in the bag counts only while its Count is above zero; a worn one counts whatever its
// Count says.
bool OwnsWing(int wingKey) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    const auto held = [&](const auto& item) { return item && item->ItemKey == wingKey && item->Count > 0; };
    const auto worn = [&](const auto& item) { return item && item->ItemKey == wingKey; };
    return std::ranges::any_of(account->ItemList, held) || std::ranges::any_of(account->EquipList, worn);
}

/// The player's record of the costume, or a new one at enhancement 0.
InvenCostume EntryOf(int costumeKey) {
    // The record is copied whether or not isGet is set, so a costume that is listed but not owned
    // still supplies its own figures.
    if (const Ref<AccountManager> account = AccountManager::Existing())
        for (const auto& owned : account->CostumeList)
            if (owned && owned->key == costumeKey) return *owned;
    return InvenCostume{.key = costumeKey};
}

/// The costume's abilities, and apart from them its possession and special effects.
struct CostumeEffects {
    std::vector<std::string> abilities;
    std::vector<std::string> effects;
};

// The figures are worked out from the player's own record, so the same product can show different
// numbers to different players. Ability and buff keys that the tables do not have are skipped.
CostumeEffects EffectsOf(const Tables::CostumeItem& costume) {
    const InvenCostume entry = EntryOf(costume.key);
    CostumeEffects out;
    for (const int key : costume.Ability)
        if (const Tables::Ability* ability = Tables::Ability::Get(key))
            out.abilities.push_back(
                Format("{0} +{1:#,0}", Utility::GetText(ability->AbilityName), entry.GetAbility(key)));
    for (const int key : costume.Retenion_Effect_Index)
        if (const Tables::BuffData* buff = Tables::BuffData::Get(key))
            out.effects.push_back(UiManager::ReturnRetentionOptionTxt(entry, buff));
    for (const std::string& line : CostumeSpecialEffects::Lines(costume.key)) out.effects.push_back(line);
    return out;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        // The test is on the text so far, so there is no separator at the front: "A" and "B" with
        // " / " give "A / B", and an empty list gives an empty text.
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

}  // namespace

// This only switches things off and never back on. The cards call it after
// BMSlotBase::SetBMSlotInfo, so that the base refresh cannot write over it.
void BMSlotBase::ShowOwned() {
    if (BuyPoroductBtn) BuyPoroductBtn->SetInteractable(false);
    if (BMPriceTxt) BMPriceTxt->SetText(Utility::GetText("UI_Hallows_Possession"));
    if (BMCostImg) BMCostImg->node->SetActive(false);
}

void BMLengthTypeSlot::SetBMSlotInfo(int key) {
    BMSlotBase::SetBMSlotInfo(key);
    // Nothing below may run unless the base call left this card on the requested row; the same
    // test guards the other two layouts.
    if (!BmTables || BmTables->key != key) return;
    ShowValueBadge(BMRewardValueObj, BMRewardValue, *BmTables);
    MonthlyPassSlotUi::Apply(*this);
    GuildPackage::SlotNote(*this);
    if (BMRemoteDescTxt) {
        const std::optional<std::string> line = BMRewardRemote::DescLine(key);
        // DescLine can return a line that is present but empty, when the configured text is only
        // blanks, so both cases have to hide the label.
        const bool shown = line && !line->empty();
        BMRemoteDescTxt->node->SetActive(shown);
        if (shown) BMRemoteDescTxt->SetText("[FFD27A]" + *line + "[-]");
    }
    if (const Tables::CostumeItem* costume = CostumeOf(*BmTables)) {
        // This one product keeps the picture it already has and does not show the costume's
        // portrait.
        if (key != CostumeRevealGate::XMAS_ZR_BM && BMImage && !costume->ProfileImg.empty())
            ImmortalIcons::Apply(BMImage, costume->ProfileImg);
        // Either sign is enough: the costume may have been obtained in another way, or this
        // product bought once already.
        if (OwnsCostume(costume->key) || BoughtCount(key) >= 1) ShowOwned();
        const CostumeEffects effects = EffectsOf(*costume);
        const std::string abilities = Joined(effects.abilities, " / ");
        const std::string others = Joined(effects.effects, " / ");
        // For a costume the value badge is used for its abilities and effects. This comes after
        // ShowValueBadge on purpose, because it switches the badge on even when the efficiency is
        // below 1 and replaces the efficiency text.
        if (BMRewardValueObj && BMRewardValue && !(abilities.empty() && others.empty())) {
            BMRewardValueObj->SetActive(true);
            BMRewardValue->SetText(others.empty() ? abilities : abilities + "\n" + others);
        }
    }
    // The tall card labels pass items and makes cells even for item keys of 0 or less; the wide
    // card does the opposite on both counts.
    FillRewardCells(*this, ItemSlotGrid, true, false);
}

void BMSmallTypeSlot::ShowCostumeInfoPopup(int costumeKey) {
    const Tables::CostumeItem* costume = Tables::CostumeItem::Get(costumeKey);
    if (!costume || !UISystem::Instance) return;
    const CostumeEffects effects = EffectsOf(*costume);
    std::string desc = Joined(effects.abilities, " / ");
    // Abilities share the first line, while each possession or special effect gets a line of its
    // own.
    for (const std::string& line : effects.effects) desc += "\n▶ " + line;
    UISystem::Instance->OpenInformationPopup(costume->ItemName, desc, Format("UI_GRADE_TITLE_{0}", costume->ItemGrade));
}

void BMWidthTypeSlot::SetBMSlotInfo(int key) {
    BMSlotBase::SetBMSlotInfo(key);
    if (!BmTables || BmTables->key != key) return;
    ShowValueBadge(BMRewardValueObj, BMRewardValue, *BmTables);
    // The ordinary description is written first, and a timed offer then replaces it through
    // RefreshCountdown.
    if (BMDescriptionTxt)
        BMDescriptionTxt->SetText(BMRewardRemote::SlotDesc(key, Utility::GetText(BmTables->BM_Description_Text)));
    _offer = TimedOffers::OfferOf(key);
    // A timed offer's line says how long it has left in one line, smaller if it must: broken, it would leave the
    // last unit of the time alone on a line of its own.
    if (BMDescriptionTxt) BMDescriptionTxt->SetMaxLines(_offer ? 1 : 0);
    if (_offer) {
        // Clearing the tick makes the next call write at once. Otherwise a card refreshed within
        // the same second would show the ordinary description until the old tick ran out.
        _nextTick = 0;
        RefreshCountdown();
    }
    FillRewardCells(*this, ItemSlotGrid, false, true);
}

void BMWidthTypeSlot::OnFrame() {
    if (_offer) RefreshCountdown();
}

void BMWidthTypeSlot::RefreshCountdown() {
    const double now = Time::Unscaled();
    if (now < _nextTick || !BMDescriptionTxt) return;
    // Rebuilt once a second, though checked every frame.
    _nextTick = now + 1;
    BMDescriptionTxt->SetText(TimedOffers::ShopRemainText(_offer));
}

void BMSmallTypeSlot::SetBMSlotInfo(int key) {
    BMSlotBase::SetBMSlotInfo(key);
    if (!BmTables || BmTables->key != key) return;
    for (const std::string& rewardKey : BmTables->BM_Rewards) {
        const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
        if (!reward) continue;
        // Unlike the strips, this runs in full on every refresh, so a changed amount shows. There
        // is one label for the count, so with several ordinary items the last one stays: amounts
        // of 10 and then 1,500 leave x1,500.
        for (std::size_t j = 0; j < reward->ItemKey.size() && j < reward->ItemQty.size(); ++j) {
            const int item = reward->ItemKey[j];
            if (item <= 0) continue;
            if (item == kMileageItem) {
                MileageEventConfig::SetShopMileage(BMMileageCount, reward->ItemQty[j], key, BmTables->BM_PID);
                FitMileagePlate(BMMileageCount);
            } else if (RewardItemCount)
                RewardItemCount->SetText(Format("x{0:#,0}", reward->ItemQty[j]));
        }
    }
    if (const Tables::CostumeItem* costume = CostumeOf(*BmTables)) {
        if (BMImage && !costume->ItemIcon.empty()) {
            ImmortalIcons::Apply(BMImage, costume->ItemIcon);
            BMImage->node->SetLocalScale({0.5f, 0.5f, 1});
        }
        // A refresh must not add a second click handler, so the picture is made clickable only
        // while it has no Button.
        if (BMImage && !BMImage->node->Get<Button>())
            Theme::Clickable(BMImage, CLICK(ShowCostumeInfoPopup, costume->key));
        if (OwnsCostume(costume->key) || BoughtCount(key) >= 1) ShowOwned();
    }
    // Wings are handled after costumes, so a product with both ends up with the wing's icon, while
    // the click and the half scale from the costume part remain.
    if (const Tables::Item* wing = WingOf(*BmTables)) {
        if (BMImage && !wing->ItemIcon.empty()) ImmortalIcons::Apply(BMImage, wing->ItemIcon);
        if (OwnsWing(wing->key) || BoughtCount(key) >= 1) ShowOwned();
    }
}

}  // namespace vorlane
