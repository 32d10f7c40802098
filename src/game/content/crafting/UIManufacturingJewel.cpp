/*
 * Drives a crafting window: it sorts the recipe table into four tab lists, shows one of them in a
 * grid and prices the picked recipe for a chosen count. A list goes through FillList, which puts
 * off the pick to the end of the frame; the picked recipe then reaches SetManufacturingInfo, and
 * SetMaterialCountTxt recomputes needs and cost whenever the count changes. The tab, the recipe,
 * the count and the picked key are shared by these steps, so each step relies on the earlier ones
 * having set them. While isManufacturing is set, the recipe on show is left alone. Red dots are
 * worked out apart from this, from the frame update, also while the window is closed.
 */
#include "game/content/crafting/UIManufacturingJewel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/crafting/CraftBusyGate.h"
#include "game/content/crafting/ManufactureTabMemory.h"
#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/crafting/RateEvent.h"
#include "game/content/crafting/UIPartyManufacturing.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/content/inventory/CapNoteColor.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

using Recipe = Tables::ProductionItem;

// Text keys in the order of tabs 0 to 3. SetManufacturingInfo reads them with at(), so a recipe
// tab above 3 without an entry here would throw.
constexpr std::array kKindKeys = {"Matarial_2000_n", "UI_INVENTORY_ITEM_JEWEL", "UI_BlacksmithShop_Rune",
                                  "Production_List_Classification4"};

std::shared_ptr<InvenMaterial> OwnedMaterial(int key) {
    return FindRecord(AccountManager::Instance()->MaterialList, &InvenMaterial::MaterialKey, key);
}

std::shared_ptr<InvenJewel> OwnedJewel(int key) {
    return FindRecord(AccountManager::Instance()->JewelList, &InvenJewel::JewelKey, key);
}

/// The owned count of a material (from key 1000) or a jewel (100 to 999); 0 for any other key or none owned.
std::int64_t OwnedStack(int key) {
    if (key >= 1000) {
        const auto material = OwnedMaterial(key);
        // A negative count reads as 0. A missing record gives 0 too, so a caller that must tell
        // the two apart has to look up the record itself, as SetMaterialCountTxt does.
        return material ? std::max(0, material->Count) : 0;
    }
    if (key >= 100) {
        const auto jewel = OwnedJewel(key);
        return jewel ? std::max(0, jewel->Count) : 0;
    }
    return 0;
}

/// The difference counts as none when it is below a millionth of the larger value.
bool NearlyEqual(float a, float b) {
    // The tiny floor matters when both values are 0: the tolerance would be 0 as well, and the
    // strict comparison below would call two zeros different. For 12.5 the tolerance is 0.0000125.
    const float tolerance = std::max(std::max(std::abs(a), std::abs(b)) * 1e-6f, 8 * std::numeric_limits<float>::min());
    return std::abs(a - b) < tolerance;
}

/// The effect of a jewel or rune: its text with the largest value in percent. A text that prints its own percent
/// sign gets the bare number, so that it is not doubled.
std::string PercentText(const Tables::BuffData& buff) {
    // Coefficients are fractions: 0.15 becomes 15. A buff without a largest value shows 0.
    const float value = buff.coefficientMax.empty() ? 0.f : buff.coefficientMax[0] * 100;
    const std::string format = UiManager::GetText(buff.nameKey);
    // Looks for a percent sign right behind a placeholder, as in "{0}%"; a percent sign elsewhere
    // in the text does not count.
    const bool signed_ = format.find("}%") != std::string::npos;
    return Utility::FmtSafe(format, signed_ ? ToText(value) : Utility::PercentText(ToText(value)));
}

}  // namespace

// ---- Life ----

void UIManufacturingJewel::OnCreate() {
    // The first panel keeps the Instance; one created while it is set does not replace it.
    if (!Instance) Instance = Ref<UIManufacturingJewel>(this);
}

void UIManufacturingJewel::OnStart() {
    LockRelicTab();
    recipeList->SetCellFactory(ManufacturingSlot::Make);
    if (const Ref<ScrollView> view = recipeList->View()) originScrollViewSize = UiElement::Of(view->node)->Size();
    // Must come before the Set...List calls below, which copy these lists into the grid.
    BuildRecipeLists();
    // Taking off an earlier handler first keeps a second start from subscribing twice. An id of 0
    // stands for no subscription.
    if (gradeGateHandler) MythicOpenConfig::Changed().Remove(gradeGateHandler);
    gradeGateHandler =
        MythicOpenConfig::Changed().Add(Ref<UIManufacturingJewel>(this), [this] { OnGradeGateChanged(); });
    SetManaStoneList();
    SetJewelList();
    SetRuneList();
    CheckNotiImg();
    MainMenuNotiImg();
    SetShown(ResultEffectObj, false);
    SetupReforgeTabLabel();
    SetupReforgeTabPos();
    started = true;
}

