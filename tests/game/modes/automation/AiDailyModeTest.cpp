#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "base/Format.h"
#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "game/actions/GateDialog.h"
#include "game/app/title/TouchManager.h"
#include "game/content/events/UIAttendance.h"
#include "game/content/events/UIEvent.h"
#include "game/content/events/UISpecialAttendance.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIMail.h"
#include "game/content/missions/UIMission.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/Enums.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiModeHudButton.h"
#include "game/modes/automation/AiTapper.h"
#include "game/modes/automation/UIAiModeOptions.h"
#include "game/social/arena/UIArena.h"
#include "game/ui/UIPopup.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "support/Languages.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/ScrollView.h"
#include "widgets/TouchArea.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

/// A component with handlers to find, for the tap engine's search.
class Target : public Component {
public:
    void OnClickGo() { ++presses; }
    void OnClickPick(int row) { picked = row; }
    int presses = 0;
    int picked = -1;
};

class AiTapperTest : public UiTest {
protected:
    AiTapperTest() {
        root = Theme::Group(InGameUi::PopupLayer, "TapperTest");
        owner = root->Add<Target>();
    }

    Ref<Node> Button(std::string name, Click click) {
        return Theme::PlainButton(root, std::move(name), "", {0, 0, 80, 40}, std::move(click));
    }

    Ref<Node> root;
    Ref<Target> owner;
};

TEST_F(AiTapperTest, AButtonThatCannotBePressedIsTellableFromOneThatIsMissing) {
    EXPECT_FALSE(AiTapper::Find(owner, "OnClickGo")) << "no button yet";

    const Ref<Node> go = Button("Go", CLICK_ON(owner, OnClickGo));
    EXPECT_EQ(AiTapper::Find(owner, "OnClickGo"), go);
    EXPECT_TRUE(AiTapper::Usable(go));

    // Each way of being out of reach: the node hidden, its touches off, its button off, faded nearly out.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> outOfReach = {
        {"hidden", [&](bool off) { go->SetActive(!off); }},
        {"no touches", [&](bool off) { go->Get<TouchArea>()->SetEnabled(!off); }},
        {"button off", [&](bool off) { go->Get<vorlane::Button>()->SetEnabled(!off); }},
        {"faded", [&](bool off) { go->Get<Widget>()->SetAlpha(off ? 0.01f : 1); }},
    };
    for (const auto& [what, apply] : outOfReach) {
        apply(true);
        EXPECT_FALSE(AiTapper::Usable(go)) << what;
        EXPECT_EQ(AiTapper::Find(owner, "OnClickGo"), go) << what << ": found, though it cannot be pressed";
        apply(false);
        EXPECT_TRUE(AiTapper::Usable(go)) << what;
    }

    // A usable one elsewhere wins over an unusable one; an argument picks among bindings.
    const Ref<Node> second = Button("Go2", CLICK_ON(owner, OnClickGo));
    go->SetActive(false);
    EXPECT_EQ(AiTapper::Find(owner, "OnClickGo"), second);
    const Ref<Node> pickTwo = Button("Pick2", CLICK_ON(owner, OnClickPick, 2));
    Button("Pick3", CLICK_ON(owner, OnClickPick, 3));
    EXPECT_EQ(AiTapper::Find(owner, "OnClickPick", std::int64_t{2}), pickTwo);
    EXPECT_FALSE(AiTapper::Find(owner, "OnClickPick", std::int64_t{4}));

    // By name, a usable node wins over an unusable one of the same name.
    Button("CloseBtn", CLICK_ON(owner, OnClickGo))->SetActive(false);
    const Ref<Node> usableClose = Button(" CloseBtn ", CLICK_ON(owner, OnClickGo));
    EXPECT_EQ(AiTapper::Named("CloseBtn", root), usableClose);

    // Of several names, the one listed first that has a usable node.
    const std::array<std::string_view, 3> closers{"TopCloseBtn", "CloseBtn", "ExitBtn"};
    Button("ExitBtn", CLICK_ON(owner, OnClickGo));
    EXPECT_EQ(AiTapper::FirstUsableNamed(closers, root), usableClose);
    Button("TopCloseBtn", CLICK_ON(owner, OnClickGo))->SetActive(false);
    EXPECT_EQ(AiTapper::FirstUsableNamed(closers, root), usableClose) << "an unusable node of an earlier name";
    const Ref<Node> top = Button("TopCloseBtn", CLICK_ON(owner, OnClickGo));
    EXPECT_EQ(AiTapper::FirstUsableNamed(closers, root), top);
    EXPECT_FALSE(AiTapper::FirstUsableNamed(std::array<std::string_view, 1>{"BackBtn"}, root));
}

class BlankWindow : public UIPopup {};

/// The search as a walk of every touch area of the screens makes it, which the tapper's index must agree with.
Ref<Node> WalkedFind(Ref<Component> owner, std::string_view method, const ClickArgument& argument = {}) {
    Ref<Node> inactive;
    if (const Ref<UIPopup> popup = owner->node->GetInParents<UIPopup>()) {
        if (const Ref<Node> found =
                AiTapper::FindIn(AiTapper::Clickables(popup->node), owner, method, argument, inactive)) {
            return found;
        }
        if (inactive) return inactive;
    }
    if (const Ref<Node> found = AiTapper::FindIn(AiTapper::Clickables(), owner, method, argument, inactive)) {
        return found;
    }
    return inactive ? inactive : AiTapper::FindFallback(owner, method);
}

/// The same walk for a usable button only, which looks on past an unusable one in the owner's window.
Ref<Node> WalkedFindUsable(Ref<Component> owner, std::string_view method, const ClickArgument& argument = {}) {
    Ref<Node> inactive;
    if (const Ref<UIPopup> popup = owner->node->GetInParents<UIPopup>()) {
        if (const Ref<Node> found =
                AiTapper::FindIn(AiTapper::Clickables(popup->node), owner, method, argument, inactive)) {
            return found;
        }
    }
    if (const Ref<Node> found = AiTapper::FindIn(AiTapper::Clickables(), owner, method, argument, inactive)) {
        return found;
    }
    const Ref<Node> own = AiTapper::FindFallback(owner, method);
    return AiTapper::Usable(own) ? own : nullptr;
}

