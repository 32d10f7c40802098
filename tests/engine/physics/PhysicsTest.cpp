#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <random>

#include "engine/internal/PlacementMoves.h"
#include "engine/physics/Shape.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

using testing::ElementsAre;

constexpr LayerMask kObstacles = MaskOf(Layer::Obstacle);

class PhysicsTest : public EngineTest {
protected:
    static Ref<BoxCollider> Wall(Vec3 position, Vec3 size, float yaw = 0) {
        const auto wall = Spawn<BoxCollider>();
        wall->node->SetLocalPose(position, Quat::Euler(0, yaw, 0), size);
        wall->node->SetLayer(Layer::Obstacle);
        return wall;
    }

    static Ref<CapsuleCollider> Monster(Vec3 position, float mass = 1) {
        const auto monster = Spawn<CapsuleCollider>(0.4F, 2.0F, Vec3::Up);
        monster->node->Add<Body>()->mass = mass;
        monster->node->SetPosition(position);
        return monster;
    }

    /// A collider high above the holder's others, there since before the first cast or step, so that its moves
    /// change nothing but the moves' log.
    static void AddBystander(const Ref<Node>& holder) {
        holder->AddChild<SphereCollider>("Bystander")->node->SetLocalPosition({0, 500, 0});
    }

    /// Moves the holder's bystander, reading its place after each move, until the moves' log has let go of every
    /// change noted before.
    static void OutrunTheLog(const Ref<Node>& holder) {
        const auto bystander = holder->Find<SphereCollider>("Bystander");
        for (std::size_t i = 0; i <= detail::PlacementMoves::kKept; ++i) {
            bystander->node->SetLocalPosition({static_cast<float>(i), 500, 0});
            bystander->WorldBounds();
        }
    }
};

TEST_F(PhysicsTest, CastsFindTheNearestSurfaceOfTheirLayers) {
    const auto far = Wall({0, 0, 10}, {2, 2, 2});
    const auto diamond = Wall({0, 0, 5}, {2, 2, 2}, 45);
    Monster({0, -1, 2});

    const auto hit = Physics::RayCast({0.5F, 0, 0}, {0, 0, 3}, 20, kObstacles);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, diamond);
    EXPECT_THAT(hit->point, IsNear({0.5F, 0, 5.5F - 1.41421F}));
    EXPECT_THAT(hit->normal, IsNear({0.70711F, 0, -0.70711F}));
    EXPECT_NEAR(Physics::RayCast(Vec3::Zero, Vec3::Forward)->distance, 1.6, 1e-3);
    EXPECT_EQ(Physics::RayCastAll(Vec3::Zero, Vec3::Forward).back().collider, far);
    EXPECT_FALSE(Physics::RayCast(Vec3::Zero, Vec3::Forward, 3, kObstacles));
    EXPECT_FALSE(Physics::RayCast(Vec3::Zero, Vec3::Zero));

    EXPECT_FALSE(Physics::RayCast({1.7F, 0, 0}, Vec3::Forward));
    EXPECT_TRUE(Physics::SphereCast({1.7F, 0, 0}, 0.4F, Vec3::Forward));
    EXPECT_EQ(Physics::RayCast({0, 0, 5}, Vec3::Forward)->collider, far) << "it starts inside the first";
}

TEST_F(PhysicsTest, CollidersAnswerInTheCallThatChangedThem) {
    const auto wall = Wall({9, 0, 9}, Vec3::One);
    const auto blocked = [](float x) {
        return Physics::BoxCast({x, -50, 0}, Vec3::One / 2, Vec3::Up, {}, 100, kObstacles, Triggers::Ignore)
            .has_value();
    };
    EXPECT_FALSE(blocked(0));
    wall->node->SetPosition(Vec3::Zero);
    EXPECT_TRUE(blocked(0));
    EXPECT_TRUE(blocked(0.9F));
    EXPECT_FALSE(blocked(1)) << "the next cell is only flush with it";

    wall->SetTrigger(true);
    EXPECT_FALSE(blocked(0));
    EXPECT_THAT(Physics::OverlapBox({1.1F, 0, 0}, Vec3::One / 2, Quat::Euler(0, 45, 0)), ElementsAre(wall));
    wall->node->SetActive(false);
    EXPECT_TRUE(Physics::OverlapSphere(Vec3::Zero, 5).empty());
}

