#include "engine/render/Graphics.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/ScopeGuard.h"
#include "engine/FrameLoop.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/GroundRenderer.h"
#include "engine/render/LayerTiles.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

constexpr int kSide = 100;
const Color32 kBackground = Color::Blue;

/// A 16 by 16 picture whose every pixel differs in colour and alpha, so that any misplaced read shows.
void PaintGradient(Texture& picture) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            picture.SetPixel(x, y,
                             {static_cast<std::uint8_t>(x * 16 + y), static_cast<std::uint8_t>(255 - y * 16), 200,
                              static_cast<std::uint8_t>(100 + x * 10)});
        }
    }
}

/// Whether two pictures hold the same colour in every pixel of the first `width` x `height` (alpha aside), naming the
/// first pixel where they differ.
::testing::AssertionResult SameColours(const TexturePtr& a, const TexturePtr& b, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color32 p = a->GetPixel(x, y);
            const Color32 q = b->GetPixel(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) {
                return ::testing::AssertionFailure()
                       << "at " << x << ", " << y << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b)
                       << " beside " << int(q.r) << " " << int(q.g) << " " << int(q.b);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

/// Two units wide, facing -z.
MeshPtr Square(std::uint8_t glow = 0) {
    std::vector<MeshVertex> vertices;
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
        vertices.push_back({.position = corner, .normal = Vec3::Back, .glow = glow});
    }
    return std::make_shared<Mesh>(vertices, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

MaterialPtr Plain(Color color, const Shader& shader = Shader::Unlit()) {
    auto material = std::make_shared<Material>(shader);
    material->SetColor("_BaseColor", color);
    return material;
}

/// Looks at the origin from -z, ten pixels to the unit. The engine's run ends with each test, and with it what the
/// test put in the world.
class GraphicsTest : public EngineTest {
protected:
    GraphicsTest() {
        Screen::SetSize(kSide, kSide);
        Graphics::OpenOffscreen();
        // Where a test's frame is to show the halo added all over, its glowing veil marks it so; the halo read back
        // would leave out the black, as `TheHaloReadBackIsAddedOnlyWhereItHoldsLightAndLooksAsIfAddedAllOver` shows.
        Graphics::Settings().haloReadBack = false;
        camera->orthographic = true;
        camera->backgroundColor = Color::Blue;
        camera->node->SetPosition({0, 0, -10});
    }
    ~GraphicsTest() override {
        // An overlay reads the test's own locals.
        Graphics::SetOverlay({});
        Graphics::Settings().haloReadBack = true;
        Graphics::Close();
    }

    static Color32 Pixel(int x = 50, int y = 50) {
        Graphics::DrawFrame(kSide, kSide);
        return Graphics::Capture()->GetPixel(x, y);
    }
    static Ref<MeshRenderer> Show(MaterialPtr material, Vec3 position = {}) {
        const Ref<MeshRenderer> renderer = Node::Create("Square")->Add<MeshRenderer>(Square(), std::move(material));
        renderer->node->SetPosition(position);
        return renderer;
    }

    Ref<Camera> camera = Node::Create("Camera")->Add<Camera>();
};

// Reading the window's pixels asks the driver for the window, as drawing does: it happens inside the hold, and a window
// that has gone gives no picture rather than the display's error.
TEST_F(GraphicsTest, ACaptureTakesTheScreenHoldAsAFrameDoes) {
    int held = 0;
    int released = 0;
    bool there = true;
    Graphics::SetScreenHold(
        [&] {
            ++held;
            return there;
        },
        [&] { ++released; });
    const ScopeGuard unhold([] { Graphics::SetScreenHold(nullptr, nullptr); });
    Show(Plain(Color::Red));

    Graphics::DrawFrame(kSide, kSide);
    EXPECT_EQ(std::pair(held, released), std::pair(1, 1));
    const TexturePtr picture = Graphics::Capture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetPixel(50, 50), Color32(Color::Red));
    EXPECT_EQ(std::pair(held, released), std::pair(2, 2));

    there = false;
    EXPECT_FALSE(Graphics::Capture());
    EXPECT_EQ(std::pair(held, released), std::pair(3, 2));
}

// The hold is taken just before the frame draws on the screen, and a frame that leaves the screen as it was does not
// take it.
TEST_F(GraphicsTest, AFrameHoldsTheScreenOnlyToDrawOnIt) {
    int held = 0;
    Graphics::SetScreenHold(
        [&] {
            ++held;
            return true;
        },
        [] {});
    const ScopeGuard unhold([] { Graphics::SetScreenHold(nullptr, nullptr); });
    Show(Plain(Color::Red));
    Graphics::SetOverlay([](DrawList2D& list) {
        list.AddRect({}, {{0, 0}, {kSide, kSide}}, {}, Color::Black);
        list.AddRect({}, {{10, 10}, {30, 30}}, {}, Color::White);
    });
    Graphics::DrawFrame(kSide, kSide);
    EXPECT_EQ(held, 1);

    Graphics::Settings().sceneHidden = true;
    const ScopeGuard shown([] { Graphics::Settings().sceneHidden = false; });
    Graphics::DrawFrame(kSide, kSide);
    EXPECT_EQ(held, 2);
    Graphics::DrawFrame(kSide, kSide);
    ASSERT_TRUE(Graphics::FrameUnchanged());
    EXPECT_EQ(held, 2) << "an unchanged frame held the window";
    EXPECT_EQ(Graphics::Capture()->GetPixel(20, 20), Color32(Color::White));
}

// A frame that finds the window gone shows nothing of what it drew for the screen, so the next one, with the window
// back, shows it even where nothing changed since.
TEST_F(GraphicsTest, AFrameAfterOneThatFoundTheWindowGoneShowsWhatThatOneDrew) {
    bool there = true;
    Graphics::SetScreenHold([&] { return there; }, [] {});
    const ScopeGuard unhold([] { Graphics::SetScreenHold(nullptr, nullptr); });
    Color inside = Color::White;
    Graphics::SetOverlay([&](DrawList2D& list) {
        list.AddRect({}, {{0, 0}, {kSide, kSide}}, {}, Color::Black);
        list.AddRect({}, {{10, 10}, {30, 30}}, {}, inside);
    });
    Graphics::Settings().sceneHidden = true;
    const ScopeGuard shown([] { Graphics::Settings().sceneHidden = false; });
    Graphics::DrawFrame(kSide, kSide);
    ASSERT_EQ(Graphics::Capture()->GetPixel(20, 20), Color32(Color::White));

    there = false;
    inside = Color::Green;
    Graphics::DrawFrame(kSide, kSide);
    there = true;
    Graphics::DrawFrame(kSide, kSide);
    EXPECT_FALSE(Graphics::FrameUnchanged());
    EXPECT_EQ(Graphics::Capture()->GetPixel(20, 20), Color32(Color::Green));
}

TEST_F(GraphicsTest, DrawsFrontFacesEvenMirroredAndCullsWhatTheCameraCannotSee) {
    const Ref<MeshRenderer> square = Show(Plain(Color::Red), {3, 3, 0});
    Show(Plain(Color::Red), {30, 0, 0});
    EXPECT_EQ(Pixel(80, 80), Color32(Color::Red));
    EXPECT_EQ(Graphics::Statistics().renderersCulled, 1);

    square->node->SetLocalScale({-1, 1, 1});
    square->overrides.SetColor("_Color", Color::Green);
    EXPECT_EQ(Pixel(80, 80), Color32(Color::Green));
    EXPECT_EQ(square->SharedMaterial()->GetColor("_Color"), Color::Red);

    square->node->SetLayer(3);
    camera->cullingMask = MaskOf(0);
    EXPECT_EQ(Pixel(80, 80), kBackground);
    square->node->SetLayer(0);
    square->node->Rotate({0, 180, 0});
    EXPECT_EQ(Pixel(80, 80), kBackground);
}

TEST_F(GraphicsTest, BlendsFromFarToNearAndFogs) {
    Show(Plain(Color::Red.WithAlpha(0.5f), Shader::Transparent()), {0, 0, -1});
    Show(Plain(Color::Green, Shader::Transparent()));
    EXPECT_NEAR(Pixel().r, 128, 2);
    EXPECT_NEAR(Pixel().g, 128, 2);

    Show(Plain(Color::White), {3, 0, 0});
    Environment::Current().fog = {.enabled = true, .color = Color::Black, .start = 5, .end = 15};
    EXPECT_NEAR(Pixel(80, 50).r, 128, 2);
}

TEST_F(GraphicsTest, LightsBrightenOnlyWhatTheyReach) {
    Show(Plain(Color::Gray, Shader::Lit()));
    const Ref<Light> spot = camera->node->AddChild<Light>("Spot", Light::Type::Spot);
    spot->intensity = 400;
    spot->range = 100;
    const int lit = Pixel().r;
    spot->node->Rotate({0, 40, 0});
    EXPECT_LT(Pixel().r, lit - 20);
}

TEST_F(GraphicsTest, SkinFollowsTheBonesOfItsOwnCloneAndDissolves) {
    const Ref<SkinnedMeshRenderer> skin = Node::Create("Figure")->Add<SkinnedMeshRenderer>();
    skin->mesh = Square();
    skin->SetSharedMaterial(Plain(Color::Red, Shader::Dissolve()));
    skin->bones = {skin->node->AddChild("Bone")};
    skin->bones[0]->SetLocalPosition({0, -1, 0});
    skin->BindToCurrentPose();

    CloneOf(skin)->node->Find("Bone")->Move({3, 0, 0});
    EXPECT_GT(Pixel().r, 100);
    EXPECT_GT(Pixel(80, 50).r, 100);
    skin->SharedMaterial()->SetFloat("_DissolveValue", 1);
    EXPECT_EQ(Pixel(), kBackground);
}

TEST_F(GraphicsTest, OutlineSurroundsAMeshBelowItWhileEnabled) {
    // A diamond, pointed at the front and the back.
    std::vector<MeshVertex> corners;
    for (const Vec3 corner : {Vec3::Left, Vec3::Up, Vec3::Right, Vec3::Down, Vec3::Back, Vec3::Forward}) {
        corners.push_back({.position = corner, .normal = corner});
    }
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 0; i < 4; ++i) indices.insert(indices.end(), {i, (i + 1) % 4, 4, (i + 1) % 4, i, 5});

    const Ref<Outline> outline = Node::Create("Monster")->Add<Outline>();
    outline->color = Color::Green;
    outline->width = 36;
    outline->node->AddChild<MeshRenderer>("Body", std::make_shared<Mesh>(corners, indices), Plain(Color::Red));
    EXPECT_EQ(Pixel(57, 50), Color32(Color::Red));
    EXPECT_EQ(Pixel(62, 50), Color32(Color::Green));
    EXPECT_EQ(Pixel(66, 50), kBackground);
    outline->SetEnabled(false);
    EXPECT_EQ(Pixel(62, 50), kBackground);
}

TEST_F(GraphicsTest, SpritesAndLinesHaveTheirSizeInTheWorld) {
    const auto picture = std::make_shared<Texture>(200, 400);
    picture->Fill(Color::Red);
    Node::Create("Sprite")->Add<SpriteRenderer>()->SetTexture(picture);
    EXPECT_EQ(Pixel(58, 68), Color32(Color::Red));
    EXPECT_EQ(Pixel(62, 68), kBackground);

    const Ref<LineRenderer> line = Node::Create("Beam")->Add<LineRenderer>();
    line->points = {{-4, -3, 0}, {0, -3, 0}, {4, -3, 0}};
    line->SetEndWidths(2, 0);
    line->SetEndColors(Color::Green, Color::Green);
    EXPECT_EQ(Pixel(15, 26), Color32(Color::Green));
    EXPECT_EQ(Pixel(85, 26), kBackground);
}

TEST_F(GraphicsTest, SpritesCutToTheOutlineOfTheirPictureLookAsTheWholeOnesDo) {
    // Tongues of flame, added to what lies behind them and each turned a little, over a square that glows.
    const auto picture = std::make_shared<Texture>(16, 32);
    for (int y = 0; y < 32; ++y) {
        const float half = 8 * std::sqrt(std::min(static_cast<float>(y) / 6, 1.0f)) * (1 - static_cast<float>(y) / 32);
        for (int x = 0; x < 16; ++x) {
            const float inside =
                std::clamp(1 - std::abs(static_cast<float>(x) - 7.5f) / std::max(half, 0.01f), 0.0f, 1.0f);
            picture->SetPixel(
                x, y, {255, static_cast<std::uint8_t>(80 + 170 * inside), 40, static_cast<std::uint8_t>(150 * inside)});
        }
    }
    picture->filter = Texture::Filter::Linear;
    picture->wrap = Texture::Wrap::Clamp;
    const auto material = std::make_shared<Material>(Shader::Glow());
    material->values.additive = 1;
    material->baseMap = picture;
    Show(Plain(Color::Red.WithAlpha(0.4f), Shader::Glow()), {0, 0, 1});
    camera->node->Add<Bloom>();

    const Ref<ParticleSystem> flames = Node::Create("Flames")->Add<ParticleSystem>();
    flames->GetRenderer()->SetSharedMaterial(material);
    flames->GetRenderer()->pivot = {0, 0.42f};
    flames->bursts = {{0, 5}};
    flames->startLifetime = 100;
    flames->startSpeed = 0;
    flames->startSize = {3, 5};
    flames->startRotation = {-20, 20};
    flames->shape.radius = 2;
    flames->Play();
    FrameLoop::Step(0.02, false);
    ASSERT_EQ(flames->ParticleCount(), 5);
    // Counted without the bloom, whose passes follow the glowing area.
    camera->postProcessing = false;
    Graphics::DrawFrame(kSide, kSide);
    const int quads = Graphics::Statistics().triangles;
    flames->GetRenderer()->outline = SeenOutline(*picture, 6);
    ASSERT_EQ(flames->GetRenderer()->outline.size(), 6u);
    Graphics::DrawFrame(kSide, kSide);
    EXPECT_EQ(Graphics::Statistics().triangles, quads + 2 * 5);

    camera->postProcessing = true;
    Graphics::DrawFrame(kSide, kSide);
    const TexturePtr cut = Graphics::Capture();
    flames->GetRenderer()->outline.clear();
    Graphics::DrawFrame(kSide, kSide);
    const TexturePtr whole = Graphics::Capture();
    int lit = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Color32 a = whole->GetPixel(x, y);
            const Color32 b = cut->GetPixel(x, y);
            lit += a.g > kBackground.g;
            // The triangles share their edges' pixels out otherwise, which can round a sum one step apart.
            for (const auto [one, other] : {std::pair(a.r, b.r), std::pair(a.g, b.g), std::pair(a.b, b.b)})
                ASSERT_LE(std::abs(one - other), 1) << x << ", " << y;
        }
    }
    EXPECT_GT(lit, 500);
}