// The buttons are found through the clicks that screens bind, not by walking the screens; what is found must not
// change for it: the owner's window first, shown or not, then the first usable in the order of the trees, else the
// last that cannot be pressed, and never a template, a rebound, cleared or destroyed button.
TEST_F(AiTapperTest, TheIndexOfClicksFindsWhatAWalkOfTheScreensFinds) {
    const Ref<Node> window = Theme::Group(root, "Window");
    window->Add<BlankWindow>();
    const Ref<Target> inWindow = Ref<Node>(Theme::Group(window, "Body"))->Add<Target>();
    const Ref<Node> template_ = Node::Create("RowTemplate");
    Theme::PlainButton(template_, "Pick", "", {0, 0, 80, 40}, CLICK_ON(owner, OnClickPick, 7));

    const auto agree = [&](std::string_view when) {
        const std::vector<std::tuple<Ref<Component>, std::string_view, ClickArgument>> asked = {
            {owner, "OnClickGo", {}},    {owner, "OnClickPick", {}},    {owner, "OnClickPick", std::int64_t{7}},
            {inWindow, "OnClickGo", {}}, {inWindow, "OnClickPick", {}},
        };
        for (const auto& [who, method, argument] : asked) {
            EXPECT_EQ(AiTapper::Find(who, method, argument), WalkedFind(who, method, argument))
                << when << ": " << method;
            EXPECT_EQ(AiTapper::FindUsable(who, method, argument), WalkedFindUsable(who, method, argument))
                << when << ", usable only: " << method;
        }
    };
    agree("nothing bound but the template");
    EXPECT_FALSE(AiTapper::Find(owner, "OnClickPick")) << "a template off the screens is no button";

    const Ref<Node> first = Button("First", CLICK_ON(owner, OnClickGo));
    const Ref<Node> second = Button("Second", CLICK_ON(owner, OnClickGo));
    const Ref<Node> third = Button("Third", CLICK_ON(owner, OnClickGo));
    agree("three buttons");
    EXPECT_EQ(AiTapper::Find(owner, "OnClickGo"), first);

    // Out of reach, the last in the trees' order is given; moved before the others, the first usable one wins.
    first->SetActive(false);
    third->Get<TouchArea>()->SetEnabled(false);
    second->SetActive(false);
    agree("none usable");
    EXPECT_EQ(AiTapper::Find(owner, "OnClickGo"), third);
    third->SetSiblingIndex(0);
    agree("the last moved first");
    EXPECT_EQ(AiTapper::Find(owner, "OnClickGo"), second);
    second->SetActive(true);
    third->Get<TouchArea>()->SetEnabled(true);
    agree("two usable");
    EXPECT_EQ(AiTapper::Find(owner, "OnClickGo"), third);

    // Rebound to another handler, cleared, copied over, destroyed.
    third->Get<vorlane::Button>()->onClick.Set(CLICK_ON(owner, OnClickPick, 3));
    agree("rebound");
    EXPECT_EQ(AiTapper::Find(owner, "OnClickGo"), second);
    second->Get<vorlane::Button>()->onClick.Clear();
    agree("cleared");
    first->Get<vorlane::Button>()->onClick = third->Get<vorlane::Button>()->onClick;
    first->SetActive(true);
    agree("copied over");
    EXPECT_EQ(AiTapper::Find(owner, "OnClickPick", std::int64_t{3}), third) << "it lies first";
    third->Destroy();
    agree("destroyed");
    EXPECT_EQ(AiTapper::Find(owner, "OnClickPick", std::int64_t{3}), first);

    // Rows cloned from the template onto the screen, and a button moved into the window: the window's own button
    // wins though it is hidden and a usable one lies outside.
    const Ref<Node> row = template_->Clone(root);
    template_->Clone(root)->SetActive(false);
    agree("rows cloned");
    EXPECT_EQ(AiTapper::Find(owner, "OnClickPick", std::int64_t{7}), row->Find("Pick"));
    Button("Outside", CLICK_ON(inWindow, OnClickGo));
    const Ref<Node> moved = Button("Moved", CLICK_ON(inWindow, OnClickGo));
    moved->SetParent(window);
    moved->SetActive(false);
    agree("moved into the window");
    EXPECT_EQ(AiTapper::Find(inWindow, "OnClickGo"), moved);
    EXPECT_EQ(AiTapper::FindUsable(inWindow, "OnClickGo")->Name(), "Outside");
    template_->Destroy();
}

// An entry below the list's window is scrolled into it first, by the list's own view, then pressed by a touch of the
// finger there: its own click runs, not the fallback.
TEST_F(AiTapperTest, AnEntryOffTheListsWindowIsScrolledIntoItThenPressed) {
    const Ref<Grid> list = Theme::List(root, "Rows", {0, 0, 300, 200}, {300, 60});
    std::vector<Ref<Node>> rows;
    for (int i = 0; i < 12; ++i) {
        rows.push_back(
            Theme::PlainButton(list, Concat("Row", i), "", {0, 0, 280, 50}, CLICK_ON(owner, OnClickPick, i)));
    }
    RunFrames(2);
    const Ref<ScrollView> view = list->node->GetInParents<ScrollView>();
    const Ref<Node> last = AiTapper::Find(owner, "OnClickPick", std::int64_t{11});
    ASSERT_EQ(last, rows.back());
    const auto inWindow = [&] {
        const Vec3 centre = view->node->PointToLocal(AiTapper::Center(last));
        return view->GetPanel()->LocalBox().Contains({centre.x, centre.y});
    };
    ASSERT_FALSE(inWindow()) << "the last row starts below the window";
    const float startOffset = view->Offset().y;

    const Ref<AiTapper> tapper = root->Add<AiTapper>();
    AiDailyMode::Running = true;
    bool fellBack = false;
    bool fingerShown = false;
    tapper->Start(tapper->Tap(last, "Row11", [&] { fellBack = true; }, [] { return true; }));
    for (int frame = 0; frame < 120 && owner->picked < 0; ++frame) {
        RunFrames(1);
        fingerShown = fingerShown || (tapper->Overlay() && tapper->Overlay()->ActiveInHierarchy());
    }
    AiDailyMode::Running = false;
    EXPECT_EQ(owner->picked, 11);
    EXPECT_FALSE(fellBack);
    EXPECT_FALSE(AiTapper::LastFallback);
    EXPECT_TRUE(fingerShown) << "the finger showed over the list";
    EXPECT_NE(view->Offset().y, startOffset) << "the view moved";
    EXPECT_TRUE(inWindow()) << "the row was pressed inside the window";
}

// Where no picture is made, the finger's panel is put above the shown panels at the next look, not at each tap.
TEST_F(AiTapperTest, WhereNothingIsDrawnTheFingerRisesAboveThePanelsOnceLookedAt) {
    const Ref<Node> go = Button("Go", CLICK_ON(owner, OnClickGo));
    const Ref<Node> deep = Theme::Group(root, "Deep");
    deep->Add<Panel>()->SetDepth(5000);
    RunFrames(2);

    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    const Ref<AiTapper> tapper = root->Add<AiTapper>();
    AiDailyMode::Running = true;
    tapper->Start(tapper->Tap(go, "Go", {}, [] { return true; }));
    RunFrames(3);
    ASSERT_TRUE(tapper->Overlay() && tapper->Overlay()->ActiveInHierarchy());
    const Ref<Panel> finger = tapper->Overlay()->Get<Panel>();
    EXPECT_LT(finger->Depth(), 5000) << "raised though nobody looked";
    FrameLoop::PrepareSight();
    EXPECT_GT(finger->Depth(), 5000);
    for (int frame = 0; frame < 120 && owner->presses == 0; ++frame) RunFrames(1);
    AiDailyMode::Running = false;
    EXPECT_EQ(owner->presses, 1);
}