// A collider keeps its last shape while nothing that it is made from changes: each change must still reach it.
TEST_F(PhysicsTest, AShapeFollowsItsNodeItsParentsAndItsSizes) {
    const Ref<Node> holder = Node::Create("Holder");
    const auto box = Wall(Vec3::Zero, Vec3::One);
    box->node->SetParent(holder);
    const auto capsule = Spawn<CapsuleCollider>(0.5F, 2.0F);
    const auto bounds = [&] { return box->WorldBounds(); };

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"its node moves", [&] { box->node->SetLocalPosition({3, 0, 0}); }},
        {"a parent moves", [&] { holder->SetLocalPosition({0, 0, 4}); }},
        {"a parent turns", [&] { holder->SetLocalRotation(Quat::Euler(0, 30, 0)); }},
        {"a parent is scaled", [&] { holder->SetLocalScale(2); }},
        {"its size changes", [&] { box->SetSize({3, 1, 1}); }},
        {"its size changes along one axis", [&] { box->SetSize({3, 1, 2}); }},
        {"its centre changes", [&] { box->SetCenter({0, 1, 0}); }},
        {"its centre changes along one axis", [&] { box->SetCenter({0, 1, -1}); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const Bounds before = bounds();
        change();
        const Bounds after = bounds();
        EXPECT_NE(after, before);
        // As a fresh collider with the same sizes, in the same place, makes it.
        const auto fresh = Spawn<BoxCollider>(box->Size(), box->Center());
        fresh->node->SetParent(box->node->Parent(), Keep::Local);
        fresh->node->SetLocalPose(box->node->LocalPosition(), box->node->LocalRotation(), box->node->LocalScale());
        EXPECT_THAT(after.center, IsNear(fresh->WorldBounds().center));
        EXPECT_THAT(after.extents, IsNear(fresh->WorldBounds().extents));
        fresh->node->Destroy();
    }

    const Bounds shorter = capsule->WorldBounds();
    capsule->SetHeight(4);
    EXPECT_THAT(capsule->WorldBounds().extents, IsNear(shorter.extents + Vec3(0, 1, 0)));
    capsule->SetRadius(1);
    EXPECT_THAT(capsule->WorldBounds().extents, IsNear({1, 2, 1}));
    const auto sphere = Spawn<SphereCollider>(0.5F);
    EXPECT_THAT(sphere->WorldBounds().extents, IsNear(Vec3::One / 2));
    sphere->SetRadius(2);
    EXPECT_THAT(sphere->WorldBounds().extents, IsNear(Vec3::One * 2));
    // Setting what it already is changes nothing that a cache keeps.
    const std::uint32_t version = sphere->ShapeVersion();
    sphere->SetRadius(2);
    sphere->SetCenter(sphere->Center());
    EXPECT_EQ(sphere->ShapeVersion(), version);
    // But a zero's sign is a change, as the shape is made of the numbers' bits.
    sphere->SetCenter({0, -0.0F, 0});
    EXPECT_NE(sphere->ShapeVersion(), version);
    // A copy is placed anew, whatever it copied.
    const Ref<Node> elsewhere = Node::Create("Elsewhere");
    elsewhere->SetLocalPosition({5, 0, 0});
    const auto copy = CloneOf(capsule, elsewhere);
    EXPECT_THAT(copy->WorldBounds().center, IsNear({5, 0, 0}));
    EXPECT_THAT(capsule->WorldBounds().center, IsNear(Vec3::Zero));
    capsule->SetCenter({0, 3, 0});
    EXPECT_THAT(capsule->WorldBounds().center, IsNear({0, 3, 0}));
}

// A collider whose node only moved keeps its rotation, sizes and box extents and works out its centres alone: every
// bit must be what a collider placed afresh there gives, signed zeros and turned, scaled parents included.
TEST_F(PhysicsTest, AMovedColliderIsPlacedToTheBitAsOnePlacedAfresh) {
    const Ref<Node> holder = Node::Create("Holder");
    holder->SetLocalPose({1.25F, 0, -3}, Quat::Euler(0, 37, 0), {1.5F, 0.75F, 1.5F});
    const Ref<Collider> kinds[] = {Spawn<CapsuleCollider>(0.4F, 2.0F, Vec3::Up),
                                   Spawn<BoxCollider>(Vec3{1, 2, 3}, Vec3{0.5F, 0, -0.25F}),
                                   Spawn<SphereCollider>(0.75F)};
    const auto bitsOf = [](const Collider::Placed& placed) {
        const auto& [shape, bounds] = placed;
        const float numbers[] = {
            shape.center.x,   shape.center.y,   shape.center.z,   shape.rotation.x, shape.rotation.y, shape.rotation.z,
            shape.rotation.w, shape.halfSize.x, shape.halfSize.y, shape.halfSize.z, shape.radius,     bounds.center.x,
            bounds.center.y,  bounds.center.z,  bounds.extents.x, bounds.extents.y, bounds.extents.z};
        std::array<std::uint32_t, std::size(numbers)> bits{};
        std::ranges::transform(numbers, bits.begin(),
                               [](float number) { return std::bit_cast<std::uint32_t>(number); });
        return bits;
    };
    const auto freshLike = [&](const Collider& collider) -> Ref<Collider> {
        const Ref<Node> node = Node::Create("Fresh");
        node->SetParent(collider.node->Parent(), Keep::Local);
        node->SetLocalPose(collider.node->LocalPosition(), collider.node->LocalRotation(), collider.node->LocalScale());
        if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider))
            return node->Add<CapsuleCollider>(capsule->Radius(), capsule->Height(), capsule->Center());
        if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
            return node->Add<BoxCollider>(box->Size(), box->Center());
        const auto sphere = node->Add<SphereCollider>(dynamic_cast<const SphereCollider&>(collider).Radius());
        sphere->SetCenter(collider.Center());
        return sphere;
    };
    struct Step {
        const char* what;
        std::function<void(Node& node)> change;
    };
    const Step steps[] = {
        {"it moves", [](Node& node) { node.Move({0.3F, 0, -0.7F}); }},
        {"it moves onto zeros", [](Node& node) { node.SetLocalPosition({0, 0, -0.0F}); }},
        {"it moves by a negative zero", [](Node& node) { node.SetLocalPosition({-0.0F, -0.0F, 0}); }},
        {"it moves far", [](Node& node) { node.SetPosition({8600.5F, 2, -4321.25F}); }},
        {"it turns", [](Node& node) { node.SetLocalRotation(Quat::Euler(0, 90, 0)); }},
        {"it moves after turning", [](Node& node) { node.Move({-1, 0, 0.5F}); }},
        {"it is scaled", [](Node& node) { node.SetLocalScale({2, 1, 0.5F}); }},
        {"it moves after its scale", [](Node& node) { node.Move({0.125F, 0, 0}); }},
        {"its parent moves", [&](Node&) { holder->Move({0, 0, 2}); }},
        {"its parent turns", [&](Node&) { holder->SetLocalRotation(Quat::Euler(0, -12, 0)); }},
        {"it moves back", [](Node& node) { node.SetLocalPosition(Vec3::Zero); }},
    };
    for (const Ref<Collider>& collider : kinds) {
        collider->node->SetParent(holder, Keep::Local);
        collider->WorldPlacement();
        for (const auto& [what, change] : steps) {
            SCOPED_TRACE(what);
            change(*collider->node);
            const Ref<Collider> fresh = freshLike(*collider);
            EXPECT_EQ(bitsOf(collider->WorldPlacement()), bitsOf(fresh->WorldPlacement()));
            fresh->node->Destroy();
        }
    }
}

