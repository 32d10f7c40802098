/*
 * Runs the smithy page that enhances an item, and switches the same page between enhancing,
 * awakening and crafting through isAwakenMode and isCraftMode. SetEnhanceInfo draws the target and
 * stores the table rows for its next level, and OnClickEnhance relies on those rows to check the
 * price and roll. PayAndSave then takes the price and saves through nested callbacks, the last of
 * which redraws the page. From the roll until that callback isEnhancing is set, and it blocks
 * redraws, mode changes and further enhancing. The bag's refresh is delayed, and closing the page
 * carries it out at once.
 */
#include "game/content/smithy/UIEnhancement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "engine/Node.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/content/smithy/ImmortalPromote.h"
#include "game/content/smithy/ImmortalSkillBonus.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"
#include "game/content/smithy/SocketRules.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiString.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"
#include "widgets/UiEffect.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {

namespace {

// Seconds between the last enhancement and the bag's refresh. ScheduleInventoryRefresh restarts
// the wait, so quick repeats share one refresh.
constexpr float kRefreshDelay = 0.3f;
/// How long an effect of `EffAniList` shows, in game seconds.
constexpr float kEnhanceEffSeconds = 1;
constexpr int kHighCapGrade = 8;
constexpr int kHighCap = 200;
constexpr int kLowCap = 100;
constexpr int kTopGrade = 10;
constexpr int kSkillBonusGuide = 60;
constexpr int kPurifiedStone = ToInt(GOODS_TYPE::PURIFIED_STONE);

std::string Text(std::string_view key) {
    return UiManager::GetText(key);
}

// Wraps an amount in red colour tags when the player is short of it: 12500 becomes
// "[FF0000]12,500[-]", or plain "12,500" otherwise.
std::string Amount(std::int64_t amount, bool shortOf) {
    return shortOf ? Format("[FF0000]{0:#,0}[-]", amount) : Format("{0:#,0}", amount);
}

// Empty for goods that have no balance, which is different from a balance of zero. CanPay and the
// cost text need that difference; Held below gives it up and returns 0 for both.
std::optional<std::int64_t> Balance(int goods) {
    return SocketRules::Balance(goods);
}

std::int64_t Held(int goods) {
    return Balance(goods).value_or(0);
}

std::string GoodsIcon(int goods) {
    const Tables::Goods* row = Tables::Goods::Get(goods);
    return row ? row->GoodsIcon : std::string();
}

int MaterialHeld(int key) {
    const auto stack = UIInventory::GetMaterial(key);
    return stack ? stack->Count : 0;
}

void PlaySound(SOUND_EFFECT effect) {
    if (SoundManager::Instance()) SoundManager::Instance()->PlayEffect(effect);
}

// Chooses the guide mission's sub type by what was enhanced. For job 1, item type 1 gives 1, types
// 2 to 4 give 2, types 5 and 6 give 3, and other types give 0, which PayAndSave doesn't count.
// Jobs 2 to 5 give 4 and remaining jobs 5.
int GuideSubType(const Tables::Item& row) {
    if (row.Job == 1) {
        if (row.ItemType == 1) return 1;
        if (row.ItemType >= 2 && row.ItemType <= 4) return 2;
        if (row.ItemType == 5 || row.ItemType == 6) return 3;
        return 0;
    }
    return row.Job >= 2 && row.Job <= 5 ? 4 : 5;
}

/// Stores the enhanced item in the hero's worn slot again, when the slot holds that item.
void RewearIfWorn(const std::shared_ptr<InvenItem>& item, const Tables::Item& row) {
    auto& worn = AccountManager::Instance()->EquipList;
    // Item types count from 1 and worn slots from 0, so type 1 looks at slot 0. A type outside the
    // list is skipped. The match is by ItemKey, not by pointer, so a separate object for the same
    // item is replaced by the enhanced one.
    const int slot = row.ItemType - 1;
    if (slot >= 0 && slot < std::ssize(worn) && worn.at(slot) && worn.at(slot)->ItemKey == item->ItemKey) {
        worn.at(slot) = item;
    }
}

}  // namespace

// ---- Rules ----

int UIEnhancement::EnhanceCap(int itemKey) {
    // Grade 8 and above may reach level 200, lower grades 100. A key without a table row gets the
    // lower cap.
    const Tables::Item* row = Tables::Item::Get(itemKey);
    return row && row->ItemGrade >= kHighCapGrade ? kHighCap : kLowCap;
}

