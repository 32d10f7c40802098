#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/internal/ComponentChanges.h"
#include "engine/internal/PlacementMoves.h"
#include "engine/internal/Roster.h"
#include "engine/internal/StripGrid.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shape.h"

namespace vorlane {
namespace {

/// Anything that reaches no higher above a body's feet is floor, and pushes nothing.
constexpr float kFloorHeight = 0.05F;
/// Spreads bodies that stand on the very same spot evenly around it.
constexpr float kGoldenAngle = 137.50776F;

using ColliderPair = std::pair<Ref<Collider>, Ref<Collider>>;

ColliderPair PairOf(Ref<Collider> a, Ref<Collider> b) {
    return a < b ? ColliderPair(a, b) : ColliderPair(b, a);
}

struct Member;

/// A body, seen as an upright cylinder.
struct Mover {
    Member* member;
    Collider* collider;
    Vec3 center;
    Vec3 startCenter;
    float radius;
    float bottom;
    float top;
    /// One over the mass; 0 for a body that cannot be pushed.
    float give;
    /// Where it starts along x: the key the bodies are swept by.
    float left;
    /// Where it stands, for a body that gives way: read before the obstacles push it.
    float feet = 0;
};

/// The order of the sweep: by the left edge, then by the collider's instance id.
bool Before(const Mover& a, const Mover& b) {
    if (a.left != b.left) return a.left < b.left;
    return a.collider->InstanceId() < b.collider->InstanceId();
}

/// How far a circle must move along the ground to clear a shape that stands upright.
Vec3 PushOutOf(const Shape& shape, Vec3 center, float radius) {
    const float clearance = radius + shape.radius;
    const Vec3 level = center.WithY(shape.center.y);
    const Vec3 away = (level - shape.NearestOnCore(level)).Flat();
    if (away.Normalized() != Vec3::Zero) return away.Normalized() * std::max(clearance - away.Length(), 0.0F);

    // The centre is inside the core: leave by the nearest side.
    const Vec3 local = shape.rotation.Inverse() * (level - shape.center);
    const Vec3 depth = shape.halfSize - local.Abs();
    const Vec3 exit = depth.x <= depth.z ? Vec3::Right * (Math::Sign(local.x) * (depth.x + clearance))
                                         : Vec3::Forward * (Math::Sign(local.z) * (depth.z + clearance));
    return (shape.rotation * exit).Flat();
}

/// An obstacle's box as the bodies are tested against it. Its shape, to push out of, lies beside it.
struct Obstacle {
    Collider* collider;
    float centerX;
    float centerZ;
    float extentX;
    float extentZ;
    float bottom;
    float top;
};

/// What a body's way out of the obstacles was worked out from, by the bits, and where it left the body. The way out
/// reads nothing else: the same bits against the same rows, the same rows passed by and the same pairs let through give
/// the same place again.
struct Cleared {
    std::array<std::uint32_t, 3> from{};
    std::uint32_t radius = 0;
    std::uint32_t feet = 0;
    std::uint32_t top = 0;
    std::uint64_t passed = 0;
    /// The grid's build, which every change of the rows makes anew.
    std::uint64_t builds = UINT64_MAX;
    std::uint64_t ignoredChanges = 0;
    Vec3 to;

