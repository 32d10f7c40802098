#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "game/content/crafting/CraftRetryRules.h"
#include "game/content/crafting/ReforgeJewel.h"
#include "game/content/crafting/UIManufacturingBase.h"

namespace vorlane {

class Button;
class IconAmount;
class ItemSlot;
class Label;
class RecyclingGrid;

namespace Tables {
struct BuffData;
struct ProductionItem;
}  // namespace Tables

/// The crafting panel of mana stones, jewels, runes and gems, with the jewel reforge as its fifth tab.
/// It lives as long as the battle: its red dots and its retry offers go on while it is closed.
class UIManufacturingJewel : public UIManufacturingBase {
public:
    using JewelRetry = CraftRetry;

    static constexpr int MAX_MANUFACTURE = 999;
    static constexpr int REFORGE_TAB = 4;
    static constexpr float RETRY_PREP_SEC = CraftRetryRules::RETRY_PREP_SEC;
    static constexpr float RETRY_STUCK_SEC = CraftRetryRules::RETRY_STUCK_SEC;
    static constexpr float RETRY_AD_SEC = CraftRetryRules::RETRY_AD_SEC;
    /// How long the result effect shows, and when the retry offer follows.
    static constexpr float RESULT_EFFECT_SEC = 2.4f;
    static constexpr float RETRY_ARM_SEC = 2.6f;

    static inline Ref<UIManufacturingJewel> Instance;
    /// The tab that the next opening shows.
    static inline int LastTopTab = 0;
    static inline bool _guidedTab = false;
    static inline bool notiRecheckPending = false;
    static inline const bool kKept = RunState::Keep(LastTopTab, _guidedTab, notiRecheckPending);

    void PopupOpen() override;
    void PopupClose() override;
    /// Fits the detail pane to the screen's shape (`ArrangeDetail`).
    void OnOpenLateFrame() override;  // UIManufacturingJewelLayout.cpp
    /// Closes the success or the fail view first.
    bool StepBack() override;
    void OnTouchBack() override;

    // ---- Tabs and lists ----

    void OnClickSlotListTopTab(int tab);
    void OnClickManaStone() { SetManaStoneList(); }
    void OnClickJewel() { SetJewelList(); }
    void OnClickRune() { SetRuneList(); }
    void OnClickGem() { SetGemList(); }
    void OpenTabForGuide(int tab);
    void SaveTabMemory();
    void ResetMaterialsScroll();
    void BuildRecipeLists();
    /// The recipes of tabs 0 to 3.
    const std::vector<const Tables::ProductionItem*>& RecipesOf(int tab) const;

    // ---- The selected recipe and the count ----

    void SetManufacturingInfo(const Tables::ProductionItem* recipe);
    void ClearManufacturingInfo();
    void SetMaterialCountTxt();
    void OnClickPlus();
    void OnClickMinus();
    void OnClickMax();
    void OnClickMin();
    int MaxCraftableNow() const;
    bool CanManufactureOnce(const Tables::ProductionItem* recipe) const;
    /// The product's name, grade line and description; false for a recipe that this panel does not make.
    bool DescribeProduct(const Tables::ProductionItem* recipe, std::string& name, std::string& grade,
                         std::string& description) const;
    static std::string BuildGemDesc(const Tables::BuffData* buff);
    static bool IsOpenRecipe(const Tables::ProductionItem* recipe);
    static int GemResultGrade(const Tables::ProductionItem* recipe);
    int GuideResultGrade() const;
    int GuideManufactureSub() const;
    void RefreshRateText();

    // ---- Crafting ----

    void OnClickManufaturing();
    void SetSuccessInfoPanel(int successes, int failures, const Tables::ProductionItem* recipe = nullptr);
    void OpenManufacturingFailObj(const Tables::ProductionItem* recipe = nullptr);
    void OnClickCloseSuccessInfoPanel();
    void OnClickCloseFailInfoPanel();
    void ActiveResultFailObj(const std::string& message);

    // ---- Red dots ----

    void CheckNotiImg();
    static void RequestNotiRecheck();

    // ---- Retry offers ----

    std::shared_ptr<JewelRetry> NewRetry(int count);
    bool RetryOpen(const std::shared_ptr<JewelRetry>& record) const { return record && record->Open(); }
    bool BlockForPendingRetry();
    static bool AnyChoicePopupOpen() { return CraftRetryRules::ChoicePopupOpen(); }
    void OfferAdRetry();
    void OfferPartialRetry(int successes, int failures);
    void RetryManufactureFree(std::shared_ptr<JewelRetry> record);

    // ---- Reforge tab ----

