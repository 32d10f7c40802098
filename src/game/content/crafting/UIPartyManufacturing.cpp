/*
 * Runs the crafting of companions, pets and skills, from the recipe list to the outcome of a
 * craft. ShowPanel settles the mode and fills the list, a tapped row reaches SetManufacturingInfo,
 * and SetMaterialCountTxt then recomputes costs and buttons whenever the count changes.
 * OnClickManufaturing sends the request, and its callbacks open the success or fail panel and
 * refresh the red dots. The picked recipe, the count and isManufacturing are shared by these
 * steps, and the pick is frozen while a craft runs. Tabs and dots are kept in step with the jewel
 * crafting panel, which shows the same tab bar.
 */
#include "game/content/crafting/UIPartyManufacturing.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/RateEvent.h"
#include "game/content/crafting/SkillCraftRemote.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Tween.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

using Recipe = Tables::ProductionItem;

/// The text of a key; the Korean fallback when the table has none.
std::string TextOr(std::string_view key, std::string_view korean, std::string_view english) {
    return UiText::Get(key, korean, english);
}

std::string Text(std::string_view key) {
    return UiManager::GetText(key);
}

// Leaves out recipes with a positive ResultCategory, those the reveal gate hides and those the
// skill craft rules refuse. The list and the red dots both use this test, so a dot does not point
// at a recipe the list omits.
bool Listed(const Recipe& recipe) {
    return recipe.ResultCategory <= 0 && !CostumeRevealGate::HidePartyCraft(recipe.key) &&
           SkillCraftRemote::Allows(&recipe);
}

// Without a UISystem the message is dropped.
void Toast(const std::string& text) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text);
}

// Keys from 1000000 up are looked up as skills, lower ones as party members. A key with no table
// row is shown as its number.
std::string NameOfGrant(int key) {
    if (key >= 1000000) {
        const Tables::Skill* skill = Tables::Skill::Get(key);
        return skill ? Text(skill->SkillName) : std::to_string(key);
    }
    const Tables::Party* party = Tables::Party::Get(key);
    return party ? Text(party->Name) : std::to_string(key);
}

}  // namespace

// ---- Shared rules ----

int UIPartyManufacturing::HaveMaterialCount(int key) {
    const AccountManager* account = AccountManager::Instance().Get();
    if (!account) return 0;
    if (key >= 1000 && key <= 99999 && Tables::Material::Get(key)) {
        const auto stack = FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, key);
        return stack ? stack->Count : 0;
    }
    return account->GetAggregatePieceCount(key);
}

// Tests a single craft against the account's lists, whatever count is set on the panel, so it also
// works for recipes that are not picked. The price is checked last, once the materials suffice.
bool UIPartyManufacturing::CanMakeOnce(const Recipe* recipe) {
    const AccountManager* account = AccountManager::Instance().Get();
    if (!account || !recipe) return false;
    for (std::size_t i = 0; i < recipe->MaterialKey.size(); ++i) {
        const int key = recipe->MaterialKey[i], need = NeedAt(*recipe, i);
        if (need < 1) continue;
        // Starting at the needed amount lets a key below 100, which matches none of the branches,
        // pass the check.
        int owned = need;
        if (key > 100000) {
            if (AccountManager::IsUniversalPieceKey(key)) {
                owned = account->GetAggregatePieceCount(key);
            } else {
                const auto piece = FindRecord(account->PieceList, &InvenPiece::PieceKey, key);
                owned = piece ? piece->Count : 0;
            }
        } else if (key >= 1000) {
            const auto material = FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, key);
            owned = material ? material->Count : 0;
        } else if (key >= 100) {
            const auto jewel = FindRecord(account->JewelList, &InvenJewel::JewelKey, key);
            owned = jewel ? jewel->Count : 0;
        }
        if (owned < need) return false;
    }
    return HasGoodsForOnce(recipe);
}

// Stops at the first listed recipe of the classification that can be made once.
bool UIPartyManufacturing::HasCraftableNoti(int classification) {
    return std::ranges::any_of(Recipe::data(), [classification](const Recipe& recipe) {
        return recipe.ProductionClassification == classification && Listed(recipe) && CanMakeOnce(&recipe);
    });
}

