#include <gmock/gmock.h>

#include <cmath>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "base/Format.h"
#include "engine/Missing.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Texture.h"
#include "game/content/hero/UISkill.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/NpcBreathTexture.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/missions/UIOpenContent.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "support/Languages.h"
#include "widgets/Atlas.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"
#include "widgets/UiPainter.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

class GuideNpcTalkTest : public BareBattleTest {
protected:
    // Past the guide, whose own quests would queue talks of their own.
    GuideNpcTalkTest() {
        PassGuide();
        EnterBattle();
        GuideNpcTalk::Enabled = true;
        GuideNpcTalk::Boot();
    }

    static Ref<GuideNpcTalk> Overlay() {
        return InGameUi::SystemLayer->Find("GuideNpcTalk")
                   ? InGameUi::SystemLayer->Find("GuideNpcTalk")->Get<GuideNpcTalk>()
                   : nullptr;
    }
    static std::string Shown() { return Overlay()->TextLabel->Text(); }

    static bool WaitForTalk(double seconds = 15) {
        return RunUntil([] { return GuideNpcTalk::IsOpen(); }, seconds);
    }
    static bool WaitForQuiet(double seconds = 5) {
        return RunUntil([] { return !GuideNpcTalk::IsOpen(); }, seconds);
    }
    static std::vector<std::string> QueuedIds() {
        std::vector<std::string> ids;
        for (const auto& item : GuideNpcTalk::Queue()) ids.push_back(item.id);
        return ids;
    }
};

TEST_F(GuideNpcTalkTest, AnOpenedContentIsAnnouncedOnceAfterItsBanner) {
    GuideNpcTalk::OnUnlocked({"OpenMission", "NoSuchContent", ""});
    EXPECT_THAT(QueuedIds(), testing::ElementsAre("UOpenMission"));
    // Nothing starts while the banner shows its icons.
    RunSeconds(4);
    EXPECT_FALSE(GuideNpcTalk::IsOpen());
    ASSERT_TRUE(WaitForTalk());

    // The line types itself out, and a tap completes it.
    const std::string line = "Missions are unlocked! Clear daily and weekly missions for lots of rewards.";
    RunSeconds(0.4);
    EXPECT_FALSE(Shown().empty());
    EXPECT_LT(Shown().size(), line.size());
    EXPECT_TRUE(Overlay()->Body->Talking);
    Shot("guide-talk");
    // A tap on the line itself, then on its arrow, as a player taps.
    player.Tap(Overlay()->TextLabel->node->Path());
    EXPECT_EQ(Shown(), line);
    EXPECT_FALSE(Overlay()->Body->Talking);
    player.Tap(Overlay()->NextHint->Path());
    ASSERT_TRUE(WaitForQuiet());
    EXPECT_TRUE(GuideNpcTalk::Seen("UOpenMission"));

    // Seen, it never comes again.
    GuideNpcTalk::OnUnlocked({"OpenMission"});
    EXPECT_TRUE(GuideNpcTalk::Queue().empty());
}

TEST_F(GuideNpcTalkTest, ANoticeBoardHoldsTheTalkUntilAToastOrThePlayerClosesIt) {
    UISystem& system = *UISystem::Instance;
    system.SystemNoticeObj = system.node->AddChild("SystemNotice");
    GuideNpcTalk::OnUnlocked({"OpenMission"});
    RunSeconds(8);
    EXPECT_FALSE(GuideNpcTalk::IsOpen()) << "the board is open";
    system.SetMsg("a toast");
    EXPECT_FALSE(system.SystemNoticeObj->ActiveSelf()) << "a toast hides the board";
    EXPECT_TRUE(WaitForTalk());
}

/// A new player in the guide's chain, on the quest that `key` names, with the field frozen.
constexpr int kChapterFour = 1040101;
constexpr int kChapterSix = 1060101;

class GuideClaimTest : public BareBattleTest {
protected:
    static UIGuideMisstion& Guide() { return *UIGuideMisstion::Instance; }