TEST_F(GraphicsTest, ParticlesDrawnInAShareAreThoseWhoseOwnRandomValueIsUnderIt) {
    const auto material = std::make_shared<Material>(Shader::Glow());
    material->values.additive = 1;
    const Ref<ParticleSystem> flames = Node::Create("Flames")->Add<ParticleSystem>();
    flames->GetRenderer()->SetSharedMaterial(material);
    for (const float random : {0.0f, 0.3f, 0.49f, 0.5f, 0.7f, 0.99f}) {
        flames->Emit(Particle{.color = Color::White, .size = 2, .lifetime = 100, .random = random});
    }
    camera->postProcessing = false;
    Graphics::DrawFrame(kSide, kSide);
    const int all = Graphics::Statistics().triangles;
    flames->GetRenderer()->drawnShare = 0.5f;
    Graphics::DrawFrame(kSide, kSide);
    EXPECT_EQ(Graphics::Statistics().triangles, all - 3 * 2);
    flames->GetRenderer()->drawnShare = 0;
    Graphics::DrawFrame(kSide, kSide);
    EXPECT_EQ(Graphics::Statistics().triangles, all - 6 * 2);
    EXPECT_EQ(flames->ParticleCount(), 6) << "those left out live on";
}

TEST_F(GraphicsTest, BloomSpreadsOnlyWhatGlows) {
    const Ref<MeshRenderer> square = Show(Plain(Color::Red));
    camera->node->Add<Bloom>();
    EXPECT_EQ(Pixel(61, 50), kBackground);
    square->mesh = Square(255);
    EXPECT_GT(Pixel(61, 50).r, 10);
    camera->postProcessing = false;
    EXPECT_EQ(Pixel(61, 50), kBackground);
}

TEST_F(GraphicsTest, AMeshKeptOnTheDeviceOnlyLetsGoOfItsGeometryAndDrawsAlike) {
    const Ref<MeshRenderer> square = Show(Plain(Color::Red));
    square->mesh = Square(255);
    square->mesh->KeepOnDeviceOnly();
    camera->node->Add<Bloom>();
    ASSERT_TRUE(square->mesh->HoldsGeometry());
    const Color32 inside = Pixel();
    const Color32 halo = Pixel(61, 50);
    EXPECT_GT(halo.r, 10);

    const Mesh& mesh = *square->mesh;
    EXPECT_FALSE(mesh.HoldsGeometry());
    EXPECT_TRUE(mesh.Vertices().empty());
    EXPECT_TRUE(mesh.Indices().empty());
    EXPECT_EQ(mesh.TriangleCount(), 2u);
    EXPECT_TRUE(mesh.Glows());
    EXPECT_EQ(mesh.LocalBounds().extents, Vec3(1, 1, 0));
    // Editing finds nothing to edit, and leaves the device's copy and the bounds as they were.
    EXPECT_TRUE(square->mesh->EditVertices().empty());
    square->mesh->RecalculateBounds();
    EXPECT_EQ(mesh.LocalBounds().extents, Vec3(1, 1, 0));
    EXPECT_EQ(Pixel(), inside);
    EXPECT_EQ(Pixel(61, 50), halo);

    // A new device has no copy and nothing to make one from: the mesh is left out, and the rest drawn.
    Graphics::Close();
    Graphics::OpenOffscreen();
    Show(Plain(Color::Green), {0, 3, 0});
    EXPECT_EQ(Pixel(), kBackground);
    EXPECT_EQ(Pixel(50, 80), Color32(Color::Green));

    // Geometry given anew is drawn, and goes again once on the device.
    const MeshPtr fresh = Square();
    square->mesh->Set({fresh->Vertices().begin(), fresh->Vertices().end()}, {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(Pixel(), Color32(Color::Red));
    EXPECT_FALSE(mesh.HoldsGeometry());
}

/// Draws its mesh reading one level of its texture, as the ground's strips do.
class AtOneLevel : public MeshRenderer {
public:
    using MeshRenderer::MeshRenderer;
    int level = 0;
    void Submit(RenderQueue& queue) const override { queue.AddMeshRange(*this, *mesh, mesh->Parts().front(), level); }
};

TEST_F(GraphicsTest, AMipmappedTextureReadAtOneLevelShowsThatLevelAndItsChanges) {
    // Four texels across the square's twenty pixels: white on the left, black on the right, grey when halved twice.
    const auto texture = std::make_shared<Texture>(4, 4);
    texture->filter = Texture::Filter::Mipmapped;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, x < 2 ? Color32(Color::White) : Color32(Color::Black));
    }
    const MeshPtr square = Square();
    std::vector<MeshVertex> vertices(square->Vertices().begin(), square->Vertices().end());
    for (MeshVertex& vertex : vertices) vertex.uv = (vertex.position.XY() + Vec2::One) / 2;
    square->Set(std::move(vertices), {square->Indices().begin(), square->Indices().end()});
    const MaterialPtr material = Plain(Color::White);
    material->baseMap = texture;
    const Ref<AtOneLevel> drawn = Node::Create("Ground")->Add<AtOneLevel>(square, material);
    const auto near = [](Color32 seen, int value) {
        return std::abs(seen.r - value) <= 8 && std::abs(seen.g - value) <= 8 && std::abs(seen.b - value) <= 8;
    };

    drawn->level = 2;
    EXPECT_PRED2(near, Pixel(42, 50), 128);
    EXPECT_PRED2(near, Pixel(58, 50), 128);
    drawn->level = 1;
    EXPECT_EQ(Pixel(42, 50), Color32(Color::White));
    EXPECT_EQ(Pixel(58, 50), Color32(Color::Black));
    // Magnified, each pixel chooses the full size.
    drawn->level = -1;
    EXPECT_EQ(Pixel(58, 50), Color32(Color::Black));

    // The levels are made again from the full size, whatever level was read last; past the smallest, that is read.
    drawn->level = 2;
    EXPECT_PRED2(near, Pixel(58, 50), 128);
    texture->Fill(Color::Red);
    EXPECT_EQ(Pixel(58, 50), Color32(Color::Red));
    drawn->level = 9;
    EXPECT_EQ(Pixel(58, 50), Color32(Color::Red));
    drawn->level = -1;
    EXPECT_EQ(Pixel(58, 50), Color32(Color::Red));
}

TEST_F(GraphicsTest, APictureLeftUnclearedUnderGroundThatCoversTheViewKeepsNothingOfTheFrameBefore) {
    camera->orthographic = false;
    camera->fieldOfView = 60;
    camera->node->SetPosition({0, 5, -5});
    camera->node->SetLocalEulerAngles({45, 0, 0});
    // A square of ground facing up, `reach` to each side of the origin.
    const auto ground = [](float reach) {
        std::vector<MeshVertex> vertices;
        for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
            vertices.push_back({.position = Vec3(corner.x, 0, corner.y) * reach, .normal = Vec3::Up});
        }
        return Node::Create("Ground")->Add<GroundRenderer>(
            std::make_shared<Mesh>(vertices, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}), Plain(Color::Green));
    };
    const Ref<MeshRenderer> mark = Show(Plain(Color::Red), {0, 1, 0});
    const Color32 green(Color::Green);

    // Wide enough to fill the view, it is drawn over whatever the last frame left.
    const Ref<GroundRenderer> wide = ground(100);
    EXPECT_EQ(Pixel(50, 60), Color32(Color::Red));
    mark->node->SetActive(false);
    for (const int x : {0, 50, 99}) {
        for (const int y : {0, 60, 99}) EXPECT_EQ(Pixel(x, y), green) << x << ", " << y;
    }

    // Narrower, the view is cleared where it does not reach.
    wide->node->Destroy();
    ground(1.5f);
    mark->node->SetActive(true);
    mark->node->SetPosition({0, 3, 2});
    const Color32 marked = Pixel(50, 90);
    EXPECT_EQ(marked, Color32(Color::Red));
    mark->node->SetActive(false);
    EXPECT_EQ(Pixel(50, 90), kBackground);
    EXPECT_EQ(Pixel(50, 50), green);
}

// The depth is cleared only once in many frames: each frame draws in half the depth range of the one before, where
// nothing of that one lies, and a frame that draws something near the camera has the next clear it. Whatever the
// frames before left, what lies behind is seen once what stood before it has gone, and a square a hair behind another
// stays behind it.
TEST_F(GraphicsTest, DepthLeftUnclearedFromFrameToFrameTestsAsIfCleared) {
    camera->orthographic = false;
    camera->fieldOfView = 60;
    camera->nearClip = 1;
    camera->farClip = 150;
    const Ref<MeshRenderer> front = Show(Plain(Color::Red), {0, 0, 0});
    Show(Plain(Color::Green), {0, 0, 1e-4f});
    // 1.5 units from the camera, in the near half of the range, over the left of the others and beside the middle.
    const Ref<MeshRenderer> near = Show(Plain(Color::White), {-1, 0, -8.5f});
    near->node->SetActive(false);
    const Color32 red(Color::Red), green(Color::Green), white(Color::White);
    for (int frame = 0; frame < 60; ++frame) {
        const bool shown = frame % 3 != 2;
        front->node->SetActive(shown);
        near->node->SetActive(frame % 20 == 5);
        Graphics::DrawFrame(kSide, kSide);
        const TexturePtr picture = Graphics::Capture();
        const Color32 behind = shown ? red : green;
        EXPECT_EQ(picture->GetPixel(50, 50), behind) << frame;
        // Where the near square stands, and in the next frame where it stood.
        EXPECT_EQ(picture->GetPixel(45, 50), frame % 20 == 5 ? white : behind) << frame;
    }
}

TEST_F(GraphicsTest, GroundNearerThanTheFogLooksAsItWouldWithTheFogMixedIn) {
    camera->orthographic = false;
    camera->fieldOfView = 60;
    camera->node->SetPosition({0, 4, -2});
    camera->node->SetLocalEulerAngles({30, 0, 0});
    // Two strips of ground facing up: up to 4 ahead of the origin, and from there to 40.
    std::vector<MeshVertex> vertices;
    for (const float z : {0.0f, 4.0f, 40.0f}) {
        for (const float x : {-20.0f, 20.0f}) vertices.push_back({.position = {x, 0, z}, .normal = Vec3::Up});
    }
    const auto texture = std::make_shared<Texture>(2, 2);
    texture->filter = Texture::Filter::Mipmapped;
    texture->Fill(Color(0.8f, 0.6f, 0.4f));
    const MaterialPtr material = Plain(Color::White);
    material->baseMap = texture;
    const Ref<GroundRenderer> ground = Node::Create("Ground")->Add<GroundRenderer>(
        std::make_shared<Mesh>(vertices, std::vector<std::uint32_t>{0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3}), material);
    const std::vector<GroundRenderer::Strip> strips{
        {{0, 6}, Bounds::FromCorners({-20, 0, 0}, {20, 0, 4}), {Vec2(-20, 0), Vec2(20, 0), Vec2(-20, 4), Vec2(20, 4)}},
        {{6, 6},
         Bounds::FromCorners({-20, 0, 4}, {20, 0, 40}),
         {Vec2(-20, 4), Vec2(20, 4), Vec2(-20, 40), Vec2(20, 40)}}};
    // The near strip lies 3.7 to 7.2 ahead of the camera.
    Environment::Current().fog = {.enabled = true, .color = Color::Red, .start = 8, .end = 40};

    const Color32 mixedNear = Pixel(50, 20), mixedFar = Pixel(50, 80);
    ground->strips = strips;
    EXPECT_EQ(Pixel(50, 20), mixedNear);
    EXPECT_EQ(Pixel(50, 80), mixedFar);
    Environment::Current().fog.enabled = false;
    EXPECT_EQ(Pixel(50, 20), mixedNear);
    EXPECT_LT(mixedFar.g + 20, Pixel(50, 80).g);
}

TEST_F(GraphicsTest, BloomDrawnOnlyNearWhatGlowsLooksAsIfDrawnAllOver) {
    camera->node->Add<Bloom>();
    const Ref<SkinnedMeshRenderer> skin = Node::Create("Figure")->Add<SkinnedMeshRenderer>();
    skin->mesh = Square();
    skin->SetSharedMaterial(Plain(Color::Red));
    skin->bones = {skin->node->AddChild("Bone")};
    skin->BindToCurrentPose();
    skin->bones[0]->Move({3, 2, 0});
    EXPECT_EQ(Pixel(80, 70), Color32(Color::Red));
    // With nothing glowing the bloom is left out: the square, and the copy to the screen.
    EXPECT_EQ(Graphics::Statistics().drawCalls, 2);

    // Only where the bone has taken the square.
    const MeshPtr glowing = Square(255);
    glowing->bindPoses = skin->mesh->bindPoses;
    skin->mesh = glowing;
    Graphics::DrawFrame(kSide, kSide);
    const TexturePtr near = Graphics::Capture();
    EXPECT_GT(near->GetPixel(91, 70).r, 10);
    EXPECT_EQ(near->GetPixel(5, 10), kBackground);

    // A blended surface that glows but adds nothing, over all of the view, has the bloom drawn everywhere.
    auto clear = Plain(Color::Clear, Shader::Glow());
    const Ref<MeshRenderer> veil = Node::Create("Veil")->Add<MeshRenderer>(Square(), clear);
    veil->node->SetLocalPose({0, 0, -1}, Quat::Identity, Vec3::One * 20);
    Graphics::DrawFrame(kSide, kSide);
    const TexturePtr everywhere = Graphics::Capture();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) ASSERT_EQ(near->GetPixel(x, y), everywhere->GetPixel(x, y)) << x << ", " << y;
    }

    // The halo is blurred only near what glows, and what the frame before left beside that part, however close, is
    // not blurred in with it.
    for (const float x : {0.f, -3.f, -2.5f, 0.f}) {
        skin->bones[0]->SetPosition({x, 2, 0});
        veil->SetEnabled(false);
        Graphics::DrawFrame(kSide, kSide);
        const TexturePtr moved = Graphics::Capture();
        veil->SetEnabled(true);
        Graphics::DrawFrame(kSide, kSide);
        const TexturePtr all = Graphics::Capture();
        for (int y = 0; y < kSide; ++y) {
            for (int column = 0; column < kSide; ++column)
                ASSERT_EQ(moved->GetPixel(column, y), all->GetPixel(column, y)) << x << ": " << column << ", " << y;
        }
    }

    // Not even when the frame before glowed all over.
    veil->SetSharedMaterial(Plain(Color::White, Shader::Glow()));
    Graphics::DrawFrame(kSide, kSide);
    veil->SetEnabled(false);
    skin->bones[0]->SetPosition({3, 2, 0});
    Graphics::DrawFrame(kSide, kSide);
    const TexturePtr after = Graphics::Capture();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) ASSERT_EQ(after->GetPixel(x, y), near->GetPixel(x, y)) << x << ", " << y;
    }
}