void UIManufacturingJewel::OnDestroy() {
    // The handler captures this panel, so it must be gone before the panel is.
    if (gradeGateHandler) MythicOpenConfig::Changed().Remove(gradeGateHandler);
    gradeGateHandler = 0;
}

void UIManufacturingJewel::OnFrame() {
    const double now = Time::Unscaled();
    // The goods are compared every 5 seconds of unscaled time, so a slowed or paused game does not
    // delay it. _goodsCheckAt starts far in the past, which makes the first frame check at once.
    if (now - _goodsCheckAt >= 5) {
        _goodsCheckAt = now;
        if (const AccountManager* account = AccountManager::Instance().Get()) {
            // The separators keep different amounts apart: 1 and 23 give "1|23", 12 and 3 give
            // "12|3", where both would otherwise read "123".
            std::string signature =
                Concat(account->Gold, "|", account->Dia, "|", account->PurifiedStone, "|", account->DungeonCoin);
            if (signature != _goodsSig) {
                _goodsSig = std::move(signature);
                notiRecheckPending = true;
            }
        }
    }
    if (notiRecheckPending) {
        // Cleared before the checks run: several requests between two frames cost one recheck, and
        // a request raised during the checks is kept for the next frame.
        notiRecheckPending = false;
        CheckNotiImg();
        MainMenuNotiImg();
    }
    // The list is fitted to its view's width once it shows: a closed window's badge runs this at every frame, and
    // a size that changed meanwhile is found in the first frame that shows the list.
    if (!recipeList || !recipeList->node->ActiveInHierarchy()) return;
    if (const Ref<ScrollView> view = recipeList->View()) {
        const Vec2 size = UiElement::Of(view->node)->Size();
        if (size != originScrollViewSize) {
            originScrollViewSize = size;
            // The cells that exist already are fitted to the new width one by one, then the grid
            // is refreshed.
            for (const Ref<RecyclingCell>& cell : recipeList->Cells()) {
                if (const Ref<ManufacturingSlot> slot = cell->node->Get<ManufacturingSlot>()) {
                    slot->RorrespondResolution(size.x);
                }
            }
            recipeList->Refresh();
        }
    }
}

void UIManufacturingJewel::PopupOpen() {
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::RELIC_MANUFACTURING;
    SetActiveChildObj(true);
    SetShown(successPanel, false);
    SetShown(failPanel, false);
    SetShown(ResultEffectObj, false);
    SetShown(notEnoughObj, false);
    // Ready stays false through the fills and the tab choice below, and turns true once the panel
    // stands on its tab.
    ManufactureTabMemory::Ready = false;
    SetManaStoneList();
    SetJewelList();
    SetRuneList();
    SetGemList();

    int tab = LastTopTab;
    // The remembered tab is checked against the tabs that this layout has; one out of range opens
    // the first tab.
    if (tab < 0 || tab >= std::ssize(listTopTabOnObj)) tab = 0;
    // Without this, OnClickSlotListTopTab would greet the player with the "closed" toast and go
    // back to the tab before.
    if (tab == REFORGE_TAB && REFORGE_TAB_LOCKED()) tab = 0;
    OnClickSlotListTopTab(tab);
    ManufactureTabMemory::Ready = true;

    // A party panel that was left on is shown again in the mode it had.
    if (UIPartyManufacturing::Instance && UIPartyManufacturing::Instance->PanelOn()) {
        UIPartyManufacturing::Instance->ShowPanel(UIPartyManufacturing::Instance->currentMode);
    }
    CheckNotiImg();
    MainMenuNotiImg();
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->StartGuideMissionStepChecker(Ref<UIPopup>(this));
}

void UIManufacturingJewel::PopupClose() {
    if (UIPartyManufacturing::Instance) UIPartyManufacturing::Instance->OnHostClosed();
    // Saved while Ready is still true and before the views close, so that the tab, list and pick
    // are those the player leaves.
    ManufactureTabMemory::SaveJewel(currentTabIndex, recipeList, SelectJewelKey);
    ManufactureTabMemory::Ready = false;
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    // An open result view is closed through its own click handler, as if the player had closed it,
    // and not just hidden with the window.
    if (successPanel && successPanel->ActiveSelf()) OnClickCloseSuccessInfoPanel();
    if (failPanel && failPanel->ActiveSelf()) OnClickCloseFailInfoPanel();
    SetActiveChildObj(false);
}