    static void StartAt(int key) {
        Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{key, 0, 0})};
        EnterBattle();
        Session().SetGameSpeed(0);
        GuideNpcTalk::Enabled = true;
        GuideNpcTalk::Boot();
    }
    /// Completes the quest as its goal would, and taps its slot.
    static void CompleteAndClaim() {
        const Tables::GuideQuest& row = *Guide().targetQuestTb;
        Guide().targetQuestInfo->count = Guide().CurrentGoal();
        Guide().UpdateGuideMissionCount(static_cast<GUIDE_MISSION_TYPE>(row.GuideQuestType[0]), row.GuideQuestType[1],
                                        0);
        ASSERT_TRUE(Guide().isComplete);
        Guide().OnClickSlot();
        ASSERT_TRUE(RunUntil([] { return !Guide().isNetwarking; }, 5));
    }
    static std::string Shown() {
        return InGameUi::SystemLayer->Find("GuideNpcTalk")->Get<GuideNpcTalk>()->TextLabel->Text();
    }
};

TEST_F(GuideClaimTest, AClaimLiftsItsLockShowsItsBannerAndThenTheGuideSpeaksOnceTypingAndBreathing) {
    StartAt(50);
    ASSERT_FALSE(LockContentManager::IsContentOpen("OpenMission"));
    CompleteAndClaim();
    EXPECT_TRUE(LockContentManager::IsContentOpen("OpenMission"));
    ASSERT_TRUE(UIOpenContent::Instance);
    const std::vector<Ref<Label>> banner = UIOpenContent::Instance->grid->node->GetAllInChildren<Label>();
    EXPECT_TRUE(std::ranges::any_of(
        banner, [](const Ref<Label>& label) { return label->Text().find("Missions") != std::string::npos; }))
        << "the banner names what opened: " << (banner.empty() ? std::string("none") : banner.front()->Text());
    EXPECT_FALSE(GuideNpcTalk::IsOpen()) << "the guide waits for the banner";

    ASSERT_TRUE(RunUntil([] { return GuideNpcTalk::IsOpen(); }, 15));
    const Ref<GuideNpcTalk> talk = InGameUi::SystemLayer->Find("GuideNpcTalk")->Get<GuideNpcTalk>();
    const std::string line = "Missions are unlocked! Clear daily and weekly missions for lots of rewards.";
    RunSeconds(0.4);
    EXPECT_FALSE(Shown().empty());
    EXPECT_LT(Shown().size(), line.size()) << "the line types itself out";
    EXPECT_TRUE(talk->Body->Talking);
    const float breath = talk->Body->Breath;
    RunSeconds(0.8);
    EXPECT_NE(talk->Body->Breath, breath) << "the guide breathes as it talks";
    talk->OnTap();
    EXPECT_EQ(Shown(), line);
    talk->OnTap();
    ASSERT_TRUE(RunUntil([] { return !GuideNpcTalk::IsOpen(); }, 5));

    // Once: the same opening, announced again, says nothing more.
    GuideNpcTalk::OnUnlocked({"OpenMission"});
    RunSeconds(8);
    EXPECT_FALSE(GuideNpcTalk::IsOpen());
}

TEST_F(GuideClaimTest, UprightTheTalkRisesAboveAnArrowThatPointsIntoTheDock) {
    StartAt(25);
    Resize(720, 1600);
    ASSERT_TRUE(RunUntil([] { return GuideNpcTalk::IsOpen(); }, 20));
    RunSeconds(0.5);
    const Ref<Node> arrow = UiManager::Instance->guideMissionArrowObj;
    ASSERT_TRUE(arrow && arrow->ActiveInHierarchy()) << "quest 25 points at the upgrade button in the dock";
    const Ref<GuideNpcTalk> talk = InGameUi::SystemLayer->Find("GuideNpcTalk")->Get<GuideNpcTalk>();
    const Rect frame = UiElement::Of(talk->TextLabel->node->Parent())->WorldBox();
    EXPECT_GT(frame.y, arrow->Position().y) << "the talk's frame stands above the arrow";

    // Lying, the dock is beside the talk, which stays at the foot of the screen.
    Resize(1280, 720);
    RunSeconds(0.5);
    const Rect lying = UiElement::Of(talk->TextLabel->node->Parent())->WorldBox();
    EXPECT_LT(lying.y, -UiScreen::Size().y / 2 + 40);
}

