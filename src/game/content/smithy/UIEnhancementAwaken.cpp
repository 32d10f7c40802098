/*
 * Runs two of the smithy page's modes: awakening, which spends an item's own spare copies to raise
 * its step, and the craft, which turns an item that ImmortalPromote accepts into its immortal
 * form. SetAwakenInfo paints both from the item and isCraftMode. A press reaches OnClickAwaken,
 * which checks, pays and saves an awakening itself and hands the craft to Promote. Either path
 * sets isEnhancing before it changes anything and clears it in its callback, so a second press in
 * between is dropped. The callback then repaints the page through SetEnhanceInfo.
 */
#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Node.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/content/smithy/ImmortalPromote.h"
#include "game/content/smithy/ImmortalSkillBonus.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {

namespace {

// ImmortalCraftShow keeps isEnhancing set for this long, and the popup with the result waits for
// it.
constexpr float kRevealSeconds = 2.2f;
constexpr int kPurifiedStone = ToInt(GOODS_TYPE::PURIFIED_STONE);
constexpr int kAwakenGuide = 30;
constexpr int kAwakenStepGuide = 31;

std::string Text(std::string_view key) {
    return UiManager::GetText(key);
}

// An amount that the wallet cannot cover is wrapped in a red colour tag; 1234567 reads 1,234,567
// either way.
std::string Amount(std::int64_t amount, bool shortOf) {
    return shortOf ? Format("[FF0000]{0:#,0}[-]", amount) : Format("{0:#,0}", amount);
}

/// Copies of the stack beyond those worn, of which one always stays.
int SpareCopies(const std::shared_ptr<InvenItem>& item) {
    // With 5 copies and 2 worn, 3 are spare; with none worn, 4 are. The outer max turns an empty
    // stack, which would give -1, into 0. OnClickAwaken applies the same rule in its own check, so
    // the two must change together.
    return std::max(0, item->Count - std::max(1, EquipDupRule::EquippedCount(item)));
}

void Say(const std::string& text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text);
}

// A fossil stack that does not exist counts as zero.
int FossilsHeld() {
    const auto stack = UIInventory::GetMaterial(EquipAwaken::AWAKEN_FOSSIL_KEY);
    return stack ? stack->Count : 0;
}

std::string GoodsIcon(int goods) {
    const Tables::Goods* row = Tables::Goods::Get(goods);
    return row ? row->GoodsIcon : std::string();
}

// A tab that is neither the hero's nor the mercenaries' takes job 6 alone.
bool JobOfTab(int job, int topTab) {
    if (topTab == UIInventory::kHeroTab) return job == 1;
    if (topTab == UIInventory::kMercenaryTab) return job >= 2 && job <= 5;
    return job == 6;
}

}  // namespace

// The first match in ItemList order wins. The item handed back may still not be promotable, or may
// be null if `cur` was, so callers have to test it again.
std::shared_ptr<InvenItem> UIEnhancement::CraftTarget(const ItemPtr& cur, int topTab, int sideTab) {
    if (ImmortalPromote::IsPromotable(cur) || !AccountManager::Instance()) return cur;
    for (const auto& stack : AccountManager::Instance()->ItemList) {
        const Tables::Item* row = stack ? Tables::Item::Get(stack->ItemKey) : nullptr;
        // ItemType counts from 1 and the side tabs from 0, so side tab 0 looks for ItemType 1.
        if (row && ImmortalPromote::IsPromotable(stack) && row->ItemType == sideTab + 1 && JobOfTab(row->Job, topTab)) {
            return stack;
        }
    }
    return cur;
}

bool UIEnhancement::PromoteView() const {
    return isCraftMode && ImmortalPromote::IsPromotable(targetItem);
}

