/*
 * Checks when the growth boost runs, how far it raises rewards, and what it writes to preferences.
 * The fixture hands the static GrowthBoost class its personal tuning, its server record and the
 * account's time. A test changes one of these, moves the time so that the cached windows are
 * worked out again, and then asks for the result. On server 2 the event node decides instead of
 * the personal boost, so those tests switch the active server first.
 */
#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/app/server/ServerContext.h"
#include "game/content/events/GrowthBoost.h"
#include "game/foundation/tables/ItemTables.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using Src = GrowthBoost::Src;
// Milliseconds, in 64 bits because the tests reach 37 days, about 3.2 billion, which a 32-bit int
// cannot hold.
constexpr std::int64_t kDay = 86'400'000;

/// A new account on server 1, whose tuning and record have answered.
class GrowthBoostTest : public GameTest {
protected:
    void SetUp() override {
        uid = SignInAsGuest();
        created = GrowthBoost::CreatedMs();
        Tune("{}");
        // The second argument is the start of a return and the list holds bought packs, so this
        // record knows of neither.
        GrowthBoost::EditorSetServerRec(0, 0, {});
        At(created + 1000);
    }

    static void Tune(const char* text) { GrowthBoost::ApplyPersonal(Json::Parse(text).value()); }

    /// Sets the account's time and lets the windows' one-second cache expire.
    void At(std::int64_t ms) {
        // Expectations count exactly from ms: the clock advance below ages the cache but adds
        // nothing to the account's time.
        Account().SetServerTime(DateTime::FromUnixMs(ms).ToLocalTime());
        clock.AdvanceSeconds(1.5);
    }

    std::string uid;
    std::int64_t created = 0;
};

TEST_F(GrowthBoostTest, ANewAccountEarnsDoubleForSevenDaysWithoutAnyTuning) {
    GrowthBoost::ApplyPersonal(Json());
    EXPECT_TRUE(GrowthBoost::Active());
    EXPECT_EQ(GrowthBoost::Apply(Src::HuntExp, 10, 0), 20);
    // The amount is beyond 32 bits, so a narrowing anywhere on the way would show.
    EXPECT_EQ(GrowthBoost::Apply(Src::HuntGold, std::int64_t{1} << 40, 0), std::int64_t{1} << 41);
    // SetUp stands one second into the seven days, hence the 1000 taken off.
    EXPECT_NEAR(static_cast<double>(GrowthBoost::PersonalRemainMs()), 7.0 * kDay - 1000, 1);

    At(created + 7 * kDay);
    EXPECT_FALSE(GrowthBoost::Active()) << "the end is exclusive";
    EXPECT_EQ(GrowthBoost::Apply(Src::HuntExp, 10, 0), 10);
}

TEST_F(GrowthBoostTest, WhatIsBoostedFollowsTheSourceAndTheKey) {
    struct Case {
        Src source;
        int key;
        bool boosted;
    };
    // The same source can go either way by its key: a dungeon's key 2 doubles from 5 to 10, while
    // its key 4 stays at 5.
    for (const Case& c : {Case{Src::Dungeon, 2, true}, Case{Src::Dungeon, 4, false}, Case{Src::Dispatch, 1001, true},
                          Case{Src::DailyQuest, 1, true}, Case{Src::DailyQuest, 1001, false},
                          Case{Src::Attendance, 100, false}, Case{Src::HuntDrop, 0, true}}) {
        EXPECT_EQ(GrowthBoost::Apply(c.source, 5, c.key), c.boosted ? 10 : 5)
            << static_cast<int>(c.source) << " " << c.key;
    }
    // A switch is read both as a boolean and as the text "false". "dia" governs the dungeon's key
    // 2 and "drops" the hunt drops.
    Tune(R"({"dia": false, "drops": "false"})");
    EXPECT_EQ(GrowthBoost::Apply(Src::Dungeon, 5, 2), 5);
    EXPECT_EQ(GrowthBoost::Apply(Src::HuntDrop, 5, 0), 5);

    // The map is changed in place, with each entry's own key deciding. Key 1 still doubles
    // although "dia" is off.
    OrderedMap<int, int> rewards{{1, 100}, {4, 7}};
    GrowthBoost::ApplyDict(Src::Dungeon, rewards);
    EXPECT_EQ(rewards.at(1), 200);
    EXPECT_EQ(rewards.at(4), 7);
}

