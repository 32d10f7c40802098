// The reforge tab of the jewel crafting panel: its menus in the recipe list, its costs and its two actions.

#include "base/Format.h"
#include "game/app/server/ServerContext.h"
#include "game/content/crafting/ReforgeJewel.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

using RJ = ReforgeJewel;

// What a row of the reforge list does when clicked; OnClickReforgeNav switches on it. kResult and
// kBatchHint have no case there, so they leave the menu as it is.
enum Nav {
    kResult = 0,
    kPool = 1,
    kGrade = 2,
    kBack = 3,
    kChangeMaterial = 4,
    kMaterial = 5,
    kBatchEntry = 6,
    kBatchMaterial = 7,
    kBatchRun = 8,
    kBatchHint = 9
};
// The values of reforgeStep. The path runs from pool to grade to result, and the material and
// batch steps branch off the result step. OnClickManufaturing compares with the plain number 4, so
// kBatchStep has to keep that value.
enum Step { kPoolStep = 0, kGradeStep = 1, kResultStep = 2, kMaterialStep = 3, kBatchStep = 4 };

const Tables::Jewel* JewelRow(int key) {
    return Tables::Jewel::Get(key);
}

std::string NameOf(int key) {
    const Tables::Jewel* row = JewelRow(key);
    return row ? UiManager::GetText(row->JewelName) : std::string();
}

std::string StoneName() {
    const Tables::Material* stone = Tables::Material::Get(RJ::STONE_KEY);
    return stone ? UiManager::GetText(stone->MaterialName) : std::string();
}

void ToastKey(const std::string& key) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(UiManager::GetText(key));
}

// Largest stack first. The sort is stable, so stacks of equal size keep the order in which the
// candidates came.
std::vector<std::shared_ptr<InvenJewel>> ByCount(int pool, int grade) {
    auto candidates = RJ::MaterialCandidates(pool, grade);
    std::ranges::stable_sort(candidates, std::greater<>(), &InvenJewel::Count);
    return candidates;
}

/// What the batch dialog showed, to be compared with what the confirm finds.
struct BatchSnapshot {
    RJ::Plan plan;
    int materials = 0;
    int results = 0;
    int stones = 0;
    ServerContext::Snapshot context;
};

}  // namespace

bool UIManufacturingJewel::REFORGE_TAB_LOCKED() {
    return !ReforgeGate::Open();
}

// Stops at the first stack that allows at least one reforge. If there is none, it walks through
// the candidates of every reforgeable pool and open grade.
bool UIManufacturingJewel::CanReforgeAny() const {
    for (const int pool : RJ::POOLS) {
        for (int grade = 1; grade <= GradeGate::MAX_OPEN_GRADE(); ++grade) {
            if (!RJ::IsReforgeable(pool, grade)) continue;
            for (const auto& stack : RJ::MaterialCandidates(pool, grade)) {
                if (RJ::MaxCount(stack->JewelKey, grade) > 0) return true;
            }
        }
    }
    return false;
}

void UIManufacturingJewel::SetupReforgeTabLabel() {
    // The list and the bar must both reach as far as the reforge tab before its dot is fetched.
    // The dot starts hidden.
    if (std::ssize(listTopTabOnObj) < REFORGE_TAB + 1 || !topTabs) return;
    reforgeNotiImg = topTabs->Dot(REFORGE_TAB);
    SetShown(reforgeNotiImg, false);
}

