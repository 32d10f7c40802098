/*
 * Checks that sprites packed into sheets on demand keep the pixels of the full atlas page. PixelOf
 * reads a sprite from the sheet it is in now, PagePixelOf reads the same spot from the page's PNG,
 * and the tests compare the two or compare captured frames. The fixture opens an offscreen device
 * for each test, Show puts a sprite under the UI root, and DrawFor steps frames so that sheets are
 * filled, sent to the device or shrunk.
 */
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/app/App.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "support/WidgetTest.h"
#include "widgets/Atlas.h"
#include "widgets/DrawOrder.h"
#include "widgets/Sprite.h"
#include "widgets/UiEffect.h"

namespace vorlane {
namespace {

// Two pictures of the page that a battle draws, which the device never holds whole.
constexpr const char* kFirst = "icon_star_001";
constexpr const char* kSecond = "ui_tab_on";

/// The page as the sprite builder wrote it, read whole.
const Texture& WholePage() {
    // Static, so the PNG is decoded once for all the tests that read it.
    static const TexturePtr page = Texture::LoadPng(Resources::Folder() / "Atlases/page0.png");
    return *page;
}

/// A sprite's pixel, from its top left, as its picture holds it.
Color32 PixelOf(const AtlasSprite& sprite, int x, int y) {
    const Texture& picture = *sprite.Page();
    const Rect uv = sprite.Uv();
    // The half rounds to the nearest pixel: a product of 63.9999 would otherwise be cut to 63
    // instead of 64.
    const int left = static_cast<int>(uv.x * static_cast<float>(picture.Width()) + 0.5f);
    const int bottom = static_cast<int>(uv.y * static_cast<float>(picture.Height()) + 0.5f);
    // Texture rows count from the bottom, while `y` counts from the sprite's top. In a sprite 10
    // pixels high, y = 0 reads row bottom + 9 and y = 9 reads row bottom.
    return picture.GetPixel(left + x, bottom + static_cast<int>(sprite.pixels.height) - 1 - y);
}

Color32 PagePixelOf(const AtlasSprite& sprite, int x, int y) {
    // `pixels` is measured from the page's top, so the row is turned over here too: on a page 1024
    // high, a sprite at 100 has its top row at 923.
    return WholePage().GetPixel(static_cast<int>(sprite.pixels.x) + x,
                                WholePage().Height() - 1 - static_cast<int>(sprite.pixels.y) - y);
}

class AtlasTest : public WidgetTest {
protected:
    AtlasTest() {
        // The tests' pixel positions, such as 719 for the last row, hold for this size only.
        Screen::SetSize(1280, 720);
        Graphics::OpenOffscreen();
    }
    ~AtlasTest() override { Graphics::Close(); }

    Ref<Sprite> Show(const char* name, Vec2 at) {
        const Ref<Sprite> sprite = root->AddChild(name)->Add<Sprite>();
        sprite->SetSprite(name);
        sprite->SetSize(Atlas::FindSprite(name)->NativeSize());
        sprite->node->SetLocalPosition({at.x, at.y, 0});
        return sprite;
    }
    /// The same part of the whole page, drawn as a plain picture.
    Ref<TextureWidget> ShowFromPage(const AtlasSprite& sprite, Vec2 at) {
        static const TexturePtr page = Texture::LoadPng(Resources::Folder() / "Atlases/page0.png");
        const Ref<TextureWidget> widget = root->AddChild("Whole")->Add<TextureWidget>();
        widget->SetTexture(page);
        const auto width = static_cast<float>(page->Width());
        const auto height = static_cast<float>(page->Height());
        // The v axis runs upwards, so the rectangle starts at the sprite's lower edge. On a page
        // 1000 high, a sprite 50 high at 100 ends at 150, which gives v from 0.85 to 0.9.
        widget->uvRect = {sprite.pixels.x / width, 1 - sprite.pixels.Max().y / height, sprite.pixels.width / width,
                          sprite.pixels.height / height};
        widget->SetSize(sprite.NativeSize());
        widget->node->SetLocalPosition({at.x, at.y, 0});
        return widget;
    }

