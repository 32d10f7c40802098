#include "engine/render/RenderQueue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

/// Two units wide, facing -z; its corners glow when `glowing` says so.
MeshPtr Square(bool glowing) {
    std::vector<MeshVertex> vertices;
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
        vertices.push_back({.position = corner, .normal = Vec3::Back, .glow = std::uint8_t(glowing ? 255 : 0)});
    }
    return std::make_shared<Mesh>(vertices, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
}

/// Quads two units wide facing -z, at their centres in the world; turned about their upright axis by `right`.
class Sparks : public Renderer {
public:
    std::vector<Vec3> centres;
    Vec3 right = Vec3::Right;

    Bounds WorldBounds() const override {
        Bounds box{centres.front(), Vec3::One};
        for (const Vec3 centre : centres) box.Include({centre, Vec3::One});
        return box;
    }
    void Submit(RenderQueue& queue) const override {
        if (!queue.BeginShapes(*this)) return;
        for (const Vec3 centre : centres) queue.AddQuad(centre, right, Vec3::Up, {0, 0, 1, 1}, Color32());
    }
};

/// Looks at the origin from -z, twenty units across.
class GlowAreaTest : public EngineTest {
protected:
    GlowAreaTest() {
        Screen::SetSize(100, 100);
        camera->orthographic = true;
        camera->orthographicSize = 10;
        camera->node->SetPosition({0, 0, -10});
    }

    Rect GlowArea() {
        queue.Collect(*camera);
        return queue.GlowArea();
    }

    /// Glowing sparks seen in perspective from twenty units down -z, the view as wide as it is far.
    Ref<Sparks> GlowingSparksInPerspective() {
        camera->orthographic = false;
        camera->fieldOfView = 2 * std::atan(0.5f) * Math::kRadToDeg;
        camera->node->SetPosition({0, 0, -20});
        const Ref<Sparks> sparks = Node::Create("Sparks")->Add<Sparks>();
        sparks->SetSharedMaterial(std::make_shared<Material>(Shader::Glow()));
        return sparks;
    }

    Ref<Camera> camera = Spawn<Camera>();
    RenderQueue queue;
};

bool Near(const Rect& seen, const Rect& expected) {
    return std::abs(seen.x - expected.x) < 1e-3f && std::abs(seen.y - expected.y) < 1e-3f &&
           std::abs(seen.width - expected.width) < 1e-3f && std::abs(seen.height - expected.height) < 1e-3f;
}

// A surface in a glowing material glows wherever it is drawn, also where its vertices do not: its area is the part of
// the view that it covers. Placed by glowing vertices that it has not, it fell on the eye: a perspective view then took
// the whole view for it and spread the bloom over every pixel of the screen, and an orthographic one left it out.
TEST_F(GlowAreaTest, IsWhereTheGlowingSurfacesAreDrawn) {
    // A square two units wide at (5, 5) covers a tenth of the view each way, from 0.7 to 0.8.
    const Rect corner{0.7f, 0.7f, 0.1f, 0.1f};
    struct Case {
        const char* what;
        const Shader& shader;
        bool glowingVertices;
        bool skinned;
        bool glows;
    };
    const Case cases[] = {
        {"opaque, plain vertices", Shader::Unlit(), false, false, false},
        {"opaque, glowing vertices", Shader::Unlit(), true, false, true},
        {"glowing material, plain vertices", Shader::Glow(), false, false, true},
        {"glowing material, skinned", Shader::Glow(), false, true, true},
        {"glowing material, glowing vertices", Shader::Glow(), true, false, true},
    };
    for (const bool orthographic : {true, false}) {
        camera->orthographic = orthographic;
        // Seen in perspective, the square lies as far from the eye as the view is wide.
        camera->fieldOfView = 2 * std::atan(0.5f) * Math::kRadToDeg;
        camera->node->SetPosition({0, 0, orthographic ? -10.f : -20.f});
        for (const Case& test : cases) {
            const Ref<Node> root = Node::Create(test.what);
            const auto material = std::make_shared<Material>(test.shader);
            if (test.skinned) {
                const Ref<SkinnedMeshRenderer> skin = root->Add<SkinnedMeshRenderer>();
                skin->mesh = Square(test.glowingVertices);
                skin->SetSharedMaterial(material);
                skin->bones = {root->AddChild("Bone")};
                skin->BindToCurrentPose();
                skin->bones[0]->Move({5, 5, 0});
            } else {
                root->Add<MeshRenderer>(Square(test.glowingVertices), material);
                root->SetPosition({5, 5, 0});
            }
            const Rect seen = GlowArea();
            if (test.glows) {
                EXPECT_TRUE(Near(seen, corner))
                    << test.what << (orthographic ? "" : ", in perspective") << ": " << seen.x << ", " << seen.y << ", "
                    << seen.width << ", " << seen.height;
            } else {
                EXPECT_TRUE(seen.IsEmpty()) << test.what;
            }
            root->Destroy();
            RunFrames();
        }
    }
}