TEST_F(GrowthBoostTest, AFractionalMultiplierCarriesItsFractionAcrossARestart) {
    Tune(R"({"mul": 1.5})");
    std::vector<int> granted;
    // Each kill is worth 1.5: the first pays 1 and carries 0.5, the second makes 2.0, pays 2 and
    // carries nothing, and so on.
    for (int kill = 0; kill < 4; ++kill) granted.push_back(GrowthBoost::Apply(Src::HuntExp, 1, 0));
    EXPECT_EQ(granted, (std::vector<int>{1, 2, 1, 2}));
    // A preview must not touch the carry; had it stored its half, the preference below would not
    // be empty.
    EXPECT_EQ(GrowthBoost::Preview(Src::HuntExp, 1, 0), 1);
    EXPECT_EQ(Preferences::GetString("GB_Carry_" + ServerContext::Cid()), "") << "a carry back at nothing is left out";

    GrowthBoost::Apply(Src::HuntExp, 1, 0);
    EXPECT_EQ(Preferences::GetString("GB_Carry_" + ServerContext::Cid()), "0:0=0.5");
    // Another character loads its own carry, and coming back reads this one's again from its preference.
    ServerContext::SetActiveForSwitch(uid, ServerContext::S2);
    // Server 2 needs an event of its own to be boosted. Its first kill pays 1, where the other
    // character's half would have made it 2.
    GrowthBoost::ApplyEvent(Json::Object({{"enabled", true}, {"mul", 1.5}}));
    At(created + 2000);
    EXPECT_EQ(GrowthBoost::Apply(Src::HuntExp, 1, 0), 1);
    ServerContext::SetActiveForSwitch(uid, ServerContext::S1);
    At(created + 3000);
    EXPECT_EQ(GrowthBoost::Apply(Src::HuntExp, 1, 0), 2) << "the half left before";
}

TEST_F(GrowthBoostTest, BoughtPacksQueueBehindTheRunningBoostAndEachOtherUpToTheCap) {
    const std::int64_t bought = created + 3 * kDay;
    // Each pack is a purchase time and a length. The first runs from day 7 to 27, the second is
    // cut at day 37, where the extensions total 30 days, and the third finds no room.
    GrowthBoost::EditorSetServerRec(0, 0, {{bought, 20 * kDay}, {bought + 1, 20 * kDay}, {bought + 2, 20 * kDay}});
    At(bought + 10);
    const auto& intervals = GrowthBoost::ExtensionIntervals();
    ASSERT_EQ(intervals.size(), 2U);
    EXPECT_EQ(intervals[0].start, created + 7 * kDay);
    EXPECT_EQ(intervals[0].end, created + 27 * kDay);
    EXPECT_EQ(intervals[1].start, created + 27 * kDay);
    EXPECT_EQ(intervals[1].end, created + 37 * kDay);
    EXPECT_EQ(GrowthBoost::PersonalRemainMs(), created + 37 * kDay - (bought + 10));

    // The seven days are over, so a pack alone keeps the boost running.
    At(created + 8 * kDay);
    EXPECT_TRUE(GrowthBoost::PersonalIsExtOnly());
    EXPECT_TRUE(GrowthBoost::Active());
}

TEST_F(GrowthBoostTest, DropsRepeatUpToTheBoostedCountAndAtMostAHundredTimes) {
    std::vector<const Tables::Drops*> drops;
    // The drops are pointers into this vector, so it gets its full size before any address is
    // taken.
    std::vector<Tables::Drops> rows(80);
    for (int i = 0; i < 3; ++i) drops.push_back(&rows[i]);
    GrowthBoost::MultiplyDrops(drops);
    EXPECT_EQ(drops, (std::vector<const Tables::Drops*>{&rows[0], &rows[1], &rows[2], &rows[0], &rows[1], &rows[2]}));

    Tune(R"({"mul": 3})");
    drops.clear();
    for (auto& row : rows) drops.push_back(&row);
    GrowthBoost::MultiplyDrops(drops);
    // Tripling 80 rows asks for 160 repeats; the limit of 100 leaves 80 + 100.
    EXPECT_EQ(drops.size(), 180U);
}

TEST_F(GrowthBoostTest, ARestIsBoostedForThePartThatAWindowCovered) {
    // The 480 minutes of rest end two hours after the boost did, so six of the eight hours were
    // covered: 1 + 6/8 of the extra 1 is 1.75. A rest of zero length gives plain 1.
    At(created + 7 * kDay + 2 * 3'600'000);
    EXPECT_FLOAT_EQ(GrowthBoost::RestMul(480), 1.75F);
    EXPECT_FLOAT_EQ(GrowthBoost::RestMul(0), 1.0F);
}

