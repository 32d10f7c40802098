#include "engine/Component.h"

#include "base/ScopeGuard.h"
#include "engine/Errors.h"
#include "engine/FrameLoop.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/app/App.h"
#include "engine/internal/World.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::vector<std::string> calls;

std::vector<std::string> TakeCalls() {
    return std::exchange(calls, {});
}

/// Writes each hook into `calls`, and runs the reaction that is set for it.
class Probe : public Component {
public:
    using Reactions = std::map<std::string, std::function<void(Probe&)>>;

    explicit Probe(std::string probeName, Reactions probeReactions = {}, int probePriority = 0)
        : name(std::move(probeName)), reactions(std::move(probeReactions)), priority(probePriority) {}

private:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnAppPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnAppQuit() override { Note("quit"); }
    int LatePriority() const override { return priority; }

    void Note(const std::string& hook) {
        calls.push_back(name + ' ' + hook);
        if (reactions.contains(hook)) reactions[hook](*this);
    }

    std::string name;
    Reactions reactions;
    int priority;
};

struct StepCounter : Component {
    void OnFixedStep() override {
        ++steps;
        delta = Time::Delta();
    }

    int steps = 0;
    float delta = 0;
};

/// A probe whose frame hooks only place things for the eye.
class EyeProbe : public Probe {
public:
    static constexpr bool kWorksForTheEye = true;
    using Probe::Probe;
};

/// Acts once its time comes, as the HUD's polls do. One that rests leaves its frames uncalled until then; its twin that
/// does not is called every frame, as every poll once was.
class Poll : public Component {
public:
    Poll(std::string pollName, bool pollRests, double pollPeriod)
        : name(std::move(pollName)), rests(pollRests), period(pollPeriod) {}

    void PollSoon() {
        next = 0;
        if (rests) WakeFrames();
    }
    std::function<void()> onPoll;

private:
    void OnFrame() override {
        if (Time::Unscaled() < next) {
            if (rests) RestFramesUntil(next);
            return;
        }
        next = Time::Unscaled() + period;
        if (rests) RestFramesUntil(next);
        calls.push_back(name + " poll");
        if (onPoll) onPoll();
    }

    std::string name;
    bool rests;
    double period;
    double next = 0;
};

class ComponentTest : public EngineTest {
protected:
    ComponentTest() { calls.clear(); }
    static void KeepPrioritiesAsMembersComeAndGo();
};

TEST_F(ComponentTest, HooksComeInOrderAndLateOnesByPriority) {
    const auto a = Spawn<Probe>("a", Probe::Reactions{}, 50);
    Spawn<Probe>("b", Probe::Reactions{}, -100);
    EXPECT_THAT(TakeCalls(), ElementsAre("a create", "a enable", "b create", "b enable"));
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("a start", "b start", "a frame", "b frame", "b late", "a late"));

    a->SetEnabled(false);
    RunFrames();
    a->SetEnabled(true);
    a->RemoveFromNode();
    EXPECT_THAT(TakeCalls(), ElementsAre("a disable", "b frame", "b late", "a enable", "a disable", "a destroy"));
    EXPECT_FALSE(a->node->Get<Probe>());
}

// A walk's list keeps each member's place as members leave and newcomers are sorted in between those that stay: a
// member told a stale place would take another's entry with it when it leaves.
// Where no picture is made the walk follows the chain of the members that do not work for the eye, which the same
// comings and goings must keep in order, with an eye's member and a resting one between them.
TEST_F(ComponentTest, LateHooksKeepTheirPrioritiesAsMembersComeAndGo) {
    for (const bool picturesMade : {true, false}) {
        SCOPED_TRACE(picturesMade ? "pictures made" : "no pictures");
        FrameLoop::SetPicturesMade(picturesMade);
        const ScopeGuard restore([] { FrameLoop::SetPicturesMade(true); });
        const Ref<Node> eye = Spawn<EyeProbe>("eye", Probe::Reactions{}, 15)->node;
        const Ref<Probe> resting = Spawn<Probe>("resting", Probe::Reactions{}, 12);
        World::Get().RestLateFrames(*resting, true);
        KeepPrioritiesAsMembersComeAndGo();
        eye->Destroy();
        resting->node->Destroy();
        RunFrames();
        calls.clear();
    }
}

