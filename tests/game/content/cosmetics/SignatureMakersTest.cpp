/*
 * Reads back the pixels of the textures that CostumeSignatureFx draws for itself, and checks that
 * its shared materials are made once and then reused.
 */
#include "engine/render/Texture.h"
#include "game/content/cosmetics/CostumeSignatureFx.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

using Sig = CostumeSignatureFx;
using SignatureMakersTest = EngineTest;

TEST_F(SignatureMakersTest, TheDotTheRingAndTheTrailAreDrawnInAlphaAlone) {
    const TexturePtr dot = Sig::Tex(32, false);
    // The centre of a 32-pixel texture falls between pixels 15 and 16, so the brightest pixel may
    // stay a little under 255.
    EXPECT_GE(dot->GetPixel(15, 16).a, 240);
    EXPECT_EQ(dot->GetPixel(0, 0).a, 0);
    EXPECT_EQ(dot->GetPixel(15, 16).r, 255);

    const TexturePtr ring = Sig::Tex(64, true);
    int peak = 0;
    float peakRadius = 0;
    for (int x = 32; x < 64; ++x) {
        // Maps the pixel's centre to -1..1. Row 32 lies 1/64 off the middle, which is the 1 / (64
        // * 64) added under the root below.
        const float u = (static_cast<float>(x) + 0.5F) / 64 * 2 - 1;
        const float r = std::sqrt(u * u + 1.0F / (64 * 64));
        const int alpha = ring->GetPixel(x, 32).a;
        if (r <= 0.68F || r >= 0.96F) EXPECT_EQ(alpha, 0) << r;
        if (alpha > peak) {
            peak = alpha;
            peakRadius = r;
        }
    }
    EXPECT_NEAR(peakRadius, 0.82F, 0.02F);

    Shader::Define("Particles/Unlit", Shader::Glow());
    const MaterialPtr trail = Sig::TrailMat();
    ASSERT_TRUE(trail);
    EXPECT_EQ(trail, Sig::TrailMat()) << "made once";
    const TexturePtr strip = trail->baseMap;
    // Rows 7 and 8 lie on either side of the strip's middle, rows 0 and 15 at its edges: the trail
    // is solid along its centre and fades outwards.
    EXPECT_GE(strip->GetPixel(10, 7).a, 240);
    EXPECT_GE(strip->GetPixel(10, 8).a, 240);
    EXPECT_LE(strip->GetPixel(10, 0).a, 15);
    EXPECT_LE(strip->GetPixel(10, 15).a, 15);
}

TEST_F(SignatureMakersTest, TheFlameIsTriedOnceAndNamedAfterItsSource) {
    Shader::Define("ZR/FlameReal", Shader::Glow());
    const MaterialPtr flame = Sig::FlameMat();
    ASSERT_TRUE(flame);
    EXPECT_EQ(flame->name, "SigFx_FlameReal(rt)");
    EXPECT_EQ(Sig::FlameMat(), flame);
}

}  // namespace
}  // namespace vorlane
