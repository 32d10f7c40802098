#pragma once

#include <cmath>
#include <optional>

#include "base/Numbers.h"

// Space is left-handed: x right, y up, z forward. Angles are in degrees, and a positive turn about
// y takes +z towards +x.

namespace vorlane {

namespace Math {

inline constexpr float kPi = 3.14159265358979323846F;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;

using vorlane::Approximately;
using vorlane::Clamp;
using vorlane::Clamp01;
using vorlane::InverseLerp;
using vorlane::Lerp;  // Clamps `t` to 0..1, as does every other Lerp and Slerp.
using vorlane::LerpUnclamped;

/// Zero counts as positive.
constexpr float Sign(float value) {
    return value >= 0 ? 1 : -1;
}

/// Like Lerp, but eased at both ends.
float SmoothStep(float from, float to, float t);
float MoveTowards(float current, float target, float maxStep);
/// A critically damped spring that takes about `smoothTime`; `velocity` carries it between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float delta);
/// Wraps `value` into 0..length.
float Repeat(float value, float length);
/// Bounces `value` between 0 and `length`.
float PingPong(float value, float length);
/// The shortest signed turn between two angles, in -180..180.
float DeltaAngle(float from, float to);
/// Smooth gradient noise in 0..1; 0.5 at whole coordinates.
float Noise(float x, float y);

}  // namespace Math

/// A point or direction in a plane.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static const Vec2 Zero, One, Up, Down, Left, Right;

    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(Vec2 other) const { return {x * other.x, y * other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    friend constexpr Vec2 operator*(float factor, Vec2 vector) { return vector * factor; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    constexpr Vec2& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vec2& operator/=(float divisor) { return *this = *this / divisor; }
    constexpr bool operator==(const Vec2&) const = default;

    constexpr float SqrLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SqrLength()); }
    /// Zero for a vector no longer than 1e-5.
    Vec2 Normalized() const;

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * Math::Clamp01(t); }
    static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxStep);
};

inline constexpr Vec2 Vec2::Zero{0, 0}, Vec2::One{1, 1}, Vec2::Up{0, 1}, Vec2::Down{0, -1}, Vec2::Left{-1, 0},
    Vec2::Right{1, 0};

/// A point, direction or scale in space.
struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue = 0) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vec3(Vec2 xy, float zValue = 0) : x(xy.x), y(xy.y), z(zValue) {}

    static const Vec3 Zero, One, Up, Down, Left, Right, Forward, Back;

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator+(Vec3 other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vec3 operator-(Vec3 other) const { return {x - other.x, y - other.y, z - other.z}; }
    /// Component by component.
    constexpr Vec3 operator*(Vec3 other) const { return {x * other.x, y * other.y, z * other.z}; }
    constexpr Vec3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr Vec3 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    friend constexpr Vec3 operator*(float factor, Vec3 vector) { return vector * factor; }
    constexpr Vec3& operator+=(Vec3 other) { return *this = *this + other; }
    constexpr Vec3& operator-=(Vec3 other) { return *this = *this - other; }
    constexpr Vec3& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vec3& operator/=(float divisor) { return *this = *this / divisor; }
    /// Exact; see Near for a comparison that forgives rounding.
    constexpr bool operator==(const Vec3&) const = default;
    constexpr float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }
    constexpr float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }

    constexpr Vec2 XY() const { return {x, y}; }
    constexpr Vec2 XZ() const { return {x, z}; }
    constexpr Vec3 WithX(float value) const { return {value, y, z}; }
    constexpr Vec3 WithY(float value) const { return {x, value, z}; }
    constexpr Vec3 WithZ(float value) const { return {x, y, value}; }
    /// The same vector on the ground plane.
    constexpr Vec3 Flat() const { return WithY(0); }

    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SqrLength()); }
    /// Zero for a vector no longer than 1e-5.
    Vec3 Normalized() const;
    Vec3 Abs() const { return {std::fabs(x), std::fabs(y), std::fabs(z)}; }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    /// Whether two points are less than 1e-5 apart.
    static bool Near(Vec3 a, Vec3 b);
    static Vec3 Min(Vec3 a, Vec3 b);
    static Vec3 Max(Vec3 a, Vec3 b);
    static constexpr Vec3 LerpUnclamped(Vec3 from, Vec3 to, float t) { return from + (to - from) * t; }
    static constexpr Vec3 Lerp(Vec3 from, Vec3 to, float t) { return LerpUnclamped(from, to, Math::Clamp01(t)); }
    /// Turns the direction along the shortest arc while the length changes evenly.
    static Vec3 Slerp(Vec3 from, Vec3 to, float t);
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep);
    static Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float delta);
    /// 0..180; 0 when either vector is zero.
    static float Angle(Vec3 a, Vec3 b);
    /// -180..180, positive for a positive turn about `axis`.
    static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
    static Vec3 Project(Vec3 vector, Vec3 onto);
    static Vec3 ProjectOnPlane(Vec3 vector, Vec3 normal) { return vector - Project(vector, normal); }
    static Vec3 Reflect(Vec3 vector, Vec3 normal) { return vector - normal * (2 * Dot(vector, normal)); }
};

inline constexpr Vec3 Vec3::Zero{0, 0, 0}, Vec3::One{1, 1, 1}, Vec3::Up{0, 1, 0}, Vec3::Down{0, -1, 0},
    Vec3::Left{-1, 0, 0}, Vec3::Right{1, 0, 0}, Vec3::Forward{0, 0, 1}, Vec3::Back{0, 0, -1};