TEST_F(GuideClaimTest, TheArrowToTheMenuBobsClearOfTheGoodsAboveItBothWays) {
    StartAt(22);  // the shop, which the menu leads to
    const Ref<Node> arrow = UiManager::Instance->menuArrowObj;
    const Ref<Node> menu = arrow->Parent();
    for (const Vec2 size : {Vec2(1280, 720), Vec2(720, 1280), Vec2(768, 1024)}) {
        Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        ASSERT_TRUE(RunUntil([&] { return arrow->ActiveInHierarchy(); }, 10)) << size.x;
        const Rect button = UiElement::Of(menu)->WorldBox();
        std::vector<Rect> goods;
        for (const char* amount : {"Puri/Amount", "Dia/Amount", "Gold/Amount"}) {
            if (const Ref<Node> label = UiManager::Instance->RightUpObj->Find(amount)) {
                goods.push_back(label->Get<Label>()->WorldBox());
            }
        }
        ASSERT_FALSE(goods.empty());
        // Through a whole bob, up and down.
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames(1);
            const Rect icon = UiElement::Of(arrow->Find("Icon"))->WorldBox();
            for (const Rect& amount : goods) EXPECT_FALSE(icon.Overlaps(amount)) << size.x << " frame " << frame;
            EXPECT_TRUE(icon.Overlaps(button)) << size.x << ": it points at the menu's button";
        }
    }
}

// The bosses' window opens at quest 211, and each of its bosses' tabs by the chapter of the best stage. The banner
// names a boss once the player can fight it: at the claim those whose tabs are open, and each of the others when the
// best stage reaches its chapter.
TEST_F(GuideClaimTest, TheBannerNamesAChallengeBossOnceItsTabIsOpen) {
    const auto named = [] {
        std::vector<std::string> names;
        for (const Ref<Label>& name : UIOpenContent::Instance->grid->node->GetAllInChildren<Label>()) {
            names.push_back(name->Text());
        }
        return names;
    };
    ASSERT_EQ(Tables::Stage::Get(kChapterFour)->Chapter, 4);
    ASSERT_EQ(Tables::Stage::Get(kChapterSix)->Chapter, 6);
    Account().SetBestStage(1010101);
    StartAt(211);
    CompleteAndClaim();
    RunSeconds(0.2);
    EXPECT_THAT(named(), testing::ElementsAre("Challenge Bosses", "Ifrit the Unchained"));
    RunSeconds(UIOpenContent::kEntrySeconds + UIOpenContent::kFadeSeconds);
    ASSERT_TRUE(UIOpenContent::Instance->grid->Cells().empty());

    const struct {
        int bestStage;
        std::vector<std::string> news;
    } steps[] = {{kChapterFour, {"Leviathan"}},
                 {kChapterFour + 1, {}},
                 {kChapterSix, {"Gorm the Mountain", "The Nightmare", "Stormwing"}}};
    Resize(720, 1600);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.bestStage);
        Account().SetBestStage(step.bestStage);
        RunUntil([&] { return !named().empty(); }, 2);
        EXPECT_EQ(named(), step.news);
        RunSeconds(UIOpenContent::kEntrySeconds + UIOpenContent::kFadeSeconds);
    }
}