// Glowing shapes far apart, one of them deeper in the view: the area holds each where it is seen and little more. A box
// around all of their corners reached nearer the eye than the far one and wider than the near one, and so spread
// the bloom over much that does not glow.
TEST_F(GlowAreaTest, HoldsEachGlowingShapeWhereItIsSeen) {
    const Ref<Sparks> sparks = GlowingSparksInPerspective();

    const Vec3 near{-5, -5, 0};
    const Vec3 far{5, 5, 20};
    sparks->centres = {near};
    const Rect nearSeen = GlowArea();
    sparks->centres = {far};
    const Rect farSeen = GlowArea();
    sparks->centres = {near, far};
    const Rect both = GlowArea();

    // From 0.2 to 0.3 of the view each way, and from 0.6 to 0.65.
    EXPECT_TRUE(Near(nearSeen, {0.2f, 0.2f, 0.1f, 0.1f})) << nearSeen.x << ", " << nearSeen.width;
    EXPECT_TRUE(Near(farSeen, {0.6f, 0.6f, 0.05f, 0.05f})) << farSeen.x << ", " << farSeen.width;
    EXPECT_TRUE(Near(both, nearSeen.Union(farSeen)))
        << both.x << ", " << both.y << ", " << both.width << ", " << both.height;
}

// A glowing quad turned away on one side: its area is where its corners are seen, and one facing the eye is one part.
// The box around each triangle reached as near on the far side as on the near one, and so spread the bloom wider.
TEST_F(GlowAreaTest, PlacesAGlowingShapeByWhereItsCornersAreSeen) {
    const Ref<Sparks> sparks = GlowingSparksInPerspective();
    sparks->centres = {Vec3::Zero};
    sparks->right = {1, 0, 1};

    // The near side, 19 units from the eye, is seen 1/9.5 of the half-view from the middle, the far one 1/10.5.
    const Rect seen = GlowArea();
    const float nearSide = 0.5f / 9.5f, farSide = 0.5f / 10.5f;
    EXPECT_TRUE(Near(seen, {0.5f - nearSide, 0.5f - nearSide, nearSide + farSide, 2 * nearSide}))
        << seen.x << ", " << seen.y << ", " << seen.width << ", " << seen.height;

    // Facing the eye, each of its triangles is seen over the whole of it: one part.
    sparks->right = Vec3::Right;
    GlowArea();
    EXPECT_EQ(queue.GlowParts().size(), 1U);
}

/// Two squares two units wide facing -z, the first at x = -2 on the first bone, the second at x = 2 on the second.
MeshPtr TwoBoneSquares() {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const std::uint8_t bone : {0, 1}) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
            MeshVertex vertex{.position = Vec3(corner.x + (bone ? 2.f : -2.f), corner.y, 0), .normal = Vec3::Back};
            vertex.bones[0] = bone;
            vertices.push_back(vertex);
        }
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    return std::make_shared<Mesh>(vertices, indices);
}

// A figure's bounds stay where it was bound while its bones carry it about, so they reach into the view when all of
// it has left: it is drawn unless some plane of the view has every bone's box beyond it, and its outline, which
// reaches farther, by the same rule with the planes moved out by its set back and width.
TEST_F(GlowAreaTest, AFigureIsDrawnUnlessEveryBoneLiesBeyondOnePlaneOfTheView) {
    struct Case {
        const char* what;
        Vec3 first, second;
        bool outlined;
        int surfaces, hulls;
    };
    // The view reaches ten units either way; the squares lie from one to three units either side of their bones.
    const Case cases[] = {
        {"in view", {0, 0, 0}, {0, 0, 0}, false, 1, 0},
        {"both bones beyond the right", {14, 0, 0}, {14, 0, 0}, false, 0, 0},
        {"both beyond the top, one beyond the right too", {14, 14, 0}, {0, 14, 0}, false, 0, 0},
        {"one square's edge within the view", {12.9f, 0, 0}, {14, 0, 0}, false, 1, 0},
        {"beyond the left and the right, each wholly", {-14, 0, 0}, {14, 0, 0}, false, 1, 0},
        {"in view, outlined", {0, 0, 0}, {0, 0, 0}, true, 1, 1},
        {"beyond the right, outlined", {14, 0, 0}, {14, 0, 0}, true, 0, 0},
        // Its edge a twentieth of a unit beyond the view, where the set-back and widened hull may still reach.
        {"just beyond the right, outlined", {13.05f, 0, 0}, {13.05f, 0, 0}, true, 0, 1},
        {"just beyond the right, bare", {13.05f, 0, 0}, {13.05f, 0, 0}, false, 0, 0},
    };
    for (const bool orthographic : {true, false}) {
        camera->orthographic = orthographic;
        camera->fieldOfView = 2 * std::atan(0.5f) * Math::kRadToDeg;
        camera->node->SetPosition({0, 0, orthographic ? -10.f : -20.f});
        for (const Case& test : cases) {
            SCOPED_TRACE(testing::Message() << test.what << (orthographic ? "" : ", in perspective"));
            const Ref<Node> root = Node::Create(test.what);
            const Ref<SkinnedMeshRenderer> skin = root->Add<SkinnedMeshRenderer>();
            skin->mesh = TwoBoneSquares();
            skin->SetSharedMaterial(std::make_shared<Material>(Shader::Unlit()));
            skin->bones = {root->AddChild("First"), root->AddChild("Second")};
            skin->BindToCurrentPose();
            skin->bones[0]->Move(test.first);
            skin->bones[1]->Move(test.second);
            if (test.outlined) root->Add<Outline>()->width = 4;
            queue.Collect(*camera);
            EXPECT_EQ(queue.DrawnCount(), 1);
            int surfaces = 0, hulls = 0;
            for (const RenderQueue::Item& item : queue.Items()) ++(item.outlineWidth > 0 ? hulls : surfaces);
            EXPECT_EQ(surfaces, test.surfaces);
            EXPECT_EQ(hulls, test.hulls);
            EXPECT_EQ(queue.Matrices().empty(), queue.Items().empty());
            root->Destroy();
            RunFrames();
        }
    }
}