// Casts keep each collider's last place from one to the next: each change in between must reach them.
TEST_F(PhysicsTest, CastsFollowWhatChangedSinceTheLastCast) {
    struct Case {
        const char* what;
        std::function<void(Ref<BoxCollider> wall, Ref<Node> holder)> change;
        bool hits;
    };
    const Case cases[] = {
        {"it stays", [](auto, auto) {}, false},
        {"its node moves into the way", [](auto wall, auto) { wall->node->SetLocalPosition({0, 0, 0}); }, true},
        {"its parent moves it into the way", [](auto, auto holder) { holder->SetLocalPosition({-3, 0, 0}); }, true},
        {"its size reaches the way", [](auto wall, auto) { wall->SetSize({7, 1, 1}); }, true},
        {"its node is scaled to reach the way", [](auto wall, auto) { wall->node->SetLocalScale({7, 1, 1}); }, true},
        {"its node is stretched and then turned to reach the way",
         [](auto wall, auto) {
             wall->node->SetLocalScale({1, 1, 7});
             EXPECT_FALSE(Physics::RayCast({0, 5, 0}, Vec3::Down, 10, kObstacles));
             wall->node->SetLocalRotation(Quat::Euler(0, 90, 0));
         },
         true},
        {"it moves into the way before more moves than the log keeps",
         [](auto wall, auto holder) {
             wall->node->SetLocalPosition({0, 0, 0});
             OutrunTheLog(holder);
         },
         true},
        {"its centre moves into the way", [](auto wall, auto) { wall->SetCenter({-3, 0, 0}); }, true},
        {"its centre moves into the way and back",
         [](auto wall, auto) {
             wall->SetCenter({-3, 0, 0});
             EXPECT_TRUE(Physics::RayCast({0, 5, 0}, Vec3::Down, 10, kObstacles));
             wall->SetCenter({0, 0, 0});
         },
         false},
        {"a new parent places it in the way",
         [](auto wall, auto) {
             const Ref<Node> other = Node::Create("Other");
             other->SetLocalPosition({-3, 0, 0});
             wall->node->SetParent(other, Keep::Local);
         },
         true},
        {"it moves into the way on another layer",
         [](auto wall, auto) {
             wall->node->SetLocalPosition({0, 0, 0});
             wall->node->SetLayer(Layer::Default);
         },
         false},
        {"it leaves the layer, moves into the way, is cast past, and comes back",
         [](auto wall, auto holder) {
             wall->node->SetLayer(Layer::Default);
             wall->node->SetLocalPosition({0, 0, 0});
             EXPECT_FALSE(Physics::RayCast({0, 5, 0}, Vec3::Down, 10, kObstacles));
             holder->SetLayerOfTree(Layer::Obstacle);
         },
         true},
        {"it moves into the way and is destroyed",
         [](auto wall, auto) {
             wall->node->SetLocalPosition({0, 0, 0});
             wall->node->Destroy();
         },
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const Ref<Node> holder = Node::Create("Holder");
        AddBystander(holder);
        const auto wall = Wall({3, 0, 0}, Vec3::One);
        wall->node->SetParent(holder, Keep::Local);
        // Down through the origin, and through the wall only once it stands there.
        const auto hit = [] { return Physics::RayCast({0, 5, 0}, Vec3::Down, 10, kObstacles).has_value(); };
        // Twice, so that the rows, having stood still from one cast to the next, are kept by strips of the ground.
        ASSERT_FALSE(hit());
        ASSERT_FALSE(hit());
        test.change(wall, holder);
        EXPECT_EQ(hit(), test.hits);
        EXPECT_EQ(Physics::OverlapSphere(Vec3::Zero, 0.1F, kObstacles).size(), test.hits ? 1U : 0U);
        holder->Destroy();
        if (wall) wall->node->Destroy();
    }

    // Every collider of a node that moves is seen where it went.
    const auto wall = Wall({3, 0, 0}, Vec3::One);
    const auto beside = wall->node->Add<SphereCollider>();
    beside->SetCenter({0, 0, 2});
    EXPECT_FALSE(Physics::RayCast({0, 5, 0}, Vec3::Down, 10, kObstacles));
    EXPECT_FALSE(Physics::RayCast({0, 5, 2}, Vec3::Down, 10, kObstacles));
    wall->node->SetPosition(Vec3::Zero);
    EXPECT_EQ(Physics::RayCast({0, 5, 0}, Vec3::Down, 10, kObstacles)->collider, wall);
    EXPECT_EQ(Physics::RayCast({0, 5, 2}, Vec3::Down, 10, kObstacles)->collider, beside);
}

// A cast asked again as it was asked last, among colliders that stand as they stood, is given its last answer: over
// rounds where a few of a small set of casts are asked again and again while walls move, turn, grow, change layer,
// become triggers, come and go, every answer is to the bit the one that sweeping afresh gives.
TEST_F(PhysicsTest, ACastAskedAgainMeetsWhatSweepingAfreshMeets) {
    const auto play = [](unsigned seed, bool remember) {
        Physics::SetRememberingCasts(remember);
        std::mt19937 random(seed);
        const auto between = [&](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        std::vector<Ref<BoxCollider>> walls;
        for (int i = 0; i < 24; ++i) {
            const Vec3 size{between(0.2F, 3), between(0.2F, 3), between(0.2F, 3)};
            walls.push_back(Wall({between(-6, 6), between(-1, 1), between(-6, 6)}, size, between(0, 360)));
        }
        struct Asked {
            Vec3 origin;
            Vec3 direction;
            float distance;
            float radius;
            LayerMask layers;
            Triggers triggers;
        };
        std::vector<Asked> asks;
        for (int i = 0; i < 12; ++i) {
            const Vec3 origin{between(-7, 7), between(-0.5F, 0.5F), between(-7, 7)};
            const Vec3 toward{between(-7, 7), between(-0.5F, 0.5F), between(-7, 7)};
            // Some of no length or no limit, some not of unit length, some spheres, some through every layer.
            const float distance = i % 5 == 0 ? Physics::kUnlimited : between(0, 12);
            asks.push_back({origin, i % 7 == 3 ? Vec3::Zero : toward - origin, distance,
                            i % 3 == 0 ? between(0.1F, 1) : 0, i % 4 == 0 ? kAllLayers : kObstacles,
                            i % 6 == 1 ? Triggers::Ignore : Triggers::Hit});
        }
        // The colliders by their age in this play, which each play makes in the same order.
        const int firstId = walls.front().Id();
        std::vector<std::uint32_t> bits;
        int hits = 0;
        const auto note = [&](const std::optional<CastHit>& hit) {
            bits.push_back(hit ? static_cast<std::uint32_t>(hit->collider.Id() - firstId + 1) : 0);
            if (!hit) return;
            ++hits;
            EXPECT_EQ(hit->node, hit->collider->node);
            for (const float number : {hit->distance, hit->point.x, hit->point.y, hit->point.z, hit->normal.x,
                                       hit->normal.y, hit->normal.z}) {
                bits.push_back(std::bit_cast<std::uint32_t>(number));
            }
        };
        for (int round = 0; round < 80; ++round) {
            const float change = between(0, 1);
            Ref<BoxCollider>& wall = walls[random() % walls.size()];
            if (change < 0.1F) wall->node->Move({between(-1, 1), 0, between(-1, 1)});
            if (change > 0.1F && change < 0.13F) wall->node->Move({0, 0, 0});
            if (change > 0.95F) wall->node->SetLocalRotation(Quat::Euler(0, between(0, 360), 0));
            if (change > 0.9F && change < 0.93F) wall->SetSize(wall->Size() * 1.2F);
            if (change > 0.85F && change < 0.87F) wall->SetTrigger(!wall->IsTrigger());
            if (change > 0.8F && change < 0.82F) {
                wall->node->SetLayer(wall->node->Layer() == Layer::Obstacle ? Layer::Default : Layer::Obstacle);
            }
            if (change > 0.75F && change < 0.77F) {
                wall->node->Destroy();
                RunFrames(1);
                wall = Wall({between(-6, 6), 0, between(-6, 6)}, Vec3::One * between(0.5F, 2));
            }
            // Each round asks a few of the casts, most of them as they were asked last.
            for (int i = 0; i < 4; ++i) {
                const Asked& ask = asks[random() % (round % 10 == 0 ? asks.size() : 4)];
                note(ask.radius == 0
                         ? Physics::RayCast(ask.origin, ask.direction, ask.distance, ask.layers, ask.triggers)
                         : Physics::SphereCast(ask.origin, ask.radius, ask.direction, ask.distance, ask.layers,
                                               ask.triggers));
            }
        }
        for (const auto& wall : walls) wall->node->Destroy();
        RunFrames(1);
        Physics::SetRememberingCasts(true);
        EXPECT_GT(hits, 60) << "too few casts hit anything to tell";
        return bits;
    };
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U}) {
        SCOPED_TRACE(seed);
        const std::vector<std::uint32_t> remembered = play(seed, true);
        const std::vector<std::uint32_t> fresh = play(seed, false);
        ASSERT_EQ(remembered.size(), fresh.size());
        EXPECT_EQ(remembered, fresh);
    }
}

