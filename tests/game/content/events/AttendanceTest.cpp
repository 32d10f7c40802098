/*
 * Drives the daily attendance popup during a signed-in guest's battle. A claim is made by calling
 * a slot's click handler directly, and is judged by the account's count, the day's flag, the marks
 * on the slots and the result popup. The fixture puts the account at six claimed days before the
 * slots are built, so day 7 is the open one. The helpers count days from one, the popup's slot
 * list from zero.
 */
#include <gtest/gtest.h>

#include "game/content/events/UIAttendance.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

/// A player in battle with six days of the cycle claimed and today's still open.
class AttendanceTest : public BattleTest {
protected:
    void SetUp() override {
        SignInAsGuest();
        // The count and the flag are set before the slots are built, so whatever a slot reads from
        // the account is already in place.
        Account().AttendanceCount = 6;
        Account().IsAttendance = false;
        UIAttendance::Instance->CreateSlot();
    }

    void Open() {
        player.RunUntil([] { return UiManager::Instance->isReadyOpenPopup; }, 5);
        UiManager::Instance->OpenPopup(UIAttendance::Instance);
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
        ASSERT_TRUE(UIAttendance::Instance->IsOpen());
    }

    // Day 1 is element 0. A day outside the list makes at() throw, which fails the test instead of
    // reading past the end.
    static AttendanceSlot& Day(int day) { return *UIAttendance::Instance->AttendanceSlotList.at(day - 1); }

    static bool Checked(int day) { return Day(day).checkMark->ActiveSelf(); }
    static bool Badged(int day) { return Day(day).notiImage->ActiveSelf(); }
};

TEST_F(AttendanceTest, OnlyTheNextDayClaimsAndOnlyOnceADay) {
    ASSERT_GE(UIAttendance::Instance->AttendanceSlotList.size(), 5U);
    Open();
    player.Run(0.5);
    for (int day = 1; day <= 6; ++day) EXPECT_TRUE(Checked(day) && !Badged(day)) << day;
    EXPECT_TRUE(Badged(7) && !Checked(7));
    EXPECT_FALSE(Badged(8) || Checked(8));
    EXPECT_EQ(Day(7).dayTxt->Text(), "7");
    Shot("attendance-open");

    const std::int64_t dia = Account().Dia;
    Day(8).OnClickSlot();
    Day(3).OnClickSlot();
    EXPECT_EQ(Account().AttendanceCount, 6) << "a future or a past day claims nothing";

    Day(7).OnClickSlot();
    // No frame runs between the two taps, so the once-a-day rule must hold from the claim itself
    // and not from a later refresh.
    Day(7).OnClickSlot();
    player.Run(0.5);
    EXPECT_EQ(Account().AttendanceCount, 7) << "a second tap claims nothing more";
    EXPECT_TRUE(Account().IsAttendance);
    EXPECT_TRUE(Checked(7) && !Badged(7));
    EXPECT_FALSE(Badged(8));
    EXPECT_NE(Day(8).dayTxt->Text().find("Tomorrow"), std::string::npos);
    EXPECT_TRUE(UIItemResultPopup::Instance->IsOpen());
    EXPECT_NE(UIItemResultPopup::Instance->SystemTxt->Text().find("Tomorrow's reward: "), std::string::npos)
        << "the result shows tomorrow's reward";
    Shot("attendance-claimed");
    EXPECT_GT(Account().Dia, dia) << "day 7 pays its reward";

    Day(8).OnClickSlot();
    EXPECT_EQ(Account().AttendanceCount, 7) << "tomorrow's day waits for tomorrow";
}

TEST_F(AttendanceTest, MidnightOpensTheNextDayWithThePopupLeftOpen) {
    Open();
    player.Run(0.5);
    Day(7).OnClickSlot();
    player.Run(0.5);
    // Only the result is closed. The attendance popup stays open, so the new day has to reach
    // slots that nobody reopens.
    UiManager::Instance->ClosePopup(UIItemResultPopup::Instance);
    player.Run(0.5);
    ASSERT_TRUE(UIAttendance::Instance->IsOpen());

    // A span of 24 hours crosses one midnight whatever hour the test starts at, which makes day 8
    // today's.
    PassTime(TimeSpan::FromHours(24));
    player.Run(1);
    EXPECT_FALSE(Account().IsAttendance);
    EXPECT_TRUE(Badged(8));
    EXPECT_EQ(Day(8).dayTxt->Text(), "8");
    Day(8).OnClickSlot();
    player.Run(0.5);
    EXPECT_EQ(Account().AttendanceCount, 8);
}

TEST_F(AttendanceTest, TheFirstOpeningIsLoggedOnceAndTheDaysFitBothScreens) {
    // With 1 as the default, a missing key differs from a stored 0, so the change to 0 below must
    // come from the opening.
    EXPECT_NE(Preferences::GetInt(UIAttendance::KEY_FIRST_ATTENDANCE, 1), 0);
    Open();
    player.Run(0.5);
    EXPECT_EQ(Preferences::GetInt(UIAttendance::KEY_FIRST_ATTENDANCE, 1), 0);
    EXPECT_TRUE(UiPlayer::Sees("Daily Check-in"));
    UiManager::Instance->ClosePopup(UIAttendance::Instance);
    player.Run(0.5);

    Resize(720, 1600);
    SpeakKorean();
    player.Run(0.5);
    Open();
    player.Run(0.5);
    EXPECT_TRUE(UiPlayer::Sees("출석 체크"));
    Shot("attendance-upright-ko");
    Day(7).OnClickSlot();
    player.Run(0.5);
    EXPECT_NE(Day(8).dayTxt->Text().find("내일"), std::string::npos);
    Shot("attendance-claimed-upright-ko");
}

}  // namespace
}  // namespace vorlane
