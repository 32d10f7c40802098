#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

/// Tells where an item can be found, from the tables alone. They are walked once, at the first question.
class ItemSourceIndex {
public:
    static constexpr std::size_t TOP_STAGES = 3;
    static constexpr std::size_t MAX_SHOP_LINES = 3;
    static constexpr std::size_t MAX_SHOP_LINES_TICKET = 5;

    enum class Kind {
        Stage,  ///< `key` is the stage's.
        Shop,   ///< `key` is the product's, `subKey` the shop's tab.
        Exchange,
        Dungeon,        ///< `key` is the dungeon type.
        ChallengeBoss,  ///< `key` counts the bosses from 0.
        Dispatch,
        Craft,
        Summon,
        Text,  ///< Never a link.
        Arena,
        Compose,
        ImmortalCraft,
    };

    struct Source {
        Kind kind = Kind::Text;
        std::string label;
        int key = 0;
        int subKey = 0;
        float prob = 0;  ///< A stage's chance to give the item.
        bool clickable = true;
    };

    /// The best sources first. @param fallbackKeys the texts that the item's own row names; not used for equipment.
    static std::vector<Source> Get(int item, const std::vector<std::string>& fallbackKeys = {});

    /// The key's text, or the key itself when it has none.
    static std::string T(std::string_view key);
};

}  // namespace vorlane
