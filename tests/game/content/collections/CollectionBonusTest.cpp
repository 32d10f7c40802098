/*
 * Checks the percentage bonus that an account's collections give the hero: how entries are counted
 * and weighted, how a JSON document switches and tunes the bonus, where it applies and which texts
 * it produces. The fixture's helpers write a table row and an account record together, since a
 * record without a row does not count. Tests hand a document to CollectionBonus::Apply through
 * TurnOn, then read counts, multipliers or strings back. The settings are static and the counts
 * are cached for a time, so the order of adding, applying and reading matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/Json.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/foundation/tables/CollectionTables.h"
#include "support/ActorTest.h"

namespace vorlane {
namespace {

Json Parse(std::string_view text) {
    return Json::Parse(text).value();
}

/// A hero, a session and tables with rows for whatever the account registers.
class CollectionBonusTest : public ActorTest {
protected:
    CollectionBonusTest() { hero = Hero(); }

    // The extra text is spliced in before the closing brace, so it has to begin with a comma:
    // passing , "cap": 0 gives {"on": true, "cap": 0}. Keys left out go back to their defaults, so
    // a later plain TurnOn() also drops an earlier override.
    static void TurnOn(std::string_view extra = {}) {
        CollectionBonus::Apply(Parse(std::string(R"({"on": true)") + std::string(extra) + "}"));
    }

    static void AddKnowledge(int count, int state = 1, bool withRow = true) {
        auto& page = Account().collectionKnowledgeDic[1];
        for (int i = 0; i < count; ++i) {
            // Taking the key from the page's current size keeps it unique across calls. After 100
            // entries the next key is 100100, so an entry added without a row cannot borrow the
            // row of an earlier one.
            const int key = 100000 + static_cast<int>(page.size());
            if (withRow) Tables::Collection_knowledge::data().Put(key).Display = 1;
            page.push_back(std::make_shared<CollectionData>(CollectionData{.tbKey = key, .slotSate = state}));
        }
    }

    // Adds one set for each call. With state 1 it is worth 1 + enhanceCount levels.
    static void AddEnhance(int enhanceCount, int state = 1) {
        auto& page = Account().collectionEnhanceDic[1];
        const int key = 200000 + static_cast<int>(page.size());
        Tables::Collection_Enhance::data().Put(key).Display = 1;
        page.push_back(std::make_shared<CollectionEnhanceData>(
            CollectionEnhanceData{.CollectionKey = key, .slotState = state, .enhanceCount = enhanceCount}));
    }

    static void AddTitles(int count) {
        for (int i = 0; i < count; ++i) {
            const int key = 300000 + static_cast<int>(Account().collectionTitleList.size());
            Tables::Collection_title::data().Put(key).Display = 1;
            Account().collectionTitleList.push_back(
                std::make_shared<CollectionData>(CollectionData{.tbKey = key, .slotSate = 1}));
        }
    }

    // The dictionary passed in decides whether entries count as memories or truths; the row's own
    // sortation is left unset. Both kinds share one table, so sortation only spaces the keys: 1
    // starts at 410000 and 2 at 420000, which leaves room for 10000 entries each.
    static void AddCombinations(OrderedMap<int, RecordList<CollectionData>>& pages, int sortation, int count) {
        for (int i = 0; i < count; ++i) {
            const int key = 400000 + sortation * 10000 + static_cast<int>(pages[1].size());
            Tables::Collection_Combination::data().Put(key).Display = 1;
            pages[1].push_back(std::make_shared<CollectionData>(CollectionData{.tbKey = key, .slotSate = 1}));
        }
    }

    /// 100 knowledge entries, 50 enhancement levels, 4 titles, 10 memories and 5 truths.
    static void FillTheExample() {
        AddKnowledge(100);
        // Five sets at enhancement 9 are worth 10 levels each, which makes the 50.
        for (int i = 0; i < 5; ++i) AddEnhance(9);
        AddTitles(4);
        AddCombinations(Account().collectionMemoryDic, 1, 10);
        AddCombinations(Account().collectionTruthDic, 2, 5);
    }

    Ref<Dummy<PlayerControl>> hero;
};

TEST_F(CollectionBonusTest, EveryKindCountsByItsWeightOnTheHeroAlone) {
    FillTheExample();
    // Neither complete-but-unclaimed entries nor entries whose row is gone count.
    AddKnowledge(3, 0);
    AddKnowledge(2, 1, false);
    // A locked set; if it counted, the levels below would come to 51.
    AddEnhance(0, -1);

    EXPECT_EQ(CollectionBonus::StatMul(BUFF_STAT::ATTACK, hero), 1) << "off until the document says on";
    TurnOn();

    const CollectionBonus::Parts parts = CollectionBonus::GetParts();
    EXPECT_EQ(parts.know, 100);
    EXPECT_EQ(parts.enhLv, 50);
    EXPECT_EQ(parts.title, 4);
    EXPECT_EQ(parts.mem, 10);
    EXPECT_EQ(parts.truth, 5);
    // The weighted sum is 100 * 0.005 + 50 * 0.001 + 4 * 0.015 + 10 * 0.008 + 5 * 0.01 = 0.5 +
    // 0.05 + 0.06 + 0.08 + 0.05. It is in percent, so the multiplier is 1 + 0.74 / 100.
    EXPECT_NEAR(parts.Total(), 0.74, 1e-12);
    EXPECT_NEAR(CollectionBonus::StatMul(BUFF_STAT::ATTACK, hero), 1.0074, 1e-12);
    // The hero's own stat calculation has to pick up the same multiplier, not just the direct
    // query.
    EXPECT_NEAR(hero->BuffValueCalculation(100, BUFF_STAT::ATTACK, hero), 100.74, 1e-9);
    EXPECT_NEAR(CollectionBonus::StatMul(BUFF_STAT::HP_MAX, hero), 1.0074, 1e-12);
    EXPECT_EQ(CollectionBonus::StatMul(BUFF_STAT::DEFENSE, hero), 1);
    EXPECT_EQ(CollectionBonus::StatRowValue(), "+0.74%");

    const auto monster = Actor(OBJ_TYPE::MONSTER);
    const auto mercenary = Actor(OBJ_TYPE::MERCENARY);
    EXPECT_EQ(CollectionBonus::StatMul(BUFF_STAT::ATTACK, monster), 1);
    EXPECT_EQ(CollectionBonus::StatMul(BUFF_STAT::ATTACK, mercenary), 1);
    // An empty reference gets the neutral multiplier instead of being dereferenced.
    EXPECT_EQ(CollectionBonus::StatMul(BUFF_STAT::ATTACK, {}), 1);
}

// Enhancement 0 gives 1, -3 is treated as 0 and gives 1, and 4 gives 5. The set at 7 has state 0
// and is left out.
TEST_F(CollectionBonusTest, AnUnlockedSetCountsOnePlusItsLevelAndALockedOneNothing) {
    TurnOn();
    AddEnhance(0);
    AddEnhance(-3);
    AddEnhance(4);
    AddEnhance(7, 0);
    EXPECT_EQ(CollectionBonus::GetParts().enhLv, 1 + 1 + 5);
}

TEST_F(CollectionBonusTest, TheCapScalesThePartsInProportion) {
    AddKnowledge(2000);                                      // 10 percent
    AddTitles(400);                                          // 6 percent
    AddCombinations(Account().collectionMemoryDic, 1, 500);  // 4 percent
    TurnOn();

    // The raw total is 10 + 6 + 4 = 20 percent against the default cap of 10, so each part is
    // multiplied by 10 / 20. The parts still add up to the total that is applied.
    const CollectionBonus::Parts capped = CollectionBonus::GetParts();
    EXPECT_NEAR(capped.pKnow, 5, 1e-9);
    EXPECT_NEAR(capped.pTitle, 3, 1e-9);
    EXPECT_NEAR(capped.pMem, 2, 1e-9);
    EXPECT_NEAR(capped.Total(), 10, 1e-9);
    EXPECT_NEAR(CollectionBonus::StatMul(BUFF_STAT::ATTACK, hero), 1.1, 1e-9);
    EXPECT_EQ(CollectionBonus::MaxPct(), 10);

    // A cap of 0 means no cap, not no bonus. The raw 20 percent comes through, and the maximum
    // becomes what a full collection would give.
    TurnOn(R"(, "cap": 0)");
    EXPECT_NEAR(CollectionBonus::GetParts().Total(), 20, 1e-9);
    EXPECT_EQ(CollectionBonus::MaxPct(), CollectionBonus::FullRawPct());
}

TEST_F(CollectionBonusTest, TheDocumentIsReadKeyByKeyWithinItsRanges) {
    struct Case {
        const char* document;
        bool on;
        double kKnow;
        double cap;
    };
    // Numbers outside a range are clamped: kKnow 2 becomes 1, and the caps -5 and 250 become 0 and
    // 100. Text that is not a finite number falls back to the default, while "0.25" is read as a
    // number. For the switch, the number 1 and "TRUE" in any case mean on, but the string "1" does
    // not.
    const Case cases[] = {
        {R"({"on": true, "kKnow": 2})", true, 1, 10},
        {R"({"on": true, "kKnow": "abc"})", true, 0.005, 10},
        {R"({"on": true, "kKnow": "NaN"})", true, 0.005, 10},
        {R"({"on": true, "kKnow": "0.25", "cap": -5})", true, 0.25, 0},
        {R"({"on": "1"})", false, 0.005, 10},
        {R"({"on": "TRUE", "cap": 250})", true, 0.005, 100},
        {R"({"on": 1})", true, 0.005, 10},
        {"null", false, 0.005, 10},
    };
    // The documents are applied one after another with no reset between them, so a value left over
    // from the previous one would show. The cap of 0 in the fourth case must be 10 again in the
    // fifth.
    for (const Case& c : cases) {
        CollectionBonus::Apply(Parse(c.document));
        EXPECT_EQ(CollectionBonus::On(), c.on) << c.document;
        EXPECT_EQ(CollectionBonus::Config().kKnow, c.kKnow) << c.document;
        EXPECT_EQ(CollectionBonus::Config().cap, c.cap) << c.document;
    }
    // The last document applied was null, and it still counts as loaded.
    EXPECT_TRUE(CollectionBonus::Loaded());
}

TEST_F(CollectionBonusTest, TheArenaAndRankingSnapshotsGoWithoutUnlessAllowed) {
    FillTheExample();
    TurnOn();
    Session().CurrentGameMode = GAME_MODE::ARENA;
    EXPECT_EQ(CollectionBonus::StatMul(BUFF_STAT::ATTACK, hero), 1);
    EXPECT_EQ(CollectionBonus::StatRowValue(), "+0%");

    TurnOn(R"(, "arena": true)");
    EXPECT_NEAR(CollectionBonus::StatMul(BUFF_STAT::ATTACK, hero), 1.0074, 1e-12);

    Session().CurrentGameMode = GAME_MODE::NORMAL;
    // Applying the plain document withdraws the arena permission, so only the counter below can
    // switch the bonus off.
    TurnOn();
    // While this shared counter is above zero the hero gets no bonus. Every increment needs its
    // decrement, or the bonus stays off for whatever reads it next.
    ++CollectionBonus::SnapshotSuppress;
    EXPECT_EQ(CollectionBonus::StatMul(BUFF_STAT::ATTACK, hero), 1);
    --CollectionBonus::SnapshotSuppress;
    EXPECT_NEAR(CollectionBonus::StatMul(BUFF_STAT::ATTACK, hero), 1.0074, 1e-12);
}

TEST_F(CollectionBonusTest, HealthAloneLeavesAttackAlone) {
    FillTheExample();
    TurnOn(R"(, "dmg": false, "hp": true)");
    EXPECT_EQ(CollectionBonus::StatMul(BUFF_STAT::ATTACK, hero), 1);
    EXPECT_NEAR(CollectionBonus::StatMul(BUFF_STAT::HP_MAX, hero), 1.0074, 1e-12);
    EXPECT_EQ(CollectionBonus::EffName(), "HP");
    EXPECT_EQ(CollectionBonus::StatRowValue(), "+0.74%");
    // The tag lists the weights for knowledge, enhancement, title, memory and truth, then a letter
    // for each active switch, then the cap. With damage off only h remains.
    EXPECT_EQ(CollectionBonus::TagPart(), "|cb|0.005|0.001|0.015|0.008|0.01|h|10");
}

TEST_F(CollectionBonusTest, ACountStandsForTwoSecondsUnlessInvalidated) {
    TurnOn();
    AddKnowledge(10);
    EXPECT_EQ(CollectionBonus::GetParts().know, 10);
    AddKnowledge(10);
    RunSeconds(1);
    EXPECT_EQ(CollectionBonus::GetParts().know, 10);
    // The first read fixed the count at 10. One second later it still stands, and after 2.5
    // seconds in all it is taken again.
    RunSeconds(1.5);
    EXPECT_EQ(CollectionBonus::GetParts().know, 20);

    AddKnowledge(10);
    CollectionBonus::Invalidate();
    EXPECT_EQ(CollectionBonus::GetParts().know, 30);
}

TEST_F(CollectionBonusTest, OnlyARealGainIsAnnounced) {
    TurnOn();
    const double before = CollectionBonus::Snapshot();
    EXPECT_EQ(CollectionBonus::GainText(before), "");
    EXPECT_EQ(CollectionBonus::GainSuffix(before), "");

    // Two titles are worth 2 * 0.015 = 0.03 percent. The text has to show them at once, although
    // no time has passed and the test invalidates nothing.
    AddTitles(2);
    EXPECT_EQ(CollectionBonus::GainText(before), "Collection Bonus +0.03% (Total +0.03%)");
    EXPECT_EQ(CollectionBonus::GainSuffix(before), "\nCollection Bonus +0.03% (Total +0.03%)");
    // A rise of 1e-10 is treated as rounding noise and not announced.
    EXPECT_EQ(CollectionBonus::GainText(CollectionBonus::Snapshot() - 1e-10), "");

    CollectionBonus::Apply(Json());
    EXPECT_EQ(CollectionBonus::GainText(before), "") << "nothing while off";
    EXPECT_NEAR(CollectionBonus::Snapshot(), 0.03, 1e-12) << "a snapshot counts while off too";
}

TEST_F(CollectionBonusTest, ChangesTellTheListeners) {
    int raised = 0;
    CollectionBonus::Changed().Add([&] { ++raised; });
    TurnOn();
    CollectionBonus::NotifyDataChanged();
    // One call comes from the Apply inside TurnOn and one from NotifyDataChanged.
    EXPECT_EQ(raised, 2);
}

TEST_F(CollectionBonusTest, PercentsAndTheTag) {
    struct Case {
        double value;
        const char* text;
    };
    // Small values keep three decimals and larger ones two, and trailing zeros are dropped.
    for (const Case& c :
         {Case{0.05, "0.05"}, Case{0.0123, "0.012"}, Case{3.14159, "3.14"}, Case{10, "10"}, Case{0, "0"}}) {
        EXPECT_EQ(CollectionBonus::Pct(c.value), c.text) << c.value;
    }
    EXPECT_EQ(CollectionBonus::TagPart(), "");
    TurnOn(R"(, "kKnow": 0.1, "arena": true, "cap": 12.5)");
    EXPECT_EQ(CollectionBonus::TagPart(), "|cb|0.1|0.001|0.015|0.008|0.01|dha|12.5");
}

TEST_F(CollectionBonusTest, TheTotalsCountDisplayedRowsAndTheHighestLevels) {
    SetTable("Collection_knowledge", R"({"1": {"key": 1, "Display": 1}, "2": {"key": 2, "Display": 0}})");
    // For the first set the members allow 50 / 5 = 10 and 30 / 10 = 3 levels, and the step of 0 is
    // passed over. The highest, 10, plus one for the unlock gives 11. The second set has no
    // conditions and gives only the 1.
    SetTable("Collection_Enhance", R"({
        "1": {"key": 1, "Display": 1, "Collection_Enhance_Condition": [5, 10, 0],
              "Collection_Enhance_Condition_Mex": [50, 30, 90]},
        "2": {"key": 2, "Display": 1}})");
    SetTable("Collection_title", R"({"1": {"key": 1, "Display": 1}})");
    // For these totals the row's sortation separates the kinds, 1 for memories and 2 for truths,
    // as there are no account records to go by.
    SetTable("Collection_Combination", R"({"1": {"key": 1, "Display": 1, "Collection_Sortation": 1},
        "2": {"key": 2, "Display": 1, "Collection_Sortation": 2}, "3": {"key": 3, "Display": 1, "Collection_Sortation": 2}})");
    const CollectionBonus::FullCounts& full = CollectionBonus::Full();
    EXPECT_EQ(full.know, 1);
    EXPECT_EQ(full.enhLv, 11 + 1);
    EXPECT_EQ(full.title, 1);
    EXPECT_EQ(full.mem, 1);
    EXPECT_EQ(full.truth, 2);
    EXPECT_NEAR(CollectionBonus::FullRawPct(), 0.005 + 0.012 + 0.015 + 0.008 + 0.02, 1e-12);
}

}  // namespace
}  // namespace vorlane
