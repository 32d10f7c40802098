/*
 * Drives the skill popup as a player would, by taps and by direct handler calls, and checks its
 * layout, texts, slot rules, growth steps and what is left after a restart. The fixture prepares
 * the account, enters a battle and opens the popup, in that order, so a test starts with the panel
 * on screen and the first of two skill sets in use. Account data, the battle HUD, the toast and
 * the panel itself are reached through shared instances, so a change made through one shows up in
 * the others. Tests about saving go through KillAndReload and then read the account again. Layout
 * tests resize the screen, run some time and compare world boxes, in which y grows upwards.
 */
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/content/hero/SkillGrowth.h"
#include "game/content/hero/SkillListSlot.h"
#include "game/content/hero/SkillSetParty.h"
#include "game/content/hero/SkillTexts.h"
#include "game/content/hero/UISkill.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/talents/GrowthPointSave.h"
#include "game/stats/talents/SkillDmgPassive.h"
#include "game/stats/talents/SkillReset.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/ToastPlace.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Files.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/UiPlayer.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

constexpr int kCleave = 1010101;
constexpr int kFireball = 1020101;
constexpr int kIceLance = 1030101;
constexpr int kPassive = 1120601;
constexpr int kArcher = 101001;
constexpr int kOtherMercenary = 101002;  // A mage.
constexpr int kChick = 201001;
constexpr int kSlime = 201002;
// Of the archer, of anyone, and of pets.
constexpr int kBow = 30001;
constexpr int kSignet = 36001;
constexpr int kMedal = 38001;
constexpr int kAnklet = 90001;

// Helpers that take a slot count from 0, while the node names tapped in the tests count from 1:
// "Slot3" is index 2 of a set.
class SkillPanelTest : public BareBattleTest {
protected:
    SkillPanelTest() {
        for (const Tables::Skill& row : Tables::Skill::data()) {
            // Skills for players are all owned from the start, one of each at level 1, so a test
            // can look up their keys without adding them first.
            if (row.SkillUse == ToInt(SKILL_USE::PLAYER)) Account().AddSkill(&row, 1, false);
        }
        // A set has six slots and 0 marks an empty one. Cleave stands in both sets, at index 0 of
        // the first and index 1 of the second; the test of cooldowns across sets depends on that.
        Account().joinDictionary[0] = {kCleave, kFireball, 0, 0, 0, 0};
        Account().joinDictionary[1] = {kIceLance, kCleave, 0, 0, 0, 0};
        JoinCompanion(kArcher);
        // Far enough into the guide for every slot of a set to be open.
        Account().GuideQuestList = {std::make_shared<GuideQuestInfo>(GuideQuestInfo{641, 0, 0})};
        EnterBattle();
        // The battle is held at speed 0 while player.Run still moves the interface along, so
        // toasts and layouts can be waited for without the fight going on.
        Session().SetGameSpeed(0);
        Open(UISkill::Instance);
    }

    static UISkill& Panel() { return *UISkill::Instance; }
    // Dereferences the lookup unchecked, so the key must be of a skill that the account owns; the
    // constructor sees to that for player skills.
    static SkillInfo& Skill(int key) { return *Account().GetSkillInfo(key); }
    static float FullCooldown(int key) { return Hero().GetSkillCoolTime(Tables::Skill::Get(key)); }
    static void Give(int material, int count) { Account().AddMaterial(Tables::Material::Get(material), count); }

    // Goes through the panel's own steps: open the details, press equip, then choose the slot. The
    // order matters, since the same slot handler only selects a slot when no equip is pending. The
    // placing may be refused by the panel's rules, so callers check the set afterwards.
    static void Place(int key, int slot) {
        Panel().SetSkillInfoPanel(Account().GetSkillInfo(key), true);
        Panel().OnClickEquipedSkill();
        Panel().OnClickSetSkillSlot(slot);
    }

    // The short run lets the opened details settle before a test taps something in them.
    void Inspect(int key) {
        Panel().SetSkillInfoPanel(Account().GetSkillInfo(key), true);
        player.Run(0.2);
    }

    // Adds up offsets of different stats, so the sum has no meaning as an amount. It serves to
    // tell whether the bonuses as a whole went up or down.
    static double HoldingBonus() {
        double sum = 0;
        for (const auto& [stat, bonuses] : Hero().RetentionBuffList) {
            for (const auto& bonus : bonuses) sum += bonus.offset;
        }
        return sum;
    }
};

// Asked to choose a slot, the player still reads what the chosen empty slot says: the toast leaves its words in
// sight, though they fill only the top of their box.
TEST_F(SkillPanelTest, TheChooseASlotToastLeavesTheEmptySlotsWordsInSight) {
    for (const auto [width, height] : {std::pair{720, 1280}, {1280, 720}}) {
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        Resize(width, height);
        player.Run(0.5);
        // Index 2 is empty in the first set, so its hint is on screen before the details of
        // Fireball open and equip is pressed.
        Panel().OnClickSetSkillSlot(2);
        Panel().SetSkillInfoPanel(Account().GetSkillInfo(kFireball), true);
        player.Run(0.3);
        Panel().OnClickEquipedSkill();
        player.Run(0.1);
        Shot(Format("skills-choose-a-slot-{0}x{1}", width, height));

        // The label is found by its words rather than by its path, and the assertion below stops
        // the test if the hint is not shown at all.
        Ref<Label> empty;
        for (const Ref<Label>& label : Panel().node->Find("SkillSettingBG")->GetAllInChildren<Label>()) {
            if (label->Text() == UiManager::GetText("UI_SKILL_PLZ_SETUP_SKILL")) empty = label;
        }
        ASSERT_TRUE(empty);
        const Label& words = *empty;
        const Ref<Node> toast = UISystem::Instance->SysmsgBGObj;
        ASSERT_TRUE(UiElement::Of(toast)->IsVisible());
        // The words begin at the top left of their box.
        const Rect box = words.WorldBox();
        // The printed size is in the label's own units; the ratio of world width to own width
        // turns it into world units. A label 200 wide that covers 100 on screen gives 0.5, so 40
        // of printed height counts as 20.
        const Vec2 printed = words.PrintedSize() * (box.width / words.Width());
        // With y growing upwards, the top edge is Max().y and the text's lower edge lies its
        // printed height below that. Only this part of the box must stay free; the toast may cover
        // the empty rest.
        const Rect read{box.x, box.Max().y - printed.y, printed.x, printed.y};
        EXPECT_FALSE(UiElement::Of(toast)->WorldBox().Overlaps(read));
        Panel().OnClickCloseSkillInfoPanel();
        Panel().OnClickSetSkillSlot(2);
    }
}

