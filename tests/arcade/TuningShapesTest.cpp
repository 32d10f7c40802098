/*
 * Tests the tuning documents from two sides. CheckTuning, reached through a node found by its
 * path, lists the problems in a document before it is stored; the Read functions turn the same
 * document into the values that the game or the server uses. Both have to agree on what is
 * readable, so many cases here appear once as a named problem and once as a fallback. Key lookups
 * are optional: without them only a document's form is checked, with them also whether the game's
 * tables hold the keys.
 */
#include "arcade/TuningShapes.h"

#include <gmock/gmock.h>

#include "arcade/ArenaTuning.h"
#include "arcade/AttendanceTuning.h"
#include "arcade/CombatTuning.h"
#include "arcade/EventTuning.h"
#include "arcade/FeatureTuning.h"
#include "arcade/GearTuning.h"
#include "arcade/GuildTuning.h"
#include "arcade/RiftTuning.h"
#include "arcade/ShopTuning.h"
#include "arcade/TowerTuning.h"
#include "arcade/World7Tuning.h"

namespace vorlane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Looks up the node and runs its check without key lookups, so only the document's form counts. An
// unknown path records a failure and returns an empty list instead of dereferencing null. It uses
// EXPECT because ASSERT macros cannot return from a function that gives back a value. The text
// must be valid JSON, and a bare scalar such as null or "1.5" in quotes counts as a document.
std::vector<std::string> Problems(std::string_view path, std::string_view value) {
    const TuningNode* node = TuningNodeOf(path);
    EXPECT_NE(node, nullptr) << path;
    return node ? CheckTuning(*node, Json::Parse(value).value()) : std::vector<std::string>{};
}

TEST(TuningShapesTest, EveryNodeOfTheGamesTuningIsListedOnceWithWhatItTunes) {
    // The set exists to catch a path that is listed twice: insert reports false in its second
    // member when the path is already there.
    std::set<std::string_view> paths;
    for (const TuningNode& node : TuningNodes()) {
        EXPECT_TRUE(node.path.starts_with("config/")) << node.path;
        EXPECT_TRUE(paths.insert(node.path).second) << node.path << " twice";
        EXPECT_FALSE(node.tunesEnglish.empty() || node.tunesKorean.empty()) << node.path;
    }
    // A path below a node finds that node, so a change to one child is checked with its parent's
    // rules. The match has to stop at a slash: config/bossFarmer begins with the same letters as
    // config/bossFarm and still finds nothing.
    EXPECT_EQ(TuningNodeOf("config/bossFarm/rewardMul")->path, "config/bossFarm");
    EXPECT_EQ(TuningNodeOf("config/bossFarmer"), nullptr);
    EXPECT_EQ(TuningNodeOf("maintenance"), nullptr);
}

// ElementsAre with a plain string compares the whole message, while HasSubstr pins just a part of
// it. In both forms the number of problems must match exactly, so an extra complaint fails the
// case as surely as a missing one.
TEST(TuningShapesTest, AValueIsRefusedForWhatItsReaderWouldNotTakeAsMeant) {
    EXPECT_THAT(Problems("config/hotTimeExtra", "null"), IsEmpty()) << "taken away, the reader falls back";
    // With allDay true no windows are needed; the same two days without either of them are refused
    // further down.
    EXPECT_THAT(Problems("config/hotTimeExtra", R"({"startDay":"2026-03-04","endDay":"2026-03-06","allDay":true})"),
                IsEmpty());
    EXPECT_THAT(
        Problems("config/hotTimeExtra", R"({"startDay":"2026-03-04","endDay":"2026-03-06","windows":[[600,"660"]]})"),
        IsEmpty())
        << "the reader takes a minute as its text";
    // A value of the wrong kind gives one problem for the whole node, with no follow-up complaints
    // about the missing days.
    EXPECT_THAT(Problems("config/hotTimeExtra", "[1]"), ElementsAre("config/hotTimeExtra must be a map"));
    EXPECT_THAT(Problems("config/hotTimeExtra", R"({"startDay":"2026-03-04","endDay":"3/6"})"),
                ElementsAre(HasSubstr("endDay must be a day")));
    EXPECT_THAT(Problems("config/hotTimeExtra", R"({"startDay":"2026-03-04","endDay":"2026-03-06"})"),
                ElementsAre(HasSubstr("\"allDay\": true or at least one window")));
    // Windows are counted from 0. The first, 600 to 660, is good; window 1 runs backward from 700
    // to 650 and window 2 has no end, so exactly those two are named.
    EXPECT_THAT(Problems("config/hotTimeExtra",
                         R"({"startDay":"2026-03-04","endDay":"2026-03-06","windows":[[600,660],[700,650],[0]]})"),
                ElementsAre(HasSubstr("window 1"), HasSubstr("window 2")))
        << "the windows that the reader would skip";
    // Both days are well formed here, so the order of the two is what gets refused.
    EXPECT_THAT(Problems("config/hotTimeExtra", R"({"startDay":"2026-03-06","endDay":"2026-03-04","allDay":true})"),
                ElementsAre(HasSubstr("endDay comes before startDay")));
    EXPECT_THAT(Problems("config/arenaRewards", R"({"mode":1})"), ElementsAre("mode must be a text"));
}

TEST(TuningShapesTest, ASharedReaderRefusesWhatItWouldNotTakeAsWritten) {
    EXPECT_THAT(Problems("config/bossFarm", R"({"durationSec": "600", "rewardMul": 3})"), IsEmpty())
        << "a number as text is read as written";
    // The bounds are inclusive and appear in the message next to the offending value, so whoever
    // wrote the document sees what would have been accepted.
    EXPECT_THAT(Problems("config/bossFarm", R"({"rewardMul": 10})"), ElementsAre("rewardMul is 10, beyond 1 to 5"));
    // The path names a child, but the value is the parent's whole document, because the lookup
    // settles on config/bossFarm. That is how a bad durationSec is reported even though the path
    // speaks of rewardMul.
    EXPECT_THAT(Problems("config/bossFarm/rewardMul", R"({"durationSec": "soon", "rewardMul": 2})"),
                ElementsAre("durationSec cannot be read from \"soon\""));
    EXPECT_THAT(Problems("config/pip", R"({"enabled": true, "renderInterval": 0})"),
                ElementsAre("renderInterval is 0, beyond 1 to 6"));
    EXPECT_THAT(Problems("config/golden", R"({"enabled": "yes", "rate": 0.5})"),
                ElementsAre(HasSubstr("enabled cannot be read")));
    EXPECT_THAT(Problems("config/skillReset", R"({"refundRate": 1.5})"), ElementsAre(HasSubstr("beyond 0 to 1")));
    // One document mixes the accepted spellings: a number as the switch, one time as text and the
    // other as a number.
    EXPECT_THAT(Problems("config/unsocketFree", R"({"enabled": 1, "start": "1772600000000", "end": 1772700000000})"),
                IsEmpty());
    // The absent end draws no complaint; the single problem is the start that cannot be read.
    EXPECT_THAT(Problems("config/unsocketFree", R"({"enabled": true, "start": "Monday"})"),
                ElementsAre(HasSubstr("start cannot be read")));

    // What the game's readers take of it.
    const BossFarmTuning farm = ReadBossFarm(Json::Parse(R"({"durationSec": 10, "rewardMul": "3"})").value());
    // The reader does not reject a duration that is too short but raises it to the minimum, and it
    // takes the multiplier from text. A game that already holds such a document therefore still
    // gets usable values.
    EXPECT_EQ(farm.durationSec, BossFarmTuning::kMinDurationSec);
    EXPECT_EQ(farm.rewardMul, 3);
    // An unreadable rate gives back no value at all, which tells the caller to keep its current
    // settings. A null document differs: it does give a value, carrying the rate that was passed
    // in, as the next line shows.
    EXPECT_FALSE(ReadGolden(Json::Parse(R"({"rate": "often"})").value(), 0.1)) << "a bad value leaves it as it was";
    EXPECT_EQ(ReadGolden(Json(), 0.1)->rate, 0.1);
    EXPECT_EQ(ReadSkillResetRate(Json::Parse(R"({"refundRate": "0.5"})").value(), 1), 0.5);
    // The switch says on, yet the result is off. An end that cannot be read must not turn into a
    // window without an end.
    EXPECT_FALSE(ReadUnsocketFree(Json::Parse(R"({"enabled": true, "end": "later"})").value()).enabled)
        << "a window that cannot be read is off";
}