// ---- Recipe lists ----

bool UIManufacturingJewel::IsOpenRecipe(const Recipe* recipe) {
    if (!recipe) return false;
    // The product of a mana stone recipe is a row of the material table; the other classifications
    // look theirs up among the jewels.
    if (recipe->ProductionClassification == static_cast<int>(PRODUCTITEM::MANASTONE)) {
        const Tables::Material* product = Tables::Material::Get(recipe->ResultItem);
        // A product without a table row counts as open: a recipe is hidden only when its product's
        // grade is known and closed.
        return !product || GradeGate::IsOpen(product->MaterialGrade);
    }
    const Tables::Jewel* product = Tables::Jewel::Get(recipe->ResultItem);
    return !product || GradeGate::IsOpen(product->JewelGrade);
}

int UIManufacturingJewel::GemResultGrade(const Recipe* recipe) {
    const Tables::Jewel* product = recipe ? Tables::Jewel::Get(recipe->ResultItem) : nullptr;
    // An unknown product gets the highest possible number, which puts its recipe at the end of the
    // sorted gem list.
    return product ? product->JewelGrade : std::numeric_limits<int>::max();
}

// The lists hold pointers into the recipe table, not copies. Closed recipes are left out here, so
// the lists have to be rebuilt whenever the grade gate changes.
void UIManufacturingJewel::BuildRecipeLists() {
    ManaStoneTbList.clear();
    JewelTbList.clear();
    RuneTbList.clear();
    GemTbList.clear();
    for (const Recipe& recipe : Recipe::data()) {
        if (!IsOpenRecipe(&recipe)) continue;
        switch (CraftBusyGate::TabOf(&recipe)) {
            case 0: ManaStoneTbList.push_back(&recipe); break;
            case 1: JewelTbList.push_back(&recipe); break;
            case 2: RuneTbList.push_back(&recipe); break;
            case 3: GemTbList.push_back(&recipe); break;
            default: break;
        }
    }
    // Gems go by grade, then by the last two digits of the product key: at the same grade 603 (3)
    // comes before 512 (12). Equal ones keep the table's order. The other three lists stay in
    // table order.
    std::ranges::stable_sort(GemTbList, [](const Recipe* a, const Recipe* b) {
        const int gradeA = GemResultGrade(a), gradeB = GemResultGrade(b);
        if (gradeA != gradeB) return gradeA < gradeB;
        return a->ResultItem % 100 < b->ResultItem % 100;
    });
}

const std::vector<const Recipe*>& UIManufacturingJewel::RecipesOf(int tab) const {
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::vector<const Recipe*> none;
    switch (tab) {
        case 0: return ManaStoneTbList;
        case 1: return JewelTbList;
        case 2: return RuneTbList;
        case 3: return GemTbList;
        default: return none;
    }
}

void UIManufacturingJewel::OnGradeGateChanged() {
    // A failure is logged and ends here, so it does not reach whoever announced the change.
    try {
        BuildRecipeLists();
        // The list on screen shows the new grades at once; the pick is kept where it is still listed.
        if (IsOpen() && !isManufacturing && currentTabIndex >= 0 && currentTabIndex <= 3) {
            // The pick has to be saved before FillList, which clears the grid and starts a new
            // selection; SetFirstSlotOnClick then tries to restore it.
            ManufactureTabMemory::SaveJewel(currentTabIndex, recipeList, SelectJewelKey);
            FillList(RecipesOf(currentTabIndex));
        }
        RequestNotiRecheck();
        // The rate text is set anew even when the list was not refilled, for instance during a
        // craft.
        RefreshRateText();
    } catch (const std::exception& error) {
        Debug::LogWarning("[Crafting] grade gate: {0}", error.what());
    }
}

void UIManufacturingJewel::ResetMaterialsScroll() {
    const Ref<ScrollView> view = recipeList ? recipeList->View() : nullptr;
    if (!view) return;
    // The movement is stopped first, or a list still gliding would leave the top again after the
    // offset is set.
    view->StopMoving();
    if (view->Offset().y != 0) view->SetOffset({view->Offset().x, 0});
}

