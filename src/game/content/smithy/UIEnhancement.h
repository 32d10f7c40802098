#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/content/smithy/UISmithy.h"
#include "game/foundation/records/ItemRecords.h"

namespace vorlane {

class Button;
class ItemSlot;
class Label;
class Sprite;
class UIItemPopup;
class UiEffect;
class UiString;
struct InvenMaterial;
namespace Tables {
struct EnhancementData;
struct InGamePrice;
}  // namespace Tables

/// The smithy's page for enhancing, awakening and the immortal craft of one equipment item.
class UIEnhancement : public UISmithy {
public:
    static inline Ref<UIEnhancement> Instance;
    /// The labels that say something else in awaken mode: each layout key, and what it says there.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> AWAKEN_KEY_SWAP = {{
        {"UI_ENHANCEMENT_GUIDE", "UI_AWAKEN_GUIDE"},
        {"UI_ENHANCEMENT_RATE", "UI_AWAKEN_RATE"},
    }};

    /// What one attempt at the next level costs, each in its own currency.
    struct EnhanceCost {
        int goods = 0;
        std::int64_t CostGoods = 0;
        /// Purified stones, besides the main price.
        std::int64_t CostPiece = 0;
        int materialKey = 0;
        int CostItem = 0;
    };

    void PopupOpen() override;
    void PopupClose() override;
    void ManagerClosePopup() override;
    void Init(int topTab, int sideTab) override;
    void OnClickSmithyTab(int tab) override;
    using UIPopup::ItemClickAct;

    /// Shows an item in the current mode; null empties the page. `topTab` is not used.
    void SetEnhanceInfo(const std::shared_ptr<InvenItem>& item, int topTab = 0);
    void SetAwakenMode(bool on);
    void SetCraftMode(bool on);
    /// The main button: enhances, or awakens or crafts in those modes.
    void OnClickEnhance();
    void OnClickAwaken();
    // The detail overlay: of the target, of the material (the target's own copies in awakening), of the fossil.
    void OnClickDetailInfo();
    void OnClickDetailInfoMaterial();
    void OnClickDetailInfoCost();
    void OnClickDetailInfoClose();
    bool StepBack() override;
    /// Plays the effect of `EffAniList` at `index` once with its sound, and hides it a second later.
    Routine SetEnhanceEff(int index);

    /// Opens the slots that the item's enhancement has reached.
    static void CheckItemComponent(const std::shared_ptr<InvenItem>& item);
    /// The chance of the next enhancement, in percent.
    float SuccessRate() const;
    static float SuccessRateOf(const InvenItem& item, const Tables::EnhancementData* row);
    static EnhanceCost CostOf(const InvenItem& item, const Tables::InGamePrice* price);
    /// Whether the wallet covers a cost; a currency without a balance never does.
    static bool CanPay(const EnhanceCost& cost);
    /// The highest level that an item may reach.
    static int EnhanceCap(int itemKey);
    /// `cur` when it can be raised to its immortal form, else such an item of the tabs, else `cur`.
    static std::shared_ptr<InvenItem> CraftTarget(const std::shared_ptr<InvenItem>& cur, int topTab, int sideTab);
    /// The immortal form of the target, not owned, or null.
    std::shared_ptr<InvenItem> PromotePreviewItem() const;
    /// The craft's preview is up: craft mode, on an item that can be raised.
    bool PromoteView() const;

    bool isAwakenMode = false;
    bool isCraftMode = false;
    bool isEnhancing = false;
    std::shared_ptr<InvenItem> targetItem;
    std::shared_ptr<InvenMaterial> targetMaterial;
    const Tables::EnhancementData* enhanceTb = nullptr;
    const Tables::InGamePrice* inGamePriceTb = nullptr;
    OrderedMap<int, LogInfo> UseItemEnhanceLogDic;
    int pendingInvenRefreshKey = -1;

    // The widgets.
    Ref<ItemSlot> EnhanceTargetItem, EnhanceMaterialItem, ImmortalResultItem;
    Ref<Label> EnhanceTargetTypeTxt, EnhanceTargetNameTxt, EnhanceTargetStatTxt, EnhanceMaterialNameTxt,
        EnhanceMaterialCountTxt;
    std::vector<Ref<Node>> EnhanceStatObjList;
    std::vector<Ref<Label>> EnhanceStatTitleTxtList, EnhanceBeforeStatValueTxtList, EnhanceAfterStatValueTxtList;
    Ref<Label> EnhanceRateTitleTxt, EnhanceRateTxt, EnhanceCostTxt, EnhanceBtnTxt;
    /// The key of the main button's caption, and the one the layout gave it.
    Ref<UiString> enhanceBtnTxtKey;
    std::string enhanceBtnOrigKey;
    /// The tabs of the three modes, in the strip along the page's top.
    Ref<Node> enhanceTabObj, awakenTabObj, craftTabObj;
    Ref<Sprite> EnhanceCostImg;
    Ref<Node> purifiedCostObj;
    Ref<Label> purifiedCostCountTxt;
    Ref<Node> RetentionOptionObj, RetentionOption2Obj, DetailPanel;
    Ref<UIItemPopup> DetailPopup;
    std::vector<Ref<UiEffect>> EffAniList;
    /// A portrait of the wearer, which the page keeps hidden.
    Ref<Sprite> CharImg;
    Ref<Label> CharLevelTxt;
    std::vector<Ref<UiString>> awakenSwapLabels;
    std::vector<std::string> awakenSwapOrigKeys;
    Ref<Label> RetentionOptionName, RetentionOptionValue, RetentionOptionNextValue;
    Ref<Label> RetentionOption2Name, RetentionOption2Value, RetentionOption2NextValue;

protected:
    void BuildLayout() override;  // UIEnhancementLayout.cpp

private:
    using ItemPtr = std::shared_ptr<InvenItem>;

    void SetAwakenTabVisual();
    /// Finds every label below the page whose key awaken mode swaps.
    void CollectSwapLabels();
    void ClearView();
    void FillHeader(const InvenItem& item, const Tables::Item& row);
    void SetRetentionOption(bool nextIsAwaken);
    /// Hides the value before and the arrow of one row, for the preview of a new item, or shows them again.
    static void SetPlainRow(const Ref<Label>& before, const Ref<Label>& after, bool plain);
    void SetPlainValueRows(bool plain);
    void SetAwakenInfo(const ItemPtr& item);
    void SetPromoteRetentionNext(int key);
    void ShowPurifiedCost(std::int64_t amount, bool shown);
    void PayAndSave(bool success, std::int64_t powerBefore);
    void ScheduleInventoryRefresh(int itemKey);
    void FlushInventoryRefresh();
    void Promote();
    /// Plays the reveal on the result cell, or on the target's without it, and then shows `got`, or the owned
    /// immortal form of `src` when the promotion gave back nothing.
    void ShowImmortalCraftResult(ItemPtr got, const ItemPtr& src);
    Routine ImmortalCraftShow(Ref<ItemSlot> fxSlot, std::shared_ptr<InvenItem> imm);

    RoutineHandle refreshCall;
};

}  // namespace vorlane