// Continues the spacing of the two tabs before it: with those at x 100 and 190, the reforge tab
// goes to 280. It takes its height from its neighbour and keeps its own z.
void UIManufacturingJewel::SetupReforgeTabPos() {
    if (!topTabs || topTabs->Count() <= REFORGE_TAB) return;
    try {
        const Vec3 third = topTabs->Tab(REFORGE_TAB - 2)->node->LocalPosition();
        const Vec3 fourth = topTabs->Tab(REFORGE_TAB - 1)->node->LocalPosition();
        const Ref<Node> fifth = topTabs->Tab(REFORGE_TAB)->node;
        const float gap = fourth.x - third.x;
        // A gap of 1 or less means that the neighbours are not laid out apart yet, so 84 is used
        // as the spacing instead.
        const Vec3 wanted{fourth.x + (gap <= 1 ? 84 : gap), fourth.y, fifth->LocalPosition().z};
        const Vec3 now = fifth->LocalPosition();
        // Differences of up to half a unit are left alone, so repeated calls do not keep moving
        // the tab.
        if (std::abs(now.x - wanted.x) > 0.5f || std::abs(now.y - wanted.y) > 0.5f) fifth->SetLocalPosition(wanted);
    } catch (const std::exception&) {
        // The tab stays where the bar put it.
    }
}

namespace {

// nav and value are the pair that OnClickReforgeNav works with, while icon is stored as the row's
// Key. Rows without an item of their own pass 0.
void AddReforgeRow(RecyclingGrid& list, int index, int nav, int value, int icon) {
    auto record = std::make_shared<ManufacturingCellData>();
    record->m_Index = index;
    record->IsReforge = true;
    record->ReforgeNav = nav;
    record->NavValue = value;
    record->Key = icon;
    list.Add(record);
}

}  // namespace

// Rebuilds the rows for the current step, then selects a result again where the step has one.
// Callers set reforgeStep and its companions first; a selection they want to keep has to be
// restored after this call.
void UIManufacturingJewel::SetReforgeList() {
    ResetMaterialsScroll();
    recipeList->Clear();
    // A pool chosen before the gem pools were merged would otherwise still point at the enemy
    // pool, so it is moved to the ally pool.
    if (reforgePool == RJ::POOL_GEM_ENEMY && ReforgeGate::GemMerge()) reforgePool = RJ::POOL_GEM_ALLY;
    int index = 0;
    // The index runs on over all rows. On the result step the back row is 0, the change-material
    // row 1, the batch row 2, and results start at 3.
    const auto add = [&](int nav, int value, int icon) { AddReforgeRow(*recipeList, index++, nav, value, icon); };

    if (reforgeStep > kPoolStep) add(kBack, 0, 0);
    switch (reforgeStep) {
        case kPoolStep:
            for (const int pool : RJ::POOLS) {
                for (int grade = GradeGate::MAX_OPEN_GRADE(); grade >= 1; --grade) {
                    const auto results = RJ::ResultList(pool, grade);
                    // At least two results are needed, because a jewel is not reforged into
                    // itself. The search runs from the highest grade down and stops at the first
                    // hit, so a pool gets one row, with the icon of its best owned grade.
                    if (RJ::OwnedTotal(pool, grade) > 0 && results.size() >= 2) {
                        add(kPool, pool, results.front()->key);
                        break;
                    }
                }
            }
            break;
        case kGradeStep:
            for (int grade = GradeGate::MAX_OPEN_GRADE(); grade >= 1; --grade) {
                const auto results = RJ::ResultList(reforgePool, grade);
                // The same condition as for the pools, but without stopping: every grade that fits
                // gets its row, highest first.
                if (RJ::OwnedTotal(reforgePool, grade) > 0 && results.size() > 1) {
                    add(kGrade, grade, results.front()->key);
                }
            }
            break;
        case kResultStep:
            add(kChangeMaterial, 0, reforgeMaterialKey);
            add(kBatchEntry, 0, 0);
            for (const Tables::Jewel* row : RJ::ResultList(reforgePool, reforgeGrade)) add(kResult, 0, row->key);
            break;
        case kMaterialStep:
            for (const auto& stack : ByCount(reforgePool, reforgeGrade))
                add(kMaterial, stack->JewelKey, stack->JewelKey);
            break;
        case kBatchStep:
            add(kBatchHint, 0, 0);
            for (const auto& stack : ByCount(reforgePool, reforgeGrade)) {
                // The target cannot be its own material, and a stack too small for one reforge
                // adds nothing. Excluded stacks stay in the list, since a click on their row is
                // what takes them back in.
                if (stack->JewelKey != reforgeBatchTarget && stack->Count >= RJ::NeedCount()) {
                    add(kBatchMaterial, stack->JewelKey, stack->JewelKey);
                }
            }
            add(kBatchRun, 0, reforgeBatchTarget);
            break;
        default: break;
    }
    recipeList->Refresh();
    // Cleared so that steps without a result have nothing to reforge: OnClickReforge returns for a
    // key below 1. SetReforgeInfo sets it again for the steps that do have one.
    reforgeResultKey = 0;
    if (reforgeStep == kResultStep) {
        const auto results = RJ::ResultList(reforgePool, reforgeGrade);
        if (!results.empty()) {
            SelectJewelKey = results.front()->key;
            SetReforgeInfo(results.front()->key);
            // The change-material row names the material that the pick has proposed.
            if (const auto row = recipeList->RecordAt<ManufacturingCellData>(1);
                row && row->ReforgeNav == kChangeMaterial) {
                row->Key = reforgeMaterialKey;
            }
            recipeList->Refresh();
        }
    } else if (reforgeStep == kBatchStep && reforgeBatchTarget > 0) {
        SelectJewelKey = reforgeBatchTarget;
        SetReforgeInfo(reforgeBatchTarget);
    }
}