// Builds a stack of one that is never put in ItemList, so showing it changes nothing the player
// owns. A target key of 0 means that the item has no immortal form.
std::shared_ptr<InvenItem> UIEnhancement::PromotePreviewItem() const {
    if (!targetItem) return nullptr;
    const int key = ImmortalPromote::TargetKey(targetItem->ItemKey);
    if (key == 0 || !Tables::Item::Get(key)) return nullptr;
    auto preview = std::make_shared<InvenItem>();
    preview->ItemKey = key;
    preview->Count = 1;
    AccountManager::EnsureEquipAbilities(preview);
    return preview;
}

// The page is cleared before the item is looked up, so a null item or one without a table row
// leaves it empty, with targetItem already set.
void UIEnhancement::SetAwakenInfo(const ItemPtr& item) {
    targetItem = item;
    ClearView();
    const Tables::Item* row = item ? Tables::Item::Get(item->ItemKey) : nullptr;
    if (!row) return;

    const int step = item->AwakenCount;
    const int max = EquipAwaken::GetMaxStep(item->ItemKey);
    // Outside craft mode the same item counts as not promotable, and at its last step it gets the
    // MAX texts instead of the preview.
    const bool promotable = isCraftMode && ImmortalPromote::IsPromotable(item);
    EnhanceTargetItem->SetItemInfo(item);
    EnhanceTargetTypeTxt->SetText(Utility::FmtSafe(Text("UI_AWAKEN_STEP"), step));
    FillHeader(*item, *row);

    const ItemPtr preview = promotable ? PromotePreviewItem() : nullptr;
    SetShown(ImmortalResultItem, preview != nullptr);
    if (preview) ImmortalResultItem->SetItemInfo(preview);
    SetShown(EnhanceTargetStatTxt, preview == nullptr);

    // With a preview up, the stat rows follow the abilities of the new item and not those of the
    // source. A row without an ability code above 0 is hidden.
    const InvenItem& shown = preview ? *preview : *item;
    for (int i = 0; i < std::ssize(EnhanceStatObjList); ++i) {
        SetShown(EnhanceStatObjList.at(i), i < std::ssize(shown.AbilityList) && shown.AbilityList.at(i) > 0);
    }
    // The item and the layout may differ in how many rows they have; stopping at the smaller keeps
    // at() from throwing.
    const int rows =
        std::min(static_cast<int>(shown.AbilityList.size()), static_cast<int>(EnhanceStatTitleTxtList.size()));
    for (int i = 0; i < rows; ++i) {
        const int code = shown.AbilityList.at(i);
        EnhanceStatTitleTxtList.at(i)->SetText(UIInventory::GetItemStatTitle(code));
        if (preview) {
            EnhanceBeforeStatValueTxtList.at(i)->SetText("-");
            EnhanceAfterStatValueTxtList.at(i)->SetText(Format("{0:#,0}", preview->GetAbility(code)));
            continue;
        }
        const double now = item->GetAbility(code);
        EnhanceBeforeStatValueTxtList.at(i)->SetText(Format("{0:#,0}", now));
        // Takes the current step's multiplier out and puts the next one in. With multipliers of
        // 1.5 and 2, a value of 300 goes back to 200 and then up to 400. At the last step the
        // result is dropped for MAX.
        const double next =
            now / EquipAwaken::AwakenMul(item->ItemKey, step) * EquipAwaken::AwakenMul(item->ItemKey, step + 1);
        EnhanceAfterStatValueTxtList.at(i)->SetText(step < max ? Format("{0:#,0}", next) : std::string("MAX"));
    }

    // The item's own copies are the material.
    targetMaterial = nullptr;
    EnhanceMaterialItem->SetItemInfo(item);
    EnhanceMaterialNameTxt->SetText(Text(row->ItemName));
    const bool further = step < max || promotable;
    const int need = promotable ? ImmortalPromote::MATERIAL_COUNT : EquipAwaken::GetMaterialCount(item->ItemKey);
    const int have = SpareCopies(item);
    // The count shows spare copies, not the whole stack: 3 copies with one worn and a need of 2
    // read 2/2, while 2 copies read a red 1 of 2.
    EnhanceMaterialCountTxt->SetText(!further      ? std::string("-")
                                     : have < need ? Format("[FF0000]{0}[-]/{1}", have, need)
                                                   : Format("{0}/{1}", have, need));
    SetShown(EnhanceRateTitleTxt, true);
    SetShown(EnhanceRateTxt, true);
    // The rate is fixed because OnClickAwaken makes no roll: once its checks pass, the step goes
    // up.
    EnhanceRateTxt->SetText(further ? Utility::PercentText("100") : "-");

    const bool immortal = EquipAwaken::IsImmortal(item->ItemKey);
    const Tables::Material* fossil = Tables::Material::Get(EquipAwaken::AWAKEN_FOSSIL_KEY);
    // The main price is diamonds in the craft, fossils for an immortal item and purified stones
    // for the rest. Where stones come on top of another price, ShowPurifiedCost has them.
    ImmortalIcons::Apply(EnhanceCostImg, isCraftMode          ? GoodsIcon(ToInt(GOODS_TYPE::DIA))
                                         : immortal && fossil ? fossil->MaterialIcon
                                                              : GoodsIcon(kPurifiedStone));
    SetShown(EnhanceCostImg, true);
    SetShown(EnhanceCostTxt, true);
    const AccountManager& account = *AccountManager::Instance();
    if (promotable) {
        EnhanceCostTxt->SetText(Amount(ImmortalPromote::CostDia(), account.Dia < ImmortalPromote::CostDia()));
        ShowPurifiedCost(ImmortalPromote::CostStone(), true);
    } else if (isCraftMode || step >= max) {
        EnhanceCostTxt->SetText("-");
        ShowPurifiedCost(0, false);
        if (isCraftMode) {
            EnhanceRateTxt->SetText("-");
            EnhanceMaterialCountTxt->SetText("-");
        }
    } else if (immortal) {
        // Prices are looked up by the step to be reached: an item at step 2 asks for the price of
        // step 3.
        const int fossils = EquipAwaken::GetFossilCost(item->ItemKey, step + 1);
        const int heldFossils = FossilsHeld();
        EnhanceCostTxt->SetText(heldFossils < fossils ? Format("[FF0000]{0:#,0}[-]/{1:#,0}", heldFossils, fossils)
                                                      : Format("{0:#,0}/{1:#,0}", heldFossils, fossils));
        const std::int64_t stones = EquipAwaken::GetCost(item->ItemKey, step + 1);
        ShowPurifiedCost(stones, stones > 0);
    } else {
        const std::int64_t stones = EquipAwaken::GetCost(item->ItemKey, step + 1);
        EnhanceCostTxt->SetText(Amount(stones, account.PurifiedStone < stones));
        ShowPurifiedCost(0, false);
    }

    // This fills the rows for an awakening first; the branches below then overwrite what differs
    // for a craft or at the last step, so they must stay after it.
    SetRetentionOption(true);
    if (promotable) {
        SetPromoteRetentionNext(ImmortalPromote::TargetKey(item->ItemKey));
        SetPlainValueRows(true);
    } else if (step >= max) {
        RetentionOptionNextValue->SetText("MAX");
    }
}

