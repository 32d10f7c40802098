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
};

}  // namespace vorlane
