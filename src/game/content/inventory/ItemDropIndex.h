#pragma once

#include <span>
#include <unordered_map>
#include <vector>

namespace vorlane {

/// The drop, shop and dungeon tables turned inside out: from an item to what gives it, and how likely.
class ItemDropIndex {
public:
    enum class Dropper { Normal, Elite, Boss };

    struct Box {
        int key;
        float chance;  ///< That one box holds the item.
    };

    struct StageHit {
        int stage;
        Dropper kind;
        float prob;
        int via;  ///< The box in which the item drops, or 0.
    };

    /// Built at the first call, from the tables as they are then.
    static const ItemDropIndex& Shared();

    std::vector<Box> BoxesOf(int item) const;
    /// Every stage that drops the item or one of those boxes, with its best chance; the likeliest first.
    std::vector<StageHit> RankStages(int item, std::span<const Box> boxes) const;
    std::span<const int> ProductsOf(int item) const { return Lookup(_bmByItem, item); }
    std::span<const int> DungeonsOf(int item) const { return Lookup(_dungeonByItem, item); }

private:
    struct StageDrop {
        int stage;
        Dropper kind;
        float rate;  ///< In percent.
    };

    template <class Value>
    using Lists = std::unordered_map<int, std::vector<Value>>;

    ItemDropIndex();

    template <class Value>
    static std::span<const Value> Lookup(const Lists<Value>& lists, int key) {
        const auto found = lists.find(key);
        return found == lists.end() ? std::span<const Value>() : found->second;
    }

    void AddStage(int stage, const std::vector<int>& groups, const std::vector<float>& rates, Dropper kind);
    /// @param mul the chance that what drops, the item itself or a box, gives the item.
    void CollectStageHits(int key, float mul, int via, std::unordered_map<int, StageHit>& acc) const;

    Lists<int> _dropsByItem;
    Lists<int> _boxByDrops;
    Lists<StageDrop> _stagesByGroup;
    Lists<int> _bmByItem;
    Lists<int> _dungeonByItem;
};

}  // namespace vorlane
