/*
 * Checks the path of remotely tuned values, from loosely typed JSON to the callback that applies
 * them. Tolerant converts single values, TuningReader adds defaults, ranges and a validity flag,
 * and RemoteNext lays version-gated layers over a node. RemoteDocument follows a cloud node,
 * starting from a cached copy if one is named, and hands each accepted state to a callback. The
 * document tests record those calls and compare the whole sequence.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "arcade/Tolerant.h"
#include "arcade/TuningReader.h"
#include "base/Format.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/stats/tuning/RemoteCfgCache.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/stats/tuning/RemoteNext.h"
#include "platform/Application.h"
#include "platform/cloud/Cloud.h"
#include "support/EngineTest.h"

namespace vorlane {
namespace {

using testing::ElementsAre;

Json Parsed(std::string_view text) {
    return Json::Parse(text).value();
}

TEST(TolerantTest, ConvertsWhatOperatorsType) {
    EXPECT_EQ(Tolerant::Bool("TRUE"), true);
    EXPECT_EQ(Tolerant::Bool(0), false);
    // The text "1" is no boolean to Bool, but BoolOrInt takes it.
    EXPECT_EQ(Tolerant::Bool("1"), std::nullopt);
    EXPECT_EQ(Tolerant::BoolOrInt("1"), true);
    // A fractional number is cut to 2, while the same value as text is refused.
    EXPECT_EQ(Tolerant::Int(2.5), 2);
    EXPECT_EQ(Tolerant::Int("2.5"), std::nullopt);
    // Five billion does not fit in 32 bits, so there is no value rather than a wrapped one.
    EXPECT_EQ(Tolerant::Int(5'000'000'000), std::nullopt);
    EXPECT_EQ(Tolerant::Int64(INT64_MAX), INT64_MAX);
    EXPECT_EQ(Tolerant::Float("1e60"), std::nullopt);
    EXPECT_EQ(Tolerant::TimeMs("1970-01-02 00:00"), 86'400'000);
    // A time without an offset is read as UTC, so 09:00 at +09:00 is the same instant as the line
    // above: one day, or 86,400,000 ms.
    EXPECT_EQ(Tolerant::TimeMs("1970-01-02T09:00:00+09:00"), 86'400'000);
    EXPECT_EQ(Tolerant::TimeMs("1500.9"), 1500);
}

TEST(TuningReaderTest, TellsAbsentValuesFromBadOnes) {
    const Json node = Parsed(R"({"cap": "50", "gone": null, "rate": "high"})");
    TuningReader read(node);
    // The text "50" converts and is then clamped to the upper bound of 20, which does not count as
    // invalid.
    EXPECT_EQ(read.Float("cap", 5, 1, 20), 20);
    // Null counts as absent, and the default is returned as it is, even though -1 lies outside 0
    // to 9.
    EXPECT_EQ(read.Int("gone", -1, 0, 9), -1);
    EXPECT_TRUE(read.AllValid());
    EXPECT_EQ(read.Double("rate", 0.5), 0.5);
    EXPECT_FALSE(read.AllValid());
}

TEST(RemoteNextTest, VersionsCompareByNumber) {
    // Parts compare as numbers, so 1.10 is above 1.9, and missing parts count as zero. A trailing
    // letter as in "0.141b" is tolerated, but a part with no digits, an empty requirement or a
    // part too large to hold gives false.
    const struct {
        const char* version;
        const char* required;
        bool reached;
    } cases[] = {{"1.10.0", "1.9.5", true},    {"1.2", " 1.2.0 ", true}, {"0.0.140", "0.0.141", false},
                 {"0.141b", "0.141", true},    {"2.x", "1.0", false},    {"1", "", false},
                 {"1.99999999999", "1", false}};
    for (const auto& [version, required, reached] : cases) {
        EXPECT_EQ(RemoteNext::VersionAtLeast(version, required), reached) << version << " against " << required;
    }
}

TEST(RemoteNextTest, LayersApplyInOrderWhenOnOrForced) {
    const Json node = Parsed(R"({"a": 1, "b": {"x": 1},
        "next": {"minVer": "0.0.1", "on": "1", "a": 2, "b": {"y": 2}},
        "next2": {"minVer": "0", "on": false, "a": 3}})");

    // A layer replaces whole top-level values: b loses its x instead of gaining a y. The layer
    // keys themselves are gone from the result.
    EXPECT_EQ(RemoteNext::Merge(node, "combat"), Parsed(R"({"a": 2, "b": {"y": 2}})"));
    // Naming next2 forces it in although it is switched off, and as the later layer it overrides
    // the 2 from next.
    EXPECT_EQ(RemoteNext::Merge(node, "combat", "next2")["a"], 3);
    EXPECT_EQ(RemoteNext::LastApplied()["combat"], "next(0.0.1·2키)·next2(0·1키·미리보기)");

    // Here next has no minVer and next2 asks for a version not reached, which forcing does not
    // override. With nothing applied, the node comes back unchanged, layer keys included.
    const Json early = Parsed(R"({"a": 1, "next": {"a": 2}, "next2": {"minVer": "999", "a": 3}})");
    EXPECT_EQ(RemoteNext::Merge(early, "combat", "next2"), early);
    EXPECT_EQ(RemoteNext::LastApplied()["combat"], "");
}

TEST(RemoteNextTest, ALayerForANewerBuildWaitsForIt) {
    Application::SetVersionForTest("1.9.5");
    const Json node =
        Parsed(R"({"a": 1, "b": 1, "next": {"minVer": "1.10", "a": 2}, "next2": {"minVer": "1.9.5", "b": 3}})");
    EXPECT_EQ(RemoteNext::Merge(node, "combat"), Parsed(R"({"a": 1, "b": 3})"));
    EXPECT_EQ(RemoteNext::LastApplied()["combat"], "next2(1.9.5·1키)");

    Application::SetVersionForTest("1.10.0");
    EXPECT_EQ(RemoteNext::Merge(node, "combat"), Parsed(R"({"a": 2, "b": 3})"));
}

class RemoteDocumentTest : public EngineTest {
protected:
    // A followed document lasts for the rest of the process, so each test follows a node of its own.
    static inline std::string path;

    RemoteDocumentTest() {
        path = Concat("config/tuningTest/", ::testing::UnitTest::GetInstance()->current_test_info()->name());
        applied.clear();
        Cloud::Open();
        Publish(1);
    }

    static void Publish(int rate) { Cloud::Client().OperatorSet(path, Json::Object({{"rate", rate}})); }
    // A removed node has no rate and is recorded as -1, which tells it apart from a missing call.
    static void Apply(const Json& node) { applied.push_back(node["rate"].AsInt(-1)); }

    // Static, because Apply is passed as a plain function and the followed document outlives the
    // fixture. The constructor clears it so that no test sees an earlier one's calls.
    static inline std::vector<int> applied;
};

TEST_F(RemoteDocumentTest, StartsFromTheCachedCopyAndFollowsTheNode) {
    RemoteCfgCache::Save("Copy", R"({"rate": 7})");
    const RemoteDocument& document = RemoteDocument::Follow(path, Apply, {.cacheKey = "Copy"});
    // Following the same path again must not double the calls: each value appears once in the list
    // below.
    RemoteDocument::Follow(path, Apply);
    // The cached copy has been applied by now, but only the cloud's answer counts as loaded.
    EXPECT_FALSE(document.IsLoaded());

    RunSeconds(1);
    EXPECT_EQ(RemoteCfgCache::Load("Copy")["rate"], 1);
    Cloud::Client().OperatorSet(path, Json());
    RunSeconds(1);
    EXPECT_THAT(applied, ElementsAre(7, 1, -1));
    EXPECT_TRUE(RemoteCfgCache::Load("Copy").IsNull());
}

TEST_F(RemoteDocumentTest, AttachesAgainAfterAnError) {
    Cloud::Faults().Add({.target = path, .code = CloudErrorCode::PermissionDenied});
    RemoteDocument::Follow(path, Apply, {.retrySeconds = 60});
    // The first attach is refused and the retry is due after 60 seconds: nothing may arrive by 55,
    // and the value must be there by 65.
    RunSeconds(55);
    EXPECT_TRUE(applied.empty());
    RunSeconds(10);
    EXPECT_THAT(applied, ElementsAre(1));
}

TEST_F(RemoteDocumentTest, CanWaitForTheTables) {
    RemoteDocument::Follow(path, Apply, {.waitForTables = true});
    RunSeconds(2);
    Publish(2);
    DataTableLoader::Loaded = true;
    RunSeconds(2);
    // Rate 1 was published before the tables loaded and is never applied; only the latest value is
    // delivered, once.
    EXPECT_THAT(applied, ElementsAre(2));
}

}  // namespace
}  // namespace vorlane