// A new item has no earlier value, so the value before is a dash. Without a usable buff row the
// next value becomes a dash too.
void UIEnhancement::SetPromoteRetentionNext(int key) {
    const Tables::Item* row = key > 0 ? Tables::Item::Get(key) : nullptr;
    const Tables::BuffData* buff = row ? Tables::BuffData::Get(row->Retenion_Effect_Index) : nullptr;
    if (RetentionOption2Obj) {
        const bool bonus = ImmortalSkillBonus::IsTarget(key);
        SetShown(RetentionOption2Obj, bonus);
        if (bonus) {
            RetentionOption2Name->SetText(
                UiText::Get("UI_Immortal_SkillBonus_Name", "모든 스킬 피해", "All skill damage"));
            RetentionOption2Value->SetText("-");
            // The bonus at step 0 is a fraction; 0.15 is shown as 15 percent, rounded to a whole
            // number.
            RetentionOption2NextValue->SetText(
                "+" + Utility::PercentText(ToText(RoundToInt(ImmortalSkillBonus::PctFor(0) * 100))));
        }
    }
    if (!buff || buff->referenceStat.empty() || buff->coefficientMax.empty()) {
        RetentionOptionNextValue->SetText("-");
        return;
    }
    SetShown(RetentionOptionObj, true);
    RetentionOptionName->SetText(Text(Format("StatIndex_{0}", buff->referenceStat.front())));
    RetentionOptionValue->SetText("-");
    // A nonzero valueType marks a fraction, shown as a percentage with at most one decimal: 0.125
    // becomes 12.5. Otherwise the number is shown as a whole.
    RetentionOptionNextValue->SetText(buff->valueType != 0
                                          ? Utility::PercentText(buff->coefficientMax.front() * 100, "#,0.#")
                                          : Format("{0:#,0}", buff->coefficientMax.front()));
}