// Returns a percentage from 0 to 100 scale, not a fraction. A null `row` means that there is no
// next level and gives 0, even for grades whose rate doesn't come from the table.
float UIEnhancement::SuccessRateOf(const InvenItem& item, const Tables::EnhancementData* row) {
    if (!row) return 0;
    const Tables::Item* itemRow = Tables::Item::Get(item.ItemKey);
    if (itemRow && itemRow->ItemGrade >= kTopGrade) {
        // From grade 10 the rate falls in a straight line over the level being attempted instead
        // of using the table. Level 0 attempts step 1 at 100 %, level 99 attempts step 100 at
        // about 52.7 %, and level 199 attempts step 200 at 5 %. The clamp keeps higher counts at 5
        // %.
        const float step = static_cast<float>(Clamp(item.EnhanceCount + 1, 1, 200));
        return 100.0f - 95.0f * (step - 1.0f) / 199.0f;
    }
    return row->probabilitySuccess;
}

float UIEnhancement::SuccessRate() const {
    return targetItem ? SuccessRateOf(*targetItem, enhanceTb) : 0;
}

UIEnhancement::EnhanceCost UIEnhancement::CostOf(const InvenItem& item, const Tables::InGamePrice* price) {
    EnhanceCost cost;
    if (!price) return cost;
    const double mul = EquipAwaken::IsImmortal(item.ItemKey) ? ImmortalGate::EnhanceCostMul : 1.0;
    cost.goods = price->demandGoodsType;
    cost.CostGoods = CeilToInt64(price->demandGoodsQty * mul);
    // A piece type other than the purified stone is not charged: CostPiece keeps its default.
    if (price->demandPieceType == kPurifiedStone) cost.CostPiece = CeilToInt64(price->demandPieceQty * mul);
    if (!price->demandItemKey.empty()) cost.materialKey = price->demandItemKey.front();
    if (!price->demandItemQty.empty()) cost.CostItem = CeilToInt(price->demandItemQty.front() * mul);
    return cost;
}

// Covers the goods and the purified stones; the material is checked separately in OnClickEnhance.
bool UIEnhancement::CanPay(const EnhanceCost& cost) {
    // Whatever the goods, the price is compared with its own balance; a goods key that has none is never enough.
    const std::optional<std::int64_t> held = Balance(cost.goods);
    if (!held) return false;
    // Both parts come out of one balance here, so their sum has to fit. For 300 as goods and 50 as
    // pieces, 320 stones would pass two separate tests and still not cover the 350.
    if (cost.goods == kPurifiedStone) return *held >= SaturatingAdd(cost.CostGoods, cost.CostPiece);
    return *held >= cost.CostGoods && Held(kPurifiedStone) >= cost.CostPiece;
}

// ---- Opening and closing ----

void UIEnhancement::PopupOpen() {
    // Opening starts in enhance mode whatever mode the page was left in. The flags are cleared
    // before SetAwakenTabVisual and Init, because both read them to choose tab, captions and view.
    RefreshAwakenTabLock();
    if (isAwakenMode || isCraftMode) {
        isAwakenMode = false;
        isCraftMode = false;
    }
    SetAwakenTabVisual();
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::ENHANCEMENT;
    SetActiveChildObj(true);
    // Comes before Init, whose argument below is the bag's selected equip tab, or 0 without a bag.
    OpenBagBeside();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(this);
    Init(UIInventory::Instance ? UIInventory::Instance->selectEquipTab : 0, 0);
}

void UIEnhancement::PopupClose() {
    // The scroll position is stored before the flush, which selects an item and refreshes the
    // bag's grid. The flush in turn comes before the bag is closed, so that a waiting refresh
    // isn't left to its timer.
    SmithyEquipTabMemory::SaveScroll();
    FlushInventoryRefresh();
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    CloseBagBeside();
    SetActiveChildObj(false);
}

void UIEnhancement::ManagerClosePopup() {
    // This way of closing also carries out the waiting refresh first. If another call has already
    // done so, the flush finds no key and returns.
    FlushInventoryRefresh();
    UISmithy::ManagerClosePopup();
}

void UIEnhancement::Init(int topTab, int sideTab) {
    // The base runs first, and TargetInvenItem is read after it. In craft mode CraftTarget may put
    // another item in its place for these tabs.
    UISmithy::Init(topTab, sideTab);
    ItemPtr target = TargetInvenItem;
    if (isCraftMode) target = CraftTarget(target, topTab, sideTab);
    SetEnhanceInfo(target);
}

