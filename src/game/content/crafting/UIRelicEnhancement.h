#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "game/ui/UIPopup.h"
#include "widgets/AsBuilt.h"
#include "widgets/RecyclingCell.h"

namespace vorlane {

class Button;
class IconAmount;
class ItemSlot;
class Label;
class RecyclingGrid;
class ScrollView;
class Sprite;
class TabStrip;
class UiEffect;
struct InvenRelic;

namespace Tables {
struct Hallows;
struct InGamePrice;
}  // namespace Tables

/// One relic of the enhancement list.
class RelicEnhanceSlot : public RecyclingCell {
public:
    static constexpr Vec2 kCellSize{560, 104};

    static Ref<RecyclingCell> Make(Ref<Node> parent);

    void UpdateData(std::shared_ptr<IReuseCellData> record, int index) override;
    void SetInitInfo(const Tables::Hallows* relic);
    void OnClickSlot();
    /// The price of the relic's next level; none without a relic.
    const Tables::InGamePrice* ReturnTargetRelicItemIngamePriceTb() const;

    const Tables::Hallows* m_TbInfo = nullptr;
    std::shared_ptr<InvenRelic> m_info;
    Ref<ItemSlot> relicItemSlot;
    Ref<Label> relicName, relicEnhanceCount, getPlace;
    Ref<Node> getRelicObj, outLineObj;
    std::string colorHexText;
};

/// Raises an owned relic's level with spare copies of it and goods.
class UIRelicEnhancement : public UIPopup {
public:
    static constexpr int MAX_LEVEL = 10;
    static constexpr int GRADES = 5;

    static inline Ref<UIRelicEnhancement> Instance;
    static inline int _memTab = -1;
    static inline int _memKey = 0;
    static inline const bool kKept = RunState::Keep(_memTab, _memKey);

    void PopupOpen() override;
    void PopupClose() override;
    /// Follows an upright screen's height across the one at which the relic's pane closes up.
    void OnOpenLateFrame() override;
    bool StepBack() override;
    void OnTouchBack() override;

    void OnClickSideTab(int tab);
    void SetItemInfo(const Tables::Hallows* relic);
    void OnClickEnhancement();
    void OnClickCloseEnhanceSuccessPanel();
    void SetRelicSlot(int sideTab);

    /// The holding effects of a relic at a level.
    static std::string GetItemOptionInfoTxt(const Tables::Hallows* relic, int level);
    /// The price row of a relic's next level: its level + 1 below the top, the top's at the top, the first unowned.
    static const Tables::InGamePrice* PriceOf(const Tables::Hallows& relic, const std::shared_ptr<InvenRelic>& owned);
    static std::shared_ptr<InvenRelic> OwnedRelic(int key);
    /// The grade's colour as six hex digits; empty outside 1 to 5.
    static std::string GradeHex(int grade);
    /// The balance of a price's goods: gold for 1, diamonds for 2, none for any other type.
    static std::int64_t BalanceOf(int goodsType);

    /// The relic picked, by key: the list's cells are refilled with other relics as it scrolls.
    int selectKey = 0;
    /// The cell last tapped, for its looks only.
    Ref<RelicEnhanceSlot> selectRelic;
    std::vector<Ref<Node>> sideTabOnObjList;
    Ref<ScrollView> slotScrollView;
    std::vector<Ref<RelicEnhanceSlot>> relicSlotList;
    int sidetab = 0;
    std::shared_ptr<InvenRelic> targetRelic;

    Ref<TabStrip> sideTabs;
    Ref<RecyclingGrid> slotGrid;
    Ref<Node> iteminfoSlotObj;
    Ref<Label> relicItemName, relicItemKind, relicItemGrade;
    Ref<Sprite> relicItemImage;
    Ref<Label> currentEnhanceCount, currentEnhanceItemInfo, nextEnhanceCount, nextEnhanceItemInfo;
    Ref<ItemSlot> enhanceMaterialItemSlot;
    Ref<Label> enhanceMaterialItemName, enhancePrice, needItemAmountTxt;
    Ref<IconAmount> priceAmount;
    Ref<Button> enhanceBtn;
    Ref<Node> EnhanceBtnNotiImg;
    Ref<Node> relicEnhanceSuccessPanelObj;
    Ref<ItemSlot> beforeRelicSlot, afterRelicSlot;
    Ref<Label> beforeEnhanceCountTxt, afterEnhanceCountTxt;
    Ref<UiEffect> AwakeEffect;

private:
    void BuildLayout() override;  // UIRelicEnhancementLayout.cpp
    /// Lays the relic's pane out for the screen: as designed, or, upright where the list above it is at its least
    /// and the pane would still reach past the screen's foot, with its effects' boxes shorter and its parts closer,
    /// so that the enhance button stays on the screen.
    void ArrangeInfo();  // UIRelicEnhancementLayout.cpp
    /// The relic's pane and its parts as built, to put back.
    AsBuilt infoDesign;
    bool infoClosedUp = false;
    void OnStart() override;
    void SetRelicItemInfoTxt(const Tables::Hallows* relic);
    void RestoreRemembered();
    void MarkSelected();
};

}  // namespace vorlane
