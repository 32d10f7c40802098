#include "engine/Node.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

using NodeTest = EngineTest;
using testing::ElementsAre;

struct Named {
    virtual ~Named() = default;
    std::string label = "named";
};

/// Its Component does not lie at its start, so Refs to its parts differ in address.
struct Cell : Named, Component {
    void Click() { ++clicks; }
    void OnCreate() override { linkedWasWhole = !linked || linked->node; }

    Ref<Cell> linked;
    Ref<Named> named;
    std::vector<Ref<Node>> nodes;
    std::function<void()> onClick;
    RoutineHandle pending;
    int clicks = 0;
    bool linkedWasWhole = false;
};

struct Uncopyable : Component {
    std::unique_ptr<int> value;
};

TEST_F(NodeTest, ARefTestsFalseAtOnceAndThrowsFromTheNextFrame) {
    const auto parent = Node::Create("parent");
    const auto cell = parent->AddChild<Cell>("cell");
    const std::unordered_set<Ref<Cell>> keys{cell};
    const auto late = cell->Bind(&Cell::Click);

    cell->node->Destroy();
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_TRUE(cell == nullptr);
    EXPECT_EQ(cell.Get(), nullptr);
    std::function<void()>{late}();
    EXPECT_EQ(cell->clicks, 0);

    RunFrames();
    const auto successor = parent->AddChild<Cell>("takes the slots");
    EXPECT_FALSE(cell);
    EXPECT_THROW(cell->Click(), DeadRefError);
    EXPECT_TRUE(keys.contains(cell));
    EXPECT_FALSE(keys.contains(successor));
}

TEST_F(NodeTest, SearchesGoDepthFirstAndSeeInactiveNodes) {
    const auto root = Node::Create("root");
    const auto hidden = root->AddChild("a");
    const auto deep = hidden->AddChild<Cell>("x");
    const auto shallow = root->AddChild<Cell>("x");
    const auto twin = root->AddChild("a")->AddChild("y [1].z");
    hidden->SetActive(false);

    EXPECT_EQ(root->FindDeep("x"), deep->node);
    EXPECT_EQ(root->Find<Cell>("x"), shallow);
    EXPECT_EQ(root->Find("a/y [1].z"), twin);
    EXPECT_FALSE(root->Find("a/none"));
    EXPECT_EQ(twin->Path(), "root/a/y [1].z");
    // Each search gives a list of its own, which the next leaves as it was.
    const std::vector<Ref<Cell>> all = root->GetAllInChildren<Cell>();
    EXPECT_THAT(root->GetAllInChildren<Cell>(Search::ActiveOnly), ElementsAre(shallow));
    EXPECT_THAT(all, ElementsAre(deep, shallow));
    EXPECT_EQ(root->GetInChildren<Named>(Search::ActiveOnly).As<Cell>(), shallow);
    EXPECT_EQ(deep->node->AddChild("below")->GetInParents<Cell>(), deep);

    shallow->node->MoveToFirst();
    EXPECT_EQ(root->FindDeep("x"), shallow->node);
    root->DestroyChildren(1);
    EXPECT_THAT(root->Children(), ElementsAre(shallow->node));
    EXPECT_THROW(root->SetParent(shallow->node), std::invalid_argument);
}

/// Kinds of components, each with a base of its own and one that they all share, to fill the searches' memory of
/// which classes pass which filters past its size.
struct Kind : Component {};
template <int N>
struct Facet {
    virtual ~Facet() = default;
};
template <int N>
struct KindOf : Facet<N>, Kind {};

template <int... N>
void ExpectEachFindsOnlyItsOwn(std::integer_sequence<int, N...>) {
    const auto root = Node::Create("root");
    const std::vector<Ref<Kind>> kinds{root->AddChild<KindOf<N>>(Concat("kind", N))...};
    // Every filter against every class, so that many pairs land on the same place of the memory.
    for (int round = 0; round < 2; ++round) {
        const std::vector<std::vector<Ref<Node>>> found{[&] {
            std::vector<Ref<Node>> nodes;
            for (const Ref<Facet<N>>& facet : root->GetAllInChildren<Facet<N>>())
                nodes.push_back(facet.template As<Kind>()->node);
            return nodes;
        }()...};
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            EXPECT_THAT(found[kind], ElementsAre(kinds[kind]->node)) << "facet " << kind << ", round " << round;
        }
        EXPECT_EQ(root->GetAllInChildren<Kind>().size(), kinds.size());
        EXPECT_FALSE(root->GetInChildren<Cell>());
    }
}

