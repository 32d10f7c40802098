#include "arcade/TuningShapes.h"

#include <gmock/gmock.h>

namespace vorlane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::vector<std::string> Problems(std::string_view path, std::string_view value) {
    const TuningNode* node = TuningNodeOf(path);
    EXPECT_NE(node, nullptr) << path;
    return node ? CheckTuning(*node, Json::Parse(value).value()) : std::vector<std::string>{};
}

TEST(TuningShapesTest, EveryNodeOfTheGamesTuningIsListedOnceWithWhatItTunes) {
    std::set<std::string_view> paths;
    for (const TuningNode& node : TuningNodes()) {
        EXPECT_TRUE(node.path.starts_with("config/")) << node.path;
        EXPECT_TRUE(paths.insert(node.path).second) << node.path << " twice";
        EXPECT_FALSE(node.tunesEnglish.empty() || node.tunesKorean.empty()) << node.path;
    }
    EXPECT_EQ(TuningNodeOf("config/bossFarm/rewardMul")->path, "config/bossFarm");
    EXPECT_EQ(TuningNodeOf("config/bossFarmer"), nullptr);
    EXPECT_EQ(TuningNodeOf("maintenance"), nullptr);
}

TEST(TuningShapesTest, AValueIsRefusedForWhatItsReaderWouldNotTakeAsMeant) {
    EXPECT_THAT(Problems("config/hotTimeExtra", "null"), IsEmpty()) << "taken away, the reader falls back";
    EXPECT_THAT(Problems("config/hotTimeExtra", R"({"startDay":"2026-03-04","endDay":"2026-03-06","allDay":true})"),
                IsEmpty());
    EXPECT_THAT(
        Problems("config/hotTimeExtra", R"({"startDay":"2026-03-04","endDay":"2026-03-06","windows":[[600,"660"]]})"),
        IsEmpty())
        << "the reader takes a minute as its text";
    EXPECT_THAT(Problems("config/hotTimeExtra", "[1]"), ElementsAre("config/hotTimeExtra must be a map"));
    EXPECT_THAT(Problems("config/hotTimeExtra", R"({"startDay":"2026-03-04","endDay":"3/6"})"),
                ElementsAre(HasSubstr("endDay must be a day")));
    EXPECT_THAT(Problems("config/hotTimeExtra", R"({"startDay":"2026-03-04","endDay":"2026-03-06"})"),
                ElementsAre(HasSubstr("\"allDay\": true or at least one window")));
    EXPECT_THAT(Problems("config/hotTimeExtra",
                         R"({"startDay":"2026-03-04","endDay":"2026-03-06","windows":[[600,660],[700,650],[0]]})"),
                ElementsAre(HasSubstr("window 1"), HasSubstr("window 2")))
        << "the windows that the reader would skip";
    EXPECT_THAT(Problems("config/hotTimeExtra", R"({"startDay":"2026-03-06","endDay":"2026-03-04","allDay":true})"),
                ElementsAre(HasSubstr("endDay comes before startDay")));
    EXPECT_THAT(Problems("config/hellMarketDisabled", "\"false\""), ElementsAre(HasSubstr("must be true or false")));
    EXPECT_THAT(Problems("config/arenaRewards", R"({"mode":1})"), ElementsAre("mode must be a text"));
}

TEST(TuningShapesTest, ASharedReaderRefusesWhatItWouldNotTakeAsWritten) {
    EXPECT_THAT(Problems("config/bossFarm", R"({"durationSec": "600", "rewardMul": 3})"), IsEmpty())
        << "a number as text is read as written";
    EXPECT_THAT(Problems("config/bossFarm", R"({"rewardMul": 10})"), ElementsAre("rewardMul is 10, beyond 1 to 5"));
    EXPECT_THAT(Problems("config/bossFarm/rewardMul", R"({"durationSec": "soon", "rewardMul": 2})"),
                ElementsAre("durationSec cannot be read from \"soon\""));
    EXPECT_THAT(Problems("config/pip", R"({"enabled": true, "renderInterval": 0})"),
                ElementsAre("renderInterval is 0, beyond 1 to 6"));
    EXPECT_THAT(Problems("config/golden", R"({"enabled": "yes", "rate": 0.5})"),
                ElementsAre(HasSubstr("enabled cannot be read")));
    EXPECT_THAT(Problems("config/skillReset", R"({"refundRate": 1.5})"), ElementsAre(HasSubstr("beyond 0 to 1")));
    EXPECT_THAT(Problems("config/unsocketFree", R"({"enabled": 1, "start": "1772600000000", "end": 1772700000000})"),
                IsEmpty());
    EXPECT_THAT(Problems("config/unsocketFree", R"({"enabled": true, "start": "Monday"})"),
                ElementsAre(HasSubstr("start cannot be read")));

    // What the game's readers take of it.
    const BossFarmTuning farm = ReadBossFarm(Json::Parse(R"({"durationSec": 10, "rewardMul": "3"})").value());
    EXPECT_EQ(farm.durationSec, BossFarmTuning::kMinDurationSec);
    EXPECT_EQ(farm.rewardMul, 3);
    EXPECT_FALSE(ReadGolden(Json::Parse(R"({"rate": "often"})").value(), 0.1)) << "a bad value leaves it as it was";
    EXPECT_EQ(ReadGolden(Json(), 0.1)->rate, 0.1);
    EXPECT_EQ(ReadSkillResetRate(Json::Parse(R"({"refundRate": "0.5"})").value(), 1), 0.5);
    EXPECT_FALSE(ReadUnsocketFree(Json::Parse(R"({"enabled": true, "end": "later"})").value()).enabled)
        << "a window that cannot be read is off";
}

TEST(TuningShapesTest, TheHotTimeReaderGivesTheDaysAndWindowsThatItTakes) {
    const std::optional<HotTimeExtraTuning> read = ReadHotTimeExtra(
        Json::Parse(
            R"({"startDay":"2026-03-04","endDay":"2026-03-06","windows":[[600,660],[1500,1600]],"titleKey":"k"})")
            .value());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->startDay, "2026-03-04");
    EXPECT_EQ(read->endDay, "2026-03-06");
    EXPECT_FALSE(read->allDay);
    EXPECT_THAT(read->windows, ElementsAre(std::pair(600, 660)));
    EXPECT_EQ(read->titleKey, "k");
    EXPECT_FALSE(ReadHotTimeExtra(Json()));
}

}  // namespace
}  // namespace vorlane
