/*
 * Checks the codex and the collection badges against the live account and the game's tables. Most
 * codex tests write entries into the account, open the popup, choose a kind's tab and then read
 * the grid's records or claim from them. The badge tests open no popup: they change the account or
 * a table and ask the static checks of UICollection again. Tables and account are shared state, so
 * a test first clears or hides whatever else could light the badge that it reads. The last test
 * changes the remote settings of the bonus while the codex is open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

#include "base/Enum.h"
#include "base/Format.h"
#include "base/Json.h"
#include "game/battle/session/GameManager.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/KnowledgeCells.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "platform/Preferences.h"
#include "support/UiTest.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr int kClear = ToInt(COLLECTION_STATE::CLEAR);
constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);
constexpr int kSkills = ToInt(COLLECTION_DIFFERENT_TYPES::SKILL);

// An entry that exists is overwritten, not doubled, so a test can call this again to move the same
// entry from waiting to received. Leaving out the things empties its list of registered keys.
std::shared_ptr<CollectionData> Entry(int kind, int key, int state, std::vector<int> things = {}) {
    auto& list = AccountManager::Instance()->collectionKnowledgeDic[kind];
    auto entry = FindOrAppendRecord(list, &CollectionData::tbKey, key);
    entry->slotSate = state;
    entry->listKey = std::move(things);
    return entry;
}

/// The first displayed knowledge row of a kind.
const Tables::Collection_knowledge& FirstRowOf(int kind, int skip = 0) {
    for (const auto& row : Tables::Collection_knowledge::data()) {
        // The countdown stands last in the condition, so only rows that match use it up: a skip of
        // 1 gives the second displayed row of the kind. With too few rows the helper throws, so no
        // test goes on with a wrong row.
        if (row.Display == 1 && row.Knowledg_Classification == kind && skip-- == 0) return row;
    }
    throw std::runtime_error("no such row");
}

class CodexTest : public UiTest {
protected:
    static UICollection_Knewledge& Codex() { return *UICollection_Knewledge::Instance; }

    // The frames let the opened popup settle before a test reads its grid.
    void OpenCodex() {
        Open(UICollection_Knewledge::Instance);
        RunFrames(4);
    }

    // Takes the tab's position, which is one below the number of its kind: 3 shows the skills. The
    // click goes to the parent of the listed object, and a position outside the list throws.
    void ShowKind(int kindTab) {
        Codex().OnClickKnewledgeKindTab(Codex().KnewledgeObjList.at(kindTab)->Parent());
        RunFrames(1);
    }

    // Gives null for a key that is not listed. Ask again after a claim instead of keeping the
    // result, as the grid may have been refilled with new records. The cells that only fill up a
    // line have key 0 and so match no entry.
    std::shared_ptr<CollectionSlotCellData> CellOf(int key) {
        for (const auto& record : Codex().grid->Records()) {
            const auto cell = std::dynamic_pointer_cast<CollectionSlotCellData>(record);
            if (cell && cell->key == key) return cell;
        }
        return nullptr;
    }
};

/// The codex in one language, chosen before it is built, as the game restarts in a language that the player chooses.
class CodexLanguageTest : public CodexTest, public ::testing::WithParamInterface<SystemLanguage> {};

// Each strip of tabs writes its words at one size, the largest at which the longest fits, in every shape: upright in
// German one word stood small beside the next at full size.
TEST_P(CodexLanguageTest, EachStripOfTabsWritesItsWordsAtOneSize) {
    // Must come before the first opening, since the words are written when the codex is built.
    Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(GetParam()));
    // The nodes are looked up anew for each shape, so no tab of an earlier opening is measured.
    // The first child of the collection row is left out of the comparison.
    const auto strips = [] {
        const std::vector<Ref<Node>> row = Codex().node->Find("CollectionTabs")->Children();
        return std::vector<std::pair<const char*, std::vector<Ref<Node>>>>{
            {"collection", {row.begin() + 1, row.end()}},
            {"kinds", Codex().node->Find("Codex/Kinds")->Children()},
            {"sides", Codex().EquipTypeOffObjList}};
    };
    // The upright shape comes twice, so a size left over from the wide one would show on the way
    // back.
    for (const Vec2 size : {Vec2(720, 1280), Vec2(1280, 720), Vec2(720, 1280)}) {
        Resize(static_cast<int>(size.x), static_cast<int>(size.y));
        Ui().CloseAllPopup();
        OpenCodex();
        for (const auto& [strip, tabs] : strips()) {
            // A set keeps each size once, so a strip whose tabs agree ends with exactly one
            // member, however many tabs it has.
            std::set<int> sizes;
            for (const Ref<Node>& tab : tabs) {
                const Ref<Label> word = tab->Find<Label>("Label");
                const std::string where = Format("{0} in {1} at {2}x{3}", word->PlainText(), strip, size.x, size.y);
                sizes.insert(word->FinalFontSize());
                EXPECT_FALSE(word->IsCut()) << where;
                EXPECT_GE(word->FinalFontSize(), 16) << where;
            }
            EXPECT_EQ(sizes.size(), 1u) << strip << " at " << size.x << "x" << size.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CodexLanguageTest,
                         ::testing::Values(SystemLanguage::German, SystemLanguage::English, SystemLanguage::Japanese,
                                           SystemLanguage::Russian, SystemLanguage::Thai));

TEST_F(CodexTest, AClaimPaysOnceAndTheEntryKeepsItsStatsForGood) {
    const auto& row = FirstRowOf(kSkills);
    Entry(kSkills, row.key, kClear, {row.Knowledg_List_key});
    // The bonus must be on before it is measured, or the claim could not raise it.
    CollectionBonus::Apply(Json::Parse(R"({"on": true})").value());
    OpenCodex();
    ShowKind(3);
    EXPECT_TRUE(Codex().topTabNotiList.at(3)->ActiveSelf());
    EXPECT_TRUE(UICollection::HasKnowledgeClaimable());

    // Read after the opening, so that the difference holds the claim's reward and nothing that
    // happened earlier.
    const std::int64_t diamonds = Account().Dia;
    const double before = CollectionBonus::Snapshot();
    Codex().grid->Refresh();
    // The claim goes through the slot's own click and not straight to GetReward, so the way from
    // cell to claim is covered as well. The grid gives a cell only for an index that it currently
    // shows, hence the assertion.
    const Ref<RecyclingCell> cell = Codex().grid->CellOf(CellOf(row.key)->Index());
    ASSERT_TRUE(cell);
    cell->node->Get<Collection_KnowledgeSlot>()->OnClickItem();

    EXPECT_EQ(Account().Dia, diamonds + row.Knowledge_Unlock_Reward_Count);
    EXPECT_EQ(FindRecord(Account().collectionKnowledgeDic[kSkills], &CollectionData::tbKey, row.key)->slotSate,
              kReceived);
    // Record and cell are separate copies of the state. If only the record changed, the codex
    // would go on showing a reward that is already paid.
    EXPECT_EQ(CellOf(row.key)->slotState, kReceived);
    EXPECT_FALSE(Codex().isNetworking);
    EXPECT_GT(CollectionBonus::Snapshot(), before) << "a rewarded entry counts for the bonus";

    // A second claim of the same entry changes nothing.
    Codex().GetReward({row.key});
    // The entry is no longer waiting, so the same key pays nothing more.
    EXPECT_EQ(Account().Dia, diamonds + row.Knowledge_Unlock_Reward_Count);
}

TEST_F(CodexTest, AClaimThatChangesNoRecordLeavesTheCodexUsable) {
    // The entry shows as waiting through another entry's registered keys, but has no record of its own.
    const auto& lent = FirstRowOf(kSkills, 0);
    const auto& other = FirstRowOf(kSkills, 1);
    Entry(kSkills, other.key, kReceived, {other.Knowledg_List_key});
    OpenCodex();
    ShowKind(3);

    // With no record to mark, no answer comes that could clear the pending flag. A flag left set
    // here would block the real claim below.
    Codex().GetReward({lent.key});
    EXPECT_FALSE(Codex().isNetworking) << "nothing answered, so nothing is pending";

    Entry(kSkills, lent.key, kClear, {lent.Knowledg_List_key});
    const std::int64_t diamonds = Account().Dia;
    Codex().GetReward({lent.key});
    EXPECT_EQ(Account().Dia, diamonds + lent.Knowledge_Unlock_Reward_Count) << "a later claim goes through";
}

TEST_F(CodexTest, ClaimAllPaysEqualRewardsAsOneSumAndRefillsWhatItMarked) {
    const auto& first = FirstRowOf(kSkills, 0);
    const auto& second = FirstRowOf(kSkills, 1);
    // The rewards can only be paid as one sum if both rows give the same thing.
    ASSERT_EQ(first.Knowledge_Unlock_Reward, second.Knowledge_Unlock_Reward);
    Entry(kSkills, first.key, kClear, {first.Knowledg_List_key});
    Entry(kSkills, second.key, kClear, {second.Knowledg_List_key});
    OpenCodex();
    ShowKind(3);

    // The expected sum is taken from the grid, not from the two entries alone, because other
    // skills may be waiting as well. Filler cells with key 0 have no table row and must be skipped
    // before the lookup.
    std::int64_t waiting = 0;
    for (const auto& record : Codex().grid->Records()) {
        const auto cell = std::dynamic_pointer_cast<CollectionSlotCellData>(record);
        if (cell->key != 0 && cell->slotState == kClear) {
            waiting += Tables::Collection_knowledge::Get(cell->key)->Knowledge_Unlock_Reward_Count;
        }
    }
    ASSERT_GE(waiting, first.Knowledge_Unlock_Reward_Count + second.Knowledge_Unlock_Reward_Count);

    const std::int64_t diamonds = Account().Dia;
    Codex().OnClickAllRewardBtn();
    EXPECT_EQ(Account().Dia, diamonds + waiting);
    // Looks at the grid's records after the claim: every cell must have left the waiting state
    // without a reopening.
    for (const auto& record : Codex().grid->Records()) {
        EXPECT_NE(std::dynamic_pointer_cast<CollectionSlotCellData>(record)->slotState, kClear);
    }
    EXPECT_FALSE(UICollection::HasKnowledgeClaimable());
    EXPECT_FALSE(Codex().isNetworking);
}

// A claim of all entries marks each received and pays their sum: a kill at any file operation of it keeps the marks
// with the diamonds, or neither.
TEST_F(CodexTest, AKillAtAnyMomentOfAClaimAllKeepsTheMarksWithTheirDiamonds) {
    const auto& first = FirstRowOf(kSkills, 0);
    const auto& second = FirstRowOf(kSkills, 1);
    const auto stateOf = [](int key) {
        const auto entry = FindRecord(Account().collectionKnowledgeDic[kSkills], &CollectionData::tbKey, key);
        // A missing entry reads as -1, so that a lost record shows as a difference of its own.
        return entry ? std::int64_t{entry->slotSate} : -1;
    };
    SweepKills(
        "a claim of all entries",
        [&] {
            // Each run needs both entries waiting again, whatever the last one left. The popup is
            // closed first if it is open, so that the grid is filled from these entries and not
            // from the last run's.
            Entry(kSkills, first.key, kClear, {first.Knowledg_List_key});
            Entry(kSkills, second.key, kClear, {second.Knowledg_List_key});
            if (Codex().IsOpen()) Ui().ClosePopup(UICollection_Knewledge::Instance);
            OpenCodex();
            ShowKind(3);
        },
        [] { Codex().OnClickAllRewardBtn(); },
        [&] { return std::vector<std::int64_t>{Account().Dia, stateOf(first.key), stateOf(second.key)}; });
}

TEST_F(CodexTest, EveryKindListsItsRowsAndFillsWholeLines) {
    OpenCodex();
    for (int kindTab = 3; kindTab <= 5; ++kindTab) {
        ShowKind(kindTab);
        // The list is filled up with empty cells to whole lines, and to at least one full page.
        // With 5 columns, for example, 12 rows would take 15 cells. A short last line or page
        // would leave holes in the frame.
        const int cells = Codex().grid->Count();
        EXPECT_EQ(cells % Codex().columnWidthCount, 0) << kindTab;
        EXPECT_GE(cells, Codex().columnWidthCount * Codex().columnHeightCount) << kindTab;
    }
    ShowKind(0);
    // A new player has neither held nor registered most equipment, which the codex does not show.
    int listed = 0;
    for (const auto& record : Codex().grid->Records()) {
        // Only cells with a key count, since the fillers would otherwise hide how few entries are
        // listed.
        listed += std::dynamic_pointer_cast<CollectionSlotCellData>(record)->key != 0;
    }
    EXPECT_LT(listed, 10);
}

TEST_F(CodexTest, EquipmentOfTheHighestQualitiesWearsTheSmallBadgeAndAReusedCellGetsItsSizeBack) {
    // Weighed by itself: keys 7 to 9 shrink to 60 % in the top right corner, the rest keep the template's box.
    const Rect saved = Rect::FromCorners({-30, 10}, {-10, 30});
    EXPECT_EQ(Collection_KnowledgeSlot::QualityBadgeBox(saved, 6, 1), saved);
    // The box of 20 units shrinks to 12 and keeps its upper right corner at (-10, 30), so its left
    // edge moves to -22 and its lower edge to 18.
    EXPECT_EQ(Collection_KnowledgeSlot::QualityBadgeBox(saved, 7, 1), Rect::FromCorners({-22, 18}, {-10, 30}));
    // The height is 12 again. The width follows the picture's shape: 12 times 2.5454545 is about
    // 30.5, rounded to 31, which puts the left edge at -41.
    EXPECT_EQ(Collection_KnowledgeSlot::QualityBadgeBox(saved, 9, 2.5454545f), Rect::FromCorners({-41, 18}, {-10, 30}))
        << "a wide picture keeps its shape";
    // 60 % of 5 is only 3, so the smallest size applies. The box then grows past its old lower
    // left corner, as the upper right one stays fixed.
    EXPECT_EQ(Collection_KnowledgeSlot::QualityBadgeBox(Rect::FromCorners({0, 0}, {5, 5}), 8, 1),
              Rect::FromCorners({-1, -1}, {5, 5}))
        << "never under 6 units";
    EXPECT_EQ(Collection_KnowledgeSlot::QualityBadgeBox(Rect::FromCorners({0, 0}, {12.5f, 12.5f}), 7, 1).height, 8)
        << "7.5 rounds to the even 8";

    // On a cell that the grid shows one record after another.
    OpenCodex();
    const Ref<Collection_KnowledgeSlot> slot = Collection_KnowledgeSlot::Make(Codex().node);
    // Feeds one and the same slot with one record after another, as scrolling does, and returns
    // the badge's box measured within the item slot, so that the three results can be compared.
    const auto show = [&](int entryKey) {
        auto record = std::make_shared<CollectionSlotCellData>();
        record->key = entryKey;
        record->slotState = kReceived;
        slot->UpdateData(record, 0);
        RunFrames(1);
        return slot->itemSlotObj->QualityImg->BoxIn(slot->itemSlotObj->node);
    };
    const Rect plain = show(10010003);
    // The template's box has to be saved before the first shrinking. Otherwise each reuse would
    // shrink the already small badge again, and a plain item could not get its size back.
    ASSERT_TRUE(slot->_qualityAnchorSaved);
    const Rect high = show(10011807);
    EXPECT_TRUE(slot->itemSlotObj->QualityImg->node->ActiveSelf());
    EXPECT_NEAR(high.height, std::max(6.f, std::round(plain.height * 0.6f)), 0.51f);
    EXPECT_NEAR(high.Max().x, plain.Max().x, 0.01f);
    EXPECT_NEAR(high.Max().y, plain.Max().y, 0.01f);
    // A plain item after a high one: all four values must match the first box, not just the size.
    const Rect again = show(10010001);
    EXPECT_NEAR(again.x, plain.x, 0.01f);
    EXPECT_NEAR(again.y, plain.y, 0.01f);
    EXPECT_NEAR(again.width, plain.width, 0.01f);
    EXPECT_NEAR(again.height, plain.height, 0.01f);
}

TEST_F(CodexTest, TheDetailsOfEveryKindOpenForWhatThePlayerHasMet) {
    using Kind = COLLECTION_DIFFERENT_TYPES;
    const auto keyOf = [](Kind kind) { return FirstRowOf(ToInt(kind)).Knowledg_List_key; };
    // Equipment and skills show once held; monsters, relics and stages whenever they are listed.
    AsSetup([&] {
        // The companions' kinds list equipment, so the keys granted for them are items, as the
        // ones for the first kind are.
        GameManager::GetRewardNoSendServer(
            {keyOf(Kind::ITEM), keyOf(Kind::MERCENARY), keyOf(Kind::PET), keyOf(Kind::SKILL)}, {1, 1, 1, 1}, true);
    });
    OpenCodex();
    // ItemClickAct takes a different row type for each table, so each case wraps its own call
    // behind one signature that needs only the key.
    struct Case {
        Kind kind;
        std::function<void(int)> open;
    };
    UICollection_Knewledge& codex = Codex();
    const Case cases[] = {
        {Kind::ITEM, [&](int key) { codex.ItemClickAct(Tables::Item::Get(key), std::to_string(key)); }},
        // The companions' kinds list the equipment that they wear.
        {Kind::MERCENARY, [&](int key) { codex.ItemClickAct(Tables::Item::Get(key), std::to_string(key)); }},
        {Kind::PET, [&](int key) { codex.ItemClickAct(Tables::Item::Get(key), std::to_string(key)); }},
        {Kind::SKILL, [&](int key) { codex.ItemClickAct(Tables::Skill::Get(key), std::to_string(key)); }},
        {Kind::RELIC, [&](int key) { codex.ItemClickAct(Tables::Hallows::Get(key), std::to_string(key)); }},
        {Kind::STAGE, [&](int key) { codex.ItemClickAct(Tables::Stage::Get(key), std::to_string(key)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToInt(c.kind));
        ShowKind(ToInt(c.kind) - 1);
        // The title is emptied first, or the text of the case before would pass for this one's.
        codex.titleNameTxt->SetText("");
        c.open(keyOf(c.kind));
        RunFrames(1);
        EXPECT_TRUE(codex.detailInfoObj->ActiveSelf());
        EXPECT_FALSE(codex.titleNameTxt->Text().empty());
        // Closed again so that the next case has to open the details itself.
        codex.CloseDetailInfoPopUp();
    }
    // Monsters stand apart from the cases above because they fill a panel and a name label of
    // their own.
    ShowKind(ToInt(Kind::MONSTER) - 1);
    const int monster = keyOf(Kind::MONSTER);
    codex.ItemClickAct(Tables::Monster::Get(monster), std::to_string(monster));
    EXPECT_TRUE(codex.monsterDetailPanel->ActiveSelf());
    EXPECT_FALSE(codex.monsterName->Text().empty());
}

TEST_F(CodexTest, AMonsterOfAStageHasItsDetailsBeforeTheMonstersTabIsShown) {
    const auto& monster = FirstRowOf(ToInt(COLLECTION_DIFFERENT_TYPES::MONSTER));
    OpenCodex();
    // The monsters' tab is not opened in this test, so the panel has to be ready without anything
    // that showing the tab would set up.
    ShowKind(6);
    Codex().ItemClickAct(Tables::Monster::Get(monster.Knowledg_List_key), std::to_string(monster.Knowledg_List_key));
    EXPECT_TRUE(Codex().monsterDetailPanel->ActiveSelf());
    EXPECT_FALSE(Codex().monsterName->Text().empty());
}

TEST_F(CodexTest, AChapterIsDoneOnlyBehindTheBestStage) {
    // A chapter number alone is ambiguous, since it occurs in more than one world, so the search
    // needs world, chapter and zone. It throws if the table lacks the stage.
    const auto stageOf = [](int world, int chapter, int zone = 1) -> const Tables::Stage& {
        for (const auto& stage : Tables::Stage::data()) {
            if (stage.Dfficulty == world && stage.Chapter == chapter && stage.Zone == zone) return stage;
        }
        throw std::runtime_error("no such stage");
    };
    // A later world whose chapters are numbered from 1 again: below the best stage's chapter, but ahead of it.
    for (int zone = 1; zone <= 4; ++zone) {
        Tables::Stage& stage = Tables::Stage::data().Put(9020300 + zone);
        stage.Dfficulty = 2;
        stage.Chapter = 3;
        stage.Zone = zone;
    }
    // The best stage is zone 3 of chapter 5 in the first world. Chapters 2 and 4 of that world lie
    // behind it and count in full. Chapter 3 of the second world has a lower number but is still
    // ahead, so comparing chapters without their worlds would wrongly call it done.
    Account().SetBestStage(stageOf(1, 5, 3).key);

    struct Case {
        int world, chapter;
        bool done;
    };
    for (const Case c :
         {Case{1, 2, true}, Case{1, 4, true}, Case{2, 3, false}, Case{2, 8, false}, Case{3, 14, false}}) {
        // Starting from -1 shows that Progress writes both results, also when nothing is done.
        int done = -1;
        int all = -1;
        Collection_Know_World::Progress(stageOf(c.world, c.chapter), done, all);
        EXPECT_GT(all, 0);
        EXPECT_EQ(done, c.done ? all : 0) << c.world << "-" << c.chapter;
    }
    int done = 0;
    int all = 0;
    Collection_Know_World::Progress(stageOf(1, 5), done, all);
    EXPECT_EQ(done, 3) << "the best stage's own chapter shows its zone";
}

// ---- What waits ----

class CollectionChecksTest : public UiTest {};

TEST_F(CollectionChecksTest, ATitleWaitsOnceItsGoalIsReachedAndUntilItIsUnlocked) {
    // Only title 1 can wait here: title 2 asks for payments, which count as 0, and title 3 is not
    // displayed. The first check, at stage 299, would already fail if either of them were weighed.
    SetTable("Collection_title", R"({
        "1": {"key": 1, "Display": 1, "Title_unlock1": 2, "Title_unlock_Value": 300},
        "2": {"key": 2, "Display": 1, "Title_unlock1": 4, "Title_unlock_Value": 1},
        "3": {"key": 3, "Display": 0, "Title_unlock1": 3, "Title_unlock_Value": 1}})");
    Account().SetBestStage(299);
    EXPECT_FALSE(UICollection::HasTitleClaimable());
    Account().SetBestStage(300);
    EXPECT_TRUE(UICollection::HasTitleClaimable());
    EXPECT_EQ(CollectionBulkActions::TitleAchieveCount(Account(), *Tables::Collection_title::Get(2)), 0)
        << "payments count nothing";

    // The record in the title list is what ends the waiting. The goal itself stays reached.
    Account().collectionTitleList.push_back(
        std::make_shared<CollectionData>(CollectionData{.tbKey = 1, .slotSate = kReceived}));
    EXPECT_FALSE(UICollection::HasTitleClaimable());
}

TEST_F(CollectionChecksTest, AnEnhancementIsTestedAgainstTheGoodsItIsPaidIn) {
    ASSERT_FALSE(Account().MercenaryList.empty());
    const int mercenary = Account().MercenaryList.front()->MercenaryKey;
    Tables::Collection_Enhance& set = Tables::Collection_Enhance::data().Put(90001);
    set = Tables::Collection_Enhance{};
    set.key = 90001;
    set.Display = 1;
    set.Collection_Enhance_Classification = 1;
    set.Collection_Unlock_Enhance_Item = {mercenary};
    set.Collection_Enhance_Condition = {1};
    set.Collection_Enhance_Condition_Mex = {10};
    // The two goods differ on purpose: the set shows diamonds for unlocking but is paid in gold.
    // Rich in one and poor in the other, the player reveals which balance is tested.
    set.Collection_Enhance_Unlock_Goods = ToInt(GOODS_TYPE::DIA);
    set.Collection_Enhance_Goods = ToInt(GOODS_TYPE::GOLD);
    set.Collection_Enhance_Unlock_Goods_Count = 100;
    // Hides all other sets, so that each answer below comes from this one alone.
    for (auto it = Tables::Collection_Enhance::data().begin(); it != Tables::Collection_Enhance::data().end(); ++it) {
        if (it->key != set.key) it->Display = 0;
    }
    auto owned = Account().MercenaryList.front();
    ASSERT_TRUE(owned);
    // Owned at level 1, the companion meets the need for unlocking, which leaves the price as the
    // only thing undecided.
    owned->isGet = true;
    owned->Level = 1;

    Account().Dia = 1000;
    Account().Gold = 0;
    EXPECT_FALSE(UICollection::HasEnhanceAvailable(0)) << "rich in what is shown, poor in what is paid";
    Account().Dia = 0;
    Account().Gold = 100;
    // The number asks for one classification: the set belongs to 1, so 2 finds nothing although it
    // could be paid.
    EXPECT_TRUE(UICollection::HasEnhanceAvailable(1));
    EXPECT_FALSE(UICollection::HasEnhanceAvailable(2));

    // Unlocked at level 0, every member needs level 5 for the first step, whatever its step says.
    Account().collectionEnhanceDic[1].push_back(std::make_shared<CollectionEnhanceData>(
        CollectionEnhanceData{.CollectionKey = set.key, .slotState = kReceived, .enhanceCount = 0}));
    EXPECT_FALSE(UICollection::HasEnhanceAvailable(1));
    // The gold is still 100, so the level alone turns the answer.
    owned->Level = 5;
    EXPECT_TRUE(UICollection::HasEnhanceAvailable(1));

    set.Collection_Enhance_Goods = ToInt(GOODS_TYPE::ARENACOIN);
    EXPECT_FALSE(UICollection::HasEnhanceAvailable(1)) << "arena coins have no balance here";
}

TEST_F(CollectionChecksTest, TheNeedOfAMemberRisesByItsStepAndThenStaysAtItsCap) {
    Tables::Collection_Enhance set;
    set.Collection_Unlock_Enhance_Item = {1, 2, 3};
    set.Collection_Enhance_Condition = {5, 0, 30};
    set.Collection_Enhance_Condition_Mex = {20, 40, 30};
    struct Case {
        std::size_t member;
        bool unlocked;
        int level, need;
    };
    // Before unlocking the need is 1. After it, member 0 needs 5 at level 0 and 10 at level 1, and
    // reaches its cap of 20 at level 3. Member 1 has a step of 0, which goes straight to its cap
    // of 40. Member 2 needs 5 at level 0 although its step is 30.
    for (const Case c : {Case{0, false, 0, 1}, Case{0, true, 0, 5}, Case{0, true, 1, 10}, Case{0, true, 3, 20},
                         Case{0, true, 4, 20}, Case{1, true, 1, 40}, Case{2, true, 0, 5}, Case{2, true, 1, 30}}) {
        EXPECT_EQ(CollectionBulkActions::NeedOf(set, c.member, c.unlocked, c.level), c.need)
            << c.member << " at " << c.level;
    }
    // At level 3 the first member has only just come to its cap, and that step can still be taken.
    // At level 4 no member's need can rise any more, so the set is at its top.
    EXPECT_FALSE(CollectionBulkActions::IsMaxEnhanced(set, 3));
    EXPECT_TRUE(CollectionBulkActions::IsMaxEnhanced(set, 4));
}

TEST_F(CollectionChecksTest, AnAchievementRungWaitsOnceItsGoalIsReached) {
    // The rung counts received skills and asks for ten, so nine leave it closed and the tenth
    // opens it.
    SetTable("Collector", R"({"1": {"key": 1, "CollectorClassification": 1, "CollectorClassification_W": 4,
                                    "CollectorGoal": 10}})");
    auto& skills = Account().collectionKnowledgeDic[kSkills];
    skills.clear();
    for (int i = 0; i < 9; ++i) {
        skills.push_back(std::make_shared<CollectionData>(CollectionData{.tbKey = i + 1, .slotSate = kReceived}));
    }
    EXPECT_FALSE(UICollection::HasStatusClaimable());
    skills.push_back(std::make_shared<CollectionData>(CollectionData{.tbKey = 10, .slotSate = kReceived}));
    EXPECT_TRUE(UICollection::HasStatusClaimable());
    // The fourth place belongs to the skills and holds how many of their rungs are claimed. With
    // the only rung claimed, ten entries no longer light anything.
    Account().knowledgeCollectionStatus = {0, 0, 0, 1};
    EXPECT_FALSE(UICollection::HasStatusClaimable()) << "that rung is claimed";
}

TEST_F(CollectionChecksTest, TheMenuBadgeIsWeighedAtMostTwiceASecondUnlessForced) {
    const auto& row = FirstRowOf(kSkills);
    for (auto& [kind, entries] : Account().collectionKnowledgeDic) entries.clear();
    Account().collectionEnhanceDic.clear();
    // The forced call gives a dark badge to start from and also starts the waiting time that the
    // unforced call below runs into.
    UICollection::RefreshMainCollectionNoti(true);
    EXPECT_FALSE(Ui().CollectionNewObj->ActiveSelf());

    Entry(kSkills, row.key, kClear);
    UICollection::RefreshMainCollectionNoti(false);
    EXPECT_FALSE(Ui().CollectionNewObj->ActiveSelf()) << "too soon after the last";
    // 0.6 seconds is just over the half second that must lie between two unforced checks.
    RunSeconds(0.6);
    UICollection::RefreshMainCollectionNoti(false);
    EXPECT_TRUE(Ui().CollectionNewObj->ActiveSelf());

    Entry(kSkills, row.key, kReceived);
    // Time has hardly passed since the last check, so only the forced call can put the badge out
    // here.
    UICollection::RefreshMainCollectionNoti(true);
    EXPECT_FALSE(Ui().CollectionNewObj->ActiveSelf());
}

TEST_F(CollectionChecksTest, TheMenuBadgeFollowsEachThingItReads) {
    // Titles, achievements, knowledge and the game's own sets are all silenced, so that the badge
    // depends on nothing but the three sets made below.
    SetTable("Collection_title", "{}");
    SetTable("Collector", "{}");
    for (auto& [kind, entries] : Account().collectionKnowledgeDic) entries.clear();
    Account().collectionEnhanceDic.clear();
    for (auto& row : Tables::Collection_Enhance::data()) row.Display = 0;
    ASSERT_FALSE(Account().MercenaryList.empty());
    const std::shared_ptr<MercenaryInfo> mercenary = Account().MercenaryList.front();
    constexpr int kItem = 99990;
    constexpr int kRelic = 99991;

    // One set for each kind of member, each paid in 100 gold.
    const int members[] = {kItem, mercenary->MercenaryKey, kRelic};
    for (int i = 0; i < 3; ++i) {
        Tables::Collection_Enhance& set = Tables::Collection_Enhance::data().Put(90001 + i);
        set.Display = 1;
        set.Collection_Enhance_Classification = 1;
        set.Collection_Unlock_Enhance_Item = {members[i]};
        set.Collection_Enhance_Condition = {1};
        set.Collection_Enhance_Condition_Mex = {10};
        set.Collection_Enhance_Goods = ToInt(GOODS_TYPE::GOLD);
        set.Collection_Enhance_Unlock_Goods_Count = 100;
    }
    // The companion is there from the start, so it must be marked as not owned, or its set would
    // light the badge before the first case.
    mercenary->isGet = false;
    mercenary->Level = 1;
    Account().Gold = 100;
    // Forced, because the checks follow each other without any time passing, and an unforced one
    // would return the old picture.
    const auto lit = [] {
        UICollection::RefreshMainCollectionNoti(true);
        return Ui().CollectionNewObj->ActiveSelf();
    };
    ASSERT_FALSE(lit());

    struct Case {
        const char* kind;
        int set;
        // Called with true and then false, so a case must undo exactly what it gave. A member left
        // behind would keep the badge lit for the next case.
        std::function<void(bool)> own;
    };
    const Case cases[] = {
        {"an item", 90001,
         [](bool owned) {
             const auto stack = FindOrAppendRecord(Account().ItemList, &InvenItem::ItemKey, kItem);
             // The stack's record stays when the item is lost, so the count and not the record
             // must decide whether it is owned.
             stack->Count = owned ? 1 : 0;
             stack->EnhanceCount = 1;
         }},
        {"a companion", 90002, [&](bool owned) { mercenary->isGet = owned; }},
        {"a relic", 90003,
         [](bool owned) {
             // A relic is lost by removing its record. Erasing before adding also keeps a second
             // call from leaving two of them.
             std::erase_if(Account().RelicList, [](const auto& relic) { return relic->RelicKey == kRelic; });
             if (owned) {
                 Account().RelicList.push_back(
                     std::make_shared<InvenRelic>(InvenRelic{.RelicKey = kRelic, .Count = 1, .EnhancementCount = 1}));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.own(true);
        EXPECT_TRUE(lit()) << "gained";
        // The price is 100, so 99 must put the badge out although the member is still owned.
        Account().Gold = 99;
        EXPECT_FALSE(lit()) << "a coin short";
        Account().Gold = 100;
        EXPECT_TRUE(lit()) << "paid again";

        auto& page = Account().collectionEnhanceDic[1];
        // Marked as taken to its top, the set must stay dark even though member and gold would
        // both do.
        page.push_back(std::make_shared<CollectionEnhanceData>(
            CollectionEnhanceData{.CollectionKey = c.set, .slotState = kReceived, .maxEnhance = true}));
        EXPECT_FALSE(lit()) << "taken to its top";
        page.back()->maxEnhance = false;
        // Unlocked and enhanced once, the set asks more of its member than level 1, so gold alone
        // does not help.
        page.back()->enhanceCount = 1;
        EXPECT_FALSE(lit()) << "its next step needs more";
        // Without its record the set counts as locked again and has the low need of 1, which the
        // member meets.
        page.pop_back();
        EXPECT_TRUE(lit()) << "its record gone";

        c.own(false);
        EXPECT_FALSE(lit()) << "lost";
    }

    // A knowledge entry to claim, and claimed.
    const auto& row = FirstRowOf(kSkills);
    // All three members are gone by now, so only the entry can light the badge.
    Entry(kSkills, row.key, kClear);
    EXPECT_TRUE(lit());
    Entry(kSkills, row.key, kReceived);
    EXPECT_FALSE(lit());
}

}  // namespace
}  // namespace vorlane

namespace vorlane {
namespace {

TEST_F(CodexTest, ARemoteChangeMovesTheGaugeAtOnceAndItHidesWhileOff) {
    const auto& row = FirstRowOf(kSkills);
    // The entry must be received already: a factor for knowledge changes nothing visible while no
    // entry counts for the bonus.
    Entry(kSkills, row.key, kReceived, {row.Knowledg_List_key});
    OpenCodex();
    const Ref<Node> gauge = UICollection_Knewledge::Instance->node->FindDeep("CollectionBonusGauge");
    ASSERT_TRUE(gauge);
    // The gauge itself is found even while the bonus is off. What is shown and hidden is its child
    // with the value.
    const Ref<Node> value = gauge->Find("Value");
    EXPECT_FALSE(value->ActiveSelf()) << "off until the document says on";

    CollectionBonus::Apply(Json::Parse(R"({"on": true, "kKnow": 0.5})").value());
    EXPECT_TRUE(value->ActiveSelf());
    // Kept as a copy, since the label's text is replaced by the next Apply. The two documents
    // differ only in the factor, so a new text can come only from that.
    const std::string before = value->Get<Label>()->Text();
    CollectionBonus::Apply(Json::Parse(R"({"on": true, "kKnow": 1})").value());
    EXPECT_NE(value->Get<Label>()->Text(), before) << "at once, with no reopening";

    CollectionBonus::Apply(Json::Parse(R"({"on": false})").value());
    EXPECT_FALSE(value->ActiveSelf());
}

}  // namespace
}  // namespace vorlane