/// How far apart two boxes are along the axis that separates them best; negative when they overlap.
float SeparatingAxisGap(const Shape& a, const Shape& b) {
    std::vector<Vec3> axes;
    for (const Vec3 first : {Vec3::Right, Vec3::Up, Vec3::Forward}) {
        axes.insert(axes.end(), {a.rotation * first, b.rotation * first});
        for (const Vec3 second : {Vec3::Right, Vec3::Up, Vec3::Forward}) {
            axes.push_back(Vec3::Cross(a.rotation * first, b.rotation * second).Normalized());
        }
    }
    float gap = -Physics::kUnlimited;
    for (const Vec3 axis : axes) {
        if (axis == Vec3::Zero) continue;
        const auto reach = [&](const Shape& box) { return Vec3::Dot(box.FarthestOnCore(axis) - box.center, axis); };
        gap = std::max(gap, std::fabs(Vec3::Dot(a.center - b.center, axis)) - reach(a) - reach(b));
    }
    return gap;
}

TEST(ShapeTest, BoxQueriesAgreeWithSeparatingAxes) {
    std::mt19937 random(1);
    const auto between = [&](float low, float high) {
        std::uniform_real_distribution<float> range(low, high);
        return Vec3{range(random), range(random), range(random)};
    };
    for (int i = 0; i < 2000; ++i) {
        // Half of the pairs stand upright, as the boxes of a map do.
        const Vec3 freedom = i % 2 == 0 ? Vec3::One : Vec3::Up;
        Shape a{between(-3, 3), Quat::Euler(between(0, 360) * freedom), between(0.1F, 2)};
        const Shape b{between(-3, 3), Quat::Euler(between(0, 360) * freedom), between(0.1F, 2)};
        const float gap = SeparatingAxisGap(a, b);
        if (std::fabs(gap) < 0.01F) continue;
        ASSERT_EQ(Overlap(a, b), gap < 0) << i;

        const Vec3 direction = (b.center - a.center).Normalized();
        const auto contact = Sweep(a, direction, 100, b);
        ASSERT_EQ(contact.has_value(), gap > 0) << i;
        if (!contact) continue;
        a.center += direction * contact->distance;
        ASSERT_NEAR(SeparatingAxisGap(a, b), 0, 0.01) << i;
    }
}