// Most cases change the step or a choice and fall through to the rebuild at the end. Those that
// return early leave the list as it stands.
void UIManufacturingJewel::OnClickReforgeNav(int nav, int value) {
    if (!IsReforgeTab()) return;
    switch (nav) {
        case kPool:
            reforgePool = value;
            reforgeStep = kGradeStep;
            break;
        case kGrade:
            reforgeGrade = value;
            // Key 0 has no jewel row, so the next SetReforgeInfo proposes a material that fits the
            // new grade.
            reforgeMaterialKey = 0;
            reforgeStep = kResultStep;
            break;
        case kBack:
            // Back leads from grade to pool and from result to grade. The material and batch steps
            // both return to the result step.
            reforgeStep = reforgeStep == kGradeStep ? kPoolStep : reforgeStep == kResultStep ? kGradeStep : kResultStep;
            break;
        case kChangeMaterial: reforgeStep = kMaterialStep; break;
        case kMaterial:
            reforgeMaterialKey = value;
            reforgeStep = kResultStep;
            break;
        case kBatchMaterial:
            // A toggle: erase returns 1 if the jewel was excluded, which takes it back in. If it
            // returns 0, the jewel was included and is now excluded.
            if (!reforgeBatchExclude.erase(value)) reforgeBatchExclude.insert(value);
            break;
        case kBatchEntry:
            // The batch is aimed at the result selected now, so without a selection there is
            // nothing to aim at and the step does not change.
            if (reforgeResultKey < 1) return ToastKey("UI_Reforge_BatchPick");
            reforgeBatchTarget = reforgeResultKey;
            // Exclusions belong to one target and do not carry over to the next.
            reforgeBatchExclude.clear();
            reforgeStep = kBatchStep;
            break;
        case kBatchRun: return OnClickReforgeBatch();
        default: return;
    }
    SetReforgeList();
}

bool UIManufacturingJewel::IsBatchIncluded(int jewelKey) const {
    return !reforgeBatchExclude.contains(jewelKey);
}

