/*
 * Checks the components that tie things to a model's bones: a pet's mouth with its missiles and
 * attack effect, a second pair of wings, and a weapon's grip. The fixture builds a pet from bare
 * nodes, so that expected places can be worked out by hand. Equip takes the pet's listener and
 * puts the component on the model's node, where the tests fetch it. They then move bones, run a
 * frame where the follower works by frames, and compare world positions or angles. The last test
 * does the same with one of the game's own figures in a battle.
 */
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/visuals/ProjectileOrigin.h"
#include "game/content/cosmetics/BoneFollowers.h"
#include "support/ActorTest.h"
#include "support/BattleTest.h"

namespace vorlane {
namespace {

// Turns a speed into a step for one frame: 3 units a second is 0.05 a frame.
constexpr float kFramesASecond = 60;

/// A pet whose model has a head, with a jaw in front of it.
class BoneFollowersTest : public ActorTest {
protected:
    BoneFollowersTest() {
        head = model()->AddChild("Head");
        head->SetLocalPosition({0, 1, 0});
        head->AddChild("Jaw")->SetLocalPosition({0, 0, 0.4F});
        // Moved off the origin so that local and world positions differ: the head is at (5, 1, 0)
        // and the jaw at (5, 1, 0.4) in the world.
        pet->node->SetPosition({5, 0, 0});
    }

    Ref<Node> model() const { return pet->listener->node; }

    // Members are made before the constructor's body runs, which needs the pet's model to hang the
    // head on.
    Ref<Dummy<>> pet = Actor(OBJ_TYPE::PET);
    Ref<Node> head;
};

TEST_F(BoneFollowersTest, APetsMissileLeavesFromItsJawWhereverTheHeadHasTurned) {
    PetBreathMouth::Equip(pet->listener);
    const Ref<PetBreathMouth> mouth = model()->Get<PetBreathMouth>();
    ASSERT_TRUE(mouth);
    EXPECT_THAT(mouth->MouthPosition(), IsNear({5, 1, 0.4F}));

    // A quarter turn about y carries the jaw's 0.4 along z over to x, so the mouth moves from (5,
    // 1, 0.4) to (5.4, 1, 0).
    head->SetLocalEulerAngles({0, 90, 0});
    const Ref<Node> missile = Node::Create("Missile");
    ProjectileOrigin::Apply(pet->listener, missile);
    EXPECT_THAT(missile->Position(), IsNear({5.4F, 1, 0}));
}

TEST_F(BoneFollowersTest, WithoutAHeadThePetBreathesHalfAUnitAboveItsPivotButOffersNoOrigin) {
    head->Destroy();
    // A frame passes so that the head is gone before Equip looks for one.
    RunFrames(1);
    PetBreathMouth::Equip(pet->listener);
    const Ref<PetBreathMouth> mouth = model()->Get<PetBreathMouth>();
    Vec3 origin;
    // The call fails but still fills in the fallback, 0.5 above the pivot at (5, 0, 0). A caller
    // must go by the result and not by the vector.
    EXPECT_FALSE(mouth->TryGetOrigin(origin));
    EXPECT_THAT(origin, IsNear({5, 0.5F, 0}));

    const Ref<Node> missile = Node::Create("Missile");
    // A place unlike both the origin and the fallback, so a missile that was moved would show.
    missile->SetPosition({1, 2, 3});
    ProjectileOrigin::Apply(pet->listener, missile);
    EXPECT_THAT(missile->Position(), IsNear({1, 2, 3}));
}

TEST_F(BoneFollowersTest, TheBreathPointsLevelAlongTheModel) {
    PetBreathMouth::Equip(pet->listener);
    const Ref<PetBreathMouth> mouth = model()->Get<PetBreathMouth>();
    // Each case is a turn of the model and the direction expected. For (-30, 180, 0) the model
    // faces about (0, 0.5, -0.87); without its height and brought back to length 1 that is (0, 0,
    // -1).
    const std::pair<Vec3, Vec3> cases[] = {
        {{0, 90, 0}, {1, 0, 0}},      // turned right
        {{-30, 180, 0}, {0, 0, -1}},  // looking up and back: the tilt goes
        {{-90, 0, 0}, {0, 0, 1}},     // straight up: nothing level is left
    };
    for (const auto& [turn, expected] : cases) {
        model()->SetLocalEulerAngles(turn);
        EXPECT_THAT(mouth->BreathForward(), IsNear(expected)) << turn.x << "," << turn.y;
    }
}

TEST_F(BoneFollowersTest, TheAttackFlareRidesTheMouthFrameAfterFrame) {
    GiveEffect(pet, EFFECT_OBJ::ATTACK, "Flare");
    // The mouth has to be there before the effect is shown, for that is when the attack effect
    // gets its rider.
    PetBreathMouth::Equip(pet->listener);
    const Ref<Node> flare = pet->ShowAttachedEffect("Flare", true);
    ASSERT_TRUE(flare);
    ASSERT_TRUE(flare->Get<FxFollowMouth>());
    // In place as soon as it is shown, before a frame has run.
    EXPECT_THAT(flare->Position(), IsNear({5, 1, 0.4F}));

    head->SetLocalPosition({0, 2, 0});
    // The jaw's offset from the model is now (0, 2, 0.4); the quarter turn makes it (0.4, 2, 0),
    // and the pet's x of 5 gives (5.4, 2, 0).
    model()->SetLocalEulerAngles({0, 90, 0});
    RunFrames(1);
    EXPECT_THAT(flare->Position(), IsNear({5.4F, 2, 0}));
    EXPECT_THAT(flare->Forward(), IsNear({1, 0, 0}));
}

TEST_F(BoneFollowersTest, AnEffectOfAnActorWithoutAMouthStaysAndLooksAgainOnlyWhenEnabledAgain) {
    GiveEffect(pet, EFFECT_OBJ::ATTACK, "Flare");
    const Ref<Node> flare = pet->ShowAttachedEffect("Flare", true);
    EXPECT_FALSE(flare->Get<FxFollowMouth>()) << "only a model with a mouth has its attack ride it";

    // Added by hand, since showing the effect without a mouth gave it no rider.
    const Ref<FxFollowMouth> rider = flare->Add<FxFollowMouth>();
    flare->SetPosition({9, 9, 9});
    RunFrames(1);
    EXPECT_FALSE(rider->Found());
    // Too late for the rider: its failed search is kept, and the mouth is not noticed in later
    // frames.
    PetBreathMouth::Equip(pet->listener);
    RunFrames(1);
    EXPECT_THAT(flare->Position(), IsNear({9, 9, 9})) << "it looked once, and found nothing";

    flare->SetActive(false);
    // Enabling searches again and places the flare at once, with no frame in between.
    flare->SetActive(true);
    EXPECT_TRUE(rider->Found());
    EXPECT_THAT(flare->Position(), IsNear({5, 1, 0.4F}));
}

/// A pet with its own wing bones and a second pair that follows them.
class PetWingFollowTest : public BoneFollowersTest {
protected:
    PetWingFollowTest() {
        for (const char* side : {"L ", "R "}) {
            // The tilt of 20 degrees sets the first pair apart from the second, which starts
            // unturned, so that a copied pose can be told from no change.
            model()->AddChild(std::string(side) + "Wing")->SetLocalEulerAngles({0, 0, 20});
            model()->AddChild(std::string(side) + "Wing2")->AddChild(std::string(side) + "Wing2Tip");
        }
    }