/// What each shared reader takes, and what it refuses, named by the problem's words; none for a value it takes.
TEST(TuningShapesTest, EachSharedReaderTakesWhatItAlwaysTookAndRefusesWhatItWouldLeaveOut) {
    // Each row pairs a document with the problems it should raise. Two kinds of problem appear: a
    // value that the reader would leave out, and one that it would change, worded "is read as".
    // For example, a repaidPct of 150 works as 100 and is reported all the same, so that nobody
    // stores a number which means something else. The rows with an empty list fix the spellings
    // that must stay accepted, such as numbers written as text.
    const struct {
        // This goes through the lookup in Problems, so a misspelt path fails the test; without
        // that, an expected empty list would be met by an empty result.
        const char* path;
        // The node's whole document as JSON text. Some nodes are a single scalar, which is why
        // values like 1.25 or a quoted word stand here without a map around them.
        const char* value;
        // One fragment for each problem, in the order in which the check reports them. Problems
        // climb from the inside out. With a spend tier of krw 0 and items [7], the item is refused
        // first, then the tier that has no amount, then the event that is left with no tier: three
        // fragments for one bad tier.
        std::vector<const char*> refused;
    } cases[] = {
        // Usage events: numbers as their text, `enabled` as text, an event switched off unread.
        {"config/usageRewards",
         R"({"events": {"e1": {"enabled": "TRUE", "start": "1772600000000", "end": 1772700000000.0, "name": "사용",
             "cats": {"dia": {"keys": ["g2"], "max": "0", "tiers": {"t1": {"need": "100", "items": {"a": {"key": "2",
             "count": "5"}}}}}}}, "off": {"enabled": "False", "cats": 7}}})",
         {}},
        {"config/usageRewards",
         R"({"events": {"e1": {"start": "soon", "cats": {}}}})",
         {"events/e1: start is not a number", "events/e1: an event needs a category"}},
        {"config/usageRewards",
         R"({"events": {"e1": {"cats": {"c": {"keys": ["x2", "g12345678"], "tiers": {"t": {"need": 5, "items":
             [{"key": 2, "count": 1}]}}}}}}})",
         {"\"x2\" is not a counter", "\"g12345678\" is not a counter", "events/e1/cats/c: a category needs a counter",
          "an event needs a category"}},
        {"config/usageRewards",
         R"({"events": {"e1": {"cats": {"c": {"keys": ["g2"], "tiers": {"t": {"need": 0, "items": [{"key": 2,
             "count": 1}]}, "u": {"need": 5, "items": [{"key": 0, "count": 1}]}, "v": {"need": 9, "items": [{"key":
             2, "count": 9}]}}}}}}})",
         {"events/e1/cats/c/tiers/t: a tier needs a need", "tiers/u/items/0: a reward is an item key",
          "events/e1/cats/c/tiers/u: a tier needs a need"}},
        {"config/usageRewards",
         R"({"events": {"e1": {"start": 1772700000000, "end": 1772600000000, "cats": {"c": {"keys": ["g2"], "tiers":
             {"t": {"need": 1, "items": [{"key": 2, "count": 1}]}}}}}}})",
         {"events/e1: it ends before it starts"}},
        {"config/usageRewards", R"({"events": []})", {"events must be a map"}},
        // Repayment rewards: a share as text, switches as text, a share beyond 100 read as 100.
        {"config/debtRewards",
         R"({"inc1": {"repaidPct": "50", "includeNoDebt": "true", "pctExclude": ["g8", "g3"]}, "inc2": {"rewards":
             {"r": {"key": "2", "count": 100}}}, "inc3": {"enabled": false}})",
         {}},
        {"config/debtRewards", R"({"inc1": {"repaidPct": 150}})", {"inc1: repaidPct is read as 100"}},
        {"config/debtRewards",
         R"({"inc1": {"repaidPct": "half"}})",
         {"inc1: repaidPct is not a number", "inc1: it rewards nothing"}},
        {"config/debtRewards",
         R"({"inc1": {"rewards": [{"key": 2, "count": 0}]}})",
         {"inc1/rewards/0: a reward is an item key", "inc1: it rewards nothing"}},
        // Spend events: amounts as text, a count below 1 read as 1.
        {"config/spendRewards",
         R"({"events": {"s1": {"start": "1772600000000", "hud": "false", "name": {"en": "Spend"}, "tiers": [{"krw":
             "50000", "items": [{"key": 2, "count": "300"}]}]}}})",
         {}},
        {"config/spendRewards",
         R"({"events": {"s1": {"tiers": [{"krw": 100, "items": [{"key": 2, "count": 0}]}]}}})",
         {"events/s1/tiers/0/items/0: the count is read as 1"}},
        {"config/spendRewards",
         R"({"events": {"s1": {"tiers": [{"krw": 0, "items": [7]}]}}})",
         {"items/0: a reward is a map", "events/s1/tiers/0: a tier needs an amount",
          "events/s1: an event needs a tier"}},
        // The coin boost: switches as "1" or "0", times as text; a multiplier beyond 5 read as 5.
        {"config/coinBoost",
         R"({"on": "1", "start": "2026-03-04T00:00:00Z", "end": 1772900000000, "mul": "2.5", "arena": 0, "hud": "0"})",
         {}},
        {"config/coinBoost",
         R"({"on": true, "start": 1772600000000, "end": 1772900000000, "mul": 7})",
         {"mul: 7 is read as 5"}},
        {"config/coinBoost",
         R"({"on": true, "start": "someday", "end": 1772900000000, "mul": 2})",
         {"start: it is a time", "an event that is on needs a start before its end"}},
        {"config/coinBoost", R"({"on": "maybe"})", {"on: it is true or false"}},
        {"config/coinBoost", R"({"on": false, "mul": "x"})", {"mul: it is a number"}},
        {"config/coinBoxChance", "\"1.5\"", {}},
        {"config/coinBoxChance", "1.25", {"1.25 is read as 1.2"}},
        {"config/coinBoxChance", "\"often\"", {"it is a number, 1 to 10"}},
        // The mileage event: times as text; a product's own rate only with a point.
        {"config/mileageEvent",
         R"({"rate": "0.5", "start": "1772600000000", "end": 1772900000000, "products": {"pid.a": 0.8, "3": 0}})",
         {}},
        {"config/mileageEvent", R"({"rate": 0.5, "products": ["pid.a", "pid.b"]})", {}},
        {"config/mileageEvent",
         R"({"rate": "half", "products": {"pid.a": 1}})",
         {"rate: it is a number", "products/pid.a: its own rate is a number with a point"}},
        {"config/mileageEvent",
         R"({"rate": 0.5, "start": 1772900000000, "end": 1772600000000})",
         {"end: it ends before it starts"}},
        // The memory collection's slices.
        {"config/gc", R"({"sliceMs": "4", "manualMs": 3})", {}},
        {"config/gc", R"({"sliceMs": "soon"})", {"sliceMs: it is a number"}},
        {"config/gc", R"({"manualMs": 40})", {"manualMs: 40 is read as 12"}},
        // Cloud saving's guards: switches as text; minutes as text, beyond 720 read as 720.
        {"config/cloud", R"({"s1Atomic": "TRUE", "stallRealign": false, "stallStopMin": "30"})", {}},
        {"config/cloud",
         R"({"s1Atomic": "yes", "stallStopMin": 1000})",
         {"s1Atomic: it is true or false", "stallStopMin: 1000 is read as 720"}},
        {"config/cloud", R"({"stallStopMin": "soon"})", {"stallStopMin: it is a number of minutes"}},
        {"config/cloud", "7", {"config/cloud must be a map"}},
        // The market's switch: its texts, as the market takes them.
        {"config/hellMarketDisabled", "\"false\"", {}},
        {"config/hellMarketDisabled", "\"Off\"", {}},
        {"config/hellMarketDisabled", "1", {}},
        {"config/hellMarketDisabled", "\"closed\"", {"anything else closes the market"}},
        {"config/hellMarketDisabled", "[false]", {"anything else closes the market"}},
        // The products off sale: a list, a map of switches or a text, as the shop takes them.
        {"config/shopBlock", R"([101, "102", null])", {}},
        {"config/shopBlock", R"({"101": true, "102": "false", "103": 1})", {}},
        {"config/shopBlock", "\"101, 102\"", {}},
        {"config/shopBlock", R"(["x", -3])", {"\"x\": it is not a product", "\"-3\": it is not a product"}},
        {"config/shopBlock", R"({"101": "soon"})", {"101: it is true or false: anything else blocks it"}},
        // Sale windows: whole times, as numbers or their text.
        {"config/shopSale", R"({"101": {"start": "1772600000000", "end": 1772900000000}, "102": {"end": 0}})", {}},
        {"config/shopSale",
         R"({"x": {"start": 1}, "103": {"start": "soon"}})",
         {"x: it is not a product", "103: start is Unix milliseconds"}},
        {"config/shopSale", R"({"101": {"start": 1772900000000, "end": 1772600000000}})", {"101: it ends before"}},
        // Purchase limits: whole numbers or their text, 1 to 1000.
        {"config/shopLimit", R"({"101": 5, " 102 ": "10"})", {}},
        {"config/shopLimit",
         R"({"101": 0, "102": 1001, "x": 3, "800832": 2})",
         {"101: a limit is a whole number", "102: a limit is a whole number", "x: it is not a product",
          "800832: the mileage stone"}},
        {"config/shopLimit", "[5]", {"it is a map of product key to limit"}},
        // The seasonal props: `enabled` as text, numbers as text.
        {"config/halloween",
         R"({"enabled": "TRUE", "start": "1772600000000", "perMap": "30", "scale": "1.5",
             "props": ["hw_candles"]})",
         {}},
        {"config/halloween",
         R"({"enabled": "on", "perMap": 99, "scale": 9})",
         {"enabled: it is true or false", "perMap: it is read as 40", "scale: it is a number above 0.2"}},
        // A new player's first days: switches as "1" or "0", numbers and hours as text.
        {"config/firstDays",
         R"({"prologueAuto": "1", "restMulDay1": "3", "pushDay2Hour": 20, "chestHours": "1, 3"})",
         {}},
        {"config/firstDays",
         R"({"push2h": "yes", "restMulDay1": 9, "chestHours": "1 2 3 4"})",
         {"restMulDay1: 9 is read as 4", "push2h: it is true or false", "chestHours: it is one to three"}},
        // The wing collection: `on` as "1", numbers as text.
        {"config/wingCollection", R"({"on": "1", "dia": "300000", "endMs": "1798729199000"})", {}},
        {"config/wingCollection",
         R"({"on": "yes", "dia": 5000000, "endMs": -1})",
         {"on: it is true or false", "dia: 5000000 is read as 1000000", "endMs: it is a time"}},
        // The collections' bonus: switches and numbers as text, within their bounds.
        {"config/collectionBonus", R"({"on": "true", "kKnow": "0.01", "cap": 20, "arena": "false"})", {}},
        {"config/collectionBonus", R"({"kEnh": 3, "cap": "lots"})", {"kEnh is 3, beyond 0 to 1", "cap cannot be read"}},
        // Mythic crafting: a grade within 7 to 9, rates by grade as numbers or their text.
        {"config/mythicOpen", R"({"maxGradeV2": "8", "shopV2": true, "craftRate": {"8": "2.5", "9": 1}})", {}},
        {"config/mythicOpen",
         R"({"maxGradeV2": 12, "craftRate": {"9": 150, "12": 1}})",
         {"maxGradeV2 is 12, beyond 7 to 9", "craftRate 9: a grade 1 to 11", "craftRate 12: a grade 1 to 11"}},
        // The jewel reforge: switches as 1 or 0, times as text.
        {"config/reforge", R"({"enabled": 1, "start": "1772600000000", "end": 1772900000000, "needCount": "3"})", {}},
        {"config/reforge", R"({"enabled": true, "end": "later"})", {"end cannot be read"}},
        // Skill crafting: a grade 2 to 9, as a number or its text.
        {"config/skillCraft", R"({"open": true, "maxGrade": "7"})", {}},
        {"config/skillCraft",
         R"({"open": "soon", "maxGrade": 12})",
         {"open cannot be read", "maxGrade is 12, beyond 2 to 9"}},
        // Skills' coefficients: numbers only, above 0.
        {"config/skillCoef", R"({"1001": 2.5, "1002": 3})", {}},
        {"config/skillCoef",
         R"({"1001": "2.5", "1002": 0})",
         {"skill 1001: a coefficient is a number", "skill 1002: a coefficient is a number"}},
        // The mini-game event: numbers as their text, `enabled` only as "true" or "false".
        {"config/minigames",
         R"({"enabled": "TRUE", "eventId": "e1", "start": "1772600000000", "end": 1772900000000, "currencyKey": 2505,
             "games": {"treechop": {"enabled": true, "perRun": {"per": "10", "max": 50}, "rank": [{"from": 1,
             "to": 3, "count": "100"}]}}})",
         {}},
        {"config/minigames",
         R"({"enabled": "yes", "currencyKey": 7, "games": {"chess": {}, "flappy": {"dailyPlays": 5000,
             "rank": [{"from": "first"}]}}})",
         {"enabled: it is true or false", "currencyKey: the event pays in 2505 or 2508", "games/chess: no such game",
          "games/flappy/dailyPlays: it is read as 1000", "games/flappy/rank/0/from: it is a whole number"}},
        // The shell event: times and numbers as text.
        {"config/shellEvent",
         R"({"start": "1772600000000", "end": 1772900000000, "materialKey": "2500", "battle": {"tickSec": "30",
             "rate": 0.5, "min": 1, "max": "4"}, "roulette": {"cost1": 5, "cost10": 45}})",
         {}},
        {"config/shellEvent",
         R"({"start": "soon", "battle": {"tickSec": 1, "rate": 2, "min": 3, "max": 2}, "roulette": {"cost1": "x"}})",
         {"start: it is a time", "battle/tickSec: it is read as 5", "battle/rate: it is a chance",
          "battle/max: it is read as min", "roulette/cost1: it is a number"}},
        // Switches, each as its feature reads it.
        {"config/chatFilterEnabled", "\"off\"", {}},
        {"config/chatFilterEnabled", "\"maybe\"", {"anything else keeps the filter on"}},
        {"config/rankingAll", R"({"visible": true})", {}},
        {"config/rankingAll", R"({"visible": "true"})", {"visible: it is true or false: anything else hides it"}},
        {"config/growthPoint", R"({"enabled": false})", {}},
        {"config/growthPoint", R"({"enabled": 0})", {"enabled: it is true or false: anything else opens them"}},
        // The arena: scales and flow rules as the battle takes them; the challenge limit as a number or its text.
        {"config/arena",
         R"({"damageScale": "0.5", "damageScaleV2": 0.4, "zrSkillScale": 2, "mercSkillDmg": "true", "qa": {"damageScale":
             "2", "uids": {"u1": 1}}, "flow": {"regen": 0, "guildBuff": "1", "defFloorAuto": 0.2}, "challengeLimit": "5"})",
         {}},
        {"config/arena",
         R"({"damageScale": 20, "damageScaleV2": "0.4", "petAutoScale": 0, "mercSkillDmg": "maybe", "flow": {"regen":
             "yes", "resistCap": 1, "defFloorSkill": "0.4"}, "challengeLimit": 0})",
         {"damageScale: it is a number above 0 up to 10", "damageScaleV2: it is a number above 0 up to 10",
          "mercSkillDmg: it is true or false", "petAutoScale: it is a number above 0 up to 100",
          "flow/regen: it is true or false", "flow/defFloorSkill: it is a number from 0.01 to 1",
          "flow/resistCap: it is a number from 0 to 0.99", "challengeLimit: it is a whole number of 1 or more"}},
        {"config/arena",
         R"({"challengeLimit": 500, "flow": 3})",
         {"flow: it is a map", "challengeLimit: 500 is read as 100"}},
        // The standing rewards: places as numbers, items' keys and counts as their text too.
        {"config/arenaRewards",
         R"({"mode": "Daily", "ranks": [{"from": 1, "to": 3, "items": [{"key": "2", "count": "500"}]}]})",
         {}},
        {"config/arenaRewards",
         R"({"mode": "often", "ranks": [{"from": "1", "to": 3, "items": [{"key": 2, "count": 0}]}, {"from": 5,
             "to": 4, "items": [{"key": 2, "count": 1}]}]})",
         {"mode: it is \"weekly\" or \"daily\"", "ranks/0/from: it is a place", "ranks/0/items/0: a reward is",
          "ranks/0: its places run", "ranks/0: it pays nothing", "ranks/1: its places run"}},
        {"config/arenaRewards", R"({"mode": "weekly"})", {"ranks: it is a list of tiers: without one"}},
        // The daily reward: switches only as true or false, as the server takes them.
        {"config/arenaDaily",
         R"({"enabled": true, "weeklySeasonPayout": false, "minRanked": 20, "ranks": [{"from": 1, "to": 10,
             "items": [{"key": 2, "count": 50}]}]})",
         {}},
        {"config/arenaDaily",
         R"({"enabled": "true", "weeklySeasonPayout": 0, "minRanked": "20", "ranks": {}})",
         {"enabled: it is true or false: anything else leaves it off", "weeklySeasonPayout: it is true or false",
          "minRanked: it is a number of players", "ranks: it is a list of tiers"}},
        // The day's first win: its switch in any letter case, items by key as numbers or their text.
        {"config/arenaFirstWin", R"({"enabled": "FALSE", "items": {"2": "500", "3": 10}})", {}},
        {"config/arenaFirstWin",
         R"({"enabled": "no", "items": {"x": 5, "2": 0}})",
         {"enabled: it is true or false", "items/x: a reward is", "items/2: a reward is"}},
        // The newbie boost: switches as "1" or "0", numbers as text, tiers' days as days or times.
        {"config/newbieBoost",
         R"({"enabled": "1", "drops": 0, "mul": "3", "newDays": 10, "retroTiers": [{"since": "2026-09-01", "days":
             "4"}, {"since": 1790780400000, "days": 7}]})",
         {}},
        {"config/newbieBoost", R"({"retroTiers": "off", "extMaxDays": "30"})", {}},
        {"config/newbieBoost",
         R"({"enabled": "yes", "mul": 9, "newDays": "a week", "retroTiers": [{"since": "Monday", "days": 3}]})",
         {"enabled: it is true, false", "mul: 9 is read as 5", "newDays: it is a number",
          "retroTiers/0: since is a day"}},
        {"config/newbieBoost", R"({"retroTiers": "soon"})", {"retroTiers: it is a list of tiers"}},
        // The scheduled rank rewards: numbers and their text, items as [key, count].
        {"config/rankingWeekly",
         R"({"enabled": true, "mul": "2", "cycle": "DAY", "tiers": [{"from": 1, "to": "3", "dia": 500}], "boardTiers":
             {"POWER": [{"from": 1, "to": 10, "items": [[2, "100"]]}], "STAGE": {"a": {"from": 1, "items": [[3, 5]]}}}})",
         {}},
        {"config/rankingWeekly",
         R"({"enabled": "true", "mul": 99, "cycle": "daily", "tiers": [{"from": 1}, {"from": "1st", "dia": 5}],
             "boardTiers": {"POWER": [{"from": 1, "items": [[2]]}]}})",
         {"enabled: it is true or false", "mul: 99 is read as 30", "cycle: it is \"day\" or \"week\"",
          "boardTiers/POWER/0/items/0: an item is [key, count]", "boardTiers/POWER/0: a band needs an item",
          "tiers/0: a band needs a from and a dia", "tiers/1/from: it is read as 1"}},
        // The rift's shards: numbers as their text; a chance beyond 1 or a tick under 5 s is read otherwise.
        {"config/crystalShard",
         R"({"start": "1772600000000", "end": 1772900000000, "battle": {"tickSec": "30", "rate": 0.5, "min": 1, "max":
             "4"}, "rest": {"perHour": 6, "cap": 48}, "quick": {"perRun": "3"}})",
         {}},
        {"config/crystalShard",
         R"({"start": "soon", "battle": {"tickSec": 1, "rate": 2, "min": 3, "max": 2}, "quick": {"perRun": "x"}})",
         {"start: it is a whole number", "battle/tickSec: it is read as 5", "battle/rate: it is a chance",
          "battle/max: it is read as min", "quick/perRun: it is a whole number"}},
        // The wing on the arena's profile: true or "true" in any case.
        {"config/wing", R"({"arenaShare": "TRUE"})", {}},
        {"config/wing", R"({"arenaShare": 1})", {"arenaShare: it is true or false"}},
        {"config/wing", "true", {"config/wing must be a map"}},
        // The web shop's address: http or https only.
        {"config/webShop", R"({"url": "https://shop.example/buy?x=1"})", {}},
        {"config/webShop", R"({"url": "javascript:void 0"})", {"url: it is an http or https address"}},
        {"config/webShop", R"({"url": 7})", {"url: it is an http or https address"}},
        // The servers: switches as true, a number or "true"; a version as text of numbers.
        {"config/servers",
         R"({"s1": {"name": "One"}, "s2": {"open": 1, "recommendNew": "TRUE", "minVersion": "1.4.0", "qa": {"u1": true,
             "u2": false}}})",
         {}},
        {"config/servers",
         R"({"s2": {"open": "yes", "minVersion": 1.4, "qa": ["u1"]}, "s3": {}})",
         {"s2: minVersion: it is a version as text", "s2/open: it is true or false", "s2/qa: it is a map",
          "s3: the servers are s1 and s2"}},
        // Stat upgrades beyond the table: rows by key, tiers as [level, multiplier].
        {"config/statExt",
         R"({"enabled": true, "maxLv": {"1": 60000, "13": 700}, "pctPerLv": {"1": 0.02}, "goldTiers": [[50000, 600]],
             "feverTiers": {"13": [[500, 300]]}})",
         {}},
        {"config/statExt", R"({"enabled": false, "maxLv": "anything"})", {}},
        {"config/statExt",
         R"({"enabled": true, "maxLv": {"3": 10, "1": 90000}, "pctPerLv": {"2": 5, "4": 0.01}, "goldTiers": [[50000,
             0]], "feverTiers": {"2": [[1, 2]]}})",
         {"maxLv/3: no such row", "maxLv/1: it is read as 75000", "pctPerLv/2: rows 1, 2 and 6",
          "pctPerLv/4: rows 1, 2 and 6", "goldTiers/0: a tier is", "feverTiers/2: rows 13 to 20"}},
        {"config/statExt", R"({"enabled": "true"})", {"enabled: it is true or false: anything else is off"}},
        // Immortal gear: numbers as text, the party products' prices within bounds, the mileage stone's sale.
        {"config/immortal",
         R"({"enabled": "true", "promoteDia": "200000", "awakenHiStat": 1, "partyPrice": {"800992": "5000"},
             "partyLimit": {"800993": 3}, "mileageStone": {"enabled": true, "price": "900", "limit": 10}})",
         {}},
        {"config/immortal",
         R"({"awakenHiStat": 3, "partyPrice": {"800001": 5, "800992": 0}, "mileageStone": {"qty": 0}})",
         {"awakenHiStat is 3, beyond 0 to 2", "partyPrice/800001: it is not an immortal companion's product",
          "partyPrice/800992: it is 1 to 10000000", "mileageStone/qty is 0, beyond 1 to 100000"}},
        {"config/immortal", R"({"enabled": "soon"})", {"enabled cannot be read"}},
        // The crafting rate event: times as text, adjustments not below 0.
        {"config/rateEvent",
         R"({"craft": {"on": true, "start": "2026-03-04T00:00:00Z", "end": 1772900000000, "keys": {"101": "50"},
             "cls": {"3": {"mul": 2, "max": 80}}, "all": {"add": 5}}, "stone": {"on": false, "rate": 0.001}})",
         {}},
        {"config/rateEvent",
         R"({"craft": {"on": true, "start": 1772900000000, "keys": {"101": "half"}, "cls": {"3": {"mul": -1}}},
             "stone": {"on": "yes", "mul": "x"}})",
         {"craft: an event that is on needs a start before its end", "craft/keys/101: a chance is a number",
          "craft/cls/3/mul: it is a number of 0 or more", "stone/on cannot be read", "stone/mul: it is a number"}},
        // The exchange shop: numbers as text, times as days at UTC+9.
        {"config/exchangeShop",
         R"({"enabled": true, "currency": "2500", "products": {"a": {"items": [[3001, "2"]], "price": 100, "limit":
             "Daily", "max": 1, "start": "2026-03-04", "end": "2026-03-10 23:59"}, "b": {"item": 3002}}})",
         {}},
        {"config/exchangeShop",
         R"({"enabled": "yes", "products": {"a": {"items": [[0, 1]]}, "b": {"item": 3002, "limit": "often", "start":
             "soon"}}})",
         {"enabled: it is true or false", "products/a/items/0: an item is a key and a count",
          "products/a: it offers nothing", "products/b/limit: it is daily", "products/b/start: it is Unix"}},
        // Bonus rewards: lines as pairs or a map, a description per language.
        {"config/bmReward",
         R"({"800101": [[2, "500"]], "800102": {"items": {"3001": 2}, "desc": {"en": "More!"}}, "800103": {"desc":
             {"ko": "설명"}}})",
         {}},
        {"config/bmReward",
         R"({"x": [[2, 1]], "800101": [[2, 1.5], [0, 1]], "800102": {"items": 5}})",
         {"x: it is not a product's key", "800101/0: a line is an item key", "800101/1: a line is an item key",
          "800101: it gives nothing", "800102/items: it is a list", "800102/items: it gives nothing"}},
        // The market games' costs: currencies it knows, prices as text.
        {"config/hellMarketCost",
         R"({"roulette": {"currency": "2", "cost1": "500", "cost5": 2500}, "dice": {"currency": 3500}})",
         {}},
        {"config/hellMarketCost",
         R"({"roulette": {"currency": 5, "cost1": -3}, "chess": {}, "dice": {"cost5": "lots"}})",
         {"roulette/currency: it is 1, 2, 3, 4, 6, 7", "roulette/cost1: -3 is read as 0",
          "chess: the market's games are", "dice/cost5: it is a whole number"}},
        // The market's events: times and rounds as whole numbers or their text, a tab's switch as on or off.
        {"config/hellMarketEvents",
         R"({"roulette": {"start": "1772600000000", "end": 1772900000000, "round": "3", "tab": "ON"}})",
         {}},
        {"config/hellMarketEvents",
         R"({"dice": {"start": 1772900000000, "end": 1772600000000, "round": "third", "tab": "maybe"}, "bingo": 3})",
         {"dice/round: it is a whole number", "dice: it ends before it starts", "dice/tab: it is on or off",
          "bingo: a tab's event is a map"}},
        // The guilds: numbers as their text, switches as numbers or words, rows as maps.
        {"config/guild",
         R"({"enabled": "TRUE", "minVersion": "1.5.0", "maxMembers": "20", "qaUids": ["u1"], "gift": {"enabled": 0},
             "checkIn": {"coin": 60, "tiers": [{"n": 5, "dia": "100"}]}, "boss": {"enabled": true, "rankRewards":
             {"a": {"to": 1, "dia": 100}}}, "shop": [{"id": "s1", "key": 2, "qty": "5", "price": 10}]})",
         {}},
        {"config/guild",
         R"({"enabled": "yes", "minVersion": 1.5, "maxMembers": "lots", "checkIn": {"tiers": [3]}, "boss": {"hpBase":
             "x"}, "donate": 5, "shop": {"a": {"price": "free"}}})",
         {"enabled: it is true or false", "minVersion: it is a version as text", "maxMembers: it is a whole number",
          "checkIn/tiers/0: a row is a map", "donate: it is a map", "boss/hpBase: it is a number",
          "shop/0/price: it is a whole number"}},
        // The seventh world: numbers only, by chapter as a list or a map.
        {"config/world7",
         R"({"enabled": true, "baseResist": 0.2, "growthAll": 3, "growth": {"41": 2, "47": 4}, "atkGrowth": [1, 1.5],
             "enragePeriod": 30, "curse": {"baseRate": 0.3, "keys": [1300021]}})",
         {}},
        {"config/world7",
         R"({"enabled": "no", "baseResist": "0.2", "growth": {"40": 2, "42": 500}, "enragePeriod": 0, "curse":
             {"capRate": 1, "keys": ["x"]}})",
         {"enabled: it is true or false", "baseResist: it is a number, not its text", "growth/42: 500 is read as 100",
          "growth/40: it is no chapter", "enragePeriod: 0 is read as 1", "curse/capRate: 1 is read as 0.95",
          "curse/keys/0: it is a monster's key"}},
        // The tower: numbers as their text, whole where whole; the curve, balance and enrage as the tower reads them.
        {"config/tower",
         R"({"open": "TRUE", "dailyCount": "3", "meetSec": 4, "floorSec": 0, "rewards": {"floor": {"2": 100}, "boss":
             {"2": "500"}, "overrides": {"10": {"3": 1}}, "20": {"3": 2}}, "curve": {"hp": [1, 0, 100, 8], "stepFloor":
             0.5, "step10": 0.3, "step50": 0.2}, "balance": {"hurdle": {"r10": 3}, "anchors": [[1, 1], [100, 5]]},
             "enrage": {"on": "false", "period": 30}})",
         {}},
        {"config/tower",
         R"({"open": 1, "dailyCount": 2.5, "mobCount": 90, "bossSec": 5, "rewards": {"floor": {"2": 0}, "often": 3},
             "curve": {"hp": [1, 0, 1, 8], "step10": 0.5}, "balance": {"anchors": [[5, 1]], "beyondHp": 0}, "enrage":
             {"mul": 500}})",
         {"open: it is true or false", "dailyCount: it is a whole number", "mobCount: 90 is read as 40",
          "bossSec: 5 is read as 10", "curve/hp: it is pairs", "curve: stepFloor, step10 and step50",
          "balance/beyondHp: it is 1 to", "balance/anchors: it is [floor, chapter] pairs", "enrage/mul: it is 1 to 100",
          "rewards/floor/2: a reward is", "rewards/often: it is floor, boss"}},
        // The rift: switches as true, a number or "true"/"1"; numbers as their text.
        {"config/crystal",
         R"({"enabled": "1", "cycle": "day", "qaUids": ["u1"], "dailyDonateCap": "40", "raid": {"battleSec": 20,
             "capHitPct": "0.3", "feverPhases": [0.75, 0.5], "hpByStage": [1000, 2000], "scaleByDonors": {"enabled":
             "true", "baseDonors": 200}}, "days": [{"hpMul": 1.5, "rewards": {"participation": [[2, 100]]}}],
             "weekly": {"rewardMul": "4"}, "standIns": {"count": 5}})",
         {}},
        {"config/crystal",
         R"({"enabled": "yes", "cycle": "monthly", "raid": {"battleSec": 100, "capHitPct": 0, "feverPhases": [1.5]},
             "days": [3], "rewards": {"rankTiers": [{"max": 0, "items": [[2, 1]]}]}})",
         {"cycle: it is \"day\" or \"week\"", "enabled: it is true or false", "raid/battleSec: 100 is read as 60",
          "raid/capHitPct: it is a number above 0", "raid/feverPhases/0: a mark is a share", "days/0: a day is a map",
          "rewards/rankTiers/0: a tier needs items"}},
        // Combat: the document as stored, and each layer for a coming version as it would be laid over it; the
        // power model with its own layers.
        {"config/combat",
         R"({"enabled": true, "convOn": 1, "convK2": "0.3", "statusResistBoss": 0.6, "dupEquipCoef": "0.5",
             "enchantProcEnabled": false, "next": {"minVer": "0.0.141", "on": true, "convK2": 0.2}, "next2": {"minVer":
             "0.1", "on": 0, "defAtkMul": 0.5}, "powerV2": {"enabled": true, "pMul": "10", "next": {"minVer": "0.1",
             "kappa": 2}}})",
         {}},
        {"config/combat",
         R"({"convK2": 9, "statusResistBoss": 0.9, "enchantProcEnabled": "yes", "next": {"minVer": "soon", "on":
             "maybe", "convA": "x"}, "next2": 3, "powerV2": {"dmgW": 2, "pMul": 0, "next": {"minVer": "1.0",
             "enabled": "perhaps"}}})",
         {"next/minVer: it is a version", "next/on: it is true or false", "next2: a layer is a map",
          "convK2 is 9, beyond 0 to 5", "next/convA cannot be read", "statusResistBoss is 0.9, beyond 0 to 0.8",
          "enchantProcEnabled: it is true or false", "powerV2/dmgW is 2, beyond 0 to 1",
          "powerV2/pMul is left out: it must be above 0",
          "powerV2/next/enabled cannot be read from \"perhaps\", and "
          "the whole model is left out"}},
        {"config/combat", R"({"powerV2": 5})", {"powerV2: the power model is a map"}},
        // The market's rewards, read by path: numbers as their text; what would fall back to the table's row.
        {"config/hellMarketRewards",
         R"({"goldMul": "2", "roulette": {"slots": {"3": {"item": "810316", "qty": 1, "rate": "40"}, "4": {"goldMin":
             30}}, "box": {"slot": 3, "need": 10, "seq": "[810316, 810314]", "dupItem": 2, "dupQty": 500}, "complete":
             {"on": "TRUE", "dia": 300000, "endMs": 1798729199000}}, "dice": {"cells": [null, {"item": 1, "qty":
             "20000000000"}], "goal": {"laps": 3, "item": 2, "qty": 50}}, "bingo": {"lines": {"w1": {"qty": 5}},
             "goals": {"2": {"lines": 4}}}})",
         {}},
        {"config/hellMarketRewards",
         R"({"goldMul": 0, "roulette": {"slots": {"3": {"item": "sword", "qty": 0}, "5": 7}, "box": {"slot": "3",
             "need": -1, "seq": [810316, "hat"]}, "complete": {"on": "yes", "dia": 5000000}}, "dice": {"cells":
             {"2": {"item": 5000, "qty": 3000000000}}, "goal": {"laps": "many"}}, "bingo": {"lines": {"x1": {"qty":
             1}}, "goals": {"1": {"goldMin": -5}}}})",
         {"goldMul: it is a number above 0", "roulette/slots/3/item: it is a whole number",
          "roulette/slots/3/qty: it is 1 or more", "roulette/slots/5: a reward is a map",
          "roulette/box/slot: it is a slot from 1 to 12", "roulette/box/need: it is 1 or more",
          "roulette/box/seq: \"hat\" is not a costume's key", "roulette/complete/on: it is true or false",
          "roulette/complete/dia: 5000000 is read as 1000000", "dice/cells/2/qty: only goods count beyond",
          "dice/goal/laps: it is a whole number", "bingo/lines/x1: a line is named w, h or d",
          "bingo/goals/1/goldMin: it is a number above 0"}},
        // The scheduled attendance and play-time events: rows of their track, days, reward rows.
        {"config/attendanceEvents",
         R"({"attendance": {"startDay": "2026-03-04", "endDay": "2026-03-10", "rows": [11001, "11003"], "rewards":
             {"11003": "Attendance_11005"}}, "playTime": {"startDay": "2026-03-04", "endDay": "2026-03-04"}})",
         {}},
        {"config/attendanceEvents",
         R"({"attendance": {"startDay": "2026-03-04", "endDay": "2026-03-10", "rows": [10001, 11002, 11002.5]},
             "playTime": {"startDay": "2026-03-10", "endDay": "2026-03-04"}, "daily": {}})",
         {"attendance/rows/0: 10001 is not a row of this track, 11001 to 12000", "attendance/rows/2: 11002.5 is not",
          "playTime/endDay: it comes before startDay", "daily: the events are"}},
        {"config/attendanceEvents",
         R"({"attendance": {"startDay": "3/4", "endDay": "2026-03-10"}, "playTime": {"startDay": "2026-03-04",
             "endDay": "2026-03-05", "rows": [30001, 30001], "rewards": {"30002": "Attendance_30003", "30001": 5}}})",
         {"attendance: startDay and endDay are both needed", "playTime/rows/1: row 30001 is named twice",
          "playTime/rewards/30002: it is not one of the", "playTime/rewards/30001: it is the key of a reward row"}},
        {"config/attendanceEvents",
         R"({"playTime": {"startDay": "2026-03-04", "endDay": "2026-03-05", "rows": []}})",
         {"playTime/rows: it names no row"}},
        {"config/attendanceEvents", R"({"attendance": [1]})", {"attendance: it is a map of startDay"}},
        // The readers moved before them.
        {"config/bossFarm", R"({"durationSec": "600", "rewardMul": 3})", {}},
        {"config/bossFarm", R"({"rewardMul": 10})", {"rewardMul is 10, beyond 1 to 5"}},
        {"config/pip", R"({"enabled": true, "renderInterval": 0})", {"renderInterval is 0, beyond 1 to 6"}},
        {"config/golden", R"({"enabled": "yes", "rate": 0.5})", {"enabled cannot be read"}},
        {"config/unsocketFree", R"({"enabled": 1, "start": "1772600000000", "end": 1772700000000})", {}},
    };
    // The rows are bound by reference, so the vectors of fragments are not copied for each case.
    for (const auto& [path, value, refused] : cases) {
        const std::vector<std::string> problems = Problems(path, value);
        // The number of problems differs from row to row, so the matchers are collected at run
        // time instead of being written out as arguments.
        std::vector<testing::Matcher<const std::string&>> expected;
        // Fragments rather than whole messages keep a row short and let the wording after the
        // fragment change without touching the table.
        for (const char* words : refused) expected.push_back(HasSubstr(words));
        // ElementsAreArray wants the same length and the same order. A row with no fragments
        // therefore demands a clean result, and a row with one fragment fails if a second problem
        // turns up. For config/coinBoxChance with 1.25, the list must hold one message that
        // contains "1.25 is read as 1.2". The path and the value are printed because the loop
        // itself does not say which row failed.
        EXPECT_THAT(problems, testing::ElementsAreArray(expected)) << path << " " << value;
    }
}