// ---- Modes ----

void UIEnhancement::OnClickSmithyTab(int tab) {
    // Puts the tab bar back on the current mode before anything is decided, so a refused tap
    // doesn't leave the wrong tab lit. A mode change that goes through selects its new tab in
    // SetAwakenTabVisual.
    if (smithyTabs) smithyTabs->Select(ownTab);
    switch (tab) {
        case kEnhanceTab: return SetAwakenMode(false);
        case kAwakenTab:
            if (ContentUnlocks::CheckOrToast("OpenEqAwaken")) SetAwakenMode(true);
            return;
        default: return UISmithy::OnClickSmithyTab(tab);
    }
}

void UIEnhancement::SetAwakenMode(bool on) {
    // Craft mode keeps isAwakenMode set as well, so choosing awaken from there looks like no
    // change. The second test lets that case through, because craft still has to be left.
    if (isEnhancing || (on == isAwakenMode && !isCraftMode)) return;
    const bool wasCraft = std::exchange(isCraftMode, false);
    isAwakenMode = on;
    SetAwakenTabVisual();
    SetEnhanceInfo(targetItem);
    if (const Ref<UIInventory> bag = UIInventory::Instance; bag && bag->IsOpen()) {
        // Leaving craft fills the bag anew through SetInvenItem, as SetCraftMode does on its own
        // changes, before the grid's cells are refreshed.
        if (wasCraft) bag->SetInvenItem();
        bag->EquipInvenGrid->Refresh();
    }
}

void UIEnhancement::SetCraftMode(bool on) {
    // Asking for the present state does nothing, except when craft is on without awaken, a pair of
    // flags that has to be put right.
    if (isEnhancing || (on == isCraftMode && !(on && !isAwakenMode))) return;
    isCraftMode = on;
    ItemPtr target = targetItem;
    if (on) {
        // Craft runs on top of awaken mode, so SetEnhanceInfo and OnClickEnhance take their awaken
        // branches. Switching craft off leaves this flag set, and the page falls back to awaken
        // rather than enhance.
        isAwakenMode = true;
        if (const Ref<UIInventory> bag = UIInventory::Instance) {
            target = CraftTarget(target, bag->selectEquipTab, bag->selectSideTab);
        }
    }
    SetAwakenTabVisual();
    SetEnhanceInfo(target);
    if (const Ref<UIInventory> bag = UIInventory::Instance; bag && bag->IsOpen()) bag->SetInvenItem();
}

void UIEnhancement::SetAwakenTabVisual() {
    if (smithyTabs) {
        // Craft is tested first because isAwakenMode is true in it too; the other order would
        // light the awaken tab.
        ownTab = isCraftMode ? kCraftTab : isAwakenMode ? kAwakenTab : kEnhanceTab;
        smithyTabs->Select(ownTab);
    }
    if (enhanceBtnTxtKey) {
        // The craft's caption has no row of its own, so the key stops following the language there.
        enhanceBtnTxtKey->SetEnabled(!isCraftMode);
        if (isCraftMode) {
            EnhanceBtnTxt->SetText(UiText::Get("UI_IMMORTAL_CRAFT_BTN", "제작", "Craft"));
        } else {
            enhanceBtnTxtKey->KEY = isAwakenMode ? std::string("UI_AWAKEN_BTN") : enhanceBtnOrigKey;
            enhanceBtnTxtKey->SetText(enhanceBtnTxtKey->KEY);
        }
    }
    // In craft the swapped labels keep the wording of the mode before it.
    if (isCraftMode) return;
    for (std::size_t i = 0; i < awakenSwapLabels.size() && i < awakenSwapOrigKeys.size(); ++i) {
        const Ref<UiString> label = awakenSwapLabels[i];
        if (!label) continue;
        // Starts from the collected original key, not from the label's present one. Switching back
        // and forth thus can't lose the enhance wording, and leaving awaken restores it without a
        // reverse lookup.
        std::string key = awakenSwapOrigKeys[i];
        if (isAwakenMode) {
            const auto swap = std::ranges::find(AWAKEN_KEY_SWAP, key, &decltype(AWAKEN_KEY_SWAP)::value_type::first);
            if (swap != AWAKEN_KEY_SWAP.end()) key = swap->second;
        }
        label->KEY = key;
        label->SetText(key);
    }
}

