#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/internal/Lasting.h"
#include "engine/internal/PlacementMoves.h"
#include "engine/internal/Roster.h"
#include "engine/internal/StripGrid.h"
#include "engine/physics/Shape.h"

namespace vorlane {
namespace {

/// A cast box is this much smaller than asked, so that it slides past what is only flush with its side.
constexpr float kBoxCastSkin = 1e-3F;

/// The enabled colliders in the roster's order, each with its layer, whether it is a trigger and its place as last
/// read, kept from cast to cast. The rows are listed again when the roster changes; a row's layer and place are read
/// again once the moves' log names its node (its place when a cast next visits it), the triggers once some collider
/// has become or stopped being one, and every place once some collider's centre or sizes have changed. A cast visits
/// only the rows of its layers, by the bits of the rows that it takes, kept for the last few layers and triggers asked.
/// Where a few such rows stood still from one cast along a way to the next, they are kept by the strips of the ground
/// that their boxes reach, until one of them moves, and a cast along a way visits only those near its way's box.
class Seen {
public:
    /// Visits each collider on those layers with its placement. `visit` must not change the roster, nor any placement.
    template <class Visit>
    void ForEach(LayerMask layers, Triggers triggers, Visit visit) {
        Follow();
        VisitAll(Taking(layers, triggers), visit);
    }

    /// As `ForEach`, but may pass by colliders whose box lies clearly apart from `way` along x or z (the gap between
    /// their centres, in single precision, over the sum of their extents), which `visit` must pass by itself.
    template <class Visit>
    void ForEachNear(LayerMask layers, Triggers triggers, Bounds way, Visit visit) {
        Follow();
        VisitNear(Taking(layers, triggers), way, visit);
    }

    /// What a cast is asked from, by the bits: the moving shape, its unit way and how far it goes.
    struct CastKey {
        std::array<std::uint32_t, 15> bits{};

        CastKey() = default;
        CastKey(const Shape& moving, Vec3 direction, float distance) {
            const std::array<float, 15> numbers{
                moving.center.x,   moving.center.y,   moving.center.z,   moving.rotation.x, moving.rotation.y,
                moving.rotation.z, moving.rotation.w, moving.halfSize.x, moving.halfSize.y, moving.halfSize.z,
                moving.radius,     direction.x,       direction.y,       direction.z,       distance};
            bits = std::bit_cast<std::array<std::uint32_t, 15>>(numbers);
        }
        bool operator==(const CastKey&) const = default;
        std::size_t Hash() const {
            std::uint64_t hash = 0;
            for (const std::uint32_t word : bits) hash = (hash ^ word) * 0x9E3779B97F4A7C15ULL;
            return static_cast<std::size_t>(hash >> 59);
        }
    };

    /// The nearest hit of a cast on those layers, which `cast` finds, given a walk like `ForEachNear`'s over the rows
    /// as they stand. A cast asked by the same bits again while none of the rows that it takes has moved, turned,
    /// changed its sizes, layer or trigger, joined or left, meets what it met then, and is given that answer again.
    template <class Cast>
    std::optional<CastHit> Nearest(LayerMask layers, Triggers triggers, const CastKey& key, Cast cast) {
        Follow();
        Taken& taken = Taking(layers, triggers);
        Answer& answer = taken.answers[key.Hash() % taken.answers.size()];
        if (answer.unsettles == taken.unsettles && answer.key == key) {
            if (answer.collider == nullptr) return std::nullopt;
            return CastHit{answer.collider, answer.collider->node, answer.distance, answer.point, answer.normal};
        }
        const std::optional<CastHit> hit =
            cast([&](const Bounds& way, auto visit) { VisitNear(taken, way, std::move(visit)); });
        answer.key = key;
        answer.unsettles = taken.unsettles;
        answer.collider = hit ? hit->collider.Get() : nullptr;
        if (hit) {
            answer.distance = hit->distance;
            answer.point = hit->point;
            answer.normal = hit->normal;
        }
        return hit;
    }

private:
    /// A cast's answer, kept with the count of its rows' changes that it was found at.
    struct Answer {
        CastKey key;
        std::uint64_t unsettles = UINT64_MAX;
        Collider* collider = nullptr;
        float distance = 0;
        Vec3 point;
        Vec3 normal;
    };