// Over the two skill windows side by side every height across the middle hides some words: the cap's toast moves
// aside to where it hides none of them.
TEST_F(SkillPanelTest, TheLevelCapToastLeavesTheSkillWindowsWordsAndButtonsInSight) {
    // Standing at the cap makes the next level-up be turned down with the toast this test is
    // about.
    Skill(kFireball).level = SkillGrowth::LevelCap(Skill(kFireball));
    for (const auto [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        Resize(width, height);
        Inspect(kFireball);
        Panel().SkillLevelUp();
        player.Run(0.1);
        Shot(Format("skills-level-cap-{0}x{1}", width, height));

        const Ref<Node> toast = UISystem::Instance->SysmsgBGObj;
        ASSERT_TRUE(UiElement::Of(toast)->IsVisible());
        // Confirms that the toast shown is the one about the level cap, so the overlap check below
        // is not passed by some other message.
        EXPECT_TRUE(player.Sees(UiManager::GetText("UI_COLLEAGUE_CURRENT_LEVEL_FULL")));
        const Rect box = UiElement::Of(toast)->WorldBox();
        for (const Rect& read : ToastPlace::ReadOnScreen()) {
            EXPECT_FALSE(box.Overlaps(read)) << "at " << read.x << ", " << read.y;
        }
        player.Run(3);
    }
}

TEST_F(SkillPanelTest, ATurnOfTheScreenKeepsTheRowOfSkillsThatWasAtTheTop) {
    // Finds the first active cell whose upper edge is not above that of the list, with half a unit
    // allowed for rounding. A row that is partly scrolled out at the top is therefore passed over.
    // With no such cell it returns the number of cells, which the caller rules out.
    const auto topSkill = [] {
        const float top = Panel().node->Find("List/Skills")->Get<Widget>()->WorldBox().Max().y;
        const std::vector<Ref<SkillListSlot>>& cells = Panel().slotList;
        for (std::size_t index = 0; index < cells.size(); ++index) {
            const Ref<Node> cell = cells[index]->node;
            if (cell->ActiveSelf() && cell->Get<Widget>()->WorldBox().Max().y <= top + 0.5f) return index;
        }
        return cells.size();
    };
    // Two cell heights down puts a later row at the top; at the very start the index would be 0
    // and the test would prove nothing.
    Panel().node->Find<ScrollView>("List/Skills/View")->MoveBy({0, 2 * SkillListSlot::kCellSize.y});
    RunSeconds(0.2);
    const std::size_t scrolled = topSkill();
    ASSERT_GT(scrolled, 0U);
    ASSERT_LT(scrolled, Panel().slotList.size());
    for (const auto& [width, height] : {std::pair{720, 1280}, {1280, 720}, {720, 1600}}) {
        SCOPED_TRACE(Format("{0}x{1}", width, height));
        Resize(width, height);
        RunSeconds(0.3);
        // Compares the index of the skill, not the scroll offset, because what has to last through
        // a turn is which row the player was reading.
        EXPECT_EQ(topSkill(), scrolled);
    }
}

// A skill put in a slot changes the slots, and the player looks there: the toast that says the set is saved keeps
// off the whole row rather than lie over the slots that the tap has just changed. Each tap moves the skill one slot on.
TEST_F(SkillPanelTest, TheSavedToastKeepsOffTheSlotsThatTheTapChanged) {
    const auto box = [](const Ref<Node>& node) { return node->Get<Widget>()->WorldBox(); };
    // Counts from 1 like the node names. Ice Lance goes to Slot3, Slot4 and Slot5 in the three
    // passes, which are indices 2, 3 and 4 of the set, so each pass makes a real change and brings
    // up the toast.
    int slot = 3;
    for (const auto& [width, height, korean] : {std::tuple{1280, 720, false}, {720, 1280, false}, {1280, 720, true}}) {
        SCOPED_TRACE(Format("{0}x{1}{2}", width, height, korean ? " ko" : ""));
        if (korean) SpeakKorean();
        Resize(width, height);
        player.Run(0.5);
        player.Tap(std::to_string(kIceLance));
        player.Run(0.3);
        player.Tap("Equip");
        player.Tap(Format("Slot{0}", slot));
        player.Run(0.2);
        Shot(Format("skills-saved-{0}x{1}{2}", width, height, korean ? "-ko" : ""));
        ASSERT_EQ(Account().joinDictionary[0].at(slot - 1), kIceLance);

        const Ref<Node> toast = UISystem::Instance->SysmsgBGObj;
        ASSERT_TRUE(UiElement::Of(toast)->IsVisible());
        EXPECT_TRUE(player.Sees(UiManager::GetText("UI_SKILL_SAVE_MESSAGE")));
        // Goes through the visible widgets inside the row one by one, so a failure names the piece
        // that the toast covers.
        for (const Ref<Widget>& piece : Panel().node->Find("SkillSettingBG/Slots")->GetAllInChildren<Widget>()) {
            if (piece->IsVisible()) EXPECT_FALSE(box(toast).Overlaps(piece->WorldBox())) << piece->node->Path();
        }
        player.Run(3);
        ++slot;
    }
}

TEST_F(SkillPanelTest, UprightTheSetsStandAboveTheListAtFullSizeAndTheDetailsLeaveTheSlotsFree) {
    const auto box = [](const char* path) { return Panel().node->Find(path)->Get<Widget>()->WorldBox(); };
    // A cell counts when cutting it to the list's window leaves it unchanged. One that sticks out
    // by any amount gives a smaller intersection and is left out.
    const auto wholeCells = [&] {
        const Rect shown = box("List/Skills");
        int whole = 0;
        for (const Ref<SkillListSlot>& cell : Panel().slotList) {
            const Rect cellBox = cell->node->Get<Widget>()->WorldBox();
            whole += shown.Intersection(cellBox) == cellBox ? 1 : 0;
        }
        return whole;
    };
    // Looks at the labels in sight that belong to the panel, and skips the HUD and other texts
    // around it. The size compared is the one shown on screen, after any shrinking or scaling.
    const auto expectFullSize = [&](const std::string& picture) {
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            const Ref<Label> label = sight.node->Get<Label>();
            if (!label || !sight.node->IsWithin(Panel().node)) continue;
            EXPECT_GE(ShownFontSize(*label), kSmallestShownFont) << picture << ": " << sight.text;
        }
    };
    // Taken before the first resize, to be compared at the end with the layout after turning back.
    const Rect lyingSets = box("SkillSettingBG");
    const Rect lyingList = box("List");

    // Three whole rows at the shorter height, five at the taller.
    for (const auto& [height, rows] : {std::pair{1280, 3}, {1600, 5}}) {
        for (const bool korean : {false, true}) {
            Resize(720, height);
            if (korean) {
                // Opened again, as a player would see it in the new language.
                SpeakKorean();
                Ui().ClosePopup(UISkill::Instance);
                Settle();
                Open(UISkill::Instance);
            }
            player.Run(0.5);
            const std::string picture = Format("skills-upright-{0}{1}", height, korean ? "-ko" : "");
            Shot(picture);
            const Rect sets = box("SkillSettingBG");
            const Rect list = box("List");
            EXPECT_EQ(Panel().node->WorldScale().y, 1);
            // The lower edge of the sets lies above the upper edge of the list, so the two windows
            // do not overlap.
            EXPECT_GT(sets.y, list.Max().y);
            for (const Rect& window : {sets, list}) EXPECT_EQ(UiScreen::Box().Intersection(window), window);
            // Four cells stand in a row: at least 12 whole cells at height 1280 and 20 at 1600.
            EXPECT_GE(wholeCells(), 4 * rows) << picture;
            expectFullSize(picture);
        }
    }

    Resize(720, 1280);
    player.Run(0.5);
    const Rect list = box("List");
    Panel().SetSkillInfoPanel(Account().GetSkillInfo(kFireball), true);
    player.Run(0.5);
    Shot("skills-upright-details");
    const Rect details = box("Panel-SkillInfo/SkillDescBG");
    EXPECT_EQ(UiScreen::Box().Intersection(details), details);
    EXPECT_GT(details.Max().y, list.Max().y);
    // Over the sets' bottom row whole, which would otherwise show cut in half.
    EXPECT_GE(details.Max().y, box("SkillSettingBG/TotalMana").Max().y);
    expectFullSize("skills-upright-details");
    // With the details open, the last slot, the buttons and the other set's tab must still take a
    // tap; equipping ends with a tap on a slot, so a covered one could not be chosen.
    for (const char* target : {"Slot6", "Equip", "LevelRow/LevelUp", "Sets/Tab2"})
        EXPECT_TRUE(UiPlayer::CanTap(target)) << target;
    player.Tap("Equip");
    player.Tap("Slot3");
    EXPECT_EQ(Account().joinDictionary[0].at(2), kFireball);

    Resize(1280, 720);
    player.Run(0.5);
    // Equality is exact here: the upright layout must leave no trace in the positions once the
    // screen is turned back.
    EXPECT_EQ(box("SkillSettingBG"), lyingSets);
    EXPECT_EQ(box("List"), lyingList);
}