/// The nearest hit as sweeping the shape against every collider of the layers, in their order, finds it.
std::optional<std::pair<Ref<Collider>, float>> SweptOneByOne(const Shape& moving, Vec3 direction, float maxDistance,
                                                             LayerMask layers) {
    std::optional<std::pair<Ref<Collider>, float>> nearest;
    for (const Ref<Collider>& collider : Physics::Colliders(layers)) {
        const auto contact =
            Sweep(moving, direction.Normalized(), nearest ? nearest->second : maxDistance, collider->WorldShape());
        if (contact) nearest = std::pair(collider, contact->distance);
    }
    return nearest;
}

// Casts leave out what lies clearly off their way: they must find just what sweeping every collider finds, grazing
// hits, long walls, turned and scaled shapes, casts from inside and casts of no limit included, near the origin and far
// from it, where the rounding of a box's edges is coarser.
TEST_F(PhysicsTest, CastsFindWhatSweepingEveryColliderFinds) {
    std::mt19937 random(7);
    const auto between = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    for (const Vec3 far : {Vec3::Zero, Vec3{5000, 0, -7000}}) {
        SCOPED_TRACE(far.x);
        const auto point = [&](float reach) {
            return far + Vec3{between(-reach, reach), between(-2, 2), between(-reach, reach)};
        };
        for (int i = 0; i < 40; ++i) {
            const Vec3 size{between(0.1F, 6), between(0.1F, 3), between(0.1F, i % 4 == 0 ? 30.0F : 3.0F)};
            Wall(point(12), size, between(0, 360));
        }
        for (int i = 0; i < 10; ++i) {
            const auto capsule = Spawn<CapsuleCollider>(between(0.2F, 1), between(0.5F, 4), point(0.5F) - far);
            capsule->node->SetLocalPose(point(12), Quat::Euler(between(0, 90), between(0, 360), 0), Vec3::One * 1.5F);
            capsule->node->SetLayer(i % 2 == 0 ? Layer::Obstacle : Layer::Default);
        }
        for (int i = 0; i < 5; ++i) Spawn<SphereCollider>(between(0.2F, 2))->node->SetPosition(point(12));

        int hits = 0;
        for (int i = 0; i < 3000; ++i) {
            SCOPED_TRACE(i);
            const Vec3 origin = point(15);
            // Some aim at a collider's edge, where a hit is a graze.
            const std::vector<Ref<Collider>> all = Physics::Colliders(kAllLayers);
            const Bounds aim = all[i % all.size()]->WorldBounds();
            const Vec3 target = i % 3 == 0 ? aim.center + aim.extents * Vec3{1, between(-1, 1), -1} : point(15);
            const Vec3 direction = target - origin;
            const float radius = i % 2 == 0 ? 0 : between(0.05F, 1.5F);
            const float maxDistance = i % 7 == 0 ? Physics::kUnlimited : between(0.5F, 40);
            const LayerMask layers = i % 5 == 0 ? kAllLayers : kObstacles;

            const auto expected = SweptOneByOne({.center = origin, .radius = radius}, direction, maxDistance, layers);
            const auto hit = radius == 0 ? Physics::RayCast(origin, direction, maxDistance, layers)
                                         : Physics::SphereCast(origin, radius, direction, maxDistance, layers);
            ASSERT_EQ(hit.has_value(), expected.has_value());
            if (radius == 0) {
                std::vector<Ref<Collider>> met;
                for (const Ref<Collider>& collider : Physics::Colliders(layers)) {
                    if (Sweep({.center = origin}, direction.Normalized(), maxDistance, collider->WorldShape())) {
                        met.push_back(collider);
                    }
                }
                std::vector<Ref<Collider>> found;
                for (const CastHit& each : Physics::RayCastAll(origin, direction, maxDistance, layers)) {
                    found.push_back(each.collider);
                }
                EXPECT_THAT(found, testing::UnorderedElementsAreArray(met));
            }
            if (!hit) continue;
            ++hits;
            EXPECT_EQ(hit->collider, expected->first);
            EXPECT_EQ(hit->distance, expected->second);
        }
        EXPECT_GT(hits, 300) << "too few casts hit anything to tell";
        for (const Ref<Collider>& collider : Physics::Colliders(kAllLayers)) collider->node->Destroy();
    }
}

TEST_F(PhysicsTest, BodiesGiveWayByMassAndStayOnTheGround) {
    Wall({0, -0.5F, 0}, {100, 1, 100});
    const auto heavy = Monster(Vec3::Zero, 3);
    const auto light = Monster({0.4F, 0, 0});
    const auto twin = Monster({20, 0, 0});
    const auto otherTwin = Monster({20, 0, 0});
    RunFrames(2);
    EXPECT_THAT(heavy->node->Position(), IsNear({-0.1F, 0, 0}));
    EXPECT_THAT(light->node->Position(), IsNear({0.7F, 0, 0}));
    EXPECT_NEAR(Vec3::Distance(twin->node->Position(), otherTwin->node->Position()), 0.8, 1e-3);
}

TEST_F(PhysicsTest, ObstaclesPushBodiesOutUnlessIgnored) {
    const auto wall = Wall({0, 1, 0}, {2, 2, 20});
    const auto grazing = Monster({1.2F, 0, 0});
    const auto inside = Monster({-0.5F, 0, 3});
    const auto flying = Monster({0, 0, 6});
    Physics::IgnoreCollision(wall, flying);
    RunFrames(2);
    EXPECT_THAT(grazing->node->Position(), IsNear({1.4F, 0, 0}));
    EXPECT_THAT(inside->node->Position(), IsNear({-1.4F, 0, 3}));
    EXPECT_THAT(flying->node->Position(), IsNear({0, 0, 6}));

    Physics::IgnoreCollision(flying, wall, false);
    RunFrames(2);
    EXPECT_NEAR(std::fabs(flying->node->Position().x), 1.4, 1e-3);
}