// A dissolving surface paints its edge in the alpha that marks what glows, though none of its vertices glows: its
// halo is drawn as it would be drawn all over.
TEST_F(GraphicsTest, ADissolvingEdgeGlowsAsIfTheBloomWereDrawnAllOver) {
    camera->node->Add<Bloom>();
    const Ref<MeshRenderer> square = Show(Plain(Color::Red, Shader::Dissolve()));
    square->SharedMaterial()->SetFloat("_DissolveValue", 0.5f);
    square->SharedMaterial()->SetFloat("_EdgeWidth", 0.3f);
    square->SharedMaterial()->SetColor("_EdgeColor", Color::White);
    auto clear = Plain(Color::Clear, Shader::Glow());
    const Ref<MeshRenderer> veil = Node::Create("Veil")->Add<MeshRenderer>(Square(), clear);
    veil->node->SetLocalPose({0, 0, -1}, Quat::Identity, Vec3::One * 20);

    veil->SetEnabled(false);
    Graphics::DrawFrame(kSide, kSide);
    const TexturePtr near = Graphics::Capture();
    veil->SetEnabled(true);
    Graphics::DrawFrame(kSide, kSide);
    const TexturePtr all = Graphics::Capture();
    const auto painted = [](const Texture& frame) {
        int count = 0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) count += frame.GetPixel(x, y) != kBackground;
        }
        return count;
    };
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) ASSERT_EQ(near->GetPixel(x, y), all->GetPixel(x, y)) << x << ", " << y;
    }
    // The halo reaches beyond the pixels that the square paints without an edge.
    square->SharedMaterial()->SetFloat("_EdgeWidth", 0);
    veil->SetEnabled(false);
    Graphics::DrawFrame(kSide, kSide);
    EXPECT_GT(painted(*near), painted(*Graphics::Capture()) + 20);
}

// Things that glow far apart get the halo added only near each, not over the box around both, and the screen shows the
// same, under the layer and beside it: the glowing corners of a screen of a battle's height, one of them under a
// translucent shape of the overlay, and the layer clear elsewhere.
TEST_F(GraphicsTest, TheHaloIsAddedOnlyNearEachOfThingsThatGlowApart) {
    camera->node->Add<Bloom>()->intensity = 40;
    auto clear = Plain(Color::Clear, Shader::Glow());
    const Ref<MeshRenderer> veil = Node::Create("Veil")->Add<MeshRenderer>(Square(255), clear);
    veil->node->SetLocalPose({0, 0, -1}, Quat::Identity, Vec3::One * 20);
    for (const Vec3 place : {Vec3(-3.6f, -3.4f, 0), Vec3(3.5f, 3.7f, 0)}) {
        const Ref<MeshRenderer> corner = Show(Plain(Color::Red), place);
        corner->mesh = Square(255);
        corner->node->SetLocalScale(Vec3::One * 0.4f);
    }
    Graphics::SetOverlay([](DrawList2D& list) {
        list.AddRect({}, {{30, 400}, {190, 560}}, {}, Color32(40, 200, 90, 128));
        list.AddRect({}, {{420, 20}, {470, 60}}, {}, Color32(250, 250, 250, 200));
    });
    constexpr int kHigh = 576;
    for (const int wide : {kHigh, 1024}) {
        veil->SetEnabled(true);
        Graphics::DrawFrame(wide, kHigh);
        const TexturePtr all = Graphics::Capture();
        EXPECT_EQ(Graphics::Statistics().haloPixels, wide * kHigh);

        veil->SetEnabled(false);
        Graphics::DrawFrame(wide, kHigh);
        const TexturePtr near = Graphics::Capture();
        EXPECT_LT(Graphics::Statistics().haloPixels, wide * kHigh / 3) << wide;
        EXPECT_GT(Graphics::Statistics().haloPixels, 0);
        for (int y = 0; y < kHigh; ++y) {
            for (int x = 0; x < wide; ++x)
                ASSERT_EQ(near->GetPixel(x, y), all->GetPixel(x, y)) << wide << ": " << x << ", " << y;
        }
    }
}

// Where the layer is opaque, as under a window, the copy takes the layer alone, over whole cells within it: the screen
// shows what laying the layer over the picture and the halo shows. A glowing square under an opaque panel that lies
// apart from the screen's middle, with a translucent shape over a corner of the panel; the screen beyond the panel as
// without it, and within it the same whatever lies under it.
TEST_F(GraphicsTest, WhereTheLayerIsOpaqueTheCopyTakesItAloneWithTheSamePixels) {
    camera->node->Add<Bloom>()->intensity = 40;
    const Ref<MeshRenderer> square = Show(Plain(Color::Red));
    bool shown = false;
    constexpr Box2D kPanel{{100, 260}, {421, 530}};
    constexpr Box2D kOverPanel{{380, 490}, {470, 560}};
    Graphics::SetOverlay([&](DrawList2D& list) {
        if (!shown) return;
        list.AddRect({}, kPanel, {}, Color32(20, 40, 60, 255));
        list.AddRect({}, kOverPanel, {}, Color32(250, 250, 250, 128));
    });
    constexpr int kHigh = 576;
    const auto frame = [&](bool withPanel) {
        shown = withPanel;
        Graphics::DrawFrame(kHigh, kHigh);
        return Graphics::Capture();
    };
    const auto within = [](const Box2D& box, int x, int y) {
        return x >= box.min.x && x < box.max.x && y >= box.min.y && y < box.max.y;
    };
    // With the bloom, and without it, as at the lightest level.
    for (const bool bloom : {true, false}) {
        camera->postProcessing = bloom;
        square->node->SetPosition({-1, 1, 0});
        const TexturePtr bare = frame(false);
        EXPECT_EQ(Graphics::Statistics().opaquePixels, 0);
        const TexturePtr panel = frame(true);
        // The whole cells of 32 pixels within the panel.
        EXPECT_EQ(Graphics::Statistics().opaquePixels, (416 - 128) * (512 - 288));
        square->node->SetPosition({1, -1, 0});
        const TexturePtr moved = frame(true);
        int lit = 0;
        for (int y = 0; y < kHigh; ++y) {
            for (int x = 0; x < kHigh; ++x) {
                // Captures count rows from the bottom, as the list does.
                if (within(kPanel, x, y)) {
                    ASSERT_EQ(panel->GetPixel(x, y), moved->GetPixel(x, y)) << bloom << ": " << x << ", " << y;
                    lit += bare->GetPixel(x, y).r > 200;
                } else if (!within(kOverPanel, x, y)) {
                    ASSERT_EQ(panel->GetPixel(x, y), bare->GetPixel(x, y)) << bloom << ": " << x << ", " << y;
                }
            }
        }
        EXPECT_GT(lit, 1000) << "the square lies under the panel";
        EXPECT_EQ(panel->GetPixel(200, 400), Color32(20, 40, 60, 255));
    }
}

// Under the layer's opaque parts the scene is drawn with nothing shaded, as far within them as no pixel on the screen
// reads the picture, through the halo where the copy adds it: each frame shows what drawing all of the scene shows, as
// the parts move, change, reach the screen's edge, turn translucent and go, as what glows comes near their edges and
// leaves them, at full size and at the lightest level's fraction of it, with the bloom and without. What a frame leaves
// in the depth does not hold back the next one.
TEST_F(GraphicsTest, UnderTheLayersOpaquePartsNothingIsShadedAndEachFrameShowsWhatDrawingAllShows) {
    camera->orthographic = false;
    camera->fieldOfView = 60;
    camera->nearClip = 1;
    camera->farClip = 150;
    camera->node->Add<Bloom>()->intensity = 40;
    Show(Plain(Color::Red), {-1, 0.5f, 0});
    const Ref<MeshRenderer> glow = Node::Create("Glow")->Add<MeshRenderer>(Square(255), Plain(Color::White));
    struct State {
        std::optional<Box2D> panel;
        std::uint8_t alpha;
        Vec3 glowAt;
    };
    constexpr Box2D kPanel{{100, 200}, {450, 420}};
    constexpr Box2D kMoved{{140, 160}, {500, 400}};
    constexpr Box2D kAlongTheBottom{{0, 0}, {576, 300}};
    const std::vector<State> states{{kPanel, 255, {0, 0, -0.5f}},           {kPanel, 255, {2.5f, 0, -0.5f}},
                                    {kMoved, 255, {2.5f, 0, -0.5f}},        {kMoved, 255, {-4, -3, -0.5f}},
                                    {std::nullopt, 255, {0, 0, -0.5f}},     {kAlongTheBottom, 255, {0, -1, -0.5f}},
                                    {kAlongTheBottom, 255, {0, -3, -0.5f}}, {kPanel, 200, {2.5f, 0, -0.5f}},
                                    {kPanel, 255, {2.5f, 0, -0.5f}}};
    const State* shown = nullptr;
    bool blank = false;
    Graphics::SetOverlay([&](DrawList2D& list) {
        if (blank || !shown->panel) return;
        list.AddRect({}, *shown->panel, {}, Color32(20, 40, 60, shown->alpha));
    });
    constexpr int kHigh = 576;
    const auto frame = [&](const State& state) {
        shown = &state;
        glow->node->SetPosition(state.glowAt);
        Graphics::DrawFrame(kHigh, kHigh);
        return Graphics::Capture();
    };
    for (const float scale : {1.0f, 0.65f}) {
        Graphics::Settings().renderScale = scale;
        for (const bool bloom : {true, false}) {
            camera->postProcessing = bloom;
            for (std::size_t at = 1; at < states.size(); ++at) {
                const State& state = states[at];
                // A frame after one without the layer draws all of the scene.
                blank = true;
                frame(state);
                blank = false;
                const TexturePtr all = frame(state);
                EXPECT_EQ(Graphics::Statistics().hiddenPixels, 0);
                // After frames of the state before, which leave what they hid in the depth.
                frame(states[at - 1]);
                frame(states[at - 1]);
                if (states[at - 1].panel && states[at - 1].alpha == 255) {
                    EXPECT_GT(Graphics::Statistics().hiddenPixels, 10000) << scale << " " << bloom << " " << at;
                }
                const TexturePtr after = frame(state);
                ASSERT_TRUE(SameColours(all, after, kHigh, kHigh)) << scale << " " << bloom << " " << at;
            }
        }
    }
}

// Read back, the halo is added only in the cells whose reads of it find light: a veil that glows but adds nothing
// marks the whole screen as glowing, and the halo is added only near what does glow, with the pixels of adding it
// everywhere. Two glowing corners of a screen of a battle's height, one of them under a translucent shape of the
// overlay; and a glowing square in the middle at sizes whose halo falls on whole pixels and between them, over a frame
// of another colour.
TEST_F(GraphicsTest, TheHaloReadBackIsAddedOnlyWhereItHoldsLightAndLooksAsIfAddedAllOver) {
    camera->node->Add<Bloom>()->intensity = 40;
    auto clear = Plain(Color::Clear, Shader::Glow());
    const Ref<MeshRenderer> veil = Node::Create("Veil")->Add<MeshRenderer>(Square(255), clear);
    veil->node->SetLocalPose({0, 0, -1}, Quat::Identity, Vec3::One * 20);
    const auto drawn = [](int wide, int high, bool readBack) {
        Graphics::Settings().haloReadBack = readBack;
        Graphics::DrawFrame(wide, high);
        return std::pair(Graphics::Capture(), Graphics::Statistics().haloPixels);
    };

    std::vector<Ref<MeshRenderer>> corners;
    for (const Vec3 place : {Vec3(-3.6f, -3.4f, 0), Vec3(3.5f, 3.7f, 0)}) {
        corners.push_back(Show(Plain(Color::Red), place));
        corners.back()->mesh = Square(255);
        corners.back()->node->SetLocalScale(Vec3::One * 0.4f);
    }
    Graphics::SetOverlay([](DrawList2D& list) {
        list.AddRect({}, {{30, 400}, {190, 560}}, {}, Color32(40, 200, 90, 128));
        list.AddRect({}, {{420, 20}, {470, 60}}, {}, Color32(250, 250, 250, 200));
    });
    constexpr int kHigh = 576;
    for (const int wide : {kHigh, 1024}) {
        const auto [all, everywhere] = drawn(wide, kHigh, false);
        EXPECT_EQ(everywhere, wide * kHigh);
        const auto [read, near] = drawn(wide, kHigh, true);
        EXPECT_LT(near, wide * kHigh / 6) << wide;
        EXPECT_GT(near, 0) << wide;
        EXPECT_TRUE(SameColours(read, all, wide, kHigh)) << wide;
    }

    Graphics::SetOverlay({});
    for (const Ref<MeshRenderer>& corner : corners) corner->SetEnabled(false);
    const Ref<MeshRenderer> square = Show(Plain(Color::Red));
    square->mesh = Square(255);
    for (const int side : {kSide, kHigh}) {
        for (const float size : {1.0f, 0.73f, 1.61f}) {
            square->node->SetLocalScale(Vec3::One * size);
            const TexturePtr all = drawn(side, side, false).first;
            camera->backgroundColor = Color::Green;
            drawn(side, side, true);
            camera->backgroundColor = Color::Blue;
            const auto [read, near] = drawn(side, side, true);
            EXPECT_LT(near, side * side) << side << ", " << size;
            EXPECT_TRUE(SameColours(read, all, side, side)) << side << ", " << size;
        }
    }
    // Nothing glows that adds light: no halo is added.
    square->SetEnabled(false);
    EXPECT_EQ(drawn(kSide, kSide, true).second, 0);
    EXPECT_TRUE(SameColours(Graphics::Capture(), drawn(kSide, kSide, false).first, kSide, kSide));
}

TEST_F(GraphicsTest, TheCopyAroundTheHaloLeavesNothingOfTheFrameBefore) {
    // So bright that the faintest reach of the halo shows.
    camera->node->Add<Bloom>()->intensity = 40;
    const Ref<MeshRenderer> square = Show(Plain(Color::Red));
    // Glowing vertices that add nothing, over all of the view: with it the halo is added everywhere.
    auto clear = Plain(Color::Clear, Shader::Glow());
    const Ref<MeshRenderer> veil = Node::Create("Veil")->Add<MeshRenderer>(Square(255), clear);
    veil->node->SetLocalPose({0, 0, -1}, Quat::Identity, Vec3::One * 20);

    // The glowing square in the middle, at sizes whose halo falls on whole pixels and between them: the copy goes
    // round the halo on all four sides, over a frame of another colour. On a screen as high as a battle's picture the
    // halo is made at a sixth of its size, where a picture's pixel is a sixth of the halo's.
    square->mesh = Square(255);
    for (const int side : {kSide, 576}) {
        for (const float size : {1.0f, 0.73f, 1.61f}) {
            square->node->SetLocalScale(Vec3::One * size);
            veil->SetEnabled(true);
            Graphics::DrawFrame(side, side);
            const TexturePtr all = Graphics::Capture();
            camera->backgroundColor = Color::Green;
            Graphics::DrawFrame(side, side);

            veil->SetEnabled(false);
            camera->backgroundColor = Color::Blue;
            Graphics::DrawFrame(side, side);
            const TexturePtr near = Graphics::Capture();
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    ASSERT_EQ(near->GetPixel(x, y), all->GetPixel(x, y))
                        << side << ", " << size << ": " << x << ", " << y;
                }
            }
        }
    }
}

