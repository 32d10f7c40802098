/*
 * Turns a theme's recipe lines into a list of props, all within the constructor; afterwards the
 * list is only read. Follow hands each line to the routine for its kind, which picks positions,
 * has Draw choose shape and size, and appends the result. They share one dice, seeded with the
 * theme's name, and later props are tested against earlier ones, so the order of lines and of
 * throws decides the layout. Only scattered props go through TryAdd; the other kinds are checked
 * less or not at all.
 */
#include "art/maps/MapPlan.h"

#include <algorithm>
#include <cmath>

namespace vorlane::art {
namespace {

/// The free ground around the start, and along the world's x axis through it.
constexpr float kStartClearing = 6;
constexpr float kLaneLength = 12;
constexpr float kLaneHalfWidth = 2.5f;
constexpr float kSpawnClearing = 3;
/// Wide enough for the path grid to find a way between two obstacles.
constexpr float kObstacleGap = 3;
constexpr int kTriesPerProp = 12;

Vec2 Turned(Vec2 point, float degrees) {
    return (Quat::Euler(0, degrees, 0) * Vec3(point.x, 0, point.y)).XZ();
}

}  // namespace

// spawnPoints and dice read the member `theme`, not the parameter, so the header must keep
// declaring `theme` before them.
MapPlan::MapPlan(const MapTheme& planned) : theme(planned), spawnPoints(theme.SpawnPoints()), dice(theme.name) {
    // The variant goes first: its props claim their ground, and what the theme scatters has to fit
    // around them.
    for (const Recipe* owner : {theme.variant, theme.recipe}) {
        if (!owner) continue;
        for (const Recipe& line : owner->children) Follow(line);
    }
}

void MapPlan::Follow(const Recipe& line) {
    if (line.kind == "scatter") return Scatter(line);
    if (line.kind == "circle") return Circle(line);
    if (line.kind == "rim") return Rim(line);
    if (line.kind == "road") return Road(line);
    if (line.kind == "place") {
        // Goes in unchecked, even when solid: the recipe's position is taken as given, and props
        // scattered later keep clear of it.
        line.Expect("of at yaw size solid");
        props.push_back(Draw(line, line.Pair("at", {}), line.Number("yaw", 0)));
    } else if (line.kind != "palette" && line.kind != "ground" && line.kind != "air" && line.kind != "variant") {
        line.Fail("a theme has no " + line.kind);
    }
}

void MapPlan::Scatter(const Recipe& line) {
    line.Expect("of count out near size solid cluster square");
    const Vec2 out = line.Pair("out", {-100, 100});
    const Vec2 near = line.Pair("near", {0, 100});
    const Vec2 reach = theme.Reach();
    const auto yaw = [&] { return line.Has("square") ? 90 * static_cast<float>(dice.Index(4)) : dice.Between(0, 360); };

    int left = line.Integer("count", 1);
    // The limit is fixed at the start, 48 tries for each prop asked for, so a count of 10 gets
    // 480. A crowded map ends up with fewer props instead of looping forever.
    for (int tries = 4 * kTriesPerProp * left; tries > 0 && left > 0; --tries) {
        const Vec2 position{dice.Around(reach.x), dice.Around(reach.y)};
        const float outside = theme.Outside(position);
        if (outside < out.x || outside > out.y || position.Length() < near.x || position.Length() > near.y) continue;
        const Prop first = Draw(line, position, yaw());
        if (!TryAdd(first)) continue;
        --left;
        // The rest of a cluster is a bonus: it doesn't lower `left`, may fail without another try,
        // and isn't held to `out` and `near`.
        for (int i = 1; i < line.Integer("cluster", 1); ++i) {
            const Vec2 offset = Turned({0, first.radius * dice.Between(2, 4.5f)}, dice.Between(0, 360));
            TryAdd(Draw(line, position + offset, yaw()));
        }
    }
}

void MapPlan::Circle(const Recipe& line) {
    line.Expect("of count radius start size solid");
    const int count = line.Integer("count", 1);
    for (int i = 0; i < count; ++i) {
        // With a count of 4 and a start of 45 the props stand at 45, 135, 225 and 315 degrees,
        // each turned by its own angle. A count of 0 never reaches the division.
        const float degrees = line.Number("start", 0) + 360 * static_cast<float>(i) / static_cast<float>(count);
        const Prop prop = Draw(line, Turned({0, line.Number("radius", 1)}, degrees), degrees);
        // A solid prop in the way leaves a gap in the ring; the others don't move up.
        if (!prop.solid || !BlocksTheWay(prop)) props.push_back(prop);
    }
}

void MapPlan::Rim(const Recipe& line) {
    line.Expect("of step out skip jitter size sides");
    const float distance = theme.field + line.Number("out", 1);
    const float half = theme.corridor ? theme.Reach().x : distance;
    // Rounding to whole props stretches the step to fill the side. A field of 22 with the defaults
    // gives 46 / 3, so 15 props about 3.07 apart; a corridor gets 8, 3.125 apart, which carries on
    // evenly into the next piece.
    const float count = std::max(std::round(2 * half / line.Number("step", 3)), 1.0f);
    const float jitter = line.Number("jitter", 0);
    const std::string_view sides = line.Text("sides", theme.corridor ? "ns" : "nesw");
    for (const char side : sides) {
        const float degrees = 90 * static_cast<float>(std::string_view("nesw").find(side) % 4);
        for (float i = 0.5f; i < count; ++i) {
            const Vec2 position{half * (2 * i / count - 1) + dice.Around(jitter), distance + dice.Around(jitter)};
            const Prop prop = Draw(line, Turned(position, degrees), degrees + dice.Around(jitter * 180));
            const auto onRoad = [&](const Prop& other) {
                return other.bare && Vec2::Distance(other.position, prop.position) < other.radius;
            };
            // The dice is thrown before the road is looked at, so the throws don't depend on what
            // is skipped. A rim without jitter runs on across roads; one with jitter opens only
            // for bare props already placed.
            if (dice.Next() >= line.Number("skip", 0) && (jitter == 0 || std::ranges::none_of(props, onRoad))) {
                props.push_back(prop);
            }
        }
    }
}

void MapPlan::Road(const Recipe& line) {
    constexpr float kBendsPerUnit = 0.17f;
    line.Expect("of heading along wave step size");
    const Vec2 along = line.Pair("along", {-theme.field - 2, theme.field + 2});
    const float heading = line.Number("heading", 0);
    const float wave = line.Number("wave", 0);
    // The lower limit on the step keeps the loop moving when a recipe gives 0 or less.
    for (float distance = along.x; distance <= along.y; distance += std::max(line.Number("step", 1), 0.1f)) {
        // `wave` is how far the road sways to either side; a full bend takes 2 pi / 0.17, about 37
        // units.
        const Vec2 position = Turned({wave * std::sin(distance * kBendsPerUnit), distance}, heading);
        props.push_back(Draw(line, position, wave > 0 ? dice.Between(0, 360) : heading));
    }
}

// Throws the dice even for a prop that is then refused, so a change to one line shifts all that is
// drawn after it. The prop points into the recipe book, which must outlive it.
Prop MapPlan::Draw(const Recipe& line, Vec2 position, float yaw) {
    const auto names = line.List("of");
    if (names.empty()) line.Fail("\"of\" is missing");
    const Recipe& shape = RecipeBook::Open("maps").Get("shape", names[dice.Index(names.size())], line);
    shape.Expect("radius shadow flat bare", 1);

    const Vec2 sizes = line.Pair("size", Vec2::One);
    const float size = dice.Between(sizes.x, sizes.y);
    return {.shape = &shape,
            .position = position,
            .yaw = yaw,
            .size = size,
            // Flat things overlap, and would show their edges if they differed.
            .shade = shape.Has("flat") ? 1 : dice.Between(0.92f, 1.06f),
            .radius = shape.Number("radius", 0.3f) * size,
            .flat = shape.Has("flat"),
            .bare = shape.Has("bare"),
            .solid = line.Has("solid")};
}

bool MapPlan::BlocksTheWay(const Prop& prop) const {
    // The lane follows the world's x axis, while positions and spawn points are in the root's
    // space, so only the lane test needs the turned point.
    const Vec2 world = Turned(prop.position, MapTheme::kRootYaw);
    const bool inLane =
        std::abs(world.x) < kLaneLength + prop.radius && std::abs(world.y) < kLaneHalfWidth + prop.radius;
    const auto nearSpawn = [&](Vec2 spawn) {
        return Vec2::Distance(spawn, prop.position) < kSpawnClearing + prop.radius;
    };
    // The last test leaves a way along the walls: with a field of 22, an obstacle of radius 1 must
    // stay within 18 of the middle on both axes.
    return inLane || world.Length() < kStartClearing + prop.radius || std::ranges::any_of(spawnPoints, nearSpawn) ||
           theme.Outside(prop.position) > -kObstacleGap - prop.radius;
}

bool MapPlan::IsFree(const Prop& prop) const {
    return std::ranges::none_of(props, [&](const Prop& other) {
        // A flat prop and an upright one may share ground, unless either is bare or both are
        // solid.
        if (prop.flat != other.flat && !prop.bare && !other.bare && !(prop.solid && other.solid)) return false;
        // Solids of radius 1 and 1.5 need 5.5 between their middles; other pairs of that size need
        // 2.5.
        const float gap = prop.radius + other.radius + (prop.solid && other.solid ? kObstacleGap : 0);
        return (prop.position - other.position).SqrLength() < gap * gap;
    });
}

bool MapPlan::TryAdd(const Prop& prop) {
    // What lies flat must stay on its own ground: beyond it is the skirt, or the corridor's next piece.
    const Vec2 room = theme.Reach() - Vec2::One * (prop.flat ? prop.radius : 0);
    if (std::abs(prop.position.x) >= room.x || std::abs(prop.position.y) >= room.y) return false;
    if ((prop.solid && BlocksTheWay(prop)) || !IsFree(prop)) return false;
    props.push_back(prop);
    return true;
}

}  // namespace vorlane::art