/// The battle scene, past the guide, with its hero held still, and automated play's runner made.
constexpr int kDailyGift = 800301;  ///< The shop's free gift, once a day.

class AiModeTest : public BareBattleTest {
protected:
    AiModeTest() {
        PassGuide();
        EnterBattle();
        FinishSetUp();
        Hero().SetEnabled(false);
        Settle();
        AiDailyMode::Ensure();
    }

    static AiDailyMode& Runner() { return *AiDailyMode::_inst; }
    static AiDailyMode::Work& Item(std::string_view name) {
        auto& work = Runner()._work;
        return *std::ranges::find(work, name, &AiDailyMode::Work::name);
    }
    /// A mail of its own each time it is given a new key.
    static void GiveMail(const std::string& key = "ai_test") {
        Account().AddLocalRewardMail(key, "UI_AI_OPT_TITLE", {1}, {500});
    }
    static int UnclaimedMail() {
        return static_cast<int>(
            std::ranges::count_if(Account().MailList, [](const auto& m) { return m->status == 0; }));
    }
    /// Plays until the input of the start has aged past the quiet time.
    static void Quieten() { RunSeconds(AiDailyMode::INPUT_QUIET_SECONDS + 1); }
};

TEST_F(AiModeTest, ItStartsOnlyInNormalHuntingAndIsOnAgainAfterARestart) {
    Session().CurrentGameMode = GAME_MODE::ARENA;
    AiDailyMode::Run();
    EXPECT_FALSE(AiDailyMode::Enabled);
    EXPECT_EQ(UISystem::Instance->MsgTxt->Text(), "AI mode can only start during normal hunting.");
    Session().CurrentGameMode = GAME_MODE::NORMAL;

    AiDailyMode::Run();
    EXPECT_TRUE(AiDailyMode::Enabled);
    EXPECT_EQ(Preferences::GetInt(AiDailyMode::ENABLED_PREF), 1);

    // A new runner, as after a restart, reads it back on.
    Runner().node->Destroy();
    RunFrames(2);
    EXPECT_FALSE(AiDailyMode::_inst);
    AiDailyMode::Ensure();
    EXPECT_TRUE(AiDailyMode::Enabled);
    AiDailyMode::Stop();
    EXPECT_EQ(Preferences::GetInt(AiDailyMode::ENABLED_PREF), 0);
}

TEST_F(AiModeTest, AStartWaitsForQuietInputAndACalmScreen) {
    Quieten();
    EXPECT_TRUE(Runner().SafeToStart()) << AiDailyMode::WaitReason;

    player.TapAt({5, 360});
    RunSeconds(AiDailyMode::INPUT_QUIET_SECONDS - 1);
    EXPECT_FALSE(Runner().SafeToStart());
    EXPECT_EQ(AiDailyMode::WaitReason, "사용자 조작");
    RunSeconds(1.1);
    EXPECT_TRUE(Runner().SafeToStart()) << AiDailyMode::WaitReason;

    // The attendance popup that the game opens by itself leaves the screen calm; the bag does not.
    Open(UIAttendance::Instance);
    EXPECT_TRUE(Runner().SafeToStart()) << AiDailyMode::WaitReason;
    Open(UIInventory::Instance);
    EXPECT_FALSE(Runner().SafeToStart());
    EXPECT_EQ(AiDailyMode::WaitReason, "열린 창");
    Ui().CloseAllPopup();
    Settle();

    Ui().isEnd = true;
    EXPECT_FALSE(Runner().SafeToStart());
    EXPECT_EQ(AiDailyMode::WaitReason, "일반 사냥 복귀");
    Ui().isEnd = false;
}

TEST_F(AiModeTest, AFailingTaskBacksOffLongerEachTimeAndASuccessForgetsIt) {
    bool raise = true;
    bool pending = true;
    bool succeed = false;
    Runner()._work.clear();
    Runner().AddWork(
        "test",
        [&] {
            if (raise) throw std::runtime_error("no such member");
            return pending;
        },
        [&]() -> Routine {
            // The task does its work only once it is allowed to.
            if (succeed) pending = false;
            co_return;
        });
    AiDailyMode::Work& item = Runner()._work.front();

    double expected[] = {60, 300, 900, 900};
    for (const double seconds : expected) {
        item.retryAt = 0;
        EXPECT_FALSE(Runner().HasWork(item));
        EXPECT_NEAR(item.retryAt - Time::RealSinceStart(), seconds, 0.01);
    }
    raise = false;
    item.failures = 0;
    item.retryAt = 0;
    AiDailyMode::Run();
    Quieten();
    // The task runs and leaves its work pending: a failure of its own.
    ASSERT_TRUE(RunUntil([&] { return item.failures == 1; }, 30)) << AiDailyMode::WaitReason;
    EXPECT_NEAR(item.retryAt - Time::RealSinceStart(), 60, 2);
    EXPECT_THAT(Runner()._log, Contains("test: 끝난 뒤에도 남은 일")) << "the log says why it waits";
    succeed = true;
    item.retryAt = 0;
    ASSERT_TRUE(RunUntil([&] { return AiDailyMode::Running; }, 30));
    ASSERT_TRUE(RunUntil([&] { return !AiDailyMode::Running; }, 30));
    EXPECT_EQ(item.failures, 0);
    EXPECT_EQ(item.retryAt, 0);
}

TEST_F(AiModeTest, TheMailIsClaimedByPressingItsOwnButtonAndItsWindowIsClosedAfter) {
    GiveMail();
    ASSERT_EQ(UnclaimedMail(), 1);
    AiDailyMode::Run();
    Quieten();
    ASSERT_TRUE(RunUntil([] { return AiDailyMode::CurrentStep == "우편"; }, 30));
    ASSERT_TRUE(RunUntil([] { return UnclaimedMail() == 0; }, 30));
    EXPECT_EQ(AiTapper::LastPath, "UIMail.OnClickGetAllReward");
    EXPECT_FALSE(AiTapper::LastFallback) << "the window's own button was pressed";
    ASSERT_TRUE(RunUntil([] { return AiDailyMode::CurrentStep != "우편"; }, 30));

    EXPECT_THAT(Runner()._log, Contains("우편 1"));
    EXPECT_FALSE(UIMail::Instance->IsOpen()) << "the step closes the window it opened";
    EXPECT_EQ(Item("우편").failures, 0);
    EXPECT_TRUE(AiDailyMode::Enabled) << "the mode stays on, waiting for more";
    TakeLoggedErrors();
}