TEST(TuningShapesTest, TheAttendanceEventsReaderGivesTheRowsAndRewardsAndRefusesKeysTheTablesLack) {
    // This one document carries several irregular but readable forms: a space before startDay,
    // rows out of order with one as text, a null reward, and a reward name that the tables used
    // further down do not hold.
    const Json value = Json::Parse(R"({"attendance": {"startDay": " 2026-03-04", "endDay": "2026-03-10", "rows":
        [11003, "11001"], "rewards": {"11003": "Attendance_11005", "11001": null}}, "playTime": {"startDay":
        "2026-03-06", "endDay": "2026-03-06", "rewards": {"30002": "Nope"}}})")
                           .value();
    // No lookups are passed here, so the reader judges keys by their form alone and has no means
    // to notice that "Nope" is no reward row.
    const AttendanceEventsTuning read = ReadAttendanceEvents(value);
    // Both events are optional, and the lines below dereference them, so the test has to stop here
    // if either is absent.
    ASSERT_TRUE(read.attendance && read.playTime);
    EXPECT_EQ(read.attendance->rows, (std::vector<int>{11001, 11003})) << "in the table's order";
    EXPECT_EQ(read.attendance->rewards, (std::map<int, std::string>{{11003, "Attendance_11005"}}))
        << "a null reward leaves the row its own";
    EXPECT_TRUE(read.playTime->rows.empty()) << "no rows: all of the track's";
    // The range includes both of its days: the 4th and the 10th are covered, the 3rd and the 11th
    // are not.
    EXPECT_FALSE(read.attendance->Covers("2026-03-03"));
    EXPECT_TRUE(read.attendance->Covers("2026-03-04"));
    EXPECT_TRUE(read.attendance->Covers("2026-03-10"));
    EXPECT_FALSE(read.attendance->Covers("2026-03-11"));
    EXPECT_FALSE(ReadAttendanceEvents(Json::Parse(R"({"playTime": {"startDay": "2026-03-06"}})").value()).playTime)
        << "without both days it is left out";

    // With the game's tables, a row or a reward row that they lack is named; the event with an unknown row goes whole,
    // a reward that is no row leaves its row paying its own.
    const TuningKeys keys{.attendance = [](int key) { return key == 11001 || key == 11003 || key == 30002; },
                          .reward = [](const std::string& key) { return key == "Attendance_11005"; }};
    // The dereference relies on the node being listed; there is no null check as there is in
    // Problems.
    const TuningNode& node = *TuningNodeOf("config/attendanceEvents");
    // Rows 11001 and 11003 and the reward Attendance_11005 are all known to these lookups, so the
    // same document as above now yields exactly one problem.
    EXPECT_THAT(CheckTuning(node, value, keys),
                ElementsAre("playTime/rewards/30002: the game has no reward row \"Nope\""));
    std::vector<std::string> problems;
    // The reader receives the same two lookups under its own field names, so its result can be
    // compared with what the check has just reported.
    const AttendanceEventsTuning known =
        ReadAttendanceEvents(value, {.row = keys.attendance, .reward = keys.reward}, &problems);
    // The unknown reward is dropped from the map while the play-time event itself stays;
    // dereferencing it here depends on that.
    EXPECT_TRUE(known.playTime->rewards.empty());
    // The position in the message counts from 0, so the unknown 11050 is rows/1.
    EXPECT_THAT(CheckTuning(node,
                            Json::Parse(R"({"attendance": {"startDay": "2026-03-04", "endDay": "2026-03-10",
                                "rows": [11001, 11050]}})")
                                .value(),
                            keys),
                ElementsAre("attendance/rows/1: the game has no row 11050"));
    // The document refused above passes again once the lookups are gone, reward name included.
    EXPECT_THAT(CheckTuning(node, value), IsEmpty()) << "without tables only the keys' form is checked";
}

