#include "engine/animation/ClipPlayer.h"

#include "engine/FrameLoop.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

using testing::ElementsAre;

struct Listener : Component {
    void OnClipEvent(std::string_view, int argument) override {
        heard.push_back(argument);
        if (react) react();
    }

    std::vector<int> heard;
    std::function<void()> react;
};

/// One second long, with events 1, 2 and 3 at its start, middle and end. The arm slides from 0 to `reach`.
std::shared_ptr<Clip> MakeClip(std::string name, Wrap wrap, Vec3 reach = Vec3::Right) {
    return std::make_shared<Clip>(Clip{.name = std::move(name),
                                       .wrap = wrap,
                                       .tracks = {{.bone = "arm", .positions = {{0, Vec3::Zero}, {1, reach}}}},
                                       .events = {{0, "attack", 1}, {0.5F, "attack", 2}, {1, "attack", 3}}});
}

class ClipPlayerTest : public EngineTest {
protected:
    ClipPlayerTest() {
        player->AddClip(MakeClip("once", Wrap::Once));
        player->AddClip(MakeClip("loop", Wrap::Loop, Vec3::Up));
    }

    Ref<ClipPlayer> player = Spawn<ClipPlayer>();
    Ref<Listener> listener = player->node->Add<Listener>();
    Ref<Node> arm = player->node->AddChild("body")->AddChild("arm");
};

TEST_F(ClipPlayerTest, AOneShotSendsEachEventOnceAtAnySpeedAndEnds) {
    for (const float speed : {1.0F, 2.9F, 40.0F, 500.0F}) {
        listener->heard.clear();
        player->SetSpeed("once", speed);
        player->CrossFade("once", 0.1F);
        EXPECT_TRUE(RunUntil([&] { return !player->IsPlaying(); }, 1.1 / speed + 0.02)) << speed;
        RunFrames(10);
        EXPECT_THAT(listener->heard, ElementsAre(1, 2, 3)) << speed;
    }
    EXPECT_FALSE(player->Play("unknown"));
}

TEST_F(ClipPlayerTest, RepeatingClipsSendEveryPassInOrder) {
    struct Case {
        Wrap wrap;
        float speed;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {Wrap::Loop, 1, {1, 2, 3, 1, 2, 3, 1}},
        {Wrap::Loop, -1, {3, 2, 1, 3, 2, 1, 3}},
        {Wrap::PingPong, 1, {1, 2, 3, 3, 2, 1, 1}},
        {Wrap::Hold, 1, {1, 2, 3}},
    };
    for (const Case& test : cases) {
        // Steps that land exactly on the events, and one that leaps over them all.
        for (const int steps : {9, 1}) {
            listener->heard.clear();
            player->State("loop")->wrap = test.wrap;
            player->SetSpeed("loop", test.speed);
            player->Replay("loop");
            for (int i = 0; i < steps; ++i) ClipPlayer::AdvanceAll(2.25F / static_cast<float>(steps), false);
            EXPECT_EQ(listener->heard, test.expected);
            EXPECT_TRUE(player->IsPlaying("loop"));
        }
    }
}

TEST_F(ClipPlayerTest, AHandlerCanChangeTheClipOrKillTheActor) {
    player->SetSpeed("once", 100);
    listener->react = [&] { player->Play("loop"); };
    player->Play("once");
    RunFrames();
    EXPECT_THAT(listener->heard, ElementsAre(1));
    EXPECT_TRUE(player->IsPlaying("loop"));

    listener->react = [&] { player->node->Destroy(); };
    player->Play("once");
    ClipPlayer::AdvanceAll(1, true);
    EXPECT_THAT(listener->heard, ElementsAre(1, 1));
}

