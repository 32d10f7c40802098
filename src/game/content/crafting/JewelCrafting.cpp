// The craft button of the jewel crafting panel, its outcomes, and the success and fail views.

#include "base/Format.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/crafting/CraftBusyGate.h"
#include "game/content/crafting/RateEvent.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveCheckpoint.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using Recipe = Tables::ProductionItem;

constexpr const char* kCraft = "제작";
// Indexed by currentTabIndex. Entry 0 is empty because tab 0 writes its log with fixed words, and
// at() throws for a tab beyond 3.
constexpr std::array kLogWords = {"", "보석", "룬", "젬"};

NetworkManager& Net() {
    return *NetworkManager::Instance();
}

/// Spends jewels through the bag when it is there, which also tells the crafting dots.
void SpendJewel(int key, int amount, std::function<void()> then) {
    // Both the bag and the jewel's row are needed for the first way. Either way hands over `then`,
    // on which the rest of the craft hangs.
    const Tables::Jewel* row = Tables::Jewel::Get(key);
    if (UIInventory::Instance && row) {
        UIInventory::Instance->UseJewel(row, kCraft, amount, std::move(then));
    } else {
        Net().UseJewel(key, amount, std::move(then), kCraft);
    }
}

void RefreshCurrencies() {
    if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
}

/// Shows a view at alpha 0, and fades it in after the result effect.
void ShowFading(const Ref<Node>& view) {
    if (!view) return;
    view->SetActive(true);
    // The tween of zero length puts the view at alpha 0 at once, so a view left opaque from last
    // time does not show during the 2.5 seconds before the fade starts.
    TweenAlpha::Begin(view, 0, 0);
    TweenAlpha::Begin(view, 0.1f, 1, 2.5f);
}

}  // namespace

// Charged per attempt and not per success: a cost of 500 for 10 attempts takes 5000, however many
// succeeded. The product is computed in 64 bits.
void UIManufacturingJewel::ChargeGoods(const Recipe& recipe, int count) {
    const std::int64_t goods = std::int64_t{recipe.ProductionGoodsCost} * count;
    AccountManager::Instance()->AddGoods(recipe.ProductionGoodsKey, -goods);
    Net().RenewalGoods();
}

// Counts attempts. Tab 0 reports as manastone, and the other tabs ask GuideManufactureSub for
// their kind.
void UIManufacturingJewel::CountGuide(int count) {
    if (!UIGuideMisstion::Instance) return;
    const int sub =
        currentTabIndex == 0 ? static_cast<int>(GUIDEMISSION_MANUFACTURE::MANASTONE) : GuideManufactureSub();
    UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::MANUFACTURE, sub, count, GuideResultGrade());
}