void UIManufacturingJewel::FillList(const std::vector<const Recipe*>& recipes) {
    ResetMaterialsScroll();
    recipeList->Clear();
    for (int index = 0; index < std::ssize(recipes); ++index) {
        auto record = std::make_shared<ManufacturingCellData>();
        // The index is the position in the list passed in, while the key identifies the recipe in
        // the table.
        record->m_Index = index;
        record->Key = recipes[index]->key;
        recipeList->Add(record);
    }
    recipeList->Refresh();
    // The pick is left to a routine, since the cells are looked up at the end of the frame and not
    // right after the refresh.
    RestartAutoSelection();
}

void UIManufacturingJewel::RestartAutoSelection() {
    Restart(autoSelection, SetFirstSlotOnClick());
}

Routine UIManufacturingJewel::SetFirstSlotOnClick() {
    // The routine also waits out a running craft: SetManufacturingInfo and ClearManufacturingInfo
    // return at once while isManufacturing is set, so a pick made then would be lost.
    co_await EndOfFrame();
    while (isManufacturing) co_await NextFrame();
    const Ref<RecyclingCell> first = recipeList->Count() > 0 ? recipeList->CellOf(0) : nullptr;
    // An empty list has no first cell. The detail is cleared so that it does not go on showing a
    // recipe of the list before.
    if (!first) {
        ClearManufacturingInfo();
        co_return;
    }
    // The remembered pick goes before the first slot. The reforge tab skips this and falls through
    // to its first cell, if that is a ManufacturingSlot.
    if (!IsReforgeTab() &&
        ManufactureTabMemory::TryRestoreJewel(currentTabIndex, recipeList, Ref<UIManufacturingJewel>(this))) {
        co_return;
    }
    if (const Ref<ManufacturingSlot> slot = first->node->Get<ManufacturingSlot>()) {
        slot->OnClickSlot();
        SetShown(slot->SelectObj, true);
    }
}

void UIManufacturingJewel::ClearManufacturingInfo() {
    // A running craft keeps its recipe and count.
    if (isManufacturing) return;
    targetProductionItemTb = nullptr;
    manufacturingCount = 1;
    SelectJewelKey = 0;
    for (const Ref<Label>& label : {targetNameTxt, targetGradeTxt, targetKindTxt, targetDescTxt, rateTxt,
                                    materialCountTxt, resultCountTxt, costTxt}) {
        if (label) label->SetText("");
    }
    for (const Ref<ItemSlot>& slot : {targetSlot, materialSlot, resultSlot}) {
        if (slot) slot->SetEmpty();
    }
}

// ---- Tabs ----

void UIManufacturingJewel::SelectTab(int tab) {
    // The index and the highlighted tab are set together here, so that they cannot drift apart;
    // the strip may be absent.
    currentTabIndex = tab;
    if (topTabs) topTabs->Select(tab);
}

void UIManufacturingJewel::OnClickSlotListTopTab(int tab) {
    if (CraftBusyGate::Block()) {
        // Selecting the current tab again puts the strip back if the refused click had moved its
        // highlight.
        SelectTab(currentTabIndex);
        return;
    }
    // Has to run before SelectTab, while the index, the grid and the pick still belong to the tab
    // being left.
    ManufactureTabMemory::SaveJewel(currentTabIndex, recipeList, SelectJewelKey);
    const int previous = currentTabIndex;

    SelectTab(tab);
    // A click on the locked reforge tab returns to the previous tab below, so the pick made there
    // must survive it.
    if (!(tab == REFORGE_TAB && REFORGE_TAB_LOCKED())) SelectJewelKey = 0;
    if (tab >= 0 && tab <= 3) {
        FillList(RecipesOf(tab));
    } else if (tab == REFORGE_TAB) {
        if (REFORGE_TAB_LOCKED()) {
            UISystem::Toast("UI_Reforge_Closed");
            // The grid was not touched on this path, so the previous tab still shows its own list
            // and needs no refill.
            SelectTab(previous);
            return;
        }
        reforgeMaterialKey = 0;
        reforgeResultKey = 0;
        reforgeStep = 0;
        // The recipe of the tab left behind is no reforge's: the detail stays empty until a result is picked.
        ClearManufacturingInfo();
        SetReforgeList();
    }
    // A tab opened by the guide does not become the one that the next opening shows. A locked or
    // blocked click has returned before this point.
    if (!_guidedTab) LastTopTab = currentTabIndex;
    if (UIGuideMisstion::Instance) {
        // The guide is given the tab counted from 1: tab 0 is passed as 1.
        UIGuideMisstion::Instance->TabClickArrow(Ref<UIPopup>(this), 3, currentTabIndex + 1);
    }
}