TEST_F(NodeTest, SearchesFindComponentsByClassEvenAmongManyClasses) {
    ExpectEachFindsOnlyItsOwn(std::make_integer_sequence<int, 96>());

    // One node with parts of several kinds: each search takes the first that is one, whatever came before it.
    const auto mixed = Node::Create("mixed");
    const auto first = mixed->Add<KindOf<1>>();
    const auto cell = mixed->Add<Cell>();
    const auto second = mixed->Add<KindOf<2>>();
    EXPECT_EQ(mixed->Get<Kind>(), first);
    // A class whose Component part lies after another base is found at its own address, by either kind of search.
    EXPECT_EQ(mixed->Get<Cell>().Get(), cell.Get());
    EXPECT_EQ(mixed->GetAll<Cell>().at(0).Get(), cell.Get());
    EXPECT_EQ(mixed->Get<Named>().As<Cell>(), cell);
    EXPECT_EQ(mixed->Get<Facet<2>>().As<Kind>(), second);
    EXPECT_THAT(mixed->GetAll<Kind>(), ElementsAre(first, second));
    EXPECT_FALSE(mixed->Get<Facet<3>>());
}

TEST_F(NodeTest, ChildrenFollowAtOnceAndCanChangeParentInPlace) {
    const auto parent = Node::Create("parent");
    const auto child = parent->AddChild("child");
    child->SetLocalPosition({0, 0, 1});
    const auto before = child->PlacementVersion();
    parent->SetLocalPose({10, 0, 0}, Quat::Euler(0, 90, 0), {2, 2, 2});
    EXPECT_THAT(child->Position(), IsNear({12, 0, 0}));
    EXPECT_NE(child->PlacementVersion(), before);

    child->SetPosition({10, 4, 0});
    EXPECT_THAT(child->LocalPosition(), IsNear({0, 2, 0}));

    const auto mirror = Node::Create("mirror");
    mirror->SetLocalPose({1, 1, 1}, Quat::Euler(0, 90, 0), {-4, 4, 4});
    child->SetParent(mirror);
    EXPECT_THAT(child->Position(), IsNear({10, 4, 0}));
    EXPECT_THAT(child->Forward(), IsNear(Vec3::Right));
    EXPECT_THAT(child->WorldScale(), IsNear({2, 2, 2}));

    const Vec3 local = child->LocalPosition();
    child->SetParent(nullptr, Keep::Local);
    EXPECT_EQ(child->Position(), local);
}

TEST_F(NodeTest, APointIsTakenIntoANodesSpaceToTheBitAsUndoingEachPlacementFromTheRootDownTakesIt) {
    const auto root = Node::Create("root");
    root->SetLocalPose({3.5f, -0.0f, 0}, Quat::Euler(0, 37, 0), {1.5f, 1, 0});
    const auto child = root->AddChild("child");
    child->SetLocalPose({-0.0f, 0.25f, 7}, Quat::Identity, {2, -1, 1});
    const auto plain = Node::Create("plain");
    // At the origin but for a zero's sign, which turns a negative zero over.
    const auto flipped = plain->AddChild("flipped");
    flipped->SetLocalPosition(Vec3::One);
    flipped->SetLocalPosition({-0.0f, 0, 0});
    // A root at the origin, unturned and unscaled, gives every point back as it came, a zero's sign and all.
    const auto undo = [](const Node& node, Vec3 point) {
        point = point - node.LocalPosition();
        if (node.LocalRotation() != Quat::Identity) point = node.LocalRotation().Inverse() * point;
        const Vec3 scale = node.LocalScale();
        return Vec3(scale.x != 0 ? point.x / scale.x : 0, scale.y != 0 ? point.y / scale.y : 0,
                    scale.z != 0 ? point.z / scale.z : 0);
    };
    using Bits = std::array<std::uint32_t, 3>;
    const Vec3 points[] = {{1, 2, 3}, {-0.0f, 0, -0.0f}, {NAN, -INFINITY, 1e30f}, {-4.75f, 1e-40f, -0.0f}};
    for (const Vec3 point : points) {
        SCOPED_TRACE(Format("{0} {1} {2}", point.x, point.y, point.z));
        EXPECT_EQ(std::bit_cast<Bits>(plain->PointToLocal(point)), std::bit_cast<Bits>(point));
        EXPECT_EQ(std::bit_cast<Bits>(flipped->PointToLocal(point)), std::bit_cast<Bits>(undo(*flipped, point)));
        EXPECT_EQ(std::bit_cast<Bits>(root->PointToLocal(point)), std::bit_cast<Bits>(undo(*root, point)));
        EXPECT_EQ(std::bit_cast<Bits>(child->PointToLocal(point)),
                  std::bit_cast<Bits>(undo(*child, undo(*root, point))));
    }
}