// A boosted recipe shows its base rate struck through, an arrow and the current rate; otherwise
// the current rate stands alone. Without a recipe the text is zero percent.
std::string UIPartyManufacturing::RateValueWhite(const Recipe* recipe) {
    if (!recipe) return "[ffffff]" + Utility::PercentText("0") + "[-]";
    const auto number = [](float value) { return Utility::PercentText(value, "#,0.###"); };
    if (!RateEvent::CraftBoosted(recipe)) return "[ffffff]" + number(RateEvent::CraftProb(recipe)) + "[-]";
    return Format("[ffffff][s]{0}[/s] → {1}[-]", number(RateEvent::BaseProb(recipe)),
                  number(RateEvent::CraftProb(recipe)));
}

// The flag tells whether the panel was opened, but not whether a parent node is switched off, so
// both are tested.
bool UIPartyManufacturing::IsPanelVisible() {
    return Instance && Instance->panelVisible && Instance->node->ActiveInHierarchy();
}

// ---- Life ----

void UIPartyManufacturing::OnStart() {
    LockRelicTab();
    EnsureInit();
    // ShowPanel may already have run before the start; then the children must stay on.
    if (!panelVisible) SetActiveChildObj(false);
}

// Sorts the recipe table into one list per mode, once. Without a grid it does nothing and leaves
// inited false, so a later call can try again. The lists keep pointers into Recipe::data(), which
// must therefore stay in place, and they are unfiltered: Listed is applied when the rows are
// built.
void UIPartyManufacturing::EnsureInit() {
    if (inited || !recipeGrid) return;
    recipeGrid->SetCellFactory(ManufacturingSlot::Make);
    ColleagueTbList.clear();
    PetTbList.clear();
    SkillTbList.clear();
    for (const Recipe& recipe : Recipe::data()) {
        switch (static_cast<PRODUCTITEM>(recipe.ProductionClassification)) {
            case PRODUCTITEM::COLLEAGUE: ColleagueTbList.push_back(&recipe); break;
            case PRODUCTITEM::PET: PetTbList.push_back(&recipe); break;
            case PRODUCTITEM::SKILL: SkillTbList.push_back(&recipe); break;
            default: break;
        }
    }
    SetShown(ResultEffectObj, false);
    // Noting the version here keeps OnFrame from rebuilding the panel for rules that are already
    // in force.
    seenSkillCraftVersion = SkillCraftRemote::Version();
    inited = true;
}

void UIPartyManufacturing::OnFrame() {
    if (!inited || SkillCraftRemote::Version() == seenSkillCraftVersion) return;
    seenSkillCraftVersion = SkillCraftRemote::Version();
    // Going through ShowPanel also moves the player off the skill mode if skill crafting has just
    // closed.
    if (panelVisible && !isManufacturing) ShowPanel(currentMode);
}

void UIPartyManufacturing::ShowPanel(MODE mode) {
    // Must come before currentMode is stored, since the tabs and the list below are chosen from
    // it.
    if (mode == MODE::SKILL && !SkillCraftRemote::Open()) mode = MODE::COLLEAGUE;
    currentMode = mode;
    panelVisible = true;
    reopenPending = false;

    // In front of the jewel crafting panel and under the screen's bar, stacked upright as a popup is.
    const Ref<PortraitStackLayout> stack = node->GetOrAdd<PortraitStackLayout>();
    if (stack->Enabled()) stack->PutBack();
    stack->ScrollTo(0);
    node->MoveToLast();
    SetActiveChildObj(true);
    SetShown(successPanel, false);
    SetShown(failPanel, false);
    SetShown(ResultEffectObj, false);
    // Comes after the panels are switched on and off, so that the stack is laid out from what is
    // now shown.
    if (stack->Enabled()) stack->Refresh();
    // Has to follow the panel's own MoveToLast, or the panel would cover the bar.
    if (UIFullPopup::Instance) UIFullPopup::Instance->node->MoveToLast();

    EnsureInit();
    SetSideTabLook(true);
    RefreshSubTabOn();
    SetPartyList();
    CheckNotiImg();
}