TEST(TuningShapesTest, AKeyTheGamesTablesLackIsRefusedWhereTheyAreGiven) {
    // Each lookup answers whether the game's tables hold a key. Just three kinds are supplied
    // here, with a few keys each: 2 and 3001 can be granted, 800101 is a product and 3500 is a
    // material. Whatever else a row names counts as unknown.
    const TuningKeys keys{.grantable = [](int key) { return key == 3001 || key == 2; },
                          .product = [](int key) { return key == 800101; },
                          .material = [](int key) { return key == 3500; }};
    // Each document is well formed and has a single key that is outside the lookups, such as item
    // 3999 or product 800999. Several rows give their tiers or items as maps instead of lists, so
    // the key checks have to reach through both shapes. In the spend event the tier is named by
    // its amount, 50000 KRW.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"config/exchangeShop", R"({"enabled": true, "products": {"a": {"items": [[3999, 1]], "price": 1}}})",
         "products/a/items/0: 3999 is no item that the game can grant"},
        {"config/bmReward", R"({"800999": [[2, 1]]})", "800999"},
        {"config/hellMarketCost", R"({"roulette": {"currency": 3600}})", "roulette/currency"},
        {"config/hellMarketRewards", R"({"roulette": {"slots": {"3": {"item": 810399, "qty": 1}}}})",
         "roulette/slots/3/item"},
        {"config/usageRewards", R"({"events": {"e1": {"cats": {"dia": {"keys": {"a": "g2"}, "tiers": {"t1": {"need":
             100, "items": {"a": {"key": 3999, "count": 50}}}}}}}}})",
         "events/e1/cats/dia/tiers/t1: 3999 is no item that the game can grant"},
        {"config/spendRewards", R"({"events": {"s1": {"tiers": {"a": {"krw": 50000, "items": {"a": {"key": 3999,
             "count": 1}}}}}}})",
         "events/s1/50000 KRW: 3999 is no item"},
    };
    for (const auto& [path, value, refused] : cases) {
        const TuningNode& node = *TuningNodeOf(path);
        const Json parsed = Json::Parse(value).value();
        // This goes first to prove that the form is sound, so the problem found on the next line
        // can come from nothing but the lookups.
        EXPECT_THAT(CheckTuning(node, parsed), IsEmpty()) << path << ": without tables the form is enough";
        // Contains is looser than ElementsAre on purpose of the count: a refused item may leave
        // its parent empty and so bring further problems, which this test does not pin.
        EXPECT_THAT(CheckTuning(node, parsed, keys), testing::Contains(HasSubstr(refused))) << path;
    }
    // The counterpart to the first row: item 3001 is in the lookup, so supplying lookups alone
    // does not make a good document fail.
    EXPECT_THAT(
        CheckTuning(*TuningNodeOf("config/exchangeShop"),
                    Json::Parse(R"({"enabled": true, "products": {"a": {"items": [[3001, 1]], "price": 1}}})").value(),
                    keys),
        IsEmpty());
}

