#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/Enum.h"

namespace vorlane {

/// The talent trees: passive nodes that the player buys, rank by rank, with points earned by levels.
class GrowthPointDefs {
public:
    static constexpr int POINTS_PER_LEVEL = 4;
    static constexpr int MAX_LEVEL = 100'000;

    VORLANE_NESTED_ENUM(Tree, Destroy, Iron, Rest, Hunt, Spirit, Luck, Frenzy, Bond, Art, Execute, Link, Transcend);

    struct Section {
        Tree tree;
        std::string_view titleKey;
        std::string_view titleKo;
        int unlockLevel;
    };

    struct Node {
        std::string_view id;  ///< Also its name in the save file.
        Tree tree;
        std::string_view nameKo;
        std::string_view effKo;  ///< "{0}" stands for the effect's value.
        int costBase;
        int costPerRank;
        int maxRank;
        std::string_view icon;
        float effPerRank;     ///< In percent; for "rest_time" in minutes.
        int unlockLevel = 0;  ///< When later than its tree's.
        int capRank = 0;      ///< Unless 0, the highest rank below `capUntilLevel`.
        int capUntilLevel = 0;

        std::string nameKey() const;
        std::string effKey() const;
    };

    // In the order of display.
    static std::span<const Section> Sections();
    static std::span<const Node> Nodes();
    static const Node* FindNode(std::string_view id);
    static const Section* FindSection(Tree tree);

    static bool IsEnabled();
    static bool IsTabVisible() { return IsEnabled(); }

    static int NodeUnlockLevel(const Node& node);
    static bool IsNodeUnlocked(const Node& node, int level) { return level >= NodeUnlockLevel(node); }
    static int EffectiveMaxRank(const Node& node, int level);

    static std::int64_t TotalPoints(int level);
    /// The price of the one step that reaches `nextRank`.
    static int CostOf(const Node& node, int nextRank) { return node.costBase + nextRank * node.costPerRank; }
    /// The price of all ranks up to that one.
    static std::int64_t CostToRank(const Node& node, int rank);
    static std::int64_t TotalCost(const Node& node) { return CostToRank(node, node.maxRank); }
    /// @param intoRank receives the points put towards the next rank, and `nextCost` its price; both 0 at the top.
    static int RankFromInvested(const Node& node, std::int64_t invested, std::int64_t& intoRank, int& nextCost);

    /// The key's text in the player's language, or else the Korean one.
    static std::string Text(std::string_view key, std::string_view korean);
};

}  // namespace vorlane
