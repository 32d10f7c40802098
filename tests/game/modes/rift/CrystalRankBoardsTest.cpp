#include <gtest/gtest.h>

#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalRankBoards.h"
#include "platform/Files.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

/// The boards of past rift days, read once for the day they belong to.
class CrystalRankBoardsTest : public GameTest {
protected:
    void SetUp() override { SignInAsGuest(); }

    /// Yesterday's weekday, which the board of that day stands for.
    static int Yesterday() { return CrystalCycle::DowOfDayN(CrystalRankBoards::TodayN() - 1); }

    static void Publish(std::int64_t day, const std::string& nick) {
        Cloud::Client().OperatorSet(
            "crystalRankDow/" + std::to_string(Yesterday()),
            Json::Object({{"sid", "D" + std::to_string(day)},
                          {"rows", Json::Array({Json::Object({{"u", "x"}, {"n", nick}, {"s", 500}, {"d", 0}})})}}));
    }

    const CrystalRankBoards::View* Ask(bool& noRecord) {
        const CrystalRankBoards::View* view = CrystalRankBoards::GetForTab(Yesterday(), noRecord);
        RunUntil([] { return false; }, 1);
        return view;
    }
};

TEST_F(CrystalRankBoardsTest, ABoardOfAnotherDayIsShownAsNoRecordAndNeverFiledAsTheExpectedOne) {
    // Yesterday's node still holds the board of a week before: the server has not published yet.
    const std::int64_t expected = CrystalRankBoards::ExpectedN(Yesterday());
    Publish(expected - 7, "Stale");
    bool noRecord = false;
    Ask(noRecord);
    EXPECT_EQ(Ask(noRecord), nullptr);
    EXPECT_TRUE(noRecord);
    EXPECT_FALSE(Files::Exists(CrystalRankBoards::FilePath(Yesterday()))) << "nothing pinned for the week";
    EXPECT_EQ(CrystalRankBoards::KillForTab(Yesterday()), nullptr) << "no kill before its board";

    // Published now, and asked again once the wait is over.
    Publish(expected, "Fresh");
    EXPECT_EQ(Ask(noRecord), nullptr) << "not before the wait";
    clock.AdvanceSeconds(CrystalRankBoards::RETRY_AFTER_FAIL_SEC + 1);
    Ask(noRecord);
    const CrystalRankBoards::View* view = Ask(noRecord);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(noRecord);
    EXPECT_EQ((*view)[0]->xbase->NickName, "Fresh");
    EXPECT_DOUBLE_EQ((*view)[0]->scoreD, 500) << "a row without damage shows its score";
    EXPECT_TRUE(Files::Exists(CrystalRankBoards::FilePath(Yesterday())));
}

}  // namespace
}  // namespace vorlane
