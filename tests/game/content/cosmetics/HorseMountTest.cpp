/*
 * Checks the horse that a mount costume puts under the hero, from its fade-in to its gait, its
 * answers to attacks, the rider's seat and the flames. A test registers horse templates, calls
 * HorseMount::Apply with a key and runs frames; the component on the actor's model then loads the
 * horse, lifts the model and moves both. The templates must be registered before those frames run,
 * because a horse that can't be loaded ends the ride. Progress values below 0 mean that the
 * movement isn't playing.
 */
#include "game/content/cosmetics/HorseMount.h"

#include "engine/Resources.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/battle/field/FxBudget.h"
#include "game/content/cosmetics/MountCostume.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

constexpr int kWarhorse = 810601;
constexpr int kCaldrune = 810316;
constexpr int kGrimveil = 810317;
constexpr int kBrannic = 810314;
constexpr const char* kPlain = "Model/Mount/Horse02/Horse02";
constexpr const char* kSkeleton = "Model/Mount/Horse02/Horse02_Skeleton";
constexpr const char* kPlainMat = "Model/Mount/Horse01/Horse01_mat";
/// Draws put in the game's stream that only for-show visuals would take.
constexpr std::size_t kLoadedDraws = 256;

MeshPtr MeshOf(int vertices) {
    // The single triangle uses indices 0 to 2, so the count must be at least 3.
    return std::make_shared<Mesh>(std::vector<MeshVertex>(static_cast<std::size_t>(vertices)),
                                  std::vector<std::uint32_t>{0, 1, 2});
}

/// A horse's skeleton in the horse's own space, head toward -x, with a large and a small skinned mesh.
void BuildHorse(Ref<Node> root) {
    const Ref<Node> hip = root->AddChild("Root");
    hip->SetLocalPosition({0, 0.44F, 0});
    // Takes the place of a bone in world space and sets it after parenting, so each joint can be
    // listed by where it stands and not by its offset from its parent.
    const auto bone = [](Ref<Node> parent, const char* name, Vec3 world) {
        const Ref<Node> made = parent->AddChild(name);
        made->SetPosition(world);
        return made;
    };
    const Ref<Node> rear = bone(hip, "Hip", {0.28F, 0.46F, 0});
    const Ref<Node> front = bone(hip, "Chest", {-0.2F, 0.46F, 0});
    for (const char* side : {"L", "R"}) {
        const float z = side[0] == 'L' ? -0.085F : 0.085F;
        for (const char end : {'H', 'F'}) {
            // The end comes first and the side second: 'H' and "L" give HL_Upper at x 0.3 and z
            // -0.085, under the hip bone, while 'F' legs hang from the chest.
            const std::string leg = std::string(1, end) + side;
            const float x = end == 'H' ? 0.3F : -0.25F;
            const Ref<Node> upper = bone(end == 'H' ? rear : front, (leg + "_Upper").c_str(), {x, 0.42F, z});
            const Ref<Node> lower = bone(upper, (leg + "_Lower").c_str(), {x, 0.27F, z});
            // Turned half round at rest, so leg movement that took every bone for unrotated would
            // show up here.
            bone(lower, (leg + "_Cannon").c_str(), {x, 0.157F, z})->SetRotation(Quat::Euler(180, 0, 0));
        }
    }
    const Ref<Node> neck = bone(front, "Neck", {-0.3F, 0.54F, 0});
    bone(neck, "Head", {-0.42F, 0.8F, 0});
    bone(bone(rear, "Tail1", {0.45F, 0.48F, 0}), "Tail2", {0.56F, 0.36F, 0});
    // The two sizes sit on either side of the limit for changing materials: a mesh of 101 vertices
    // takes the plain material, one of 100 keeps its own.
    root->AddChild<SkinnedMeshRenderer>("Body")->mesh = MeshOf(101);
    root->AddChild<SkinnedMeshRenderer>("Buckle")->mesh = MeshOf(100);
}

/// A hero whose model has a biped skeleton with a hand prop and a cape of four bones, and a horse to ride.
class HorseMountTest : public ActorTest {
protected:
    HorseMountTest() { Obtain(kWarhorse); }