TEST_F(SkillPanelTest, UprightOnATallScreenTheDetailsKeepTheirHeadingAndRowsAtTheEdgesOfTheTallerPanel) {
    // The part is appended to the window's path, so an empty one gives the box of the whole
    // details window.
    const auto box = [](const std::string& part) {
        return Panel().node->Find("Panel-SkillInfo/SkillDescBG" + part)->Get<Widget>()->WorldBox();
    };
    // From the title bar to the heading, and from the buttons to the window's foot.
    const auto margins = [&] {
        // The y of a box is its lower edge and Max().y its upper one. The first margin runs from
        // the title bar's lower edge down to the heading's top, the second from the window's foot
        // up to the foot of the equip button.
        return std::pair{box("/TitleBar").y - box("/Heading").Max().y, box("/Equip").y - box("").y};
    };
    Panel().SetSkillInfoPanel(Account().GetSkillInfo(kFireball), true);
    player.Run(0.5);
    const auto lying = margins();
    const float lyingHeight = box("").height;

    Resize(720, 1600);
    player.Run(0.5);
    Shot("skills-upright-details-tall");
    // Makes sure that the window did grow; with an unchanged height the equal margins below would
    // say nothing.
    ASSERT_GT(box("").height, lyingHeight + 100) << "the panel reaches over the sets' bottom row";
    EXPECT_NEAR(margins().first, lying.first, 1);
    EXPECT_NEAR(margins().second, lying.second, 1);
    EXPECT_GT(box("/Now").height, box("/LevelRow").height * 3) << "the descriptions take the height between";

    Resize(1280, 720);
    player.Run(0.5);
    EXPECT_EQ(box("").height, lyingHeight);
    EXPECT_NEAR(margins().first, lying.first, 1);
    EXPECT_NEAR(margins().second, lying.second, 1);
}