    bool operator==(const Cleared& other) const {
        return from == other.from && radius == other.radius && feet == other.feet && top == other.top &&
               passed == other.passed && builds == other.builds && ignoredChanges == other.ignoredChanges;
    }
};

/// A collider of the roster as the separation last saw it: whether it was a trigger, the body on its node when its
/// components last changed, for an obstacle its row and what that row was read from, and for a body its last way out
/// of the obstacles.
struct Member {
    Collider* collider;
    const Node* node;
    std::uint32_t components;
    const Body* body;
    bool trigger;
    std::size_t row = 0;
    std::uint32_t placement = 0;
    std::uint32_t shape = 0;
    Cleared cleared;
    /// For a body, what its give was read from at the last step, by the bits: its enabling, whether it is kinematic
    /// and its mass, which have no change count.
    bool enabled = false;
    bool kinematic = false;
    std::uint32_t mass = 0;
};

/// Keeps bodies out of each other and out of obstacles. Its lists keep their memory from step to step.
class Separator {
public:
    void Step() {
        if (remembers && StandsAsItStood()) return;
        still.valid = false;
        Gather();
        if (movers.empty()) return Settled();
        SeparateMovers();
        if (gridStale) {
            grid.Build(obstacles.size(), [&](std::size_t i) {
                const Obstacle& row = obstacles[i];
                return detail::StripGrid::Box{row.centerX, row.centerZ, row.extentX, row.extentZ};
            });
            gridStale = false;
            ++gridBuilds;
        }
        // Last, so that a crowd cannot press one of its number into a wall.
        const std::uint64_t passed = RowsPassedByAll();
        if (!grid.Holds() || (grid.All() & ~passed) != 0) {
            for (Mover& mover : movers) ClearObstacles(mover, passed);
        }
        bool movedNone = true;
        for (const Mover& mover : movers) {
            if (mover.center == mover.startCenter) continue;
            mover.collider->node->Move(mover.center - mover.startCenter);
            movedNone = false;
        }
        if (movedNone) Settled();
    }

    std::set<ColliderPair> ignoredPairs;
    /// Counts the changes of `ignoredPairs`.
    std::uint64_t ignoredChanges = 0;
    /// Whether a body that comes to the obstacles as it came last takes its last way out again, rather than working
    /// it out anew. For tests, which compare the two.
    bool remembers = true;
    /// The size at which the pairs are next cleared of dead colliders.
    std::size_t pruneAt = 0;

private:
    /// What the last step read from, by the counts of its changes, where it moved no body.
    struct Still {
        bool valid = false;
        std::uint64_t moves = 0;
        std::uint64_t ignored = 0;
        std::uint32_t roster = 0;
        std::uint32_t triggers = 0;
        std::uint32_t components = 0;
        std::uint32_t shapes = 0;
    };

    /// Notes a step that moved no body: what it read, but for the bodies' give, which `MoverOf` noted.
    void Settled() {
        still = {true,
                 detail::placementMoves.Count(),
                 ignoredChanges,
                 Roster<Collider>::Get().Changes(),
                 Collider::TriggerChanges(),
                 detail::anyComponentChanges,
                 Collider::ShapeChanges()};
    }

    /// Whether nothing that a step reads has changed since the last, which moved no body: it would read the same
    /// members, rows, places and give, and move none again. Each body and obstacle watches its node, and was placed by
    /// the last step, so that any change of their placements since is in the moves' log.
    bool StandsAsItStood() const {
        if (!still.valid || detail::placementMoves.Count() != still.moves || ignoredChanges != still.ignored ||
            Roster<Collider>::Get().Changes() != still.roster || Collider::TriggerChanges() != still.triggers ||
            detail::anyComponentChanges != still.components || Collider::ShapeChanges() != still.shapes) {
            return false;
        }
        for (const Member* member : bodyMembers) {
            const Body& body = *member->body;
            if (body.Enabled() != member->enabled || body.isKinematic != member->kinematic ||
                std::bit_cast<std::uint32_t>(body.mass) != member->mass) {
                return false;
            }
        }
        return true;
    }

    /// The roster's members are listed again only when one has joined or left, their triggers looked at again only
    /// when some collider has become or stopped being one, and their bodies only when some node's components have
    /// changed, a member's own only when its node's have. The members are sorted into bodies and obstacles until one of
    /// those changes; the obstacles' rows stay, in the roster's order, and a row is read again once the moves' log
    /// names its node, or once some collider's centre or sizes have changed and its own have.
    void Gather() {
        const Roster<Collider>& roster = Roster<Collider>::Get();
        if (roster.Changes() != rosterChanges || !listed) {
            members.clear();
            for (Collider* collider : roster.Members()) {
                if (collider == nullptr) continue;
                const Node& node = *collider->node;
                members.push_back(
                    {collider, &node, node.ComponentChanges(), collider->BodyHere(), collider->IsTrigger()});
            }
            // Each enabled collider watches its node, whose slot stays while the roster does.
            bySlot.List(members);
            rosterChanges = roster.Changes();
            triggerChanges = Collider::TriggerChanges();
            componentChanges = detail::anyComponentChanges;
            listed = true;
            sorted = false;
        }
        if (Collider::TriggerChanges() != triggerChanges) {
            triggerChanges = Collider::TriggerChanges();
            for (Member& member : members) {
                if (member.collider->IsTrigger() == member.trigger) continue;
                member.trigger = member.collider->IsTrigger();
                sorted = false;
            }
        }
        if (detail::anyComponentChanges != componentChanges) {
            componentChanges = detail::anyComponentChanges;
            for (Member& member : members) {
                if (member.node->ComponentChanges() == member.components) continue;
                member.components = member.node->ComponentChanges();
                const Body* body = member.collider->BodyHere();
                if ((body == nullptr) != (member.body == nullptr)) sorted = false;
                member.body = body;
            }
        }
        if (sorted) {
            ReadMovedRows();
        } else {
            SortMembers();
        }
        // A body whose left edge is not a number is left out, and the order is checked as they come.
        movers.clear();
        inOrder = true;
        for (Member* member : bodyMembers) {
            const Mover mover = MoverOf(*member);
            if (!std::isfinite(mover.left)) continue;
            if (!movers.empty() && Before(mover, movers.back())) inOrder = false;
            movers.push_back(mover);
        }
    }

