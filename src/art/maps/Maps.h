#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlane::art {

/// The maps' layout documents, and the piece templates under "Prefabs/Map/" that they name.
///
/// A piece has a child "Ground" with the ground's renderer and box collider, and a child "Collision" whose children are
/// the obstacles. A corridor theme has no document; its pieces are "Prefabs/Map/<theme>A" and "...B".
class Maps {
public:
    static void Install();

    /// The layout document of any map whose name contains a theme's ("RH_BG_003_c1"); none for a corridor or an unknown
    /// theme. Its spawn cells take `spawnGroups` in turn: give a map without waves any one key but 0, so that its boss
    /// has somewhere to be made.
    static std::optional<std::string> Layout(std::string_view mapName, std::span<const int> spawnGroups);
};

}  // namespace vorlane::art