    static void DrawFor(double seconds) {
        // Runs whole frames until the time is reached or passed: with frames of 0.03 seconds, 0.1
        // seconds takes 4.
        for (double passed = 0; passed < seconds; passed += App::FrameSeconds()) App::StepFrame(true);
    }
};

TEST_F(AtlasTest, TheBattlesPageGivesTheDeviceOnlyWhatIsDrawnWithTheSamePixels) {
    const AtlasSprite& first = *Atlas::FindSprite(kFirst);
    const AtlasSprite& second = *Atlas::FindSprite(kSecond);
    // A piece index of 0 or more marks a sprite that is packed by itself; the test of many pieces
    // picks its sprites by the same rule.
    ASSERT_GE(first.piece, 0);
    ASSERT_GE(second.piece, 0);

    // A third of the page, at most, for two pictures.
    const Texture& sheet = *first.Page();
    EXPECT_LE(std::size_t{3} * sheet.Width() * sheet.Height(),
              static_cast<std::size_t>(WholePage().Width()) * WholePage().Height());
    EXPECT_FALSE(sheet.HoldsBytes());
    for (const AtlasSprite* sprite : {&first, &second}) {
        const int width = static_cast<int>(sprite->pixels.width);
        const int height = static_cast<int>(sprite->pixels.height);
        // Three corners reveal a shift by a single pixel, and the point a third of the way down
        // reveals a picture that is upside down.
        for (const auto [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width / 2, height / 3}}) {
            EXPECT_EQ(PixelOf(*sprite, x, y), PagePixelOf(*sprite, x, y)) << sprite->name << " at " << x << ", " << y;
        }
    }
}

TEST_F(AtlasTest, ASpriteFirstDrawnOnceTheSheetIsOnTheDeviceLooksAsOnThePage) {
    const AtlasSprite& second = *Atlas::FindSprite(kSecond);
    Show(kFirst, {-300, 0});
    DrawFor(0.2);
    // The premise of the test: the sheet must be on the device before the second sprite is first
    // drawn, so that its pixels have to reach a sheet already there.
    ASSERT_TRUE(Atlas::FindSprite(kFirst)->Page()->OnDevice());

    // Beside it, the same part of the whole page as a plain picture: the two must look alike to the pixel.
    Show(kSecond, {-100, 0});
    ShowFromPage(second, {200, 0});
    DrawFor(0.2);
    const TexturePtr shot = Graphics::Capture();
    const Vec2 size = second.NativeSize();
    int compared = 0;
    // Two pixels along the border are left out, and every third one is compared within it.
    for (int y = 2; y < static_cast<int>(size.y) - 2; y += 3) {
        for (int x = 2; x < static_cast<int>(size.x) - 2; x += 3) {
            // Turns a pixel of the sprite into one of the window. For a sprite of 40 x 40 and x =
            // y = 2, At(-118, 18) gives (522, 342), which is row 377 of the capture, counted from
            // the bottom.
            const Vec2 drawn = At(-100 - size.x / 2 + static_cast<float>(x), size.y / 2 - static_cast<float>(y));
            const Color32 packed = shot->GetPixel(static_cast<int>(drawn.x), 719 - static_cast<int>(drawn.y));
            // The plain picture stands at 200 and the sprite at -100, hence 300 pixels further
            // right.
            const Color32 page = shot->GetPixel(static_cast<int>(drawn.x) + 300, 719 - static_cast<int>(drawn.y));
            ASSERT_NEAR(packed.r, page.r, 1) << x << ", " << y;
            ASSERT_NEAR(packed.g, page.g, 1) << x << ", " << y;
            ASSERT_NEAR(packed.b, page.b, 1) << x << ", " << y;
            ++compared;
        }
    }
    // A tiny sprite would let the loops run a few times or not at all, and the test would pass on
    // nothing.
    EXPECT_GT(compared, 20);
}

// A sprite marked plain is opaque white on its page, so that painting its tint alone, without reading the page, looks
// the same: a full-screen dimmer of it takes no texture, and shows its tint over what lies under it.
TEST_F(AtlasTest, APlainSpriteIsOpaqueWhiteAndPaintsItsTintWithoutItsPage) {
    int plain = 0;
    for (const Atlas* atlas : Atlas::All()) {
        for (const std::string& name : atlas->spriteNames) {
            const AtlasSprite& sprite = *Atlas::FindSprite(name);
            if (!sprite.plain) continue;
            ++plain;
            for (int y = 0; y < static_cast<int>(sprite.pixels.height); ++y) {
                for (int x = 0; x < static_cast<int>(sprite.pixels.width); ++x) {
                    ASSERT_EQ(PagePixelOf(sprite, x, y), Color32(255, 255, 255, 255))
                        << name << " at " << x << ", " << y;
                }
            }
        }
    }
    ASSERT_TRUE(Atlas::FindSprite("ui_white")->plain);
    // Together with the line above, this makes ui_white the only plain sprite. Marking another one
    // must change this count.
    EXPECT_EQ(plain, 1);

    const Ref<Sprite> dim = Show("ui_white", {0, 0});
    // Larger than the 1280 x 720 window on both axes, so it covers the corners that are read
    // below.
    dim->SetSize({2000, 1000});
    dim->SetColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
    DrawList2D list;
    PaintWidgets(list);
    ASSERT_EQ(list.Batches().size(), 1U);
    EXPECT_EQ(list.Batches()[0].picture, nullptr);
    EXPECT_TRUE(list.Batches()[0].large);

    // Opaque this time, so that nothing beneath mixes in and the expected bytes follow from the
    // tint: 0.2 x 255 = 51, 0.4 x 255 = 102 and 0.6 x 255 = 153.
    dim->SetColor(Color(0.2f, 0.4f, 0.6f));
    DrawFor(0.2);
    const TexturePtr shot = Graphics::Capture();
    for (const auto [x, y] : {std::pair{0, 0}, {640, 360}, {1279, 719}}) {
        const Color32 pixel = shot->GetPixel(x, y);
        EXPECT_NEAR(pixel.r, 51, 1) << x << ", " << y;
        EXPECT_NEAR(pixel.g, 102, 1) << x << ", " << y;
        EXPECT_NEAR(pixel.b, 153, 1) << x << ", " << y;
    }
}

// The level-up burst's glow, rays and ring are drawn as the triangles that hold all of each picture that is not clear:
// the screen shows the same pixels as with their whole quads, in a square box and a wide one.
TEST_F(AtlasTest, AnEffectDrawnWithinItsPicturesReachLooksAsDrawnWhole) {
    const char* const reaching[] = {"ui_rays", "ui_halo"};
    for (const char* name : reaching) ASSERT_FALSE(Atlas::FindSprite(name)->reach.empty()) << name;
    const auto shot = [&](Vec2 size, float seconds, bool whole) {
        std::vector<std::vector<Vec2>> kept;
        for (const char* name : reaching) {
            auto& sprite = const_cast<AtlasSprite&>(*Atlas::FindSprite(name));
            // An empty reach makes the sprite draw as its whole quad. This changes the atlas's own
            // entry, which other draws use too, so the old value is kept for putting back.
            kept.push_back(whole ? std::exchange(sprite.reach, {}) : sprite.reach);
        }
        const Ref<UiEffect> effect = root->AddChild("Burst")->Add<UiEffect>();
        effect->SetRecipe("hud_level_up");
        effect->SetSize(size);
        effect->Play();
        DrawFor(seconds);
        // Held at that pose.
        effect->speed = 0;
        DrawFor(0.1);
        const TexturePtr picture = Graphics::Capture();
        // Removed before the next shot, which would otherwise show two bursts.
        effect->node->Destroy();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const_cast<AtlasSprite&>(*Atlas::FindSprite(reaching[i])).reach = std::move(kept[i]);
        }
        return picture;
    };
    // Each box has its own moment of the effect, and both shots of a pair use the same one, so
    // that they hold the same pose.
    for (const auto& [size, seconds] : {std::pair(Vec2(320, 320), 0.2f), std::pair(Vec2(600, 200), 1.0f)}) {
        const TexturePtr within = shot(size, seconds, false);
        const TexturePtr whole = shot(size, seconds, true);
        int lit = 0;
        for (int y = 0; y < 720; y += 2) {
            for (int x = 0; x < 1280; x += 2) {
                const Color32 a = within->GetPixel(x, y);
                const Color32 b = whole->GetPixel(x, y);
                ASSERT_NEAR(a.r, b.r, 1) << x << ", " << y;
                ASSERT_NEAR(a.g, b.g, 1) << x << ", " << y;
                ASSERT_NEAR(a.b, b.b, 1) << x << ", " << y;
                // Counts the samples that are visibly lit. Two black screens would agree at every
                // pixel, so the check after the loops asks for more than 2000 of the 230400
                // samples.
                lit += b.r > 8;
            }
        }
        EXPECT_GT(lit, 2000) << size.x;
    }
}