TEST_F(GraphicsTest, ShadowsAndStaticThingsShareDrawCalls) {
    camera->node->SetLocalPose({0, 10, 0}, Quat::Euler(90, 0, 0), Vec3::One);
    StaticBatch batch(100);
    const MaterialPtr material = Plain(Color::Red);
    const MeshPtr square = Square();
    for (int i = 0; i < 20; ++i) {
        Node::Create("Actor")->Add<BlobShadow>();
        batch.Add(*square, material, Mat4::TRS({3, 0, 3}, Quat::Euler(90, 0, 0), {-1, 1, 1}));
        batch.Add(*square, material, Mat4::Translate({300, 0, 0}));
    }
    batch.Build(Node::Create("Map"), "Props");
    EXPECT_LT(Pixel().b, 100);
    EXPECT_EQ(Pixel(80, 80), Color32(Color::Red));
    // The third takes the picture to the screen.
    EXPECT_EQ(Graphics::Statistics().drawCalls, 3);
    // Each shadow has 28, and the squares far away are left out.
    EXPECT_EQ(Graphics::Statistics().triangles, 20 * (28 + 2) + 2);
}

TEST_F(GraphicsTest, OverlayIsSharpAtAnyRenderScaleAndShowsACamerasTexture) {
    Graphics::Settings().renderScale = 0.25f;
    Graphics::Settings().antialiasing = true;
    const Ref<Camera> preview = CloneOf(camera);
    preview->targetTexture = std::make_shared<Texture>(20, 20);
    preview->backgroundColor = Color::Clear;
    camera->cullingMask = 0;
    Show(Plain(Color::Green), {0, 3, 0});

    Texture field(3, 1, Texture::Format::Alpha);
    field.filter = Texture::Filter::Nearest;
    field.SetRegion(0, 0, 3, 1, std::array<std::uint8_t, 3>{0, 100, 255});
    Graphics::SetOverlay([&](DrawList2D& list) {
        list.AddRect({preview->targetTexture.get()}, {{0, 0}, {kSide, kSide}}, {}, Color::White);
        list.AddRect({.texture = &field, .distanceRange = 20, .outlineWidth = 5}, {{0, 0}, {3, 1}}, {}, Color::Red);
    });
    EXPECT_EQ(Pixel(50, 80), Color32(Color::Green));
    EXPECT_EQ(Pixel(0, 0), kBackground);
    EXPECT_EQ(Pixel(1, 0), Color32(Color::Black));
    EXPECT_EQ(Pixel(2, 0), Color32(Color::Red));
}

// The effects' atlas holds its coverage in the alpha of white pixels, four bytes each, where one byte would do: the
// device filters the wider picture faster, and it must draw the same levels, blended over what lies behind as light
// or as paint.
TEST_F(GraphicsTest, AnAlphaOnlyPictureAndItsWhiteCopyDrawAlike) {
    Show(Plain(Color(0.3f, 0.6f, 0.2f)), {0, 0, 1});
    const auto alpha = std::make_shared<Texture>(7, 5, Texture::Format::Alpha);
    const auto white = std::make_shared<Texture>(7, 5);
    std::mt19937 random(5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const auto coverage = static_cast<std::uint8_t>(x == 0 ? 0 : random() & 255);
            alpha->SetPixel(x, y, {255, 255, 255, coverage});
            white->SetPixel(x, y, {255, 255, 255, coverage});
        }
    }
    std::vector<MeshVertex> vertices;
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
        vertices.push_back({.position = corner * 3.3f, .uv = (corner + Vec2::One) / 2, .color = {255, 200, 90, 230}});
    }
    const auto square = std::make_shared<Mesh>(vertices, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    for (const float additive : {0.0f, 0.15f, 1.0f}) {
        SCOPED_TRACE(additive);
        const auto material = std::make_shared<Material>(additive > 0 ? Shader::Glow() : Shader::Transparent());
        material->values.additive = additive;
        const Ref<MeshRenderer> shown = Node::Create("Effect")->Add<MeshRenderer>(square, material);
        const auto draw = [&](const TexturePtr& picture) {
            material->baseMap = picture;
            Graphics::DrawFrame(kSide, kSide);
            return Graphics::Capture();
        };
        const auto fromAlpha = draw(alpha);
        const auto fromWhite = draw(white);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                ASSERT_EQ(fromAlpha->GetPixel(x, y), fromWhite->GetPixel(x, y)) << x << ", " << y;
            }
        }
        shown->node->Destroy();
    }
}

TEST_F(GraphicsTest, ABatchWithoutAGreyShapeShowsWhatItShowsBesideOne) {
    camera->cullingMask = 0;
    Texture picture(16, 16);
    PaintGradient(picture);
    Texture glyphs(16, 16, Texture::Format::Alpha);
    std::mt19937 random(11);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) glyphs.SetPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(random() & 255)});
    }
    const Paint2D text{.texture = &glyphs, .distanceRange = 6, .outlineWidth = 1, .outlineColor = {20, 40, 200, 255}};
    // Pictures, plain shapes and glyphs at odd places and alphas, over the scene and over each other; with `grey`, a
    // grey shape of each kind apart from them joins each of their batches.
    const auto draw = [&](bool grey) {
        Graphics::SetOverlay([&](DrawList2D& list) {
            list.AddRect({&picture}, {{3.3f, 5.7f}, {91.6f, 63.2f}}, {{0.1f, 0.05f}, {0.9f, 0.95f}},
                         Color32(250, 200, 120, 210));
            list.AddRect({}, {{40.2f, 30.6f}, {81.5f, 88.3f}}, {}, Color32(200, 30, 40, 140));
            list.AddRect(text, {{10.5f, 12.25f}, {70.75f, 50.5f}}, {}, Color32(240, 230, 20, 250));
            if (grey) {
                list.AddRect({.texture = &picture, .grayscale = true}, {{150, 10}, {190, 40}}, {}, Color::White);
                list.AddRect({.grayscale = true}, {{150, 60}, {190, 90}}, {}, Color32(200, 30, 40, 140));
                Paint2D greyText = text;
                greyText.grayscale = true;
                list.AddRect(greyText, {{110, 60}, {140, 90}}, {}, Color32(240, 230, 20, 250));
            }
        });
        // A frame of another size first, so that the layer is painted whole.
        Graphics::DrawFrame(kSide, kSide);
        Graphics::DrawFrame(200, 100);
        return Graphics::Capture();
    };
    const auto without = draw(false);
    const auto with = draw(true);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) ASSERT_EQ(without->GetPixel(x, y), with->GetPixel(x, y)) << x << ", " << y;
    }
    // And the grey shapes are grey: over the blue screen, as red as green.
    for (const auto [x, y] : {std::pair(170, 25), std::pair(170, 75)}) {
        const Color32 shown = with->GetPixel(x, y);
        EXPECT_LE(std::abs(shown.r - shown.g), 1) << x << ", " << y;
        EXPECT_GT(shown.r, 20) << x << ", " << y;
    }
}

TEST_F(GraphicsTest, OverlayLeavesOutWhatOpaqueShapesHideAndLooksAlike) {
    camera->cullingMask = 0;
    Texture picture(64, 64);
    std::mt19937 random(3);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const auto channel = [&] { return static_cast<std::uint8_t>(random() & 255); };
            // Opaque on the left half, translucent on the right.
            picture.SetPixel(x, y, {channel(), channel(), channel(), static_cast<std::uint8_t>(x < 32 ? 255 : 120)});
        }
    }
    const Paint2D paint{&picture};
    const auto draw = [&](bool hiding) {
        Graphics::SetOverlay([&](DrawList2D& list) {
            // A stretched panel, then slots over it at odd positions, drawn from the picture's opaque half.
            list.AddRect(paint, {{3.3f, 5.7f}, {187.6f, 93.2f}}, {{0.1f, 0.05f}, {0.9f, 0.95f}}, Color::White);
            for (int i = 0; i < 5; ++i) {
                const Box2D slot{{9.4f + 36.3f * static_cast<float>(i), 21.1f},
                                 {37.9f + 36.3f * static_cast<float>(i), 61.6f}};
                list.AddRect(paint, slot, {{0.05f, 0.1f}, {0.45f, 0.8f}}, Color::White,
                             hiding ? std::optional(slot) : std::nullopt);
            }
            // A translucent part hides nothing; a plain opaque bar does.
            list.AddRect(paint, {{20, 70}, {120, 90}}, {{0.5f, 0}, {1, 1}}, Color::White);
            list.AddRect({}, {{150.2f, 10.6f}, {181.5f, 88.3f}}, {}, Color32(200, 30, 40, 255));
        });
        Graphics::DrawFrame(200, 100);
        return std::make_pair(Graphics::Capture(), Graphics::Statistics().overlayTriangles);
    };
    const auto [whole, wholeTriangles] = draw(false);
    const auto [cut, cutTriangles] = draw(true);
    EXPECT_GT(cutTriangles, wholeTriangles);
    // The pieces' texture coordinates may round apart from the whole's by a step of a channel, never more.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color32 a = cut->GetPixel(x, y);
            const Color32 b = whole->GetPixel(x, y);
            for (const auto [one, other] : {std::pair(a.r, b.r), std::pair(a.g, b.g), std::pair(a.b, b.b)}) {
                ASSERT_LE(std::abs(one - other), 1) << x << ", " << y;
            }
        }
    }
}

TEST_F(GraphicsTest, OverlayKeptFromFrameToFrameLooksAsIfPaintedAfresh) {
    camera->cullingMask = 0;
    Texture picture(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 16), 90, 200, 160});
    }
    const auto paint = [&](int frame) {
        Graphics::SetOverlay([&picture, frame](DrawList2D& list) {
            const auto step = static_cast<float>(frame * 23);
            list.AddRect({&picture}, {{5, 5}, {190, 40}}, {{0, 0}, {1, 1}}, Color::White);
            list.AddRect({}, {{10 + step, 20}, {60 + step, 90}}, {}, Color32(255, 0, 0, 128));
            list.AddRect({.texture = &picture, .additive = true}, {{100, 50 - step}, {150, 95 - step}}, {},
                         Color::White);
        });
        Graphics::DrawFrame(200, 100);
        return Graphics::Capture();
    };
    std::vector<TexturePtr> kept;
    for (int frame = 0; frame < 4; ++frame) kept.push_back(paint(frame));
    // Half red over the background, as painting over it gives.
    const Color32 over = kept[0]->GetPixel(30, 80);
    EXPECT_NEAR(over.r, 128, 1);
    EXPECT_NEAR(over.b, 127, 1);

    for (int frame = 0; frame < 4; ++frame) {
        Graphics::Close();
        Graphics::OpenOffscreen();
        const TexturePtr afresh = paint(frame);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                const Color32 a = kept[frame]->GetPixel(x, y);
                const Color32 b = afresh->GetPixel(x, y);
                for (const auto [one, other] : {std::pair(a.r, b.r), std::pair(a.g, b.g), std::pair(a.b, b.b)}) {
                    ASSERT_LE(std::abs(one - other), 1) << "frame " << frame << " at " << x << ", " << y;
                }
            }
        }
    }
}

// Translucent shapes that change their order, come, go and have twins, over a picture: the layer, which paints again
// only the cells where a triangle has no identical one in the same order in the frame before, looks as painted afresh.
TEST_F(GraphicsTest, OverlayKeptFromFrameToFrameLooksAsIfPaintedAfreshAsItsShapesChangeTheirOrder) {
    camera->cullingMask = 0;
    Texture picture(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 16), 90, 200, 160});
    }
    const Box2D red{{10, 20}, {60, 70}};
    const Box2D green{{40, 30}, {90, 80}};
    const Box2D blue{{120, 10}, {170, 60}};
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {1, 0, 2}, {1, 0, 0, 2}, {2, 1, 0}, {0, 2}, {2, 0, 1, 2}};
    const auto paint = [&](const std::vector<int>& order) {
        Graphics::SetOverlay([&picture, &order, red, green, blue](DrawList2D& list) {
            list.AddRect({&picture}, {{5, 5}, {190, 95}}, {{0, 0}, {1, 1}}, Color::White);
            for (const int shape : order) {
                if (shape == 0) list.AddRect({}, red, {}, Color32(255, 0, 0, 128));
                if (shape == 1) list.AddRect({&picture}, green, {{0, 0}, {1, 1}}, Color32(0, 255, 0, 160));
                if (shape == 2) list.AddRect({.texture = &picture, .additive = true}, blue, {}, Color::White);
            }
        });
        Graphics::DrawFrame(200, 100);
        return Graphics::Capture();
    };
    std::vector<TexturePtr> kept;
    for (const std::vector<int>& order : orders) kept.push_back(paint(order));
    for (std::size_t frame = 0; frame < orders.size(); ++frame) {
        Graphics::Close();
        Graphics::OpenOffscreen();
        const TexturePtr afresh = paint(orders[frame]);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                const Color32 a = kept[frame]->GetPixel(x, y);
                const Color32 b = afresh->GetPixel(x, y);
                for (const auto [one, other] : {std::pair(a.r, b.r), std::pair(a.g, b.g), std::pair(a.b, b.b)}) {
                    ASSERT_LE(std::abs(one - other), 1) << "frame " << frame << " at " << x << ", " << y;
                }
            }
        }
    }
}

// A shade fading over the whole screen is laid by the copy to the screen, outside the layer, whose tiles then stay as
// they were; with a mark over it in its batch, it is painted over the copy. Either looks as if painted in the layer.
TEST_F(GraphicsTest, AVeilOverTheWholeScreenChangesNoTileOfTheLayerAndLooksAsIfPaintedInIt) {
    camera->cullingMask = 0;
    Texture picture(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 16), 90, 200, 160});
    }
    const auto paint = [&](std::optional<Color32> veil, bool marked = false) {
        Graphics::SetOverlay([&picture, veil, marked](DrawList2D& list) {
            list.AddRect({&picture}, {{5, 5}, {190, 40}}, {{0, 0}, {1, 1}}, Color::White);
            list.AddRect({}, {{10, 20}, {60, 90}}, {}, Color32(255, 0, 0, 128));
            // Light added beyond white, which the screen holds as white under the veil.
            list.AddRect({.texture = &picture, .additive = true}, {{100, 50}, {150, 95}}, {}, Color::White);
            if (veil) list.AddRect({}, {{-30, -30}, {230, 130}}, {}, *veil);
            if (marked) list.AddRect({}, {{0, 0}, {4, 4}}, {}, Color32(0, 255, 0, 255));
        });
        Graphics::DrawFrame(200, 100);
        return Graphics::Capture();
    };
    const TexturePtr bare = paint(std::nullopt);
    for (const std::uint8_t alpha : {200, 150, 90, 30}) {
        const Color32 shade(10, 20, 40, alpha);
        const TexturePtr veiled = paint(shade);
        if (alpha != 200) {
            // No tile of the layer was painted again, and nothing over the copy.
            EXPECT_EQ(Graphics::Statistics().overlayTriangles, 0) << int{alpha};
        }
        const TexturePtr painted = paint(shade, true);
        EXPECT_EQ(Graphics::Statistics().overlayTriangles, 4) << int{alpha};
        const float a = alpha / 255.0f;
        for (int y = 0; y < 100; y += 3) {
            for (int x = 6; x < 200; x += 3) {
                const Color32 under = bare->GetPixel(x, y);
                const Color32 got = veiled->GetPixel(x, y);
                const auto expected = [a](std::uint8_t veilPart, std::uint8_t underPart) {
                    return static_cast<float>(veilPart) * a + static_cast<float>(underPart) * (1 - a);
                };
                ASSERT_NEAR(got.r, expected(shade.r, under.r), 2) << x << ", " << y << " at " << int{alpha};
                ASSERT_NEAR(got.g, expected(shade.g, under.g), 2) << x << ", " << y << " at " << int{alpha};
                ASSERT_NEAR(got.b, expected(shade.b, under.b), 2) << x << ", " << y << " at " << int{alpha};
                const Color32 over = painted->GetPixel(x, y);
                ASSERT_NEAR(over.r, got.r, 1) << x << ", " << y << " at " << int{alpha};
                ASSERT_NEAR(over.g, got.g, 1) << x << ", " << y << " at " << int{alpha};
                ASSERT_NEAR(over.b, got.b, 1) << x << ", " << y << " at " << int{alpha};
            }
        }
    }
}

