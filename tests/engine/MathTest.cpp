/*
 * Checks the rotation, matrix, vector and noise maths against values worked out by hand and
 * against each other. Each test stands alone and shares no state. Results that pass through
 * rounding are compared within a tolerance, while fallback answers for degenerate input are
 * compared exactly.
 */
#include "engine/Math.h"

#include "support/EngineTest.h"

namespace vorlane {
namespace {

TEST(MathTest, TurnsAreLeftHandedAndEulerOrderIsZXY) {
    EXPECT_THAT(Quat::Euler(0, 45, 0) * Vec3(1, 0, 2), IsNear({0.70711F * 3, 0, 0.70711F}));
    EXPECT_THAT(Quat::AngleAxis(90, Vec3::Right) * Vec3::Forward, IsNear(Vec3::Down));
    // Roll takes Right to Up, pitch takes Up to Forward, and yaw takes Forward back to Right;
    // another order ends elsewhere.
    EXPECT_THAT(Quat::Euler(90, 90, 90) * Vec3::Right, IsNear(Vec3::Right));
    EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward, Vec3::Right, Vec3::Up), 90, 1e-3);
}

TEST(MathTest, EveryFormOfARotationAgrees) {
    // The angles must be in the form EulerAngles gives back, so 350 rather than -10. At a pitch of
    // 90 yaw and roll turn about the same line, and the whole turn is expected as yaw.
    for (const Vec3 angles : {Vec3{10, 20, 30}, {350, 181, 0}, {0, 179, 179}, {80, 0, 200}, {90, 40, 0}, {0, 0, 0}}) {
        const Quat rotation = Quat::Euler(angles);
        EXPECT_THAT(rotation.EulerAngles(), IsNear(angles));
        EXPECT_LT(Quat::Angle(Quat::Look(rotation * Vec3::Forward, rotation * Vec3::Up), rotation), 0.01);

        const Mat4 matrix = Mat4::TRS({1, 2, 3}, rotation, {2, -1, 4});
        const Vec3 moved = matrix.Point({1, 1, 1});
        EXPECT_THAT(moved, IsNear(Vec3{1, 2, 3} + rotation * Vec3{2, -1, 4}));
        EXPECT_THAT(matrix.Inverse().Point(moved), IsNear({1, 1, 1}));
    }
}

TEST(MathTest, DegenerateInputsGiveUsableAnswers) {
    EXPECT_EQ(Vec3(1e-5F, 0, 0).Normalized(), Vec3::Zero);
    EXPECT_EQ(Quat::Look(Vec3::Zero), Quat::Identity);
    EXPECT_THAT(Quat::Look(Vec3::Down) * Vec3::Forward, IsNear(Vec3::Down));
    EXPECT_THAT(Quat::FromTo(Vec3::Right, Vec3::Left) * Vec3::Right, IsNear(Vec3::Left));
    EXPECT_EQ(Vec3::MoveTowards(Vec3::One, Vec3::One, -1), Vec3::One);
    // A flattened axis cannot be undone, and the inverse then sends even the intact axes to zero.
    EXPECT_EQ(Mat4::Scale({1, 0, 1}).Inverse().Point(Vec3::One), Vec3::Zero);
    EXPECT_FALSE(Ray(Vec3::Up, Vec3::Right).HitPlane(Vec3::Up, Vec3::Zero));
}

TEST(MathTest, InterpolationTakesTheShortWayAndArrives) {
    // The short way from 340 to 60 is 80 degrees through 0; three quarters of it is 60, and 340 +
    // 60 wraps to 40.
    const Quat between = Quat::Slerp(Quat::Euler(0, 340, 0), Quat::Euler(0, 60, 0), 0.75F);
    EXPECT_THAT(between.EulerAngles(), IsNear({0, 40, 0}));
    EXPECT_EQ(Math::DeltaAngle(350, 10), 20);

    Vec3 position;
    Vec3 velocity;
    // The velocity carries over between calls. 200 steps of 0.02 make 4 seconds, ample for a
    // smoothing time of 0.3, and no step may overshoot.
    for (int i = 0; i < 200; ++i) {
        position = Vec3::SmoothDamp(position, {5, 0, 0}, velocity, 0.3F, 0.02F);
        ASSERT_LE(position.x, 5);
    }
    EXPECT_THAT(position, IsNear({5, 0, 0}));
}

}  // namespace
TEST(MathTest, NoiseIsSmoothHalfAtTheLatticeAndRepeatsEvery65536Cells) {
    for (const float x : {0.0F, 3.0F, -7.0F, 65535.0F}) EXPECT_FLOAT_EQ(Math::Noise(x, 12), 0.5F) << x;
    float least = 1;
    float most = 0;
    for (int step = 0; step < 4000; ++step) {
        // Sixty-fourths, which stay exact 65536 cells on.
        const float x = -30 + static_cast<float>(step) / 64;
        const float y = 0.37F * static_cast<float>(step % 13);
        const float here = Math::Noise(x, y);
        least = std::min(least, here);
        most = std::max(most, here);
        EXPECT_NEAR(Math::Noise(x + 1.0F / 512, y), here, 0.02F) << x << " " << y;
        EXPECT_FLOAT_EQ(Math::Noise(x + 65536, y), here) << x << " " << y;
    }
    // The whole range is used, and never left.
    EXPECT_GE(least, 0);
    EXPECT_LE(most, 1);
    EXPECT_LT(least, 0.3F);
    EXPECT_GT(most, 0.7F);
    EXPECT_EQ(Math::Noise(std::nanf(""), 1), 0.5F);
}

}  // namespace vorlane