TEST_F(GuideClaimTest, ManyContentsOpenedByOneClaimWrapIntoLinesThatFitEitherWayUp) {
    const auto fits = [](const char* when) {
        const Rect screen = UiScreen::Box();
        const std::vector<Ref<Label>> names = UIOpenContent::Instance->grid->node->GetAllInChildren<Label>();
        ASSERT_FALSE(names.empty()) << when;
        std::vector<Rect> boxes;
        for (const Ref<Label>& name : names) {
            const Rect box = name->WorldBox();
            EXPECT_GE(box.x, screen.x) << when << ": " << name->Text();
            EXPECT_LE(box.Max().x, screen.Max().x) << when << ": " << name->Text();
            EXPECT_GE(box.y, screen.y) << when << ": " << name->Text();
            EXPECT_GE(ShownFontSize(*name), kSmallestShownFont) << when << ": " << name->Text();
            EXPECT_FALSE(name->IsCut()) << when << ": " << name->Text();
            for (const Rect& other : boxes) EXPECT_FALSE(box.Overlaps(other)) << when << ": " << name->Text();
            boxes.push_back(box);
        }
    };

    // Quest 211 opens the challenge bosses' window with its five bosses: six at once, for a player whose best stage
    // is in chapter 6, where every boss's tab is open.
    Account().SetBestStage(kChapterSix);
    StartAt(211);
    CompleteAndClaim();
    RunSeconds(0.2);
    ASSERT_EQ(UIOpenContent::Instance->grid->Cells().size(), 6U);
    fits("lying");
    Shot("open_content_six");
    Resize(720, 1600);
    RunSeconds(0.2);
    fits("upright");
    Shot("open_content_six_upright");

    // Every content of the game at once, in every language: what one page has no room for comes as the next page,
    // once this one has gone.
    RunSeconds(UIOpenContent::kEntrySeconds + 0.5f);
    std::vector<std::string> every;
    for (const Tables::Manager& row : Tables::Manager::data()) every.push_back(row.key);
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        Utility::langForNotice = Utility::GetLangForNotice();
        for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1600}}) {
            Resize(width, height);
            const std::string when = Format("every, language {0}, {1}x{2}", static_cast<int>(language), width, height);
            UIOpenContent::Instance->SetContentIconData(every);
            UIOpenContent::Instance->PopupOpen();
            std::size_t named = 0;
            for (int page = 0; named < every.size() && page < 5; ++page) {
                RunSeconds(0.2f);
                named += UIOpenContent::Instance->grid->Cells().size();
                fits(when.c_str());
                RunSeconds(UIOpenContent::kEntrySeconds);
            }
            EXPECT_EQ(named, every.size()) << when;
            RunSeconds(UIOpenContent::kEntrySeconds);
            EXPECT_TRUE(UIOpenContent::Instance->grid->Cells().empty()) << when;
        }
    }
}

// A tap on the widget's reward is a tap on the widget, which claims: upright on the small one, lying on the full one.
TEST_F(GuideClaimTest, ATapOnTheWidgetsRewardClaimsTheQuestInEitherShape) {
    // The guide keeps quiet here: its talk would lie over the widget.
    Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{1, 0, 0})};
    EnterBattle();
    Session().SetGameSpeed(0);
    int quest = 1;
    for (const auto& [width, height, reward] :
         {std::tuple{720, 1600, "GuideMissionSlot/SmallSlot/SmallSlotBg/Reward"},
          std::tuple{1280, 720, "GuideMissionSlot/FullSlot/MissionSlotBg/Reward"}}) {
        Resize(width, height);
        RunSeconds(0.5);
        const Tables::GuideQuest& row = *Guide().targetQuestTb;
        ASSERT_EQ(row.key, quest);
        Guide().targetQuestInfo->count = Guide().CurrentGoal();
        Guide().UpdateGuideMissionCount(static_cast<GUIDE_MISSION_TYPE>(row.GuideQuestType[0]), row.GuideQuestType[1],
                                        0);
        ASSERT_TRUE(Guide().isComplete);
        // Lying, the slot shows at full size while something happens, as a quest done.
        if (width > height) Guide().OnClickSmallSizeToFullSize();
        Settle();
        player.Tap(reward);
        ASSERT_TRUE(RunUntil([] { return !Guide().isNetwarking; }, 5));
        EXPECT_EQ(Guide().targetQuestTb->key, ++quest) << width << "x" << height;
    }
}