// Also drops a pending reopen and hands the tab highlight back to the jewel tab.
void UIPartyManufacturing::HidePanel() {
    panelVisible = false;
    reopenPending = false;
    SetSideTabLook(false);
    SetShown(successPanel, false);
    SetShown(failPanel, false);
    SetActiveChildObj(false);
}

void UIPartyManufacturing::OnHostClosed() {
    // Read before HidePanel, which clears both flags; reopenPending is set after it for the same
    // reason.
    const bool wasVisible = panelVisible;
    HidePanel();
    reopenPending = wasVisible;
}

// Closes one result panel per call, success before fail. False means that neither was open and the
// step back is still to be handled.
bool UIPartyManufacturing::StepBack() {
    if (IsPanelShown(successPanel)) {
        OnClickCloseSuccessPanel();
        return true;
    }
    if (IsPanelShown(failPanel)) {
        OnClickCloseFailPanel();
        return true;
    }
    return false;
}

void UIPartyManufacturing::ApplySkillTabLock() {
    if (!craftTabs) return;
    const int locked = SkillCraftRemote::Open() ? 0 : 1;
    // The last applied state is remembered, so repeated calls leave the tab and the icon alone
    // until the lock changes.
    if (locked == skillTabLockApplied) return;
    skillTabLockApplied = locked;
    craftTabs->Tab(kSkillTab)->SetGreyed(locked == 1);
    SetShown(SkillLockIcon, locked == 1);
}

void UIPartyManufacturing::RefreshSubTabOn() {
    // The mode's number is the offset from the colleague tab, so the order of MODE and the order
    // of the tabs must match.
    if (craftTabs) craftTabs->Select(kColleagueTab + static_cast<int>(currentMode));
    ApplySkillTabLock();
}

// The flag covers all the modes of this panel, not pets alone: true highlights the current mode's
// tab on the jewel panel's bar, false the jewel tab.
void UIPartyManufacturing::SetSideTabLook(bool petActive) {
    const Ref<UIManufacturingJewel> jewel = UIManufacturingJewel::Instance;
    if (jewel && jewel->craftTabs) {
        jewel->craftTabs->Select(petActive ? kColleagueTab + static_cast<int>(currentMode) : kJewelTab);
    }
}

void UIPartyManufacturing::ApplyGuideText(bool hasGold) {
    if (!guideTxt) return;
    // The text without gold is used if the recipe has no price and the table holds that key;
    // otherwise the usual guide stays.
    const bool withoutGold = !hasGold && Tables::TextKey::Get("UI_MANUFACTURING_GUIDE_NOGOLD");
    guideTxt->SetText(Text(withoutGold ? "UI_MANUFACTURING_GUIDE_NOGOLD" : "UI_MANUFACTURING_GUIDE"));
}

void UIPartyManufacturing::OnClickSubSkill() {
    // A locked tab still answers a tap, with a message instead of the panel.
    if (!SkillCraftRemote::Open()) return Toast(TextOr("UI_CRAFT_SKILL_LOCKED", "준비 중입니다.", "Coming soon."));
    ShowPanel(MODE::SKILL);
}

std::string UIPartyManufacturing::LineName() const {
    switch (currentMode) {
        case MODE::PET: return Text("UI_CRAFT_LINE_PET");
        case MODE::SKILL: return Text("UI_CRAFT_LINE_SKILL");
        default: return Text("UI_CRAFT_LINE_COLLEAGUE");
    }
}

// ---- The list and the pick ----

void UIPartyManufacturing::SetPartyList() {
    EnsureInit();
    // EnsureInit leaves inited false when there is no grid, so this also guards the uses of
    // recipeGrid below.
    if (!inited) return;
    const auto& source = currentMode == MODE::SKILL && SkillCraftRemote::Open() ? SkillTbList
                         : currentMode == MODE::PET                             ? PetTbList
                                                                                : ColleagueTbList;
    recipeGrid->Clear();
    int index = 0;
    for (const Recipe* recipe : source) {
        if (!Listed(*recipe)) continue;
        auto record = std::make_shared<ManufacturingCellData>();
        // Counts the rows shown, not the recipes read: if the second of three is left out, the
        // others get 0 and 1.
        record->m_Index = index++;
        record->Key = recipe->key;
        recipeGrid->Add(record);
    }
    recipeGrid->Refresh();
    Restart(firstRow, TapFirstRow());
}