    struct Row {
        Collider* collider;
        const Node* node;
        LayerMask layer;
        bool trigger;
        /// Whether `placed` must be read again before it is used.
        bool stale = true;
        /// The kept sets of taken rows that hold this one, as the bits of their places in `kept`.
        std::uint8_t takenBy = 0;
        Collider::Placed placed{};
    };

    /// The rows that casts on `layers` take, as bits.
    struct Taken {
        LayerMask layers = 0;
        Triggers triggers = Triggers::Hit;
        bool valid = false;
        std::vector<std::uint64_t> bits;
        std::size_t count = 0;
        /// Whether none of the rows has moved since the last cast along a way that took them.
        bool still = false;
        /// Whether `grid` holds the rows, whose places in `rows` are `gridRows`, as they stand.
        bool gridded = false;
        std::vector<std::size_t> gridRows;
        detail::StripGrid grid;
        /// Counts the changes of the rows taken, and of what they are: the answers kept are those found at the count.
        std::uint64_t unsettles = 0;
        std::array<Answer, 32> answers;
    };

    const Collider::Placed& Placement(Row& row) {
        if (row.stale) {
            row.placed = row.collider->WorldPlacement();
            row.stale = false;
        }
        return row.placed;
    }

    template <class Visit>
    void VisitNear(Taken& taken, const Bounds& way, Visit visit) {
        if (!taken.gridded && !Grid(taken)) return VisitAll(taken, visit);
        const std::uint64_t near = taken.grid.Near(way.center.x, way.center.z, way.extents.x, way.extents.z);
        for (std::uint64_t bits = near; bits != 0; bits &= bits - 1) {
            Row& row = rows[taken.gridRows[static_cast<std::size_t>(std::countr_zero(bits))]];
            visit(*row.collider, Placement(row));
        }
    }