void UIManufacturingJewel::SetReforgeInfo(int jewelKey) {
    // Does nothing while a reforge is running, so completions have to clear isManufacturing before
    // they call this.
    if (isManufacturing || !IsReforgeTab()) return;
    const Tables::Jewel* row = JewelRow(jewelKey);
    if (!row) return;
    reforgeResultKey = jewelKey;
    // The null recipe tells SetSuccessInfoPanel to take its product from reforgeResultKey. The
    // count starts again at 1 with each pick.
    targetProductionItemTb = nullptr;
    manufacturingCount = 1;

    const Tables::Jewel* material = JewelRow(reforgeMaterialKey);
    // The chosen material is kept while it has the same grade and pool as the result and is not
    // the result itself. Otherwise, also when none is chosen, a default takes its place.
    if (!material || material->JewelGrade != row->JewelGrade ||
        RJ::PoolOf(reforgeMaterialKey) != RJ::PoolOf(jewelKey) || reforgeMaterialKey == jewelKey) {
        reforgeMaterialKey = RJ::DefaultMaterialKey(jewelKey);
    }

    targetNameTxt->SetText(UiManager::GetText(row->JewelName));
    targetKindTxt->SetText(Format(
        "[d8a35f]{0} : [f3e2b9]{1}[-]", UiManager::GetText("Ui_Hallows_Kind"),
        UiManager::GetText(row->JewelType == 3 ? "Production_List_Classification4" : "UI_INVENTORY_ITEM_JEWEL")));
    targetGradeTxt->SetText(Format(
        "[d8a35f]{0} : {1}[-]", UiManager::GetText("Production_Grade"),
        UiManager::GetGradeColor(
            row->JewelGrade, Utility::FmtSafe(UiManager::GetText(Concat("UI_INVENTORY_ITEM_GRADE_", row->JewelGrade)),
                                              row->JewelGrade))));
    std::string description;
    if (const Tables::BuffData* buff = Tables::BuffData::Get(row->JewelryBuff)) {
        if (row->JewelType == 3) {
            description = BuildGemDesc(buff);
        } else {
            // The coefficient is a fraction: 0.15 is shown as 15. A buff without coefficients
            // shows 0.
            const float value = buff->coefficientMax.empty() ? 0.f : buff->coefficientMax[0] * 100;
            const std::string format = UiManager::GetText(buff->nameKey);
            // A format that already has a percent sign after its placeholder gets the bare number,
            // so that the sign does not appear twice.
            description = Utility::FmtSafe(
                format, format.find("}%") != std::string::npos ? ToText(value) : Utility::PercentText(ToText(value)));
        }
    }
    description += "\n" + Utility::FmtSafe(UiManager::GetText("UI_Reforge_Desc"), RJ::NeedCount());
    targetDescTxt->SetText(description);
    // A reforge has no chance roll in this panel; the success view is told zero failures as well.
    rateTxt->SetText(Utility::PercentText("100"));
    targetSlot->SetSlotInfo(jewelKey, 1);
    resultSlot->SetSlotInfo(jewelKey, 1);
    // Comes last, because it reads the result, the material and the count that were set above.
    SetReforgeCostTxt();
}

// Gives 0 without a selected result, which greys the buttons for raising the count.
int UIManufacturingJewel::ReforgeMaxCount() const {
    const Tables::Jewel* result = JewelRow(reforgeResultKey);
    return result ? RJ::MaxCount(reforgeMaterialKey, result->JewelGrade) : 0;
}