void UIManufacturingJewel::OpenTabForGuide(int tab) {
    if (tab < 0 || tab >= std::ssize(listTopTabOnObj)) return;
    if (tab == REFORGE_TAB && REFORGE_TAB_LOCKED()) return;
    ManufactureTabMemory::GuidedNow();
    if (UIPartyManufacturing::Instance && UIPartyManufacturing::Instance->PanelOn()) {
        UIPartyManufacturing::Instance->HidePanel();
    }
    // When the tab is open already, its list and pick stay as they are.
    if (tab == currentTabIndex) return;
    _guidedTab = true;
    try {
        OnClickSlotListTopTab(tab);
    } catch (...) {
        // The flag is static and would outlive a failed click: left set, it would keep later
        // clicks by the player from being remembered in LastTopTab.
        _guidedTab = false;
        throw;
    }
    _guidedTab = false;
}

void UIManufacturingJewel::SaveTabMemory() {
    ManufactureTabMemory::SaveJewel(currentTabIndex, recipeList, SelectJewelKey);
}

// ---- The selected recipe ----

bool UIManufacturingJewel::DescribeProduct(const Recipe* recipe, std::string& name, std::string& grade,
                                           std::string& description) const {
    // The outputs are emptied first, so a false result leaves no text of an earlier recipe behind.
    name.clear();
    grade.clear();
    description.clear();
    if (!recipe) return false;
    const int tab = CraftBusyGate::TabOf(recipe);
    int gradeValue = 0;
    // Jewels, runes and gems share the jewel table; only tab 0 looks among the materials.
    if (tab >= 1) {
        const Tables::Jewel* product = Tables::Jewel::Get(recipe->ResultItem);
        if (!product) return false;
        name = UiManager::GetText(product->JewelName);
        gradeValue = product->JewelGrade;
        // A product without a buff row still counts as described, with an empty description.
        if (const Tables::BuffData* buff = Tables::BuffData::Get(product->JewelryBuff)) {
            description = tab == 3 ? BuildGemDesc(buff) : PercentText(*buff);
        }
    } else if (tab == 0) {
        const Tables::Material* product = Tables::Material::Get(recipe->ResultItem);
        if (!product) return false;
        name = UiManager::GetText(product->MaterialName);
        gradeValue = product->MaterialGrade;
        description = UiManager::GetText(product->MaterialDescription);
    } else {
        return false;
    }
    grade = Format("[d8a35f]{0} : {1}[-]", UiManager::GetText("Production_Grade"),
                   UiManager::GetGradeColor(
                       gradeValue, Utility::FmtSafe(UiManager::GetText(Concat("UI_INVENTORY_ITEM_GRADE_", gradeValue)),
                                                    gradeValue)));
    return true;
}

std::string UIManufacturingJewel::BuildGemDesc(const Tables::BuffData* buff) {
    if (!buff) return {};
    std::string text;
    // Writes one line per target stat. The coefficient lists may be shorter: a missing minimum
    // counts as 0, a missing maximum as the minimum.
    for (std::size_t i = 0; i < buff->targetStat.size(); ++i) {
        const float low = i < buff->coefficientMin.size() ? buff->coefficientMin[i] * 100 : 0.f;
        const float high = i < buff->coefficientMax.size() ? buff->coefficientMax[i] * 100 : low;
        std::string value =
            NearlyEqual(low, high) ? Format("{0:#,0.##}", high) : Format("{0:#,0.##} ~ {1:#,0.##}", low, high);
        const std::string format = buff->nameKey.empty() ? std::string() : UiManager::GetText(buff->nameKey);
        // The value gets its own percent sign when the buff's type asks for it and its text has
        // none. With 0.05 and 0.1 and the text "{0}%", the value stays "5 ~ 10" and the line reads
        // "5 ~ 10%".
        const bool signed_ = buff->valueType == 1 && !format.empty() && format.find('%') == std::string::npos;
        if (signed_) value = Utility::PercentText(value);
        // A text without "{0}" has no place for the value, so the line is made of the stat's name
        // and the value. That form carries a percent sign in either case; signed_ tells whether it
        // has been added already.
        const std::string line = format.find("{0}") != std::string::npos
                                     ? Utility::FmtSafe(format, value)
                                     : UiManager::GetText(Concat("StatIndex_", buff->targetStat[i])) + " +" +
                                           (signed_ ? value : Utility::PercentText(value));
        if (!text.empty()) text += "\n";
        text += line;
    }
    if (const std::string note = PlayerControl::GemEnemyStackNote(buff); !note.empty()) text += "\n" + note;
    return CapNoteColor::Red(text);
}