// The checks return before anything is taken. After them the steps are chained through
// completions: on success the product is added, then goods are charged, then the material is
// spent, and finish runs last. On failure the material is spent first, and its completion charges
// the goods.
void UIManufacturingJewel::OnClickManufaturing() {
    if (IsReforgeTab()) {
        // Step 4 is the batch step. It brings its own check with a more exact reason, so it goes
        // ahead of the general test for missing material.
        if (reforgeStep == 4) return OnClickReforgeBatch();
        if (isNotEnoughMaterial) return ActiveResultFailObj(UiManager::GetText("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL"));
        return OnClickReforge();
    }
    // Blocks a second tap while a craft is under way. The completions below clear the flag, so
    // each way through the craft has to reach one of them.
    if (isManufacturing) return;
    if (BlockForPendingRetry()) return;

    const Recipe* recipe = targetProductionItemTb;
    // The selected recipe may be left over from another tab. Crafting it here would treat its
    // material as the wrong kind, since the tab decides between jewels and materials.
    if (!recipe || CraftBusyGate::TabOf(recipe) != currentTabIndex) return RestartAutoSelection();
    if (!IsOpenRecipe(recipe)) return OnClickSlotListTopTab(currentTabIndex);
    // The first material is read without a test further down, so a recipe with an empty list has
    // to leave here.
    if (recipe->MaterialKey.empty()) return RestartAutoSelection();

    // isNotEnoughMaterial is read right after this, and again once the count has been lowered, so
    // the refresh comes before both tests.
    SetMaterialCountTxt();
    if (isNotEnoughMaterial && manufacturingCount > 1) {
        const int most = MaxCraftableNow();
        // Lowers the count to what can be made: 50 asked with enough for 12 crafts 12. When
        // nothing can be made, the count stays and the test below reports the shortage.
        if (most > 0 && most < manufacturingCount) {
            manufacturingCount = most;
            SetMaterialCountTxt();
            if (isNotEnoughMaterial) {
                return ActiveResultFailObj(UiManager::GetText("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL"));
            }
            // Just a notice; the craft goes on with the lowered count.
            ActiveResultFailObj(Utility::FmtSafe(UiManager::GetText("UiMsg_Craft_CountAdjusted"), most));
        }
    }
    if (isNotEnoughMaterial) return ActiveResultFailObj(UiManager::GetText("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL"));

    // What is made, the goods and the materials that it costs land together: a kill keeps all of them or none.
    const auto whole = SaveTransaction::Scope();
    isManufacturing = true;
    // Copied, as are the tab and the material, so that the completions charge for what was pressed
    // even if the panel's count changes before they run.
    const int count = manufacturingCount;
    const bool jewelTab = currentTabIndex != 0;
    const int materialKey = recipe->MaterialKey[0];
    // Multiplied in 64 bits and then capped to the int range: a product of 3000000000 becomes
    // 2147483647 rather than a negative amount. A recipe without a count uses 0.
    const int materialAmount = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{recipe->MaterialCount.empty() ? 0 : recipe->MaterialCount[0]} * count,
                               std::numeric_limits<int>::max()));
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_23);

    // Read once, so the whole batch is rolled with the same chance.
    const float chance = RateEvent::CraftProb(recipe);
    rateTxt->SetText(RateEvent::CraftProbText(recipe));
    int successes = 0;
    for (int attempt = 0; attempt < count; ++attempt) successes += RateEvent::CraftRollAt(recipe, chance) ? 1 : 0;
    const int failures = count - successes;
    const std::string name = CraftBusyGate::ProductName(recipe);
    const std::string word = kLogWords.at(currentTabIndex);

    // One success is enough for this branch. Of 10 attempts with 3 successes, the view is told 3
    // and 7.
    if (successes >= 1) {
        // The last step of a craft with a success. The flag falls first, so the refreshes find the
        // panel idle, and the checkpoint follows the guide count so that this progress is already
        // made when it is taken.
        const auto finish = [this, successes, failures, count] {
            isManufacturing = false;
            SetSuccessInfoPanel(successes, failures);
            OfferPartialRetry(successes, failures);
            SetMaterialCountTxt();
            CheckNotiImg();
            MainMenuNotiImg();
            recipeList->Refresh();
            CountGuide(count);
            SaveCheckpoint::Commit("craft");
            RefreshCurrencies();
        };
        // Runs once the product has been added. It holds finish by copy, since this call may have
        // returned by then.
        const auto granted = [this, recipe, count, jewelTab, materialKey, materialAmount, finish] {
            ChargeGoods(*recipe, count);
            if (jewelTab) {
                SpendJewel(materialKey, materialAmount, finish);
            } else {
                Net().UseMaterial({materialKey}, {materialAmount}, finish, kCraft);
            }
        };
        // The tab decides the kind of both product and material: materials on tab 0, jewels on the
        // others.
        if (jewelTab) {
            Net().AddJewel({recipe->ResultItem}, {successes}, kCraft, granted);
        } else {
            Net().AddMaterial({recipe->ResultItem}, {successes}, kCraft, granted);
        }
        const std::string log =
            Format("[제작 성공 : {0}, 성공 개수 : {1}, 실패 개수 : {2}]", name, successes, failures);
        Net().SaveLog(kCraft, jewelTab ? Format("{0} 제작 성공", word) : std::string("마력석 제작 성공"), "", log);
    } else {
        // A craft without success still costs the goods and the material of the full count. The
        // retry offer comes last, after the checkpoint has committed what was lost.
        const auto failed = [this, recipe, count] {
            isManufacturing = false;
            ChargeGoods(*recipe, count);
            RefreshCurrencies();
            SetMaterialCountTxt();
            CheckNotiImg();
            MainMenuNotiImg();
            recipeList->Refresh();
            CountGuide(count);
            SaveCheckpoint::Commit("craft");
            OfferAdRetry();
        };
        if (jewelTab) {
            SpendJewel(materialKey, materialAmount, failed);
            Net().SaveLog(kCraft, Format("{0} 제작 실패", word), "",
                          Format("[제작 실패 : {1}, 실패 개수 : {2}]", word, name, count));
        } else {
            Net().UseMaterial({materialKey}, {materialAmount}, failed, kCraft);
            Net().SaveLog(kCraft, "제작 실패", "", Format("[제작 실패 마력석 : {0}, 실패 개수 : {1}]", name, count));
        }
    }
    // Quest progress counts attempts, so 10 crafts with 3 successes add 10.
    GameManager::AddQuestCount(QUEST_TYPE::MANUFACTURING, count);
}

// ---- Views ----