    /// The rows of the nodes that the moves' log names; all that changed when it has lost some of its entries, or when
    /// a centre or a size has changed.
    void ReadMovedRows() {
        const bool followed = Collider::ShapeChanges() == shapeChanges &&
                              detail::placementMoves.Since(movesSeen, [&](std::uint32_t slot) {
                                  bySlot.ForEach(slot, [&](std::size_t i) {
                                      Member& member = members[i];
                                      if (!member.trigger && member.body == nullptr) ReadRow(member);
                                  });
                              });
        if (followed) return;
        FollowEverything();
        for (Member* member : rowMembers) {
            if (!Holds(*member)) ReadRow(*member);
        }
    }

    /// From here on what changes reaches the rows through the log; called before they are read.
    void FollowEverything() {
        movesSeen = detail::placementMoves.Count();
        shapeChanges = Collider::ShapeChanges();
    }

    /// Into bodies and obstacles, whose rows are all read again.
    void SortMembers() {
        FollowEverything();
        bodyMembers.clear();
        rowMembers.clear();
        obstacles.clear();
        shapes.clear();
        for (Member& member : members) {
            if (member.trigger) continue;
            if (member.body != nullptr) {
                bodyMembers.push_back(&member);
                continue;
            }
            member.row = obstacles.size();
            rowMembers.push_back(&member);
            obstacles.emplace_back();
            shapes.emplace_back();
            ReadRow(member);
        }
        gridStale = true;
        sorted = true;
    }

    static bool Holds(const Member& member) {
        return member.node->PlacementVersion() == member.placement && member.collider->ShapeVersion() == member.shape;
    }

    /// The shape is copied, as the collider may work out another before the row is read again.
    void ReadRow(Member& member) {
        Collider& collider = *member.collider;
        const auto& [shape, bounds] = collider.WorldPlacement();
        member.placement = member.node->PlacementVersion();
        member.shape = collider.ShapeVersion();
        obstacles[member.row] = {&collider,        bounds.center.x, bounds.center.z, bounds.extents.x,
                                 bounds.extents.z, bounds.Min().y,  bounds.Max().y};
        shapes[member.row] = shape;
        gridStale = true;
    }

    static Mover MoverOf(Member& member) {
        Collider& collider = *member.collider;
        const Body& body = *member.body;
        const auto& [shape, bounds] = collider.WorldPlacement();
        const float radius = shape.radius + std::max(shape.halfSize.x, shape.halfSize.z);
        const bool yields = body.Enabled() && !body.isKinematic && body.mass > 0;
        member.enabled = body.Enabled();
        member.kinematic = body.isKinematic;
        member.mass = std::bit_cast<std::uint32_t>(body.mass);
        return {&member,
                &collider,
                shape.center,
                shape.center,
                radius,
                bounds.Min().y,
                bounds.Max().y,
                yields ? 1 / body.mass : 0,
                shape.center.x - radius};
    }

    bool Collide(Collider& a, Collider& b) const {
        if (a.node == b.node) return false;
        return ignoredPairs.empty() || !ignoredPairs.contains(PairOf(&a, &b));
    }