void UIManufacturingJewel::SetManufacturingInfo(const Recipe* recipe) {
    if (!recipe || isManufacturing) return;
    // The count and the recipe are set before SetMaterialCountTxt is called, because it reads
    // both.
    manufacturingCount = 1;
    targetProductionItemTb = recipe;

    std::string name, grade, description;
    DescribeProduct(recipe, name, grade, description);
    SetMaterialCountTxt();

    targetNameTxt->SetText(name);
    if (const int tab = CraftBusyGate::TabOf(recipe); tab >= 0) {
        targetKindTxt->SetText(Format("[d8a35f]{0} : [f3e2b9]{1}[-]", UiManager::GetText("Ui_Hallows_Kind"),
                                      UiManager::GetText(kKindKeys.at(tab))));
    }
    // A recipe that DescribeProduct could not describe still gets the grade label, with nothing
    // behind it.
    targetGradeTxt->SetText(grade.empty() ? Format("[d8a35f]{0} : {1}[-]", UiManager::GetText("Production_Grade"),
                                                   UiManager::GetGradeColor(0, ""))
                                          : grade);
    targetDescTxt->SetText(description);
    rateTxt->SetText(RateEvent::CraftProbText(recipe));
    targetSlot->SetSlotInfo(recipe->ResultItem, 1);
    resultSlot->SetSlotInfo(recipe->ResultItem, 1);
}

void UIManufacturingJewel::RefreshRateText() {
    // On the reforge tab the label is left alone, even if a recipe is still set.
    if (targetProductionItemTb && rateTxt && !IsReforgeTab()) {
        rateTxt->SetText(RateEvent::CraftProbText(targetProductionItemTb));
    }
}

void UIManufacturingJewel::SetButtonLooks(bool shortOfSomething) {
    const bool atOne = manufacturingCount == 1;
    minusBtn->SetGreyed(atOne);
    minBtn->SetGreyed(atOne);
    // The caller passes the shortage of materials alone, so a lack of goods colours the cost but
    // does not grey plus and max.
    plusBtn->SetGreyed(shortOfSomething);
    maxBtn->SetGreyed(shortOfSomething);
}

void UIManufacturingJewel::SetMaterialCountTxt() {
    // The count buttons share this method across the tabs; on the reforge tab the cost comes from
    // the reforge's own rules.
    if (IsReforgeTab()) return SetReforgeCostTxt();
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe) return;
    isNotEnoughMaterial = false;

    bool materialsShort = false;
    for (std::size_t i = 0; i < recipe->MaterialKey.size(); ++i) {
        const int key = recipe->MaterialKey[i];
        materialSlot->SetSlotInfo(key, 1);
        // For example, 3 per craft at a count of 4 needs 12; with 10 owned the text reads 10/12 in
        // the shortage colour and materialsShort is set.
        const std::int64_t need = std::int64_t{manufacturingCount} * NeedAt(*recipe, i);
        // Keys below 100 are shown in the slot but are not checked for a shortage.
        if (key < 100) continue;
        const bool owned = key >= 1000 ? OwnedMaterial(key) != nullptr : OwnedJewel(key) != nullptr;
        const std::int64_t have = OwnedStack(key);
        if (!owned || have < need) {
            materialCountTxt->SetText(Format("[FF8251]{0}[-]/{1}", owned ? have : 0, need));
            materialsShort = true;
        } else {
            materialCountTxt->SetText(Format("[35c03b]{0}[-]/{1}", have, need));
        }
    }
    resultCountTxt->SetText(Format("X{0}", manufacturingCount));

    ShowCostIcon(recipe->ProductionGoodsKey);
    // Worked out in 64 bits: a cost of 3,000,000 at a count of 999 is 2,997,000,000, which does
    // not fit a 32-bit int.
    const std::int64_t cost = std::int64_t{recipe->ProductionGoodsCost} * manufacturingCount;
    const bool goodsShort = OwnedGoods(recipe->ProductionGoodsKey) < cost;
    costTxt->SetText(goodsShort ? Format("[FF0000]{0:#,0}[-]", cost) : Format("{0:#,0}", cost));
    // Either shortage sets the flag, unlike the button looks below.
    isNotEnoughMaterial = materialsShort || goodsShort;
    SetButtonLooks(materialsShort);
}