// Gathers the labels whose wording differs in awaken mode, with their original keys at the same
// index. The labels must still hold those original keys, because the search looks at the first
// half of the swap pairs; a label already swapped could be missed.
void UIEnhancement::CollectSwapLabels() {
    awakenSwapLabels.clear();
    awakenSwapOrigKeys.clear();
    for (const Ref<UiString>& label : node->GetAllInChildren<UiString>()) {
        // Trimmed so that blanks around a label's key don't keep it from matching.
        const std::string key(Trim(label->KEY));
        if (std::ranges::find(AWAKEN_KEY_SWAP, key, &decltype(AWAKEN_KEY_SWAP)::value_type::first) ==
            AWAKEN_KEY_SWAP.end()) {
            continue;
        }
        awakenSwapLabels.push_back(label);
        awakenSwapOrigKeys.push_back(key);
    }
}

Routine UIEnhancement::SetEnhanceEff(int index) {
    // An index outside the list or an empty entry ends the routine without sound or wait.
    if (index < 0 || index >= std::ssize(EffAniList) || !EffAniList[index]) co_return;
    const Ref<UiEffect> effect = EffAniList[index];
    UiManager::SetSkeletonAnimation(effect, "explosion", false);
    if (SoundManager::Instance()) SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_20);
    co_await Seconds(kEnhanceEffSeconds);
    // The effect may be gone after the wait, so the reference is tested again before its node is
    // used.
    if (effect) effect->node->SetActive(false);
}

// ---- The view ----

void UIEnhancement::ClearView() {
    // Runs before a target is drawn, so that the early return for a missing item leaves an empty
    // page instead of the previous item's values.
    targetMaterial = nullptr;
    EnhanceTargetItem->SetEmpty();
    EnhanceMaterialItem->SetEmpty();
    for (const Ref<Label>& label : {EnhanceTargetTypeTxt, EnhanceTargetNameTxt, EnhanceTargetStatTxt,
                                    EnhanceMaterialNameTxt, EnhanceMaterialCountTxt}) {
        label->SetText("");
    }
    for (const Ref<Node>& row : EnhanceStatObjList) SetShown(row, false);
    SetShown(EnhanceRateTitleTxt, false);
    SetShown(EnhanceRateTxt, false);
    SetShown(EnhanceCostTxt, false);
    SetShown(EnhanceCostImg, false);
    SetShown(purifiedCostObj, false);
    SetShown(RetentionOptionObj, false);
    SetShown(RetentionOption2Obj, false);
}

void UIEnhancement::FillHeader(const InvenItem& item, const Tables::Item& row) {
    EnhanceTargetNameTxt->SetText(Text(row.ItemName));
    // Grade and ability texts come from targetItem, not from `item`, so targetItem has to be set
    // to the same item before the call, as SetEnhanceInfo does.
    std::string stats =
        Utility::FmtSafe(Text("UI_MANUFACTURING_GRADE_TITLE"), UIInventory::GetItemGradeText(targetItem));
    for (const std::string& line : UIInventory::GetItemAbilityText(targetItem)) stats += "\n" + line;
    EnhanceTargetStatTxt->SetText(stats);
    for (int i = 0; i < std::ssize(EnhanceStatObjList); ++i) {
        // A stat row shows for an ability code above 0; rows past the item's list are hidden.
        SetShown(EnhanceStatObjList.at(i), i < std::ssize(item.AbilityList) && item.AbilityList.at(i) > 0);
    }
}

void UIEnhancement::ShowPurifiedCost(std::int64_t amount, bool shown) {
    SetShown(purifiedCostObj, shown);
    if (shown) purifiedCostCountTxt->SetText(Amount(amount, Held(kPurifiedStone) < amount));
}