Routine UIPartyManufacturing::TapFirstRow() {
    // The grid was refreshed just before this was started; waiting for the end of the frame gives
    // it time to have a cell for row 0. An empty list leaves the previous pick as it was.
    co_await EndOfFrame();
    const Ref<RecyclingCell> first = recipeGrid->Count() > 0 ? recipeGrid->CellOf(0) : nullptr;
    if (!first) co_return;
    if (const Ref<ManufacturingSlot> slot = first->node->Get<ManufacturingSlot>()) {
        // Uses the slot's own click handler, so the first row is picked the same way as by a tap.
        slot->OnClickSlot();
        SetShown(slot->SelectObj, true);
    }
}

void UIPartyManufacturing::SetManufacturingInfo(const Recipe* recipe) {
    // A pick during a craft is ignored because the result panels read the recipe, name and grade
    // from this state when the answer arrives.
    if (isManufacturing || !recipe || !SkillCraftRemote::Allows(recipe)) return;
    manufacturingCount = 1;
    targetProductionItemTb = recipe;

    std::string name, description;
    int grade = 0;
    const Tables::Party* party = Tables::Party::Get(recipe->ResultItem);
    // The result is looked up first as a whole party member and then as a piece; this decides the
    // name, grade and description, and later whether the kind line gets the piece suffix.
    if (party) {
        name = Text(party->Name);
        grade = CostumeRevealGate::DisplayGrade(party->key, party->Grade);
        description =
            recipe->ProductionClassification == static_cast<int>(PRODUCTITEM::PET)
                ? TextOr("UI_CRAFT_FIXED_DESC_PET",
                         "각성이 완료된 신화 펫의 남은 조각으로 {0}을(를) 제작합니다. 실패해도 재료는 소모됩니다.",
                         "Crafts {0} from the spare pieces of fully awakened mythic pets. The materials "
                         "are spent even when it fails.")
                : TextOr("UI_CRAFT_FIXED_DESC",
                         "각성이 완료된 신화 동료의 남은 조각으로 {0}을(를) 제작합니다. 실패해도 재료는 소모됩니다.",
                         "Crafts {0} from the spare pieces of fully awakened mythic companions. The "
                         "materials are spent even when it fails.");
        description = Utility::FmtSafe(description, name);
    } else if (const Tables::Piece* piece = Tables::Piece::Get(recipe->ResultItem)) {
        name = Text(piece->PieceName);
        grade = piece->PieceGrade;
        description = Utility::FmtSafe(
            TextOr("UI_CRAFT_MATERIAL_DESC", "각성이 완료된 {0}들의 조각입니다. 남은 조각만 제작 재료로 사용됩니다.",
                   "Pieces of fully awakened {0}s. Only the spare pieces are used."),
            LineName());
        if (recipe->ProductionClassification == static_cast<int>(PRODUCTITEM::SKILL)) {
            const std::vector<int> pool =
                AccountManager::GetCraftResultPool(3, SkillCraftRemote::ResultGradeOf(recipe));
            // An empty pool adds no line, which also keeps the division below away from zero.
            if (!pool.empty()) {
                std::string names;
                for (const int key : pool) {
                    const Tables::Skill* skill = Tables::Skill::Get(key);
                    if (!skill) continue;
                    if (!names.empty()) names += ", ";
                    names += Text(skill->SkillName);
                }
                const std::string format = TextOr(
                    "UI_CRAFT_SKILL_POOL",
                    "결과: 아래 {0}종 중 1개 무작위(각 {1}%). 보유 스킬은 조각 1개, 미보유 스킬은 획득.\n{2}",
                    "One of these {0} at random ({1}% each): an owned skill gives a piece, a new one is learnt.\n{2}");
                // The share is 100 divided by the pool's size: 8 skills give 12.5 each, 3 give
                // 33.33. If the translated format can't be filled, the bare names are used.
                const std::optional<std::string> line =
                    TryFormat(format, pool.size(), ToText(100.0 / static_cast<double>(pool.size()), "#,0.##"), names);
                description += "\n" + line.value_or(names);
            }
        }
    }

    nameTxt->SetText(name);
    typeTxt->SetText(Format("[d8a35f]{0} : [f3e2b9]{1} {2}[-]", Text("Ui_Hallows_Kind"), LineName(),
                            party ? std::string() : TextOr("UI_CRAFT_PIECE_SUFFIX", "조각", "Piece")));
    const std::string gradeName = party && CostumeRevealGate::IsImmortalParty(party->key)
                                      ? CostumeRevealGate::GradeName(party->key, grade)
                                      : Text(Concat("UI_GRADE_TITLE_", grade));
    gradeTxt->SetText(
        Format("[d8a35f]{0} : {1}[-]", Text("Production_Grade"), UiManager::GetGradeColor(grade, gradeName)));
    descTxt->SetText(description);
    RefreshRateText();
    resultSlot->SetSlotInfo(recipe->ResultItem, 1);
    for (const Ref<ItemSlot>& mirror : resultMirrorSlots) mirror->SetSlotInfo(recipe->ResultItem, 1);
    // Comes last, as it works out costs and buttons from the recipe and the count of 1 set above.
    SetMaterialCountTxt();
}