// Writes the costs of a single reforge and sets isNotEnoughMaterial, which OnClickManufaturing
// reads before it starts one. On the batch step SetBatchCostTxt does both instead.
void UIManufacturingJewel::SetReforgeCostTxt() {
    const Tables::Jewel* result = JewelRow(reforgeResultKey);
    if (!result) return;
    if (reforgeStep == kBatchStep && reforgeBatchTarget > 0) return SetBatchCostTxt();
    const int count = manufacturingCount;

    materialSlot->SetEmpty();
    if (JewelRow(reforgeMaterialKey)) materialSlot->SetSlotInfo(reforgeMaterialKey, 1);
    const std::int64_t owned = RJ::OwnedCount(reforgeMaterialKey);
    // If one reforge takes 3 jewels, a count of 5 needs 15. Computed in 64 bits, as is the need
    // for stones below.
    const std::int64_t need = std::int64_t{count} * RJ::NeedCount();
    materialCountTxt->SetText(Format(owned < need ? "[FF8251]{0}[-]/{1}" : "[35c03b]{0}[-]/{1}", owned, need));
    resultCountTxt->SetText(Format("X{0}", count));

    const std::int64_t stones = RJ::OwnedStone();
    const std::int64_t stoneNeed = std::int64_t{count} * RJ::StoneCount(result->JewelGrade);
    ShowCostIcon(RJ::STONE_KEY);
    costTxt->SetText(Format(stones < stoneNeed ? "{0} [FF8251]{1}[-]/{2}" : "{0} [35c03b]{1}[-]/{2}", StoneName(),
                            stones, stoneNeed));
    // Three things can stop a reforge: no valid material, too few jewels of it, or too few stones.
    isNotEnoughMaterial = !JewelRow(reforgeMaterialKey) || owned < need || stones < stoneNeed;

    const bool atOne = count == 1;
    minusBtn->SetGreyed(atOne);
    minBtn->SetGreyed(atOne);
    // The smaller of what the stock allows and the panel's own limit. When the stock allows 0, a
    // count of 1 is already at the top, and the raising buttons are grey together with the
    // lowering ones.
    const bool atTop = count >= std::min(ReforgeMaxCount(), MAX_MANUFACTURE);
    plusBtn->SetGreyed(atTop);
    maxBtn->SetGreyed(atTop);
}

// The plan is computed afresh from the target and the exclusions, so a toggled row shows in the
// totals. The first material of the plan stands for the others in the slot.
void UIManufacturingJewel::SetBatchCostTxt() {
    const RJ::Plan plan = RJ::BatchPlan(reforgeBatchTarget, &reforgeBatchExclude);
    materialSlot->SetEmpty();
    if (!plan.empty()) materialSlot->SetSlotInfo(plan.front().materialKey, 1);
    const int materials = RJ::BatchMaterialTotal(plan);
    std::string count = Format(materials > 0 ? "[35c03b]{0}[-]" : "[FF8251]{0}[-]", materials);
    if (!plan.empty()) {
        count += " " + Utility::FmtSafe(UiText::Get("UI_Reforge_BatchKinds", "({0}종)", "({0} kinds)"), plan.size());
    }
    materialCountTxt->SetText(count);
    const int results = RJ::BatchResultTotal(plan);
    resultCountTxt->SetText(Format("X{0}", results));
    const int stones = RJ::OwnedStone();
    const int stoneNeed = RJ::BatchStoneNeed(reforgeBatchTarget, plan);
    // A plan without results counts as short even when the stones would do, since an empty plan
    // may need none.
    const bool short_ = results < 1 || stones < stoneNeed;
    ShowCostIcon(RJ::STONE_KEY);
    costTxt->SetText(
        Format(short_ ? "{0} [FF8251]{1}[-]/{2}" : "{0} [35c03b]{1}[-]/{2}", StoneName(), stones, stoneNeed));
    isNotEnoughMaterial = short_;
    // The plan decides how much is made, so there is no count to change here.
    for (const Ref<Button>& button : {minusBtn, minBtn, plusBtn, maxBtn}) button->SetGreyed(true);
}

// Builds its own plan from the same target and exclusions as SetBatchCostTxt, so the row and the
// cost texts agree.
std::string UIManufacturingJewel::BatchExecRowText() const {
    const RJ::Plan plan = RJ::BatchPlan(reforgeBatchTarget, &reforgeBatchExclude);
    const int need = RJ::BatchStoneNeed(reforgeBatchTarget, plan);
    const int owned = RJ::OwnedStone();
    const std::string stones = Format(owned < need ? "[FF8251]{0}[-]/{1}" : "[35c03b]{0}[-]/{1}", need, owned);
    return "▶ " + Utility::FmtSafe(UiText::Get("UI_Reforge_BatchExec", "일괄 재련\n재료 {0}개 → {1} x{2}\n재련석 {3}",
                                               "Batch Reforge\n{0} materials → {1} x{2}\nStones {3}"),
                                   RJ::BatchMaterialTotal(plan), NameOf(reforgeBatchTarget), RJ::BatchResultTotal(plan),
                                   stones);
}