void ComponentTest::KeepPrioritiesAsMembersComeAndGo() {
    std::map<std::string, Ref<Probe>> probes;
    for (const auto& [name, priority] : {std::pair{"a", 0}, {"b", 10}, {"c", 20}, {"d", 30}}) {
        probes[name] = Spawn<Probe>(name, Probe::Reactions{}, priority);
    }
    const auto lateCalls = [] {
        std::vector<std::string> lates;
        for (const std::string& call : TakeCalls()) {
            // The probes of one letter alone.
            if (call.ends_with(" late") && call.size() == 6) lates.push_back(call.substr(0, 1));
        }
        return lates;
    };
    RunFrames();
    EXPECT_THAT(lateCalls(), ElementsAre("a", "b", "c", "d"));

    probes["c"]->SetEnabled(false);
    probes["e"] = Spawn<Probe>("e", Probe::Reactions{}, 5);
    RunFrames();
    EXPECT_THAT(lateCalls(), ElementsAre("a", "e", "b", "d"));

    // The newcomer moved two places back, and the member it passed one.
    probes["e"]->SetEnabled(false);
    probes["f"] = Spawn<Probe>("f", Probe::Reactions{}, 25);
    RunFrames();
    EXPECT_THAT(lateCalls(), ElementsAre("a", "b", "f", "d"));

    probes["e"]->SetEnabled(true);
    probes["b"]->SetEnabled(false);
    probes["d"]->node->Destroy();
    RunFrames();
    EXPECT_THAT(lateCalls(), ElementsAre("a", "e", "f"));
    for (const auto& [name, probe] : probes) {
        if (probe) probe->node->Destroy();
    }
}

// A member that stops keeps its place only until the next walk's tidying, wherever it stands in the list and whatever
// changed after it: the tidying that a newcomer at the end calls for drops it, and it joins again at the end.
TEST_F(ComponentTest, AMemberThatStoppedLeavesItsPlaceAtTheTidyingThatAnotherChangeCallsFor) {
    std::map<std::string, Ref<Probe>> probes;
    for (const char* name : {"a", "b", "c"}) probes[name] = Spawn<Probe>(name);
    const auto lateCalls = [] {
        std::vector<std::string> lates;
        for (const std::string& call : TakeCalls()) {
            if (call.ends_with(" late")) lates.push_back(call.substr(0, call.size() - 5));
        }
        return lates;
    };
    RunFrames();
    EXPECT_THAT(lateCalls(), ElementsAre("a", "b", "c"));

    // Stopped and back before a walk: in its place.
    probes["a"]->SetEnabled(false);
    probes["a"]->SetEnabled(true);
    RunFrames();
    EXPECT_THAT(lateCalls(), ElementsAre("a", "b", "c"));

    // Stopped, then a newcomer and a member after it change: the walk drops it, and it comes back last.
    probes["a"]->SetEnabled(false);
    probes["c"]->SetEnabled(false);
    probes["c"]->SetEnabled(true);
    probes["d"] = Spawn<Probe>("d");
    RunFrames();
    EXPECT_THAT(lateCalls(), ElementsAre("b", "c", "d"));
    probes["a"]->SetEnabled(true);
    RunFrames();
    EXPECT_THAT(lateCalls(), ElementsAre("b", "c", "d", "a"));

    // The same for one that leaves for good amid the list, with no walk between.
    probes["c"]->node->Destroy();
    probes["b"]->SetEnabled(false);
    probes["b"]->SetEnabled(true);
    RunFrames();
    EXPECT_THAT(lateCalls(), ElementsAre("b", "d", "a"));
    for (const auto& [name, probe] : probes) {
        if (probe) probe->node->Destroy();
    }
}