// A plain quad whose bounds hold the whole screen but which is no upright rectangle, as a turned dimmer is, leaves the
// corners of the screen as they were: the copy to the screen does not lay it as a veil over all.
TEST_F(GraphicsTest, APlainQuadOverTheScreenThatIsNoUprightRectangleCoversOnlyItsOwnPixels) {
    camera->cullingMask = 0;
    Texture picture(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 16), 90, 200, 160});
    }
    const Color32 shade(10, 20, 40, 150);
    const auto paint = [&](bool quad, bool marked) {
        Graphics::SetOverlay([&](DrawList2D& list) {
            list.AddRect({&picture}, {{5, 5}, {195, 95}}, {{0, 0}, {1, 1}}, Color::White);
            if (quad) {
                // A diamond that reaches past every edge of the screen, the screen's corners outside it.
                list.AddQuad({}, {{{{100, -10}, {}, shade},
                                   {{210, 50}, {}, shade},
                                   {{100, 110}, {}, shade},
                                   {{-10, 50}, {}, shade}}});
            }
            if (marked) list.AddRect({}, {{96, 46}, {104, 54}}, {}, Color32(0, 255, 0, 255));
        });
        Graphics::DrawFrame(200, 100);
        return Graphics::Capture();
    };
    const TexturePtr bare = paint(false, false);
    const TexturePtr turned = paint(true, false);
    // As painted over the copy, with a mark in its batch, which a veil laid by the copy cannot hold.
    const TexturePtr painted = paint(true, true);
    for (int y = 0; y < 100; y += 3) {
        for (int x = 0; x < 200; x += 3) {
            if (x >= 94 && x < 106 && y >= 44 && y < 56) continue;
            const Color32 got = turned->GetPixel(x, y);
            const Color32 expected = painted->GetPixel(x, y);
            ASSERT_NEAR(got.r, expected.r, 1) << x << ", " << y;
            ASSERT_NEAR(got.g, expected.g, 1) << x << ", " << y;
            ASSERT_NEAR(got.b, expected.b, 1) << x << ", " << y;
        }
    }
}

// A dimmer fading in under a popup is painted over the copy with the popup over it while it fades and a few frames
// after, and the layer's tiles under it stay; once it rests, the layer takes both back, and the screen looks the same.
TEST_F(GraphicsTest, ADimmerFadingUnderAPopupChangesNoTileOfTheLayerUntilItRests) {
    camera->cullingMask = 0;
    Texture picture(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 16), 90, 200, 160});
    }
    const auto paint = [&](std::uint8_t dim) {
        Graphics::SetOverlay([&picture, dim](DrawList2D& list) {
            list.AddRect({&picture}, {{5, 5}, {190, 40}}, {{0, 0}, {1, 1}}, Color::White);
            list.AddRect({}, {{10, 20}, {60, 90}}, {}, Color32(255, 0, 0, 128));
            list.AddRect({}, {{-30, -30}, {230, 130}}, {}, Color32(10, 20, 40, dim));
            list.AddRect({&picture}, {{50, 30}, {150, 80}}, {{0, 0}, {1, 1}}, Color32(255, 255, 255, 230));
        });
        Graphics::DrawFrame(200, 100);
        return Graphics::Capture();
    };
    const TexturePtr bare = paint(0);
    std::vector<TexturePtr> shots;
    std::vector<int> triangles;
    const std::vector<std::uint8_t> fade = {40,  80,  80,  120, 160, 160, 160, 160,
                                            160, 160, 160, 160, 160, 160, 160, 160};
    for (const std::uint8_t dim : fade) {
        shots.push_back(paint(dim));
        triangles.push_back(Graphics::Statistics().overlayTriangles);
    }
    // From the second frame of the fade, only the dimmer's two triangles and the popup's two; a frame alike between
    // two steps too.
    for (std::size_t frame = 1; frame < 12; ++frame) EXPECT_EQ(triangles[frame], 4) << frame;
    // Eight frames after its last change the layer takes them back, and then paints nothing again.
    EXPECT_GT(triangles[12], 4);
    EXPECT_EQ(triangles[13], 0);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const Color32 over = shots[11]->GetPixel(x, y);
            const Color32 inLayer = shots[13]->GetPixel(x, y);
            for (const auto [one, other] :
                 {std::pair(over.r, inLayer.r), std::pair(over.g, inLayer.g), std::pair(over.b, inLayer.b)}) {
                ASSERT_LE(std::abs(one - other), 2) << x << ", " << y;
            }
        }
    }
    // Beside the popup, the dimmer over what lies under it.
    const float a = 80 / 255.0f;
    for (const auto [x, y] : {std::pair{20, 30}, {170, 20}, {30, 90}}) {
        const Color32 under = bare->GetPixel(x, y);
        const Color32 got = shots[1]->GetPixel(x, y);
        EXPECT_NEAR(got.r, 10 * a + under.r * (1 - a), 2) << x << ", " << y;
        EXPECT_NEAR(got.g, 20 * a + under.g * (1 - a), 2) << x << ", " << y;
        EXPECT_NEAR(got.b, 40 * a + under.b * (1 - a), 2) << x << ", " << y;
    }
}

// A shade fading over the whole screen with an opaque panel over it, which cuts it, stays in the layer: what lies under
// it is kept in a picture of its own, and each frame paints again only the shade and what lies over it, and under it
// only where that changed. Every frame shows exactly the pixels that painting the whole list afresh does.
TEST_F(GraphicsTest, AShadeFadingUnderAPanelThatCutsItPaintsOnlyWhatLiesOverItAndShowsTheSamePixels) {
    camera->cullingMask = 0;
    Texture picture(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 16), 90, 200, 160});
    }
    // The shade's alpha and where a picture under it lies, frame by frame: it moves in frames 5 to 7.
    const std::vector<std::uint8_t> fade = {40, 60, 80, 100, 120, 140, 160, 180, 200, 210, 220, 230};
    const auto paint = [&](std::size_t frame) {
        Graphics::SetOverlay([&picture, &fade, frame](DrawList2D& list) {
            // Many small pictures under the shade, and the one that moves.
            for (int i = 0; i < 30; ++i) {
                const auto x = static_cast<float>(8 + (i % 10) * 6);
                const auto y = static_cast<float>(8 + (i / 10) * 10);
                list.AddRect({&picture}, {{x, y}, {x + 5, y + 8}}, {{0, 0}, {1, 1}}, Color::White);
            }
            const float moved = frame >= 5 && frame <= 7 ? static_cast<float>(8 * (frame - 4)) : 0;
            list.AddRect({&picture}, {{80 + moved, 16}, {96 + moved, 32}}, {{0, 0}, {1, 1}},
                         Color32(255, 255, 255, 200));
            list.AddRect({}, {{-10, -10}, {210, 110}}, {}, Color32(0, 0, 0, fade[frame]));
            list.AddRect({}, {{120, 56}, {192, 96}}, {}, Color32(30, 40, 60, 255));
            list.AddRect({&picture}, {{80, 40}, {112, 48}}, {{0, 0}, {1, 1}}, Color32(255, 255, 255, 200));
        });
        Graphics::DrawFrame(200, 100);
        return Graphics::Capture();
    };
    std::vector<TexturePtr> shots;
    std::vector<int> triangles;
    for (std::size_t frame = 0; frame < fade.size(); ++frame) {
        shots.push_back(paint(frame));
        triangles.push_back(Graphics::Statistics().overlayTriangles);
    }
    // Once the picture under the shade holds them, from the first frame on, the small pictures are not painted again
    // while they stay, though the layer's changed rectangles differ from one frame to the next.
    for (const std::size_t frame : {1, 2, 3, 4, 9, 10, 11}) EXPECT_LT(triangles[frame], triangles[0] - 40) << frame;
    for (std::size_t frame = 0; frame < fade.size(); ++frame) {
        Graphics::Close();
        Graphics::OpenOffscreen();
        const TexturePtr afresh = paint(frame);
        ASSERT_TRUE(SameColours(shots[frame], afresh, 200, 100)) << "frame " << frame;
    }
}

// The layer paints again only where something changed, each rectangle with the whole shapes that meet it: however the
// rectangles fall, every pixel of the layer is what painting its whole list at once gives, to the byte. Shapes of
// pictures read filtered, turned and on fractions of pixels, a dimmer over all, moving by odd steps; and a shade fading
// under an opaque panel that cuts it, whose frames are filled from the picture of what lies under it.
TEST_F(GraphicsTest, TheLayerPaintedWhereItChangedHoldsWhatPaintingItsWholeListGivesToTheByte) {
    camera->cullingMask = 0;
    Texture picture(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            picture.SetPixel(x, y,
                             {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 15), 200,
                              static_cast<std::uint8_t>(100 + x * 9)});
        }
    }
    picture.filter = Texture::Filter::Linear;
    Texture second(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) second.SetPixel(x, y, {200, static_cast<std::uint8_t>(x * 30), 40, 230});
    }
    const auto turned = [&](DrawList2D& list, Vec2 centre, float angle, float size, Color32 color,
                            const Texture* texture = nullptr) {
        if (!texture) texture = &picture;
        const Vec2 along(std::cos(angle) * size, std::sin(angle) * size);
        const Vec2 across(-along.y, along.x);
        const std::array<Vec2, 4> corners{centre - along - across, centre + along - across, centre + along + across,
                                          centre - along + across};
        const std::array<Vec2, 4> uvs{Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
        list.AddQuad({texture}, {Vertex2D{corners[0], uvs[0], color}, Vertex2D{corners[1], uvs[1], color},
                                 Vertex2D{corners[2], uvs[2], color}, Vertex2D{corners[3], uvs[3], color}});
        // And a triangle alone, beside it.
        list.AddTriangles({texture}, std::vector<Vertex2D>{{centre + along * 1.5f, {0, 0}, color},
                                                           {centre + along * 2.2f, {1, 0}, color},
                                                           {centre + along * 1.5f + across, {1, 1}, color}});
    };
    struct Case {
        const char* what;
        std::function<void(DrawList2D&, int)> paint;
    };
    const std::vector<Case> cases{
        {"shapes moving about under and over a dimmer",
         [&](DrawList2D& list, int frame) {
             const auto t = static_cast<float>(frame);
             for (int i = 0; i < 12; ++i) {
                 const auto x = static_cast<float>(10 + (i % 6) * 31);
                 const auto y = static_cast<float>(8 + (i / 6) * 45);
                 list.AddRect({&picture}, {{x, y}, {x + 23.5f, y + 30.25f}}, {{0, 0}, {1, 1}}, Color::White);
             }
             turned(list, {60 + 3.37f * t, 50.6f}, 0.21f * t, 17.3f, Color32(255, 255, 255, 220));
             // A dimmer over most of the screen, and shapes of another picture over it.
             list.AddRect({}, {{-4, -4}, {204, 81.5f}}, {}, Color32(0, 0, 0, 110));
             turned(list, {150.25f, 40 + 1.71f * t}, -0.13f * t, 11.9f, Color32(255, 200, 180, 255), &second);
             if (frame % 3 != 0)
                 list.AddRect({&picture}, {{100.5f, 70.3f}, {131.7f, 93.9f}}, {{0, 0}, {1, 1}},
                              Color32(255, 255, 255, 180));
             list.AddRect({}, {{20 + 0.61f * t, 60}, {26 + 0.61f * t, 96}}, {}, Color32(40, 220, 90, 200));
         }},
        {"a shade fading under a panel that cuts it",
         [&](DrawList2D& list, int frame) {
             for (int i = 0; i < 30; ++i) {
                 const auto x = static_cast<float>(8 + (i % 10) * 6);
                 const auto y = static_cast<float>(8 + (i / 10) * 10);
                 list.AddRect({&picture}, {{x, y}, {x + 5, y + 8}}, {{0, 0}, {1, 1}}, Color::White);
             }
             turned(list, {90 + 2.3f * static_cast<float>(frame % 4), 30}, 0.3f * static_cast<float>(frame), 9.7f,
                    Color32(255, 255, 255, 200));
             list.AddRect({}, {{-10, -10}, {210, 110}}, {},
                          Color32(0, 0, 0, static_cast<std::uint8_t>(30 + 8 * frame)));
             list.AddRect({}, {{120, 56}, {192, 96}}, {}, Color32(30, 40, 60, 255));
             turned(list, {150, 76}, 0.17f * static_cast<float>(frame), 12.4f, Color32(255, 255, 255, 200));
         }},
    };
    Graphics::Settings().checkLayer = true;
    for (const Case& one : cases) {
        Graphics::Close();
        Graphics::OpenOffscreen();
        Graphics::Settings().checkLayer = true;
        // A veil that comes is painted over the copy for a few frames, and then taken back into the layer.
        int repainted = 0;
        constexpr int kFrames = 24;
        for (int frame = 0; frame < kFrames; ++frame) {
            Graphics::SetOverlay([&, frame](DrawList2D& list) { one.paint(list, frame); });
            Graphics::DrawFrame(200, 100);
            EXPECT_EQ(Graphics::Statistics().layerUnlikeWhole, 0) << one.what << ", frame " << frame;
            if (frame >= kFrames / 2) repainted += Graphics::Statistics().repaintedPixels;
        }
        EXPECT_GT(repainted, 0) << one.what;
    }
    Graphics::Settings().checkLayer = false;
}