    /// Makes the horses that these tests ride.
    static void Stable() {
        Resources::AddTemplate(kPlain, BuildHorse);
        Resources::AddTemplate(kSkeleton, BuildHorse);
        Resources::AddProvider<Material>("Model/Mount/Horse01/", [](std::string_view path) -> MaterialPtr {
            return path == kPlainMat ? std::make_shared<Material>(Shader::Unlit(), "plain") : nullptr;
        });
    }

    static void Obtain(int key) {
        Account().GotCostumeList.push_back(std::make_shared<InvenCostume>(InvenCostume{.key = key, .isGet = true}));
    }

    /// Gives the hero's model the bones that the seat needs; `capeBones` of them hang from the spine.
    static void GiveSkeleton(const Ref<ObjectControl>& actor, int capeBones = 4) {
        const Ref<Node> model = actor->listener->node;
        const Ref<Node> bip = model->AddChild("Bip001");
        bip->SetLocalPosition({0, 0.42F, 0});
        const Ref<Node> pelvis = bip->AddChild("Bip001 Pelvis");
        for (const char* side : {"L", "R"}) {
            const float x = side[0] == 'L' ? -0.11F : 0.11F;
            const Ref<Node> thigh = pelvis->AddChild(std::string("Bip001 ") + side + " Thigh");
            thigh->SetLocalPosition({x, -0.02F, 0});
            const Ref<Node> calf = thigh->AddChild(std::string("Bip001 ") + side + " Calf");
            calf->SetLocalPosition({0.01F, -0.17F, 0});
            calf->AddChild(std::string("Bip001 ") + side + " Foot")->SetLocalPosition({0, -0.15F, 0});
        }
        const Ref<Node> spine = pelvis->AddChild("Bip001 Spine");
        spine->SetLocalPosition({0, 0.08F, 0});
        const Ref<Node> hand = spine->AddChild("Bip001 R Hand");
        hand->SetLocalPosition({0.35F, 0.06F, 0});
        hand->AddChild("Bip001 Prop1")->SetLocalPosition({0.01F, -0.04F, 0.01F});
        Ref<Node> cape = spine;
        for (int i = 0; i < capeBones; ++i) {
            cape = cape->AddChild(i == 0 ? std::string("Bip001 Xtra01") : "Bip001 Xtra010" + std::to_string(i + 1));
            cape->SetLocalPosition({0, i == 0 ? 0.26F : -0.23F, -0.1F});
        }
    }

    // Runs 0.3 s, just over the quarter-second fade, so callers get a mount at full weight. The
    // actor needs its skeleton before this if the test looks at the seat or the cape.
    static Ref<HorseMount> Ride(const Ref<ObjectControl>& actor, int key = kWarhorse) {
        Stable();
        HorseMount::Apply(actor, key);
        RunSeconds(0.3);
        return HorseMount::Of(actor);
    }

    /// Enters a state for a frame, as the actor does when it starts an attack or a skill.
    void Beat(OBJ_STATE state) {
        hero->m_ObjectState = OBJ_STATE::IDLE;
        RunFrames(1);
        hero->m_ObjectState = state;
        hero->m_AnimTimer = 0;
        RunFrames(1);
    }

    Ref<Dummy<PlayerControl>> hero = Hero();
};

