#pragma once

#include <memory>
#include <vector>

#include "base/RunState.h"
#include "widgets/RecyclingCell.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class ItemSlot;
class Sprite;
struct InvenItem;

namespace Tables {
struct Item;
}

/// A list row for one equipment stack, with its abilities, option slots and sockets. Its locks only tell of a state.
class InvenListSlot : public RecyclingCell {
public:
    static constexpr Vec2 kSize{656, 112};

    /// The key of the row last tapped, in any list.
    static constinit inline int SelectItemKey = 0;
    static inline const bool kKept = RunState::Keep(SelectItemKey);

    /// A cell factory.
    static Ref<InvenListSlot> Make(Ref<Node> parent);

    /// Shows an InvenCellData that holds an item.
    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void SetItemInfo(const std::shared_ptr<InvenItem>& item);
    void SetAbilityInfo(const std::shared_ptr<InvenItem>& item);
    void SetOptionInfo(const std::shared_ptr<InvenItem>& item);
    void SetSocketInfo(const std::shared_ptr<InvenItem>& item);

    void OnClickItem();
    // Each tells why its lock is shut.
    void OnClickOptionLock();
    void OnClickSocketLock();
    void OnClickAbilityLcok1();
    void OnClickAbilityLcok2();

    Ref<ItemSlot> TargetItem;
    Ref<Label> ItemNameTxt, MainAbilityTxt;
    std::vector<Ref<Label>> SubAbilityTxtList;
    std::vector<Ref<Node>> SubAbilityLockObjList;
    Ref<Node> ItemLockObj, SelectObj;
    Ref<Node> OptionTotalLockObj, SocketTotalLockObj;  ///< Shown until the player has unlocked that content.
    std::vector<Ref<Node>> OptionBGList, OptionLockList, SocketBGList, SocketLockList;
    std::vector<Ref<Sprite>> OptionIconList, JewelIconList;

    std::shared_ptr<InvenItem> targetInvenItem;
    const Tables::Item* itemTb = nullptr;

private:
    void BuildLayout();  // InvenListSlotLayout.cpp
};

}  // namespace vorlane
