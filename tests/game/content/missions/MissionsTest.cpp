#include <gmock/gmock.h>

#include "base/Format.h"
#include "game/content/missions/InGameMissionSlot.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/MissionRules.h"
#include "game/content/missions/MissionSlot.h"
#include "game/content/missions/UIMission.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "support/Languages.h"
#include "support/UiTest.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/UiPlayer.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr int kDiamond = 2;
constexpr int kDailyKills = 101;  ///< 500 kills, 100 diamonds, once.
constexpr int kMainKills = 301;   ///< Repeats.
constexpr int kWeeklyKills = 201;

class MissionsTest : public BattleTest {
protected:
    static UIMission& Missions() { return *UIMission::Instance; }

    static std::shared_ptr<QuestInfo> Record(int key) {
        const Tables::Quest* row = Tables::Quest::Get(key);
        return FindRecord(Account().QuestDic[static_cast<QUEST_TYPE>(row->QuestGroupType)], &QuestInfo::questKey, key);
    }

    static Ref<MissionSlot> Row(int key) {
        for (const Ref<MissionSlot>& row : Missions().Missions) {
            if (row->targetQuest->key == key) return row;
        }
        return nullptr;
    }

    static std::int64_t Diamonds() { return static_cast<std::int64_t>(Account().GoodsBalance(kDiamond)); }
};

TEST_F(MissionsTest, TheGoalOfAMissionFollowsItsClaims) {
    Tables::Quest row;
    row.Value = 100;
    row.NextValue = 100;
    const struct {
        std::int64_t count;
        int clears;
        int nextValue;
        int value;
        std::int64_t current, goal;
        bool claimable, finished;
    } cases[] = {
        {350, 0, 100, 100, 100, 100, true, false},
        {350, 3, 100, 100, 350, 400, false, false},
        {-5, 0, 100, 100, 0, 100, false, false},
        {100, 1, 0, 100, 100, 100, false, true},
        {0, 0, 0, 0, 0, 0, false, false},
        {5, 0, 0, 0, 0, 0, false, false},
        {16777216, 0, 0, 16777217, 16777216, 16777217, false, false},
    };
    for (const auto& c : cases) {
        row.Value = c.value;
        row.NextValue = c.nextValue;
        const QuestInfo record{.questKey = 1, .count = c.count, .clearCount = c.clears};
        const MissionProgress progress = MissionRules::Evaluate(row, record);
        EXPECT_EQ(progress.current, c.current) << c.count << " " << c.value;
        EXPECT_EQ(progress.goal, c.goal) << c.count << " " << c.value;
        EXPECT_EQ(progress.Claimable(), c.claimable) << c.count << " " << c.value;
        EXPECT_EQ(progress.finished, c.finished) << c.count << " " << c.value;
    }
}

// Special missions count only from their own guide quest on: until then their tab says which quest opens it and
// keeps the page it was on, also where its handler is called by name; once that quest is claimed it opens.
TEST_F(MissionsTest, TheSpecialTabStaysLockedUntilItsGuideQuest) {
    const auto atQuest = [](int key) {
        Account().isFinishGuideMission = false;
        Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{key, 0, 0})};
        LockContentManager::Instance->ContentLockCheck();
        Settle();
    };
    atQuest(60);
    Open(UIMission::Instance);
    player.Tap("Tabs/Tab3/Lock");
    RunSeconds(0.2);
    EXPECT_TRUE(player.Sees("Special Missions: complete guide mission 560 to unlock."));
    Missions().OnClickTab5();
    EXPECT_EQ(Missions().currentTab, ToInt(MISSION_TYPE::DAILY));

    atQuest(561);
    RunSeconds(3);
    player.Tap("Tabs/Tab3");
    RunFrames(2);
    EXPECT_EQ(Missions().currentTab, ToInt(MISSION_TYPE::SPECIAL));
}

