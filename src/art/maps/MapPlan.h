#pragma once

#include <vector>

#include "art/kit/Dice.h"
#include "art/maps/MapTheme.h"

namespace vorlane::art {

/// One thing on a map.
struct Prop {
    const Recipe* shape = nullptr;
    Vec2 position;
    float yaw = 0;
    float size = 1;
    /// Multiplies its colours, so that neighbours differ.
    float shade = 1;
    /// The ground that it takes up.
    float radius = 0;
    /// Lies on the ground, and others may stand on it unless it is also `bare`.
    bool flat = false;
    bool bare = false;
    /// An obstacle.
    bool solid = false;
};

/// Works out where everything stands on a whole map, the same way every time. Obstacles keep clear of the start, of the
/// ways that bosses and opponents come in by, of the spawn points and of each other, so that no ground is cut off.
class MapPlan {
public:
    explicit MapPlan(const MapTheme& theme);

    const std::vector<Prop>& Props() const { return props; }

private:
    void Follow(const Recipe& line);
    void Scatter(const Recipe& line);
    void Circle(const Recipe& line);
    void Rim(const Recipe& line);
    void Road(const Recipe& line);

    Prop Draw(const Recipe& line, Vec2 position, float yaw);
    bool IsFree(const Prop& prop) const;
    bool BlocksTheWay(const Prop& prop) const;
    bool TryAdd(const Prop& prop);

    MapTheme theme;
    std::vector<Vec2> spawnPoints;
    Dice dice;
    std::vector<Prop> props;
};

}  // namespace vorlane::art
