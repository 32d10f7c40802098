/*
 * Ties cameras to a shared roster and converts points between world, viewport and screen space.
 * Sizes flow from PixelRect through Aspect into HalfSizeAt, on which the projection matrix, the
 * viewport conversions and the perspective rays rest, so they agree on what is visible. Screen
 * conversions only add pixel scaling on top of the viewport ones.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/Screen.h"
#include "engine/internal/Roster.h"

namespace vorlane {

Ref<Camera> Camera::Main() {
    for (Camera* camera : Roster<Camera>::Get().Members()) {
        if (camera->isMain) return camera;
    }
    return nullptr;
}

void Camera::OnEnable() {
    Roster<Camera>::Get().Add(this);
}

void Camera::OnDisable() {
    Roster<Camera>::Get().Remove(this);
}

Rect Camera::PixelRect() const {
    const auto width = static_cast<float>(targetTexture ? targetTexture->Width() : Screen::Width());
    const auto height = static_cast<float>(targetTexture ? targetTexture->Height() : Screen::Height());
    return {viewport.x * width, viewport.y * height, viewport.width * width, viewport.height * height};
}

float Camera::Aspect() const {
    const Rect pixels = PixelRect();
    return pixels.IsEmpty() ? 1 : pixels.width / pixels.height;
}

Mat4 Camera::ViewMatrix() const {
    // Translation applies first, so the inverse rotation turns the world about the camera rather
    // than about the world's origin.
    return Mat4::Rotate(node->Rotation().Inverse()) * Mat4::Translate(-node->Position());
}

Mat4 Camera::ProjectionMatrix() const {
    const Vec2 half = HalfSizeAt(1);
    const float range = farClip - nearClip;
    Mat4 matrix;
    matrix.At(0, 0) = 1 / half.x;
    matrix.At(1, 1) = 1 / half.y;
    if (orthographic) {
        matrix.At(2, 2) = 2 / range;
        matrix.At(2, 3) = -(farClip + nearClip) / range;
    } else {
        matrix.At(2, 2) = (farClip + nearClip) / range;
        matrix.At(2, 3) = -2 * farClip * nearClip / range;
        // Copies z into w, so the divide maps nearClip to -1 and farClip to 1. With clips 1 and 3,
        // z = 3 gives (2 * 3 - 3) / 3 = 1.
        matrix.At(3, 2) = 1;
        matrix.At(3, 3) = 0;
    }
    return matrix;
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
    const Vec3 seen = node->DirectionToLocal(world - node->Position());
    const Vec2 half = HalfSizeAt(seen.z);
    // A perspective view has no size in the camera's own plane, so the centre stands in for a
    // division by zero.
    if (half.y == 0) return {0.5f, 0.5f, seen.z};
    return {0.5f + seen.x / (2 * half.x), 0.5f + seen.y / (2 * half.y), seen.z};
}

Vec3 Camera::ViewportToWorld(Vec3 point) const {
    const Vec2 across = (point.XY() * 2 - Vec2::One) * HalfSizeAt(point.z);
    return node->Position() + node->DirectionToWorld({across, point.z});
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Vec3 point = WorldToViewport(world);
    const Rect pixels = PixelRect();
    return {pixels.Min() + point.XY() * pixels.Size(), point.z};
}

Vec3 Camera::ScreenToWorld(Vec3 point) const {
    return ViewportToWorld({ScreenToViewport(point.XY()), point.z});
}

Ray Camera::ViewportRay(Vec2 point) const {
    const Vec2 slope = orthographic ? Vec2::Zero : (point * 2 - Vec2::One) * HalfSizeAt(1);
    return {ViewportToWorld({point, nearClip}), node->DirectionToWorld(Vec3(slope, 1).Normalized())};
}

Vec2 Camera::HalfSizeAt(float distance) const {
    const float height = orthographic ? orthographicSize : distance * std::tan(fieldOfView * Math::kDegToRad / 2);
    const float aspect = Aspect();
    // Holds the width and grows the height: with height 5, aspect 1 and narrowestAspect 1.5, the
    // halves become 7.5 by 7.5.
    if (aspect > 0 && aspect < narrowestAspect) return {height * narrowestAspect, height * narrowestAspect / aspect};
    return {height * aspect, height};
}

Vec2 Camera::ScreenToViewport(Vec2 point) const {
    const Rect pixels = PixelRect();
    if (pixels.IsEmpty()) return {};
    return {(point.x - pixels.x) / pixels.width, (point.y - pixels.y) / pixels.height};
}

}  // namespace vorlane