// A body is tested only against the obstacles near it, and after a push against those near where it went: bodies end
// where testing every obstacle in the roster's order puts them, which is what the separation does with more obstacles
// than its grid holds.
TEST_F(PhysicsTest, BodiesEndWhereTestingEveryObstacleInOrderPutsThem) {
    using Scene = std::function<void(std::vector<Ref<Node>>&, std::vector<Ref<CapsuleCollider>>&)>;
    const auto settle = [](const Scene& scene, bool farWalls) {
        std::vector<Ref<Node>> made;
        std::vector<Ref<CapsuleCollider>> bodies;
        scene(made, bodies);
        // Far from the rest: they push no one, but leave the grid too many rows to hold.
        for (int i = 0; farWalls && i < 64; ++i) made.push_back(Wall({1000.0F + 3 * i, 1, 0}, Vec3::One)->node);
        // Step by step, as frames would take a number of steps that depends on the clock.
        std::vector<Vec3> places;
        for (int step = 0; step < 12; ++step) {
            Physics::SeparateBodies();
            for (const auto& body : bodies) places.push_back(body->node->Position());
        }
        for (const Ref<Node>& node : made) node->Destroy();
        for (const auto& body : bodies) body->node->Destroy();
        RunFrames(1);
        return places;
    };
    const Scene crowd = [](auto& made, auto& bodies) {
        std::mt19937 random(11);
        const auto between = [&](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        for (int i = 0; i < 48; ++i) {
            const Vec3 size{between(0.2F, 3), between(0.5F, 3), between(0.2F, 3)};
            made.push_back(Wall({between(-8, 8), between(0, 1.5F), between(-8, 8)}, size, between(0, 360))->node);
        }
        for (int i = 0; i < 40; ++i) bodies.push_back(Monster({between(-8, 8), 0, between(-8, 8)}, between(0.5F, 3)));
    };
    // A body deep in a wall leaves it by its nearest side, into a wall that lay cells away from where it stood.
    const Scene pushedAcross = [](auto& made, auto& bodies) {
        made.push_back(Wall({0, 1, 0}, {4, 2, 4})->node);
        made.push_back(Wall({2.6F, 1, 0}, {0.4F, 2, 1})->node);
        for (int x = -3; x <= 3; ++x) {
            for (int z = -3; z <= 3; ++z) {
                if (std::abs(x) > 2 || std::abs(z) > 2)
                    made.push_back(Wall({1.0F * x, 1, 1.0F * z}, Vec3::One / 10)->node);
            }
        }
        bodies.push_back(Monster({0.1F, 0, 0}));
    };
    // Bodies standing at several heights among rows around the lowest feet's floor line and the highest head: a row
    // that is floor to one body or over its head may stand in the way of another.
    const Scene heights = [](auto& made, auto& bodies) {
        std::mt19937 random(5);
        const auto between = [&](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        const float levels[] = {0, 0.03F, 0.3F, -0.2F};
        for (int i = 0; i < 24; ++i) {
            bodies.push_back(Monster({between(-4, 4), levels[i % 4], between(-4, 4)}, between(0.5F, 3)));
        }
        for (int i = 0; i < 40; ++i) {
            const float height = between(0.1F, 1);
            // Tops about the floor lines of the levels, or bottoms about the heads.
            const float top = levels[i % 4] + 0.05F + between(-0.02F, 0.02F);
            const float bottom = levels[i % 4] + 2 + between(-0.02F, 0.02F);
            const float y = i % 2 == 0 ? top - height / 2 : bottom + height / 2;
            made.push_back(
                Wall({between(-5, 5), y, between(-5, 5)}, {between(0.3F, 2), height, between(0.3F, 2)}, between(0, 360))
                    ->node);
        }
    };
    for (const Scene* scene : {&crowd, &pushedAcross, &heights}) {
        const std::vector<Vec3> near = settle(*scene, false);
        const std::vector<Vec3> every = settle(*scene, true);
        ASSERT_EQ(near.size(), every.size());
        for (std::size_t i = 0; i < near.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(near[i].x, every[i].x);
            EXPECT_EQ(near[i].z, every[i].z);
        }
    }
    // Out of the first wall by its side at 2.4, and back out of the second.
    EXPECT_NEAR(settle(pushedAcross, false).front().x, 2, 1e-4);
}

// A body that comes to the obstacles as it came at its last step is put where that step put it: over steps where some
// bodies stand, some walk, walls move, turn and grow and pairs are let through, every body stands to the bit where
// pushing each out afresh at every step puts it.
TEST_F(PhysicsTest, ABodyThatComesAsItCameLastEndsWhereAFreshWayOutPutsIt) {
    const auto play = [](unsigned seed, bool remember) {
        Physics::SetRememberingWaysOut(remember);
        std::mt19937 random(seed);
        const auto between = [&](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        std::vector<Ref<BoxCollider>> walls;
        std::vector<Ref<CapsuleCollider>> bodies;
        for (int i = 0; i < 30; ++i) {
            const Vec3 size{between(0.2F, 3), between(0.02F, 3), between(0.2F, 3)};
            walls.push_back(Wall({between(-6, 6), between(-0.5F, 1.5F), between(-6, 6)}, size, between(0, 360)));
        }
        // Some at the very same spot, and some on the floor's edge or under a wall's bottom.
        for (int i = 0; i < 16; ++i) {
            const Vec3 place = i % 5 == 4 ? Vec3::Zero : Vec3{between(-6, 6), between(-0.1F, 0.1F), between(-6, 6)};
            bodies.push_back(Monster(place, between(0.5F, 3)));
        }
        bodies[3]->node->Get<Body>()->isKinematic = true;
        // A body let through the wall it stands in, until it is not.
        const auto let = Wall(bodies[0]->node->Position() + Vec3{0.2F, 0.5F, 0}, Vec3::One);
        Physics::IgnoreCollision(bodies[0], let);
        std::vector<std::uint32_t> bits;
        for (int step = 0; step < 60; ++step) {
            for (const auto& body : bodies) {
                // Most stand still; a few walk a little, some by nothing at all or by a zero of the other sign.
                const float roll = between(0, 1);
                if (roll < 0.15F) body->node->Move({between(-0.3F, 0.3F), 0, between(-0.3F, 0.3F)});
                if (roll > 0.97F) body->node->SetPosition(body->node->Position() * Vec3{1, -1, 1});
            }
            const float change = between(0, 1);
            Ref<BoxCollider>& wall = walls[random() % walls.size()];
            if (change < 0.1F) wall->node->Move({between(-1, 1), 0, between(-1, 1)});
            if (change > 0.95F) wall->node->SetLocalRotation(Quat::Euler(0, between(0, 360), 0));
            if (change > 0.9F && change < 0.93F) wall->SetSize(wall->Size() * 1.2F);
            if (step % 20 == 10) Physics::IgnoreCollision(bodies[step % 7], wall, step % 40 == 10);
            if (step == 30) Physics::IgnoreCollision(bodies[0], let, false);
            Physics::SeparateBodies();
            for (const auto& body : bodies) {
                for (const float axis :
                     {body->node->Position().x, body->node->Position().y, body->node->Position().z}) {
                    bits.push_back(std::bit_cast<std::uint32_t>(axis));
                }
            }
        }
        for (const auto& wall : walls) wall->node->Destroy();
        for (const auto& body : bodies) body->node->Destroy();
        let->node->Destroy();
        RunFrames(1);
        Physics::SetRememberingWaysOut(true);
        return bits;
    };
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U, 7U, 8U}) {
        SCOPED_TRACE(seed);
        const std::vector<std::uint32_t> remembered = play(seed, true);
        const std::vector<std::uint32_t> fresh = play(seed, false);
        ASSERT_EQ(remembered.size(), fresh.size());
        EXPECT_EQ(remembered, fresh);
    }
}

// A step that comes after one that moved no body, with nothing changed since, moves none either and is passed by: over
// steps where most of the time nothing at all changes, and where else a wall, a body, its parent, its mass, its
// enabling or its kinematic flag, a pair let through, a trigger or a body joining or leaving changes, every body stands
// to the bit where the separation's full work at every step puts it.
TEST_F(PhysicsTest, AStepAfterOneThatMovedNothingAmongWhatStandsAsItStoodMovesNothing) {
    const auto play = [](unsigned seed, bool remember) {
        Physics::SetRememberingWaysOut(remember);
        std::mt19937 random(seed);
        const auto between = [&](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(random);
        };
        std::vector<Ref<BoxCollider>> walls;
        for (int i = 0; i < 20; ++i) {
            const Vec3 size{between(0.2F, 2), between(0.5F, 3), between(0.2F, 2)};
            walls.push_back(Wall({between(-6, 6), 0, between(-6, 6)}, size, between(0, 360)));
        }
        const Ref<Node> holder = Node::Create("Holder");
        std::vector<Ref<CapsuleCollider>> bodies;
        for (int i = 0; i < 10; ++i) {
            bodies.push_back(Monster({between(-3, 3), 0, between(-3, 3)}, between(0.5F, 3)));
            if (i % 3 == 0) bodies.back()->node->SetParent(holder, Keep::World);
        }
        // Some that cannot give way, so that overlaps stand until they can.
        bodies[1]->node->Get<Body>()->isKinematic = true;
        bodies[2]->node->Get<Body>()->isKinematic = true;
        // Two that cannot give way stand in walls, until they can.
        bodies[4]->node->Get<Body>()->mass = 0;
        bodies[4]->node->SetPosition(walls[0]->node->Position().WithY(0));
        bodies[1]->node->SetPosition(walls[1]->node->Position().WithY(0));
        bodies[5]->node->Get<Body>()->SetEnabled(false);
        std::vector<std::uint32_t> bits;
        for (int step = 0; step < 200; ++step) {
            const float roll = between(0, 1);
            const auto pick = [&] { return bodies[random() % bodies.size()]; };
            if (roll < 0.04F) pick()->node->Move({between(-0.5F, 0.5F), 0, between(-0.5F, 0.5F)});
            if (roll >= 0.04F && roll < 0.06F) holder->Move({between(-0.3F, 0.3F), 0, 0});
            if (roll >= 0.06F && roll < 0.08F) {
                walls[random() % walls.size()]->node->Move({between(-1, 1), 0, between(-1, 1)});
            }
            if (roll >= 0.08F && roll < 0.09F) walls[random() % walls.size()]->SetSize(Vec3::One * between(0.5F, 3));
            if (roll >= 0.09F && roll < 0.11F) {
                Body& body = *(random() % 2 == 0 ? bodies[1] : pick())->node->Get<Body>();
                body.isKinematic = !body.isKinematic;
            }
            if (roll >= 0.11F && roll < 0.13F) {
                Body& body = *(random() % 2 == 0 ? bodies[4] : pick())->node->Get<Body>();
                body.mass = body.mass == 0 ? between(0.5F, 3) : 0;
            }
            if (roll >= 0.13F && roll < 0.15F) {
                const Ref<Body> body = pick()->node->Get<Body>();
                body->SetEnabled(!body->Enabled());
            }
            if (roll >= 0.15F && roll < 0.16F) {
                Physics::IgnoreCollision(pick(), walls[random() % walls.size()], random() % 2 == 0);
            }
            if (roll >= 0.16F && roll < 0.17F) {
                const Ref<BoxCollider>& wall = walls[random() % walls.size()];
                wall->SetTrigger(!wall->IsTrigger());
            }
            if (roll >= 0.17F && roll < 0.175F) {
                bodies.push_back(Monster({between(-3, 3), 0, between(-3, 3)}, between(0.5F, 3)));
            }
            // No frame is run in between, whose fixed steps would separate the bodies too.
            if (roll >= 0.175F && roll < 0.18F && bodies.size() > 4) {
                bodies.back()->node->Destroy();
                bodies.pop_back();
            }
            Physics::SeparateBodies();
            bits.push_back(static_cast<std::uint32_t>(bodies.size()));
            for (const auto& body : bodies) {
                const Vec3 place = body->node->Position();
                for (const float axis : {place.x, place.y, place.z}) bits.push_back(std::bit_cast<std::uint32_t>(axis));
            }
        }
        for (const auto& wall : walls) wall->node->Destroy();
        for (const auto& body : bodies) body->node->Destroy();
        holder->Destroy();
        RunFrames(1);
        Physics::SetRememberingWaysOut(true);
        return bits;
    };
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U, 6U, 7U, 8U}) {
        SCOPED_TRACE(seed);
        const std::vector<std::uint32_t> remembered = play(seed, true);
        const std::vector<std::uint32_t> fresh = play(seed, false);
        ASSERT_EQ(remembered.size(), fresh.size());
        EXPECT_EQ(remembered, fresh);
    }
}

