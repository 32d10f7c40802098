/*
 * Answers where an item can be obtained without scanning the tables for each question. The
 * constructor fills maps from items to drop groups, products and dungeons, and from drop groups to
 * boxes and stages. BoxesOf follows item to group to box; its result goes into RankStages, which
 * follows item to group to stage, once for the item itself and once for each box. Stage rates are
 * read as percent, while the resulting chances run from 0 to 1.
 */
#include "game/content/inventory/ItemDropIndex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "base/Enum.h"
#include "base/Numbers.h"
#include "game/content/stages/UIWorldMapRenewal.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/foundation/tables/Tables.h"

namespace vorlane {
namespace {

// Values of `Drops::DropsType`.
constexpr int kGivesAll = 0;
constexpr int kRollsCumulativeRates = 1;

void AddOnce(std::vector<int>& keys, int key) {
    if (std::ranges::find(keys, key) == keys.end()) keys.push_back(key);
}

// Reward keys without a row are skipped. A giver is listed once for an item, even if several of
// its rewards contain it.
void AddRewards(std::unordered_map<int, std::vector<int>>& byItem, const std::vector<std::string>& rewardKeys,
                int giver) {
    for (const std::string& rewardKey : rewardKeys) {
        const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
        if (!reward) continue;
        for (const int item : reward->ItemKey) AddOnce(byItem[item], giver);
    }
}

// Gives the first match, or the list's size if the item is absent, so the result must be checked
// against the bounds before it is used as an index.
std::size_t PositionOf(const Tables::Drops& drops, int item) {
    return static_cast<std::size_t>(std::ranges::find(drops.DropsItemIndex, item) - drops.DropsItemIndex.begin());
}

// One minus the chance that every try fails: 0.5 with 2 tries gives 1 - 0.25 = 0.75. A count of 0
// or 1 is treated as a single try.
float AtLeastOnce(float chance, int tries) {
    return tries > 1 ? 1 - std::pow(1 - Clamp01(chance), static_cast<float>(tries)) : Clamp01(chance);
}

float BoxItemProb(const Tables::UseItem& box, const Tables::Drops& drops, int item) {
    const bool picksEvenly = box.UseItemBoxType == ToInt(ITEMBOX_TYPE::RANDOM) &&
                             box.UseItmeValue != ToInt(REFERENCE_TABLE::ITEM) && drops.DropsType == kGivesAll;
    if (picksEvenly) {
        // An item listed twice among five entries has a chance of 2 / 5 = 0.4. The list cannot be
        // empty, since BoxesOf only passes groups that contain the item.
        return static_cast<float>(std::ranges::count(drops.DropsItemIndex, item)) /
               static_cast<float>(drops.DropsItemIndex.size());
    }
    const std::size_t position = PositionOf(drops, item);
    // Outside the cumulative kind, or without a rate of its own, the item is taken as certain.
    if (drops.DropsType != kRollsCumulativeRates || position >= drops.DropsItemRate.size()) return 1;
    // The rates are running totals from 0 to 1, so an item's share is the step up from the entry
    // before it. With 0.2, 0.5 and 1.0 the second item has 0.3, and two tries raise that to 0.51.
    const float before = position > 0 ? drops.DropsItemRate[position - 1] : 0;
    return AtLeastOnce(drops.DropsItemRate[position] - before, drops.DropsItemMaxCount);
}

}  // namespace

// Built again when any of its tables was reloaded: rows are never freed, so a reloaded table has a new address.
const ItemDropIndex& ItemDropIndex::Shared() {
    static std::optional<ItemDropIndex> index;
    static std::array<const void*, 5> builtFrom{};
    const std::array<const void*, 5> tables = {&Tables::Drops::data(), &Tables::UseItem::data(), &Tables::Stage::data(),
                                               &Tables::BM::data(), &Tables::Dungeon::data()};
    // Compares addresses only, so rows edited in place do not cause a rebuild. A rebuild replaces
    // the lists, so spans from ProductsOf or DungeonsOf must not be kept across a later call.
    if (!index || tables != builtFrom) {
        index = ItemDropIndex();
        builtFrom = tables;
    }
    return *index;
}

ItemDropIndex::ItemDropIndex() {
    for (const Tables::Drops& drops : Tables::Drops::data()) {
        for (const int item : drops.DropsItemIndex) AddOnce(_dropsByItem[item], drops.key);
    }
    for (const Tables::UseItem& box : Tables::UseItem::data()) {
        for (const int drops : box.UseItemDrop) AddOnce(_boxByDrops[drops], box.key);
    }
    for (const Tables::Stage& stage : Tables::Stage::data()) {
        if (UIWorldMapRenewal::IsWorldLocked(stage.Dfficulty)) continue;
        AddStage(stage.key, stage.DropItem, stage.DropItemRate, Dropper::Normal);
        AddStage(stage.key, stage.EliteMonsterDrop, stage.EliteMonsterDropRate, Dropper::Elite);
        AddStage(stage.key, stage.BossDropItem, stage.BossDropItemRate, Dropper::Boss);
    }
    for (const Tables::BM& product : Tables::BM::data()) AddRewards(_bmByItem, product.BM_Rewards, product.key);
    for (const Tables::Dungeon& floor : Tables::Dungeon::data())
        AddRewards(_dungeonByItem, floor.ClearReward, floor.key);
}

void ItemDropIndex::AddStage(int stage, const std::vector<int>& groups, const std::vector<float>& rates, Dropper kind) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Groups and rates are paired by position. Reading rates[i] directly is fine once ValueAt
        // has found a positive rate there.
        if (groups[i] > 0 && ValueAt(rates, i) > 0) _stagesByGroup[groups[i]].push_back({stage, kind, rates[i]});
    }
}