TEST_F(ComponentTest, NothingRunsUnderAnInactiveAncestor) {
    const auto popup = Node::Create("popup");
    popup->SetActive(false);
    const auto row = popup->AddChild<Probe>("row", "row");
    RunFrames();
    EXPECT_TRUE(row->node->ActiveSelf());
    EXPECT_FALSE(row->node->ActiveInHierarchy());
    EXPECT_THAT(TakeCalls(), IsEmpty());

    popup->SetActive(true);
    popup->SetActive(false);
    RunFrames();
    row->node->SetParent(nullptr);
    EXPECT_THAT(TakeCalls(), ElementsAre("row create", "row enable", "row disable", "row enable"));
}

TEST_F(ComponentTest, OneThatHidesItselfAtCreationStartsWhenFirstShown) {
    const auto pet =
        Spawn<Probe>("pet", Probe::Reactions{{"create", [](Probe& self) { self.node->SetActive(false); }}});
    RunFrames(2);
    pet->node->SetActive(true);
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("pet create", "pet enable", "pet start", "pet frame", "pet late"));
}

TEST_F(ComponentTest, HooksMayDestroyAndCreateDuringTheWalk) {
    Ref<Probe> victim;
    Spawn<Probe>("killer", Probe::Reactions{{"frame", [&](Probe& self) {
                                                 victim->node->Destroy();
                                                 self.node->Destroy();
                                                 Spawn<Probe>("new");
                                             }}});
    victim = Spawn<Probe>("victim");
    calls.clear();
    RunFrames();
    EXPECT_THAT(TakeCalls(),
                ElementsAre("killer start", "victim start", "killer frame", "victim disable", "victim destroy",
                            "killer disable", "killer destroy", "new create", "new enable", "new start", "new late"));
}

TEST_F(ComponentTest, WhereNoPictureIsMadeTheEyesWorkWaitsForALook) {
    FrameLoop::SetPicturesMade(false);
    const ScopeGuard restore([] { FrameLoop::SetPicturesMade(true); });
    const auto gone = Spawn<Probe>("gone");
    Spawn<EyeProbe>("eye");
    // A look from within a hook, after a change to the walk's list: the walk still visits each member once.
    bool looks = true;
    Spawn<Probe>("a", Probe::Reactions{{"frame", [&](Probe&) {
                                            if (!std::exchange(looks, false)) return;
                                            gone->node->Destroy();
                                            FrameLoop::PrepareSight();
                                        }}});
    Spawn<Probe>("b");
    calls.clear();
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("gone start", "eye start", "a start", "b start", "gone frame", "a frame",
                                         "gone disable", "gone destroy", "eye frame", "eye late", "eye frame",
                                         "eye late", "b frame", "a late", "b late"));

    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("a frame", "b frame", "a late", "b late"));
    FrameLoop::PrepareSight();
    EXPECT_THAT(TakeCalls(), ElementsAre("eye frame", "eye late", "eye frame", "eye late"));

    FrameLoop::SetPicturesMade(true);
    RunFrames();
    FrameLoop::PrepareSight();
    EXPECT_THAT(TakeCalls(), ElementsAre("eye frame", "a frame", "b frame", "eye late", "a late", "b late"));
}

// A window that draws one frame in three runs the eye's work in the drawn frames alone, and before a look between them;
// the rest runs in every frame.
TEST_F(ComponentTest, WhereOnlySomeFramesAreDrawnTheEyesWorkWaitsForThem) {
    FrameLoop::SetDrawnEvery(3);
    const ScopeGuard restore([] { FrameLoop::SetDrawnEvery(1); });
    Spawn<EyeProbe>("eye");
    Spawn<Probe>("a");
    RunFrames();
    calls.clear();
    RunFrames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("a frame", "a late", "a frame", "a late"));
    App::StepFrame(true);
    EXPECT_THAT(TakeCalls(), ElementsAre("eye frame", "a frame", "eye late", "a late"));
    RunFrames();
    FrameLoop::PrepareSight();
    EXPECT_THAT(TakeCalls(), ElementsAre("a frame", "a late", "eye frame", "eye late", "eye frame", "eye late"));

    FrameLoop::SetDrawnEvery(1);
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("eye frame", "a frame", "eye late", "a late"));
}