// The game opens one window at a time, and a press that lands while another is opening, as the stage's result that
// the battle opens by itself, opens nothing: the step presses the entry again once that opening is over, rather than
// give up and back off.
TEST_F(AiModeTest, AnEntryPressedWhileAnotherWindowOpensIsPressedAgain) {
    GiveMail();
    std::erase_if(Runner()._work, [](const AiDailyMode::Work& work) { return work.name != "우편"; });
    AiDailyMode::Run();
    Quieten();
    ASSERT_TRUE(RunUntil([] { return AiDailyMode::CurrentStep == "우편"; }, 30));
    const std::string press = "UiManager.OpenPopup(UIMail)";
    AiTapper::LastPath.clear();
    // Another window's opening runs until the first press has landed and its finger has gone.
    const auto opening = [] { UiManager::Instance->isReadyOpenPopup = false; };
    ASSERT_TRUE(RunUntil([&] { return opening(), AiTapper::LastPath == press; }, 30));
    ASSERT_TRUE(RunUntil([&] { return opening(), AiTapper::TargetName.empty(); }, 30));
    UiManager::Instance->isReadyOpenPopup = true;
    RunFrames(1);
    EXPECT_FALSE(UIMail::Instance->IsOpen()) << "the press opened nothing";

    ASSERT_TRUE(RunUntil([] { return UnclaimedMail() == 0; }, 30)) << ::testing::PrintToString(Runner()._log);
    ASSERT_TRUE(RunUntil([] { return !AiDailyMode::Running; }, 30));
    EXPECT_THAT(Runner()._log, Contains("우편 1"));
    EXPECT_EQ(Item("우편").failures, 0);
    TakeLoggedErrors();
}

// A free product's button opens its confirmation as a window, which the game does not open while another is opening:
// the step presses the button again once that opening is over, and takes the gift.
TEST_F(AiModeTest, AFreeProductPressedWhileAnotherWindowOpensIsPressedAgain) {
    const Tables::BM* gift = Tables::BM::Get(kDailyGift);
    ASSERT_TRUE(gift && AiDailyMode::FreeShopReward(gift));
    const int left = BMManager::RemainingBuyCount(gift);
    std::erase_if(Runner()._work, [](const AiDailyMode::Work& work) { return work.name != "무료·광고 상점 보상"; });
    AiDailyMode::Run();
    Quieten();
    ASSERT_TRUE(RunUntil([] { return AiTapper::IsOpen(UIPayShop::Instance); }, 60)) << AiDailyMode::WaitReason;
    const std::string press = "OnClickBuyBMProduct";
    AiTapper::LastPath.clear();
    // Another window's opening runs until the first press on the gift has landed and its finger has gone.
    const auto opening = [] { UiManager::Instance->isReadyOpenPopup = false; };
    ASSERT_TRUE(RunUntil([&] { return opening(), AiTapper::LastPath.ends_with(press); }, 60))
        << AiDailyMode::WaitReason << " " << AiTapper::LastPath;
    ASSERT_TRUE(RunUntil([&] { return opening(), AiTapper::TargetName.empty(); }, 30));
    UiManager::Instance->isReadyOpenPopup = true;
    EXPECT_EQ(BMManager::RemainingBuyCount(gift), left) << "the press opened nothing";

    ASSERT_TRUE(RunUntil([&] { return BMManager::RemainingBuyCount(gift) < left; }, 60))
        << ::testing::PrintToString(Runner()._log);
    ASSERT_TRUE(RunUntil([] { return !AiDailyMode::Running; }, 60));
    EXPECT_EQ(Item("무료·광고 상점 보상").failures, 0) << ::testing::PrintToString(Runner()._log);
    TakeLoggedErrors();
}

// The hunt raises the pass's counts while its step closes the window: a row reached then is the next run's work, not
// a reward that the step left behind.
TEST_F(AiModeTest, APassRowReachedWhileThePassStepClosesIsNoFailureOfIt) {
    constexpr int kMonsterTab = 2;
    Account().SeasonPassData = {0, 0, 6000, 0, 0};
    Account().SeasonPassCount = {0, 0, 0, 0, 0};
    Account().SeasonPassPremiumCount = {-1, -1, -1, -1, -1};
    UIPassTickey::Instance->DataUpdate(PassTicketTab::Monster);
    ASSERT_TRUE(UiManager::Instance->PassTicketNewObj->ActiveSelf());
    std::erase_if(Runner()._work, [](const AiDailyMode::Work& work) { return work.name != "패스"; });
    Item("패스").edgeWake = false;

    AiDailyMode::Run();
    Quieten();
    const std::string press = "UIPassTickey.OnClickAllRewardButton";
    ASSERT_TRUE(RunUntil([&] { return AiTapper::LastPath == press; }, 60)) << AiDailyMode::WaitReason;
    // The step's next tap closes the window; the hunt reaches the next row meanwhile.
    ASSERT_TRUE(RunUntil([&] { return AiTapper::LastPath != press; }, 30));
    EXPECT_EQ(Account().SeasonPassCount.at(kMonsterTab), 3) << "the three rows reached were claimed";
    Account().SeasonPassData[kMonsterTab] = 1000000;
    UIPassTickey::Instance->DataUpdate(PassTicketTab::Monster);
    ASSERT_TRUE(UiManager::Instance->PassTicketNewObj->ActiveSelf());
    ASSERT_TRUE(RunUntil([] { return !AiDailyMode::Running; }, 30));

    EXPECT_EQ(Item("패스").failures, 0) << ::testing::PrintToString(Runner()._log);
    EXPECT_THAT(Runner()._log, Contains("패스"));
    EXPECT_THAT(Runner()._log, Not(Contains(HasSubstr("패스:"))));
    EXPECT_TRUE(UiManager::Instance->PassTicketNewObj->ActiveSelf()) << "the new row waits for the next run";
    TakeLoggedErrors();
}

// The battle goes on while the missions step closes its windows: a mission that it completes then is the next run's
// work, not a claim that the step left behind, and starts no back-off.
TEST_F(AiModeTest, AMissionCompletedWhileTheMissionsStepClosesIsNoFailureOfIt) {
    const auto record = [](int key) {
        return FindRecord(Account().QuestDic[static_cast<QUEST_TYPE>(Tables::Quest::Get(key)->QuestGroupType)],
                          &QuestInfo::questKey, key);
    };
    constexpr int kDailyKills = 101;   ///< 500 kills.
    constexpr int kDailyBosses = 102;  ///< 10 bosses.
    std::erase_if(Runner()._work, [](const AiDailyMode::Work& work) { return work.name != "임무"; });
    // Without the edge's wake-up the next run waits out the interval, so that this step's outcome stands alone.
    Item("임무").edgeWake = false;
    record(kDailyKills)->count = 500;
    UIMission::Instance->RenewalQuestInfo(kDailyKills);
    ASSERT_TRUE(UiManager::Instance->MissionNewObj->ActiveSelf());

    AiDailyMode::Run();
    Quieten();
    ASSERT_TRUE(RunUntil([] { return std::ranges::find(Runner()._log, "임무") != Runner()._log.end(); }, 60));
    EXPECT_EQ(record(kDailyKills)->clearCount, 1);
    // The boss that the hunt kills as the window closes.
    record(kDailyBosses)->count = 10;
    UIMission::Instance->RenewalQuestInfo(kDailyBosses);
    ASSERT_TRUE(UiManager::Instance->MissionNewObj->ActiveSelf());
    ASSERT_TRUE(RunUntil([] { return !AiDailyMode::Running; }, 30));

    EXPECT_EQ(Item("임무").failures, 0) << ::testing::PrintToString(Runner()._log);
    EXPECT_THAT(Runner()._log, Not(Contains(HasSubstr("임무:"))));
    EXPECT_TRUE(UiManager::Instance->MissionNewObj->ActiveSelf()) << "the new claim waits for the next run";
    EXPECT_EQ(record(kDailyBosses)->clearCount, 0);
    TakeLoggedErrors();
}