// Every refusal comes before isEnhancing is set and before anything is spent, so an early return
// has nothing to undo.
void UIEnhancement::OnClickAwaken() {
    if (isEnhancing) return;
    targetItem = TargetInvenItem = Current(targetItem);
    const ItemPtr item = targetItem;
    if (!item || item->Count <= 0) return UISystem::Toast("UI_ENHANCEMENT_UNPOSSESSION_MESSAGE");
    // The craft leaves before the step limit is tested, as that test would turn away an item at
    // its last step.
    if (isCraftMode) return Promote();

    const int key = item->ItemKey;
    const int step = item->AwakenCount;
    const int n = EquipAwaken::GetMaterialCount(key);
    const int fossil = EquipAwaken::GetFossilCost(key, step + 1);
    const std::int64_t cost = EquipAwaken::GetCost(key, step + 1);
    const bool immortal = EquipAwaken::IsImmortal(key);
    if (step >= EquipAwaken::GetMaxStep(key)) return UISystem::Toast("UI_AWAKEN_MAX_MESSAGE");
    // With n at 2 and one copy worn, the stack must hold 3; with three worn, 5. Worn copies are
    // never spent, and one is left even if none is worn.
    if (item->Count < n + std::max(1, EquipDupRule::EquippedCount(item))) {
        return UISystem::Toast("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL");
    }
    // A fossil price below 1 stops an immortal item here without a message, so it cannot awaken
    // for free. Its stone price may be 0, whereas other items need a stone price of at least 1.
    if (immortal && fossil < 1) return;
    const auto fossils = UIInventory::GetMaterial(EquipAwaken::AWAKEN_FOSSIL_KEY);
    if (immortal && (!fossils || fossils->Count < fossil))
        return UISystem::Toast("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL");
    if (!immortal && cost < 1) return;
    AccountManager& account = *AccountManager::Instance();
    if (cost >= 1 && account.PurifiedStone < cost) return UISystem::Toast("UI_NOT_ENOUGH_COST");

    // The stones, the copies and the level land together: a kill keeps all of them or none.
    const auto whole = SaveTransaction::Scope();
    isEnhancing = true;
    // Read before the step goes up, so that TeamPowerUIRenewal gets the old power to work from.
    const std::int64_t powerBefore = PlayerControl::LastTeamPower();
    OrderedMap<int, LogInfo> log;
    const auto stones = static_cast<std::uint64_t>(std::max<std::int64_t>(account.PurifiedStone, 0));
    // The log holds the amounts before and after, so it must be built while the stack and the
    // wallet are untouched: 5 copies with n at 2 give 5 and 3. The checks above keep the unsigned
    // subtractions from wrapping.
    log[kPurifiedStone] = LogInfo{stones, stones - static_cast<std::uint64_t>(cost)};
    log[key] = LogInfo{static_cast<std::uint64_t>(item->Count), static_cast<std::uint64_t>(item->Count - n)};

    item->Count -= n;
    if (immortal) {
        fossils->Count -= fossil;
        ImmortalStats::Add("stone_use", fossil, "equipAwaken");
        LocalDataManager::Instance()->SaveMaterials();
    }
    ++item->AwakenCount;
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::AWAKE, kAwakenGuide, 1, key);
        UIGuideMisstion::Instance->RaiseGuideMissionCountTo(GUIDE_MISSION_TYPE::AWAKE, kAwakenStepGuide,
                                                            item->AwakenCount);
    }
    if (const Tables::Item* row = Tables::Item::Get(key)) {
        // The worn entry with this key is pointed at the raised stack, so both share one step and
        // one count. ItemType 1 is slot 0.
        auto& worn = account.EquipList;
        const int slot = row->ItemType - 1;
        if (slot >= 0 && slot < std::ssize(worn) && worn.at(slot) && worn.at(slot)->ItemKey == key)
            worn.at(slot) = item;
    }
    UiManager::Instance->TeamPowerUIRenewal(powerBefore);
    EnhanceTargetItem->SetEffectOn(0, false, false);
    if (SoundManager::Instance()) SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_4);
    UISystem::Toast("UI_AWAKEN_SUCCESS");

    // `whole` lives until this method returns, so the payment and the two renewal calls still fall
    // inside its scope.
    account.AddGoods(kPurifiedStone, -cost);
    NetworkManager::Instance()->RenewalGoods();
    // The item and the log are captured by value because the callback may run after this method
    // has returned. The lock is released before the page is repainted, and the repaint takes
    // targetItem, whatever it is by then.
    NetworkManager::Instance()->RenewalEquipItem(item, [this, item, log, powerBefore](std::int64_t) mutable {
        GameManager::UseItemSaveLog(log, "장비 각성", "성공");
        if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
        ScheduleInventoryRefresh(item->ItemKey);
        isEnhancing = false;
        SetEnhanceInfo(targetItem);
        // The fifth awakening of a mythic S item opens the craft at once, not at the next opening.
        RefreshImmortalCraftLock();
        UiManager::Instance->TeamPowerUIRenewal(powerBefore);
    });
}