TEST_F(HorseMountTest, OnlyTheHeroRidesAndTheHorseFadesInAndOutOverAQuarterSecond) {
    HorseMount::Apply(hero, 0);
    EXPECT_FALSE(HorseMount::Of(hero)) << "no key, no component";
    const auto rival = Actor(OBJ_TYPE::ARENA_ENEMY);
    HorseMount::Apply(rival, kWarhorse);
    EXPECT_FALSE(rival->listener->node->Get<HorseMount>());
    EXPECT_FALSE(HorseMount::Riding(rival));

    Stable();
    HorseMount::Apply(hero, kWarhorse);
    EXPECT_TRUE(HorseMount::Riding(hero)) << "from the first frame";
    const Ref<HorseMount> mount = HorseMount::Of(hero);
    RunFrames(7);
    // The weight gains 4 a second: after 7 frames at 60 a second it is 28/60, about 0.467, and
    // after 15 it is full.
    EXPECT_NEAR(mount->Weight(), 7 * 4 / 60.0F, 0.001F);
    RunFrames(8);
    EXPECT_FLOAT_EQ(mount->Weight(), 1);
    ASSERT_TRUE(mount->Horse());
    EXPECT_EQ(mount->Horse()->Name(), HorseMount::HORSE_NAME);
    EXPECT_GT(hero->listener->node->LocalPosition().y, 0) << "lifted into the saddle";
    EXPECT_NEAR(mount->Horse()->Position().y, 0.5F * 0.05F, 0.001F) << "its hooves just above the ground";

    hero->m_ObjectState = OBJ_STATE::DEAD;
    // Riding ends at once with death, while the weight and the model's height still need the fade
    // to reach 0.
    EXPECT_FALSE(HorseMount::Riding(hero));
    RunSeconds(0.3);
    EXPECT_EQ(mount->Weight(), 0);
    EXPECT_FALSE(mount->Horse()->ActiveSelf()) << "hidden, not destroyed";
    EXPECT_EQ(hero->listener->node->LocalPosition().y, 0);

    // The mount kept its key through the death, so the horse returns without a new Apply.
    hero->m_ObjectState = OBJ_STATE::IDLE;
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(mount->Weight(), 1);
    HorseMount::Apply(hero, 0);
    RunSeconds(0.3);
    EXPECT_EQ(mount->Weight(), 0);
}

TEST_F(HorseMountTest, EachSetCostumeBringsItsHorse) {
    struct Case {
        int costume;
        bool flames;
        bool plainMat;
    };
    // The white dragon has no template here, so it falls back to the plain horse in the plain material; the skeleton
    // loads its own and keeps its own materials.
    for (const Case c : {Case{kCaldrune, false, true}, Case{kBrannic, false, true}, Case{kGrimveil, true, false}}) {
        SCOPED_TRACE(c.costume);
        Obtain(c.costume);
        Account().equippedCostume = c.costume;
        // A fresh hero for each case, so no horse or material carries over from the last one.
        const auto rider = Hero();
        const Ref<HorseMount> mount = Ride(rider, c.costume);
        ASSERT_TRUE(mount->Horse());
        EXPECT_EQ(static_cast<bool>(mount->Horse()->Get<HorseFlameFx>()), c.flames);
        const auto body = mount->Horse()->Find<SkinnedMeshRenderer>("Body");
        const auto buckle = mount->Horse()->Find<SkinnedMeshRenderer>("Buckle");
        // The name is read only when there is a material, as a mesh that nothing was assigned to
        // has none.
        EXPECT_EQ(body->SharedMaterial() && body->SharedMaterial()->name == "plain", c.plainMat);
        EXPECT_FALSE(buckle->SharedMaterial() && buckle->SharedMaterial()->name == "plain") << "100 vertices";
    }
}

// The tags over a riding hero: his model's rise, and his costume's share scaled by his model, asked by each tag.
TEST_F(HorseMountTest, ARidersTagsRiseWithHisModelAndHisCostumeAndDropAsHeFalls) {
    Obtain(kCaldrune);
    Account().equippedCostume = kCaldrune;
    Ride(hero, kCaldrune);
    const Ref<Node> model = hero->listener->node;
    const auto expected = [&] {
        // The costume's share is 1.05 at a model scale of 1.5, so a model at scale 1 would add
        // 0.7. Read anew at each call, because the model is moved between the checks.
        return model->Position().y - hero->node->Position().y + 1.05F * model->WorldScale().y / 1.5F;
    };
    ASSERT_GT(model->Position().y, hero->node->Position().y);
    EXPECT_NEAR(MountCostume::TagLift(hero), expected(), 1e-5F);

    // Within the same frame, as when the tags are placed after the horse has moved.
    model->SetLocalPosition(model->LocalPosition() + Vec3{0, 0.25F, 0});
    EXPECT_NEAR(MountCostume::TagLift(hero), expected(), 1e-5F);
    hero->m_ObjectState = OBJ_STATE::DEAD;
    // Zero straight away, though no frame has run and the model is still up at saddle height.
    EXPECT_EQ(MountCostume::TagLift(hero), 0);
}