/// Four numbers: a homogeneous point, a border, a shader value.
struct Vec4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vec4() = default;
    constexpr Vec4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    constexpr Vec4(Vec3 xyz, float wValue) : x(xyz.x), y(xyz.y), z(xyz.z), w(wValue) {}

    constexpr Vec4 operator+(Vec4 other) const { return {x + other.x, y + other.y, z + other.z, w + other.w}; }
    constexpr Vec4 operator-(Vec4 other) const { return {x - other.x, y - other.y, z - other.z, w - other.w}; }
    constexpr Vec4 operator*(float factor) const { return {x * factor, y * factor, z * factor, w * factor}; }
    constexpr bool operator==(const Vec4&) const = default;

    constexpr Vec3 XYZ() const { return {x, y, z}; }
};

/// A rotation, as a unit quaternion. `a * b` applies b first.
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static const Quat Identity;

    /// Turns about z, then x, then y.
    static Quat Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quat AngleAxis(float degrees, Vec3 axis);
    /// The shortest turn that takes one direction to the other.
    static Quat FromTo(Vec3 from, Vec3 to);
    /// Points +z along `forward`; the identity when that is zero.
    static Quat Look(Vec3 forward, Vec3 up = Vec3::Up);

    Quat operator*(Quat other) const;
    Quat& operator*=(Quat other) { return *this = *this * other; }
    Vec3 operator*(Vec3 vector) const;
    constexpr bool operator==(const Quat&) const = default;

    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    /// The angles that Euler takes, each in 0..360.
    Vec3 EulerAngles() const;

    static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Angle(Quat a, Quat b);
    /// Cheaper than Slerp, and as good for rotations that are close.
    static Quat Lerp(Quat from, Quat to, float t);
    static Quat Slerp(Quat from, Quat to, float t);
};

inline constexpr Quat Quat::Identity{};

/// A 4 x 4 matrix in column-major order, as OpenGL takes it. `a * b` applies b first.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Mat4 Identity;

    /// Scales, then rotates, then translates.
    static Mat4 TRS(Vec3 translation, Quat rotation, Vec3 scale);
    static Mat4 Translate(Vec3 translation) { return TRS(translation, Quat::Identity, Vec3::One); }
    static Mat4 Rotate(Quat rotation) { return TRS(Vec3::Zero, rotation, Vec3::One); }
    static Mat4 Scale(Vec3 scale) { return TRS(Vec3::Zero, Quat::Identity, scale); }

    constexpr float& At(int row, int column) { return m[column * 4 + row]; }
    constexpr float At(int row, int column) const { return m[column * 4 + row]; }
    /// The upper three entries of a column: an axis for 0..2, the translation for 3.
    constexpr Vec3 Column(int column) const { return {At(0, column), At(1, column), At(2, column)}; }
    constexpr Vec3 Translation() const { return Column(3); }

    Mat4 operator*(const Mat4& other) const;
    Vec4 operator*(Vec4 vector) const;
    constexpr bool operator==(const Mat4&) const = default;

    /// Applies an affine matrix to a point.
    Vec3 Point(Vec3 point) const;
    /// Applies the matrix without its translation.
    Vec3 Vector(Vec3 vector) const;
    /// Applies any matrix to a point and divides by w.
    Vec3 ProjectPoint(Vec3 point) const;
    /// All zeros when the matrix is singular.
    Mat4 Inverse() const;
    Mat4 Transposed() const;
};

inline constexpr Mat4 Mat4::Identity{};

/// An axis-aligned rectangle, given by its lowest corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static constexpr Rect FromCorners(Vec2 low, Vec2 high) { return {low.x, low.y, high.x - low.x, high.y - low.y}; }
    static constexpr Rect FromCenter(Vec2 center, Vec2 size) {
        return FromCorners(center - size / 2, center + size / 2);
    }

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return Min() + Size() / 2; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const Rect&) const = default;

    /// The low edges are inside and the high ones outside.
    bool Contains(Vec2 point) const;
    bool Overlaps(const Rect& other) const { return !Intersection(other).IsEmpty(); }
    /// Empty when the two do not meet.
    Rect Intersection(const Rect& other) const;
    Rect Union(const Rect& other) const;
};

/// A half line. Distances along it are lengths only if `direction` is a unit vector.
struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::Forward;

    constexpr Vec3 At(float distance) const { return origin + direction * distance; }
    /// The distance to the plane through `point`; none when it is parallel or behind.
    std::optional<float> HitPlane(Vec3 normal, Vec3 point) const;
};

/// An axis-aligned box.
struct Bounds {
    Vec3 center;
    Vec3 extents;  ///< Half the size.

    static constexpr Bounds FromCorners(Vec3 low, Vec3 high) { return {(low + high) / 2, (high - low) / 2}; }
    static constexpr Bounds FromSize(Vec3 middle, Vec3 size) { return {middle, size / 2}; }

    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    constexpr Vec3 Size() const { return extents * 2; }
    constexpr bool operator==(const Bounds&) const = default;

    /// Grows the box to hold the point.
    void Include(Vec3 point);
    void Include(const Bounds& other);
    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    Vec3 ClosestPoint(Vec3 point) const { return Vec3::Min(Vec3::Max(point, Min()), Max()); }
    /// The smallest axis-aligned box around this one once an affine matrix has moved it.
    Bounds Transformed(const Mat4& matrix) const;
};

}  // namespace vorlane
