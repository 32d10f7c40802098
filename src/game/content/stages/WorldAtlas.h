#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Color.h"

namespace vorlane {

namespace Tables {
struct Monster;
struct Stage;
}  // namespace Tables

/// What the world maps show: the stage table by world and chapter, and the painted maps.
class WorldAtlas {
public:
    /// The most that a world has, and the number of places on each painted map.
    static constexpr int kChaptersPerMap = 7;
    /// The size at which the places below fit the pictures.
    static constexpr Vec2 kMapSize{744, 552};

    struct Drop {
        int key = 0;
        int count = 0;
    };

    static int FirstChapter(int world);
    /// In play order, like the next.
    static std::vector<int> ChaptersOf(int world);
    static std::vector<const Tables::Stage*> StagesOf(int world, int chapter);
    /// Whether the stage is cleared, or the next one to clear.
    static bool CanEnter(const Tables::Stage& stage);

    /// Each kind in those `StageSpawn` rows once, in the order of first appearance.
    static std::vector<const Tables::Monster*> MonstersOf(std::span<const int> spawnGroups);
    /// Adds the things in those `Drops` rows that are not listed yet. At a missing row it stops, and gives its key.
    static std::optional<int> AddDrops(std::span<const int> dropKeys, std::vector<Drop>& drops);

    /// The texture of the world's painted map. Later worlds reuse the first three, in a light of their own.
    static std::string PictureOf(int world);
    static Color LightOf(int world);
    static Color BackdropOf(int world);
    /// Where each chapter lies on that picture, from its centre.
    static const std::array<Vec2, kChaptersPerMap>& PlacesOf(int world);
};

}  // namespace vorlane