TEST_F(GrowthBoostTest, ALongAbsenceStartsAReturnThatTheDeviceTrustsForHalfAnHour) {
    At(created + 20 * kDay);
    EXPECT_FALSE(GrowthBoost::Active());
    // The absence is given in seconds, here eight days. The new account's boost ended on day 7, so
    // an active boost can come from the return alone.
    GrowthBoost::NoteLogin(8 * 86400.0);
    clock.AdvanceSeconds(1.5);
    EXPECT_TRUE(GrowthBoost::Active());
    EXPECT_TRUE(GrowthBoost::PersonalIsReturn());
    EXPECT_EQ(GrowthBoost::ServerRecInterval(), 10) << "the record is read often until it knows";

    At(created + 20 * kDay + 31 * 60'000);
    EXPECT_FALSE(GrowthBoost::Active()) << "the record, which never heard of it, decides after half an hour";
}

TEST_F(GrowthBoostTest, AServerReturnJustBeforeAShortAbsenceIsRejected) {
    At(created + 20 * kDay);
    GrowthBoost::NoteLogin(86400.0);
    clock.AdvanceSeconds(1.5);
    GrowthBoost::Active();
    // The record claims a return five minutes before a login that followed just one day away. That
    // start is refused and remembered under the account.
    GrowthBoost::EditorSetServerRec(0, created + 20 * kDay - 5 * 60'000, {});
    At(created + 20 * kDay + 1000);
    EXPECT_FALSE(GrowthBoost::Active());
    EXPECT_EQ(Preferences::GetString("GB_ReturnReject_" + uid), std::to_string(created + 20 * kDay - 5 * 60'000));
}

TEST_F(GrowthBoostTest, RetroTiersChooseTheDaysByTheAccountsCreation) {
    const std::int64_t since = GrowthBoost::RETRO_TIER_SINCE_DEFAULT[1];
    EXPECT_EQ(GrowthBoost::RetroDaysFor(since), 5);
    EXPECT_EQ(GrowthBoost::RetroDaysFor(GrowthBoost::RETRO_SINCE_DEFAULT - 1000), 0);
    // With the tiers off, the flat retroDays applies to the account.
    Tune(R"({"retroTiers": "off", "retroDays": 4})");
    EXPECT_EQ(GrowthBoost::RetroDaysFor(since), 4);
    Tune(R"({"retroTiers": [{"since": "2026-10-20"}]})");
    EXPECT_EQ(GrowthBoost::RetroDaysFor(since), 5) << "an entry without days keeps the defaults";
    // A start may be a date or a number. The entry from 1 would match too, yet the later tier's 2
    // days win over its 9.
    Tune(R"({"retroTiers": [{"since": "2026-10-20", "days": 2}, {"since": 1, "days": 9}]})");
    EXPECT_EQ(GrowthBoost::RetroDaysFor(since), 2);
}

TEST_F(GrowthBoostTest, TheRecordIsMirroredAndReadWithBackOff) {
    // Returns with a key that is no number are dropped and returnStart joins the list. Of the
    // packs, lengths of 0 and 400 days are dropped, and 2 days become 172800000 ms.
    GrowthBoost::ApplyServerRec(Json::Parse(R"({"returnStart": 1, "returns": {"500": true, "x": true},
        "ext": {"a": {"at": 10, "days": 2}, "b": {"at": 11, "days": 0}, "c": {"at": 12, "days": 400}}})")
                                    .value());
    EXPECT_EQ(Preferences::GetString(GrowthBoost::ReturnsKey(uid)), "500|1");
    EXPECT_EQ(Preferences::GetString(GrowthBoost::ExtKey(uid)), "10:172800000");

    // One entry has no colon and one has no time before it; loading has to get past both.
    Preferences::SetString(GrowthBoost::ExtKey(uid), "bad|20:86400000|:5");
    GrowthBoost::LoadExtCache(uid);
    GrowthBoost::EditorClearServerRec();
    std::vector<double> waits;
    // Each refusal doubles the wait, from 30 seconds to 480. An answer, even an empty one, sets it
    // to 120.
    for (int refusal = 0; refusal < 5; ++refusal) {
        GrowthBoost::OnServerRecFailed("permission denied", false);
        waits.push_back(GrowthBoost::ServerRecInterval());
    }
    EXPECT_EQ(waits, (std::vector<double>{30, 60, 120, 240, 480}));
    GrowthBoost::ApplyServerRec(Json());
    EXPECT_EQ(GrowthBoost::ServerRecInterval(), 120);
}

TEST_F(GrowthBoostTest, ServerTwosEventIsForEveryoneInItsWindow) {
    const std::int64_t now = created + 1000;
    GrowthBoost::ApplyEvent(
        Json::Object({{"enabled", true}, {"mul", 9}, {"startAt", now - 10}, {"endAt", now + kDay}}));
    // The account is still within its first seven days, so the zero personal time below comes from
    // the server and not from its age.
    ServerContext::SetActiveForSwitch(uid, ServerContext::S2);
    At(now);
    EXPECT_TRUE(GrowthBoost::Active());
    EXPECT_EQ(GrowthBoost::Apply(Src::HuntExp, 10, 0), 50) << "capped at five times";
    EXPECT_EQ(GrowthBoost::PersonalRemainMs(), 0) << "the personal icon stays hidden";
    EXPECT_EQ(GrowthBoost::Apply(Src::Dungeon, 5, 2), 5) << "no diamonds on server 2";
}

}  // namespace
}  // namespace vorlane