// Compares entry by entry, so the same materials in another order count as a different plan. That
// errs towards cancelling and asking again.
bool UIManufacturingJewel::SameBatchPlan(const ReforgeJewel::Plan& a, const ReforgeJewel::Plan& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].materialKey != b[i].materialKey || a[i].count != b[i].count) return false;
    }
    return true;
}

// Checks just for a running reforge and a selected result; OnClickManufaturing has tested the
// material. The flag is set before Execute, so further taps are ignored until the completion runs.
void UIManufacturingJewel::OnClickReforge() {
    if (isManufacturing || reforgeResultKey < 1) return;
    isManufacturing = true;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_23);
    // Copied for the completion, which restores this selection after the list has been rebuilt.
    const int result = reforgeResultKey, material = reforgeMaterialKey, count = manufacturingCount;
    RJ::Execute(result, material, count, [this, result, material, count](bool ok, const std::string& failKey) {
        isManufacturing = false;
        if (!ok) {
            ToastKey(failKey);
            // After a refusal the list stays, and the costs are read again so that the numbers
            // match the stock.
            return SetReforgeCostTxt();
        }
        SetSuccessInfoPanel(count, 0);
        if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
        CheckNotiImg();
        MainMenuNotiImg();
        SetReforgeList();
        // SetReforgeList has selected the first result and may have proposed another material. The
        // material used is put back while some of it is left, and then the result is selected
        // again, which checks the material once more.
        if (RJ::OwnedCount(material) > 0) reforgeMaterialKey = material;
        SelectJewelKey = result;
        SetReforgeInfo(result);
        recipeList->Refresh();
    });
}

// Asks first and reforges from the confirm alone; up to then nothing is taken or locked. The flag
// is not set while the dialog is open, so the confirm has to test it again.
void UIManufacturingJewel::OnClickReforgeBatch() {
    if (isManufacturing || reforgeBatchTarget < 1) return;
    const int target = reforgeBatchTarget;
    const RJ::Plan plan = RJ::BatchPlan(target, &reforgeBatchExclude);
    // A value here is the text key of the reason why the batch cannot run, shown in the panel
    // without opening the dialog.
    if (const auto reason = RJ::CheckBatchBlock(target, &plan)) return ActiveResultFailObj(UiManager::GetText(*reason));

    // Shared, because the confirm runs after this call has returned and still needs the numbers
    // that the player saw.
    auto shown = std::make_shared<BatchSnapshot>();
    shown->plan = plan;
    shown->materials = RJ::BatchMaterialTotal(plan);
    shown->results = RJ::BatchResultTotal(plan);
    shown->stones = RJ::BatchStoneNeed(target, plan);
    shown->context = ServerContext::Capture();
    if (!UISystem::Instance) return;

    const std::string title = UiText::Get("UI_Reforge_BatchRow", "일괄 재련", "Batch Reforge");
    const std::string text = Utility::FmtSafe(
        UiText::Get("UI_Reforge_BatchConfirm",
                    "{0}종 {1}개를 {2} x{3}(으)로 재련합니다.\n비용: 재련석 {4}개 (보유 {5})\n\n되돌릴 수 없습니다. "
                    "계속할까요?",
                    "Reforge {1} materials of {0} kinds into {2} x{3}.\nCost: {4} Reforge Stones (have {5})\n\nThis "
                    "cannot be undone. Continue?"),
        plan.size(), shown->materials, NameOf(target), shown->results, shown->stones, RJ::OwnedStone());
    // The dialog can outlast the panel, so the confirm holds a Ref and tests it instead of using
    // this.
    const Ref<UIManufacturingJewel> self(this);
    const auto confirm = [self, target, shown] {
        if (!self || self->isManufacturing) return;
        UIManufacturingJewel& panel = *self;
        // Planned anew from the current stock and exclusions, so that the comparison below works
        // on what would really be reforged now.
        const RJ::Plan now = RJ::BatchPlan(target, &panel.reforgeBatchExclude);
        // Everything that the player agreed to must still hold: the tab, the step, the target, the
        // captured context, the totals and the plan itself. If the dialog said 30 materials and
        // the stock now gives 27, the batch is cancelled with a message. Comparing totals alone
        // would miss one material replacing another of equal count.
        const bool same = panel.IsReforgeTab() && panel.reforgeStep == kBatchStep &&
                          panel.reforgeBatchTarget == target && shown->context.StillCurrent() &&
                          RJ::BatchResultTotal(now) == shown->results &&
                          RJ::BatchMaterialTotal(now) == shown->materials &&
                          RJ::BatchStoneNeed(target, now) == shown->stones && SameBatchPlan(now, shown->plan);
        if (!same) {
            if (UISystem::Instance) {
                UISystem::Instance->SetMsg(UiText::Get("UI_Reforge_BatchChanged",
                                                       "조건이 바뀌어 취소했습니다. 다시 확인해 주세요.",
                                                       "Conditions changed. Cancelled — please check again."));
            }
            if (panel.IsReforgeTab()) panel.SetReforgeList();
            return;
        }
        panel.RunReforgeBatch(target, now);
    };
    // Cancel has no action, as nothing has been changed before the confirm.
    UISystem::Instance->OpenChoicePopup(title, text, confirm, nullptr, title,
                                        UiText::Get("UI_SKILL_RESET_CANCEL", "취소", "Cancel"));
}