    /// Sweeps along x, so that only neighbours are compared. The bodies are gathered in the order that this sorted
    /// them into last, which a step changes little, and the order sorted into is the same whatever they came in.
    void SeparateMovers() {
        if (!inOrder) std::ranges::sort(movers, Before);
        const std::size_t count = movers.size();
        if (!inOrder && count == bodyMembers.size()) {
            for (std::size_t i = 0; i < count; ++i) bodyMembers[i] = movers[i].member;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const float right = movers[i].startCenter.x + movers[i].radius;
            for (std::size_t j = i + 1; j < count && movers[j].left < right; ++j) {
                PushApart(movers[i], movers[j], static_cast<float>(j) * kGoldenAngle);
            }
        }
    }

    void PushApart(Mover& a, Mover& b, float fallbackYaw) const {
        const Vec3 gap = (b.center - a.center).Flat();
        const float overlap = a.radius + b.radius - gap.Length();
        const float give = a.give + b.give;
        if (!(overlap > 0) || give == 0 || a.top <= b.bottom || b.top <= a.bottom) return;
        if (!Collide(*a.collider, *b.collider)) return;

        Vec3 direction = gap.Normalized();
        if (direction == Vec3::Zero) direction = Quat::AngleAxis(fallbackYaw, Vec3::Up) * Vec3::Forward;
        a.center -= direction * (overlap * a.give / give);
        b.center += direction * (overlap * b.give / give);
    }

    /// Reads where each body that gives way stands, and gives the rows that every such body passes over or under, as
    /// the grid's bits: a row whose top lies no higher above the lowest feet than the floor's height is floor to every
    /// body, as sums rounded to the nearest keep their order, and one whose bottom lies at or above the highest head is
    /// over every head. Those rows push no body wherever it stands along the ground, and are not tested. Where some
    /// feet or head is not a number, no row is passed by. The rows are looked at again only once the grid or either
    /// bound has changed, which a step seldom does.
    std::uint64_t RowsPassedByAll() {
        float lowestFeet = INFINITY;
        float highestTop = -INFINITY;
        bool numbers = true;
        for (Mover& mover : movers) {
            if (mover.give == 0) continue;
            mover.feet = std::max(mover.bottom, mover.collider->node->Position().y);
            numbers = numbers && !std::isnan(mover.feet) && !std::isnan(mover.top);
            lowestFeet = std::min(lowestFeet, mover.feet);
            highestTop = std::max(highestTop, mover.top);
        }
        if (!numbers || !grid.Holds()) return 0;
        const float floorLine = lowestFeet + kFloorHeight;
        const auto floorBits = std::bit_cast<std::uint32_t>(floorLine);
        const auto topBits = std::bit_cast<std::uint32_t>(highestTop);
        if (passedBy.builds == gridBuilds && passedBy.floorLine == floorBits && passedBy.highestTop == topBits) {
            return passedBy.rows;
        }
        std::uint64_t rows = 0;
        for (std::size_t i = 0; i < obstacles.size(); ++i) {
            if (obstacles[i].top <= floorLine || obstacles[i].bottom >= highestTop) rows |= std::uint64_t{1} << i;
        }
        passedBy = {gridBuilds, floorBits, topBits, rows};
        return rows;
    }

    /// Pushes one body out of the obstacles in the roster's order. Each push moves only this body, so taking the
    /// bodies one by one pushes each as taking the obstacles one by one would. A body that comes as it came last, to
    /// the bit, is put where it went last; a body standing still among still obstacles comes so at each step.
    void ClearObstacles(Mover& mover, std::uint64_t passed) const {
        if (mover.give == 0) return;
        Cleared now{std::bit_cast<std::array<std::uint32_t, 3>>(mover.center),
                    std::bit_cast<std::uint32_t>(mover.radius),
                    std::bit_cast<std::uint32_t>(mover.feet),
                    std::bit_cast<std::uint32_t>(mover.top),
                    passed,
                    gridBuilds,
                    ignoredChanges,
                    {}};
        Cleared& last = mover.member->cleared;
        if (remembers && now == last) {
            mover.center = last.to;
            return;
        }
        WayOut(mover, passed);
        now.to = mover.center;
        last = now;
    }