TEST_F(SkillPanelTest, AnEmptySlotsHintTakesTheHeadingsRoomBothWaysAndTheBottomRowStaysUnderTheText) {
    const auto box = [](const char* path) { return Panel().node->Find(path)->Get<Widget>()->WorldBox(); };
    for (const auto& [width, height] : {std::pair{1280, 720}, {720, 1280}}) {
        Resize(width, height);
        player.Run(0.5);
        // The third slot is empty: its hint's backing starts right under the slots.
        Panel().OnClickSetSkillSlot(2);
        player.Run(0.2);
        // One label serves both cases, the hint of an empty slot and the description of a skill,
        // so it is looked up once for each screen size and read again after the slot changes.
        const Ref<Label> text = Panel().node->Find("SkillSettingBG/Description")->Get<Label>();
        EXPECT_FALSE(Panel().node->Find("SkillSettingBG/SkillInfoObj")->ActiveInHierarchy());
        // Without a heading the backing reaches up to the slots, with at most 16 units between.
        // With a skill chosen it must end below the heading instead.
        EXPECT_NEAR(box("SkillSettingBG/DescBack").Max().y, box("SkillSettingBG/SlotsBack").y, 16) << height;
        EXPECT_EQ(text->Text(), UiManager::GetText("UI_SKILL_PLZ_SETUP_SKILL"));
        EXPECT_GE(text->WorldBox().y, box("SkillSettingBG/DescBack").y) << height;

        // With a skill, the heading stands there and the description under it.
        Panel().OnClickSetSkillSlot(0);
        Panel().OnClickCloseSkillInfoPanel();
        player.Run(0.2);
        const Rect heading = box("SkillSettingBG/SkillInfoObj/Heading");
        EXPECT_LE(heading.Max().y, box("SkillSettingBG/SlotsBack").y);
        EXPECT_LE(box("SkillSettingBG/DescBack").Max().y, heading.y) << height;
        EXPECT_FALSE(text->IsCut()) << height;
        // The total and the release button stand below the description's backing, and inside the window.
        for (const char* path : {"SkillSettingBG/SkillInfoObj/Release", "SkillSettingBG/TotalMana"}) {
            // From the top down the order is slots, heading, description, then the bottom row;
            // each edge is compared with the next so that no part slides over another.
            EXPECT_LE(box(path).Max().y, box("SkillSettingBG/DescBack").y) << path << " " << height;
            EXPECT_GE(box(path).y, box("SkillSettingBG").y) << path << " " << height;
        }
    }
}

TEST_F(SkillPanelTest, UprightEverySkillsSummaryReadsWholeAtFullSize) {
    const Ref<Node> sets = Panel().node->Find("SkillSettingBG");
    const std::vector<Ref<Label>> texts = {sets->Find("Description")->Get<Label>(),
                                           sets->Find("SkillInfoObj/Holding")->Get<Label>(),
                                           sets->Find("SkillInfoObj/Heading/Name")->Get<Label>()};
    Resize(720, 1280);
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        for (const Tables::Skill& row : Tables::Skill::data()) {
            if (row.SkillUse != ToInt(SKILL_USE::PLAYER)) continue;
            // Written straight into the set, past the panel's placement rules, so that even skills
            // that Place could not put there get their summary shown. OpenSkill then fills the
            // texts from the slot.
            Account().joinDictionary[0][0] = row.key;
            Panel().OpenSkill(0);
            for (const Ref<Label>& text : texts) {
                // Both checks are needed: a long text could pass the first by being cut, and the
                // second by being shrunk.
                EXPECT_GE(text->FinalFontSize(), 16) << row.key << ": " << text->PlainText();
                EXPECT_FALSE(text->IsCut()) << row.key << ": " << text->PlainText();
            }
        }
    }
}

TEST_F(SkillPanelTest, PlacesASkillUnderTheSeriesRule) {
    player.Tap(std::to_string(kIceLance));
    player.Run(0.2);
    player.Tap("Equip");
    player.Tap("Slot3");
    EXPECT_EQ(Hero().Skills[2], Tables::Skill::Get(kIceLance));

    const auto relative = std::ranges::find_if(Tables::Skill::data(), [](const Tables::Skill& row) {
        // The integer division drops the last three digits of BuffKey, so 12345 and 12399 would
        // both give 12 and belong to one series. The skill found is another one of Ice Lance's
        // series.
        return row.key != kIceLance && row.BuffKey / 1000 == Tables::Skill::Get(kIceLance)->BuffKey / 1000;
    });
    // Ice Lance is at index 2 while its relative is sent to index 3, then to index 2 itself.
    // Between these, the passive is tried at index 4. Cleave moves last, from index 0 to 5.
    Place(relative->key, 3);
    Place(kPassive, 4);
    Place(relative->key, 2);
    Place(kCleave, 5);
    KillAndReload();
    // The relative ends up at index 2 alone, in Ice Lance's place: two of one series do not stand
    // in a set together. The passive got no slot, and Cleave left a 0 behind where it stood.
    // Reading after a reload shows that the set was saved as well.
    EXPECT_EQ(Account().joinDictionary[0], (std::vector{0, kFireball, relative->key, 0, 0, kCleave}));
}