void UIPartyManufacturing::RefreshRateText() {
    if (!targetProductionItemTb || !rateTxt) return;
    rateTxt->SetText(Format("[d8a35f]{0} : [-]{1}",
                            TextOr("UI_MANUFACTURING_RATE", "개별 제작 성공 확률", "Success rate of each craft"),
                            RateValueWhite(targetProductionItemTb)));
}

// Redraws whatever depends on the count and sets isNotEnoughMaterial, which OnClickManufaturing
// relies on. It has to run after each change of the recipe, the count or the holdings.
void UIPartyManufacturing::SetMaterialCountTxt() {
    isNotEnoughMaterial = false;
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe) return;
    const int count = manufacturingCount;
    minBtn->SetGreyed(count == 1);
    minusBtn->SetGreyed(count == 1);
    for (std::size_t line = 0; line < materialRows.size(); ++line) {
        // Rows beyond the recipe's material lines are hidden.
        const bool used = line < recipe->MaterialKey.size();
        SetShown(materialRows[line], used);
        if (!used) continue;
        const int key = recipe->MaterialKey[line];
        materialSlots[line]->SetSlotInfo(key, 1);
        // Multiplied in 64 bits so that a large need times the count can't overflow. A need of 50
        // at count 10 with 480 owned shows 480/500 in the warning colour and marks the craft as
        // short.
        const std::int64_t need = std::int64_t{NeedAt(*recipe, line)} * count;
        const std::int64_t have = HaveMaterialCount(key);
        materialCountTxts[line]->SetText(Format(have < need ? "[FF8251]{0}[-]/{1}" : "[35c03b]{0}[-]/{1}", have, need));
        if (have < need) isNotEnoughMaterial = true;
    }
    if (!recipe->MaterialKey.empty()) {
        // The mirror slots repeat the first material line, whatever others the recipe has.
        for (const Ref<ItemSlot>& mirror : mirrorMaterialSlots) mirror->SetSlotInfo(recipe->MaterialKey[0], 1);
    }
    resultCountTxt->SetText(Format("X{0}", count));
    SetShown(costIcon->node, recipe->ProductionGoodsCost > 0);
    ApplyGuideText(recipe->ProductionGoodsCost > 0);
    if (const Tables::Goods* goods = Tables::Goods::Get(recipe->ProductionGoodsKey))
        costIcon->Set(goods->GoodsIcon, "");
    const std::int64_t total = std::int64_t{recipe->ProductionGoodsCost} * count;
    const bool short_ = OwnedGoods(recipe->ProductionGoodsKey) < total;
    costTxt->SetText(short_ ? Format("[FF0000]{0:#,0}[-]", total) : Format("{0:#,0}", total));
    if (short_) isNotEnoughMaterial = true;
    // These go grey when the present count can't be paid for; whether one more is possible is
    // checked in OnClickPlus.
    maxBtn->SetGreyed(isNotEnoughMaterial);
    plusBtn->SetGreyed(isNotEnoughMaterial);
}