// Draws `item` as the target and loads the rows that OnClickEnhance needs. It does nothing while
// an enhancement is being saved, so the target and its price can't change under PayAndSave. A null
// item empties the page.
void UIEnhancement::SetEnhanceInfo(const ItemPtr& item, int /*topTab*/) {
    if (isEnhancing) return;
    OnClickDetailInfoClose();
    ImmortalResultItem->ResetEffectVisuals();
    SetShown(ImmortalResultItem, false);
    // Returns the before values and their sprites to view ahead of either mode's drawing, so a
    // plain layout doesn't carry over to the next target.
    SetPlainValueRows(false);
    SetShown(EnhanceTargetStatTxt, true);
    if (isAwakenMode) return SetAwakenInfo(item);

    targetItem = item;
    // Both rows are reset before the first early return. OnClickEnhance refuses when either is
    // null, so rows of the previous item can't price this one.
    inGamePriceTb = nullptr;
    enhanceTb = nullptr;
    ClearView();
    const Tables::Item* row = item ? Tables::Item::Get(item->ItemKey) : nullptr;
    if (!row) return;

    EnhanceTargetItem->SetItemInfo(item);
    EnhanceTargetTypeTxt->SetText(Text(Format("UI_INVENTORY_ITEM_TYPE_{0}", row->ItemType)));
    FillHeader(*item, *row);
    // Looks up the step that starts at the present level. Null means that no further level exists,
    // and the stats below read MAX.
    enhanceTb = EnhanceKeyUtil::Get(row->Enhancement, item->EnhanceCount);

    // Limited by the item's abilities and the title labels. The before and after lists need as
    // many labels as there are titles, since at() throws past the end.
    const int rows =
        std::min<int>({static_cast<int>(item->AbilityList.size()), static_cast<int>(EnhanceStatTitleTxtList.size())});
    for (int i = 0; i < rows; ++i) {
        const int code = item->AbilityList.at(i);
        EnhanceStatTitleTxtList.at(i)->SetText(UIInventory::GetItemStatTitle(code));
        EnhanceBeforeStatValueTxtList.at(i)->SetText(Format("{0:#,0}", item->GetAbility(code)));
        if (!enhanceTb) {
            EnhanceAfterStatValueTxtList.at(i)->SetText("MAX");
            continue;
        }
        double sum = 0;
        // Includes the present level on purpose: at level 3 it adds the steps 0, 1, 2 and 3, the
        // last being the one about to be tried. Stopping one earlier would show the value without
        // the gain. Missing rows add nothing.
        for (int level = 0; level <= item->EnhanceCount; ++level) {
            if (const Tables::EnhancementData* step = EnhanceKeyUtil::Get(row->Enhancement, level)) {
                sum += step->AbilityGain(code);
            }
        }
        const auto base = std::ranges::find(row->Ability, code);
        double after = 0;
        if (base != row->Ability.end()) {
            const auto at = static_cast<std::size_t>(base - row->Ability.begin());
            const double baseValue = at < row->AbilityValue.size() ? static_cast<double>(row->AbilityValue.at(at)) : 0;
            // The awaken factor applies to base and gains together. A base of 100, gains of 22 and
            // a factor of 1.5 show 183. An ability that isn't among the item's base abilities
            // stays at 0.
            after = (sum + baseValue) * EquipAwaken::AwakenMul(item->ItemKey, item->AwakenCount);
        }
        // A stat that no step so far raises reads MAX too, even if the item itself can still be
        // enhanced.
        EnhanceAfterStatValueTxtList.at(i)->SetText(sum <= 0 ? std::string("MAX") : Format("{0:#,0}", after));
    }

    SetShown(EnhanceRateTitleTxt, true);
    SetShown(EnhanceRateTxt, true);
    SetShown(EnhanceCostTxt, true);
    // At the top level there is no price to look up, so zeros and a dash stand in for it; the
    // retained options are still drawn.
    if (!enhanceTb) {
        EnhanceMaterialCountTxt->SetText("0");
        EnhanceCostTxt->SetText("0");
        EnhanceRateTxt->SetText("-");
        return SetRetentionOption(false);
    }
    inGamePriceTb = Tables::InGamePrice::Get(enhanceTb->inGamePriceKey);
    if (!inGamePriceTb) return Debug::LogError("inGamePriceTb is null");

    const EnhanceCost cost = CostOf(*item, inGamePriceTb);
    // The held stack, which may be null. Icon and name are taken from the material table instead,
    // so they can show when the player has none, with a count such as "[FF0000]0[-]/5".
    targetMaterial = UIInventory::GetMaterial(cost.materialKey);
    EnhanceMaterialItem->SetMaterialInfo(Tables::Material::Get(cost.materialKey), 1);
    const Tables::Material* material = Tables::Material::Get(cost.materialKey);
    EnhanceMaterialNameTxt->SetText(material ? Text(material->MaterialName) : "");
    const int have = MaterialHeld(cost.materialKey);
    EnhanceMaterialCountTxt->SetText(have < cost.CostItem ? Format("[FF0000]{0}[-]/{1}", have, cost.CostItem)
                                                          : Format("{0}/{1}", have, cost.CostItem));
    ShowPurifiedCost(cost.CostPiece, cost.CostPiece > 0);
    EnhanceRateTxt->SetText(Utility::PercentText(SuccessRate()));
    ImmortalIcons::Apply(EnhanceCostImg, GoodsIcon(cost.goods));
    SetShown(EnhanceCostImg, true);
    // Any goods' price is shown against its balance; one without a balance always reads as short.
    const std::optional<std::int64_t> held = Balance(cost.goods);
    // Same rule as CanPay: when purified stones are also the main goods, the pieces count towards
    // the need. The number shown is still the goods part alone, so with 300 and 50 a balance of
    // 320 shows "300" in red.
    const std::int64_t needed =
        cost.goods == kPurifiedStone ? SaturatingAdd(cost.CostGoods, cost.CostPiece) : cost.CostGoods;
    EnhanceCostTxt->SetText(Amount(cost.CostGoods, !held || *held < needed));
    SetRetentionOption(false);
}