void UIEnhancement::Promote() {
    // A copy is kept because the callback's SetEnhanceInfo may move targetItem to another item
    // while the source is still needed for the result.
    const ItemPtr source = targetItem;
    if (!ImmortalPromote::IsPromotable(source)) {
        return Say(UiText::Get("UI_IMMORTAL_CRAFT_SELECT", "신화 S 5각성 장비를 선택해 주세요",
                               "Select a Mythic S item with 5 awakenings"));
    }
    if (std::string refusal; !ImmortalPromote::CanExecute(source, refusal)) return UISystem::Toast(refusal);

    isEnhancing = true;
    const std::int64_t powerBefore = PlayerControl::LastTeamPower();
    ImmortalPromote::Execute(source, [this, source, powerBefore](const ItemPtr& got) {
        isEnhancing = false;
        if (SoundManager::Instance()) SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_4);
        Say(got ? Utility::FmtSafe(UiText::Get("UI_IMMORTAL_CRAFT_SUCCESS_OWN", "불멸 제작 성공 · 보유 {0}개",
                                               "Immortal Craft Success · Owned: {0}"),
                                   got->Count)
                : UiText::Get("UI_IMMORTAL_CRAFT_SUCCESS", "불멸 제작 성공", "Immortal Craft Success"));
        if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
        ScheduleInventoryRefresh(source->ItemKey);
        const Ref<UIInventory> bag = UIInventory::Instance;
        // Still in craft mode, the page moves on to the next item of the open tabs that can be
        // raised, or stays on the source. Otherwise it shows what was made.
        if (isCraftMode && bag) {
            SetEnhanceInfo(CraftTarget(source, bag->selectEquipTab, bag->selectSideTab));
        } else {
            SetEnhanceInfo(got ? got : source);
        }
        UiManager::Instance->TeamPowerUIRenewal(powerBefore);
        // Comes after the repaint, which decides whether the result cell is visible and so where
        // the effect plays.
        ShowImmortalCraftResult(got, source);
    });
}