// Steps up if the materials cover one more craft: with a need of 3 and a count of 4, 15 must be
// owned. The price is judged afterwards by SetMaterialCountTxt, which colours it red and greys the
// button when the goods fall short.
void UIPartyManufacturing::OnClickPlus() {
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe) return;
    for (std::size_t i = 0; i < recipe->MaterialKey.size(); ++i) {
        if (HaveMaterialCount(recipe->MaterialKey[i]) < std::int64_t{NeedAt(*recipe, i)} * (manufacturingCount + 1)) {
            return;
        }
    }
    // At MAX_MANUFACTURE the count stays where it is.
    if (manufacturingCount <= MAX_MANUFACTURE - 1) ++manufacturingCount;
    SetMaterialCountTxt();
}

void UIPartyManufacturing::OnClickMinus() {
    // The count never goes below 1.
    if (manufacturingCount == 1) return;
    --manufacturingCount;
    SetMaterialCountTxt();
}

void UIPartyManufacturing::OnClickMin() {
    if (manufacturingCount == 1) return;
    manufacturingCount = 1;
    SetMaterialCountTxt();
}

// Takes the smallest number of crafts that the materials, the goods and MAX_MANUFACTURE allow.
// Owning 17 of a material needing 5 gives 3, 40 of one needing 10 gives 4, and 250 goods at a
// price of 100 give 2, so the count becomes 2. If something doesn't suffice for even one craft,
// the count is left unchanged.
void UIPartyManufacturing::OnClickMax() {
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe) return;
    // Stays empty when no material line has a need; then the goods limit alone decides.
    std::optional<std::int64_t> byMaterials;
    for (std::size_t i = 0; i < recipe->MaterialKey.size(); ++i) {
        const int need = NeedAt(*recipe, i);
        if (need <= 0) continue;
        const std::int64_t quotient = HaveMaterialCount(recipe->MaterialKey[i]) / need;
        if (quotient == 0) return;
        byMaterials = byMaterials ? std::min(*byMaterials, quotient) : quotient;
    }
    std::int64_t byGoods = MAX_MANUFACTURE;
    if (recipe->ProductionGoodsCost >= 1) {
        // With a price to pay, just the goods keys 1 to 4 are accepted.
        if (recipe->ProductionGoodsKey < 1 || recipe->ProductionGoodsKey > 4) return;
        byGoods = OwnedGoods(recipe->ProductionGoodsKey) / recipe->ProductionGoodsCost;
    }
    if (byGoods == 0) return;
    manufacturingCount =
        static_cast<int>(std::min<std::int64_t>(std::min(byMaterials.value_or(byGoods), byGoods), MAX_MANUFACTURE));
    SetMaterialCountTxt();
    // Must follow SetMaterialCountTxt, which would light both buttons again because the new count
    // is affordable.
    maxBtn->SetGreyed(true);
    plusBtn->SetGreyed(true);
}

// ---- Crafting ----

void UIPartyManufacturing::OnClickManufaturing() {
    const Recipe* recipe = targetProductionItemTb;
    if (isManufacturing || !recipe) return;
    // Checked again here, since the gate or the skill craft rules may have changed after the
    // recipe was picked.
    if (CostumeRevealGate::HidePartyCraft(recipe->key) || !SkillCraftRemote::Allows(recipe)) {
        return Toast(Text("UI_UPDATE_PREPARING"));
    }
    // Recomputes isNotEnoughMaterial from the present holdings before it is tested.
    SetMaterialCountTxt();
    if (isNotEnoughMaterial) return Toast(Text("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL"));

    // Blocks a second tap and a change of recipe until one of the callbacks clears it.
    isManufacturing = true;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_23);
    // Paired with EndAcquireCapture: the failure callback calls it directly, and the success path
    // reaches it through ShowResultPopup.
    AccountManager::BeginAcquireCapture();
    const int count = manufacturingCount;
    // Only a craft that was rolled counts for the missions: the service refuses some requests without spending.
    const auto rolled = std::make_shared<bool>(false);
    // The callbacks test this handle before touching the panel, but set rolled first, so the
    // outcome counts even if the panel is gone.
    const Ref<UIPartyManufacturing> self(this);
    NetworkManager::Instance()->PartyManufacturing(
        recipe->key, count,
        [self, count, rolled](int successes) {
            *rolled = true;
            if (!self) return;
            self->isManufacturing = false;
            // Uses the count captured at the request: 7 successes out of 10 leave 3 failures.
            self->SetSuccessPanel(successes, count - successes);
            self->SetMaterialCountTxt();
            self->CheckNotiImg();
            self->recipeGrid->Refresh();
            if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
        },
        [self, rolled](const std::string& reason) {
            // An empty reason means the craft was rolled and lost; any other text is a refusal and
            // is shown as a message.
            if (reason.empty()) *rolled = true;
            if (!self) return;
            self->isManufacturing = false;
            AccountManager::EndAcquireCapture();
            if (reason.empty()) {
                self->OpenFailPanel();
            } else {
                Toast(reason);
            }
            self->SetMaterialCountTxt();
            self->CheckNotiImg();
            self->recipeGrid->Refresh();
        });
    // Read straight after the request, so it relies on the callbacks having run by the time the
    // call returns. Attempts are counted, not successes.
    if (*rolled) GameManager::AddQuestCount(QUEST_TYPE::MANUFACTURING, count);
}

