/*
 * Answers what the world maps need from two sources: the stage, spawn and drop tables, read anew
 * on each call, and fixed lists of each world's first chapter, picture and colours. Lookups in the
 * fixed lists go through WorldOf, so a bad world number still yields a drawable map. The table
 * queries have no such fallback and give an empty list.
 */
#include "game/content/stages/WorldAtlas.h"

#include "base/Format.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"

namespace vorlane {
namespace {

struct World {
    int firstChapter;
    // Counts from 1 and serves twice: as the number in the texture's name and, less 1, as the
    // index into kPlaces.
    int picture;
    Color light;
    Color backdrop;
};

constexpr Color kDaylight = Color::Hex(0xffffff);
constexpr Color kTeal = Color::Hex(0x161F26);
constexpr Color kViolet = Color::Hex(0x1A1727);

// Ordered by world number from 1. The first chapters must agree with the stage table, because the
// map's flags count their chapters up from them.
constexpr std::array<World, 7> kWorlds = {{
    {1, 1, kDaylight, kTeal},
    {8, 2, kDaylight, kViolet},
    {14, 3, kDaylight, kViolet},
    {21, 1, Color::Hex(0xb8a0c8), kTeal},
    {28, 2, Color::Hex(0xfff0c8), kViolet},
    {34, 3, Color::Hex(0xff9484), kViolet},
    {41, 3, Color::Hex(0xb48cf0), kViolet},
}};

/// These follow the islands of data/art/scenes/world_maps.recipe.
constexpr std::array<std::array<Vec2, WorldAtlas::kChaptersPerMap>, 3> kPlaces = {{
    {{{-250, -187}, {-15, -202}, {235, -162}, {105, -27}, {-150, -22}, {-165, 138}, {165, 138}}},
    {{{245, -192}, {10, -197}, {-235, -152}, {-95, -22}, {170, -22}, {170, 138}, {-190, 138}}},
    {{{-245, -192}, {-215, -22}, {-170, 138}, {15, -42}, {205, 138}, {255, -37}, {140, -202}}},
}};

/// An unknown world counts as the first.
const World& WorldOf(int world) {
    return world >= 1 && world <= std::ssize(kWorlds) ? kWorlds.at(world - 1) : kWorlds.front();
}

template <class Value>
void AddOnce(std::vector<Value>& list, Value value) {
    if (std::ranges::find(list, value) == list.end()) list.push_back(value);
}

}  // namespace

int WorldAtlas::FirstChapter(int world) {
    return WorldOf(world).firstChapter;
}

std::vector<int> WorldAtlas::ChaptersOf(int world) {
    std::vector<int> chapters;
    for (const Tables::Stage& stage : Tables::Stage::data()) {
        if (stage.Dfficulty == world) AddOnce(chapters, stage.Chapter);
    }
    return chapters;
}

std::vector<const Tables::Stage*> WorldAtlas::StagesOf(int world, int chapter) {
    // Holds pointers to the table's rows, not copies, so they last no longer than those rows.
    std::vector<const Tables::Stage*> stages;
    for (const Tables::Stage& stage : Tables::Stage::data()) {
        if (stage.Dfficulty == world && stage.Chapter == chapter) stages.push_back(&stage);
    }
    return stages;
}

bool WorldAtlas::CanEnter(const Tables::Stage& stage) {
    const AccountManager& account = *AccountManager::Instance();
    // Keys are compared as numbers, so everything up to the best stage counts as cleared. The next
    // stage needs its own test, as its key lies beyond that.
    return stage.key <= account.BestStage() || stage.key == account.GetNextStage();
}

std::vector<const Tables::Monster*> WorldAtlas::MonstersOf(std::span<const int> spawnGroups) {
    std::vector<const Tables::Monster*> monsters;
    for (const int groupKey : spawnGroups) {
        const Tables::StageSpawn* group = Tables::StageSpawn::Get(groupKey);
        // Unknown groups and monsters are skipped without a word, unlike the missing rows in
        // AddDrops.
        if (!group) continue;
        for (const int key : group->MonsterIndex) {
            if (const Tables::Monster* monster = Tables::Monster::Get(key)) AddOnce(monsters, monster);
        }
    }
    return monsters;
}

std::optional<int> WorldAtlas::AddDrops(std::span<const int> dropKeys, std::vector<Drop>& drops) {
    for (const int dropKey : dropKeys) {
        if (dropKey == 0) continue;
        const Tables::Drops* group = Tables::Drops::Get(dropKey);
        // What earlier rows added stays in the list, so the caller can still show it.
        if (!group) return dropKey;
        for (std::size_t i = 0; i < group->DropsItemIndex.size(); ++i) {
            const int key = group->DropsItemIndex[i];
            // The first count wins: an item listed with 2 and later with 5 stays at 2, also when
            // an earlier call added it.
            if (key == 0 || std::ranges::count(drops, key, &Drop::key) > 0) continue;
            drops.push_back({key, ValueAt(group->DropsItemCount, i)});
        }
    }
    return std::nullopt;
}

std::string WorldAtlas::PictureOf(int world) {
    // World 5 has picture 2 and so gives "WorldMap/imk_map_bg002".
    return Format("WorldMap/imk_map_bg00{0}", WorldOf(world).picture);
}

Color WorldAtlas::LightOf(int world) {
    return WorldOf(world).light;
}

Color WorldAtlas::BackdropOf(int world) {
    return WorldOf(world).backdrop;
}

const std::array<Vec2, WorldAtlas::kChaptersPerMap>& WorldAtlas::PlacesOf(int world) {
    return kPlaces.at(WorldOf(world).picture - 1);
}

}  // namespace vorlane
