#pragma once

#include <string>

namespace vorlane {

namespace Tables {
struct ProductionItem;
}

/// Whether a crafting panel is processing a craft, and what the crafting screens share about a recipe's product.
class CraftBusyGate {
public:
    /// Any of the three crafting panels is crafting.
    static bool Busy();
    /// Tells the player so, when one is, and then refuses.
    static bool Block();

    /// The jewel panel's tab of a recipe: 0 mana stones, 1 jewels, 2 runes, 3 gems; -1 for any other recipe or none.
    static int TabOf(const Tables::ProductionItem* recipe);
    /// Whether the recipe consumes and yields a jewel, rune or gem.
    static bool IsJewelRecipe(const Tables::ProductionItem* recipe);

    /// The product's name in the player's language; empty when it has none.
    static std::string ProductName(const Tables::ProductionItem* recipe);
    /// The text headed by the product's name.
    static std::string Named(const Tables::ProductionItem* recipe, const std::string& text);
};

}  // namespace vorlane