// Expects a plan that the confirm has just compared with the stock, and does not check it again.
void UIManufacturingJewel::RunReforgeBatch(int target, const ReforgeJewel::Plan& plan) {
    isManufacturing = true;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_23);
    // Taken before the run and captured by value, because the plan is a reference that the
    // completion should not rely on.
    const int results = RJ::BatchResultTotal(plan);
    try {
        RJ::ExecuteBatch(target, plan, [this, target, results](bool ok, const std::string& failKey) {
            isManufacturing = false;
            if (!ok) {
                ToastKey(failKey);
                return SetReforgeList();
            }
            resultSlot->SetSlotInfo(target, 1);
            // Set before the success view opens, which reads its product from here while no recipe
            // is selected.
            reforgeResultKey = target;
            SetSuccessInfoPanel(results, 0);
            if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
            CheckNotiImg();
            MainMenuNotiImg();
            // Returns to the result step with the exclusions and the material cleared, so the
            // rebuild starts fresh. The rebuild selects the first result, which is why the target
            // is selected again after it.
            reforgeStep = kResultStep;
            reforgeBatchExclude.clear();
            reforgeMaterialKey = 0;
            SetReforgeList();
            if (JewelRow(target)) {
                SelectJewelKey = target;
                SetReforgeInfo(target);
                recipeList->Refresh();
            }
        });
    } catch (const std::exception& error) {
        // Without this an exception would leave the flag set, and the panel would ignore further
        // clicks.
        isManufacturing = false;
        Debug::LogError("{0}", Concat("[일괄 재련] 예외: ", error.what()));
        if (UISystem::Instance) {
            UISystem::Instance->SetMsg(UiText::Get("UI_Reforge_BatchError",
                                                   "오류로 중단되었습니다. 가방을 확인해 주세요.",
                                                   "Stopped by an error. Please check your bag."));
        }
        // The list is built again from what the account holds now, as the exception may have come
        // partway through the batch.
        if (IsReforgeTab()) SetReforgeList();
    }
}

}  // namespace vorlane