TEST(TuningShapesTest, TheCombatReadersGiveWhatTheGameUses) {
    // The base value is 0.5, and two layers are waiting to change it: next sets 0.2 from version
    // 0.0.141, and next2 sets 0.1 from 0.0.150 but is switched off.
    const Json combat = Json::Parse(R"({"convK2": 0.5, "next": {"minVer": "0.0.141", "convK2": 0.2}, "next2":
        {"minVer": "0.0.150", "on": false, "convK2": 0.1}})")
                            .value();
    EXPECT_FLOAT_EQ(BalanceParams::From(TuningLayers::Merge(combat, "0.0.140")).convK2, 0.5f) << "an older build";
    // The minimum version is included: 0.0.141 takes the layer, while 0.0.140 just above keeps the
    // base's 0.5.
    EXPECT_FLOAT_EQ(BalanceParams::From(TuningLayers::Merge(combat, "0.0.141")).convK2, 0.2f);
    EXPECT_FLOAT_EQ(BalanceParams::From(TuningLayers::Merge(combat, "0.0.200")).convK2, 0.2f) << "the next2 is off";
    std::vector<TuningLayers::Applied> applied;
    // Naming a layer in the third argument applies it although its own switch is off, so the
    // result moves from 0.2 to 0.1. This allows a layer to be judged before it is turned on.
    EXPECT_FLOAT_EQ(BalanceParams::From(TuningLayers::Merge(combat, "0.0.200", "next2", &applied)).convK2, 0.1f);
    // Both layers were laid on, next and then next2, and the size is asserted before the second
    // entry is read.
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1].layer, "next2");
    // The record keeps the layer's own switch, so a forced layer can be told from one that is
    // live.
    EXPECT_FALSE(applied[1].on);
    // Were the layers left in the merged document, a second merge could lay them on again.
    EXPECT_FALSE(TuningLayers::Merge(combat, "0.0.141").Has("next")) << "a merged document keeps no layers";

    bool dropped = false;
    // Four numbers beyond their bounds meet two different rules. Below its least, a value is left
    // out and the model's default stays, as with pMul 0 and clipMerc 0.01. Above its most, it is
    // cut to the bound: recMul 5,000,000 becomes 1,000,000 and healCap 2 becomes the maximum.
    const PowerModelDocument model = ReadPowerModel(
        Json::Parse(R"({"pMul": 0, "clipMerc": 0.01, "recMul": 5000000, "healCap": 2, "healOn": true})").value(),
        nullptr, &dropped);
    // Numbers out of bounds do not cost the document as a whole; the flag is reserved for a model
    // that gets discarded.
    EXPECT_FALSE(dropped);
    EXPECT_DOUBLE_EQ(model.model.pMul, PowerModelTuning().pMul) << "below its least, left out";
    EXPECT_DOUBLE_EQ(model.model.clipMerc, PowerModelTuning().clipMerc);
    EXPECT_DOUBLE_EQ(model.model.recMul, 1'000'000);
    EXPECT_DOUBLE_EQ(model.healCap, PowerModelDocument::kMaxHealCap);
    EXPECT_TRUE(model.healOn);
    // The result is not needed, just the flag. An unreadable switch discards the whole model,
    // including the pMul of 3 that would have been fine by itself.
    ReadPowerModel(Json::Parse(R"({"enabled": "perhaps", "pMul": 3})").value(), nullptr, &dropped);
    EXPECT_TRUE(dropped);

    const CombatRulesTuning rules = ReadCombatRules(Json::Parse(R"({"dupEquipCoef": "0.5"})").value(), true);
    EXPECT_FLOAT_EQ(rules.dupEquipCoef, 0.5f);
    EXPECT_TRUE(rules.dmgDouble) << "kept where the node does not say";
    EXPECT_TRUE(rules.slotMods);
    // An empty map leaves the coefficient at -1, a value that a written coefficient such as 0.5
    // replaces.
    EXPECT_FLOAT_EQ(ReadCombatRules(Json::Object(), false).dupEquipCoef, -1);
}