void UIPartyManufacturing::ShowFading(const Ref<Node>& view) {
    if (!view) return;
    view->SetActive(true);
    // Drops the view to transparent at once, so the delayed fade that follows starts from nothing
    // and the result effect is seen first.
    TweenAlpha::Begin(view, 0, 0);
    TweenAlpha::Begin(view, 0.1f, 1, 2.5f);
}

void UIPartyManufacturing::SetSuccessPanel(int successes, int failures) {
    // Comes first because it fills newSkillSnapshot, which BuildGrantResultText reads below. It
    // returns true when it has played the effect itself, so the effect doesn't run twice.
    if (!ShowResultPopup()) PlayResultEffect("success", 2.4f);
    const Recipe* recipe = targetProductionItemTb;
    if (recipe) successSlot->SetSlotInfo(recipe->ResultItem, 1);
    successCountTxt->SetText(Format("X{0}", successes));
    successNameTxt->SetText(nameTxt->Text());
    successGradeTxt->SetText(gradeTxt->Text());
    std::string grants = BuildGrantResultText();
    // Without recorded grants the recipe's description stands in for the list of results.
    if (grants.empty()) grants = descTxt->Text() + "\n";
    successDescTxt->SetText(grants +
                            Utility::FmtSafe(Text("UI_BlacksmithShop_Results_Information"), successes, failures));
    ShowFading(successPanel);
}

// Opens the item popup for the recorded grants. True means that something new was announced with
// its own effect; false leaves the effect to the caller, even though the popup may be open. Both
// ways out end the acquire capture.
bool UIPartyManufacturing::ShowResultPopup() {
    newSkillSnapshot.clear();
    const auto& grants = NetworkManager::LastPartyCraftGrants;
    if (!UIItemResultPopup::Instance || grants.empty()) {
        AccountManager::EndAcquireCapture();
        return false;
    }
    for (const int key : AccountManager::LastAutoAcquired) {
        // Skill keys start at 1000000, the same border as in NameOfGrant. The set is filled before
        // BuildNewAcquireText ends the capture.
        if (key > 999999) newSkillSnapshot.insert(key);
    }
    UIItemResultPopup& popup = *UIItemResultPopup::Instance;
    const bool upgrade = NetworkManager::LastPartyCraftWasUpgrade;
    for (const auto& [key, count] : grants) {
        if (!upgrade) {
            popup.AddItem(key, count);
        } else if (newSkillSnapshot.contains(key)) {
            // The first copy of a newly learnt skill is the skill itself and the rest are pieces:
            // a count of 3 adds one skill and 2 pieces. A skill that was already owned gives
            // pieces alone.
            popup.AddItem(key, 1);
            if (count >= 2) popup.AddItemAsPiece(key, count - 1);
        } else {
            popup.AddItemAsPiece(key, count);
        }
    }
    const std::string title = nameTxt ? nameTxt->Text() : Text("UI_MANUFACTURING_TITLE");
    const std::string result = BuildNewAcquireText();
    popup.SetText(title, result, "");
    UiManager::Instance->OpenPopup(UIItemResultPopup::Instance);
    if (result.empty()) return false;
    try {
        PlayResultEffect("success", 3);
        SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_4);
    } catch (const std::exception&) {
        // The announcement stands without its fanfare.
    }
    return true;
}