void UIManufacturingJewel::SetSuccessInfoPanel(int successes, int failures, const Recipe* recipe) {
    PlayResultEffect("success", RESULT_EFFECT_SEC);
    const Recipe* shown = recipe ? recipe : targetProductionItemTb;
    // The reforge tab sets the target recipe to null, and then the product is the reforge result
    // that was picked.
    const int key = shown ? shown->ResultItem : reforgeResultKey;
    successSlot->SetEmpty();
    if (key >= 1) successSlot->SetSlotInfo(key, 1);
    successCountTxt->SetText(Format("X{0}", successes));

    std::string name, grade, description;
    // A recipe other than the selected one has to describe itself. For the selected one, or when
    // no description is found, the texts come from the panel's own labels, which must therefore
    // still show the product.
    if (!(recipe && recipe != targetProductionItemTb && DescribeProduct(recipe, name, grade, description))) {
        name = targetNameTxt->Text();
        grade = targetGradeTxt->Text();
        description = targetDescTxt->Text();
    }
    successNameTxt->SetText(name);
    successGradeTxt->SetText(grade);
    const std::string results =
        Utility::FmtSafe(UiManager::GetText("UI_BlacksmithShop_Results_Information"), successes, failures);
    successDescTxt->SetText(description.empty() ? results : description + "\n\n" + results);
    ShowFading(successPanel);
}

void UIManufacturingJewel::OpenManufacturingFailObj(const Recipe* recipe) {
    const Recipe* shown = recipe ? recipe : targetProductionItemTb;
    ShowFading(failPanel);
    std::string name;
    if (shown) {
        const int key = shown->ResultItem;
        // The range of the key tells the kind: above 1000 a material, from 101 to 1000 a jewel. So
        // 1000 is looked up as a jewel, and 100 leaves the name empty.
        if (key > 1000) {
            if (const Tables::Material* material = Tables::Material::Get(key))
                name = UiManager::GetText(material->MaterialName);
        } else if (key > 100) {
            if (const Tables::Jewel* jewel = Tables::Jewel::Get(key)) name = UiManager::GetText(jewel->JewelName);
        }
    }
    failNameTxt->SetText(Format("[FFFBED]{0}[-]", name));
    const std::size_t materials = shown ? shown->MaterialKey.size() : 0;
    // Runs over the slots and not the materials: slots without a material are hidden, and
    // materials beyond the last slot are not shown. Without a recipe the slots are all hidden.
    for (std::size_t i = 0; i < failMaterialSlots.size(); ++i) {
        const bool used = i < materials;
        SetShown(failMaterialSlots[i]->node, used);
        if (used) failMaterialSlots[i]->SetSlotInfo(shown->MaterialKey[i], 1);
    }
    PlayResultEffect("fail", RESULT_EFFECT_SEC);
}

void UIManufacturingJewel::OnClickCloseSuccessInfoPanel() {
    // Hidden after the fade has ended. The completion holds the node itself rather than the popup,
    // so it does not depend on the popup still being there.
    if (successPanel)
        TweenAlpha::Begin(successPanel, 0.1f, 0)->Then([panel = successPanel] { SetShown(panel, false); });
    recipeList->Refresh();
    // After a reforge there is no target recipe, and the reforge texts stay as they are.
    if (targetProductionItemTb) SetManufacturingInfo(targetProductionItemTb);
}

void UIManufacturingJewel::OnClickCloseFailInfoPanel() {
    if (failPanel) TweenAlpha::Begin(failPanel, 0.1f, 0)->Then([panel = failPanel] { SetShown(panel, false); });
    recipeList->Refresh();
    if (targetProductionItemTb) SetManufacturingInfo(targetProductionItemTb);
}

// Closes at most one view per call, success before failure. False means that nothing was open, and
// OnTouchBack then passes the press on to the popup.
bool UIManufacturingJewel::StepBack() {
    if (IsPanelShown(successPanel)) {
        OnClickCloseSuccessInfoPanel();
        return true;
    }
    if (IsPanelShown(failPanel)) {
        OnClickCloseFailInfoPanel();
        return true;
    }
    return false;
}

void UIManufacturingJewel::OnTouchBack() {
    if (!StepBack()) UIPopup::OnTouchBack();
}

void UIManufacturingJewel::ActiveResultFailObj(const std::string& message) {
    if (!notEnoughObj) return;
    notEnoughTxt->SetText(message);
    notEnoughObj->SetActive(true);
    // Shown at full alpha at once, then faded out over 2 seconds. The node stays active at alpha
    // 0, and the next message starts again from full alpha.
    TweenAlpha::Begin(notEnoughObj, 0, 1);
    TweenAlpha::Begin(notEnoughObj, 2, 0);
}

}  // namespace vorlane