TEST_F(AtlasTest, PiecesUndrawnForAWhileLeaveAndTheSheetsShrink) {
    Show(kFirst, {-300, 0});
    const Ref<Sprite> second = Show(kSecond, {0, 0});
    DrawFor(1);
    const Texture* before = Atlas::FindSprite(kFirst)->Page();
    // The height is copied now, because the sheet may be replaced while the frames below run;
    // `before` is not read after that.
    const int rowsBefore = before->Height();

    second->node->SetActive(false);
    DrawFor(30);
    const Texture* after = Atlas::FindSprite(kFirst)->Page();
    EXPECT_LT(after->Height(), rowsBefore);
    // The first sprite was drawn all along. Its place in the sheet is asked for again here, so the
    // check holds even if shrinking moved it.
    EXPECT_EQ(PixelOf(*Atlas::FindSprite(kFirst), 3, 3), PagePixelOf(*Atlas::FindSprite(kFirst), 3, 3));

    // Drawn again, it is read again.
    second->node->SetActive(true);
    DrawFor(1);
    EXPECT_EQ(PixelOf(*Atlas::FindSprite(kSecond), 5, 5), PagePixelOf(*Atlas::FindSprite(kSecond), 5, 5));
}

// Pieces of every size, packed in the order they are first drawn, each keep their own pixels: none lies over another.
TEST_F(AtlasTest, ManyPiecesOfMixedSizesShareASheetWithoutOverlapping) {
    std::vector<const AtlasSprite*> shown;
    for (const Atlas* atlas : Atlas::All()) {
        for (const std::string& name : atlas->spriteNames) {
            const AtlasSprite* sprite = Atlas::FindSprite(name);
            // At most 160 pieces, none higher than 200 pixels.
            if (sprite->piece >= 0 && shown.size() < 160 && sprite->pixels.height <= 200) shown.push_back(sprite);
        }
    }
    ASSERT_GE(shown.size(), 100U);
    // All lie on the same spot of the screen, which does no harm: the sheet is compared, not the
    // screen, and being drawn is what brings a piece in.
    for (const AtlasSprite* sprite : shown) Show(sprite->name.c_str(), {0, 0});
    DrawFor(0.2);

    for (const AtlasSprite* sprite : shown) {
        const int width = static_cast<int>(sprite->pixels.width);
        const int height = static_cast<int>(sprite->pixels.height);
        // Opposite corners, the middle and points along three edges, since a neighbour packed too
        // close would first spoil the rim.
        for (const auto [x, y] : {std::pair{0, 0},
                                  {width - 1, height - 1},
                                  {width / 2, height / 2},
                                  {width / 3, 0},
                                  {0, height / 3},
                                  {width - 1, height / 2}}) {
            ASSERT_EQ(PixelOf(*sprite, x, y), PagePixelOf(*sprite, x, y)) << sprite->name << " at " << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace vorlane