    static bool REFORGE_TAB_LOCKED();
    bool IsReforgeTab() const { return currentTabIndex == REFORGE_TAB; }
    bool CanReforgeAny() const;
    void SetReforgeList();
    void SetReforgeInfo(int jewelKey);
    void OnClickReforgeNav(int nav, int value);
    bool IsBatchIncluded(int jewelKey) const;
    std::string BatchExecRowText() const;
    void SetReforgeCostTxt();
    void SetBatchCostTxt();
    int ReforgeMaxCount() const;
    void OnClickReforge();
    void OnClickReforgeBatch();
    static bool SameBatchPlan(const std::vector<ReforgeJewel::BatchItem>& a,
                              const std::vector<ReforgeJewel::BatchItem>& b);
    void SetupReforgeTabLabel();
    void SetupReforgeTabPos();

    // ---- State ----

    const Tables::ProductionItem* targetProductionItemTb = nullptr;
    int manufacturingCount = 1;
    bool isNotEnoughMaterial = false;
    bool isManufacturing = false;
    std::shared_ptr<JewelRetry> pendingRetry;
    int currentTabIndex = 0;
    int SelectJewelKey = 0;

    int reforgeStep = 0;
    int reforgePool = 0;
    int reforgeGrade = 0;
    int reforgeResultKey = 0;
    int reforgeMaterialKey = 0;
    int reforgeBatchTarget = 0;
    std::set<int> reforgeBatchExclude;

    // ---- Widgets ----

    std::vector<Ref<Node>> listTopTabOnObj;
    Ref<TabStrip> topTabs;
    Ref<Node> ManaStoneNotiImg, JewelNotiImg, RuneStoneNotiImg, GemNotiImg, reforgeNotiImg;
    Ref<RecyclingGrid> recipeList;
    Ref<ItemSlot> targetSlot, materialSlot, resultSlot;
    Ref<Label> targetNameTxt, targetGradeTxt, targetKindTxt, targetDescTxt, rateTxt;
    Ref<Label> materialCountTxt, resultCountTxt, costTxt;
    Ref<IconAmount> costIcon;
    Ref<Button> plusBtn, minusBtn, maxBtn, minBtn, craftBtn;
    Ref<Node> notEnoughObj;
    Ref<Label> notEnoughTxt;
    Ref<Node> successPanel;
    Ref<ItemSlot> successSlot;
    Ref<Label> successCountTxt, successNameTxt, successGradeTxt, successDescTxt;
    Ref<Node> failPanel;
    Ref<Label> failNameTxt;
    std::vector<Ref<ItemSlot>> failMaterialSlots;

private:
    void BuildLayout() override;  // UIManufacturingJewelLayout.cpp
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    void FillList(const std::vector<const Tables::ProductionItem*>& recipes);
    void SetManaStoneList() { FillList(ManaStoneTbList); }
    void SetJewelList() { FillList(JewelTbList); }
    void SetRuneList() { FillList(RuneTbList); }
    void SetGemList() { FillList(GemTbList); }
    void SelectTab(int tab);
    void RestartAutoSelection();
    Routine SetFirstSlotOnClick();
    void OnGradeGateChanged();
    /// Tab 0 counts among the materials, tabs 1 to 3 among the jewels; the reforge tab owns none.
    std::int64_t OwnedOfFirstMaterial() const;
    void FinishCraft(int successes, int failures, bool jewelTab);
    void FinishFailedCraft(bool jewelTab);
    void ChargeGoods(const Tables::ProductionItem& recipe, int count);
    void CountGuide(int count);
    void SetButtonLooks(bool shortOfSomething);
    /// The picture beside the cost: of the goods that a recipe costs, or of the reforge stone.
    void ShowCostIcon(int key);

    Routine ShowFailAdRetryPopup(std::shared_ptr<JewelRetry> record);
    Routine ShowPartialRetryPopup(int successes, std::shared_ptr<JewelRetry> record);
    /// Whether a craft runs, asked by a retry's question before it shows.
    CraftRetryRules::Test Busy();
    /// What a retry that the player takes runs.
    CraftRetryRules::RetryAction FreeRetry();
    void RunReforgeBatch(int target, const std::vector<ReforgeJewel::BatchItem>& plan);
    Routine RetryManufactureFreeRoutine(int count, const Tables::ProductionItem* recipe, bool jewel);

    std::vector<const Tables::ProductionItem*> ManaStoneTbList, JewelTbList, RuneTbList, GemTbList;
    Vec2 originScrollViewSize;
    double _goodsCheckAt = -1e9;
    std::string _goodsSig;
    std::uint64_t gradeGateHandler = 0;
    RoutineHandle autoSelection;
    bool started = false;
};

}  // namespace vorlane