void UIManufacturingJewel::ShowCostIcon(int key) {
    if (!costIcon) return;
    std::string sprite;
    // The goods table is asked first, then the materials; a key found in neither sets an empty
    // sprite name.
    if (const Tables::Goods* goods = Tables::Goods::Get(key)) {
        sprite = goods->GoodsIcon;
    } else if (const Tables::Material* material = Tables::Material::Get(key)) {
        sprite = material->MaterialIcon;
    }
    costIcon->Set(sprite, "");
}

std::int64_t UIManufacturingJewel::OwnedOfFirstMaterial() const {
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe || recipe->MaterialKey.empty()) return 0;
    const int key = recipe->MaterialKey[0];
    // The open tab, not the range of the key, decides which list is searched, so the answer fits
    // the recipe only while its own tab is open.
    if (currentTabIndex == 0) {
        const auto material = OwnedMaterial(key);
        return material ? std::max(0, material->Count) : 0;
    }
    if (currentTabIndex >= 1 && currentTabIndex <= 3) {
        const auto jewel = OwnedJewel(key);
        return jewel ? std::max(0, jewel->Count) : 0;
    }
    return 0;
}

void UIManufacturingJewel::OnClickPlus() {
    if (IsReforgeTab()) {
        if (manufacturingCount <= MAX_MANUFACTURE - 1 && manufacturingCount < ReforgeMaxCount()) ++manufacturingCount;
        return SetReforgeCostTxt();
    }
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe) return;
    // Asks for the next count, not the present one: with 5 per craft at a count of 2, the third
    // craft needs 15 owned. The first material alone is tested here; the other costs show up in
    // SetMaterialCountTxt.
    const std::int64_t need = std::int64_t{NeedAt(*recipe, 0)} * (manufacturingCount + 1);
    if (OwnedOfFirstMaterial() >= need && manufacturingCount <= MAX_MANUFACTURE - 1) {
        ++manufacturingCount;
        SetMaterialCountTxt();
    }
}

void UIManufacturingJewel::OnClickMinus() {
    if (manufacturingCount == 1) return;
    --manufacturingCount;
    // This serves the reforge tab too, since SetMaterialCountTxt hands over to SetReforgeCostTxt
    // there.
    SetMaterialCountTxt();
}

void UIManufacturingJewel::OnClickMin() {
    if (manufacturingCount == 1) return;
    manufacturingCount = 1;
    SetMaterialCountTxt();
}

void UIManufacturingJewel::OnClickMax() {
    if (IsReforgeTab()) {
        const int most = std::min(ReforgeMaxCount(), MAX_MANUFACTURE);
        // With nothing to reforge the count stays as it is, so it does not drop to 0.
        if (most >= 1) manufacturingCount = most;
        return SetReforgeCostTxt();
    }
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe) return;
    const int tab = currentTabIndex;
    const int most = MostCrafts(
        *recipe,
        [tab](int key) -> std::optional<std::int64_t> {
            // A material this tab does not craft from, or one not owned, pays for nothing.
            if (tab == 0) {
                const auto material = OwnedMaterial(key);
                return material ? std::max(0, material->Count) : 0;
            }
            if (tab >= 1 && tab <= 3) {
                const auto jewel = OwnedJewel(key);
                return jewel ? std::max(0, jewel->Count) : 0;
            }
            return 0;
        },
        MAX_MANUFACTURE);
    // When not even one craft can be paid for, the count and the texts stay as they were.
    if (most == 0) return;
    manufacturingCount = most;
    SetMaterialCountTxt();
    // Must follow SetMaterialCountTxt, which sets the looks by shortage: at the highest affordable
    // count nothing is short, and it would light both buttons again.
    plusBtn->SetGreyed(true);
    maxBtn->SetGreyed(true);
}

int UIManufacturingJewel::MaxCraftableNow() const {
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe) return 0;
    // Starts from the limit and lets each cost lower it. With 30 owned at 4 per craft the
    // materials allow 7; with 550 gold at 100 per craft the goods allow 5, and the result is 5.
    std::int64_t most = MAX_MANUFACTURE;
    const std::size_t lines = std::min(recipe->MaterialKey.size(), recipe->MaterialCount.size());
    for (std::size_t i = 0; i < lines; ++i) {
        const int need = recipe->MaterialCount[i];
        // A line that needs nothing sets no limit, and skipping it avoids a division by zero.
        if (need <= 0) continue;
        most = std::min(most, OwnedStack(recipe->MaterialKey[i]) / need);
    }
    const int goodsKey = recipe->ProductionGoodsKey;
    // Only goods with keys 1 to 4 limit the count here; a cost in another key is passed over.
    if (recipe->ProductionGoodsCost > 0 && goodsKey >= 1 && goodsKey <= 4) {
        most = std::min(most, std::max<std::int64_t>(OwnedGoods(goodsKey), 0) / recipe->ProductionGoodsCost);
    }
    return static_cast<int>(std::max<std::int64_t>(most, 0));
}