TEST_F(MissionsTest, ClaimAllPaysARepeatableMainMissionForEachGoalItPassed) {
    Tables::Quest& main = *Tables::Quest::Get(kMainKills);
    main.Value = 100;
    main.NextValue = 100;
    Record(kMainKills)->count = 350;
    Record(kDailyKills)->count = 500;
    Open(UIMission::Instance);
    Missions().OnClickTab4();
    RunSeconds(0.3);
    Shot("missions");
    Resize(720, 1600);
    Shot("missions-upright");
    Resize(1280, 720);

    const std::int64_t before = Diamonds();
    // Twice in one frame: one claim-all.
    Missions().AllMissionReward();
    Missions().AllMissionReward();
    ASSERT_TRUE(RunUntil([] { return !Missions().isNetworking; }, 5));
    RunFrames(2);
    EXPECT_EQ(Record(kMainKills)->clearCount, 3);
    EXPECT_EQ(Record(kDailyKills)->clearCount, 1);
    EXPECT_EQ(Diamonds() - before, 3 * 50 + 100 + 0);
    EXPECT_EQ(Row(kMainKills)->MissionProgressTxt->Text(), "350/400");
    EXPECT_EQ(Row(kMainKills)->MissionPercentTxt->Text(), "87%");
    // The selected tab stays selected.
    EXPECT_EQ(Missions().currentTab, 3);
    EXPECT_FALSE(Missions().AllRewardBtn->IsInteractable());
}

// A special bounty repeats as a main mission does: one press leaves no claim button anywhere.
TEST_F(MissionsTest, ClaimAllLeavesNothingToClaim) {
    constexpr int kBounty = 10001;  ///< 300 kills, then 300 more for each claim.
    Record(kBounty)->count = 1000;
    Record(kDailyKills)->count = 500;
    Open(UIMission::Instance);
    RunSeconds(0.3);

    Missions().AllMissionReward();
    ASSERT_TRUE(RunUntil([] { return !Missions().isNetworking; }, 5));
    RunFrames(2);
    EXPECT_EQ(Record(kBounty)->clearCount, 3);
    EXPECT_EQ(Record(kDailyKills)->clearCount, 1);
    EXPECT_TRUE(
        std::ranges::none_of(Missions().Missions, [](const Ref<MissionSlot>& row) { return row->isRewardGet(); }));
    EXPECT_FALSE(UiManager::Instance->MissionNewObj->ActiveSelf());
}

TEST_F(MissionsTest, AClaimIsOnDiskWithItsRewardAndNeverPaysTwice) {
    Record(kDailyKills)->count = 600;
    Open(UIMission::Instance);
    const std::int64_t before = Diamonds();
    Row(kDailyKills)->OnClickReward();
    Row(kDailyKills)->OnClickReward();
    EXPECT_EQ(Diamonds(), before + 100);
    EXPECT_TRUE(Row(kDailyKills)->MissionDoneBtnObj->ActiveSelf());
    EXPECT_EQ(Row(kDailyKills)->MissionProgressTxt->Text(), "500/500");

    KillAndReload();
    EXPECT_EQ(Diamonds(), before + 100);
    EXPECT_EQ(Record(kDailyKills)->clearCount, 1);
}

TEST_F(MissionsTest, DailiesStartOverAtMidnightWhileTheGamePlays) {
    Record(kDailyKills)->count = 500;
    Record(kWeeklyKills)->count = 10;
    Open(UIMission::Instance);
    Row(kDailyKills)->OnClickReward();
    ASSERT_EQ(Record(kDailyKills)->clearCount, 1);

    // From noon to just past midnight, on a Wednesday: the weekly mission keeps its count.
    PassTime(TimeSpan::FromHours(12) + TimeSpan::FromMinutes(1));
    ASSERT_TRUE(RunUntil([] { return Record(kDailyKills)->clearCount == 0; }, 5));
    EXPECT_LT(Record(kDailyKills)->count, 500);
    EXPECT_GE(Record(kWeeklyKills)->count, 10);
    EXPECT_TRUE(Row(kDailyKills)->MissionIngBtnObj->ActiveSelf());
    EXPECT_FALSE(Row(kDailyKills)->isRewardGet());
}

/// Where a label's text is drawn, in pixels, as a player sees it.
Rect PrintedOf(const Ref<Label>& label) {
    for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
        if (sight.node == label->node && sight.printed) return *sight.printed;
    }
    ADD_FAILURE() << label->node->Name() << " is not in sight";
    return {};
}

