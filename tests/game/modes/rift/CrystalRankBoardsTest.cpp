#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "arcade/RiftCalendar.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalPopupCells.h"
#include "game/modes/rift/CrystalRankBoards.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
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

TEST_F(CrystalRankBoardsTest, AFiledBoardNamesItsStandInsInTheLanguageShownNow) {
    // Filed while the game spoke French, read again after the player chose German: the stand-in is named in German, a
    // player keeps his own name, and the file holds what the server sent.
    Preferences::SetInt("LANGUAGE", static_cast<int>(SystemLanguage::French));
    const Json sent =
        Json::Object({{"sid", "D1"},
                      {"rows", Json::Array({Json::Object({{"u", std::string(RiftCalendar::kStandInPrefix) + "07"},
                                                          {"n", "Rift Warden 07"},
                                                          {"s", 900},
                                                          {"d", 0}}),
                                            Json::Object({{"u", "p1"}, {"n", "Lumi"}, {"s", 500}, {"d", 0}})})}});
    CrystalRankBoards::SaveFile(Yesterday(), CrystalRankBoards::ReadBoard(sent, 1));
    const auto names = [] {
        const std::optional<CrystalRankBoards::Board> filed = CrystalRankBoards::LoadFile(Yesterday());
        std::vector<std::string> shown;
        if (filed) {
            for (const auto& ranker : CrystalRankBoards::ToView(*filed)) {
                shown.push_back(CrystalRankSlot::NickLine(*ranker, false));
            }
        }
        return shown;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Gardien de la faille 07", "Lumi"}));
    EXPECT_EQ(CrystalRankBoards::LoadFile(Yesterday())->rows[0].n, "Rift Warden 07");

    Preferences::SetInt("LANGUAGE", static_cast<int>(SystemLanguage::German));
    EXPECT_EQ(names(), (std::vector<std::string>{"Rift-Wächter 07", "Lumi"}));
}

}  // namespace
}  // namespace vorlane