// The battle goes on between the claim-all press and its answer too. Only what the press itself left, judged by the
// counts that the missions had when it went out, is the step's failure: a mission that the hunt completes in the
// frames after the press waits for the next run, while a claim that the press could not make is logged and backs off.
TEST_F(AiModeTest, TheMissionsStepIsJudgedByTheCountsItsPressWentOutWith) {
    const auto record = [](int key) {
        return FindRecord(Account().QuestDic[static_cast<QUEST_TYPE>(Tables::Quest::Get(key)->QuestGroupType)],
                          &QuestInfo::questKey, key);
    };
    constexpr int kDailyKills = 101;        ///< 500 kills.
    constexpr int kDailyBosses = 102;       ///< 10 bosses.
    constexpr int kBountyMonsters = 10001;  ///< Repeatable: 300 kills more for each claim.
    struct Case {
        const char* what;
        bool beyondOnePress;  ///< The bounty holds more claims than one press makes.
        int failures;
        const char* logged;
    };
    for (const Case& each : {Case{"a boss killed after the press", false, 0, "임무"},
                             Case{"more claims than a press makes", true, 1, "임무: 받지 못한 보상 1"}}) {
        SCOPED_TRACE(each.what);
        std::erase_if(Runner()._work, [](const AiDailyMode::Work& work) { return work.name != "임무"; });
        Item("임무").edgeWake = false;
        Item("임무").failures = 0;
        Item("임무").retryAt = 0;
        Runner()._log.clear();
        for (const int key : {kDailyKills, kDailyBosses, kBountyMonsters}) *record(key) = QuestInfo{key, 0, 0};
        record(kDailyKills)->count = 500;
        if (each.beyondOnePress) record(kBountyMonsters)->count = 300LL * (UIMission::kMaxRepeatsPerPress + 5);
        UIMission::Instance->RenewalQuestInfo(kDailyKills);
        ASSERT_TRUE(UiManager::Instance->MissionNewObj->ActiveSelf());

        AiDailyMode::Run();
        Quieten();
        // The frame in which the press is made; the boss falls in the next, before the step reads the rows.
        ASSERT_TRUE(RunUntil([&] { return record(kDailyKills)->clearCount == 1; }, 60)) << AiDailyMode::WaitReason;
        record(kDailyBosses)->count = 10;
        UIMission::Instance->RenewalQuestInfo(kDailyBosses);
        ASSERT_TRUE(RunUntil([] { return !AiDailyMode::Running; }, 30));

        EXPECT_EQ(Item("임무").failures, each.failures) << ::testing::PrintToString(Runner()._log);
        EXPECT_THAT(Runner()._log, Contains(each.logged));
        EXPECT_EQ(record(kDailyBosses)->clearCount, 0) << "the boss's claim is the next run's";
        if (each.beyondOnePress) EXPECT_EQ(record(kBountyMonsters)->clearCount, UIMission::kMaxRepeatsPerPress);
        AiDailyMode::Stop();
        RunSeconds(1);
    }
    TakeLoggedErrors();
}

// The event hub's pages make their cells when first shown. A day's special attendance is taken in the first run
// even before the player ever opened the hub, and the task does not back off for it.
TEST_F(AiModeTest, TheSpecialAttendanceIsTakenBeforeTheHubWasEverShown) {
    Account().IsSpecialAttendance = false;
    ASSERT_TRUE(UIEvent::Instance && UIEvent::Instance->SpaecialAttendance);
    ASSERT_TRUE(UIEvent::Instance->SpaecialAttendance->SlotList.empty()) << "never shown yet";
    const int day = Account().SpecialAttendanceCount;
    std::erase_if(Runner()._work, [](const AiDailyMode::Work& item) { return item.name != "스페셜 출석"; });
    AiDailyMode::Run();
    Quieten();
    ASSERT_TRUE(RunUntil([] { return Account().IsSpecialAttendance; }, 60)) << AiDailyMode::WaitReason;
    EXPECT_EQ(Account().SpecialAttendanceCount, day + 1);
    ASSERT_TRUE(RunUntil([] { return !AiDailyMode::Running; }, 30));
    EXPECT_THAT(Runner()._log, Contains("스페셜 출석"));
    EXPECT_EQ(Item("스페셜 출석").failures, 0);
    EXPECT_FALSE(UIEvent::Instance->IsOpen()) << "the hub it opened is closed";
    TakeLoggedErrors();
}

TEST_F(AiModeTest, APlayersTouchEndsTheStepAtOnceAndLeavesItsWindowOpen) {
    GiveMail();
    AiDailyMode::Run();
    Quieten();
    ASSERT_TRUE(RunUntil([] { return AiTapper::IsOpen(UIMail::Instance); }, 30));
    // A tap on the window itself, which closes nothing.
    const Vec3 window = AiTapper::Center(UIMail::Instance->node->FindDeep("Window"));
    player.TapAt(UiPlayer::PixelOf({window.x, window.y}));
    RunFrames(2);
    EXPECT_TRUE(AiDailyMode::Enabled) << "a touch does not switch the mode off";
    EXPECT_TRUE(AiTapper::TargetName.empty()) << "the finger is hidden at once";
    RunSeconds(2);
    EXPECT_FALSE(AiDailyMode::Running);
    EXPECT_EQ(UnclaimedMail(), 1) << "nothing was pressed after the touch";
    EXPECT_TRUE(UIMail::Instance->IsOpen()) << "the window is the player's now";
    EXPECT_EQ(Item("우편").failures, 0);
    EXPECT_EQ(Item("우편").retryAt, 0);

    // Once the player has closed his window, the mode waits out eight quiet seconds and takes the task up again.
    Ui().ClosePopup(UIMail::Instance);
    const double closedAt = Time::RealSinceStart();
    ASSERT_TRUE(RunUntil([] { return UnclaimedMail() == 0; }, 60)) << AiDailyMode::WaitReason;
    EXPECT_GE(Time::RealSinceStart() - closedAt, AiDailyMode::INPUT_QUIET_SECONDS - 3);
}