TEST_F(SkillPanelTest, ASwappedSkillKeepsItsOwnCooldown) {
    // The timers run parallel to the slots. Cleave has 59 at index 0, and placing it at index 1,
    // where Fireball stands, swaps the two. The 59 must move along to index 1, while Fireball
    // arrives at index 0 with its full cooldown.
    Ui().SkillTimerValue = {59, 0};
    Place(kCleave, 1);
    EXPECT_EQ(Ui().SkillTimerValue[1], 59);
    EXPECT_EQ(Ui().SkillTimerValue[0], FullCooldown(kFireball));
}

TEST_F(SkillPanelTest, EditingAnotherSetRestartsAllItsCooldowns) {
    // The 3 belongs to Cleave at index 0 of the first set. In the second set Cleave stands at
    // index 1, so the 3 is expected there, while Ice Lance, new at index 0, gets its full
    // cooldown.
    Ui().SkillTimerValue = {3, 0};
    // Selecting the tab and then placing a skill is enough to put the second set to use, without
    // closing the panel: SkillSetNum counts from 0, so it becomes 1.
    Panel().OnClickSkillSet2();
    Place(kFireball, 2);
    EXPECT_EQ(Account().SkillSetNum, 1);
    EXPECT_EQ(Ui().SkillTimerValue[0], FullCooldown(kIceLance));
    EXPECT_EQ(Ui().SkillTimerValue[1], 3);
}

TEST_F(SkillPanelTest, TheListOpensByRisingGradeUntilTheGuideEndsAndThenInThePlayersOrder) {
    const auto order = [] {
        std::vector<std::pair<int, int>> shown;  // Grade and element, from the top.
        for (const Ref<SkillListSlot>& cell : Panel().slotList) {
            shown.emplace_back(cell->tableSkill->SkillTier, cell->tableSkill->SkillProperties);
        }
        return shown;
    };
    const auto reopen = [] {
        Panel().OnClickClose();
        Open(UISkill::Instance);
    };
    const auto risingGrade = [](const auto& a, const auto& b) { return a.first < b.first; };
    const auto risingElement = [](const auto& a, const auto& b) { return a.second < b.second; };
    const auto fallingGrade = [](const auto& a, const auto& b) { return a.first > b.first; };

    // The sort tab that shows as chosen: none while the list is by rising grade, which no tab gives.
    const auto chosenTab = [] {
        for (const Ref<TabStrip>& tabs : Panel().node->GetAllInChildren<TabStrip>()) {
            if (tabs->node->Name() == "Sort") return tabs->Selected();
        }
        // Tells a missing strip of sort tabs from one with nothing chosen, which gives -1.
        return -2;
    };

    EXPECT_TRUE(std::ranges::is_sorted(order(), risingGrade));
    EXPECT_EQ(chosenTab(), -1);
    player.Tap("Sort/Tab1");
    EXPECT_TRUE(std::ranges::is_sorted(order(), risingElement));
    EXPECT_EQ(chosenTab(), 1);
    // The tapped order lasts only while the panel is open at this stage of the guide. It is
    // remembered all the same: once the guide is finished, the next opening shows it without
    // another tap.
    reopen();
    EXPECT_TRUE(std::ranges::is_sorted(order(), risingGrade));
    EXPECT_EQ(chosenTab(), -1);

    Account().isFinishGuideMission = true;
    reopen();
    EXPECT_TRUE(std::ranges::is_sorted(order(), risingElement));
    EXPECT_EQ(chosenTab(), 1);
    player.Tap("Sort/Tab0");
    EXPECT_EQ(chosenTab(), 0);
    reopen();
    EXPECT_TRUE(std::ranges::is_sorted(order(), fallingGrade));
    EXPECT_EQ(chosenTab(), 0);
}

TEST_F(SkillPanelTest, ATabsSetIsAppliedOnClosingButNeverInTheArena) {
    // The arena goes first, while the set number is still 0. After the normal pass it would be 1,
    // and a set left unapplied could not be told apart.
    for (const GAME_MODE mode : {GAME_MODE::ARENA, GAME_MODE::NORMAL}) {
        Open(UISkill::Instance);
        Session().CurrentGameMode = mode;
        Panel().OnClickSkillSet2();
        Panel().OnClickClose();
        Session().CurrentGameMode = GAME_MODE::NORMAL;
        EXPECT_EQ(Account().SkillSetNum, mode == GAME_MODE::ARENA ? 0 : 1);
    }
}

TEST_F(SkillPanelTest, EachSetBringsItsOwnTalents) {
    // The same skills in both sets leave the talents as the difference in power between them.
    Account().joinDictionary[1] = Account().joinDictionary[0];
    std::int64_t added = 0;
    GrowthPointSave::Invest(GrowthPointDefs::FindNode("destroy"), 310, 4000, added);
    Session().CalculateTeamPower();
    const std::int64_t withTalents = Hero().BeforeTeamPower();

    Panel().OnClickSkillSet2();
    Panel().OnClickClose();
    EXPECT_EQ(GrowthPointSave::CurrentPreset(), 1);
    EXPECT_LT(Hero().BeforeTeamPower(), withTalents);

    Open(UISkill::Instance);
    Panel().OnClickSkillSet1();
    Panel().OnClickClose();
    EXPECT_EQ(Hero().BeforeTeamPower(), withTalents);
}