TEST_F(GuideClaimTest, ASkillSlotOpenedByAClaimShowsEmptyWhereItsPadlockWas) {
    StartAt(42);
    const Ref<Label> slot3 = UiManager::Instance->m_SkillTimerText[2];
    EXPECT_EQ(slot3->Text(), "") << "a shut slot shows its padlock alone";
    EXPECT_EQ(UiManager::Instance->m_SkillTimerText[0]->Text(), "Empty");
    CompleteAndClaim();
    EXPECT_TRUE(LockContentManager::IsContentOpen("OpenSkillSlot_3"));
    EXPECT_EQ(slot3->Text(), "Empty");
}

TEST_F(GuideClaimTest, ALockedButtonTappedSaysWhatOpensItAndAHiddenEntryStaysHiddenWhenItsLockGoes) {
    StartAt(30);
    for (const char* key : {"OpenSkillSlot_3", "OpenArena"}) {
        const std::vector<Ref<LockBtn>>& locks = LockContentManager::Instance->LockBtnList;
        const auto lock = std::ranges::find(locks, std::string_view(key), [](const Ref<LockBtn>& l) {
            return l ? std::string_view(l->key) : std::string_view();
        });
        ASSERT_NE(lock, locks.end()) << key;
        if (std::string_view(key) == "OpenArena") UiManager::Instance->OnClickMenuPop();
        Settle();
        player.Tap((*lock)->node->Path());
        const std::string said = UISystem::Instance->MsgTxt->Text();
        EXPECT_FALSE(LockContentManager::LockTxt(key).empty()) << key;
        EXPECT_NE(said.find(LockContentManager::LockTxt(key)), std::string::npos) << key << ": " << said;
    }

    // An entry that is hidden, as one that the operator's tuning keeps from the player, stays hidden whatever its
    // lock says.
    const Ref<Node> ranking = InGameUi::Root->FindDeep("sub_menu(Ranking)");
    ASSERT_TRUE(ranking);
    ranking->SetActive(false);
    for (const Ref<LockBtn>& lock : LockContentManager::Instance->LockBtnList) {
        if (lock) lock->Open("OpenRanking");
    }
    EXPECT_FALSE(ranking->ActiveSelf());
}

TEST_F(GuideNpcTalkTest, LinesTypeAtTheirPaceAndColourTagsCostNothing) {
    GuideNpcTalk::OnUnlocked({"OpenArena"});
    ASSERT_TRUE(WaitForTalk());
    const Ref<GuideNpcTalk> talk = Overlay();
    GuideNpcTalk::Item item = *talk->Current();
    item.lines = {{"", "[ffd24a]Hi[-], you."}};
    item.textPrefix = "NoSuchText";
    talk->Begin(item);
    // 0.15 s before the first character, then one delay a character.
    RunSeconds(0.16);
    EXPECT_EQ(talk->TextLabel->Text(), "[ffd24a]H");
    RunSeconds(talk->CharDelay * 2);
    EXPECT_EQ(talk->TextLabel->Text(), "[ffd24a]Hi[-],");
    // A comma holds for three delays.
    RunSeconds(talk->CharDelay * 2);
    EXPECT_EQ(talk->TextLabel->Text(), "[ffd24a]Hi[-],");
    RunSeconds(talk->CharDelay * 6);
    EXPECT_EQ(talk->TextLabel->Text(), "[ffd24a]Hi[-], you.");

    // The back key finishes the talk, and it is seen.
    EXPECT_TRUE(GuideNpcTalk::ConsumeBack());
    EXPECT_TRUE(GuideNpcTalk::Seen("UOpenArena"));
    EXPECT_TRUE(WaitForQuiet());
    EXPECT_FALSE(GuideNpcTalk::ConsumeBack());
    // A line whose key names no row shows its own wording, and is reported.
    EXPECT_EQ(Missing::Take(), std::vector<std::string>{"text \"NoSuchText_1\""});
}