TEST_F(ComponentTest, AWalkPassesByWhatStoppedBeforeItsTurnAndWhatWaitsForTheEye) {
    FrameLoop::SetPicturesMade(false);
    const ScopeGuard restore([] { FrameLoop::SetPicturesMade(true); });
    Ref<Probe> eye;
    Ref<Probe> later;
    bool stops = false;
    Spawn<Probe>("a", Probe::Reactions{{"frame", [&](Probe&) {
                                            if (!std::exchange(stops, false)) return;
                                            eye->SetEnabled(false);
                                            later->SetEnabled(false);
                                        }}});
    eye = Spawn<EyeProbe>("eye");
    later = Spawn<Probe>("later");
    RunFrames();
    calls.clear();
    stops = true;
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("a frame", "eye disable", "later disable", "a late"));

    // Enabled again before a walk has passed them by, both keep their places.
    eye->SetEnabled(true);
    later->SetEnabled(true);
    RunFrames();
    FrameLoop::PrepareSight();
    EXPECT_THAT(TakeCalls(), ElementsAre("eye enable", "later enable", "a frame", "later frame", "a late", "later late",
                                         "eye frame", "eye late", "eye frame", "eye late"));
    FrameLoop::SetPicturesMade(true);
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("a frame", "eye frame", "later frame", "a late", "eye late", "later late"));
}

// A resting poll is called in the same frames and places as its twin that is called every frame: as its time comes, as
// something makes it due within the walk before its place, and once it is enabled again. One made due by the member
// before it, which has just put itself to rest, is called in that walk.
TEST_F(ComponentTest, AMemberRestingUntilItsTimeRunsInTheFramesAndPlacesItWouldHaveRunIn) {
    FrameLoop::SetPicturesMade(false);
    const ScopeGuard restore([] { FrameLoop::SetPicturesMade(true); });
    int frame = 0;
    Ref<Poll> twin;
    Ref<Poll> resting;
    Ref<Poll> next;
    Spawn<Probe>("a", Probe::Reactions{{"frame", [&](Probe&) {
                                            if (frame % 10 != 4) return;
                                            twin->PollSoon();
                                            resting->PollSoon();
                                        }}});
    const auto trigger = Spawn<Poll>("s", true, 0.2);
    next = Spawn<Poll>("n", true, 10);
    Spawn<EyeProbe>("eye");
    twin = Spawn<Poll>("t", false, 0.07);
    resting = Spawn<Poll>("r", true, 0.07);
    Spawn<Probe>("b");
    bool nextDue = false;
    trigger->onPoll = [&] {
        nextDue = true;
        next->PollSoon();
    };

    int polls = 0;
    int triggered = 0;
    for (frame = 0; frame < 150; ++frame) {
        if (frame == 60 || frame == 61) {
            twin->SetEnabled(frame == 61);
            resting->SetEnabled(frame == 61);
        }
        nextDue = false;
        RunFrames();
        std::vector<std::string> seen;
        for (const std::string& call : TakeCalls()) {
            if (call.ends_with(" poll") || call.ends_with(" frame")) seen.push_back(call);
        }
        const auto at = [&](const std::string& call) { return std::ranges::find(seen, call) - seen.begin(); };
        const bool twinPolled = std::ranges::count(seen, "t poll") == 1;
        ASSERT_EQ(std::ranges::count(seen, "r poll"), twinPolled ? 1 : 0) << "frame " << frame;
        if (twinPolled) {
            ++polls;
            EXPECT_EQ(at("r poll"), at("t poll") + 1) << "frame " << frame;
        }
        if (nextDue) {
            ++triggered;
            EXPECT_EQ(at("n poll"), at("s poll") + 1) << "frame " << frame;
        }
        EXPECT_EQ(seen.front(), "a frame");
        EXPECT_EQ(seen.back(), "b frame");
    }
    EXPECT_GT(polls, 20);
    EXPECT_GT(triggered, 2);
}