// The copy draws each kind of its small parts in one call, however many rectangles it takes: labels on every other
// tile of the layer leave it two draws, the picture alone and the layer over it, each where it belongs, and no more
// than one label does, whose bare rest of the screen is large enough to be drawn on its own.
TEST_F(GraphicsTest, TheCopyDrawsEachKindOfItsPartsInOneCallWhereverTheyLie) {
    camera->cullingMask = 0;
    Texture label(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) label.SetPixel(x, y, {200, 90, 40, 255});
    }
    constexpr int kWidth = 5 * LayerTiles::kTile;
    constexpr int kHeight = 3 * LayerTiles::kTile;
    const auto copyCalls = [&](bool everyOther) {
        Graphics::SetOverlay([&label, everyOther](DrawList2D& list) {
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 5; ++column) {
                    if ((row + column) % 2 != 0 || (!everyOther && row + column > 0)) continue;
                    const Vec2 middle((static_cast<float>(column) + 0.5f) * LayerTiles::kTile,
                                      (static_cast<float>(row) + 0.5f) * LayerTiles::kTile);
                    list.AddRect({&label}, {middle - Vec2(4, 4), middle + Vec2(4, 4)}, {{0, 0}, {1, 1}}, Color::White);
                }
            }
        });
        Graphics::DrawFrame(kWidth, kHeight);
        return Graphics::Statistics().drawCalls - Graphics::Statistics().overlayDrawCalls;
    };
    const int alone = copyCalls(false);
    EXPECT_EQ(copyCalls(true), 2);
    EXPECT_LE(2, alone);
    const TexturePtr shot = Graphics::Capture();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            const int x = column * LayerTiles::kTile + LayerTiles::kTile / 2;
            const int y = row * LayerTiles::kTile + LayerTiles::kTile / 2;
            const Color32 expected = (row + column) % 2 == 0 ? Color32(200, 90, 40, 255) : Color32(Color::Blue);
            EXPECT_EQ(shot->GetPixel(x, y), expected) << column << ", " << row;
            EXPECT_EQ(shot->GetPixel(x + 8, y), Color32(Color::Blue)) << column << ", " << row;
        }
    }
}

// Where a plain dimmer lies alone in a tile of the layer, the copy lays its colour there itself, as the layer holds it:
// the pixels are those of reading the layer, to the byte, for every level of each channel of the dimmer and of what
// lies under it. The same dimmer painted as narrow strips, so that no tile holds one rectangle alone, reads the layer.
TEST_F(GraphicsTest, APlainDimmerAloneInATileIsLaidByTheCopyWithThePixelsOfTheLayer) {
    camera->cullingMask = 0;
    Texture label(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) label.SetPixel(x, y, {200, 90, 40, 255});
    }
    constexpr int kWidth = 136;
    constexpr int kHeight = 64;
    // Each channel of the dimmer and of the picture under it takes every level over the frames.
    const auto level = [](int frame, int times, int plus) {
        return static_cast<std::uint8_t>((frame * times + plus) % 256);
    };
    const auto play = [&](bool strips) {
        std::vector<TexturePtr> shots;
        std::vector<int> plain;
        for (int frame = 0; frame < 256; ++frame) {
            camera->backgroundColor =
                Color32(level(frame, 1, 0), level(frame, 255, 255), level(frame, 97, 5)).ToColor();
            const Color32 dim(level(frame, 89, 7), level(frame, 151, 3), level(frame, 255, 255),
                              static_cast<std::uint8_t>(1 + (frame * 113) % 254));
            Graphics::SetOverlay([&label, dim, strips](DrawList2D& list) {
                list.AddRect({&label}, {{70, 10}, {90, 30}}, {{0, 0}, {1, 1}}, Color::White);
                // Over the first two tiles, and short of the third: no veil over the whole screen.
                for (int x = 0; x < 128; x += strips ? 8 : 128) {
                    const auto left = static_cast<float>(x);
                    list.AddRect({}, {{left, 0}, {left + (strips ? 8 : 128), 64}}, {}, dim);
                }
            });
            Graphics::DrawFrame(kWidth, kHeight);
            shots.push_back(Graphics::Capture());
            plain.push_back(Graphics::Statistics().plainPixels);
        }
        return std::pair(shots, plain);
    };
    const auto [laid, laidPlain] = play(false);
    Graphics::Close();
    Graphics::OpenOffscreen();
    const auto [read, readPlain] = play(true);
    for (int frame = 0; frame < 256; ++frame) {
        ASSERT_EQ(laidPlain[frame], 64 * 64) << frame;
        ASSERT_EQ(readPlain[frame], 0) << frame;
        ASSERT_TRUE(SameColours(laid[frame], read[frame], kWidth, kHeight)) << "frame " << frame;
    }
}

// A shade fading over the whole screen under a dimmer at rest, both cut by a panel over them, as a stage's change under
// the guide's talk lays them: the tiles where only the two lie are not painted in the layer, and the copy lays what
// they would leave there, with the halo of what glows added as everywhere. A label that comes into such a tile and
// leaves it again is painted there, and the tile with it. Every frame shows the pixels of the same list whose shade and
// dimmer are drawn as narrow strips, which leave no tile plain, to the byte.
TEST_F(GraphicsTest, AShadeFadingUnderADimmerIsLaidByTheCopyWhereTheyLieAloneWithThePixelsOfTheLayer) {
    camera->node->Add<Bloom>();
    const Ref<MeshRenderer> square = Show(Plain(Color::White), {0, 3.5f, 0});
    square->mesh = Square(255);
    Texture label(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) label.SetPixel(x, y, {static_cast<std::uint8_t>(x * 60), 190, 40, 255});
    }
    constexpr int kWidth = 256;
    constexpr int kHeight = 192;
    const Color32 dim = Color(0x05 / 255.0f, 0x07 / 255.0f, 0x0d / 255.0f, 0.35f);
    constexpr int kFrames = 24;
    const auto play = [&](bool strips) {
        std::vector<TexturePtr> shots;
        std::vector<int> plain;
        for (int frame = 0; frame < kFrames; ++frame) {
            camera->backgroundColor = Color32(static_cast<std::uint8_t>(frame * 11), 60, 200).ToColor();
            const Color32 shade(5, 7, 13, static_cast<std::uint8_t>(std::max(0, 230 - frame * 20)));
            // In frames 14 to 16 the label lies in a tile of the top row.
            const float labelX = frame >= 14 && frame <= 16 ? 140 : 10;
            Graphics::SetOverlay([&label, dim, shade, strips, labelX](DrawList2D& list) {
                list.AddRect({&label}, {{labelX, 140}, {labelX + 30, 170}}, {{0, 0}, {1, 1}}, Color::White);
                for (const Color32 veil : {shade, dim}) {
                    if (veil.a == 0) continue;
                    for (float x = -10; x < 266; x += strips ? 6 : 276) {
                        list.AddRect({}, {{x, -10}, {x + (strips ? 6 : 276), 202}}, {}, veil);
                    }
                }
                list.AddRect({}, {{150, 20}, {240, 90}}, {}, Color32(30, 40, 60, 255));
                list.AddRect({&label}, {{160, 30}, {200, 60}}, {{0, 0}, {1, 1}}, Color::White);
            });
            Graphics::DrawFrame(kWidth, kHeight);
            shots.push_back(Graphics::Capture());
            plain.push_back(Graphics::Statistics().plainPixels);
        }
        return std::pair(shots, plain);
    };
    const auto [laid, laidPlain] = play(false);
    Graphics::Close();
    Graphics::OpenOffscreen();
    const auto [read, readPlain] = play(true);
    for (int frame = 0; frame < kFrames; ++frame) {
        // Three of the top row's four tiles, all but the label's (the first, or in frames 14 to 16 the third): the
        // others meet the panel or the pieces around it.
        ASSERT_EQ(laidPlain[frame], 64 * 64 * 3) << frame;
        ASSERT_EQ(readPlain[frame], 0) << frame;
        ASSERT_TRUE(SameColours(laid[frame], read[frame], kWidth, kHeight)) << "frame " << frame;
    }
}

// The same under the guide's talk: the shade, in odd frames the stage's emblem over it, the talk's dimmer over that and
// its panel cutting both. The copy from the picture under the shade lays the shade too, as the device blends it, and
// where no emblem lies between them the dimmer with it, as their batch then holds both. Every frame shows exactly the
// pixels of painting the whole list afresh, for every level the shade fades through.
TEST_F(GraphicsTest, PlainVeilsAloneInTheirBatchAreLaidWithThePictureUnderThemWithTheSamePixels) {
    camera->cullingMask = 0;
    Texture picture(16, 16);
    PaintGradient(picture);
    Texture emblem(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) emblem.SetPixel(x, y, {220, 180, static_cast<std::uint8_t>(x * 60), 200});
    }
    Texture panel(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) panel.SetPixel(x, y, {30, 40, 60, 255});
    }
    const auto paint = [&](int frame) {
        Graphics::SetOverlay([&picture, &emblem, &panel, frame](DrawList2D& list) {
            for (int i = 0; i < 30; ++i) {
                const auto x = static_cast<float>(8 + (i % 10) * 19);
                const auto y = static_cast<float>(8 + (i / 10) * 30);
                list.AddRect({&picture}, {{x, y}, {x + 15, y + 24}}, {{0, 0}, {1, 1}}, Color::White);
            }
            const float moved = frame >= 5 && frame <= 7 ? static_cast<float>(8 * (frame - 4)) : 0;
            list.AddRect({&picture}, {{80 + moved, 16}, {96 + moved, 32}}, {{0, 0}, {1, 1}},
                         Color32(255, 255, 255, 200));
            // Every level of the shade's alpha over the frames, and three colours.
            const auto alpha = static_cast<std::uint8_t>(255 - frame * 11 % 256);
            const std::array<Color32, 3> shades{Color32(5, 7, 13, alpha), Color32(0, 0, 0, alpha),
                                                Color32(200, 90, 255, alpha)};
            list.AddRect({}, {{-10, -10}, {210, 110}}, {}, shades[frame % 3]);
            if (frame % 2 == 1) list.AddRect({&emblem}, {{40, 40}, {120, 90}}, {{0, 0}, {1, 1}}, Color::White);
            list.AddRect({}, {{-10, -10}, {210, 110}}, {}, Color32(5, 7, 13, 89));
            // The talk's panel is a picture: the veils under it share a batch.
            list.AddRect({&panel}, {{120, 56}, {192, 96}}, {{0, 0}, {1, 1}}, Color::White, Box2D{{120, 56}, {192, 96}});
            list.AddRect({&picture}, {{130, 60}, {162, 68}}, {{0, 0}, {1, 1}}, Color32(255, 255, 255, 200));
        });
        Graphics::DrawFrame(200, 100);
        return Graphics::Capture();
    };
    constexpr int kFrames = 48;
    std::vector<TexturePtr> shots;
    for (int frame = 0; frame < kFrames; ++frame) shots.push_back(paint(frame));
    for (int frame = 0; frame < kFrames; ++frame) {
        Graphics::Close();
        Graphics::OpenOffscreen();
        const TexturePtr afresh = paint(frame);
        ASSERT_TRUE(SameColours(shots[frame], afresh, 200, 100)) << "frame " << frame;
    }
}

// A shade fading under a dimmer, both cut by a panel, with pictures under them in one corner only: where nothing lies
// under or over the two in whole cells of the copy's, the layer is not painted, and the copy lays their levels itself.
// A label that comes into that empty part for a few frames is painted there; once the shade is gone, a label that comes
// under the dimmer alone finds the layer painted again around it. Every frame shows the pixels of painting the whole
// list afresh, to the byte.
TEST_F(GraphicsTest, WhereNothingLiesUnderOrOverAFadingShadeTheCopyLaysItWithThePixelsOfTheLayer) {
    camera->cullingMask = 0;
    Texture picture(16, 16);
    PaintGradient(picture);
    Texture label(4, 4);
    Texture panel(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            label.SetPixel(x, y, {static_cast<std::uint8_t>(x * 60), 190, 40, 255});
            panel.SetPixel(x, y, {30, 40, 60, 255});
        }
    }
    constexpr int kWidth = 256;
    constexpr int kHeight = 192;
    // No veils in frames 0 to 2; the shade fades from frame 3 to 20 under the dimmer, which stays.
    const auto paint = [&](int frame) {
        camera->backgroundColor = Color32(static_cast<std::uint8_t>(frame * 7), 60, 200).ToColor();
        Graphics::SetOverlay([&picture, &label, &panel, frame](DrawList2D& list) {
            for (int i = 0; i < 8; ++i) {
                const auto x = static_cast<float>(8 + (i % 4) * 24);
                const auto y = static_cast<float>(8 + (i / 4) * 28);
                list.AddRect({&picture}, {{x, y}, {x + 15, y + 24}}, {{0, 0}, {1, 1}}, Color::White);
            }
            // Under the veils over two whole cells of the copy's and part of a third, which the layer paints as before;
            // the cells that it forgets around them leave the changed cells as they were, so that it goes on painting
            // from the picture under the veils.
            list.AddRect({&picture}, {{64, 96}, {140, 128}}, {{0, 0}, {1, 1}}, Color32(255, 255, 255, 230));
            // A dot in the top left corner of each tile of the top row, so that none of them holds the veils alone.
            for (const float x : {4.0f, 68.0f, 132.0f, 196.0f}) {
                list.AddRect({&picture}, {{x, 180}, {x + 8, 188}}, {{0, 0}, {1, 1}}, Color::White);
            }
            // Into the empty top left in frames 8 to 10; under the dimmer alone, in the top right, from frame 24.
            const Box2D moving = frame >= 8 && frame <= 10 ? Box2D{{40, 140}, {60, 156}} : Box2D{{8, 70}, {28, 86}};
            list.AddRect({&label}, moving, {{0, 0}, {1, 1}}, Color::White);
            if (frame >= 24) list.AddRect({&label}, {{200, 150}, {216, 166}}, {{0, 0}, {1, 1}}, Color::White);
            if (frame >= 3 && frame <= 20) {
                const auto alpha = static_cast<std::uint8_t>(250 - (frame - 3) * 13);
                list.AddRect({}, {{-10, -10}, {266, 202}}, {}, Color32(5, 7, 13, alpha));
            }
            if (frame >= 3) list.AddRect({}, {{-10, -10}, {266, 202}}, {}, Color32(5, 7, 13, 89));
            list.AddRect({&panel}, {{150, 20}, {240, 90}}, {{0, 0}, {1, 1}}, Color::White, Box2D{{150, 20}, {240, 90}});
            list.AddRect({&picture}, {{160, 30}, {200, 60}}, {{0, 0}, {1, 1}}, Color32(255, 255, 255, 200));
        });
        Graphics::DrawFrame(kWidth, kHeight);
        return std::pair(Graphics::Capture(), Graphics::Statistics().plainPixels);
    };
    constexpr int kFrames = 32;
    std::vector<TexturePtr> shots;
    std::vector<int> plain;
    for (int frame = 0; frame < kFrames; ++frame) {
        auto [shot, laid] = paint(frame);
        shots.push_back(std::move(shot));
        plain.push_back(laid);
    }
    // In each tile of the top row three cells of the copy's of four lie empty under the veils.
    for (const int frame : {5, 12, 18}) EXPECT_GE(plain[frame], 4 * 3 * 32 * 32) << frame;
    for (int frame = 0; frame < kFrames; ++frame) {
        Graphics::Close();
        Graphics::OpenOffscreen();
        const TexturePtr afresh = paint(frame).first;
        ASSERT_TRUE(SameColours(shots[frame], afresh, kWidth, kHeight)) << "frame " << frame;
    }
}