TEST(TuningShapesTest, TheEventReadersGiveWhatTheGameShows) {
    // The events are written in the wrong order, as are the tiers inside "late", and the numbers
    // are partly text. That way the assertions below can tell sorting and conversion from mere
    // copying.
    const std::vector<UsageEventTuning> usage = ReadUsageEvents(Json::Parse(R"({
        "late": {"start": 20, "cats": {"c": {"keys": ["g2", "bad"], "tiers": {"b": {"need": 50, "items": [{"key": 2,
            "count": 1}]}, "a": {"need": "10", "items": [{"key": "3", "count": "2.9"}]}}}}},
        "early": {"start": "10", "name": {"en": "Early", "ko": "이른"}, "cats": {"c": {"keys": ["t7"], "tiers": {"a":
            {"need": 1, "items": [{"key": 4, "count": 1}]}}}}},
        "off": {"enabled": false, "cats": {"c": {"keys": ["g2"], "tiers": {"a": {"need": 1, "items": [{"key": 4,
            "count": 1}]}}}}}})")
                                                                    .value());
    // Three events go in and two come out: the one that is switched off does not reach the list at
    // all.
    ASSERT_EQ(usage.size(), 2u);
    EXPECT_EQ(usage[0].id, "early") << "by start";
    EXPECT_EQ(*usage[0].name.Find("en"), "Early");
    // The counter "bad" is dropped by itself; its category survives because g2 is still there.
    EXPECT_THAT(usage[1].cats[0].keys, ElementsAre("g2"));
    ASSERT_EQ(usage[1].cats[0].tiers.size(), 2u);
    // The needs are 50 and the text "10". They are compared as numbers after reading, so tier a
    // with 10 comes before tier b with 50.
    EXPECT_EQ(usage[1].cats[0].tiers[0].id, "a") << "by need";
    EXPECT_EQ(usage[1].cats[0].tiers[0].items[0].key, 3);
    // The count "2.9" loses its fraction rather than rounding up to 3.
    EXPECT_EQ(usage[1].cats[0].tiers[0].items[0].count, 2);

    const std::vector<DebtRewardTuning> debt =
        ReadDebtRewards(Json::Parse(R"({"i": {"repaidPct": 150, "excludeForgivenOnly": "TRUE"}})").value());
    ASSERT_EQ(debt.size(), 1u);
    // The share is cut to 100, matching the "read as 100" that the check reports for the same
    // value.
    EXPECT_EQ(debt[0].repaidPct, 100);
    EXPECT_TRUE(debt[0].excludeForgivenOnly);
    EXPECT_THAT(debt[0].pctExclude, ElementsAre("g8")) << "the default kinds left out of a share";

    // The name is a plain text instead of a map by language, and the tiers are given with the
    // larger amount first.
    const std::vector<SpendEventTuning> spend = ReadSpendEvents(Json::Parse(R"({"events": {"s": {"name": "결제",
        "hud": "FALSE", "tiers": [{"krw": 9, "items": [{"key": 2, "count": -1}]}, {"krw": 3, "items": [{"key": 4,
        "count": 2}]}]}}})")
                                                                    .value());
    ASSERT_EQ(spend.size(), 1u);
    EXPECT_FALSE(spend[0].hud);
    // A name without languages is filed under Korean.
    EXPECT_EQ(*spend[0].name.Find("ko"), "결제");
    ASSERT_EQ(spend[0].tiers.size(), 2u);
    EXPECT_EQ(spend[0].tiers[0].krw, 3);
    // After sorting, index 1 is the tier of 9, the first one in the document. Its count of -1 is
    // raised to 1, so the item still pays once.
    EXPECT_THAT(spend[0].tiers[1].items, ElementsAre(std::pair(2, 1)));
    EXPECT_EQ(EventWhole(Json("12.7")), 12);

    // The coin boost keeps a running event against a broken update, and takes one that switches it off.
    EXPECT_FALSE(ReadCoinBoost(Json::Parse(R"({"on": true, "mul": "x"})").value()));
    // The same bad multiplier does not block switching off. If it did, one typing error could keep
    // an event alive that somebody is trying to stop; the multiplier falls back to 1, which
    // changes nothing.
    const std::optional<CoinBoostTuning> off = ReadCoinBoost(Json::Parse(R"({"on": false, "mul": "x"})").value());
    ASSERT_TRUE(off);
    EXPECT_FALSE(off->on);
    EXPECT_EQ(off->mul, 1);
    const std::optional<CoinBoostTuning> boost =
        ReadCoinBoost(Json::Parse(R"({"on": "1", "start": "2026-03-04T00:00:00Z", "mul": 2.25, "rest": "0"})").value());
    ASSERT_TRUE(boost);
    EXPECT_EQ(boost->start, 1'772'582'400'000);
    // One decimal is kept. 2.25 is exactly representable and lies halfway between 2.2 and 2.3, so
    // the even digit decides.
    EXPECT_EQ(boost->mul, 2.2) << "halves to the even digit";
    EXPECT_FALSE(boost->rest);
    // The switch for the arena is absent from the document and stays on, while rest was turned off
    // with the text "0".
    EXPECT_TRUE(boost->arena);
    // 25 is beyond the range of 1 to 10 and is cut to the upper bound.
    EXPECT_EQ(ReadCoinBoxChance(Json(25)), 10);
    // The text 1e400 is larger than a double can hold. It must not be cut to the largest number of
    // minutes but ends up as 0.
    EXPECT_EQ(ReadStallStopMinutes(Json("1e400")), 0) << "beyond any number: never";
    EXPECT_EQ(ReadStallStopMinutes(Json()), CloudGuardTuning::kDefaultStopMinutes);
    // Spaces around the number are ignored and the fraction is cut off.
    EXPECT_EQ(ReadStallStopMinutes(Json(" 45.9 ")), 45);
    // Switches that look alike fall to different sides when the value is unclear. This one needs a
    // clear true, so a 1 leaves it off; the next needs a clear false, so "no" leaves it on.
    // Exchanging the two readers would flip a feature for each unclear value.
    EXPECT_FALSE(ReadCloudSwitchOn(Json(1))) << "on only as true";
    EXPECT_TRUE(ReadStallRealign(Json("no"))) << "off only as false";
    // Without a value the market is closed, and an explicit word is needed to open it. The word is
    // taken in any letter case and with spaces around it.
    EXPECT_TRUE(ReadHellMarketDisabled(Json())) << "closed until the switch says open";
    EXPECT_FALSE(ReadHellMarketDisabled(Json(" NO ")));
    EXPECT_TRUE(ReadChatFilterOn(Json())) << "filtered until it is switched off";
    EXPECT_FALSE(ReadChatFilterOn(Json("No")));
    // Here neither numbers nor words count, just a JSON boolean. The reader below is equally
    // strict from the other side: the text "false" does not close anything.
    EXPECT_FALSE(ReadRankingAllVisible(Json(1))) << "only a boolean true shows both servers";
    EXPECT_TRUE(ReadGrowthPointOpen(Json("false"))) << "only a boolean false closes the trees";
    // The second argument is the tuning already in force. The document then exercises three cases:
    // a group that is present but incomplete (battle), a value that cannot be read (perRun), and
    // fields the document leaves out.
    const ShellEventRead shell =
        ReadShellEvent(Json::Parse(R"({"end": 9, "battle": {"rate": 0.5}, "quick": {"perRun": "x"}})").value(),
                       {._min = 4, ._quickPerRun = 7});
    // The 4 that was in force is not kept. Once battle is present it replaces the group, and a
    // missing min counts as 0.
    EXPECT_EQ(shell.tuning._min, 0) << "missing in a present sub-object reads as 0";
    // The missing tick also counts as 0, which is then raised to the least allowed, so the
    // interval cannot become zero.
    EXPECT_EQ(shell.tuning._tickSec, ShellEventTuning::LEAST_TICK_SEC);
    EXPECT_EQ(shell.tuning._quickPerRun, 7) << "one that cannot be read keeps what was there";
    // The flag tells a caller that the document was no map, since the tuning alone looks like an
    // ordinary one.
    EXPECT_FALSE(ReadShellEvent(Json(3), {._endMs = 5}).isMap);
    // The end in force was 5 and becomes 0, so a damaged document closes the event instead of
    // leaving it running.
    EXPECT_EQ(ReadShellEvent(Json(3), {._endMs = 5}).tuning._endMs, 0) << "anything but a map ends the window";
    EXPECT_FALSE(ReadReforge(Json::Parse(R"({"enabled": true, "end": "later"})").value())._enabled)
        << "a window that cannot be read leaves nothing of the node in force";
    EXPECT_TRUE(ReadReforge(Json::Parse(R"({"enabled": "on", "gemMerge": 0})").value())._startMs == 0);
    // A grade that cannot be read withholds the whole result, so open is not applied on its own
    // either.
    EXPECT_FALSE(ReadSkillCraft(Json::Parse(R"({"open": true, "maxGrade": "x"})").value())) << "left as it was";
    // Grade 8 is read from text, while the true at grade 9 is skipped and not counted as a rate of
    // 1.
    EXPECT_EQ(ReadMythicOpen(Json::Parse(R"({"craftRate": {"8": "2.5", "9": true}})").value()).craftRate,
              (std::map<int, float>{{8, 2.5F}}))
        << "a switch is no rate";
    // The values in force are passed in with push2h false, to show that an unreadable "maybe"
    // returns to that value and not to a built-in default.
    const FirstDaysTuning firstDays = ReadFirstDays(
        Json::Parse(R"({"push2h": "maybe", "pushDay2Hour": "30.5", "chestHours": [1]})").value(), {.push2h = false});
    EXPECT_FALSE(firstDays.push2h) << "what it cannot read keeps the value the game has";
    // 30.5 is no hour of a day and is cut to 23, the last one.
    EXPECT_EQ(firstDays.pushDay2Hour, 23);
    // Hours are expected as one text such as "1, 3". A list is not converted, so the three
    // standing hours apply.
    EXPECT_EQ(firstDays.chestHours, (std::vector<double>{2.0, 4.0, 20.0})) << "a list is not the text of hours";
    // Both settings are present but unusable: a count of 0 and a list that holds just an empty
    // name.
    const HalloweenTuning halloween =
        ReadHalloween(Json::Parse(R"({"enabled": true, "perMap": 0, "props": [""]})").value());
    // A count below 1 goes back to the default and is not raised to 1, unlike the bounds that cut
    // a value to the nearest one allowed.
    EXPECT_EQ(halloween._perMap, HalloweenTuning::DEFAULT_PER_MAP) << "none below 1";
    EXPECT_EQ(halloween._props.size(), HalloweenTuning::DEFAULT_PROPS.size()) << "no name keeps the props as they are";
    // In a map, a product is blocked unless its value clearly says no. The unreadable "soon"
    // therefore blocks 101, and false alone frees 102. Leaving a product off sale is the cautious
    // outcome when the word is unclear.
    EXPECT_EQ(ReadShopBlock(Json::Parse(R"({"101": "soon", "102": false, "103": "yes"})").value()),
              (std::set<int>{101, 103}));
    // A text is split at the commas and trimmed; the x is skipped without spoiling 7 and 8.
    EXPECT_EQ(ReadShopBlock(Json(" 7 ,8,x")), (std::set<int>{7, 8}));

    const std::optional<MileageEventTuning> mileage =
        ReadMileageEvent(Json::Parse(R"({"rate": "0.5", "products": {"a": 0.8, "b": 2, "c": 20.5}})").value());
    ASSERT_TRUE(mileage);
    EXPECT_EQ(mileage->rate, 0.5);
    // A product's own rate has to be a number with a fraction. 0.8 is taken; 2 is whole and 20.5
    // is too high, so both are stored as 0, which stands for the event's own rate. The products
    // stay in the map because being listed still matters.
    EXPECT_EQ(*mileage->products, (std::map<std::string, double>{{"a", 0.8}, {"b", 0}, {"c", 0}}))
        << "a whole or too great a rate is the event's";
    EXPECT_FALSE(ReadMileageEvent(Json(true)));
    // The two durations are accepted together or not at all: the good manualMs of 3 is given up
    // because sliceMs cannot be read.
    EXPECT_FALSE(ReadGcTuning(Json::Parse(R"({"sliceMs": "x", "manualMs": 3})").value())) << "neither is taken";
    EXPECT_EQ(ReadGcTuning(Json::Parse(R"({"manualMs": "5.9"})").value())->manualMs, 5);
    EXPECT_FALSE(ReadCoinBoxChance(Json(true)));
    // A boolean does not count as 1 when a whole number is wanted.
    EXPECT_EQ(EventWhole(Json(true)), 0);
}