// A frame moves the clips that were playing at its start, wherever they lie among the player's clips, and a clip that
// a handler begins waits for the next frame.
TEST_F(ClipPlayerTest, AFrameMovesTheClipsThatWerePlayingAtItsStart) {
    for (int i = 0; i < 9; ++i) player->AddClip(MakeClip("c" + std::to_string(i), Wrap::Loop));
    player->Play("c2");
    player->CrossFade("c7", 10);
    listener->react = [&] {
        if (!player->IsPlaying("c8")) player->CrossFade("c8", 10);
    };
    ClipPlayer::AdvanceAll(0.25F, false);
    EXPECT_EQ(player->State("c2")->time, 0.25);
    EXPECT_EQ(player->State("c7")->time, 0.25);
    EXPECT_EQ(player->State("c8")->time, 0);
    ClipPlayer::AdvanceAll(0.25F, false);
    EXPECT_EQ(player->State("c8")->time, 0.25);

    // So does one that a handler stops and begins again before its turn.
    player->StopAll();
    bool begunAgain = false;
    listener->react = [&] {
        if (std::exchange(begunAgain, true)) return;
        player->Stop("c5");
        player->CrossFade("c5", 10);
    };
    player->Play("c5");
    player->CrossFade("c0", 10);
    ClipPlayer::AdvanceAll(0.25F, false);
    EXPECT_TRUE(begunAgain);
    EXPECT_EQ(player->State("c5")->time, 0);
    EXPECT_TRUE(player->IsPlaying("c5"));

    // A state enabled by hand, as a pose sampled by hand enables it, moves from the next frame on; disabled, it stops.
    ClipState& byHand = *player->State("c3");
    player->SetStateEnabled(byHand, true);
    EXPECT_TRUE(player->IsPlaying("c3"));
    ClipPlayer::AdvanceAll(0.25F, false);
    EXPECT_EQ(byHand.time, 0.25);
    player->SetStateEnabled(byHand, false);
    ClipPlayer::AdvanceAll(0.25F, false);
    EXPECT_EQ(byHand.time, 0.25);
    EXPECT_FALSE(player->IsPlaying("c3"));
}

// Each player moves the clips that were playing when its own turn in the frame came: a handler of one player that
// begins a clip of a player after it in the frame has it moved in that frame, and one of a player before it waits.
TEST_F(ClipPlayerTest, AClipThatAnotherPlayerBeginsMovesInThatPlayersTurn) {
    const Ref<ClipPlayer> later = Spawn<ClipPlayer>();
    const Ref<Listener> laterListener = later->node->Add<Listener>();
    later->AddClip(MakeClip("loop", Wrap::Loop));
    later->AddClip(MakeClip("other", Wrap::Loop));
    player->Play("loop");
    later->Play("other");
    listener->react = [&] {
        if (!later->IsPlaying("loop")) later->CrossFade("loop", 10);
    };
    laterListener->react = [&] {
        if (!player->IsPlaying("once")) player->CrossFade("once", 10);
    };
    ClipPlayer::AdvanceAll(0.25F, false);
    EXPECT_EQ(later->State("loop")->time, 0.25);
    EXPECT_EQ(player->State("once")->time, 0);
    ClipPlayer::AdvanceAll(0.25F, false);
    EXPECT_EQ(player->State("once")->time, 0.25);
}

TEST_F(ClipPlayerTest, AnInterruptedAttackIsSilentAndBeginsAfresh) {
    player->AddClip(std::make_shared<Clip>(Clip{.name = "stun", .wrap = Wrap::Loop}));
    player->Play("once");
    RunSeconds(0.4);
    player->CrossFade("stun", 1);
    RunSeconds(0.3);
    EXPECT_THAT(listener->heard, ElementsAre(1));

    player->CrossFade("once", 0.1F);
    RunSeconds(1.1);
    EXPECT_THAT(listener->heard, ElementsAre(1, 1, 2, 3));
}

TEST_F(ClipPlayerTest, BonesArePosedOnlyForDrawingAndBlendInAFade) {
    player->Play("once");
    RunSeconds(0.25);
    EXPECT_EQ(arm->LocalPosition(), Vec3::Zero);

    player->CrossFade("loop", 0.5F);
    RunSeconds(0.25);
    FrameLoop::DrawNow();
    EXPECT_THAT(arm->LocalPosition(), IsNear({0.25F, 0.125F, 0}));

    // A clone moves its own bones, and a clip that ended unseen still leaves its last pose.
    const auto copy = CloneOf(player);
    player->StopAll();
    copy->Replay("once");
    RunSeconds(2);
    FrameLoop::DrawNow();
    EXPECT_THAT(copy->node->FindDeep("arm")->LocalPosition(), IsNear(Vec3::Right));
    EXPECT_THAT(arm->LocalPosition(), IsNear({0.25F, 0.125F, 0}));
}

}  // namespace
}  // namespace vorlane