TEST_F(MissionsTest, EachTabsHeadingStandsClearOfItsDescriptionInEveryLanguageAndBothShapes) {
    using enum SystemLanguage;
    Open(UIMission::Instance);
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
            Resize(width, height);
            for (const auto tab :
                 {&UIMission::OnClickTab1, &UIMission::OnClickTab2, &UIMission::OnClickTab4, &UIMission::OnClickTab5}) {
                (Missions().*tab)();
                RunFrames(1);
                const Rect heading = PrintedOf(Missions().missionTypeText);
                const Rect description = PrintedOf(Missions().missionDeco);
                const std::string where = Format("{0} {1}x{2} \"{3}\"", static_cast<int>(language), width, height,
                                                 Missions().missionTypeText->Text());
                // A word's width apart at the least, or the two read as one line.
                EXPECT_GE(description.Min().x - heading.Max().x, 8 * UiScreen::PixelsPerUnit()) << where;
                EXPECT_GE(ShownFontSize(*Missions().missionTypeText), kSmallestShownFont) << where;
            }
        }
    }
    Resize(1280, 720);
}

}  // namespace
}  // namespace vorlane

namespace vorlane {
namespace {

/// The missions' window with no battle behind it, whose loot would change the balances that a claim pays into.
class MissionClaimKillTest : public UiTest {
protected:
    static UIMission& Missions() { return *UIMission::Instance; }
    static std::shared_ptr<QuestInfo> Record(int key) {
        const Tables::Quest* row = Tables::Quest::Get(key);
        return FindRecord(Account().QuestDic[static_cast<QUEST_TYPE>(row->QuestGroupType)], &QuestInfo::questKey, key);
    }
    static std::int64_t Diamonds() { return static_cast<std::int64_t>(Account().GoodsBalance(kDiamond)); }
};

// One press of claim-all pays several missions, one of them three times over: a kill at any file operation of it keeps
// every claim with its reward, or none.
TEST_F(MissionClaimKillTest, AKillAtAnyMomentOfAClaimAllKeepsEveryClaimWithItsReward) {
    static constexpr int kBounty = 10001;  ///< 300 kills, then 300 more for each claim.
    SweepKills(
        "a claim of all missions",
        [] {
            for (const auto& [key, count] : {std::pair{kBounty, 1000}, std::pair{kDailyKills, 500}}) {
                Record(key)->count = count;
                Record(key)->clearCount = 0;
            }
            if (Missions().IsOpen()) Ui().ClosePopup(UIMission::Instance);
            Open(UIMission::Instance);
            RunSeconds(0.3);
        },
        [] {
            Missions().AllMissionReward();
            // The press claims at the next frame.
            RunFrames(2);
            ASSERT_TRUE(RunUntil([] { return !Missions().isNetworking; }, 5));
        },
        [] {
            return std::vector<std::int64_t>{Diamonds(), Record(kBounty)->clearCount, Record(kDailyKills)->clearCount};
        });
}

class MissionWidgetTest : public BareBattleTest {
protected:
    static Ref<InGameMissionSlot> Widget() { return UIMission::Instance->ingameNomalMissionSlot; }
};

TEST_F(MissionWidgetTest, PastTheGuideTheHudShowsASpecialMissionAndItsTapClaimsItOnce) {
    constexpr int kSpecialKills = 10001;  ///< 300 kills, again and again.
    PassGuide();
    EnterBattle();
    const auto record = FindRecord(Account().QuestDic[QUEST_TYPE::KILL_MONSTER], &QuestInfo::questKey, kSpecialKills);
    record->count = 300;
    Widget()->SortiongList();
    ASSERT_TRUE(Widget()->node->ActiveInHierarchy());
    EXPECT_EQ(Widget()->targetQuest->key, kSpecialKills);
    EXPECT_TRUE(Widget()->isComplete);
    // Past the guide, the widget takes the guide's place at the top of the corner.
    EXPECT_EQ(Widget()->node->LocalPosition().y, 0);
    Shot("mission-widget");

    // A tap on the small widget only opens it; on the full one it claims, once.
    Widget()->OnClickFullSizeToSmallSize();
    Widget()->OnClickReward();
    EXPECT_EQ(record->clearCount, 0);
    Widget()->OnClickReward();
    Widget()->OnClickReward();
    EXPECT_EQ(record->clearCount, 1);
    EXPECT_FALSE(Widget()->isComplete);
}

}  // namespace
}  // namespace vorlane