TEST_F(GuideNpcTalkTest, AScreenSpeaksAfterStayingOnTopAndAKoreanPlayerReadsKorean) {
    SpeakKorean();
    Open(UISkill::Instance);
    ASSERT_TRUE(WaitForTalk(5));
    RunSeconds(4);
    Overlay()->EndTyping();
    EXPECT_EQ(Shown(), "스킬은 1·2·3번 세트로 나눠 저장할 수 있어요. 세트마다 용병·펫 구성도 따로 기억해요.");
    Shot("guide-talk-ko");
    Resize(720, 1600);
    RunFrames(2);
    Shot("guide-talk-ko-upright");
    Resize(1280, 720);
    // Skipped, it is seen; the screen opened again says nothing.
    Overlay()->Finish();
    ASSERT_TRUE(WaitForQuiet());
    Ui().CloseAllPopup();
    Settle();
    Open(UISkill::Instance);
    RunSeconds(2);
    EXPECT_FALSE(GuideNpcTalk::IsOpen());
}

TEST_F(GuideNpcTalkTest, AnAbortedTalkIsNotSeenAndComesBack) {
    GuideNpcTalk::OnUnlocked({"OpenCollection"});
    ASSERT_TRUE(WaitForTalk());
    Overlay()->Abort(true);
    EXPECT_FALSE(GuideNpcTalk::Seen("UOpenCollection"));
    EXPECT_THAT(QueuedIds(), testing::ElementsAre("UOpenCollection"));
    ASSERT_TRUE(WaitForTalk());
}

TEST_F(GuideNpcTalkTest, ADebtBriefingQueuedTwiceTellsTheLatestDebt) {
    GuideNpcTalk::OnDebtBriefing("inc1", "Gold 100", true, "");
    GuideNpcTalk::OnDebtBriefing("inc1", "Gold 40", true, "");
    ASSERT_EQ(GuideNpcTalk::Queue().size(), 1u);
    EXPECT_EQ(GuideNpcTalk::Queue().front().debts, "Gold 40");
    EXPECT_EQ(GuideNpcTalk::Queue().front().textPrefix, "GuideNpc_DebtBrief");
    GuideNpcTalk::OnDebtBriefing("inc2", "Gold 5", false, "");
    GuideNpcTalk::OnDebtBriefing("inc3", "Gold 5", true, "30%");
    EXPECT_EQ(GuideNpcTalk::Queue()[1].textPrefix, "GuideNpc_DebtBriefNoRw");
    EXPECT_EQ(GuideNpcTalk::Queue()[2].lines.size(), 5u);

    ASSERT_TRUE(WaitForTalk());
    // Each line: a tap completes it, the next moves on.
    for (int tap = 0; tap < 4; ++tap) Overlay()->OnTap();
    Overlay()->EndTyping();
    EXPECT_EQ(Shown(), "Here's what will be recovered: Gold 40");

    // Another user's queue starts empty, and his records are his own.
    Overlay()->Finish();
    Account().UserID = "someone-else";
    RunSeconds(1);
    EXPECT_TRUE(GuideNpcTalk::Queue().empty());
    EXPECT_FALSE(GuideNpcTalk::Seen("DB_inc1"));
}

TEST_F(GuideNpcTalkTest, ANicknameWithBracketsCannotOpenColourTags) {
    Account().NickName = " [ff0000]Red ";
    EXPECT_TRUE(GuideNpcTalk::Named());
    EXPECT_EQ(GuideNpcTalk::CallName(), "[71F33E](ff0000)Red[-]");
    Account().NickName = GuideNpcTalk::DEFAULT_NICK;
    EXPECT_FALSE(GuideNpcTalk::Named());
    EXPECT_EQ(GuideNpcTalk::CallName(), "Vorlane");
}

