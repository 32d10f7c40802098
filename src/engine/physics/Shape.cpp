#include "engine/physics/Shape.h"

#include <array>
#include <limits>

namespace vorlane {
namespace {

/// Shapes this close are touching.
constexpr float kTouching = 1e-4F;
constexpr int kMostIterations = 32;

/// Up to four points, of whose hull the Gilbert-Johnson-Keerthi search keeps the face nearest the origin.
class Simplex {
public:
    /// Adds a point, drops those that no longer matter and returns the hull's point nearest the origin.
    Vec3 Add(Vec3 point) {
        Simplex best;
        Vec3 nearest = point;
        best.points[best.count++] = point;
        for (unsigned subset = 1; subset < 1U << count; ++subset) {
            Simplex face;
            face.points[face.count++] = point;
            for (std::size_t i = 0; i < count && face.count < points.size(); ++i) {
                if ((subset >> i & 1U) != 0) face.points[face.count++] = points[i];
            }
            const std::optional<Vec3> projected = face.ProjectOrigin();
            if (!projected || projected->SqrLength() >= nearest.SqrLength()) continue;
            nearest = *projected;
            best = face;
        }
        *this = best;
        return nearest;
    }

private:
    /// The origin's projection on the line, plane or space of the points, if it falls inside their hull.
    std::optional<Vec3> ProjectOrigin() const {
        const Vec3 a = points[0];
        const Vec3 ab = points[1] - a;
        if (count == 2) {
            const float along = -Vec3::Dot(a, ab) / ab.SqrLength();
            return along > 0 && along < 1 ? std::optional(a + ab * along) : std::nullopt;
        }
        const Vec3 ac = points[2] - a;
        const Vec3 normal = Vec3::Cross(ab, ac);
        // A triangle is treated as a tetrahedron whose third edge is its normal.
        const Vec3 ad = count == 3 ? normal : points[3] - a;
        const float volume = Vec3::Dot(normal, ad);
        const float u = Vec3::Dot(Vec3::Cross(-a, ac), ad) / volume;
        const float v = Vec3::Dot(Vec3::Cross(ab, -a), ad) / volume;
        const float w = Vec3::Dot(normal, -a) / volume;
        // Degenerate points give no numbers, which fail every one of these tests.
        if (count == 3) return u > 0 && v > 0 && u + v < 1 ? std::optional(normal * -w) : std::nullopt;
        return u >= 0 && v >= 0 && w >= 0 && u + v + w <= 1 ? std::optional(Vec3::Zero) : std::nullopt;
    }

    std::array<Vec3, 4> points;
    std::size_t count = 0;
};

/// The shortest vector from b's core to a's; zero when they meet.
Vec3 CoreSeparation(const Shape& a, const Shape& b) {
    if (a.halfSize == Vec3::Zero) return a.center - b.NearestOnCore(a.center);
    if (b.halfSize == Vec3::Zero) return a.NearestOnCore(b.center) - b.center;

    const auto farthestAgainst = [&](Vec3 direction) {
        return a.FarthestOnCore(-direction) - b.FarthestOnCore(direction);
    };
    Simplex simplex;
    Vec3 nearest = simplex.Add(farthestAgainst(a.center - b.center));
    for (int i = 0; i < kMostIterations && nearest.Length() > kTouching; ++i) {
        const Vec3 next = farthestAgainst(nearest);
        const float possibleGain = Vec3::Dot(nearest - next, nearest) / nearest.Length();
        if (possibleGain < kTouching / 10) break;
        const Vec3 nearer = simplex.Add(next);
        if (nearer.SqrLength() >= nearest.SqrLength()) break;
        nearest = nearer;
    }
    return nearest;
}

}  // namespace

Bounds Shape::WorldBounds() const {
    return BoundsIn(Frame(*this));
}

Bounds Shape::BoundsIn(const Mat4& frame) const {
    Bounds bounds = Bounds{Vec3::Zero, halfSize}.Transformed(frame);
    bounds.extents += Vec3::One * radius;
    return bounds;
}

Vec3 Shape::NearestOnCore(Vec3 point) const {
    const Vec3 local = rotation.Inverse() * (point - center);
    const Vec3 inside = Bounds{Vec3::Zero, halfSize}.ClosestPoint(local);
    return inside == local ? point : center + rotation * inside;
}

Vec3 Shape::FarthestOnCore(Vec3 direction) const {
    const Vec3 local = rotation.Inverse() * direction;
    return center + rotation * (halfSize * Vec3{Math::Sign(local.x), Math::Sign(local.y), Math::Sign(local.z)});
}

bool Overlap(const Shape& a, const Shape& b) {
    if (Vec3::Distance(a.center, b.center) > a.Reach() + b.Reach() + kTouching) return false;
    return CoreSeparation(a, b).Length() <= a.radius + b.radius + kTouching;
}

std::optional<Contact> Sweep(Shape moving, Vec3 direction, float maxDistance, const Shape& target) {
    const Vec3 toTarget = target.center - moving.center;
    const Vec3 closestPass = direction * Clamp(Vec3::Dot(toTarget, direction), 0, maxDistance);
    if (Vec3::Distance(toTarget, closestPass) > moving.Reach() + target.Reach() + kTouching) return std::nullopt;

    // Working about the target keeps the precision wherever in the world it stands.
    Shape centered = target;
    centered.center = Vec3::Zero;

    // Both shapes are convex, so it is always safe to advance to the plane that separates them.
    Contact contact;
    for (int i = 0; i < kMostIterations; ++i) {
        moving.center = direction * contact.distance - toTarget;
        const Vec3 separation = CoreSeparation(moving, centered);
        const float gap = separation.Length() - moving.radius - target.radius;
        if (gap <= kTouching) return i > 0 ? std::optional(contact) : std::nullopt;

        contact.normal = separation.Normalized();
        const float approach = -Vec3::Dot(direction, contact.normal);
        if (approach <= 0) return std::nullopt;
        contact.distance += gap / approach;
        if (contact.distance > maxDistance) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace vorlane
