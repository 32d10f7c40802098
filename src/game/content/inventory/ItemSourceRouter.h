#pragma once

#include <string_view>

#include "game/content/inventory/ItemSourceIndex.h"

namespace vorlane {

/// Takes the player to where an item can be found, or tells him why not.
class ItemSourceRouter {
public:
    static void Go(const ItemSourceIndex::Source& s);
    /// Whether following it can lead anywhere: false while the screen it names has not been made.
    static bool Leads(const ItemSourceIndex::Source& s);
    static void GoStage(int stageKey);

    /// Whether that content is still locked; if so, the player has been told.
    static bool Locked(std::string_view key);
    /// The name of the handler that shows a tab of the paid shop.
    static std::string_view PayShopTabMethod(int tab);
};

}  // namespace vorlane