// The portrait keeps its grid's points from frame to frame: each pose, and each new size, paints the grid that a
// portrait painted afresh in that pose paints.
TEST_F(GuideNpcTalkTest, APortraitPaintsTheGridOfItsPoseAndSizeAsAFreshOneDoes) {
    GuideNpcTalk::OnUnlocked({"OpenArena"});
    ASSERT_TRUE(WaitForTalk());
    const Ref<NpcBreathTexture> body = Overlay()->Body;
    const auto painted = [](NpcBreathTexture& portrait) {
        DrawList2D list;
        UiPainter painter(list, {640, 360}, {1, 0}, {0, 1}, 1);
        portrait.Draw(painter);
        std::vector<Vec2> places;
        for (const DrawList2D::PackedVertex& vertex : list.Vertices()) places.push_back(vertex.corner.position);
        return places;
    };
    // A portrait made for each reading, in the body's shape and pose.
    const auto freshlyPainted = [&] {
        const Ref<NpcBreathTexture> fresh = body->node->Parent()->AddChild("Fresh")->Add<NpcBreathTexture>();
        fresh->SetSprite("npc_guide_stand");
        fresh->SetSize(body->Size());
        fresh->Breath = body->Breath;
        fresh->ChestCenter = body->ChestCenter;
        fresh->ChestRadius = body->ChestRadius;
        fresh->UpperFrom = body->UpperFrom;
        fresh->UpperFull = body->UpperFull;
        fresh->FixedBelow = body->FixedBelow;
        fresh->ChestRise = body->ChestRise;
        const std::vector<Vec2> places = painted(*fresh);
        fresh->node->Destroy();
        return places;
    };
    std::vector<std::vector<Vec2>> poses;
    for (const float breath : {0.0f, 1.0f, 0.4f, 1.0f}) {
        body->Breath = breath;
        poses.push_back(painted(*body));
        ASSERT_FALSE(poses.back().empty()) << "the portrait paints nothing";
        EXPECT_EQ(poses.back(), freshlyPainted()) << "breath " << breath;
    }
    EXPECT_NE(poses[0], poses[1]) << "a full breath moves nothing";
    body->SetSize({240, 240});
    const std::vector<Vec2> smaller = painted(*body);
    EXPECT_EQ(smaller, freshlyPainted());
    EXPECT_NE(smaller, poses[3]);
    body->ChestRise = 0.03f;
    const std::vector<Vec2> higher = painted(*body);
    EXPECT_EQ(higher, freshlyPainted()) << "a new shape of the breath";
}

