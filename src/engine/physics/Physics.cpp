#include "engine/physics/Physics.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/internal/Lasting.h"
#include "engine/internal/Roster.h"
#include "engine/physics/PlacementSeen.h"
#include "engine/physics/Shape.h"

namespace vorlane {
namespace {

/// A cast box is this much smaller than asked, so that it slides past what is only flush with its side.
constexpr float kBoxCastSkin = 1e-3F;

/// The enabled colliders in the roster's order, each with its place as last read, kept from cast to cast.
class Seen {
public:
    /// Visits each collider on those layers with its placement. `visit` must not change the roster.
    template <class Visit>
    void ForEach(LayerMask layers, Triggers triggers, Visit visit) {
        const Roster<Collider>& roster = Roster<Collider>::Get();
        if (roster.Changes() != rosterChanges || !listed) {
            rows.clear();
            for (Collider* collider : roster.Members()) {
                if (collider != nullptr) rows.push_back({collider, &*collider->node, {}});
            }
            rosterChanges = roster.Changes();
            listed = true;
        }
        // Through a span, which `visit` cannot reach, so that the loop need not read the list's ends again.
        for (Row& row : std::span(rows)) {
            if ((layers & MaskOf(row.node->Layer())) == 0) continue;
            if (triggers == Triggers::Ignore && row.collider->IsTrigger()) continue;
            visit(*row.collider, row.seen.Of(*row.collider, *row.node));
        }
    }

private:
    struct Row {
        Collider* collider;
        const Node* node;
        PlacementSeen seen;
    };

    std::vector<Row> rows;
    std::uint32_t rosterChanges = 0;
    bool listed = false;
};

template <class Visit>
void ForEachCollider(LayerMask layers, Triggers triggers, Visit visit) {
    Lasting<Seen>().ForEach(layers, triggers, visit);
}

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
    std::optional<CastHit> nearest;
    SweptBox way(moving, direction, maxDistance);
    ForEachCollider(layers, triggers, [&](Collider& collider, const Collider::Placed& placed) {
        if (way.Misses(placed.bounds)) return;
        const std::optional<CastHit> hit =
            CastAt(collider, placed, moving, direction, nearest ? nearest->distance : maxDistance);
        if (hit) {
            nearest = hit;
            way.Reach(hit->distance);
        }
    });
    return nearest;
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
    ForEachCollider(layers, triggers, [&](Collider& collider, const Collider::Placed& placed) {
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

std::vector<Ref<Collider>> Physics::Colliders(LayerMask layers) {
    std::vector<Ref<Collider>> found;
    ForEachCollider(layers, Triggers::Hit,
                    [&](Collider& collider, const Collider::Placed&) { found.emplace_back(&collider); });
    return found;
}

}  // namespace vorlane