    template <class Visit>
    void VisitAll(const Taken& taken, Visit& visit) {
        for (std::size_t word = 0; word < taken.bits.size(); ++word) {
            for (std::uint64_t bits = taken.bits[word]; bits != 0; bits &= bits - 1) {
                Row& row = rows[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
                visit(*row.collider, Placement(row));
            }
        }
    }

    /// Keeps the rows taken by strips, once they have stood still since the last cast along a way took them.
    bool Grid(Taken& taken) {
        if (taken.count > detail::StripGrid::kMostBoxes) return false;
        if (!taken.still) {
            taken.still = true;
            return false;
        }
        taken.gridRows.clear();
        for (std::size_t word = 0; word < taken.bits.size(); ++word) {
            for (std::uint64_t bits = taken.bits[word]; bits != 0; bits &= bits - 1) {
                taken.gridRows.push_back(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
            }
        }
        taken.grid.Build(taken.gridRows.size(), [&](std::size_t i) {
            const Bounds& box = Placement(rows[taken.gridRows[i]]).bounds;
            return detail::StripGrid::Box{box.center.x, box.center.z, box.extents.x, box.extents.z};
        });
        taken.gridded = true;
        return true;
    }

    void Follow() {
        const Roster<Collider>& roster = Roster<Collider>::Get();
        if (roster.Changes() != rosterChanges || !listed) {
            List(roster);
            return;
        }
        if (Collider::TriggerChanges() != triggerChanges) {
            triggerChanges = Collider::TriggerChanges();
            for (Row& row : rows) row.trigger = row.collider->IsTrigger();
            ForgetTaken();
        }
        if (Collider::ShapeChanges() != shapeChanges) {
            shapeChanges = Collider::ShapeChanges();
            for (Row& row : rows) row.stale = true;
            for (Taken& taken : kept) Unsettle(taken);
        }
        const bool followed = detail::placementMoves.Since(
            movesSeen, [&](std::uint32_t slot) { bySlot.ForEach(slot, [&](std::size_t i) { Moved(rows[i]); }); });
        if (!followed) {
            movesSeen = detail::placementMoves.Count();
            for (Row& row : rows) Moved(row);
        }
    }

    void Moved(Row& row) {
        row.stale = true;
        for (std::uint8_t by = row.takenBy; by != 0; by &= by - 1) Unsettle(kept[std::countr_zero(by)]);
        const LayerMask layer = MaskOf(row.node->Layer());
        if (layer == row.layer) return;
        row.layer = layer;
        ForgetTaken();
    }

    static void Unsettle(Taken& taken) {
        taken.still = false;
        taken.gridded = false;
        ++taken.unsettles;
    }

    void List(const Roster<Collider>& roster) {
        rows.clear();
        for (Collider* collider : roster.Members()) {
            if (collider == nullptr) continue;
            const Node& node = *collider->node;
            rows.push_back({collider, &node, MaskOf(node.Layer()), collider->IsTrigger()});
        }
        // Each enabled collider watches its node, whose slot stays while the roster does.
        bySlot.List(rows);
        rosterChanges = roster.Changes();
        triggerChanges = Collider::TriggerChanges();
        shapeChanges = Collider::ShapeChanges();
        movesSeen = detail::placementMoves.Count();
        listed = true;
        ForgetTaken();
    }

    void ForgetTaken() {
        for (Taken& taken : kept) {
            taken.valid = false;
            Unsettle(taken);
        }
    }

    Taken& Taking(LayerMask layers, Triggers triggers) {
        for (Taken& taken : kept) {
            if (taken.valid && taken.layers == layers && taken.triggers == triggers) return taken;
        }
        const std::size_t place = nextKept;
        Taken& taken = kept[place];
        nextKept = (nextKept + 1) % kept.size();
        taken.layers = layers;
        taken.triggers = triggers;
        taken.valid = true;
        Unsettle(taken);
        taken.bits.assign((rows.size() + 63) / 64, 0);
        taken.count = 0;
        const auto by = static_cast<std::uint8_t>(1U << place);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Row& row = rows[i];
            row.takenBy &= static_cast<std::uint8_t>(~by);
            if ((layers & row.layer) == 0) continue;
            if (triggers == Triggers::Ignore && row.trigger) continue;
            taken.bits[i / 64] |= std::uint64_t{1} << (i % 64);
            row.takenBy |= by;
            ++taken.count;
        }
        return taken;
    }

    std::vector<Row> rows;
    detail::RowsBySlot bySlot;
    std::array<Taken, 4> kept;
    std::size_t nextKept = 0;
    std::uint64_t movesSeen = 0;
    std::uint32_t rosterChanges = 0;
    std::uint32_t triggerChanges = 0;
    std::uint32_t shapeChanges = 0;
    bool listed = false;
};

template <class Visit>
void ForEachCollider(LayerMask layers, Triggers triggers, Visit visit) {
    Lasting<Seen>().ForEach(layers, triggers, visit);
}

template <class Visit>
void ForEachColliderNear(LayerMask layers, Triggers triggers, const Bounds& way, Visit visit) {
    Lasting<Seen>().ForEachNear(layers, triggers, way, visit);
}

/// Whether a cast asked again as it was asked last, among rows that stand as they stood, gives its last answer again,
/// rather than being swept anew. For tests, which compare the two.
bool remembersCasts = true;

/// Beyond the shapes' own reach, for the rounding of the sweep's steps.
constexpr float kSweepMargin = 0.01F;
constexpr float kSweepMarginShare = 1e-4F;

/// The box that holds a shape along the whole of its way. A shape met on that way touches something within it, so
/// whatever lies clearly outside it is missed, and need not be swept.
class SweptBox {
public:
    SweptBox(const Shape& moving, Vec3 direction, float distance) : moving(moving), direction(direction) {
        Reach(distance);
    }

    /// Shortens the way, once something nearer has been met.
    void Reach(float distance) {
        const Vec3 end = moving.center + direction * distance;
        box = Bounds::FromCorners(Vec3::Min(moving.center, end), Vec3::Max(moving.center, end));
        const Vec3 far = moving.center.Abs() + Vec3::One * std::abs(distance);
        const float scale = std::max({far.x, far.y, far.z});
        box.extents += Vec3::One * (moving.Reach() + kSweepMargin + kSweepMarginShare * scale);
    }

    /// Where the shape may go, with its reach: smaller once something nearer has been met.
    const Bounds& Box() const { return box; }

