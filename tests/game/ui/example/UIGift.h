#pragma once

// The example popup that docs/screens.md teaches from. The game has no gift box; this one is built and tested like
// any of its popups, so that the example keeps up with the toolkit.

#include <memory>
#include <string>
#include <vector>

#include "game/ui/UIPopup.h"
#include "widgets/IReuseCellData.h"
#include "widgets/RecyclingCell.h"

namespace vorlane {

class Button;
class ItemSlot;
class Label;
class RecyclingGrid;
class TabStrip;

/// One gift: an amount of goods, with the text that says who sent it.
struct GiftRecord : IReuseCellData {
    GiftRecord(int goodsKey, std::int64_t count, std::string noteKey)
        : goodsKey(goodsKey), count(count), noteKey(std::move(noteKey)) {}

    int goodsKey;
    std::int64_t count;
    std::string noteKey;
    bool claimed = false;
};

/// A line of the gift list.
class GiftSlot : public RecyclingCell {
public:
    static Ref<RecyclingCell> Make(Ref<Node> parent);
    void UpdateData(std::shared_ptr<IReuseCellData> record, int index) override;

private:
    Ref<ItemSlot> itemSlot;
    Ref<Label> noteTxt;
    Ref<Node> claimedObj;
};

class UIGift : public UIPopup {
public:
    static inline Ref<UIGift> Instance;

    void PopupOpen() override {
        SetActiveChildObj(true);
        ShowTab(kNewTab);
    }
    void PopupClose() override { SetActiveChildObj(false); }

    /// What the box holds, claimed or not.
    std::vector<std::shared_ptr<GiftRecord>> gifts;

    static constexpr int kNewTab = 0, kClaimedTab = 1;

private:
    friend class UIGiftTest;

    void BuildLayout() override;  // closes with CLICK(ManagerClosePopup)
    void OnClickTab(int tab) { ShowTab(tab); }
    void OnClickClaim();
    void ShowTab(int tab);
    int Unclaimed() const;

    Ref<TabStrip> tabs;
    Ref<RecyclingGrid> list;
    Ref<Label> countTxt, emptyTxt;
    Ref<Button> claimBtn;
    Ref<Node> newsObj;
};

}  // namespace vorlane