    // Returns null when the model did not qualify for a follower.
    Ref<PetWingFollow> Equip() {
        PetWingFollow::Equip(pet->listener);
        return model()->Get<PetWingFollow>();
    }
    Ref<Node> Bone(const char* name) const { return model()->FindDeep(name); }

    /// Moves the pet along x at that speed for a number of frames.
    void Walk(float speed, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            // The step comes before the frame, so the follower sees the movement in that same
            // frame.
            pet->node->Move({speed / kFramesASecond, 0, 0});
            RunFrames(1);
        }
    }
};

TEST_F(PetWingFollowTest, StandingTheSecondPairCopiesTheFirstAndMovingItFlapsFadingInAndOut) {
    const Ref<PetWingFollow> wings = Equip();
    ASSERT_TRUE(wings);
    RunFrames(5);
    EXPECT_FLOAT_EQ(wings->MoveWeight(), 0);
    EXPECT_TRUE(Quat::Angle(Bone("L Wing2")->LocalRotation(), Bone("L Wing")->LocalRotation()) < 0.01F);

    Walk(3, 6);  // a tenth of a second at 6 a second: 0.6
    EXPECT_NEAR(wings->MoveWeight(), 0.6F, 0.02F);
    Walk(3, 6);
    // Another tenth of a second would make 1.2; the weight stops at 1.
    EXPECT_FLOAT_EQ(wings->MoveWeight(), 1);
    EXPECT_GT(Quat::Angle(Bone("L Wing2")->LocalRotation(), Bone("L Wing")->LocalRotation()), 1);

    RunFrames(12);  // 0.2 s at 3.5 a second
    // 1 - 0.2 x 3.5 = 0.3. Ten more frames would take off about 0.58, so the weight then rests at
    // 0.
    EXPECT_NEAR(wings->MoveWeight(), 0.3F, 0.02F);
    RunFrames(10);
    EXPECT_FLOAT_EQ(wings->MoveWeight(), 0);
}

TEST_F(PetWingFollowTest, ATeleportDoesNotStartTheFlap) {
    const Ref<PetWingFollow> wings = Equip();
    RunFrames(2);
    // Counted as running, this one frame would already have raised the weight by 6 / 60 = 0.1.
    pet->node->Move({5, 0, 0});  // 300 units a second
    RunFrames(1);
    EXPECT_FLOAT_EQ(wings->MoveWeight(), 0);
}

TEST_F(PetWingFollowTest, ThreePairsCopyThePoseAndNeverFlap) {
    const Ref<PetWingFollow> wings = Equip();
    // With one source gone, three pairs are left. The weight still rises to 1 over the half
    // second, but the phase stays at 0 and the pose is a plain copy.
    wings->src.pop_back();
    Walk(3, 30);
    EXPECT_FLOAT_EQ(wings->MoveWeight(), 1);
    EXPECT_FLOAT_EQ(wings->Phase(), 0);
    EXPECT_TRUE(Quat::Angle(Bone("L Wing2")->LocalRotation(), Bone("L Wing")->LocalRotation()) < 0.01F);
}

TEST_F(PetWingFollowTest, AModelWithoutTheSecondPairGetsNoFollower) {
    // One missing tip is enough for Equip to add nothing.
    Bone("R Wing2Tip")->Destroy();
    RunFrames(1);
    EXPECT_FALSE(Equip());
}

TEST_F(BoneFollowersTest, AWeaponIsPulledItsShareOfTheWayFromItsParentToTheGrip) {
    const Ref<Node> hand = model()->AddChild("Hand");
    hand->SetLocalPosition({1, 1, 0});
    const Ref<Node> holder = model()->AddChild("Holder");
    holder->SetLocalPosition({0, 1, 0});
    const Ref<WeaponGripFollow> grip = holder->AddChild("Sword")->Add<WeaponGripFollow>();
    grip->node->SetLocalPosition({0, 0, 3});
    grip->hand = hand;
    // The grip is a point in the hand's space: the hand at (6, 1, 0) puts it at (6, 1.5, 0). The
    // holder is at (5, 1, 0), so half the way is (5.5, 1.25, 0). A weight of 2 acts as 1.
    grip->gripInHand = {0, 0.5F, 0};

    const std::pair<float, Vec3> cases[] = {
        {0, {5, 1, 3}},            // left alone
        {0.5F, {5.5F, 1.25F, 0}},  // half-way from the holder, not from where it was
        {1, {6, 1.5F, 0}},
        {2, {6, 1.5F, 0}},
    };
    for (const auto& [weight, expected] : cases) {
        // Put back for each case, since the frame before may have moved the sword.
        grip->node->SetLocalPosition({0, 0, 3});
        grip->weight = weight;
        RunFrames(1);
        EXPECT_THAT(grip->node->Position(), IsNear(expected)) << weight;
    }
}

// The game's own figures: a pet's mouth is at the front of its head, and Ouro's hind wings follow its front ones on the
// run.
class PetModelTest : public BareBattleTest {};

TEST_F(PetModelTest, OurosModelBreathesFromItsSnoutAndItsHindWingsFlapWhileItRuns) {
    constexpr int kOuro = 209006;
    // The pet joins first, so that it is in the party when the battle starts.
    JoinCompanion(kOuro);
    EnterBattle();
    ASSERT_TRUE(PetControl::Instance && PetControl::Instance->listener);
    const Ref<Node> model = PetControl::Instance->listener->node;
    const Ref<PetBreathMouth> mouth = model->Get<PetBreathMouth>();
    ASSERT_TRUE(mouth);
    Vec3 origin;
    EXPECT_TRUE(mouth->TryGetOrigin(origin));
    // The figure's jaw follows its head, so the jaw has no bone of its own: the mouth is at the front of the head.
    ASSERT_EQ(mouth->Head, model->FindDeep("Head"));
    // Compared in the model's own space, where a larger z is further forward whichever way the pet
    // faces in the battle.
    EXPECT_GT(model->PointToLocal(origin).z, model->PointToLocal(mouth->Head->Position()).z);

    const Ref<PetWingFollow> wings = model->Get<PetWingFollow>();
    ASSERT_TRUE(wings);
    EXPECT_EQ(wings->dst.size(), 4U);
    // Waits for the weight to pass one half instead of counting frames, since when the pet starts
    // to run depends on the battle.
    EXPECT_TRUE(RunUntil([&] { return wings->MoveWeight() > 0.5F; }, 30)) << "it runs beside the hero to the monsters";
}

}  // namespace
}  // namespace vorlane