// The separation keeps its lists of bodies and obstacles from step to step: each change between steps must reach them.
TEST_F(PhysicsTest, TheSeparationFollowsWhatChangedSinceTheLastStep) {
    struct Case {
        const char* what;
        std::function<void(Ref<BoxCollider> wall, Ref<Node> holder, float x)> change;
        bool pushes;
    };
    const Case cases[] = {
        {"its node moves onto the body", [](auto wall, auto, float x) { wall->node->SetPosition({x + 0.5F, 1, 0}); },
         true},
        {"its parent moves it onto the body",
         [](auto, auto holder, float x) { holder->SetLocalPosition({x - 2.5F, 0, 0}); }, true},
        {"a new parent places it on the body",
         [](auto wall, auto, float x) {
             const Ref<Node> other = Node::Create("Other");
             other->SetLocalPosition({x - 2.5F, 0, 0});
             wall->node->SetParent(other, Keep::Local);
         },
         true},
        {"its node is scaled to reach the body", [](auto wall, auto, float) { wall->node->SetLocalScale({7, 2, 2}); },
         true},
        {"its size reaches the body", [](auto wall, auto, float) { wall->SetSize({3.5F, 1, 1}); }, true},
        {"its node is stretched and then turned to reach the body",
         [](auto wall, auto, float x) {
             wall->node->SetLocalScale({2, 2, 10});
             RunFrames(2);
             EXPECT_EQ(Physics::OverlapSphere({x, 1, 0}, 0.4F).size(), 1U) << "the body alone";
             wall->node->SetLocalRotation(Quat::Euler(0, 90, 0));
         },
         true},
        {"its node moves onto the body before more moves than the log keeps",
         [](auto wall, auto holder, float x) {
             wall->node->SetPosition({x + 0.5F, 1, 0});
             OutrunTheLog(holder);
         },
         true},
        {"its centre moves it onto the body", [](auto wall, auto, float) { wall->SetCenter({-1.25F, 0, 0}); }, true},
        {"it moves onto the body as a trigger",
         [](auto wall, auto, float x) {
             wall->SetTrigger(true);
             wall->node->SetPosition({x + 0.5F, 1, 0});
         },
         false},
        {"it moves onto the body as a trigger and stops being one",
         [](auto wall, auto, float x) {
             wall->SetTrigger(true);
             wall->node->SetPosition({x + 0.5F, 1, 0});
             RunFrames(2);
             wall->SetTrigger(false);
         },
         true},
        {"it moves onto the body and is destroyed",
         [](auto wall, auto, float x) {
             wall->node->SetPosition({x + 0.5F, 1, 0});
             wall->node->Destroy();
         },
         false},
        {"it moves onto the body and is disabled",
         [](auto wall, auto, float x) {
             wall->node->SetPosition({x + 0.5F, 1, 0});
             wall->SetEnabled(false);
         },
         false},
    };
    float x = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        x += 100;
        const Ref<Node> holder = Node::Create("Holder");
        holder->SetLocalPosition({x, 0, 0});
        AddBystander(holder);
        const auto wall = Wall({3, 1, 0}, {2, 2, 2});
        wall->node->SetParent(holder, Keep::Local);
        const auto body = Monster({x, 0, 0});
        RunFrames(2);
        ASSERT_THAT(body->node->Position(), IsNear({x, 0, 0}));
        test.change(wall, holder, x);
        RunFrames(2);
        EXPECT_EQ(Vec3::Distance(body->node->Position(), {x, 0, 0}) > 0.1F, test.pushes);
    }

    // A collider that gains a body is no longer an obstacle, and gives way as a body does.
    const auto wall = Wall({0.3F, 1, 50}, {2, 2, 2});
    const auto body = Monster({0, 0, 50});
    RunFrames(2);
    const Vec3 wallBefore = wall->node->Position();
    body->node->SetPosition({0, 0, 50});
    wall->node->Add<Body>();
    RunFrames(2);
    EXPECT_GT(Vec3::Distance(wall->node->Position(), wallBefore), 0.1F);

    // One that loses its body is an obstacle again: it stays, and pushes the other out.
    const auto other = Monster({0.3F, 0, 80});
    const auto stays = Monster({0, 0, 80});
    RunFrames(2);
    ASSERT_GT(Vec3::Distance(stays->node->Position(), {0, 0, 80}), 0.1F);
    Destroy(stays->node->Get<Body>());
    RunFrames(1);
    stays->node->SetPosition({0, 0, 80});
    other->node->SetPosition({0.3F, 0, 80});
    RunFrames(2);
    EXPECT_EQ(stays->node->Position(), Vec3(0, 0, 80));
    EXPECT_GT(Vec3::Distance(other->node->Position(), {0.3F, 0, 80}), 0.1F);
}

}  // namespace
}  // namespace vorlane