/// Sparks whose bounds reach far around them, as those of effects that may spread do.
class LooseSparks : public Sparks {
public:
    Bounds WorldBounds() const override { return {centres.front(), Vec3::One * 40}; }
};

class FarHalfTest : public GlowAreaTest {};

// The next view may draw in the near half of the depth range, uncleared, only where all that this one draws lies in
// its far half. A mesh is judged by its bounds, where they are in the view; shapes by their corners, since an
// effect's bounds often reach the camera while what it draws lies far from it.
TEST_F(FarHalfTest, KnowsWhenAllThatItDrawsLiesInTheFarHalfOfTheDepthRange) {
    camera->orthographic = false;
    camera->nearClip = 1;
    camera->farClip = 150;
    camera->node->SetPosition({0, 0, -20});
    const auto material = std::make_shared<Material>(Shader::Unlit());
    struct Case {
        const char* what;
        Vec3 at;
        bool shapes;
        bool loose;
        bool farHalf;
    };
    // From the camera, half of the depth range lies at about 2 units; three quarters at about 4.
    const Case cases[] = {
        {"a mesh far away", {0, 0, 0}, false, false, true},
        {"a mesh 3 units in front", {0, 0, -17}, false, false, false},
        {"a mesh behind the camera", {0, 0, -23}, false, false, true},
        {"shapes far away in bounds that hold the camera", {0, 0, 0}, true, true, true},
        {"shapes 3 units in front", {0, 0, -17}, true, false, false},
        {"shapes 3 units in front in loose bounds", {0, 0, -17}, true, true, false},
    };
    for (const Case& test : cases) {
        const Ref<Node> root = Node::Create(test.what);
        if (test.shapes) {
            const Ref<Sparks> sparks = test.loose ? Ref<Sparks>(root->Add<LooseSparks>()) : root->Add<Sparks>();
            sparks->SetSharedMaterial(material);
            sparks->centres = {test.at};
        } else {
            root->Add<MeshRenderer>(Square(false), material);
            root->SetPosition(test.at);
        }
        queue.Collect(*camera);
        EXPECT_EQ(queue.DrawsInFarHalf(), test.farHalf) << test.what;
        root->Destroy();
        RunFrames();
    }

    // Ground looked down on, as in a battle: its bounds reach under the camera, but no nearer than it stands high.
    std::vector<MeshVertex> vertices;
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
        vertices.push_back({.position = Vec3(corner.x, 0, corner.y) * 50, .normal = Vec3::Up});
    }
    Node::Create("Ground")->Add<MeshRenderer>(
        std::make_shared<Mesh>(vertices, std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}), material);
    camera->node->SetLocalEulerAngles({45, 0, 0});
    for (const float height : {12.0f, 2.0f}) {
        camera->node->SetPosition({0, height, -height});
        queue.Collect(*camera);
        EXPECT_EQ(queue.DrawsInFarHalf(), height > 4) << height;
    }
}

class AddedLightTest : public GlowAreaTest {};

