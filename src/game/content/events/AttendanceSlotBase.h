#pragma once

#include "engine/Component.h"

namespace vorlane {

class ItemSlot;
class Label;

namespace Tables {
struct Reward;
}

/// One reward cell of an event track: a day of the special attendance, a step of the play-time event, a market
/// reward. It shows a badge while it can be claimed and a check mark once it has been.
class AttendanceSlotBase : public Component {
public:
    bool IsGet() const { return isGet; }
    /// Shows the check mark exactly when claimed, and the badge exactly when not.
    void SetIsGet(bool value);

    /// Marks the cell claimed on screen, then pays through GetReward.
    virtual void OnClickSlot();
    /// Opens the shared result popup with the items that the derived cell has added to it.
    virtual void GetReward();
    /// The special track's rule: the badge on today's day while it is not taken, the check mark on every day before it.
    void UpdateSlotData();

    int index = 0;  ///< The day, or the step, from 0.
    Ref<Node> notiImage;
    Ref<Node> checkMark;
    Ref<Label> dayTxt;
    Ref<ItemSlot> itemSlot;
    const Tables::Reward* tbReward = nullptr;
    bool isGet = false;
};

}  // namespace vorlane