std::vector<ItemDropIndex::Box> ItemDropIndex::BoxesOf(int item) const {
    std::vector<Box> boxes;
    for (const int dropsKey : Lookup(_dropsByItem, item)) {
        for (const int boxKey : Lookup(_boxByDrops, dropsKey)) {
            const Tables::Drops* drops = Tables::Drops::Get(dropsKey);
            const Tables::UseItem* box = Tables::UseItem::Get(boxKey);
            // A box that contains itself is left out. A box reached through several groups is
            // listed once, with the chance from the first of them.
            if (!drops || !box || boxKey == item || std::ranges::count(boxes, boxKey, &Box::key) > 0) continue;
            boxes.push_back({boxKey, BoxItemProb(*box, *drops, item)});
        }
    }
    return boxes;
}

void ItemDropIndex::CollectStageHits(int key, float mul, int via, std::unordered_map<int, StageHit>& acc) const {
    for (const int dropsKey : Lookup(_dropsByItem, key)) {
        const Tables::Drops* drops = Tables::Drops::Get(dropsKey);
        if (!drops) continue;
        const std::size_t position = PositionOf(*drops, key);
        // The first factor is the chance that at least one of the dropped copies gives the item,
        // the second that the group yields them. A box with chance 0.5, dropped 2 at a time at
        // rate 20, gives 0.75 * 0.2 = 0.15; a stage rate of 10 then makes it 0.015.
        const float inGroup = AtLeastOnce(mul, ValueAt(drops->DropsItemCount, position)) *
                              Clamp01(ValueAt(drops->DropsItemRate, position) / 100);

        for (const StageDrop& drop : Lookup(_stagesByGroup, dropsKey)) {
            const StageHit hit{drop.stage, drop.kind, inGroup * Clamp01(drop.rate / 100), via};
            if (hit.prob <= 0) continue;
            // Keeps the best single way for each stage instead of adding chances up. On a tie the
            // earlier hit stays, so a direct drop, collected first, wins over a box.
            StageHit& best = acc.try_emplace(drop.stage, hit).first->second;
            if (hit.prob > best.prob) best = hit;
        }
    }
}

std::vector<ItemDropIndex::StageHit> ItemDropIndex::RankStages(int item, std::span<const Box> boxes) const {
    std::unordered_map<int, StageHit> byStage;
    CollectStageHits(item, 1, 0, byStage);
    for (const Box& box : boxes) CollectStageHits(box.key, box.chance, box.key, byStage);

    std::vector<StageHit> hits;
    for (const auto& [stage, hit] : byStage) hits.push_back(hit);
    // Negating the chance puts the largest first. The stage key breaks ties, so the order does not
    // depend on how the hash map iterates.
    std::ranges::sort(hits, {}, [](const StageHit& hit) { return std::pair(-hit.prob, hit.stage); });
    return hits;
}

}  // namespace vorlane
