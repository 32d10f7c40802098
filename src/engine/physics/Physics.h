#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/physics/Collider.h"

namespace vorlane {

/// Where a cast met a collider.
struct CastHit {
    Ref<Collider> collider;
    Ref<Node> node;
    float distance = 0;
    Vec3 point;
    Vec3 normal;
};

enum class Triggers { Hit, Ignore };

/// Questions about the colliders of the scene. Directions need not be unit vectors; a zero one hits nothing.
/// A cast does not see a collider that it starts inside of.
class Physics {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    /// The nearest hit.
    static std::optional<CastHit> RayCast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                          LayerMask layers = kAllLayers, Triggers triggers = Triggers::Hit);
    /// Every hit, nearest first.
    static std::vector<CastHit> RayCastAll(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                           LayerMask layers = kAllLayers, Triggers triggers = Triggers::Hit);
    static std::optional<CastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kUnlimited,
                                             LayerMask layers = kAllLayers, Triggers triggers = Triggers::Hit);
    static std::optional<CastHit> BoxCast(Vec3 center, Vec3 halfSize, Vec3 direction, Quat rotation,
                                          float maxDistance = kUnlimited, LayerMask layers = kAllLayers,
                                          Triggers triggers = Triggers::Hit);

    /// The colliders that touch the shape, in the order they were enabled.
    static std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, LayerMask layers = kAllLayers,
                                                    Triggers triggers = Triggers::Hit);
    static std::vector<Ref<Collider>> OverlapBox(Vec3 center, Vec3 halfSize, Quat rotation = {},
                                                 LayerMask layers = kAllLayers, Triggers triggers = Triggers::Hit);
    /// Every enabled collider on those layers.
    static std::vector<Ref<Collider>> Colliders(LayerMask layers = kAllLayers);

    /// Lets two colliders pass through each other, or stops them doing so.
    static void IgnoreCollision(Ref<Collider> first, Ref<Collider> second, bool ignore = true);

    /// Pushes overlapping bodies apart; the frame loop calls it after each fixed step.
    static void SeparateBodies();
    /// Whether a body that comes to the obstacles at a step exactly as it came at its last one is put where that step
    /// put it, rather than pushed out of them again. On, but for tests that compare the two.
    static void SetRememberingWaysOut(bool remember);
    /// Whether a cast asked again by the same bits among colliders that stand as they stood gives its last answer,
    /// rather than being swept anew. For tests, which compare the two.
    static void SetRememberingCasts(bool remember);
};

}  // namespace vorlane