TEST_F(HorseMountTest, WithoutAHorseTheHeroStopsRiding) {
    // No template was registered, so the load fails and the mount clears its own key; otherwise
    // the hero would sit in the air on nothing.
    HorseMount::Apply(hero, kWarhorse);
    RunFrames(2);
    EXPECT_EQ(HorseMount::Of(hero)->MountKey, 0);
    EXPECT_FALSE(HorseMount::Riding(hero));
    EXPECT_EQ(hero->listener->node->LocalPosition().y, 0);
}

TEST_F(HorseMountTest, TheHorseAnswersAttacksWithSwingsLungesAndRears) {
    const Ref<HorseMount> mount = Ride(hero);

    Beat(OBJ_STATE::ATTACK);  // the first beat
    EXPECT_GE(mount->SwingProgress(), 0);
    EXPECT_GE(mount->LungeProgress(), 0);
    EXPECT_LT(mount->RearProgress(), 0);

    RunSeconds(0.25);
    // About 17 frames after the first attack. It starts no new swing, but it still counts as a
    // beat, which makes the next one the third.
    Beat(OBJ_STATE::ATTACK);  // the second, too close to the first
    EXPECT_GT(mount->SwingProgress(), 0.3F) << "not restarted";

    RunSeconds(0.25);
    Beat(OBJ_STATE::ATTACK);  // the third: a half rear, and nothing else
    EXPECT_GE(mount->RearProgress(), 0);
    EXPECT_FLOAT_EQ(mount->RearScale(), 0.55F);
    // Long enough for the half rear to end, yet well inside three seconds, so the full rear below
    // shows that only full ones start the wait.
    RunSeconds(1);
    EXPECT_LT(mount->RearProgress(), 0);

    Beat(OBJ_STATE::SKILL1);  // a half rear does not start the wait between full ones
    EXPECT_FLOAT_EQ(mount->RearScale(), 1);
    EXPECT_GE(mount->RearProgress(), 0);
    RunSeconds(1.2);
    EXPECT_LT(mount->RearProgress(), 0);

    Beat(OBJ_STATE::SKILL2);  // within three seconds of the full rear
    EXPECT_LT(mount->RearProgress(), 0);
    // A skill that may not rear falls back to the swing and lunge of an ordinary attack.
    EXPECT_GE(mount->SwingProgress(), 0);
    EXPECT_GE(mount->LungeProgress(), 0);

    // With this the three seconds since the full rear have passed, and the next skill may rear
    // again.
    RunSeconds(3);
    Beat(OBJ_STATE::SKILL3);
    ASSERT_GE(mount->RearProgress(), 0);
    RunFrames(3);
    ASSERT_LT(mount->RearProgress(), 0.62F);
    // Moving off cuts the rear short by jumping to 0.62, where the curve starts down, so the horse
    // lands smoothly instead of dropping from its height.
    hero->m_ObjectState = OBJ_STATE::MOVE;
    RunFrames(1);
    EXPECT_GE(mount->RearProgress(), 0.62F) << "on to the descent";
}

TEST_F(HorseMountTest, RearsRiseWobbleAndComeDownWithADip) {
    // The rise is fast at first (0.75 at half its time) and full at 0.28, sags to 0.95 and is full
    // again at 0.62. The fall starts slowly, with 0.75 still left halfway at 0.735, reaches 0 at
    // 0.85 and then dips to -0.1 before the end.
    for (const auto [u, pitch] : {std::pair{0.0F, 0.0F},
                                  {0.14F, 0.75F},
                                  {0.28F, 1.0F},
                                  {0.365F, 0.95F},
                                  {0.62F, 1.0F},
                                  {0.735F, 0.75F},
                                  {0.85F, 0.0F},
                                  {0.925F, -0.1F}}) {
        EXPECT_NEAR(HorseMount::RearCurve(u), pitch, 0.001F) << u;
    }
}