// Where the bloom lights the picture beyond white, the screen holds white: a dimmer under a popup dims that white
// alike painted over the copy while it fades and in the layer once it rests, as it would painted over the screen.
TEST_F(GraphicsTest, ADimmerOverTheBloomDimsWhatTheScreenHoldsFadingAndAtRest) {
    camera->node->Add<Bloom>();
    const Ref<MeshRenderer> square = Show(Plain(Color::White));
    square->mesh = Square(255);
    // A label under the dimmer and a popup over it, each of its own picture, so that the dimmer is not the last batch.
    Texture label(4, 4);
    Texture popup(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            label.SetPixel(x, y, {200, 90, 40, 255});
            popup.SetPixel(x, y, {20, 190, 40, 255});
        }
    }
    Graphics::SetOverlay({});
    ASSERT_EQ(Pixel(), Color32(Color::White));
    const TexturePtr bare = Graphics::Capture();
    std::vector<TexturePtr> shots;
    std::vector<int> triangles;
    for (const std::uint8_t dim : {40, 80, 120, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160}) {
        Graphics::SetOverlay([&label, &popup, dim](DrawList2D& list) {
            list.AddRect({&label}, {{5, 70}, {30, 95}}, {{0, 0}, {1, 1}}, Color::White);
            list.AddRect({}, {{-10, -10}, {110, 110}}, {}, Color32(0, 0, 0, dim));
            list.AddRect({&popup}, {{70, 5}, {95, 20}}, {{0, 0}, {1, 1}}, Color::White);
        });
        Graphics::DrawFrame(kSide, kSide);
        shots.push_back(Graphics::Capture());
        triangles.push_back(Graphics::Statistics().overlayTriangles);
    }
    // Painted over the copy until eight frames after the last change, then in the layer.
    EXPECT_GT(triangles[10], 0);
    EXPECT_GT(triangles[11], 0);
    EXPECT_EQ(triangles[13], 0);
    const float a = 160 / 255.0f;
    for (const std::size_t frame : {std::size_t{10}, std::size_t{13}}) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                if ((x >= 68 && x < 97 && y >= 3 && y < 22) || (x >= 3 && x < 32 && y >= 68 && y < 97)) continue;
                const Color32 under = bare->GetPixel(x, y);
                const Color32 got = shots[frame]->GetPixel(x, y);
                ASSERT_NEAR(got.r, under.r * (1 - a), 2) << frame << ": " << x << ", " << y;
                ASSERT_NEAR(got.g, under.g * (1 - a), 2) << frame << ": " << x << ", " << y;
                ASSERT_NEAR(got.b, under.b * (1 - a), 2) << frame << ": " << x << ", " << y;
            }
        }
    }
}

// An effect that moves in every frame is painted over the copy with the label over it, and the layer's tiles under it
// stay as they were; the screen looks as if all were painted in the layer. A window over it takes all back into it.
TEST_F(GraphicsTest, AMovingEffectChangesNoTileOfTheLayerAndLooksAsIfPaintedInIt) {
    camera->cullingMask = 0;
    Texture picture(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 16), 90, 200, 160});
    }
    const auto paint = [&](int frame, bool moving, bool window) {
        Graphics::SetOverlay([&picture, frame, moving, window](DrawList2D& list) {
            list.AddRect({&picture}, {{5, 5}, {190, 60}}, {{0, 0}, {1, 1}}, Color::White);
            list.SetMoving(moving);
            // Added light that stays short of white, as the blue beneath would be clamped at a different step.
            const auto step = static_cast<float>(frame * 7);
            list.AddRect({.texture = &picture, .additive = true}, {{40 + step, 20}, {90 + step, 80}}, {},
                         Color32(200, 150, 0, 200));
            list.AddRect({}, {{70 - step, 30}, {95 - step, 70}}, {}, Color32(0, 255, 0, 120));
            list.SetMoving(false);
            list.AddRect({}, {{60, 40}, {130, 55}}, {}, Color32(255, 0, 0, 160));
            if (window) list.AddRect({&picture}, {{20, 10}, {180, 95}}, {{0, 0}, {1, 1}}, Color32(255, 255, 255, 230));
        });
        Graphics::DrawFrame(200, 100);
        return Graphics::Capture();
    };
    for (const bool window : {false, true}) {
        std::vector<TexturePtr> moved;
        std::vector<int> triangles;
        for (int frame = 0; frame < 4; ++frame) {
            moved.push_back(paint(frame, true, window));
            triangles.push_back(Graphics::Statistics().overlayTriangles);
        }
        // The effect's four triangles and the label's two, with no tile painted again; with the window the layer
        // paints its tiles again, as it did before.
        for (int frame = 1; frame < 4; ++frame) {
            if (window) {
                EXPECT_GT(triangles[frame], 6) << frame;
            } else {
                EXPECT_EQ(triangles[frame], 6) << frame;
            }
        }
        for (int frame = 0; frame < 4; ++frame) {
            Graphics::Close();
            Graphics::OpenOffscreen();
            const TexturePtr inLayer = paint(frame, false, window);
            for (int y = 0; y < 100; ++y) {
                for (int x = 0; x < 200; ++x) {
                    const Color32 a = moved[frame]->GetPixel(x, y);
                    const Color32 b = inLayer->GetPixel(x, y);
                    for (const auto [one, other] : {std::pair(a.r, b.r), std::pair(a.g, b.g), std::pair(a.b, b.b)}) {
                        ASSERT_LE(std::abs(one - other), 2) << "frame " << frame << " at " << x << ", " << y;
                    }
                }
            }
        }
        Graphics::Close();
        Graphics::OpenOffscreen();
    }
}

TEST_F(GraphicsTest, UnderAnOpaqueCoverOnlyAChangeOfTheOverlayIsDrawnAndTheSceneNever) {
    Show(Plain(Color::Red));
    float left = 10;
    Graphics::SetOverlay([&left](DrawList2D& list) {
        list.AddRect({}, {{0, 0}, {kSide, kSide}}, {}, Color::Black);
        list.AddRect({}, {{left, 10}, {left + 20, 30}}, {}, Color::White);
    });
    Graphics::Settings().sceneHidden = true;
    const ScopeGuard shown([] { Graphics::Settings().sceneHidden = false; });
    EXPECT_EQ(Pixel(), Color32(Color::Black)) << "the scene showed through";
    EXPECT_FALSE(Graphics::FrameUnchanged());
    EXPECT_EQ(Graphics::Statistics().renderersDrawn, 0);

    Graphics::DrawFrame(kSide, kSide);
    EXPECT_TRUE(Graphics::FrameUnchanged());
    EXPECT_EQ(Graphics::Capture()->GetPixel(15, 20), Color32(Color::White)) << "the last frame is gone";

    left = 60;
    EXPECT_EQ(Pixel(65, 20), Color32(Color::White));
    EXPECT_FALSE(Graphics::FrameUnchanged());
    EXPECT_EQ(Graphics::Capture()->GetPixel(15, 20), Color32(Color::Black));

    Graphics::Settings().sceneHidden = false;
    Graphics::SetOverlay({});
    EXPECT_EQ(Pixel(), Color32(Color::Red)) << "the scene did not come back";
    EXPECT_FALSE(Graphics::FrameUnchanged());
}

// Under a cover the screen is the layer over black, and it keeps what the last copy drew: a frame copies again only
// the cells of the layer that changed, where what it paints over the copy lies and where what the last frame painted
// over it lay, and the pixel that the hold cleared, and it shows what copying all would. A frame at another size
// copies all of it.
TEST_F(GraphicsTest, UnderACoverOnlyTheChangedCellsAreCopiedAndTheScreenShowsWhatCopyingAllWould) {
    Graphics::SetScreenHold([] { return true; }, [] {});
    const ScopeGuard unhold([] { Graphics::SetScreenHold(nullptr, nullptr); });
    Show(Plain(Color::Red));
    struct Look {
        float left = 10;
        Color inside = Color::White;
        bool moving = false;
        int side = kSide;
        float effect = 70;
    };
    Look look;
    Graphics::SetOverlay([&look](DrawList2D& list) {
        const auto side = static_cast<float>(look.side);
        list.AddRect({}, {{0, 0}, {side, side}}, {}, Color(0.2f, 0.3f, 0.4f));
        list.AddRect({}, {{look.left, 10}, {look.left + 20, 30}}, {}, look.inside);
        if (!look.moving) return;
        list.SetMoving(true);
        list.AddRect({}, {{look.effect, 70}, {look.effect + 20.5f, 90}}, {}, Color(0.1f, 0.9f, 0.2f, 0.6f));
        list.SetMoving(false);
    });
    Graphics::Settings().sceneHidden = true;
    const ScopeGuard shown([] { Graphics::Settings().sceneHidden = false; });
    const auto picture = [&look] {
        Graphics::DrawFrame(look.side, look.side);
        const TexturePtr frame = Graphics::Capture();
        std::vector<Color32> pixels;
        for (int y = 0; y < look.side; ++y) {
            for (int x = 0; x < look.side; ++x) pixels.push_back(frame->GetPixel(x, y));
        }
        return pixels;
    };

    struct Step {
        const char* what;
        Look look;
        bool all;
    };
    const Step steps[] = {
        {"the first frame", {}, true},
        {"the box moved", {.left = 50}, false},
        {"the box changed colour", {.left = 50, .inside = Color::Black}, false},
        // What is painted over the copy is copied again where it lies and where it lay, and painted there alone.
        {"an effect painted over the copy", {.left = 50, .moving = true}, false},
        {"the effect moved over the box", {.left = 50, .moving = true, .effect = 45}, false},
        {"the effect again, the box moved under it", {.left = 40, .moving = true, .effect = 45}, false},
        {"the frame after it", {.left = 40}, false},
        {"the box moved again", {.left = 20}, false},
        {"another size", {.left = 20, .side = 80}, true},
        {"the box moved at that size", {.left = 40, .side = 80}, false},
    };
    for (const Step& step : steps) {
        look = step.look;
        const std::vector<Color32> drawn = picture();
        const int copied = Graphics::Statistics().copiedPixels;
        if (step.all) {
            EXPECT_EQ(copied, look.side * look.side) << step.what;
        } else {
            EXPECT_GT(copied, 0) << step.what;
            EXPECT_LT(copied, look.side * look.side / 2) << step.what;
        }
        // A device opened anew copies all of it.
        Graphics::Close();
        Graphics::OpenOffscreen();
        const std::vector<Color32> whole = picture();
        EXPECT_EQ(std::ranges::mismatch(drawn, whole).in1 - drawn.begin(), std::ssize(drawn))
            << step.what << ": the first pixel unlike a whole copy's";
        ASSERT_EQ(Graphics::Statistics().copiedPixels, look.side * look.side);
        // Where the test's device left off: that frame was drawn whole.
        look = step.look;
    }
}

// Under a cover, a frame whose overlay says that it would paint what it painted is neither painted nor drawn, and the
// screen keeps the last; the device's first frame, the scene shown, another size, or a camera that draws into a
// texture, which the overlay may show, are painted all the same.
TEST_F(GraphicsTest, UnderACoverAFrameWhoseOverlayRestsIsNeitherPaintedNorDrawn) {
    Show(Plain(Color::Red));
    int painted = 0;
    Graphics::SetOverlay([&painted](DrawList2D& list) {
        ++painted;
        list.AddRect({}, {{0, 0}, {kSide, kSide}}, {}, Color::Black);
        list.AddRect({}, {{40, 40}, {60, 60}}, {}, Color::White);
    });
    bool rests = true;
    Graphics::SetOverlayRests([&rests] { return rests; });
    Graphics::Settings().sceneHidden = true;
    const ScopeGuard reset([] {
        Graphics::SetOverlayRests({});
        Graphics::Settings().sceneHidden = false;
    });
    const auto paints = [&painted](int side = kSide) {
        const int before = painted;
        Graphics::DrawFrame(side, side);
        return painted > before;
    };
    EXPECT_TRUE(paints()) << "the device's first frame";
    EXPECT_FALSE(paints());
    EXPECT_TRUE(Graphics::FrameUnchanged());
    EXPECT_EQ(Graphics::RestedFrames(), 1);
    EXPECT_EQ(Pixel(50, 50), Color32(Color::White));
    EXPECT_EQ(Pixel(5, 5), Color32(Color::Black));
    rests = false;
    EXPECT_TRUE(paints());
    rests = true;
    EXPECT_FALSE(paints());
    EXPECT_TRUE(paints(kSide - 20)) << "another size";
    EXPECT_FALSE(paints(kSide - 20));
    const Ref<Camera> preview = Node::Create("Preview")->Add<Camera>();
    preview->targetTexture = std::make_shared<Texture>(20, 20);
    EXPECT_TRUE(paints(kSide - 20)) << "a camera that draws into a texture";
    preview->node->Destroy();
    RunFrames(1);
    EXPECT_FALSE(paints(kSide - 20));
    Graphics::Settings().sceneHidden = false;
    EXPECT_TRUE(paints(kSide - 20)) << "the scene shown";
}

// An effect painted over the layer's copy leaves no tile of the layer changed when it ends: the frame is drawn all the
// same, or its last pose would stay on the screen.
TEST_F(GraphicsTest, UnderAnOpaqueCoverAMovingEffectThatEndsLeavesTheScreen) {
    Show(Plain(Color::Red));
    bool playing = true;
    Graphics::SetOverlay([&playing](DrawList2D& list) {
        list.AddRect({}, {{0, 0}, {kSide, kSide}}, {}, Color::Black);
        if (!playing) return;
        list.SetMoving(true);
        list.AddRect({}, {{10, 10}, {30, 30}}, {}, Color::White);
        list.SetMoving(false);
    });
    Graphics::Settings().sceneHidden = true;
    const ScopeGuard shown([] { Graphics::Settings().sceneHidden = false; });
    EXPECT_EQ(Pixel(20, 20), Color32(Color::White));
    EXPECT_EQ(Pixel(20, 20), Color32(Color::White));

    playing = false;
    EXPECT_EQ(Pixel(20, 20), Color32(Color::Black)) << "the effect stayed on the screen";
    EXPECT_FALSE(Graphics::FrameUnchanged());
    EXPECT_EQ(Pixel(20, 20), Color32(Color::Black));
    EXPECT_TRUE(Graphics::FrameUnchanged());
}

