#pragma once

namespace vorlane {

struct Map;

/// Dresses the maps for the season.
class HalloweenDecor {
public:
    static void OnMapShown(const Map& map);
};

}  // namespace vorlane
