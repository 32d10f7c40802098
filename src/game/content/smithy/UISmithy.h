#pragma once

#include <memory>

#include "game/ui/UIPopup.h"

namespace vorlane {

struct InvenItem;
struct InvenJewel;

/// Base of the smithy's five pages. Each has the bag beside it as its list of items.
class UISmithy : public UIPopup {
public:
    /// Picks the page's item for the bag's tabs.
    virtual void Init(int topTab, int sideTab);

    /// The item being worked on, or null.
    std::shared_ptr<InvenItem> Target() const;

    // Of the three pages with sockets.
    int SelectSocket = -1;
    /// Whether the selected socket holds that stone, or nothing.
    bool isEquip(int jewelKey) const;
    bool isEmpty() const;
    /// Taps the selected socket again, which ends its selection.
    void LeaveSocketMode();
};

}  // namespace vorlane