TEST_F(AiModeTest, ItWakesFromTheSleepScreenForWorkAndPutsTheGameBackToSleep) {
    AiDailyMode::Run();
    Quieten();
    RunUntil([] { return !AiDailyMode::Running && AiDailyMode::WaitReason == "노티 확인"; }, 300);
    Ui().OnClickSleepModeOn();
    RunFrames(2);
    ASSERT_TRUE(Ui().IsSleepMode);
    RunSeconds(2);
    EXPECT_EQ(AiDailyMode::WaitReason, "백그라운드·절전");

    GiveMail();
    ASSERT_TRUE(RunUntil([] { return !Ui().IsSleepMode; }, 60)) << "woken for the mail";
    ASSERT_TRUE(RunUntil([] { return UnclaimedMail() == 0; }, 60));
    EXPECT_TRUE(RunUntil([] { return Ui().IsSleepMode; }, 120)) << "asleep again after the pass";
}

// The steps keep the game awake while they run, not afterwards: once the player has been away for longer than the
// sleep delay that he chose, the game sleeps as soon as a pass ends; before that, or with no delay, it stays awake.
TEST_F(AiModeTest, AGameThatItsStepsHeldAwakeSleepsOnceThePlayerIsAwayLongerThanHisDelay) {
    AiDailyMode::Run();
    Quieten();
    RunUntil([] { return !AiDailyMode::Running && AiDailyMode::WaitReason == "노티 확인"; }, 300);
    const Ref<TouchManager> touch = TouchManager::Instance();
    struct Case {
        const char* what;
        int delay;
        double away;
        bool sleeps;
    };
    const Case cases[] = {
        {"the player looked in lately", 300, 60, false},
        {"no sleep chosen", 0, 4000, false},
        {"away longer than his delay", 300, 400, true},
    };
    for (const Case& each : cases) {
        touch->EnterSleepModeTime = each.delay;
        AiTapper::LastUserInputAt = Time::RealSinceStart() - each.away;
        GiveMail(each.what);
        ASSERT_EQ(UnclaimedMail(), 1);
        ASSERT_TRUE(RunUntil([] { return UnclaimedMail() == 0; }, 60)) << each.what << ": " << AiDailyMode::WaitReason;
        // A pass lasts seconds; the player's own delay is minutes away.
        EXPECT_EQ(RunUntil([] { return Ui().IsSleepMode; }, 60), each.sleeps) << each.what;
    }
    // Asleep, it wakes again only for work, and goes back to sleep after it.
    GiveMail("asleep");
    ASSERT_TRUE(RunUntil([] { return !Ui().IsSleepMode; }, 60)) << "woken for the mail";
    ASSERT_TRUE(RunUntil([] { return UnclaimedMail() == 0; }, 60));
    EXPECT_TRUE(RunUntil([] { return Ui().IsSleepMode; }, 120)) << "asleep again after the pass";
}

// Switched on and put to sleep in the same moment, before its first look: the mode still wakes the game for its work.
TEST_F(AiModeTest, SwitchedOnJustBeforeTheSleepScreenItStillWakesForWork) {
    Quieten();
    GiveMail();
    AiDailyMode::Run();
    Ui().OnClickSleepModeOn();
    RunFrames(2);
    ASSERT_TRUE(Ui().IsSleepMode);
    ASSERT_FALSE(AiDailyMode::Running);
    ASSERT_TRUE(RunUntil([] { return !Ui().IsSleepMode; }, 60)) << "woken for the mail";
    ASSERT_TRUE(RunUntil([] { return UnclaimedMail() == 0; }, 60));
    EXPECT_TRUE(RunUntil([] { return Ui().IsSleepMode; }, 120)) << "asleep again after the pass";
}

TEST_F(AiModeTest, TheSystemNoticeAndTheCloudGateAreThePlayersAndAFrozenGameIsATakeOver) {
    Quieten();
    AiDailyMode& runner = Runner();
    AiDailyMode::Running = true;  // as within a step
    runner._inputVersion = AiTapper::InputVersion;
    runner._before.clear();

    // A window that appears during a step with no input of the player's is the step's own...
    Open(UIInventory::Instance);
    EXPECT_TRUE(runner.Owns(UIInventory::Instance));
    EXPECT_FALSE(runner.UserInterrupted());
    Ui().ClosePopup(UIInventory::Instance);
    Settle();

    // ...but not the kick notice, whose button quits,
    UISystemPopup::Instance->SetPopup("Notice", "Signed in elsewhere.");
    Settle();
    ASSERT_TRUE(UISystemPopup::Instance->IsOpen());
    EXPECT_FALSE(runner.Owns(UISystemPopup::Instance));
    EXPECT_TRUE(runner.UserInterrupted());
    AiDailyMode::CloseResults();
    EXPECT_TRUE(UISystemPopup::Instance->IsOpen()) << "left for the player to answer";
    Ui().ClosePopup(UISystemPopup::Instance);
    Settle();

    // ...nor the cloud's gate over whose progress survives.
    ASSERT_TRUE(GateDialog::OpenGateChoice("Cloud", "Keep which?", [] {}, [] {}, "Cloud", "Device"));
    Settle();
    GateDialog::TagGatePopup();
    EXPECT_FALSE(runner.Owns(UIChoicePopup::Instance));
    EXPECT_TRUE(runner.UserInterrupted());
    Ui().ClosePopup(UIChoicePopup::Instance);
    Settle();
    EXPECT_FALSE(runner.UserInterrupted());

    // A game frozen by the ticket alert or the kick notice is no game to play on.
    Time::SetScale(0);
    EXPECT_TRUE(runner.UserInterrupted());
    Time::SetScale(1);
    AiDailyMode::Running = false;
}

TEST_F(AiModeTest, TheOptionsFlipTheirPreferencesAndTheStartButtonSwitchesTheModeOn) {
    ASSERT_TRUE(UIAiModeOptions::Show());
    Settle();
    const Ref<UIAiModeOptions> options = UIAiModeOptions::_inst;
    EXPECT_TRUE(options->IsOpen());
    EXPECT_TRUE(UIAiModeOptions::Show()) << "already open";
    EXPECT_EQ(options->arenaRow.check->SpriteName(), UIAiModeOptions::CHECK_ON);

    player.Tap("Arena");
    EXPECT_EQ(Preferences::GetInt(AiModeOptions::ARENA_PREF, 1), 0);
    EXPECT_EQ(options->arenaRow.check->SpriteName(), UIAiModeOptions::CHECK_OFF);
    player.Tap("Arena");
    EXPECT_TRUE(AiModeOptions::Arena());
    Shot("ai-options");

    EXPECT_FALSE(AiDailyMode::Enabled);
    player.Tap("Start");
    Settle();
    EXPECT_TRUE(AiDailyMode::Enabled);
    EXPECT_FALSE(options->IsOpen());
}