// Fills the two rows of lasting effects: the immortal skill bonus and the item's retained buff.
// `nextIsAwaken` decides whether the next column is one awaken step or one enhance level ahead. It
// reads targetItem, and a null one hides both rows.
void UIEnhancement::SetRetentionOption(bool nextIsAwaken) {
    const ItemPtr item = targetItem;
    if (RetentionOption2Obj) {
        const bool bonus = item && ImmortalSkillBonus::IsTarget(item->ItemKey);
        SetShown(RetentionOption2Obj, bonus);
        if (bonus) {
            const auto pct = [](int step) {
                return "+" + Utility::PercentText(ToText(RoundToInt(ImmortalSkillBonus::PctFor(step) * 100)));
            };
            RetentionOption2Name->SetText(
                UiText::Get("UI_Immortal_SkillBonus_Name", "모든 스킬 피해", "All skill damage"));
            RetentionOption2Value->SetText(pct(item->AwakenCount));
            const bool more = item->AwakenCount < EquipAwaken::GetMaxStep(item->ItemKey);
            // The bonus depends on the awaken step alone, so for an enhancement both columns show
            // the same value. For an awakening the next step is shown, or MAX once the limit is
            // reached.
            RetentionOption2NextValue->SetText(!nextIsAwaken ? pct(item->AwakenCount)
                                               : more        ? pct(item->AwakenCount + 1)
                                                             : std::string("MAX"));
        }
    }
    const Tables::Item* row = item ? Tables::Item::Get(item->ItemKey) : nullptr;
    const Tables::BuffData* buff = row ? Tables::BuffData::Get(row->Retenion_Effect_Index) : nullptr;
    SetShown(RetentionOptionObj, buff != nullptr);
    // Protects the front() calls below, which are undefined on an empty vector.
    if (!buff || buff->referenceStat.empty() || buff->coefficientMax.empty()) return;
    RetentionOptionName->SetText(Text(Format("StatIndex_{0}", buff->referenceStat.front())));
    const auto value = [&](int enhance, int awaken) -> std::optional<std::string> {
        // The enhance level adds to the coefficient, then the awaken factor multiplies the sum.
        // For value type 1, with 0.1, 0.01 a level, level 5 and factor 2, that is 2 * 0.15 * 100 =
        // 30 percent. Type 0 prints the product as a plain number. Other types return nothing, and
        // the label keeps its text.
        const double m = EquipAwaken::AwakenMul(item->ItemKey, awaken);
        if (buff->valueType == 1) {
            const double add = buff->AddCoefficient.empty() ? 0 : buff->AddCoefficient.front();
            return Utility::PercentText(m * (buff->coefficientMax.front() + add * enhance) * 100, "#,0.#");
        }
        if (buff->valueType == 0) {
            const double add = buff->AddcoefficientValue.empty() ? 0 : buff->AddcoefficientValue.front();
            return Format("{0:#,0}", m * (buff->coefficientMax.front() + add * enhance));
        }
        return std::nullopt;
    };
    const int e = item->EnhanceCount;
    const int a = item->AwakenCount;
    if (const auto now = value(e, a)) RetentionOptionValue->SetText(*now);
    if (const auto next = nextIsAwaken ? value(e, a + 1) : value(e + 1, a)) RetentionOptionNextValue->SetText(*next);
}