TEST_F(SkillPanelTest, TheHudsSkillMarkFollowsTheBooksAndPiecesThatComeInWhileThePanelIsClosed) {
    Panel().OnClickClose();
    Account().Gold = 1'000'000'000;
    const auto marked = [this] {
        player.Run(0.1);
        return Ui().SkillNewObj->ActiveSelf();
    };
    ASSERT_FALSE(marked());

    // A drop of books, and a reward of them through the action service.
    Give(SkillReset::BOOK_KEY, 10);
    EXPECT_TRUE(marked());
    // Spending the ten books puts the count back, and the refresh after it clears the mark, so the
    // next way of gaining books has to light it again by itself.
    UIInventory::Instance->UseMaterial(Tables::Material::Get(SkillReset::BOOK_KEY), 10, "test");
    Panel().UpdateSkillInfo();
    ASSERT_FALSE(marked());
    NetworkManager::Instance()->AddMaterial({SkillReset::BOOK_KEY}, {10}, "test");
    EXPECT_TRUE(marked());
    UIInventory::Instance->UseMaterial(Tables::Material::Get(SkillReset::BOOK_KEY), 10, "test");
    Panel().UpdateSkillInfo();
    ASSERT_FALSE(marked());

    // Pieces of an owned skill, enough to awaken it.
    Account().AddSkill(Tables::Skill::Get(kCleave), 5, false);
    EXPECT_TRUE(marked());
}

TEST_F(SkillPanelTest, LevelsAndAwakeningsAreBothCommittedWhenThePopupCloses) {
    Account().Gold = 1'000'000'000;
    Give(SkillReset::BOOK_KEY, 10'000);
    Skill(kCleave).Piece = 100;
    Inspect(kCleave);
    // Holding the button repeats the level-up until the cap stops it: level 10 without an
    // awakening. One awakening then opens levels 11 to 20.
    player.Hold("LevelRow/LevelUp", 1.5);
    EXPECT_EQ(Skill(kCleave).level, 10);
    EXPECT_TRUE(UiPlayer::Sees("Level cap reached"));
    player.Tap("AwakenRow/Awaken");
    EXPECT_TRUE(UiPlayer::Sees("Lv.11 ~ Lv.20"));

    Panel().OnClickClose();
    const std::uint64_t gold = Account().Gold;
    // Level, awakening and gold are compared after a reload, so a level kept without its price, or
    // the other way round, would show.
    KillAndReload();
    EXPECT_EQ(Skill(kCleave).level, 10);
    EXPECT_EQ(Skill(kCleave).AwakenCount, 1);
    EXPECT_EQ(Account().Gold, gold);
}

TEST_F(SkillPanelTest, AKillWithTheDetailsOpenKeepsAGrowthStepWholeOrNotAtAll) {
    // Holds both what a growth step gives and what it may cost, so a step saved by half appears as
    // a mix of the values before and after.
    const auto state = [] {
        const SkillInfo& cleave = Skill(kCleave);
        return std::vector<std::int64_t>{cleave.level, cleave.AwakenCount, cleave.Piece,
                                         static_cast<std::int64_t>(Account().Gold),
                                         UIInventory::MaterialHeld(SkillReset::BOOK_KEY)};
    };
    const auto prepare = [this](int level) {
        return [this, level] {
            Skill(kCleave) = {.key = kCleave, .level = level, .AwakenCount = 1, .Piece = 100, .isGet = true};
            Account().Gold = 1'000'000'000;
            // The count is set to 0 before the books are given, so preparing again yields exactly
            // 10,000 rather than adding to what was left. The record may be absent, hence the
            // check.
            if (const auto books = UIInventory::GetMaterial(SkillReset::BOOK_KEY)) books->Count = 0;
            Give(SkillReset::BOOK_KEY, 10'000);
            Inspect(kCleave);
        };
    };
    // The details stay open: nothing is committed by a close.
    SweepKills("a level-up", prepare(12), [] { Panel().SkillLevelUp(); }, state);
    SweepKills("an awakening", prepare(20), [] { Panel().OnClickSkillAwake(); }, state);
}

TEST_F(SkillPanelTest, ALevelTakesEveryMaterialAndAlwaysNeedsItsGold) {
    Tables::InGamePrice& price = *Tables::InGamePrice::Get("SkillLvCost_Rank1_1");
    price.demandGoodsType = ToInt(GOODS_TYPE::DIA);
    price.demandItemKey = {2001, 2010};
    // Set before the materials are given: the amounts held now plus 1 and plus 2 match exactly
    // what the next lines add. The level then uses up both stacks, and the sum at the end is 0.
    price.demandItemQty = {UIInventory::MaterialHeld(2001) + 1, UIInventory::MaterialHeld(2010) + 2};
    Give(2001, 1);
    Give(2010, 2);
    Inspect(kCleave);
    // The table row asks for another currency, yet with no gold the level stays at 1; with
    // 1,000,000 it rises to 2. The refused try must not take materials, or the second could not be
    // paid.
    for (const std::uint64_t gold : {0, 1'000'000}) {
        Account().Gold = gold;
        Panel().SkillLevelUp();
        EXPECT_EQ(Skill(kCleave).level, gold == 0 ? 1 : 2);
    }
    EXPECT_EQ(UIInventory::MaterialHeld(2001) + UIInventory::MaterialHeld(2010), 0);
}

TEST_F(SkillPanelTest, TheHoldingBonusFollowsAnAwakeningAndAReset) {
    Account().Gold = 1'000'000'000;
    Give(SkillReset::ITEM_KEY, 1);
    Skill(kCleave) = {.key = kCleave, .level = 10, .Piece = 100, .isGet = true};
    // The level was written straight into the record, so the bonuses have to be worked out by hand
    // here. The awakening and the reset below get no such help from the test.
    Account().CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::SKILL);
    const double levelled = HoldingBonus();

    Inspect(kCleave);
    Panel().OnClickSkillAwake();
    Panel().CloseAwakeInfoPanel();
    Panel().OnClickCloseSkillInfoPanel();
    const double awakened = HoldingBonus();
    EXPECT_GT(awakened, levelled);

    Inspect(kCleave);
    player.Tap("SkillDescBG/Reset");
    Settle();
    player.Tap("Reset");
    EXPECT_EQ(Skill(kCleave).level, 1);
    EXPECT_LT(HoldingBonus(), awakened);
}

TEST_F(SkillPanelTest, TheHudIconOfTheSkillDamagePassiveFollowsAResetAtOnce) {
    const auto iconText = [] {
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            if (sight.node->Path().find("DarkMasteryBuff") != std::string::npos && !sight.text.empty())
                return sight.text;
        }
        return std::string();
    };
    Give(SkillReset::ITEM_KEY, 1);
    Skill(kPassive).level = 4;
    // Needed after writing the level directly. The reset further down goes through the panel,
    // which has to bring the icon up to date without this call.
    SkillDmgPassive::Invalidate();
    player.Run(1.1);
    EXPECT_EQ(iconText(), "+8%");

    Inspect(kPassive);
    player.Tap("SkillDescBG/Reset");
    Settle();
    player.Tap("Reset");
    ASSERT_EQ(Skill(kPassive).level, 1);
    // Level 4 read +8% and level 1 must read +2%, two per level. The run is far shorter than the
    // 1.1 seconds allowed before, so an icon that waits for a later refresh would fail.
    player.Run(0.05);
    EXPECT_EQ(iconText(), "+2%");
}