TEST_F(AiModeTest, TheHudButtonStopsTheModeAndHidesOutsideNormalHuntingWhileOff) {
    const Ref<Node> button = Ui().node->FindDeep("AiModeBtn");
    ASSERT_TRUE(button);
    const Ref<AiModeHudButton> hud = button->Get<AiModeHudButton>();
    RunFrames(2);
    EXPECT_EQ(hud->_txt->Text(), "A.I");
    const float offWidth = hud->_txt->Width();

    AiDailyMode::Run();
    RunFrames(2);
    EXPECT_EQ(hud->_txt->Text(), "Stop AI");
    EXPECT_GE(hud->_txt->Width(), AiModeHudButton::ON_WIDTH);
    EXPECT_TRUE(hud->_dot->ActiveSelf());
    EXPECT_TRUE(hud->_stateBadge && hud->_stateBadge->node->ActiveSelf());

    // Over a popup that draws high, the button is raised above it within a quarter second.
    Open(UIInventory::Instance);
    UIInventory::Instance->node->GetOrAdd<Panel>()->SetDepth(5000);
    RunSeconds(0.3);
    EXPECT_GT(hud->_stopPanel->Depth(), 5000);

    // Two clicks in one frame toggle once.
    hud->OnClick();
    hud->OnClick();
    EXPECT_FALSE(AiDailyMode::Enabled);
    RunFrames(2);
    EXPECT_EQ(hud->_txt->Text(), "A.I");
    EXPECT_EQ(hud->_txt->Width(), offWidth);
    EXPECT_FALSE(hud->_dot->ActiveSelf());

    Session().CurrentGameMode = GAME_MODE::BOSS;
    RunFrames(2);
    EXPECT_FALSE(button->Get<TouchArea>()->Enabled());
    Session().CurrentGameMode = GAME_MODE::NORMAL;
    RunFrames(2);
    EXPECT_TRUE(button->Get<TouchArea>()->Enabled());
}

// Where no picture is made, the button's walk of the panels and its search for a free place wait for a look, which
// the script player takes before each tap.
TEST_F(AiModeTest, WhereNothingIsDrawnTheButtonRisesAboveAWindowOnceLookedAt) {
    const Ref<AiModeHudButton> hud = Ui().node->FindDeep("AiModeBtn")->Get<AiModeHudButton>();
    AiDailyMode::Run();
    RunFrames(2);
    ASSERT_TRUE(hud->_stopPanel);

    struct PicturesOff {
        PicturesOff() { FrameLoop::SetPicturesMade(false); }
        ~PicturesOff() { FrameLoop::SetPicturesMade(true); }
    } off;
    Open(UIInventory::Instance);
    UIInventory::Instance->node->GetOrAdd<Panel>()->SetDepth(5000);
    RunSeconds(0.3);
    EXPECT_LT(hud->_stopPanel->Depth(), 5000) << "raised though nobody looked";
    FrameLoop::PrepareSight();
    EXPECT_GT(hud->_stopPanel->Depth(), 5000);

    // Off again while unseen, the borrowed panel gets its own depth back at the next look.
    AiDailyMode::Stop();
    RunFrames(2);
    FrameLoop::PrepareSight();
    EXPECT_FALSE(hud->_stopPanel);
}

// Drawn above every window while the mode is on, the button would hide what lies under it: the side menu, most
// windows and, upright, the events page's panel reach over its place. It stands just clear of them and of the other
// buttons, still on the screen and tappable, and goes back once they close.
TEST_F(AiModeTest, TheButtonStandsClearOfTheWindowsItWouldCover) {
    const Ref<Node> button = Ui().node->FindDeep("AiModeBtn");
    ASSERT_TRUE(button);
    const Ref<AiModeHudButton> hud = button->Get<AiModeHudButton>();
    AiDailyMode::Run();
    const auto box = [&] {
        // The labels by the text they print.
        Rect all = UiElement::Of(button)->WorldBox();
        for (const Ref<Label>& part : {hud->_txt, hud->_stateBadge}) {
            all = all.Union(ConvertBox(part->PrintedBox(), part->node, nullptr));
        }
        return all;
    };
    for (const auto& [width, height] : {std::pair{720, 1600}, {1280, 720}}) {
        const std::string picture = Format("ai-clear-{0}x{1}", width, height);
        Resize(width, height);
        RunFrames(2);
        const Vec3 home = button->Position();

        Ui().OnClickMenuPop();
        RunFrames(2);
        ASSERT_TRUE(Ui().MenuObj->ActiveInHierarchy());
        EXPECT_FALSE(box().Overlaps(UiElement::Of(Ui().MenuObj)->WorldBox())) << picture << ": the menu";
        // Nor does it stand on another button of the HUD's, such as the menu's own.
        for (const Ref<Button>& other : Ui().node->GetAllInChildren<Button>(Search::ActiveOnly)) {
            if (other->node == button || other->node->IsWithin(button) || !UiElement::Of(other->node)->IsVisible()) {
                continue;
            }
            EXPECT_FALSE(box().Overlaps(UiElement::Of(other->node)->WorldBox()))
                << picture << ": " << other->node->Name();
        }
        Ui().OnClickMenuClose();
        Open(UIAttendance::Instance);
        RunFrames(2);
        Shot(picture);
        for (const Ref<WindowFrame>& frame : UIAttendance::Instance->node->GetAllInChildren<WindowFrame>()) {
            EXPECT_FALSE(box().Overlaps(UiElement::Of(frame->node)->WorldBox())) << picture << ": the attendance";
        }
        EXPECT_TRUE(UiScreen::Box().Contains(UiElement::Of(button)->WorldBox().Center())) << picture;
        EXPECT_TRUE(AiTapper::Usable(button)) << picture;
        Ui().CloseAllPopup();
        Settle();

        // A full-screen page shows its content in a framed panel, beside its tabs.
        Open(UIEvent::Instance);
        RunFrames(2);
        Shot(picture + "-events");
        const Ref<Node> content = UIEvent::Instance->node->Find("Content");
        ASSERT_TRUE(content && content->Get<Framed>());
        // Lying, the button keeps to the page's right margin, where its text reaches the panel's rim and no further.
        if (height > width) {
            EXPECT_FALSE(box().Overlaps(UiElement::Of(content)->WorldBox())) << picture << ": the events' panel";
        }
        for (const Ref<Button>& other : UIEvent::Instance->node->GetAllInChildren<Button>(Search::ActiveOnly)) {
            if (!UiElement::Of(other->node)->IsVisible()) continue;
            EXPECT_FALSE(box().Overlaps(UiElement::Of(other->node)->WorldBox()))
                << picture << ": " << other->node->Name();
        }
        EXPECT_TRUE(AiTapper::Usable(button)) << picture;
        Ui().CloseAllPopup();
        Settle();
        RunFrames(2);
        EXPECT_EQ(button->Position(), home) << picture << ": back in its place";

        // The arena's page fills the screen to its margins, where the button's place lies over a row's challenge:
        // it goes to a free place of the page, such as its header, its badge beside it where none is tall enough.
        Open(UIArena::Instance);
        ASSERT_TRUE(RunUntil([] { return UIArena::Instance->RankingObj->ActiveInHierarchy(); }));
        std::vector<std::shared_ptr<RankerInfo>> board;
        for (int rank = 0; rank < 10; ++rank) {
            auto rival = std::make_shared<RankerInfo>();
            rival->pid = Format("NPC_{0}", rank);
            rival->rank = rank;
            rival->score = 1400 - 60 * rank;
            rival->xbase->NickName = Format("Rival {0}", rank);
            // A rival with a snapshot to fight is offered for a challenge.
            rival->xprofile->StatList = {1};
            rival->xprofile->SkillSet[0] = {1000001};
            board.push_back(rival);
        }
        UIArena::Instance->SetTopRankerInfo(board);
        RunSeconds(2);
        Shot(picture + "-arena");
        int challenges = 0;
        for (const Ref<Node>& page : {UIArena::Instance->node, UIFullPopup::Instance->node}) {
            for (const Ref<TouchArea>& area : page->GetAllInChildren<TouchArea>(Search::ActiveOnly)) {
                const Ref<UiElement> element = UiElement::Of(area->node);
                if (!area->Enabled() || !area->TakesTaps() || !element || !element->IsVisible()) continue;
                // The page's backdrop lies behind everything on purpose.
                if (element->WorldBox().Intersection(UiScreen::Box()) == UiScreen::Box()) continue;
                challenges += area->node->Name() == "ChallengeBtn";
                EXPECT_FALSE(box().Overlaps(element->WorldBox())) << picture << ": " << area->node->Path();
            }
        }
        EXPECT_GE(challenges, 5) << picture << ": the rows are listed";
        EXPECT_EQ(UiScreen::Box().Intersection(box()), box()) << picture;
        EXPECT_TRUE(AiTapper::Usable(button)) << picture;
        Ui().CloseAllPopup();
        Settle();
        RunFrames(2);
        EXPECT_EQ(button->Position(), home) << picture << ": back in its place after the arena";
    }
    AiDailyMode::Stop();
}