TEST_F(HorseMountTest, TheGaitFollowsTheGroundSpeedAndTheHoovesLandInOrder) {
    hero->listener->node->SetLocalScale(1.5F);
    const Ref<HorseMount> mount = Ride(hero);
    // Moves the hero a sixtieth of the speed before each frame, so the mount measures the given
    // units a second. Landings have to be gathered after every frame, since each frame's mask has
    // one bit per leg.
    const auto runFor = [&](double seconds, float speed, std::vector<int>* landings = nullptr) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            hero->node->Move(hero->node->Forward() * (speed / 60));
            RunFrames(1);
            if (!landings) continue;
            for (int leg = 0; leg < 4; ++leg) {
                if (mount->HoofLandMask & (1 << leg)) landings->push_back(leg);
            }
        }
    };

    // The worked example: a model at scale 1.5 at 4 units a second.
    runFor(4, 4);
    EXPECT_NEAR(mount->Gait(), 0.246F, 0.003F);
    const float before = mount->Cycle();
    runFor(1, 4);
    // The difference passes 1, so the cycle isn't wrapped while the horse moves; once it stands,
    // the value held is at most 1.
    EXPECT_NEAR(mount->Cycle() - before, 2.39F, 0.03F) << "cycles a second";
    runFor(4, 20);
    EXPECT_NEAR(mount->Gait(), 1, 0.001F) << "a gallop";

    std::vector<int> landings;
    // Four seconds to slow down from the gallop before recording, so that only walking steps are
    // in the list.
    runFor(4, 1.5F);
    runFor(3, 1.5F, &landings);
    // Recording may begin anywhere in the stride, so the order is read from the first landing of
    // leg 0. If that leg never lands, the index is the list's size and the next check stops the
    // test before reading past the end.
    const auto first = static_cast<std::size_t>(std::ranges::find(landings, 0) - landings.begin());
    ASSERT_GE(landings.size(), first + 8);
    const std::vector<int> walk{0, 3, 2, 1};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(landings.at(first + i), walk.at(i % 4)) << i;

    runFor(1, 0);
    EXPECT_EQ(mount->MoveWeight(), 0);
    const float held = mount->Cycle();
    EXPECT_LE(held, 1);
    landings.clear();
    runFor(1, 0, &landings);
    EXPECT_EQ(mount->Cycle(), held);
    EXPECT_TRUE(landings.empty());

    // 30 units in one frame would be 1800 a second; taken as speed, it would throw the standing
    // horse into a gallop.
    hero->node->Move({30, 0, 0});  // a teleport is no speed
    RunFrames(1);
    EXPECT_LT(mount->Speed(), 0.01F);
}

TEST_F(HorseMountTest, TheRiderSitsWithTheHorseAndIsHisOwnAgainWhenOff) {
    GiveSkeleton(hero);
    const Ref<Node> model = hero->listener->node;
    const Ref<Node> thigh = model->FindDeep("Bip001 L Thigh");
    const Ref<Node> prop = model->FindDeep("Bip001 Prop1");
    const Ref<Node> hand = model->FindDeep("Bip001 R Hand");
    // Taken before the ride, because the seat moves the arm and the prop has to keep this place in
    // the hand.
    const Vec3 held = hand->PointToLocal(prop->Position());
    const Ref<HorseMount> mount = Ride(hero);
    EXPECT_EQ(mount->CapeLength(), 4);

    EXPECT_GT(Quat::Angle(thigh->LocalRotation(), Quat::Identity), 20) << "in the seat";
    EXPECT_THAT(hand->PointToLocal(prop->Position()), IsNear(held)) << "the prop stays in the hand";
    const Vec3 calf = model->FindDeep("Bip001 L Calf")->Position();
    const Ref<Node> horse = mount->Horse();
    // The left leg lies on the negative side of the model's right, hence the factor of -1. The
    // calf must be at least 0.125 * 2.15 * 0.5, about 0.134 units, out from the horse's middle.
    EXPECT_GE(Vec3::Dot(calf - horse->Position(), model->Right()) * -1, 0.125F * 2.15F * 0.5F)
        << "the knee clears the barrel";

    HorseMount::Apply(hero, 0);
    RunSeconds(0.3);
    RunFrames(1);
    EXPECT_LT(Quat::Angle(thigh->LocalRotation(), Quat::Identity), 0.01F) << "the clip's own pose";
    EXPECT_EQ(model->LocalPosition().y, 0);
}