void UIEnhancement::ShowImmortalCraftResult(ItemPtr got, const ItemPtr& src) {
    if (!got && src) {
        const int key = ImmortalPromote::TargetKey(src->ItemKey);
        for (const auto& stack : AccountManager::Instance()->ItemList) {
            if (stack && stack->ItemKey == key && stack->Count > 0) {
                got = stack;
                break;
            }
        }
    }
    // A hidden result cell would play the effect unseen, so the target's cell takes over.
    const Ref<ItemSlot> fxSlot =
        ImmortalResultItem && ImmortalResultItem->node->ActiveInHierarchy() ? ImmortalResultItem : EnhanceTargetItem;
    Start(ImmortalCraftShow(fxSlot, got));
}

// The slot and the item are passed by value because the routine goes on after its caller has
// returned. It takes the lock again for the length of the effect; without a slot there is no wait.
Routine UIEnhancement::ImmortalCraftShow(Ref<ItemSlot> fxSlot, std::shared_ptr<InvenItem> imm) {
    isEnhancing = true;
    if (fxSlot) {
        fxSlot->ResetEffectVisuals();
        fxSlot->SetEffectOn(0, true, true);
        co_await Seconds(kRevealSeconds);
    }
    isEnhancing = false;
    // What was made, with the count now owned.
    if (imm && DetailPopup) {
        SetShown(DetailPanel, true);
        DetailPopup->SetInfo(imm, ITEM_POPUP_TYPE::ETC);
    }
}

}  // namespace vorlane

namespace vorlane {

void UIEnhancement::OnClickDetailInfo() {
    if (!targetItem) return;
    SetShown(DetailPanel, true);
    DetailPopup->SetInfo(targetItem, ITEM_POPUP_TYPE::ETC);
}

void UIEnhancement::OnClickDetailInfoMaterial() {
    // In awaken mode the material is the target's own copies and SetAwakenInfo has set
    // targetMaterial to null, so the target is shown.
    if (isAwakenMode) return OnClickDetailInfo();
    if (!targetMaterial) return;
    SetShown(DetailPanel, true);
    DetailPopup->SetInfo(targetMaterial, ITEM_POPUP_TYPE::ETC);
}

// Only the awakening of an immortal item has fossils as its main price; in the other cases the
// click does nothing.
void UIEnhancement::OnClickDetailInfoCost() {
    if (!isAwakenMode || isCraftMode || !targetItem || !EquipAwaken::IsImmortal(targetItem->ItemKey)) return;
    auto fossil = UIInventory::GetMaterial(EquipAwaken::AWAKEN_FOSSIL_KEY);
    if (!fossil) {
        // With no fossils owned, a stand-alone entry with just the key lets the popup describe
        // them; it is not added to the inventory.
        fossil = std::make_shared<InvenMaterial>();
        fossil->MaterialKey = EquipAwaken::AWAKEN_FOSSIL_KEY;
    }
    SetShown(DetailPanel, true);
    DetailPopup->SetInfo(fossil, ITEM_POPUP_TYPE::ETC);
}

void UIEnhancement::OnClickDetailInfoClose() {
    SetShown(DetailPanel, false);
}

// True means that the step back was used up by closing the overlay; false leaves it to the caller.
bool UIEnhancement::StepBack() {
    if (!DetailPanel || !DetailPanel->ActiveSelf()) return false;
    OnClickDetailInfoClose();
    return true;
}

}  // namespace vorlane