// Whatever changed and whatever was read between the changes, a node's world placement is, to the bit, that of a node
// placed afresh under fresh parents with the same local placements: one whose own place alone moved works out only its
// last column.
TEST_F(NodeTest, AWorldPlacementAfterAnyChangesIsWhatPlacingTheNodeAfreshGivesToTheBit) {
    const auto a = Node::Create("a");
    const auto b = a->AddChild("b");
    const auto c = b->AddChild("c");
    const auto d = a->AddChild("d");
    const auto e = Node::Create("e");
    const auto f = e->AddChild("f");
    const std::vector<Ref<Node>> nodes{a, b, c, d, e, f};
    std::mt19937 random(3);
    const auto between = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    // Now and then a zero of either sign, which a sum can turn over.
    const auto coordinate = [&] {
        const unsigned kind = random() % 8;
        return kind == 0 ? 0.0f : kind == 1 ? -0.0f : between(-50, 50);
    };
    const auto place = [&] { return Vec3(coordinate(), coordinate(), coordinate()); };
    const auto placedAfresh = [](const Node& node) {
        std::vector<const Node*> line;
        for (const Node* up = &node; up != nullptr; up = up->Parent().Get()) line.insert(line.begin(), up);
        Ref<Node> fresh;
        std::vector<Ref<Node>> made;
        for (const Node* up : line) {
            fresh = fresh ? fresh->AddChild("fresh") : Node::Create("fresh");
            fresh->SetLocalPose(up->LocalPosition(), up->LocalRotation(), up->LocalScale());
            made.push_back(fresh);
        }
        std::pair placed{fresh->WorldMatrix(), fresh->Rotation()};
        made.front()->Destroy();
        return placed;
    };
    using MatrixBits = std::array<std::uint32_t, 16>;
    using RotationBits = std::array<std::uint32_t, 4>;
    for (int step = 0; step < 600; ++step) {
        const Ref<Node>& node = nodes[random() % nodes.size()];
        switch (random() % 8) {
            case 0:
            case 1: node->SetLocalPosition(place()); break;
            case 2: node->Move(place()); break;
            case 3: node->SetPosition(place()); break;
            case 4: node->SetLocalRotation(random() % 3 == 0 ? Quat::Identity : Quat::Euler(place())); break;
            case 5: node->SetLocalScale(random() % 3 == 0 ? Vec3::One : Vec3(between(-2, 2), 1, between(0, 3))); break;
            case 6: c->SetParent(nodes[std::array{1, 3, 5}[random() % 3]], Keep::Local); break;
            default: b->SetParent(nodes[std::array{0, 4, 5}[random() % 3]], Keep::Local); break;
        }
        // Some are read between changes and some not, so that changes gather on stale nodes.
        for (const Ref<Node>& read : nodes) {
            if (random() % 3 != 0) continue;
            SCOPED_TRACE(Format("step {0}, {1}", step, read->Name()));
            const auto [matrix, rotation] = placedAfresh(*read);
            EXPECT_EQ(std::bit_cast<MatrixBits>(read->WorldMatrix()), std::bit_cast<MatrixBits>(matrix));
            EXPECT_EQ(std::bit_cast<RotationBits>(read->Rotation()), std::bit_cast<RotationBits>(rotation));
        }
    }
}

TEST_F(NodeTest, ACloneLeadsInnerRefsToItselfAndKeepsOuterOnes) {
    const auto outside = Node::Create("outside");
    const auto top = Spawn<Cell>();
    const auto inner = top->node->AddChild<Cell>("inner");
    inner->node->Add<Uncopyable>()->value = std::make_unique<int>(1);
    inner->SetEnabled(false);
    top->linked = inner;
    top->named = inner;
    top->nodes = {inner->node, outside};
    inner->onClick = top->Bind(&Cell::Click);
    top->pending = top->CallAfter(1, [] {});

    const auto topCopy = CloneOf(top, outside);
    const auto innerCopy = topCopy->node->Find<Cell>("inner");
    EXPECT_EQ(topCopy->node->Path(), "outside/Test(Clone)");
    EXPECT_EQ(topCopy->linked.Get(), innerCopy.Get());
    EXPECT_EQ(&topCopy->named->label, &innerCopy->label);
    EXPECT_THAT(topCopy->nodes, ElementsAre(innerCopy->node, outside));
    EXPECT_TRUE(topCopy->linkedWasWhole);
    EXPECT_TRUE(topCopy->IsLiveCopy());
    EXPECT_TRUE(top->pending);
    EXPECT_FALSE(topCopy->pending);
    EXPECT_FALSE(innerCopy->Enabled());
    EXPECT_EQ(innerCopy->node->Get<Uncopyable>()->value, nullptr);

    innerCopy->onClick();
    EXPECT_EQ(topCopy->clicks, 1);
    EXPECT_EQ(top->clicks, 0);
    EXPECT_EQ(top->linked, inner);
}

TEST_F(NodeTest, ACloneThatFailsLeavesNothingBehind) {
    struct Fragile : Component {
        Fragile() = default;
        Fragile(const Fragile& other) : Component(other) { throw std::runtime_error("no copy"); }
    };
    const auto source = Spawn<Cell>()->node;
    source->Add<Fragile>();
    source->Add<Cell>();
    const auto parent = Node::Create("parent");

    EXPECT_THROW(source->Clone(parent), std::runtime_error);
    EXPECT_EQ(parent->ChildCount(), 0);
}

}  // namespace
}  // namespace vorlane