// The thigh turns out four degrees a step until the calf clears the barrel, twelve steps at most: a rider who needs
// no room is not splayed, and one who can never clear it is left at 48 degrees from him.
TEST_F(HorseMountTest, AKneeIsSplayedUntilItClearsTheBarrelAndAtMostFortyEightDegrees) {
    const auto seatOf = [](const Ref<ObjectControl>& rider, float barrel, float margin) {
        GiveSkeleton(rider);
        const Ref<HorseMount> mount = Ride(rider);
        // Changed after the horse has loaded; the one frame that follows works out the seat again
        // with these widths.
        mount->BarrelHalfWidth = barrel;
        mount->KneeMargin = margin;
        RunFrames(1);
        const Ref<Node> model = rider->listener->node;
        // Measured relative to the model, so the way a rider faces doesn't enter the angle.
        return model->Rotation().Inverse() * model->FindDeep("Bip001 L Thigh")->Rotation();
    };
    const Quat free = seatOf(hero, 0, 0);
    // No knee can get past a half width of 50, so all twelve steps of 4 degrees are used: 48.
    EXPECT_NEAR(Quat::Angle(seatOf(Hero(), 50, 0), free), 48, 0.05F) << "twelve steps and no more";
    EXPECT_NEAR(Quat::Angle(seatOf(Hero(), 0, 0), free), 0, 0.05F) << "the same seat";
}

TEST_F(HorseMountTest, OnlyACapeOfThreeToSixteenBonesIsDraped) {
    // Two bones are too few and none is draped, three are the least that count, and of twenty only
    // the first sixteen are taken.
    for (const auto [bones, kept] : {std::pair{2, 0}, {3, 3}, {20, 16}}) {
        const auto rider = Hero();
        GiveSkeleton(rider, bones);
        EXPECT_EQ(Ride(rider)->CapeLength(), kept) << bones;
    }
}

TEST_F(HorseMountTest, TheSkeletalHorseBurnsWhileEffectsAreAllowed) {
    Obtain(kGrimveil);
    Account().equippedCostume = kGrimveil;
    Stable();
    HorseMount::Apply(hero, kGrimveil);
    RunFrames(1);
    const Ref<HorseFlameFx> fx = HorseMount::Of(hero)->Horse()->Get<HorseFlameFx>();
    ASSERT_TRUE(fx);
    // Fills the game's random stream beforehand, so a flame that drew from it would leave fewer
    // numbers than were put in.
    dice.fractions.assign(kLoadedDraws, 0.5F);
    dice.integers.assign(kLoadedDraws, 0);
    RunFrames(24);  // 0.4 s, less than any flame lives
    ASSERT_TRUE(fx->Built());
    // 12 in 0.4 s is about 30 a second, which agrees with the 6 expected after 0.2 s further down.
    // The count equals what was emitted only because no flame has died yet.
    EXPECT_NEAR(fx->Mane()->ParticleCount(), 12, 1);
    EXPECT_NEAR(fx->Tail()->ParticleCount(), 7, 1);
    EXPECT_NEAR(fx->Hoof()->ParticleCount(), 4, 1);
    EXPECT_EQ(dice.fractions.size() + dice.integers.size(), 2 * kLoadedDraws)
        << "flames draw none of the game's numbers";
    const int children = fx->node->ChildCount();

    FxBudget::LowSpec = true;
    RunFrames(1);
    EXPECT_FALSE(fx->Shown());
    EXPECT_EQ(fx->Mane()->ParticleCount() + fx->Tail()->ParticleCount() + fx->Hoof()->ParticleCount(), 0);
    // Time passes while the switch is off, to show that nothing is emitted now or saved up for the
    // return.
    RunSeconds(0.5);
    EXPECT_EQ(fx->Mane()->ParticleCount(), 0);

    FxBudget::LowSpec = false;
    RunFrames(12);
    EXPECT_TRUE(fx->Shown());
    EXPECT_NEAR(fx->Mane()->ParticleCount(), 6, 1);
    EXPECT_EQ(fx->node->ChildCount(), children) << "not built again";
}

}  // namespace
}  // namespace vorlane