TEST(TuningShapesTest, TheArenaReadersGiveWhatTheGameAndTheServerUse) {
    // Several numbers are given as text on purpose, because the arena's fields differ in whether
    // they accept that. The lines below show which do: the first scale and the challenge limit
    // take text, the second scale and the sources' scales do not.
    const ArenaTuning arena = ReadArena(Json::Parse(R"({"damageScale": "0.5", "damageScaleV2": "0.4", "zrAutoScale":
        "3", "qa": {"uids": {"a": "1", "b": 0, "c": "true"}}, "flow": {"regen": "0", "resistCap": 2},
        "challengeLimit": "7.9"})")
                                            .value());
    EXPECT_EQ(arena.scale, 0.5F);
    EXPECT_FALSE(arena.scaleV2) << "the second scale only as a number";
    // The "3" for zrAutoScale is ignored, so the multiplier stays at a neutral 1.
    EXPECT_EQ(arena.hero.attack, 1) << "a source's scale only as a number";
    // The testers' ids are the keys and the values are switches: "1" and "true" let a and c in, 0
    // keeps b out.
    EXPECT_EQ(arena.qaUids, (std::set<std::string>{"a", "c"}));
    EXPECT_FALSE(arena.flow.regen);
    // A resistCap of 2 is not cut to the upper bound but replaced by the default, so a slip cannot
    // produce the strongest cap.
    EXPECT_EQ(arena.flow.resistCap, ArenaFlowTuning::RESIST_CAP) << "beyond its bounds: the default";
    EXPECT_EQ(arena.challengeLimit, 7);
    EXPECT_EQ(ReadArena(Json("x")).challengeLimit, ArenaTuning::DEFAULT_CHALLENGE_LIMIT);

    // The mode asks for daily pay but no tiers come with it.
    const ArenaRewardsTuning standing = ReadArenaRewards(Json::Parse(R"({"mode": "daily"})").value());
    EXPECT_FALSE(standing.daily) << "without tiers the standing weekly table pays";
    // The items are dereferenced on the next line, so a missing tier has to end the test here.
    ASSERT_NE(ArenaTierItems(standing.ranks, 2), nullptr);
    EXPECT_EQ(ArenaTierItems(standing.ranks, 2)->front().count, 700);
    // The tiers overlap on purpose: places 1 and 2 lie in both. The first tier's one item has a
    // count of 0 and is dropped, which leaves that tier without items but still in the list.
    const ArenaRewardsTuning rewards = ReadArenaRewards(Json::Parse(R"({"mode": "DAILY", "ranks": [{"from": 1, "to":
        2, "items": [{"key": "7", "count": 0}]}, {"from": 1, "to": 5, "items": [{"key": 7, "count": "3"}]}]})")
                                                            .value());
    EXPECT_TRUE(rewards.daily);
    // Place 2 stops at the first tier and gets its empty list. Falling through to the second tier
    // would pay 3 and hide the mistake in the first.
    EXPECT_THAT(*ArenaTierItems(rewards.ranks, 2), IsEmpty()) << "the first tier a place falls in pays, or nothing";
    EXPECT_EQ(ArenaTierItems(rewards.ranks, 4)->front().count, 3);
    // Null means that no tier covers the place, which differs from the empty list that place 2
    // gets. Callers have to tell the two apart before they look at the items.
    EXPECT_EQ(ArenaTierItems(rewards.ranks, 6), nullptr);

    const ArenaDailyTuning daily = ReadArenaDaily(Json::Parse(R"({"enabled": "true", "minRanked": 4.6})").value());
    EXPECT_FALSE(daily.enabled) << "on only as true";
    // The fraction is cut off: 4.6 would round to 5, but the result is 4.
    EXPECT_EQ(daily.minRanked, 4);
    EXPECT_EQ(ArenaTierItems(daily.ranks, 1)->front().count, 100) << "the standing daily tiers";

    // The switch is taken in any letter case, so "False" turns the reward off explicitly.
    const ArenaFirstWinTuning off = ReadArenaFirstWin(Json::Parse(R"({"enabled": "False"})").value());
    EXPECT_EQ(off.enabled, false);
    // The standing reward is filled in by ArenaFirstWinItems, so a document can change the switch
    // without repeating the items.
    EXPECT_EQ(ArenaFirstWinItems(off).front().count, 1000) << "no items: the standing diamonds";
    EXPECT_FALSE(ReadArenaFirstWin(Json::Parse(R"({"enabled": "soon"})").value()).enabled) << "kept as it was";
}