// Joins the names of what was newly acquired and then ends the capture, so it belongs once at the
// end of a craft. Keys without a name are skipped, and with no names the result is empty.
std::string UIPartyManufacturing::BuildNewAcquireText() {
    std::string names;
    for (const int key : AccountManager::LastAutoAcquired) {
        std::string name;
        if (key > 999999) {
            if (const Tables::Skill* skill = Tables::Skill::Get(key)) name = Text(skill->SkillName);
        } else if (const Tables::Party* party = Tables::Party::Get(key)) {
            name = Text(party->Name);
        }
        if (name.empty()) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    AccountManager::EndAcquireCapture();
    if (names.empty()) return {};
    return Utility::FmtSafe(
        TextOr("UI_CRAFT_NEW_ACQUIRE", "[FFD200]{0}[-] 획득하셨습니다!", "[FFD200]{0}[-] acquired!"), names);
}

// Writes the grants as text with the same split as the popup: a new skill with a count of 3 reads
// as the name x1, then its piece x2. It needs the newSkillSnapshot of this craft.
std::string UIPartyManufacturing::BuildGrantResultText() const {
    const auto& grants = NetworkManager::LastPartyCraftGrants;
    if (grants.empty()) return {};
    const bool upgrade = NetworkManager::LastPartyCraftWasUpgrade;
    std::string text;
    const auto add = [&text](const std::string& entry) {
        if (!text.empty()) text += " / ";
        text += entry;
    };
    for (const auto& [key, granted] : grants) {
        std::string name = NameOfGrant(key);
        std::int64_t count = granted;
        if (upgrade && newSkillSnapshot.contains(key)) {
            add(Format("{0} x1", name));
            // A single copy is used up by the skill itself, so no entry for pieces follows.
            if (--count < 1) continue;
        }
        if (upgrade) name += " " + TextOr("UI_CRAFT_PIECE_SUFFIX", "조각", "Piece");
        add(Format("{0} x{1}", name, count));
    }
    return text + "\n";
}

void UIPartyManufacturing::OpenFailPanel() {
    ShowFading(failPanel);
    failNameTxt->SetText(Format("[FFFBED]{0}[-]", nameTxt->Text()));
    PlayResultEffect("fail", 2.4f);
}

void UIPartyManufacturing::OnClickCloseSuccessPanel() {
    SetShown(successPanel, false);
}

void UIPartyManufacturing::OnClickCloseFailPanel() {
    SetShown(failPanel, false);
}

// ---- Red dots ----

void UIPartyManufacturing::CheckNotiImg() {
    // inited implies that the grid exists.
    if (inited) recipeGrid->Refresh();
    const bool mercenary = HasCraftableNoti(static_cast<int>(PRODUCTITEM::COLLEAGUE));
    const bool pet = HasCraftableNoti(static_cast<int>(PRODUCTITEM::PET));
    const bool skill = SkillCraftRemote::Open() && HasCraftableNoti(static_cast<int>(PRODUCTITEM::SKILL));
    // This dot stands for companions and pets; skills have a dot of their own.
    SetShown(NotiImage, mercenary || pet);
    CheckColleagueTabNotiImg(mercenary);
    CheckPetTabNotiImg(pet);
    SetShown(SkillTabNoti, skill);
    const Ref<UIManufacturingJewel> jewel = UIManufacturingJewel::Instance;
    if (jewel) jewel->ApplyPartyTabNoti(mercenary, pet);
    if (UIRelicManufacturing::Instance) CheckRelicTabNotiImg(UIRelicManufacturing::Instance->CheckRelicInfoNoti());
    // The jewel dot is copied from the state the jewel panel last gave it, not worked out again.
    if (jewel && jewel->JewelTabNotiImg) CheckJewelTabNotiImg(jewel->JewelTabNotiImg->ActiveSelf());
    // The main menu's dot comes after the tab dots are up to date, and the jewel panel sets it
    // when there is one.
    if (jewel) {
        jewel->MainMenuNotiImg();
    } else {
        MainMenuNotiImg();
    }
}

}  // namespace vorlane
