#pragma once

#include "engine/Ref.h"

namespace vorlane {

class Node;

/// The spend reward events' page of the shop: each event's tiers, what the player spent and the claims.
class UISpendRewardPanel {
public:
    /// Whether the panel is there to be shown; the shop offers its tab only then.
    static bool Available();
    /// Builds the panel on the page, once, and shows the visible events.
    static void OpenOn(Ref<Node> page);
};

}  // namespace vorlane