// In plain form a row shows its after value alone: the before label and the sprite beside the
// after label are hidden. That sprite is found by the name "Sprite" under the label's parent, so
// renaming the node would break the lookup.
void UIEnhancement::SetPlainRow(const Ref<Label>& before, const Ref<Label>& after, bool plain) {
    SetShown(before, !plain);
    if (after) SetShown(after->node->Parent()->Find("Sprite"), !plain);
}

void UIEnhancement::SetPlainValueRows(bool plain) {
    for (int i = 0; i < std::ssize(EnhanceBeforeStatValueTxtList) && i < std::ssize(EnhanceAfterStatValueTxtList);
         ++i) {
        SetPlainRow(EnhanceBeforeStatValueTxtList.at(i), EnhanceAfterStatValueTxtList.at(i), plain);
    }
    SetPlainRow(RetentionOptionValue, RetentionOptionNextValue, plain);
    SetPlainRow(RetentionOption2Value, RetentionOption2NextValue, plain);
}

// ---- Enhancing ----

void UIEnhancement::OnClickEnhance() {
    if (isAwakenMode) return OnClickAwaken();
    if (isEnhancing) return;
    // Page and base class are set to the same renewed item before any check, so that checks, roll
    // and payment work on one object.
    targetItem = TargetInvenItem = Current(targetItem);
    const ItemPtr item = targetItem;
    if (!item || item->Count <= 0) return UISystem::Toast("UI_ENHANCEMENT_UNPOSSESSION_MESSAGE");
    // A missing table row is treated like the cap, because SetEnhanceInfo leaves enhanceTb null
    // when there is no next step.
    if (item->EnhanceCount >= EnhanceCap(item->ItemKey) || !inGamePriceTb || !enhanceTb) {
        return UISystem::Toast("UI_ENHANCEMENT_MAX_ENHANCE_MESSAGE");
    }
    const EnhanceCost cost = CostOf(*item, inGamePriceTb);
    if (!CanPay(cost)) return UISystem::Toast("UI_NOT_ENOUGH_COST");
    // Fetched again instead of using the stack found when the page was drawn, whose count may have
    // changed since.
    const std::shared_ptr<InvenMaterial> material = UIInventory::GetMaterial(cost.materialKey);
    if (!material || material->Count < cost.CostItem) {
        return UISystem::Toast("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL");
    }
    targetMaterial = material;

    // The price, the stones and the level land together: a kill keeps all of them or none.
    const auto whole = SaveTransaction::Scope();
    // Set after the last refusal. It is cleared in PayAndSave's final callback, so a return
    // between here and that call would leave the page locked.
    isEnhancing = true;
    const std::int64_t powBeforeEnhance = PlayerControl::LastTeamPower();
    // A rate of 100 % or more always succeeds, though the draw may land on 100 itself.
    const float rate = SuccessRate();
    // The draw has to be below the rate: at 30 a draw of 29.9 wins and 30 loses, and at 0 nothing
    // wins. The rate is read before the level goes up, since it may depend on EnhanceCount.
    const bool success = rate >= 100 || Random::Range(0.0f, 100.0f) < rate;
    if (success) {
        const std::int64_t powerNow = PlayerControl::LastTeamPower();
        ++item->EnhanceCount;
        const Tables::Item& row = *Tables::Item::Get(item->ItemKey);
        if (row.Job == 1 && UIGuideMisstion::Instance) {
            UIGuideMisstion::Instance->RaiseGuideMissionCountTo(GUIDE_MISSION_TYPE::ENHANCE_OR_LEVELUP,
                                                                kSkillBonusGuide, item->EnhanceCount);
        }
        CheckItemComponent(item);
        // The worn slot gets the raised item before the team power display is renewed, so that the
        // renewal finds the new level there.
        RewearIfWorn(item, row);
        UiManager::Instance->TeamPowerUIRenewal(powerNow);
        EnhanceTargetItem->SetEffectOn(0, false, false);
        UISystem::Toast("UI_ENHANCEMENT_SUCCESS");
        PlaySound(SOUND_EFFECT::NO_4);
    } else {
        PlaySound(SOUND_EFFECT::NO_30);
        UISystem::Toast("UI_ENHANCEMENT_FAIL");
    }
    // Reached on failure as well: the price is taken either way, and a failed attempt leaves the
    // level as it was.
    PayAndSave(success, powBeforeEnhance);
}