TEST_F(SkillPanelTest, ASetBringsItsMercenaryUnlessThatIsAway) {
    Panel().OnClickClose();
    Account().AddMercenary(kOtherMercenary, 1, true);
    SkillSetParty::Save({.sets = {{.set = 1, .mer = kOtherMercenary}}});

    Account().GetMerInfo(kOtherMercenary)->isDispatch = true;
    Panel().OnClickSkillPresetButton2();
    EXPECT_TRUE(Account().IsEquipMer(kArcher));
    EXPECT_TRUE(UiPlayer::Sees("is on an expedition"));
    // The mercenary who is away keeps the place in the second set's record, though the archer
    // stays on. Leaving the first set has recorded the archer there.
    EXPECT_EQ(SkillSetParty::Get(1).mer, kOtherMercenary);
    EXPECT_EQ(SkillSetParty::Get(0).mer, kArcher);

    Account().GetMerInfo(kOtherMercenary)->isDispatch = false;
    // The new record names a mercenary for the first set alone. Going back to it stores the archer
    // for the set being left, which is why the second set brings the archer next.
    SkillSetParty::Save({.sets = {{.set = 0, .mer = kOtherMercenary}}});
    Panel().OnClickSkillPresetButton1();
    EXPECT_TRUE(Account().IsEquipMer(kOtherMercenary));
    Panel().OnClickSkillPresetButton2();
    EXPECT_TRUE(Account().IsEquipMer(kArcher));
}

TEST_F(SkillPanelTest, AFailingDiskWhileASetIsAppliedKeepsItsSkillsAndItsPartyTogether) {
    Panel().OnClickClose();
    Account().AddMercenary(kOtherMercenary, 1, true);
    SkillSetParty::Save({.sets = {{.set = 1, .mer = kOtherMercenary}}});
    Store().SaveAll();

    // Makes one later file operation fail in each pass. If applying a set took 7 operations,
    // passes 0 to 6 would hit them in turn, and pass 7 would run through without a failure and end
    // the loop.
    for (int failing = 0;; ++failing) {
        int operations = 0;
        Files::SetFaultInjector([&](FileOperation operation, const std::string& path) {
            const bool reads = operation == FileOperation::Read || operation == FileOperation::List;
            // Reads, listings and log files are not counted, so the count covers the operations
            // that can change saved data.
            if (reads || path.find("/logs/") != std::string::npos) return FileError::None;
            return operations++ == failing ? FileError::DiskFull : FileError::None;
        });
        Panel().OnClickSkillPresetButton2();
        // Taken off before the reload, so that the reload meets a working disk, and before the
        // local counter that it refers to goes out of scope.
        Files::SetFaultInjector({});
        TakeLoggedErrors();
        KillAndReload();
        TakeLoggedErrors();

        const bool applied = Account().SkillSetNum == 1;
        EXPECT_EQ(Account().IsEquipMer(kOtherMercenary), applied) << failing;
        // The record prepared for a pass has no entry for the first set. The archer appears there
        // only if the change went through, and 0 shows that the old record was kept whole.
        EXPECT_EQ(SkillSetParty::Get(0).mer, applied ? kArcher : 0) << failing;
        if (operations <= failing) break;

        // Back to the first set, as it was before.
        if (applied) Panel().OnClickSkillPresetButton1();
        // Going back has written party records of its own, so they are replaced by the starting
        // ones; SaveAll then puts that state on disk, as the next pass reloads from there.
        SkillSetParty::Save({.sets = {{.set = 1, .mer = kOtherMercenary}}});
        ASSERT_TRUE(Account().IsEquipMer(kArcher));
        Store().SaveAll();
    }
}