    /// Only the rows that the grid puts near the body are tested, and after a push those near where it went, that come
    /// later.
    void WayOut(Mover& mover, std::uint64_t passed) const {
        // Kept in locals, which the pushes cannot reach, so that the loops need not read them again.
        Vec3 center = mover.center;
        const float radius = mover.radius;
        const Obstacle* const rows = obstacles.data();
        const Shape* const rowShapes = shapes.data();
        const std::size_t rowCount = obstacles.size();
        if (!grid.Holds()) {
            for (std::size_t i = 0; i < rowCount; ++i) PushOut(mover, radius, rows[i], rowShapes[i], center);
            mover.center = center;
            return;
        }
        // The rows still to test, as bits: the lowest is the next.
        std::uint64_t near = grid.Near(center.x, center.z, radius, radius) & ~passed;
        while (near != 0) {
            const auto i = static_cast<std::size_t>(std::countr_zero(near));
            near &= near - 1;
            if (i >= rowCount) break;
            if (!PushOut(mover, radius, rows[i], rowShapes[i], center)) continue;
            const std::uint64_t later = i + 1 < detail::StripGrid::kMostBoxes ? ~std::uint64_t{0} << (i + 1) : 0;
            near = grid.Near(center.x, center.z, radius, radius) & later & ~passed;
        }
        mover.center = center;
    }

    /// Tests an obstacle's row against the body at `center`, and pushes `center` out of its shape; whether it moved.
    [[gnu::always_inline]] bool PushOut(const Mover& mover, float radius, const Obstacle& obstacle, const Shape& shape,
                                        Vec3& center) const {
        if (std::fabs(center.x - obstacle.centerX) - obstacle.extentX >= radius) return false;
        if (std::fabs(center.z - obstacle.centerZ) - obstacle.extentZ >= radius) return false;
        if (obstacle.top <= mover.feet + kFloorHeight || obstacle.bottom >= mover.top) return false;
        if (!Collide(*mover.collider, *obstacle.collider)) return false;
        const Vec3 push = PushOutOf(shape, center, radius);
        center += push;
        return push != Vec3::Zero;
    }

    Still still;
    std::vector<Member> members;
    detail::RowsBySlot bySlot;
    std::uint64_t movesSeen = 0;
    std::uint32_t shapeChanges = 0;
    std::uint32_t rosterChanges = 0;
    std::uint32_t triggerChanges = 0;
    std::uint32_t componentChanges = 0;
    bool listed = false;
    /// Whether `bodyMembers` and `rowMembers` hold the members as they are.
    bool sorted = false;
    std::vector<Member*> bodyMembers;
    std::vector<Member*> rowMembers;
    std::vector<Mover> movers;
    /// Whether the movers were gathered in the order of the sweep.
    bool inOrder = true;
    std::vector<Obstacle> obstacles;
    std::vector<Shape> shapes;
    /// The obstacles' rows by the strips of the ground that their boxes reach.
    detail::StripGrid grid;
    bool gridStale = true;
    /// How many times the grid has been built: what the rows passed by were found for.
    std::uint64_t gridBuilds = 0;
    /// The rows that every body passed over or under, as last found, with the grid and the bounds they were found for.
    struct PassedBy {
        std::uint64_t builds = UINT64_MAX;
        std::uint32_t floorLine = 0;
        std::uint32_t highestTop = 0;
        std::uint64_t rows = 0;
    } passedBy;
};

}  // namespace

void Physics::SeparateBodies() {
    Lasting<Separator>().Step();
}

void Physics::SetRememberingWaysOut(bool remember) {
    Lasting<Separator>().remembers = remember;
}

void Physics::IgnoreCollision(Ref<Collider> first, Ref<Collider> second, bool ignore) {
    Separator& separator = Lasting<Separator>();
    ++separator.ignoredChanges;
    if (!ignore) {
        separator.ignoredPairs.erase(PairOf(first, second));
        return;
    }
    separator.ignoredPairs.insert(PairOf(first, second));
    if (separator.ignoredPairs.size() < separator.pruneAt) return;
    std::erase_if(separator.ignoredPairs, [](const ColliderPair& pair) { return !pair.first || !pair.second; });
    separator.pruneAt = separator.ignoredPairs.size() * 2;
}

}  // namespace vorlane