// The state badge and the caption of the mode on, in either language and either way the screen is held, lie over none
// of the HUD's other buttons and labels: landscape, the damage meter's button stands just above the mode's own, and
// upright just beside it.
TEST_F(AiModeTest, TheStateBadgeAndTheCaptionCoverNoOtherButtonOrLabel) {
    constexpr float kCaptionGap = 4;
    AiDailyMode::Run();
    for (const bool korean : {false, true}) {
        if (korean) {
            SpeakKorean();
            EnterBattle();
            FinishSetUp();
            Hero().SetEnabled(false);
            Settle();
        }
        const Ref<Node> button = Ui().node->FindDeep("AiModeBtn");
        ASSERT_TRUE(button);
        for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1600}}) {
            const std::string picture = Format("ai-badge-{0}x{1}{2}", width, height, korean ? "-ko" : "");
            Resize(width, height);
            RunFrames(2);
            Shot(picture);
            const Ref<Label> badge = button->Get<AiModeHudButton>()->_stateBadge;
            ASSERT_TRUE(badge && UiElement::Of(badge->node)->IsVisible()) << picture;
            const Ref<Label> caption = button->Get<AiModeHudButton>()->_txt;
            ASSERT_TRUE(caption);
            // The caption keeps a few units from its neighbours, or it reads as one word with theirs.
            const Rect text = UiElement::Of(caption->node)->WorldBox();
            const std::vector<Rect> boxes = {
                UiElement::Of(badge->node)->WorldBox(),
                Rect{text.x - kCaptionGap, text.y, text.width + 2 * kCaptionGap, text.height}};
            std::vector<Ref<Node>> others;
            for (const Ref<Label>& label : Ui().node->GetAllInChildren<Label>(Search::ActiveOnly)) {
                others.push_back(label->node);
            }
            for (const Ref<Button>& other : Ui().node->GetAllInChildren<Button>(Search::ActiveOnly)) {
                others.push_back(other->node);
            }
            for (const Ref<Node>& other : others) {
                if (other == button || other->IsWithin(button) || !UiElement::Of(other)->IsVisible()) continue;
                const std::string text = other->Get<Label>() ? other->Get<Label>()->PlainText() : "";
                if (other->Get<Label>() && text.empty()) continue;
                for (const Rect& box : boxes) {
                    EXPECT_FALSE(box.Overlaps(UiElement::Of(other)->WorldBox())) << picture << ": " << other->Name();
                }
            }
        }
    }
    AiDailyMode::Stop();
}

// The mode's caption, "A.I" and that of the mode on, hangs clear of the foot of its button's disc in every language,
// lying and upright, on the HUD and over the sleep screen, and the state badge under it hides none of it.
TEST_F(AiModeTest, TheCaptionKeepsClearOfItsButtonAndTheBadgeInEveryLanguage) {
    const Ref<Node> button = Ui().node->FindDeep("AiModeBtn");
    ASSERT_TRUE(button);
    const Ref<AiModeHudButton> hud = button->Get<AiModeHudButton>();
    const auto printed = [](const Ref<Label>& label) { return ConvertBox(label->PrintedBox(), label->node, nullptr); };
    for (const bool running : {false, true}) {
        if (running) AiDailyMode::Run();
        for (const bool asleep : {false, true}) {
            if (asleep) Ui().OnClickSleepModeOn();
            for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
                Resize(width, height);
                for (std::size_t i = 0; i < kGameLanguages.size(); ++i) {
                    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(kGameLanguages[i]));
                    hud->Apply(running);
                    RunFrames(2);
                    const std::string where =
                        Format("{0} at {1}x{2}{3}{4}: \"{5}\"", kLanguageCodes[i], width, height, running ? ", on" : "",
                               asleep ? ", asleep" : "", hud->_txt->PlainText());
                    const Rect caption = printed(hud->_txt);
                    const Rect disc = UiElement::Of(button)->WorldBox();
                    EXPECT_LT(caption.Max().y, disc.y)
                        << where << ": the caption's top " << caption.Max().y << " touches the disc's foot " << disc.y;
                    if (hud->_stateBadge && UiElement::Of(hud->_stateBadge->node)->IsVisible()) {
                        EXPECT_FALSE(caption.Overlaps(printed(hud->_stateBadge))) << where;
                    }
                }
            }
            if (asleep) Ui().OnClickSleepModeOff();
            RunFrames(2);
        }
    }
    AiDailyMode::Stop();
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(SystemLanguage::English));
    Resize(1280, 720);
}

}  // namespace
}  // namespace vorlane