// Effects drawn from far to near interleave their materials, one draw each. Those that only add light give the same
// pixels in any order, so a run of them is drawn a picture at a time, each material's shapes in one draw, each picture
// where its first draw was; a draw blended over what lies behind it keeps its place and ends the run.
TEST_F(AddedLightTest, DrawsThatOnlyAddLightAreGatheredByPictureAndMaterialWithinTheirRun) {
    const auto added = [](const TexturePtr& picture) {
        auto material = std::make_shared<Material>(Shader::Glow());
        material->values.additive = 1;
        material->baseMap = picture;
        return material;
    };
    const TexturePtr flame = std::make_shared<Texture>(4, 4);
    const TexturePtr smoke = std::make_shared<Texture>(4, 4);
    const MaterialPtr a = added(flame), b = added(smoke), c = added(flame);
    const MaterialPtr over = std::make_shared<Material>(Shader::Transparent());
    struct Case {
        const char* what;
        std::vector<MaterialPtr> farToNear;
        /// The draws, each its material and its quads.
        std::vector<std::pair<const Material*, int>> drawn;
    };
    const std::vector<Case> cases = {
        {"two materials in turn", {a, b, a, b}, {{a.get(), 2}, {b.get(), 2}}},
        {"one picture in two materials", {a, b, c, a}, {{a.get(), 2}, {c.get(), 1}, {b.get(), 1}}},
        {"blended over between them",
         {a, b, over, a, b},
         {{a.get(), 1}, {b.get(), 1}, {over.get(), 1}, {a.get(), 1}, {b.get(), 1}}},
    };
    for (const Case& test : cases) {
        const Ref<Node> root = Node::Create("Effects");
        for (std::size_t at = 0; at < test.farToNear.size(); ++at) {
            const Ref<Sparks> sparks = root->AddChild("Sparks")->Add<Sparks>();
            sparks->SetSharedMaterial(test.farToNear[at]);
            // Overlapping, each nearer than the one before.
            sparks->centres = {Vec3(0.1f * static_cast<float>(at), 0, 5 - static_cast<float>(at))};
        }
        queue.Collect(*camera);
        std::vector<std::pair<const Material*, int>> drawn;
        for (const RenderQueue::Item& item : queue.Items()) {
            drawn.emplace_back(item.material, static_cast<int>(item.indexCount / 6));
        }
        EXPECT_EQ(drawn, test.drawn) << test.what;
        root->Destroy();
        RunFrames();
    }
}

class PlacingTest : public GlowAreaTest {};

// The tests for many boxes of one matrix work out once what the view's planes make of its axes: each answer must be
// the one that `Sees` and `Contains` give, to the bit, most of all for boxes that lie across a plane, since a box
// seen where it was not, or left out where it was, changes what is drawn. The boxes lie all about the view and its
// edges, small and large, and one is not numbers; the matrices turn, scale, mirror and move them.
TEST_F(PlacingTest, AnswersForEachBoxAsTheTestsOfOneBoxAnswer) {
    camera->orthographic = false;
    camera->nearClip = 0.3f;
    camera->farClip = 60;
    camera->node->SetRotation(Quat::Euler(35, 20, 0));
    queue.Collect(*camera);

    const Mat4 matrices[] = {Mat4::Identity, Mat4::TRS({3, -1, 7}, Quat::Euler(10, 65, -30), {1.5f, 0.25f, 3}),
                             Mat4::TRS({-8, 2, 20}, Quat::Euler(0, 180, 0), {-1, 1, 1}),
                             Mat4::TRS({0, 0, 40}, Quat::Euler(90, 0, 45), {0.01f, 30, 0.5f})};
    std::vector<Bounds> boxes;
    std::uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1 << 24);
    };
    for (int i = 0; i < 4000; ++i) {
        const Vec3 center{next() * 80 - 40, next() * 60 - 30, next() * 90 - 20};
        const float size = i % 3 == 0 ? 0.01f : i % 3 == 1 ? 2.0f : 25.0f;
        boxes.push_back({center, Vec3(next(), next(), next()) * size});
    }
    boxes.push_back({Vec3(std::nanf(""), 0, 10), Vec3::One});
    boxes.push_back({Vec3(0, 0, 10), Vec3(std::nanf(""), 1, 1)});

    for (const Mat4& matrix : matrices) {
        const RenderQueue::Placing placed = queue.PlacedBy(matrix);
        int seen = 0, held = 0;
        for (const Bounds& box : boxes) {
            ASSERT_EQ(placed.Sees(box), queue.Sees(box, matrix)) << box.center.x << " " << box.center.y;
            ASSERT_EQ(placed.Contains(box), queue.Contains(box, matrix)) << box.center.x << " " << box.center.y;
            seen += queue.Sees(box, matrix) ? 1 : 0;
            held += queue.Contains(box, matrix) ? 1 : 0;
        }
        // Both answers come up among the boxes, so that the table weighs each side of every plane.
        EXPECT_GT(seen, held);
        EXPECT_GT(held, 0);
        EXPECT_LT(seen, static_cast<int>(boxes.size()));
    }
}

}  // namespace
}  // namespace vorlane