// A window over the whole screen hides the scene as the sleep screen does, but only while the list says so: the frame
// in which it goes draws the scene after all.
TEST_F(GraphicsTest, TheSceneIsLeftOutUnderAListThatHidesTheWholeScreen) {
    Show(Plain(Color::Red));
    camera->node->Add<Bloom>();
    bool open = true;
    Graphics::SetOverlay([&open](DrawList2D& list) {
        list.AddRect({}, open ? Box2D{{0, 0}, {kSide, kSide}} : Box2D{{0, 0}, {kSide, 20}}, {}, Color::Green);
    });
    // The first frame cannot know it yet.
    EXPECT_EQ(Pixel(), Color32(Color::Green));
    EXPECT_EQ(Graphics::Statistics().renderersDrawn, 1);
    EXPECT_EQ(Pixel(), Color32(Color::Green));
    EXPECT_EQ(Graphics::Statistics().renderersDrawn, 0);

    open = false;
    EXPECT_EQ(Pixel(50, 50), Color32(Color::Red)) << "the scene did not come back with the window gone";
    EXPECT_EQ(Graphics::Statistics().renderersDrawn, 1);
    EXPECT_EQ(Graphics::Capture()->GetPixel(50, 10), Color32(Color::Green));

    // A translucent window, or one short of the edge, hides nothing.
    for (const Box2D box : {Box2D{{0, 0}, {kSide, kSide}}, Box2D{{1, 0}, {kSide, kSide}}}) {
        const std::uint8_t alpha = box.min.x == 0 ? 250 : 255;
        Graphics::SetOverlay([box, alpha](DrawList2D& list) { list.AddRect({}, box, {}, Color32(0, 255, 0, alpha)); });
        Graphics::DrawFrame(kSide, kSide);
        Graphics::DrawFrame(kSide, kSide);
        EXPECT_EQ(Graphics::Statistics().renderersDrawn, 1) << int(alpha);
    }
}

TEST_F(GraphicsTest, OverlayKeptInALayerLandsOnItsOwnPixelsAtOddSizes) {
    // The halo is added in the middle and the plain copy drawn around it: both lay the layer over the picture.
    camera->node->Add<Bloom>();
    Show(Plain(Color::Red))->mesh = Square(255);
    for (const auto [width, height] : {std::pair(1279, 719), std::pair(719, 1279), std::pair(333, 101)}) {
        Graphics::SetOverlay({});
        Graphics::DrawFrame(width, height);
        const TexturePtr bare = Graphics::Capture();
        // Lines one pixel wide: white at every odd column, yellow at every third row.
        Graphics::SetOverlay([width, height](DrawList2D& list) {
            const auto w = static_cast<float>(width);
            const auto h = static_cast<float>(height);
            for (int y = 0; y < height; y += 3) {
                const auto top = static_cast<float>(y);
                list.AddRect({}, {{0, top}, {w, top + 1}}, {}, Color::Yellow);
            }
            for (int x = 1; x < width; x += 2) {
                const auto left = static_cast<float>(x);
                list.AddRect({}, {{left, 0}, {left + 1, h}}, {}, Color::White);
            }
        });
        Graphics::DrawFrame(width, height);
        const TexturePtr laid = Graphics::Capture();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Color32 expected = x % 2 == 1   ? Color32(Color::White)
                                         : y % 3 == 0 ? Color32(Color::Yellow)
                                                      : bare->GetPixel(x, y);
                ASSERT_EQ(laid->GetPixel(x, y), expected) << width << " x " << height << " at " << x << ", " << y;
            }
        }
    }
}

// The copy reads the layer only in the tiles that the list reaches: elsewhere it is clear. Around shapes in a few
// tiles, at the corners of tiles and in those that the screen cuts short, over a frame whose layer held something
// everywhere, the screen shows the shapes and, all around them, what it shows without a layer, to the byte.
TEST_F(GraphicsTest, TheCopyReadsTheLayerOnlyWhereItHoldsSomethingAndLooksAsIfItReadItAll) {
    camera->node->Add<Bloom>();
    Show(Plain(Color::Red))->mesh = Square(255);
    for (const auto [width, height] : {std::pair(1280, 720), std::pair(333, 101)}) {
        Graphics::SetOverlay({});
        Graphics::DrawFrame(width, height);
        const TexturePtr bare = Graphics::Capture();
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        const float middle = std::floor(h / 2);
        const std::vector<Box2D> shapes{{{60, 60}, {70, 70}}, {{w - 7, h - 5}, {w, h}}, {{0, middle}, {w, middle + 3}}};
        // The frame before: lines over every tile.
        Graphics::SetOverlay([w, h](DrawList2D& list) {
            for (float x = 1; x < w; x += 2) list.AddRect({}, {{x, 0}, {x + 1, h}}, {}, Color::White);
        });
        Graphics::DrawFrame(width, height);
        Graphics::SetOverlay([&shapes](DrawList2D& list) {
            for (const Box2D& shape : shapes) list.AddRect({}, shape, {}, Color::Yellow);
        });
        Graphics::DrawFrame(width, height);
        const TexturePtr laid = Graphics::Capture();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Vec2 at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const bool inShape = std::ranges::any_of(shapes, [&](const Box2D& box) {
                    return at.x > box.min.x && at.x < box.max.x && at.y > box.min.y && at.y < box.max.y;
                });
                const Color32 expected = inShape ? Color32(Color::Yellow) : bare->GetPixel(x, y);
                ASSERT_EQ(laid->GetPixel(x, y), expected) << width << " x " << height << " at " << x << ", " << y;
            }
        }
    }
}

TEST_F(GraphicsTest, ResourcesFollowChangesAndOutliveTheDevice) {
    const MaterialPtr material = Plain(Color::White);
    material->baseMap = std::make_shared<Texture>(2, 2);
    Show(material);
    EXPECT_EQ(Pixel(), Color32(Color::Black));
    material->baseMap->SetPixel(0, 0, Color::Red);
    EXPECT_EQ(Pixel(), Color32(Color::Red));
    Graphics::OpenOffscreen();
    EXPECT_EQ(Pixel(), Color32(Color::Red));
}

/// A picture saved for the test, whose file is gone with it.
class PictureFile {
public:
    explicit PictureFile(Color32 color) {
        Texture picture(2, 2);
        picture.Fill(color);
        EXPECT_TRUE(picture.SavePng(path));
    }
    PictureFile(const PictureFile&) = delete;
    ~PictureFile() { std::filesystem::remove(path); }

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("picture-" + std::to_string(getpid()) + ".png");
};

TEST_F(GraphicsTest, APictureFromAFileLeavesItsPixelsToTheDeviceUntilTheyChange) {
    const PictureFile file(Color::Red);
    const MaterialPtr material = Plain(Color::White);
    material->baseMap = Texture::LoadPng(file.path);
    Show(material);
    EXPECT_EQ(Pixel(), Color32(Color::Red));
    EXPECT_FALSE(material->baseMap->HoldsBytes());

    // Read again from the file, for a caller and for a new device.
    EXPECT_EQ(material->baseMap->GetPixel(1, 1), Color32(Color::Red));
    Graphics::OpenOffscreen();
    EXPECT_EQ(Pixel(), Color32(Color::Red));
    EXPECT_FALSE(material->baseMap->HoldsBytes());
    Graphics::OpenOffscreen();
    EXPECT_EQ(Pixel(), Color32(Color::Red));

    // Changed pixels are the texture's own: the file is no longer asked.
    material->baseMap->SetPixel(0, 0, Color::Green);
    std::filesystem::remove(file.path);
    EXPECT_EQ(Pixel(), Color32(Color::Green));
    EXPECT_TRUE(material->baseMap->HoldsBytes());
    Graphics::OpenOffscreen();
    EXPECT_EQ(Pixel(), Color32(Color::Green));
}

TEST_F(GraphicsTest, APictureWhoseFileIsGoneComesBackBlank) {
    auto file = std::make_unique<PictureFile>(Color::Red);
    const MaterialPtr material = Plain(Color::White);
    material->baseMap = Texture::LoadPng(file->path);
    Show(material);
    EXPECT_EQ(Pixel(), Color32(Color::Red));
    file.reset();
    Graphics::OpenOffscreen();
    EXPECT_EQ(Pixel(), Color32(Color::Black));
    EXPECT_EQ(material->baseMap->Width(), 2);
}

/// The software rasteriser's threads in this process, which it names after itself.
int SoftwareDrawingThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream name(task.path() / "comm");
        std::string text;
        std::getline(name, text);
        count += text.starts_with("llvmpipe") ? 1 : 0;
    }
    return count;
}

TEST(SoftwareDevice, StartsAFewThreadsUnlessTheUserChoseHowMany) {
    const int few = std::thread::hardware_concurrency() > 4 ? 2 : -1;
    for (const auto& [chosen, expected] : {std::pair<const char*, int>{nullptr, few}, {"5", 5}}) {
        SCOPED_TRACE(chosen ? chosen : "unset");
        // In a process of its own, for the driver reads the number once, when it first opens.
        const pid_t child = fork();
        if (child == 0) {
            if (chosen)
                setenv("LP_NUM_THREADS", chosen, 1);
            else
                unsetenv("LP_NUM_THREADS");
            Screen::SetSize(kSide, kSide);
            Graphics::OpenOffscreen();
            Graphics::DrawFrame(kSide, kSide);
            if (expected < 0) _exit(0);
            // Each thread names itself once it runs, which under load can be a while after the frame.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (SoftwareDrawingThreads() != expected && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // None where a hardware device draws.
            const int threads = SoftwareDrawingThreads();
            _exit(threads == 0 || threads == expected ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

TEST(Texture, SurvivesAPngAndRefusesWhatIsNone) {
    const auto file = std::filesystem::temp_directory_path() / ("texture-" + std::to_string(getpid()) + ".png");
    Texture picture(2, 3);
    picture.SetPixel(1, 0, {10, 20, 30, 40});
    ASSERT_TRUE(picture.SavePng(file));
    EXPECT_TRUE(std::ranges::equal(Texture::LoadPng(file)->Bytes(), picture.Bytes()));

    std::filesystem::resize_file(file, 40);
    EXPECT_EQ(Texture::LoadPng(file), nullptr);
    std::filesystem::remove(file);
    EXPECT_FALSE(picture.SavePng(file / "below.png"));
}

// The buffers that the lists stream into keep their storage from frame to frame, and grow and shrink it as the lists
// do: each frame shows what a device opened for it alone shows, however many shapes the frames before drew, and after
// the device is opened again.
TEST_F(GraphicsTest, AFrameShowsWhatAFreshDeviceShowsHoweverLongTheListsBeforeIt) {
    Show(Plain(Color::Red));
    int shapes = 0;
    Graphics::SetOverlay([&](DrawList2D& list) {
        for (int i = 0; i < shapes; ++i) {
            const auto x = static_cast<float>(i % 25 * 4);
            const auto y = static_cast<float>(i / 25 * 4);
            list.AddRect({}, {{x, y}, {x + 3, y + 3}}, {},
                         Color32(static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i), 90, 200));
        }
    });
    const auto drawn = [&](int count) {
        shapes = count;
        Graphics::DrawFrame(kSide, kSide);
        return Graphics::Capture();
    };
    // The middle of the shape `i`, whether drawn or not.
    const auto middle = [](const TexturePtr& picture, int i) {
        return picture->GetPixel(i % 25 * 4 + 1, i / 25 * 4 + 1);
    };
    std::vector<TexturePtr> kept;
    constexpr std::array kCounts{40, 3, 0, 600, 1, 120, 2, 624};
    for (const int count : kCounts) kept.push_back(drawn(count));
    Graphics::OpenOffscreen();
    const TexturePtr again = drawn(kCounts.back());
    Graphics::OpenOffscreen();
    const TexturePtr bare = drawn(0);
    for (std::size_t i = 0; i < kCounts.size(); ++i) {
        const int count = kCounts[i];
        Graphics::OpenOffscreen();
        EXPECT_TRUE(SameColours(kept[i], drawn(count), kSide, kSide)) << count << " shapes";
        EXPECT_EQ(middle(kept[i], count), middle(bare, count)) << count << " shapes";
        if (count > 0) EXPECT_NE(middle(kept[i], count - 1), middle(bare, count - 1)) << count << " shapes";
    }
    EXPECT_TRUE(SameColours(again, kept.back(), kSide, kSide));
}

// Where no picture is made, a picture's pixels are decoded only once something reads them.
TEST(Texture, WhereNoPictureIsMadeAPngIsDecodedWhenFirstRead) {
    const auto file = std::filesystem::temp_directory_path() / ("unread-" + std::to_string(getpid()) + ".png");
    Texture picture(3, 2);
    picture.SetPixel(2, 1, {10, 20, 30, 40});
    ASSERT_TRUE(picture.SavePng(file));
    FrameLoop::SetPicturesMade(false);
    const ScopeGuard madeAgain([] { FrameLoop::SetPicturesMade(true); });

    const auto loaded = Texture::LoadPng(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 3);
    EXPECT_EQ(loaded->Height(), 2);
    EXPECT_FALSE(loaded->HoldsBytes());
    EXPECT_EQ(loaded->GetPixel(2, 1), (Color32{10, 20, 30, 40}));
    EXPECT_TRUE(std::ranges::equal(loaded->Bytes(), picture.Bytes()));
    std::filesystem::remove(file);
}

// The glowing parts' cells, many of them the same or within others: what meets any of them meets one of those kept.
TEST(KeepOutermost, LeavesWhatEachRectangleMeetsAsItWas) {
    std::mt19937 random(7);
    const auto cell = [&](int most) { return static_cast<float>(32 * std::uniform_int_distribution(0, most)(random)); };
    std::vector<Rect> rects;
    for (int i = 0; i < 300; ++i) {
        const float x = cell(30), y = cell(16);
        rects.push_back(Rect::FromCorners({x, y}, {x + cell(6), y + cell(4)}));
        // Repeated, and within the one before, as a figure's bones' cells are.
        if (i % 3 == 0) rects.push_back(rects.back());
        if (i % 5 == 0 && rects.back().width > 32) rects.push_back({rects.back().x + 32, rects.back().y, 32, 0});
    }
    rects.push_back({64, 64, 0, 32});
    std::vector<Rect> kept = rects;
    detail::KeepOutermost(kept);
    EXPECT_LT(kept.size(), rects.size() * 3 / 4);
    for (const Rect& rect : kept) EXPECT_NE(std::ranges::find(rects, rect), rects.end());
    const auto meets = [](std::span<const Rect> among, const Rect& area) {
        return std::ranges::any_of(among, [&](const Rect& rect) { return rect.Overlaps(area); });
    };
    std::uniform_real_distribution<float> along(-40, 1320), size(0, 200);
    for (int i = 0; i < 3000; ++i) {
        const Rect area{along(random), along(random) / 1.8f, size(random), size(random) / 4};
        EXPECT_EQ(meets(kept, area), meets(rects, area)) << area.x << ", " << area.y;
    }
    std::vector<Rect> none;
    detail::KeepOutermost(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace vorlane