void UIEnhancement::PayAndSave(bool success, std::int64_t powerBefore) {
    // Kept in a local and captured by the callbacks, so the later steps work on the enhanced item
    // and keep it alive.
    const ItemPtr item = targetItem;
    // Gives the price that was checked, although the level may have gone up since. CostOf reads
    // the item's key but not its level, and inGamePriceTb still belongs to the old level because
    // SetEnhanceInfo is blocked.
    const EnhanceCost cost = CostOf(*item, inGamePriceTb);
    AccountManager& account = *AccountManager::Instance();

    // Adds up spending per key until the log is written. The first use stores the balance before
    // it, later ones just lower After: spending 100 twice from 1000 gives 1000 and 900, then 1000
    // and 800. A negative balance is taken as 0, since the fields are unsigned.
    const auto log = [this](int key, std::int64_t before, std::int64_t spent) {
        const auto before64 = static_cast<std::uint64_t>(std::max<std::int64_t>(before, 0));
        if (LogInfo* entry = UseItemEnhanceLogDic.Find(key)) {
            entry->After -= static_cast<std::uint64_t>(spent);
        } else {
            UseItemEnhanceLogDic[key] = LogInfo{before64, before64 - static_cast<std::uint64_t>(spent)};
        }
    };
    // Logged before AddGoods, because Held has to return the balance before the payment. The
    // material is logged ahead of UseMaterial for the same reason.
    log(cost.goods, Held(cost.goods), cost.CostGoods);
    account.AddGoods(cost.goods, -cost.CostGoods);
    if (cost.CostPiece > 0) account.AddGoods(kPurifiedStone, -cost.CostPiece);
    NetworkManager& network = *NetworkManager::Instance();
    network.RenewalGoods();
    log(cost.materialKey, MaterialHeld(cost.materialKey), cost.CostItem);

    // The item is saved first, and its callback uses up the material. The rest of the work waits
    // for the second callback, so the page stays locked until both steps have reported back.
    network.RenewalEquipItem(item, [this, item, cost, success, powerBefore](std::int64_t) {
        NetworkManager::Instance()->UseMaterial(
            {cost.materialKey}, {cost.CostItem},
            [this, item, success, powerBefore] {
                GameManager::UseItemSaveLog(UseItemEnhanceLogDic, "아이템 강화", success ? "성공" : "실패");
                if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
                ScheduleInventoryRefresh(item->ItemKey);
                if (const Tables::Item* row = Tables::Item::Get(item->ItemKey)) {
                    const int sub = GuideSubType(*row);
                    if (sub > 0 && UIGuideMisstion::Instance) {
                        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::ENHANCE_OR_LEVELUP, sub,
                                                                           1);
                    }
                    // Success isn't asked here or for the guide mission above, so failed attempts
                    // count as well.
                    GameManager::AddQuestCount(QUEST_TYPE::ENHANCE, 1);
                }
                // Must be cleared before the redraw, as SetEnhanceInfo returns at once while it is
                // set. The redraw then loads the rows and price of the new level.
                isEnhancing = false;
                SetEnhanceInfo(targetItem);
                UiManager::Instance->TeamPowerUIRenewal(powerBefore);
            },
            "강화");
    });
}

void UIEnhancement::ScheduleInventoryRefresh(int itemKey) {
    // One key is remembered, so a later item replaces an earlier one. Three enhancements 0.1 s
    // apart lead to one refresh, 0.3 s after the last.
    pendingInvenRefreshKey = itemKey;
    refreshCall.Stop();
    refreshCall = CallAfter(kRefreshDelay, [this] { FlushInventoryRefresh(); });
}

// Carries out the waiting refresh now, whether the timer or a closing page asks for it. Stopping
// the timer keeps it from firing again later.
void UIEnhancement::FlushInventoryRefresh() {
    refreshCall.Stop();
    if (pendingInvenRefreshKey == -1) return;
    // -1 marks that nothing waits. The key is taken and cleared before the bag is touched, so a
    // repeated call returns early, and a missing bag simply drops the request.
    const int key = std::exchange(pendingInvenRefreshKey, -1);
    const Ref<UIInventory> bag = UIInventory::Instance;
    if (!bag) return;
    if (bag->SideTabGrid) bag->SideTabGrid->Reposition();
    // The selection is set before the grid refreshes, so the redrawn cells can show it.
    bag->SetSelectItem(key);
    bag->EquipInvenGrid->Refresh();
}

}  // namespace vorlane