// A quad of the grid whose texels, and those that the filter blends in around them, are all clear paints nothing in any
// pose, and is left out; every other one is painted, whatever its pose.
TEST_F(GuideNpcTalkTest, APortraitLeavesOutTheQuadsThatReadOnlyClearTexelsAndPaintsEveryOther) {
    GuideNpcTalk::OnUnlocked({"OpenArena"});
    ASSERT_TRUE(WaitForTalk());
    const Ref<NpcBreathTexture> body = Overlay()->Body;
    const AtlasSprite* sprite = body->Shown();
    ASSERT_NE(sprite, nullptr);
    const Texture& page = *sprite->Page();
    const Rect uv = sprite->Uv();
    const int columns = body->GridX, rows = body->GridY;
    // Whether a texel within two of the quad's own on the page adds anything: its alpha, or for a premultiplied picture
    // any of its levels.
    const auto shows = [&](int column, int row) {
        const auto span = [](float from, float to, int size) {
            return std::pair(std::max(static_cast<int>(std::floor(from * size)) - 2, 0),
                             std::min(static_cast<int>(std::ceil(to * size)) + 2, size));
        };
        const auto [left, right] =
            span(uv.x + uv.width * column / columns, uv.x + uv.width * (column + 1) / columns, page.Width());
        const auto [bottom, top] =
            span(uv.y + uv.height * row / rows, uv.y + uv.height * (row + 1) / rows, page.Height());
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) {
                const Color32 texel = page.GetPixel(x, y);
                if (texel.a != 0 || (page.premultiplied && (texel.r != 0 || texel.g != 0 || texel.b != 0))) return true;
            }
        }
        return false;
    };
    for (const float breath : {0.0f, 0.6f, 1.0f}) {
        body->Breath = breath;
        DrawList2D list;
        UiPainter painter(list, {640, 360}, {1, 0}, {0, 1}, 1);
        body->Draw(painter);
        // Each quad painted, by the grid's place of its texels' lowest corner.
        std::set<std::pair<int, int>> painted;
        const auto vertices = list.Vertices();
        for (std::size_t at = 0; at < vertices.size(); ++at) {
            const Vec2 texel = vertices[at].corner.uv;
            const int column = static_cast<int>(std::nearbyint((texel.x - uv.x) / uv.width * columns));
            const int row = static_cast<int>(std::nearbyint((texel.y - uv.y) / uv.height * rows));
            if (column < columns && row < rows) painted.emplace(column, row);
        }
        int shown = 0;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const bool visible = shows(column, row);
                shown += visible;
                if (visible) EXPECT_TRUE(painted.contains({column, row})) << column << ", " << row << " left out";
            }
        }
        EXPECT_LT(shown, columns * rows) << "the picture has no clear quad to leave out";
        EXPECT_LE(std::ssize(list.Indices()), 6 * shown) << "a clear quad painted, breath " << breath;
    }
}

TEST(NpcBreathTextureTest, TheChestRisesAndTheFeetStayWhereTheyAre) {
    NpcBreathTexture body;
    body.Breath = 1;
    EXPECT_EQ(body.OffsetAt(0.5f, 0.1f), Vec2(0, 0));
    // Inhaling over 40 % of the period, then exhaling.
    body.Advance(3.8f * 0.4f);
    EXPECT_FLOAT_EQ(body.Breath, 1);
    body.Advance(3.8f * 0.3f);
    EXPECT_FLOAT_EQ(body.Breath, 0.5f);
    EXPECT_FLOAT_EQ(NpcBreathTexture::Smooth(2), 1);
    EXPECT_FLOAT_EQ(NpcBreathTexture::Smooth(-1), 0);
}

// The breath moves points by whole quarters of a unit, so that a pose that moves the head by a fraction of a pixel
// leaves its triangles, and the layer's cells under them, as they were; the chest still rises with every breath.
TEST(NpcBreathTextureTest, APoseMovesPointsByWholeQuartersOfAUnit) {
    NpcBreathTexture body;
    body.SetSize({320, 320});
    const Vec2 points[] = {{0.5f, 0.9f}, {0.52f, 0.58f}, {0.3f, 0.7f}, {0.8f, 0.5f}};
    std::vector<Vec2> before;
    body.Breath = 0.5f;
    for (const Vec2 point : points) before.push_back(body.OffsetAt(point.x, point.y));
    body.Breath = 0.51f;
    for (std::size_t i = 0; i < std::size(points); ++i) {
        const Vec2 offset = body.OffsetAt(points[i].x, points[i].y);
        EXPECT_EQ(offset.x * 4, std::nearbyint(offset.x * 4)) << i;
        EXPECT_EQ(offset.y * 4, std::nearbyint(offset.y * 4)) << i;
    }
    EXPECT_EQ(body.OffsetAt(0.5f, 0.9f), before[0]) << "the head moved for a hundredth of a breath";
    body.Breath = 1;
    EXPECT_GE(body.OffsetAt(0.52f, 0.58f).y, 3.5f) << "the chest no longer rises";
    EXPECT_GE(body.OffsetAt(0.5f, 0.9f).y, 1.5f) << "the upper body no longer rises";
}

}  // namespace
}  // namespace vorlane
