/*
 * Implements the scalar, vector, rotation, matrix and region arithmetic of the engine. The
 * functions share no state: they work on values, and only the springs write through a reference,
 * to the caller's velocity. Most rest on a few helpers at the top, and the rotations build on one
 * another, with Euler going through AngleAxis and the vector Slerp through FromTo. Input without a
 * direction, such as a zero vector, mostly gets a fixed answer instead of a division by zero.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/Numbers.h"

namespace vorlane {
namespace {

/// Vectors no longer than this have no direction.
constexpr float kTinyLength = 1e-5F;

// A zero result means that there was no direction; Look and AngleAxis test for it. A NaN length
// fails the comparison and gives zero too.
template <class Vector>
Vector Normalize(Vector vector) {
    const float length = vector.Length();
    return length > kTinyLength ? vector / length : Vector{};
}

template <class Vector>
Vector StepTowards(Vector current, Vector target, float maxStep) {
    const Vector gap = target - current;
    const float distance = gap.Length();
    // The test for zero matters when maxStep is negative, which moves away from the target:
    // without it, equal points would divide by zero.
    if (distance == 0 || distance <= maxStep) return target;
    return current + gap / distance * maxStep;
}

/// Advances a critically damped spring, given its offset from rest.
template <class Value>
Value Spring(Value offset, Value& velocity, float smoothTime, float delta) {
    // Keeps a smoothTime of zero from dividing by zero.
    constexpr float kShortestTime = 1e-4F;
    const float stiffness = 2 / std::max(smoothTime, kShortestTime);
    const float decay = std::exp(-stiffness * delta);
    // This is the exact solution and no small-step estimate, so a long delta stays stable. Offset
    // 1 at rest with smoothTime 1 and delta 0.5 gives stiffness 2, decay 0.368 and drift 1, so the
    // new offset is 0.736 and the velocity -0.736.
    const Value drift = (velocity + offset * stiffness) * delta;
    velocity = (velocity - drift * stiffness) * decay;
    return (offset + drift) * decay;
}

/// The slope that the noise has at a grid corner, applied to an offset from that corner.
/// A corner's place on the noise's lattice, which repeats every 65536 cells.
std::uint32_t LatticeOf(float corner) {
    constexpr float kPeriod = 65536;
    // Wrapping comes before the conversion, so that negative corners stay in range and neighbours
    // still meet: -1 becomes 65535, and 65536 becomes 0.
    return SaturatingCast<std::uint32_t>(Math::Repeat(corner, kPeriod));
}

// Mixes both corner coordinates into a hash, by unsigned products that may wrap, and takes one of
// eight unit slopes by it. The same corner gets the same slope from each cell that touches it,
// which keeps the noise continuous.
float CornerSlope(std::uint32_t cornerX, std::uint32_t cornerY, Vec2 offset) {
    constexpr float kDiagonal = 0.70710678F;
    static constexpr Vec2 kSlopes[8] = {{1, 0},  {kDiagonal, kDiagonal},   {0, 1},  {-kDiagonal, kDiagonal},
                                        {-1, 0}, {-kDiagonal, -kDiagonal}, {0, -1}, {kDiagonal, -kDiagonal}};
    std::uint32_t hash = cornerX * 0x9E3779B1U;
    hash ^= cornerY * 0x85EBCA77U;
    hash = (hash ^ (hash >> 15)) * 0xC2B2AE3DU;
    // The top three bits give 0 to 7, exactly the table's range.
    return Vec2::Dot(kSlopes[hash >> 29], offset);
}

// Runs from 0 to 1 with first and second derivatives of zero at both ends, so that neighbouring
// cells join without a crease. At 0.5 it gives 0.125 * 4 = 0.5.
float NoiseFade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Expects a unit direction, as the threshold is absolute. The cross product with Right fades out
// within about 0.6 degrees of the x axis, and there Up serves instead.
Vec3 AnyPerpendicular(Vec3 direction) {
    const Vec3 side = Vec3::Cross(direction, Vec3::Right);
    constexpr float kUsableSqrLength = 1e-4F;
    return (side.SqrLength() > kUsableSqrLength ? side : Vec3::Cross(direction, Vec3::Up)).Normalized();
}

// The shares need not add up to 1, since the sum is normalized. Should the two cancel out, the
// result is Identity.
Quat Blend(Quat a, float aShare, Quat b, float bShare) {
    const Quat sum{a.x * aShare + b.x * bShare, a.y * aShare + b.y * bShare, a.z * aShare + b.z * bShare,
                   a.w * aShare + b.w * bShare};
    return sum.Normalized();
}

/// The rotation that takes the x, y and z axes to three orthonormal ones.
Quat FromAxes(Vec3 x, Vec3 y, Vec3 z) {
    // Each form scales the result by a different component; the largest is the accurate one.
    const float trace = x.x + y.y + z.z;
    // For a half turn about y, the trace is -1 and this form would have a w of 0 and nothing else.
    // The y form below gives (0, 4, 0, 0), which normalizes to the right answer.
    if (trace > 0) return Quat{y.z - z.y, z.x - x.z, x.y - y.x, 1 + trace}.Normalized();
    if (x.x >= y.y && x.x >= z.z) return Quat{1 + x.x - y.y - z.z, x.y + y.x, x.z + z.x, y.z - z.y}.Normalized();
    if (y.y >= z.z) return Quat{x.y + y.x, 1 + y.y - x.x - z.z, y.z + z.y, z.x - x.z}.Normalized();
    return Quat{x.z + z.x, y.z + z.y, 1 + z.z - x.x - y.y, x.y - y.x}.Normalized();
}

float ToFullTurn(float radians) {
    constexpr float kRoundingDegrees = 1e-4F;
    const float degrees = radians * Math::kRadToDeg;
    // Maps -90 to 270, but takes a tiny negative angle for rounding and returns 0, where adding
    // 360 would show almost a full turn.
    return degrees < -kRoundingDegrees ? degrees + 360 : std::max(0.0F, degrees);
}

}  // namespace

// ---- Scalars ----

float Math::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float Math::MoveTowards(float current, float target, float maxStep) {
    if (std::fabs(target - current) <= maxStep) return target;
    return current + Sign(target - current) * maxStep;
}

float Math::SmoothDamp(float current, float target, float& velocity, float smoothTime, float delta) {
    const float offset = Spring(current - target, velocity, smoothTime, delta);
    // The offset has changed sign, so the spring went through the target in this step. Starting
    // exactly on the target makes the product 0, and any velocity left may then still carry the
    // value off it.
    const bool overshot = offset * (current - target) < 0;
    if (!overshot) return target + offset;
    velocity = 0;
    return target;
}

float Math::Repeat(float value, float length) {
    if (length == 0) return 0;
    // Rounding down makes negative values wrap upwards: -30 with length 360 gives 330. The clamp
    // catches rounding errors, though a tiny negative value can still come out as length itself.
    return Clamp(value - std::floor(value / length) * length, 0, length);
}

float Math::PingPong(float value, float length) {
    // Folds a period of twice the length: for value 7 and length 5, Repeat gives 7, which lies 2
    // from the fold, so the result is 3.
    return length - std::fabs(Repeat(value, length * 2) - length);
}

float Math::DeltaAngle(float from, float to) {
    // The shorter way round: from 10 to 350 the turn is 340, returned as -20. Exactly half a turn
    // comes out as +180.
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

float Math::Noise(float x, float y) {
    // An infinite coordinate would give NaN as its place in the cell, so the middle value stands
    // in.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5F;
    const float left = std::floor(x);
    const float bottom = std::floor(y);
    const Vec2 inCell{x - left, y - bottom};
    const float across = NoiseFade(inCell.x);
    // Each of the cell's two columns and two rows is placed on the lattice once, for the two corners that share it.
    const std::uint32_t x0 = LatticeOf(left);
    const std::uint32_t x1 = LatticeOf(left + 1);
    const std::uint32_t y0 = LatticeOf(bottom);
    const std::uint32_t y1 = LatticeOf(bottom + 1);
    // Each slope is applied to the offset from its own corner, hence the vectors subtracted. On a
    // corner itself that offset is zero, so the noise is 0.5 at whole coordinates.
    const float low = Lerp(CornerSlope(x0, y0, inCell), CornerSlope(x1, y0, inCell - Vec2::Right), across);
    const float high = Lerp(CornerSlope(x0, y1, inCell - Vec2::Up), CornerSlope(x1, y1, inCell - Vec2::One), across);
    // In the middle of a cell with all four slopes pointing at it, each corner gives 0.7071. Times
    // this factor that is 0.5, which just reaches the end of the range.
    constexpr float kToHalfRange = 0.70710678F;
    return Clamp01(0.5F + Lerp(low, high, NoiseFade(inCell.y)) * kToHalfRange);
}

// ---- Vectors ----

Vec2 Vec2::Normalized() const {
    return Normalize(*this);
}

Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxStep) {
    return StepTowards(current, target, maxStep);
}

Vec3 Vec3::Normalized() const {
    return Normalize(*this);
}

bool Vec3::Near(Vec3 a, Vec3 b) {
    return (a - b).SqrLength() < kTinyLength * kTinyLength;
}

Vec3 Vec3::Min(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vec3 Vec3::Max(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

// Turns the direction and blends the length separately: halfway from (2, 0, 0) to (0, 4, 0) lies a
// vector of length 3 at 45 degrees. A vector too short to have a direction is blended in a
// straight line.
Vec3 Vec3::Slerp(Vec3 from, Vec3 to, float t) {
    const float fromLength = from.Length();
    const float toLength = to.Length();
    if (fromLength <= kTinyLength || toLength <= kTinyLength) return Lerp(from, to, t);
    const Quat turn = Quat::Slerp(Quat::Identity, Quat::FromTo(from, to), t);
    return turn * (from / fromLength) * Math::Lerp(fromLength, toLength, t);
}

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxStep) {
    return StepTowards(current, target, maxStep);
}

Vec3 Vec3::SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float delta) {
    const Vec3 offset = Spring(current - target, velocity, smoothTime, delta);
    const bool overshot = Dot(offset, current - target) < 0;
    if (!overshot) return target + offset;
    velocity = Zero;
    return target;
}

float Vec3::Angle(Vec3 a, Vec3 b) {
    if (a == Zero || b == Zero) return 0;
    // The lengths cancel out in atan2, so neither vector need be normalized, and small angles stay
    // accurate where an arc cosine would lose them.
    return std::atan2(Cross(a, b).Length(), Dot(a, b)) * Math::kRadToDeg;
}

float Vec3::SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return Angle(from, to) * Math::Sign(Dot(axis, Cross(from, to)));
}

Vec3 Vec3::Project(Vec3 vector, Vec3 onto) {
    // A zero `onto` normalizes to zero, and so does the projection.
    const Vec3 direction = onto.Normalized();
    return direction * Dot(vector, direction);
}

// ---- Rotations ----

Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
    // EulerAngles relies on this order to take a rotation apart.
    return AngleAxis(yDegrees, Vec3::Up) * AngleAxis(xDegrees, Vec3::Right) * AngleAxis(zDegrees, Vec3::Forward);
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const Vec3 direction = axis.Normalized();
    if (degrees == 0 || direction == Vec3::Zero) return Identity;
    const float half = degrees * Math::kDegToRad / 2;
    const Vec3 imaginary = direction * std::sin(half);
    return {imaginary.x, imaginary.y, imaginary.z, std::cos(half)};
}

Quat Quat::FromTo(Vec3 from, Vec3 to) {
    from = from.Normalized();
    to = to.Normalized();
    constexpr float kOppositeCosine = -0.999999F;
    const float cosine = Vec3::Dot(from, to);
    // Opposite vectors have a cross product and a 1 + cosine near zero, which leaves no axis to
    // normalize, so any perpendicular one serves for the half turn.
    if (cosine < kOppositeCosine) return AngleAxis(180, AnyPerpendicular(from));
    const Vec3 axis = Vec3::Cross(from, to);
    // Adding 1 to the cosine halves the angle without trigonometry: from x to y this is (0, 0, 1,
    // 1), normalized to (0, 0, 0.7071, 0.7071), a quarter turn about z.
    return Quat{axis.x, axis.y, axis.z, 1 + cosine}.Normalized();
}

Quat Quat::Look(Vec3 forward, Vec3 up) {
    const Vec3 z = forward.Normalized();
    if (z == Vec3::Zero) return Identity;
    const Vec3 x = Vec3::Cross(up, z).Normalized();
    // `up` is zero or parallel to the view, so it cannot settle the roll; the direct turn from
    // Forward does.
    if (x == Vec3::Zero) return FromTo(Vec3::Forward, z);
    return FromAxes(x, Vec3::Cross(z, x), z);
}

Quat Quat::operator*(Quat other) const {
    return {
        w * other.x + x * other.w + y * other.z - z * other.y, w * other.y + y * other.w + z * other.x - x * other.z,
        w * other.z + z * other.w + x * other.y - y * other.x, w * other.w - x * other.x - y * other.y - z * other.z};
}

// Holds for unit quaternions only; another length would distort the vector as well as turn it.
Vec3 Quat::operator*(Vec3 vector) const {
    const Vec3 imaginary{x, y, z};
    const Vec3 twiceCross = Vec3::Cross(imaginary, vector) * 2;
    return vector + twiceCross * w + Vec3::Cross(imaginary, twiceCross);
}

Quat Quat::Normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    // Shorter than the smallest normal float, the quaternion has too little precision left to
    // divide by, or is zero.
    if (length < std::numeric_limits<float>::min()) return Identity;
    return {x / length, y / length, z / length, w / length};
}

Vec3 Quat::EulerAngles() const {
    const Vec3 right = *this * Vec3::Right;
    const Vec3 up = *this * Vec3::Up;
    const Vec3 forward = *this * Vec3::Forward;
    // Never negative, so pitch stays within 90 degrees of level and comes out as 0 to 90 or 270 to
    // 360.
    const float level = forward.XZ().Length();
    const float pitch = ToFullTurn(std::atan2(-forward.y, level));

    // Looking straight up or down, yaw and roll turn about the same axis; yaw takes it all.
    constexpr float kVertical = 1e-4F;
    if (level < kVertical) return {pitch, ToFullTurn(std::atan2(-right.z, right.x)), 0};
    // Both y parts carry the cosine of the pitch as a factor, which cancels out in atan2 and
    // leaves the roll.
    return {pitch, ToFullTurn(std::atan2(forward.x, forward.z)), ToFullTurn(std::atan2(right.y, up.y))};
}

float Quat::Angle(Quat a, Quat b) {
    const Quat turn = a.Inverse() * b;
    // A quaternion and its negative are the same rotation; dropping the sign of w picks the
    // smaller angle, 0 to 180.
    return 2 * std::atan2(Vec3{turn.x, turn.y, turn.z}.Length(), std::fabs(turn.w)) * Math::kRadToDeg;
}

Quat Quat::Lerp(Quat from, Quat to, float t) {
    t = Math::Clamp01(t);
    // The sign flips `to` where needed, so that the blend takes the shorter way round.
    return Blend(from, 1 - t, to, t * Math::Sign(Dot(from, to)));
}

Quat Quat::Slerp(Quat from, Quat to, float t) {
    constexpr float kNearlyEqualCosine = 0.9995F;
    const float cosine = Dot(from, to);
    // For a tiny arc both sine weights below approach zero and the sum would lose its direction,
    // even ending as Identity.
    if (std::fabs(cosine) > kNearlyEqualCosine) return Lerp(from, to, t);
    t = Math::Clamp01(t);
    const float arc = std::acos(std::fabs(cosine));
    // The usual division by the sine of the arc is left out, as Blend normalizes anyway.
    return Blend(from, std::sin((1 - t) * arc), to, std::sin(t * arc) * Math::Sign(cosine));
}

// ---- Matrices ----

Mat4 Mat4::TRS(Vec3 translation, Quat rotation, Vec3 scale) {
    // Builds the rotated axes as columns, each scaled by its own factor, so a point is scaled
    // first, then turned, then moved. The formulas expect a unit quaternion.
    const auto [x, y, z, w] = rotation;
    const Vec3 right = Vec3{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)} * scale.x;
    const Vec3 up = Vec3{2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)} * scale.y;
    const Vec3 forward = Vec3{2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)} * scale.z;
    return {{right.x, right.y, right.z, 0, up.x, up.y, up.z, 0, forward.x, forward.y, forward.z, 0, translation.x,
             translation.y, translation.z, 1}};
}

Mat4 Mat4::operator*(const Mat4& other) const {
    Mat4 product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            product.At(row, column) = At(row, 0) * other.At(0, column) + At(row, 1) * other.At(1, column) +
                                      At(row, 2) * other.At(2, column) + At(row, 3) * other.At(3, column);
        }
    }
    return product;
}

Vec4 Mat4::operator*(Vec4 vector) const {
    const auto dotRow = [&](int row) {
        return At(row, 0) * vector.x + At(row, 1) * vector.y + At(row, 2) * vector.z + At(row, 3) * vector.w;
    };
    return {dotRow(0), dotRow(1), dotRow(2), dotRow(3)};
}

// Leaves out the bottom row, so it suits matrices such as those of TRS; a projection needs
// ProjectPoint and its division by w.
Vec3 Mat4::Point(Vec3 point) const {
    return Vector(point) + Translation();
}

Vec3 Mat4::Vector(Vec3 vector) const {
    return Column(0) * vector.x + Column(1) * vector.y + Column(2) * vector.z;
}

Vec3 Mat4::ProjectPoint(Vec3 point) const {
    const Vec4 projected = *this * Vec4{point, 1};
    return projected.w != 0 ? projected.XYZ() / projected.w : Vec3::Zero;
}

Mat4 Mat4::Inverse() const {
    // Gauss-Jordan elimination on [this | identity], in doubles for the sake of far-off scenes.
    double rows[4][8] = {};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) rows[row][column] = At(row, column);
        rows[row][4 + row] = 1;
    }
    for (int pivot = 0; pivot < 4; ++pivot) {
        // Taking the largest entry limits rounding errors and gets past a zero on the diagonal, as
        // in a matrix that swaps x and y.
        int best = pivot;
        for (int row = pivot + 1; row < 4; ++row) {
            if (std::fabs(rows[row][pivot]) > std::fabs(rows[best][pivot])) best = row;
        }
        const double divisor = rows[best][pivot];
        // No row can supply a pivot, so there is no inverse and the result is all zeros. Only an
        // exact zero counts.
        if (divisor == 0) return {{}};
        std::swap(rows[pivot], rows[best]);
        for (double& entry : rows[pivot]) entry /= divisor;
        for (int row = 0; row < 4; ++row) {
            if (row == pivot) continue;
            // Copied first, because the loop overwrites this very entry when it reaches the pivot
            // column.
            const double factor = rows[row][pivot];
            for (int column = 0; column < 8; ++column) rows[row][column] -= factor * rows[pivot][column];
        }
    }
    Mat4 inverse;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) inverse.At(row, column) = static_cast<float>(rows[row][4 + column]);
    }
    return inverse;
}

Mat4 Mat4::Transposed() const {
    Mat4 transposed;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) transposed.At(row, column) = At(column, row);
    }
    return transposed;
}

// ---- Regions ----

bool Rect::Contains(Vec2 point) const {
    // The low edges belong to the rect and the high ones do not, so a point on the border of two
    // adjoining rects is in just one, and an empty rect contains nothing.
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

Rect Rect::Intersection(const Rect& other) const {
    const Vec3 low = Vec3::Max(Min(), other.Min());
    // Keeps the size from going negative: for x ranges 0 to 2 and 5 to 6, low and high are both 5,
    // an empty rect.
    const Vec3 high = Vec3::Max(low, Vec3::Min(Max(), other.Max()));
    return FromCorners(low.XY(), high.XY());
}

Rect Rect::Union(const Rect& other) const {
    return FromCorners(Vec3::Min(Min(), other.Min()).XY(), Vec3::Max(Max(), other.Max()).XY());
}

std::optional<float> Ray::HitPlane(Vec3 normal, Vec3 point) const {
    const float approach = Vec3::Dot(direction, normal);
    if (approach == 0) return std::nullopt;
    // Counted in lengths of `direction`. From height 10 straight down at unit length onto a floor
    // at 0, it is -10 / -1 = 10. A ray along the plane has already returned nothing, even if it
    // lies in it.
    const float distance = Vec3::Dot(point - origin, normal) / approach;
    if (distance < 0) return std::nullopt;
    return distance;
}

void Bounds::Include(Vec3 point) {
    *this = FromCorners(Vec3::Min(Min(), point), Vec3::Max(Max(), point));
}

void Bounds::Include(const Bounds& other) {
    *this = FromCorners(Vec3::Min(Min(), other.Min()), Vec3::Max(Max(), other.Max()));
}

bool Bounds::Contains(Vec3 point) const {
    // A box of no size at the point; as Intersects counts touching, the borders belong to the
    // bounds.
    return Intersects({point, Vec3::Zero});
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vec3 gap = (center - other.center).Abs();
    const Vec3 reach = extents + other.extents;
    return gap.x <= reach.x && gap.y <= reach.y && gap.z <= reach.z;
}

Bounds Bounds::Transformed(const Mat4& matrix) const {
    // Absolute columns add up the farthest reach along each axis, which gives the tightest upright
    // box around the turned one: a unit square turned 45 degrees about z, with extents of 0.5,
    // reaches 0.354 + 0.354 = 0.707.
    return {matrix.Point(center), matrix.Column(0).Abs() * extents.x + matrix.Column(1).Abs() * extents.y +
                                      matrix.Column(2).Abs() * extents.z};
}

}  // namespace vorlane
