/*
 * Checks that a camera's projections undo each other and agree with its matrices in perspective
 * and orthographic, then pins screen positions and depth to hand-worked values.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(Camera, ProjectsBothWaysAndAgreesWithItsMatrices) {
    const Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
    camera->node->SetLocalPose({3, 10, -10}, Quat::Euler(45, 20, 0), Vec3::One * 3);
    camera->viewport = {0.1f, 0, 0.8f, 1};
    const Vec3 point{6, 1, 2};
    for (const bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        const Vec3 seen = camera->WorldToViewport(point);
        const Vec3 clip = (camera->ProjectionMatrix() * camera->ViewMatrix()).ProjectPoint(point);
        // Viewport coordinates run from 0 to 1 and clip ones from -1 to 1, so 0.5 must become 0.
        EXPECT_LT(Vec2::Distance(seen.XY() * 2 - Vec2::One, clip.XY()), 1e-4);
        EXPECT_LT(Vec3::Distance(camera->ViewportToWorld(seen), point), 1e-3);
        EXPECT_LT(Vec3::Distance(camera->ScreenToWorld(camera->WorldToScreen(point)), point), 1e-3);

        const Ray ray = camera->ViewportRay(seen.XY());
        // The level plane passes through the point, so the ray must meet it there.
        EXPECT_LT(Vec3::Distance(ray.At(ray.HitPlane(Vec3::Up, point).value()), point), 1e-3);
    }
}

TEST(Camera, SeesRightAsRightAndGivesNegativeDepthBehind) {
    const Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
    camera->fieldOfView = 90;
    const Vec3 ahead = camera->WorldToScreen({5, 10, 10});
    // At depth 10, 90 degrees reach 10 units up, the top edge at 720; 5 units right are half of
    // 360 pixels.
    EXPECT_NEAR(ahead.x, 640 + 180, 0.01);
    EXPECT_NEAR(ahead.y, 720, 0.01);
    EXPECT_EQ(camera->WorldToViewport({0, 0, -4}).z, -4);
}

}  // namespace
}  // namespace vorlane