TEST(TuningShapesTest, TheFeatureReadersGiveWhatTheGameUses) {
    // Stands for the boost that the game already has. Both switches are off, the opposite of what
    // a document that is no map gives, so the tests can tell a kept value from a default.
    const NewbieBoostTuning kept{.enabled = false, .drops = false};
    EXPECT_FALSE(ReadNewbieBoost(Json::Parse(R"({"dia": "maybe", "mul": 3})").value(), kept))
        << "a switch it cannot read keeps all the boost had";
    // Here each field can be read, if not always within its bounds, so a value comes back: the
    // absent switch comes from the kept boost, the multiplier 9 is cut to 5 and the tier's 400
    // days to 365.
    const std::optional<NewbieBoostTuning> boost = ReadNewbieBoost(
        Json::Parse(R"({"dia": "0", "mul": 9, "retroTiers": [{"since": "2026-09-01", "days": 400}]})").value(), kept);
    ASSERT_TRUE(boost);
    EXPECT_FALSE(boost->enabled) << "absent: as it was";
    EXPECT_FALSE(boost->dia);
    EXPECT_EQ(boost->mul, 5);
    // Midnight on 1 September in UTC+9 is 15:00 UTC on 31 August.
    EXPECT_EQ(boost->tierSince, (std::vector<std::int64_t>{1'788'188'400'000})) << "midnight at UTC+9";
    EXPECT_EQ(boost->tierDays, (std::vector<double>{365}));
    // The kept boost is off, yet this comes back on: a value that is no map is not treated as one
    // that leaves fields out.
    EXPECT_TRUE(ReadNewbieBoost(Json(3), kept)->enabled) << "no map: all on";
    // An empty list is a clear order to have no tiers, and the signature says so. A list with a
    // broken tier, as in the next case, is taken for a mistake and brings the standing tiers back.
    EXPECT_EQ(ReadNewbieBoost(Json::Parse(R"({"retroTiers": []})").value(), kept)->tierSignature, "off");
    EXPECT_EQ(ReadNewbieBoost(Json::Parse(R"({"retroTiers": [7]})").value(), kept)->tierDays.size(), 3u)
        << "a broken tier: the standing three";

    // The document has something odd in nearly each field: trailing letters after the multiplier,
    // a capital in the cycle, a band without an end, and board bands that are partly or wholly
    // unusable.
    const RankingWeeklyTuning weekly = ReadRankingWeekly(Json::Parse(R"({"enabled": true, "mul": "4x", "cycle":
        "Day", "tiers": [{"from": 2, "dia": "9"}], "boardTiers": {"B": [{"from": 1, "items": [[2, 1], ["x", 3]]}],
        "C": [{"items": 5}]}})")
                                                             .value());
    EXPECT_TRUE(weekly.enabled);
    EXPECT_EQ(weekly.mul, 4) << "the number that its text begins with";
    EXPECT_TRUE(weekly.daily);
    ASSERT_EQ(weekly.tiers.size(), 1u);
    // A band without a "to" runs on from its first place without an upper limit.
    EXPECT_EQ(weekly.tiers[0].to, RankingWeeklyTuning::kOpenEnd);
    // Board C has one band, whose items are no list. With nothing to pay, the band goes, and with
    // no band the board goes too, leaving B alone.
    ASSERT_EQ(weekly.boardTiers.size(), 1u) << "a board with no band that pays is left out";
    // Within a band bad items are dropped one at a time: ["x", 3] goes and [2, 1] stays.
    EXPECT_EQ(weekly.boardTiers[0].second[0].keys, (std::vector<int>{2}));

    // The same three cases as for the shell event: an incomplete group, an unreadable value and a
    // previous tuning passed in. The shards follow the same rules, so a change to one reader
    // should be weighed against the other.
    const CrystalShardTuning shard = ReadCrystalShard(
        Json::Parse(R"({"end": 9, "battle": {"rate": 0.5}, "quick": {"perRun": "x"}})").value(), {.min = 4});
    // The 4 passed in is not kept, because battle is present in the document without a min.
    EXPECT_EQ(shard.min, 0) << "missing in a present group reads as 0";
    EXPECT_EQ(shard.tickSec, CrystalShardTuning::LEAST_TICK_SEC);
    EXPECT_EQ(shard.quickPerRun, 2) << "one that cannot be read keeps what was there";
    EXPECT_EQ(ReadCrystalShard(Json(3), {.endMs = 5}).endMs, 0) << "anything but a map ends the window";

    EXPECT_TRUE(ReadWingArenaShare(Json("True")));
    EXPECT_FALSE(ReadWingArenaShare(Json(1))) << "only the word";
    EXPECT_EQ(ReadWebShopUrl(Json("http://a.example/")), "http://a.example/");
    // Any scheme other than http and https gives no address, so the document cannot point the game
    // at a local file.
    EXPECT_FALSE(ReadWebShopUrl(Json("file:///etc/passwd"))) << "the game's own shop";
    const ServersTuning servers = ReadServers(Json::Parse(R"({"s2": {"open": 2, "minVersion": "1.2", "qa": {"a": "true",
        "b": "no", "c": 0}}})")
                                                  .value());
    // The number 2 opens the server; the switch does not insist on a 1.
    EXPECT_TRUE(servers.s2.open) << "a number other than 0 opens it";
    EXPECT_EQ(servers.s2.minVersion, "1.2");
    // A tester's switch follows the same rules as the server's: the text "true" counts, "no" and 0
    // do not, so a alone is listed.
    EXPECT_EQ(servers.s2.testers, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(ReadServerSwitch(Json("yes")));

    // The tiers give members and diamonds but no minutes, so the minutes have to be worked out
    // from minutesPerMember. The remaining fields probe the bounds and the switches.
    const GuildTuning guild = ReadGuild(Json::Parse(R"({"enabled": 1, "maxLevel": 0, "checkIn": {"minutesPerMember":
        2, "tierMul": "1.5", "tiers": [{"n": 3, "dia": 10}, {"n": 5, "dia": 20}]}, "boss": {"enabled": "maybe",
        "hpGrowth": 0.5}, "gift": {"enabled": "FALSE"}, "maxMembers": 2.5})")
                                            .value());
    EXPECT_TRUE(guild.enabled);
    // A most level of 0 is raised to 1, so a guild has at least one level.
    EXPECT_EQ(guild.maxLevel, 1);
    // 2.5 is rounded, not cut: the half goes to the even 2, where rounding halves up would give 3.
    EXPECT_EQ(guild.maxMembers, 2) << "halves to the even";
    ASSERT_EQ(guild.tiers.size(), 2u);
    // The tier of 5 adds two members to the tier of 3, and two members at 2 minutes each make 4.
    EXPECT_EQ(guild.tiers[1].minutes, 4) << "minutes by the members added since the tier below";
    // The tier's 20 diamonds are multiplied by tierMul, which is given as text: 20 * 1.5 = 30.
    EXPECT_EQ(guild.tiers[1].dia, 30);
    EXPECT_TRUE(guild.bossEnabled) << "a word it cannot read keeps the default, on the server and in the game";
    // A growth of 0.5 would make later bosses weaker than earlier ones; it is raised to 1, which
    // keeps them level.
    EXPECT_EQ(guild.bossHpGrowth, 1);
    EXPECT_FALSE(guild.giftEnabled);
    EXPECT_EQ(guild.rankRewards.size(), 5u) << "the standing boss rewards";
    // A text in place of the map leaves the guilds off, even a text that reads like a switch.
    EXPECT_FALSE(ReadGuild(Json("on")).enabled);

    // growthAll gives 3 for the chapters in general, and the list overrides them one by one
    // starting at chapter 41. Its second entry is no number.
    const World7Tuning world7 = ReadWorld7(Json::Parse(R"({"enabled": "no", "growthAll": 3, "growth": [2, "x"],
        "curse": {"keys": [0]}})")
                                               .value());
    EXPECT_TRUE(world7.enabled) << "anything but a switch leaves it on";
    EXPECT_EQ(world7.growth.Of(41), 2);
    // The "x" for chapter 42 is skipped without shifting the list, so the chapter falls back to
    // growthAll.
    EXPECT_EQ(world7.growth.Of(42), 3) << "the list over all";
    EXPECT_EQ(world7.growth.Of(50), 3) << "later chapters share the last";
    // The only key given is 0, which is no monster. The set would be empty, and the standing keys
    // are used in its place.
    EXPECT_EQ(world7.curse.keys, (std::set<int>{1300021, 1300022})) << "no key: the standing cursers";

    // Both switches are present, and the cycle decides which of them counts: in the weekly cycle
    // it is weekEnabled, here the number 2.
    const RiftTuning rift = ReadRift(Json::Parse(R"({"cycle": "week", "enabled": true, "weekEnabled": 2, "qaUids":
        {"a": "u1", "b": null}, "raid": {"ghostCount": "4", "capWeekPct": "x"}, "days": {"1": {"tab": 2}}, "weekly":
        {"hpMul": 0}})")
                                         .value());
    EXPECT_TRUE(rift.open) << "the week's switch in the weekly cycle, a number other than 0 on";
    // In this map the ids are the values, not the keys as in the arena's list. The null is
    // skipped.
    EXPECT_EQ(rift.testers, (std::set<std::string>{"u1"}));
    // The raid's fields are optional one by one, so the group has to be present before they can be
    // looked at.
    ASSERT_TRUE(rift.raid);
    EXPECT_EQ(rift.raid->ghostCount, 4);
    // An unset field is what lets the raid tell "not given" from a real 0; filling in a default
    // here would overwrite its current value.
    EXPECT_FALSE(rift.raid->capWeekPct) << "unread: the raid keeps what it had";
    EXPECT_FALSE(rift.raid->battleSec) << "absent: the same";
    // The days came as a map with the key "1" and not as a list, so the entry has to land at index
    // 1. The assertion guards the dereference below.
    ASSERT_TRUE(rift.days[1]);
    EXPECT_EQ(rift.days[1]->tab, 2);
    // A multiplier of 0 would leave the rift without health, so it is raised to 0.01.
    EXPECT_EQ(rift.weeklyHpMul, 0.01);
    EXPECT_TRUE(ReadRift(Json("1")).open) << "no map: the value itself as a switch";

    // The rewards hold a general entry for floors, one for bosses and one for floor 30 alone, so
    // that the two AddFloor calls below can show how they combine.
    const TowerTuning tower = ReadTower(Json::Parse(R"({"party": "no", "floorSec": -5, "rewards": {"floor": {"2": 1},
        "boss": {"2": "4"}, "30": {"7": 1}}})")
                                            .value());
    EXPECT_FALSE(tower.party) << "only true, or its word, keeps companions";
    // A negative time is raised to 0.
    EXPECT_EQ(tower.floorSec, 0) << "no limit";
    TowerTuning::RewardMap floor30;
    // AddFloor adds to the map it is handed and returns nothing through it but the sum, which is
    // why each floor below starts with an empty map.
    tower.rewards.AddFloor(30, floor30);
    EXPECT_EQ(floor30.size(), 1u) << "a floor of its own takes the place of the rest";
    TowerTuning::RewardMap floor20;
    tower.rewards.AddFloor(20, floor20);
    // Floor 20 has no entry of its own and collects both general ones for item 2: 1 for the floor
    // and 4 for the boss make 5.
    EXPECT_EQ(*floor20.Find(2), 5);
    // JSON written as a map with the keys 0, 1, 2 and 3 has to give the same knots in the same
    // order as the list [1, 0, 2, 1].
    EXPECT_EQ(TowerKnots(Json::Parse(R"({"0": 1, "1": 0, "2": 2, "3": 1})").value()), (std::vector<double>{1, 0, 2, 1}))
        << "a map without a gap is a list";

    const StatExtTuning ext = ReadStatExt(Json::Parse(R"({"enabled": true, "maxLv": {"1": 90000}, "goldTiers": [[60000,
        9], [50000, 2]]})")
                                              .value());
    EXPECT_TRUE(ext.on);
    EXPECT_EQ(ext.maxLv[1], 75'000) << "the row's most";
    // The tiers were given as 60000 and then 50000; the one that starts first has to be in front.
    EXPECT_EQ(ext.goldTiers.front().start, 50'000) << "by level";
    // The percentage is stored as a fraction, so the default is divided by 100. No pctPerLv is
    // given for row 1 here.
    EXPECT_EQ(ext.bonusPerLevel[1], StatExtTuning::DEFAULT_PCT_PER_LV / 100);
    EXPECT_FALSE(ReadStatExt(Json::Parse(R"({"enabled": 1})").value()).on) << "only true switches it on";

    EXPECT_FALSE(ReadImmortal(Json::Parse(R"({"stoneRate": "often"})").value())) << "a bad value changes nothing";
    // One price lies beyond the limit of 10,000,000 and one is a good number written as text, so
    // the map shows that the two are judged separately.
    const std::optional<ImmortalTuning> immortal = ReadImmortal(Json::Parse(R"({"partyPrice": {"800992": 20000000,
        "800993": "7"}, "mileageStone": {"enabled": true, "price": "x"}})")
                                                                    .value());
    ASSERT_TRUE(immortal);
    // The product with the excessive price is left out of the map instead of being cut to the
    // limit, which would have put a price on sale that nobody wrote.
    EXPECT_EQ(immortal->partyPrice, (std::map<int, int>{{800993, 7}})) << "beyond the bound: the table's";
    // The stone is stricter than the prices beside it: its bad price switches the sale off while
    // the rest of the document still counts.
    EXPECT_FALSE(immortal->mileageStone.enabled) << "a stone's value that does not read leaves it unsold";

    // The negative numbers test the two ways of saying "no change": a multiplier has a neutral
    // value, a fixed rate does not.
    const RateEventTuning rate = ReadRateEvent(Json::Parse(R"({"craft": {"cls": {"3": {"mul": -1, "add": "2"}}},
        "stone": {"rate": -1, "mul": "3"}})")
                                                   .value());
    // The neutral multiplier is 1. A floor at 0 would instead turn the class's chance to nothing.
    EXPECT_EQ(rate.craft.cls.at(3).mul, 1) << "below 0: unchanged";
    EXPECT_EQ(rate.craft.cls.at(3).add, 2);
    // No number could stand for "not set" here, so a negative rate leaves the field unset, while
    // the multiplier next to it is still taken.
    EXPECT_FALSE(rate.stone.rate);
    EXPECT_EQ(rate.stone.mul, 3);

    // The one key that the game knows in the reads below; 3002, 4 and 3500 are all unknown to it.
    const KnownKey known = [](int key) { return key == 3001; };
    // The first product has no id and mixes a known item with an unknown one; the second has an id
    // but offers just an unknown item.
    const std::optional<ExchangeShopTuning> shop = ReadExchangeShop(Json::Parse(R"({"products": [{"items": [[3001, 1],
        [3002, 1]], "start": "2026-03-04"}, {"id": "x", "item": 3002}]})")
                                                                        .value(),
                                                                    known);
    ASSERT_TRUE(shop);
    ASSERT_EQ(shop->products.size(), 1u) << "a product with nothing the game can grant is left out";
    // A product in a list without an id is named after its position, so the first becomes p0.
    EXPECT_EQ(shop->products[0].id, "p0");
    // Item 3002 is dropped from the product and 3001 stays on sale.
    EXPECT_EQ(shop->products[0].items.size(), 1u);
    // A day without a time starts at midnight in UTC+9, which is 15:00 UTC on 3 March.
    EXPECT_EQ(shop->products[0].startMs, 1'772'550'000'000) << "midnight at UTC+9";
    EXPECT_FALSE(ReadExchangeShop(Json("open")));
    std::vector<std::string> unknown;
    // The result is set aside here; the third argument gathers the messages about keys that the
    // lookup refuses.
    ReadExchangeShop(Json::Parse(R"({"products": {"a": {"item": 4}}})").value(), known, &unknown);
    EXPECT_THAT(unknown, testing::Contains(HasSubstr("4 is no item that the game can grant")));

    // The second entry is a bare map of item keys to counts, without an "items" around it.
    const BmRewardTuning bonus = ReadBmReward(Json::Parse(R"({"800101": {"desc": {"en": "x"}}, "800102": {"3001":
        "2", "0": 5}})")
                                                  .value());
    ASSERT_EQ(bonus.entries.size(), 2u);
    // Unset items differ from an empty list: unset leaves the product's own reward lines alone.
    EXPECT_FALSE(bonus.entries[0].items) << "a description alone patches no row";
    // The count is read from the text "2", and the line for key 0 is dropped because 0 is no item.
    EXPECT_EQ(*bonus.entries[1].items, (std::vector<BmRewardTuning::Line>{{3001, 2}}));

    // The lookup knows 3001 alone, so the material 3500 is refused here, although the check
    // without lookups accepts it as a currency.
    const HellMarketCostTuning cost =
        ReadHellMarketCost(Json::Parse(R"({"dice": {"currency": 3500, "cost1": 16777217}})").value(), known);
    EXPECT_EQ(cost.costs.at("dice").currency, HellMarketCostTuning::DEFAULT_CURRENCY) << "a material the game lacks";
    // 16777217 is 2^24 + 1, the first whole number that a float cannot hold; it rounds to
    // 16777216. Reading the cost in double precision would keep the extra 1 and break agreement on
    // the price.
    EXPECT_EQ(cost.costs.at("dice").cost1, 16'777'216) << "through single precision";
    // A game that the document does not mention gets no entry, so look it up with contains or find
    // before using at.
    EXPECT_FALSE(cost.costs.contains("bingo"));
    const std::vector<HellMarketEventTuning> events = ReadHellMarketEvents(
        Json::Parse(R"({"dice": {"end": "99", "boxRound": 2, "note": null, "tab": "on"}})").value());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].end, 99);
    // The fields keep what was given as text, whatever its JSON type: the number 2 becomes "2".
    // The null note is left out, and being a map the fields come sorted by name, not in the
    // document's order.
    EXPECT_EQ(events[0].fields, (std::map<std::string, std::string>{{"boxRound", "2"}, {"end", "99"}, {"tab", "on"}}));
}

TEST(TuningShapesTest, TheHotTimeReaderGivesTheDaysAndWindowsThatItTakes) {
    // The second window starts at minute 1500, past the 1440 minutes of a day, so it is there to
    // be dropped. The first, 600 to 660, is 10:00 to 11:00.
    const std::optional<HotTimeExtraTuning> read = ReadHotTimeExtra(
        Json::Parse(
            R"({"startDay":"2026-03-04","endDay":"2026-03-06","windows":[[600,660],[1500,1600]],"titleKey":"k"})")
            .value());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->startDay, "2026-03-04");
    EXPECT_EQ(read->endDay, "2026-03-06");
    // The switch is absent and reads as false, so the windows decide when the event runs.
    EXPECT_FALSE(read->allDay);
    // A bad window is skipped by itself and does not take the event with it.
    EXPECT_THAT(read->windows, ElementsAre(std::pair(600, 660)));
    EXPECT_EQ(read->titleKey, "k");
    // A null document gives no value, which tells a caller that there is no extra event, as
    // opposed to one without windows.
    EXPECT_FALSE(ReadHotTimeExtra(Json()));
}

}  // namespace
}  // namespace vorlane