TEST_F(ComponentTest, DyingHooksMayDestroyTheParentOrRescueAChild) {
    const auto parent = Node::Create("parent");
    const auto rescue = [](Probe& self) { self.node->Child(0)->SetParent(nullptr); };
    const auto killParent = [&](Probe&) { parent->Destroy(); };
    const auto child =
        parent->AddChild<Probe>("child", "child", Probe::Reactions{{"disable", rescue}, {"destroy", killParent}});
    const auto effect = child->node->AddChild("effect");

    child->node->Destroy();
    RunFrames();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->ActiveInHierarchy());
    EXPECT_EQ(std::ranges::count(calls, "child destroy"), 1);
}

TEST_F(ComponentTest, AThrowingHookIsReportedAndTheFrameGoesOn) {
    Spawn<Probe>("bad", Probe::Reactions{{"frame", [](Probe&) { Ref<Node>()->SetActive(true); }}});
    Spawn<Probe>("good");
    RunFrames();
    EXPECT_THAT(calls, testing::Contains("good frame"));
    EXPECT_THAT(Errors::Take(), ElementsAre(HasSubstr("Probe::OnFrame")));
}

TEST_F(ComponentTest, FixedStepsFollowGameTimeAndSkipStalls) {
    const auto counter = Spawn<StepCounter>();
    RunSeconds(1);
    EXPECT_EQ(counter->steps, 50);
    EXPECT_EQ(counter->delta, 0.02F);

    clock.AdvanceSeconds(3600);
    RunFrames();
    EXPECT_EQ(counter->steps, 66);
    EXPECT_GT(Time::Unscaled(), 3600);

    Time::SetScale(0);
    RunSeconds(1);
    EXPECT_EQ(counter->steps, 66);
}

TEST_F(ComponentTest, PauseStopsFramesAndQuitComesBeforeDestruction) {
    Spawn<Probe>("a");
    calls.clear();
    App::SetPaused(true);
    RunFrames(3);
    App::SetPaused(false);
    App::Shutdown();
    EXPECT_THAT(TakeCalls(), ElementsAre("a pause", "a resume", "a quit", "a disable", "a destroy"));
}

TEST_F(ComponentTest, ScenesAreSwappedAtTheFramesEndAndCanBeHeld) {
    Scene::Register("First", [] { Spawn<Probe>("first"); });
    Scene::Register("Second", [] { Spawn<Probe>("second"); });
    Ref<StepCounter> survivor;
    Scene::AddBootRoutine([&] { survivor = Scene::AddPersistent<StepCounter>("survivor"); });
    App::Boot("First");
    EXPECT_EQ(Scene::ActiveName(), "First");

    const auto load = Scene::LoadAsync("Second");
    load->allowActivation = false;
    RunFrames(20);
    EXPECT_EQ(load->progress, 0.9F);
    EXPECT_EQ(Scene::ActiveName(), "First");

    load->allowActivation = true;
    calls.clear();
    RunFrames();
    EXPECT_THAT(TakeCalls(), ElementsAre("first frame", "first late", "first disable", "first destroy", "second create",
                                         "second enable"));
    EXPECT_TRUE(load->done);
    EXPECT_EQ(Time::SinceSceneLoad(), 0);
    EXPECT_EQ(Scene::Find<StepCounter>(), survivor);
    EXPECT_THROW(Scene::Load("Third"), std::invalid_argument);
}

}  // namespace
}  // namespace vorlane