int UIManufacturingJewel::GuideResultGrade() const {
    const Recipe* recipe = targetProductionItemTb;
    if (!recipe) return 0;
    if (const Tables::Jewel* jewel = Tables::Jewel::Get(recipe->ResultItem)) return jewel->JewelGrade;
    if (const Tables::Material* material = Tables::Material::Get(recipe->ResultItem)) return material->MaterialGrade;
    return 0;
}

int UIManufacturingJewel::GuideManufactureSub() const {
    // Tabs 1 and 2 have their own answer; the remaining tabs share the default.
    switch (currentTabIndex) {
        case 1: return static_cast<int>(GUIDEMISSION_MANUFACTURE::JEWEL);
        case 2: return static_cast<int>(GUIDEMISSION_MANUFACTURE::RUNE);
        default: return static_cast<int>(GUIDEMISSION_MANUFACTURE::GEM);
    }
}

// ---- Red dots ----

bool UIManufacturingJewel::CanManufactureOnce(const Recipe* recipe) const {
    const AccountManager* account = AccountManager::Instance().Get();
    if (!account || !recipe) return false;
    for (std::size_t i = 0; i < recipe->MaterialKey.size(); ++i) {
        const int key = recipe->MaterialKey[i];
        const int need = NeedAt(*recipe, i);
        if (need < 1 || key < 100) continue;
        // -1 stands for no record. The need is at least 1 at this point, so a missing record fails
        // the comparison below just as a count of 0 does.
        int owned = -1;
        // Keys above 100000 are looked up among the pieces, 1000 to 100000 among the materials and
        // 100 to 999 among the jewels. OwnedStack knows no pieces and takes the first range for
        // materials.
        if (key > 100000) {
            const auto piece = FindRecord(account->PieceList, &InvenPiece::PieceKey, key);
            owned = piece ? piece->Count : -1;
        } else if (key > 999) {
            const auto material = OwnedMaterial(key);
            owned = material ? material->Count : -1;
        } else {
            const auto jewel = OwnedJewel(key);
            owned = jewel ? jewel->Count : -1;
        }
        if (owned < need) return false;
    }
    return HasGoodsForOnce(recipe);
}

void UIManufacturingJewel::RequestNotiRecheck() {
    // Just sets a flag that the next OnFrame acts on. The flag is static, so a request can be made
    // without a panel at hand.
    notiRecheckPending = true;
}

void UIManufacturingJewel::CheckNotiImg() {
    // The grid is refreshed along with the dots, so its cells are redrawn at the same time.
    if (recipeList) recipeList->Refresh();
    // Stops at the first recipe that can be made once, so a full pass over a list happens only
    // when none can.
    const auto any = [this](const std::vector<const Recipe*>& recipes) {
        return std::ranges::any_of(recipes, [this](const Recipe* recipe) { return CanManufactureOnce(recipe); });
    };
    SetShown(ManaStoneNotiImg, any(ManaStoneTbList));
    SetShown(JewelNotiImg, any(JewelTbList));
    SetShown(RuneStoneNotiImg, any(RuneTbList));
    if (GemNotiImg) SetShown(GemNotiImg, any(GemTbList));
    if (reforgeNotiImg) SetShown(reforgeNotiImg, !REFORGE_TAB_LOCKED() && CanReforgeAny());
    if (UIRelicManufacturing::Instance) CheckRelicTabNotiImg(UIRelicManufacturing::Instance->CheckRelicInfoNoti());

    // Asks for the dot's own switch and not its visibility in the hierarchy, so that a dot inside
    // a closed window still counts.
    const auto on = [](const Ref<Node>& dot) { return dot && dot->ActiveSelf(); };
    // Reads the dots set above and so must come after them. The reforge dot is not part of this
    // sum.
    CheckJewelTabNotiImg(on(JewelNotiImg) || on(ManaStoneNotiImg) || on(RuneStoneNotiImg) || on(GemNotiImg));
    ApplyPartyTabNoti(UIPartyManufacturing::HasCraftableNoti(static_cast<int>(PRODUCTITEM::COLLEAGUE)),
                      UIPartyManufacturing::HasCraftableNoti(static_cast<int>(PRODUCTITEM::PET)));
}

}  // namespace vorlane