TEST_F(SkillPanelTest, ASetHandsTheGearThatFitsToItsCompanions) {
    Panel().OnClickClose();
    for (const int item : {kBow, kSignet, kMedal, kAnklet}) UIInventory::Instance->AddItem(Tables::Item::Get(item), 1);
    Account().Mercenary->EquipList = {kBow, 0, 0, 0, kSignet, 0};
    Account().AddMercenary(kOtherMercenary, 1, true);
    JoinCompanion(kChick);
    Account().Pet->EquipList = {0, 0, 0, 0, kAnklet, 0};
    Account().AddPet(kSlime, 1, true);
    // The second set records a medal of its own at index 5 and nothing at the other places, which
    // leaves room for gear handed over from the companions being replaced.
    SkillSetParty::Save(
        {.sets = {{.set = 1, .mer = kOtherMercenary, .pet = kSlime, .merGear = {{0, 0, 0, 0, 0, kMedal}}}}});

    Panel().OnClickSkillPresetButton2();
    ASSERT_TRUE(Account().IsEquipMer(kOtherMercenary));
    // The signet comes over from the archer and the medal from the set's record. The bow fits only
    // the archer, so index 0 stays empty and the message counts one piece.
    EXPECT_EQ(Account().Mercenary->EquipList, (std::vector{0, 0, 0, 0, kSignet, kMedal}));
    EXPECT_TRUE(UiPlayer::Sees("1 gear pieces did not fit"));
    ASSERT_TRUE(Account().IsEquipPet(kSlime));
    EXPECT_EQ(Account().Pet->EquipList, (std::vector{0, 0, 0, 0, kAnklet, 0}));
    // Handed over, not copied: the archer keeps nothing, not even the bow that found no new
    // bearer.
    EXPECT_EQ(Account().GetMerInfo(kArcher)->EquipList, std::vector(6, 0));

    KillAndReload();
    EXPECT_EQ(Account().Mercenary->EquipList, (std::vector{0, 0, 0, 0, kSignet, kMedal}));
    EXPECT_EQ(SkillSetParty::Get(0).pet, kChick);
}

// A name too long for its cell is cut with an ellipsis at the cell's size, not shrunk out of reading.
TEST_F(SkillPanelTest, EverySkillsNameReadsAtFullSizeInItsCell) {
    for (const bool korean : {false, true}) {
        if (korean) {
            SpeakKorean();
            EnterBattle();
            Session().SetGameSpeed(0);
            Open(UISkill::Instance);
        }
        int clipped = 0;
        for (const Ref<SkillListSlot>& cell : Panel().slotList) {
            const Label& name = *cell->node->Find<Label>("Name");
            const std::string whole = UiManager::GetText(cell->tableSkill->SkillName);
            SCOPED_TRACE(whole);
            // The size drawn equals the size set, so the name was not shrunk to fit; shortening it
            // with an ellipsis is the one way allowed.
            EXPECT_EQ(name.FinalFontSize(), name.FontSize());
            EXPECT_FALSE(name.IsCut());
            if (name.PlainText() != whole) {
                ++clipped;
                EXPECT_TRUE(name.PlainText().ends_with("…"));
                // The ellipsis takes three bytes in UTF-8. Without them the text must be the
                // beginning of the full name.
                EXPECT_TRUE(whole.starts_with(name.PlainText().substr(0, name.PlainText().size() - 3)));
            }
        }
        EXPECT_EQ(clipped > 0, !korean) << "the English names hold one too long for a cell";
    }
}

TEST_F(SkillPanelTest, EverySkillHasAWholeDescription) {
    for (const Tables::Skill& row : Tables::Skill::data()) {
        // Rows that nobody uses, and those whose description is the placeholder "0", have no text
        // to check.
        if (row.SkillUse == ToInt(SKILL_USE::NONE) || row.SkillDescription == "0") continue;
        for (const std::string& text : {UISkill::GetSkillDesc(row.key), SkillDescription::Detail(row, true)}) {
            EXPECT_FALSE(text.empty()) << row.key;
            // A brace left in the text means that a placeholder such as {0} was not filled with
            // its value.
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
        }
    }
}

TEST_F(SkillPanelTest, ASectorFromAHalfTurnOnReadsAsAllAround) {
    constexpr int kWhirlwind = 1010201;  // 360
    const Tables::Skill& whirlwind = *Tables::Skill::Get(kWhirlwind);
    EXPECT_EQ(SkillRangeText::Line(Tables::Skill::Get(kCleave)), "Range: 5m, 70° to each side");
    EXPECT_EQ(SkillRangeText::Line(&whirlwind), "Range: 5m all around");

    // A copy, so that the changed widths do not reach the shared table.
    Tables::Skill halfTurn = whirlwind;
    halfTurn.SkillWidth = 180;
    EXPECT_EQ(SkillRangeText::Line(&halfTurn), "Range: 5m all around");
    // The width counts to each side: 180 closes the circle and reads as all around, while 179 is
    // the last value given as an angle.
    halfTurn.SkillWidth = 179;
    EXPECT_EQ(SkillRangeText::Line(&halfTurn), "Range: 5m, 179° to each side");
}

}  // namespace
}  // namespace vorlane