    /// False whenever in doubt, as with numbers that are not finite.
    bool Misses(const Bounds& bounds) const {
        const Vec3 gap = (box.center - bounds.center).Abs();
        const Vec3 reach = box.extents + bounds.extents;
        return gap.x > reach.x || gap.y > reach.y || gap.z > reach.z;
    }

private:
    const Shape& moving;
    Vec3 direction;
    Bounds box;
};

/// `direction` is a unit vector or zero. The caller passes by the colliders whose box the way misses, which are most.
std::optional<CastHit> CastAt(Collider& collider, const Collider::Placed& placed, const Shape& moving, Vec3 direction,
                              float maxDistance) {
    const Shape& target = placed.shape;
    const std::optional<Contact> contact = Sweep(moving, direction, maxDistance, target);
    if (!contact) return std::nullopt;
    const Vec3 stoppedAt = moving.center + direction * contact->distance;
    const Vec3 point = target.NearestOnCore(stoppedAt) + contact->normal * target.radius;
    return CastHit{&collider, collider.node, contact->distance, point, contact->normal};
}

std::optional<CastHit> NearestHit(const Shape& moving, Vec3 direction, float maxDistance, LayerMask layers,
                                  Triggers triggers) {
    direction = direction.Normalized();
    const auto cast = [&](auto forEachNear) {
        std::optional<CastHit> nearest;
        SweptBox way(moving, direction, maxDistance);
        forEachNear(way.Box(), [&](Collider& collider, const Collider::Placed& placed) {
            if (way.Misses(placed.bounds)) return;
            const std::optional<CastHit> hit =
                CastAt(collider, placed, moving, direction, nearest ? nearest->distance : maxDistance);
            if (hit) {
                nearest = hit;
                way.Reach(hit->distance);
            }
        });
        return nearest;
    };
    if (!remembersCasts) {
        return cast([&](const Bounds& way, auto visit) { ForEachColliderNear(layers, triggers, way, visit); });
    }
    return Lasting<Seen>().Nearest(layers, triggers, Seen::CastKey(moving, direction, maxDistance), cast);
}

std::vector<Ref<Collider>> Overlapping(const Shape& shape, LayerMask layers, Triggers triggers) {
    std::vector<Ref<Collider>> found;
    ForEachCollider(layers, triggers, [&](Collider& collider, const Collider::Placed& placed) {
        if (Overlap(shape, placed.shape)) found.emplace_back(&collider);
    });
    return found;
}

}  // namespace

std::optional<CastHit> Physics::RayCast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers,
                                        Triggers triggers) {
    return NearestHit({.center = origin}, direction, maxDistance, layers, triggers);
}

std::vector<CastHit> Physics::RayCastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers,
                                         Triggers triggers) {
    direction = direction.Normalized();
    std::vector<CastHit> hits;
    const Shape ray{.center = origin};
    const SweptBox way(ray, direction, maxDistance);
    ForEachColliderNear(layers, triggers, way.Box(), [&](Collider& collider, const Collider::Placed& placed) {
        if (way.Misses(placed.bounds)) return;
        if (const auto hit = CastAt(collider, placed, ray, direction, maxDistance)) hits.push_back(*hit);
    });
    std::ranges::stable_sort(hits, {}, &CastHit::distance);
    return hits;
}

std::optional<CastHit> Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                           LayerMask layers, Triggers triggers) {
    return NearestHit({.center = origin, .radius = radius}, direction, maxDistance, layers, triggers);
}

std::optional<CastHit> Physics::BoxCast(Vec3 center, Vec3 halfSize, Vec3 direction, Quat rotation, float maxDistance,
                                        LayerMask layers, Triggers triggers) {
    const Vec3 slimmed = Vec3::Max(halfSize.Abs() - Vec3::One * kBoxCastSkin, Vec3::Zero);
    return NearestHit({center, rotation, slimmed}, direction, maxDistance, layers, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vec3 center, float radius, LayerMask layers, Triggers triggers) {
    return Overlapping({.center = center, .radius = radius}, layers, triggers);
}

std::vector<Ref<Collider>> Physics::OverlapBox(Vec3 center, Vec3 halfSize, Quat rotation, LayerMask layers,
                                               Triggers triggers) {
    return Overlapping({center, rotation, halfSize.Abs()}, layers, triggers);
}

void Physics::SetRememberingCasts(bool remember) {
    remembersCasts = remember;
}

std::vector<Ref<Collider>> Physics::Colliders(LayerMask layers) {
    std::vector<Ref<Collider>> found;
    ForEachCollider(layers, Triggers::Hit,
                    [&](Collider& collider, const Collider::Placed&) { found.emplace_back(&collider); });
    return found;
}

}  // namespace vorlane
