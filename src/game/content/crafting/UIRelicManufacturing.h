/*
 * Declares the panel that crafts relics: the picked recipe and count, the state of a running batch
 * and the widgets that show them. SetManufacturingInfo stores the pick, and SetMaterialCountTxt
 * derives the shortage flag from it and the player's holdings. isManufacturing spans a batch from
 * the press to its result, and pendingRetry can hold back the next one. Many widget references are
 * used without a null test, so they have to be filled before the panel starts.
 */
#pragma once

#include <memory>
#include <vector>

#include "game/content/crafting/CraftRetryRules.h"
#include "game/content/crafting/UIManufacturingBase.h"

namespace vorlane {

class Button;
class Grid;
class ScrollView;
class UiEffect;
class IconAmount;
class ItemSlot;
class Label;
class RecyclingGrid;

namespace Tables {
struct Hallows;
struct ProductionItem;
}  // namespace Tables

/// The crafting panel of relics, from the materials and pieces that bosses drop.
class UIRelicManufacturing : public UIManufacturingBase {
public:
    using RelicRetry = CraftRetry;

    // Upper bound of one batch, kept by OnClickPlus and passed to MostCrafts by OnClickMax.
    static constexpr int MAX_MANUFACTURE = 999;
    static constexpr float RETRY_PREP_SEC = CraftRetryRules::RETRY_PREP_SEC;
    static constexpr float RETRY_STUCK_SEC = CraftRetryRules::RETRY_STUCK_SEC;
    static constexpr float RETRY_AD_SEC = CraftRetryRules::RETRY_AD_SEC;
    static constexpr float RESULT_EFFECT_SEC = 2.4f;
    // 0.2 seconds longer than RESULT_EFFECT_SEC, so a retry question comes up after the result
    // effect's time has passed.
    static constexpr float RETRY_ARM_SEC = 2.6f;

    static inline Ref<UIRelicManufacturing> Instance;

    void PopupOpen() override;
    void PopupClose() override;
    bool StepBack() override;
    void OnTouchBack() override;

    /// Rewrites the success chance of the selected recipe.
    void RefreshRateText();
    void SetRelicList();
    void SetManufacturingInfo(const Tables::ProductionItem* recipe);
    void SetMaterialCountTxt();
    void OnClickPlus();
    void OnClickMinus();
    void OnClickMax();
    void OnClickMin();
    void OnClickManufaturing();
    void OnClickCloseResult(Ref<Node> panel);
    void OnClickCloseSuccess() { OnClickCloseResult(SuccessPanel); }
    void OnClickCloseFail() { OnClickCloseResult(FailPanel); }

    /// Whether a relic can be crafted once now.
    bool CheckRelicInfoNoti();
    static bool CanManufactureOnce(const Tables::ProductionItem* recipe);

    /// Shows that a batch made nothing. @param recipe null for the selected one.
    void FailManufacturingRelic(bool offerAd, const Tables::ProductionItem* recipe);
    void SuccessManufacturingRelic(int resultCount, int failCount);
    void OfferRelicPartialRetry(int successes, int failures);
    void RetryRelicFree(std::shared_ptr<RelicRetry> record);
    void ActiveResultFailObj(const std::string& message);

    // Points at a table row and does not own it. Null until the first pick, which is why the
    // methods test it.
    const Tables::ProductionItem* targetProductionItemTb = nullptr;
    const Tables::Hallows* resultHallowTb = nullptr;
    // The buttons keep it between 1 and MAX_MANUFACTURE.
    int manufacturingCount = 1;
    // Covers materials and goods alike, and holds only for the count and holdings at the last
    // SetMaterialCountTxt.
    bool isNotEnoughMaterial = false;
    // Blocks a second press, and delays the first selection and a free retry.
    bool isManufacturing = false;
    // The retry that BlockForPendingRetry is asked about before a new craft.
    std::shared_ptr<RelicRetry> pendingRetry;

    Ref<ItemSlot> TargetItemSlot;
    Ref<Label> TargetNameTxt, TargetTypeTxt, TargetGradeTxt, TargetRetentionEffectTxt, TargetMaunfacturingPercentageTxt;
    // These three run in parallel, one entry per material row, so they need the same length.
    std::vector<Ref<Node>> MaterialObjList;
    std::vector<Ref<ItemSlot>> MaterialItemSlotList;
    std::vector<Ref<Label>> MaterialCountTxtList;
    Ref<ItemSlot> ResultItemSlot;
    Ref<Label> ResultItemCountTxt;
    Ref<Button> PlusBtn, MinusBtn, MaxBtn, MinBtn, ManufacturingBtn;
    Ref<Label> CostTxt;
    Ref<IconAmount> CostImg;
    Ref<Grid> MaterialGrid;
    Ref<RecyclingGrid> RelicGrid;
    Ref<ScrollView> RelicScollView;
    Ref<UiEffect> SuccessEffect;
    Ref<Node> NotiImage;
    Ref<Node> NotEnoughObj;
    Ref<Label> NotEnoughText;
    Ref<Node> SuccessPanel;
    Ref<ItemSlot> SuccessItemSlot;
    Ref<Label> SuccessItemType, SuccessCountTxt, SuccessNameTxt, SuccessGradeTxt, SuccessRetentionEffectTxt;
    Ref<Node> FailPanel;
    Ref<Label> FailPanelItemName;

private:
    void BuildLayout() override;  // UIRelicManufacturingLayout.cpp
    void OnStart() override;
    void OnOpenLateFrame() override;

    Routine SelectFirstLater();
    /// Whether a craft runs, asked by a retry's question before it shows.
    CraftRetryRules::Test Busy();
    /// What a retry that the player takes runs.
    CraftRetryRules::RetryAction FreeRetry();
    Routine ShowRelicFailAdRetryPopup(std::shared_ptr<RelicRetry> record);
    Routine ShowRelicPartialRetryPopup(int successes, std::shared_ptr<RelicRetry> record);
    Routine RetryRelicFreeRoutine(std::shared_ptr<RelicRetry> record);
    void ChargeGoods(int count);
    void RefreshDots();
    bool CountAffordable();
    void ShowFading(const Ref<Node>& view);

    // The size of the list's view that its cells were last fitted to.
    Vec2 originScrollViewSize;
    RoutineHandle firstSelection;
};

}  // namespace vorlane
