/*
 * Checks the art figures as loaded models. Figure by figure, the tests look up the clips that its
 * group calls for, count the events in them, sample poses from the skin's bones and measure
 * triangles and skeletons. The fixture installs the art first, because the paths in the figure
 * list are resolved through Resources. The last test needs no fixture: it parses a small recipe
 * from text, bakes one motion on a rig and samples the tracks by hand.
 */
#include "art/figures/Figures.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "art/Art.h"
#include "art/figures/FigureList.h"
#include "art/figures/Motion.h"
#include "engine/Resources.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"

namespace vorlane::art {
namespace {

class FiguresTest : public EngineTest {
protected:
    FiguresTest() { InstallArt(); }
};

// Props need two clips and heroes eleven; any other group gets the five of the middle line. A hero
// has no skill01, but its six skill names share the prefix that the event check tests for.
std::vector<std::string> ClipsNeededBy(FigureGroup group) {
    if (group == FigureGroup::Prop) return {"idle", "dead"};
    if (group != FigureGroup::Hero) return {"idle", "move", "atk", "dead", "skill01"};
    return {"idle",       "move",         "atk",        "dead",       "win",        "skill_slash",
            "skill_spin", "skill_thrust", "skill_slam", "skill_cast", "skill_shout"};
}

// Only effect events with the argument 2 count, so a clip may hold other effects without changing
// the result.
int Missiles(const Clip& clip) {
    return static_cast<int>(std::ranges::count_if(
        clip.events, [](const ClipEvent& event) { return event.name == "effect" && event.argument == 2; }));
}

TEST_F(FiguresTest, EveryFigureHasItsClipsAndDealsItsDamageOnce) {
    ASSERT_FALSE(FigureList::All().empty());
    for (const FigureEntry& entry : FigureList::All()) {
        SCOPED_TRACE(entry.model);
        const Ref<Node> model = Resources::Template(entry.path);
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->Find("CH_shadow"));
        for (const std::string& name : ClipsNeededBy(entry.group)) {
            ASSERT_TRUE(model->Get<ClipPlayer>()->HasClip(name)) << name;
            const Clip& clip = *model->Get<ClipPlayer>()->State(name)->clip;
            // A ranged figure fires one missile in atk and has no attack event there; otherwise a
            // hero strikes twice and any other figure once.
            const int blows = entry.ranged ? 0 : entry.group == FigureGroup::Hero ? 2 : 1;
            EXPECT_EQ(clip.CountEvents("attack"), name == "atk" ? blows : 0) << name;
            EXPECT_EQ(Missiles(clip), name == "atk" && entry.ranged ? 1 : 0) << name;
            EXPECT_EQ(clip.CountEvents("Skill"), name.starts_with("skill") ? 1 : 0) << name;
            // The equality works both ways: idle and move must loop, and the other clips listed
            // must not.
            EXPECT_EQ(clip.wrap == Wrap::Loop, name == "idle" || name == "move") << name;
            EXPECT_TRUE(std::ranges::is_sorted(clip.events, {}, &ClipEvent::time)) << name;
            // An event exactly at the clip's end fails. Looking at the last event is enough
            // because the line above checks that they are sorted by time.
            EXPECT_TRUE(clip.events.empty() || clip.events.back().time < clip.length) << name;
        }
    }
}

TEST_F(FiguresTest, EveryClipMovesTheSkin) {
    for (const FigureEntry& entry : FigureList::All()) {
        const Ref<Node> model = Resources::Spawn(entry.path);
        const Ref<ClipPlayer> player = model->Get<ClipPlayer>();
        // The order matters: the clip is started, its time moved to the share asked for, and the
        // bones posed before their matrices are read.
        const auto poseAt = [&](ClipState& state, float share) {
            player->Replay(state.name);
            state.time = state.Length() * share;
            player->Pose();
            std::vector<Mat4> pose;
            for (const Ref<Node>& bone : model->GetInChildren<SkinnedMeshRenderer>()->bones) {
                pose.push_back(bone->WorldMatrix());
            }
            return pose;
        };
        for (ClipState& state : player->States()) {
            // The matrices are compared exactly, so one bone that differs is enough. A clip of 2
            // seconds is sampled at 0 and at 0.7.
            EXPECT_FALSE(poseAt(state, 0) == poseAt(state, 0.35f)) << entry.model << ' ' << state.name;
        }
    }
}

TEST_F(FiguresTest, CommonMonstersKeepToTheFrameBudget) {
    for (const FigureEntry& entry : FigureList::All()) {
        if (entry.group != FigureGroup::Monster) continue;
        const Ref<Node> model = Resources::Template(entry.path);
        EXPECT_LE(model->GetInChildren<SkinnedMeshRenderer>()->mesh->TriangleCount(), 450u) << entry.model;
        // A plain mesh beside the skin would add triangles that the count above misses.
        EXPECT_FALSE(model->GetInChildren<MeshRenderer>()) << entry.model;
    }
}

TEST_F(FiguresTest, EveryCostumeHasTheSkeletonThatWingsAndMountsNeed) {
    ASSERT_EQ(Figures::Costumes().at(0).key, "0");
    ASSERT_EQ(Figures::Costumes().at(0).path, Figures::kHero);
    for (const Figures::Costume& costume : Figures::Costumes()) {
        SCOPED_TRACE(costume.path);
        const Ref<Node> model = Resources::Spawn(costume.path);
        const Ref<Node> root = model->FindDeep("Bip001");
        for (const std::string name : {"Pelvis", "Spine", "Spine1", "Neck", "Head", "L Thigh", "R Thigh", "L Calf",
                                       "R Calf", "L Foot", "R Foot", "L UpperArm", "R UpperArm", "R Hand", "Prop1"}) {
            ASSERT_TRUE(root->FindDeep("Bip001 " + name)) << name;
        }
        // Unlike the deep searches above, this path asks for the three bones directly below one
        // another, starting at Spine1.
        EXPECT_TRUE(root->FindDeep("Bip001 Spine1")->Find("Bip001 Xtra01/Bip001 Xtra0102/Bip001 Xtra0103"));
        EXPECT_TRUE(root->FindDeep("Bip001 Prop1")->GetInChildren<MeshRenderer>()->node->Name().ends_with("_w"));
        // Left is negative x, the side on which L Ear lies in the Motion test too.
        EXPECT_LT(root->FindDeep("Bip001 L Foot")->Position().x, 0);

        const Ref<Node> head = root->FindDeep("Bip001 Head");
        EXPECT_LT(Vec3::Angle(-head->Right(), Vec3::Up), 1);
        EXPECT_LT(Vec3::Angle(head->Up(), Vec3::Forward), 1);
    }
}

TEST(Motion, PosesMirrorPairsAndTurnAboutTheModelsAxes) {
    const RecipeBook book(Recipe::Parse(R"(
rig test
  bone Head at=0,1,0 axes=0,-90,-90
    bone Ear pair at=1,1,0
motion test length=2 hold
  pose t=1 Head=0,360,0 Ear.at=1,2,0 Absent=9
)",
                                        "test"));
    const Rig rig(*book.Find("rig", "test"));
    const Clip clip = Motion(book, *book.Find("motion", "test"), rig, nullptr).Bake();

    const auto earAt = [&](const char* ear, float time) {
        // The ear's position is turned by the first track, the head's, which gives its offset from
        // the head in the model's axes.
        const BoneTrack& track = *std::ranges::find(clip.tracks, ear, &BoneTrack::bone);
        return SampleKeys(clip.tracks.at(0).rotations, time) * SampleKeys(track.positions, time);
    };
    EXPECT_LT(Vec3::Distance(earAt("R Ear", 0), {1, 0, 0}), 0.001f);
    // Half way to the pose the offset has gone from 1,0,0 to 1.5,1,0, and half a turn about y
    // makes it -1.5,1,0. Keys at 0 and 360 degrees alone would show no turn, since both are the
    // same orientation.
    EXPECT_LT(Vec3::Distance(earAt("R Ear", 0.5f), {-1.5f, 1, 0}), 0.001f) << "half way through a full turn";
    // After the pose the full turn is back where it began. The shift adds to the resting offset,
    // 1,0,0 plus 1,2,0, and the left ear has x negated.
    EXPECT_LT(Vec3::Distance(earAt("L Ear", 2), {-2, 2, 0}), 0.001f);
}

}  // namespace
}  // namespace vorlane::art
