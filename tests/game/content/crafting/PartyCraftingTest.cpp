/*
 * These tests craft mercenary pieces and skills through the party panel and check the pieces and
 * gold spent, the results shown and the count of the crafting mission. The party panel is shown
 * inside the jewel crafting screen, so the tests open that screen first and switch to the
 * mercenary tab. Recipes, skills and remote settings are shared tables that a test alters to force
 * an outcome, such as a certain success or a pool of one skill. The remaining tests cover the
 * limits of the count, a timed rate event, the lock on the skill tab and the panel's return with
 * its screen.
 */
#include <gmock/gmock.h>

#include "base/Json.h"
#include "game/actions/NetworkManager.h"
#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/RateEvent.h"
#include "game/content/crafting/SkillCraftRemote.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIPartyManufacturing.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/records/ProgressRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "support/BattleTest.h"
#include "widgets/Label.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

constexpr int kCommonPieces = 410001;  // Spare pieces of common mercenaries.
constexpr int kRecipe = 340002;        // Five of them make a piece of a random uncommon mercenary.
constexpr int kSkillRecipe = 360002;   // Five pieces of common skills make an uncommon skill, or its piece.

class PartyCraftingTest : public BattleTest {
protected:
    // The account's crafting missions are replaced by a single one, so its count starts at 0 and
    // shows exactly what the test's crafts added. The guide has to be passed for missions to
    // count.
    PartyCraftingTest() {
        Session().SetGameSpeed(0);
        PassGuide();  // the missions count
        auto mission = std::make_shared<QuestInfo>();
        mission->questKey = 1;
        Account().QuestDic[QUEST_TYPE::MANUFACTURING] = {mission};
    }

    static UIPartyManufacturing& Panel() { return *UIPartyManufacturing::Instance; }
    static Tables::ProductionItem& Recipe() { return *Tables::ProductionItem::Get(kRecipe); }
    // An entry in the list is not enough, since a skill can be listed without having been
    // acquired; the isGet flag decides.
    static bool Owns(int skill) {
        return std::ranges::any_of(Account().SkillInfoList,
                                   [skill](const auto& info) { return info->key == skill && info->isGet; });
    }
    static std::int64_t MissionCount() { return Account().QuestDic.at(QUEST_TYPE::MANUFACTURING).at(0)->count; }

    // Goes in by way of the crafting screen because the party panel is not visible without it.
    void OpenOnMercenaries() {
        Open(UIManufacturingJewel::Instance);
        UIManufacturingJewel::Instance->OnClickColleagueTab();
        player.Run(0.2);
    }
};

TEST_F(PartyCraftingTest, SparePiecesBecomePiecesOfRandomMembersAndEveryRolledCraftCounts) {
    Recipe().ProductionProbability = 100;
    // Fifteen pieces at five a craft give a maximum of three, which uses them all up.
    Account().AddPiece(Tables::Piece::Get(kCommonPieces), 15, true);
    Account().Gold = 1'000'000'000;
    OpenOnMercenaries();
    ASSERT_TRUE(UIPartyManufacturing::IsPanelVisible());
    Panel().SetManufacturingInfo(&Recipe());
    Panel().OnClickMax();
    EXPECT_EQ(Panel().manufacturingCount, 3);

    Panel().OnClickManufaturing();
    EXPECT_EQ(Account().GetAggregatePieceCount(kCommonPieces), 0);
    EXPECT_THAT(Panel().successCountTxt->Text(), testing::StrEq("X3"));
    EXPECT_FALSE(NetworkManager::LastPartyCraftGrants.empty());
    // The mission goes up by one for each craft in the batch, so a single press adds 3 here.
    EXPECT_EQ(MissionCount(), 3);
    Shot("party_crafted");
}

TEST_F(PartyCraftingTest, ASkillDrawnForTheFirstTimeIsAnnouncedOnceAndASecondDrawIsAPiece) {
    SkillCraftRemote::Apply(Json::Parse(R"({"open": true, "maxGrade": 9})").value());
    Tables::ProductionItem& recipe = *Tables::ProductionItem::Get(kSkillRecipe);
    recipe.ProductionProbability = 100;
    // The pool is a copy taken before the table is altered, so it still lists all the skills of
    // the grade while the loop below switches off all but the first. The same call afterwards must
    // return that skill alone.
    const auto pool = AccountManager::GetCraftResultPool(3, recipe.ResultItem - 430000);
    ASSERT_FALSE(pool.empty());
    // One skill of the grade: the first draw acquires it, the second gives one of its pieces.
    for (const Tables::Skill& row : Tables::Skill::data()) {
        if (row.key != pool.front() && std::ranges::find(pool, row.key) != pool.end()) {
            // The table hands out constant rows, so the constness is cast away to take the skill
            // out of the draw.
            const_cast<Tables::Skill&>(row).SkillUse = 0;
        }
    }
    ASSERT_EQ(AccountManager::GetCraftResultPool(3, recipe.ResultItem - 430000), std::vector<int>{pool.front()});
    const int skill = pool.front();
    ASSERT_FALSE(Owns(skill));
    // Pieces for exactly two crafts: one that acquires the skill and one that finds it owned.
    Account().AddPiece(Tables::Piece::Get(recipe.MaterialKey.at(0)), recipe.MaterialCount.at(0) * 2, true);
    Account().Gold = 1'000'000'000;
    OpenOnMercenaries();
    Panel().OnClickSubSkill();
    Panel().SetManufacturingInfo(&recipe);

    Panel().OnClickManufaturing();
    const std::string name = Utility::GetText(Tables::Skill::Get(skill)->SkillName);
    EXPECT_TRUE(Owns(skill));
    ASSERT_TRUE(UIItemResultPopup::Instance->IsOpen());
    EXPECT_EQ(UIItemResultPopup::Instance->ResultTxt->Text(), "[FFD200]" + name + "[-] acquired!");
    EXPECT_THAT(Panel().successDescTxt->Text(), testing::StartsWith(name + " x1\n"));
    // The list that records new skills must be empty again, or the second craft would announce
    // this one once more.
    EXPECT_TRUE(AccountManager::LastAutoAcquired.empty()) << "the capture ends with the announcement";
    Shot("party_new_skill");
    UiManager::Instance->ClosePopup(UIItemResultPopup::Instance);
    player.Run(0.5);

    Panel().OnClickManufaturing();
    // The second draw has the same single skill to give. It now comes as a piece, so the
    // announcement is empty and the description carries the piece suffix.
    EXPECT_EQ(UIItemResultPopup::Instance->ResultTxt->Text(), "") << "owned now: nothing new to announce";
    EXPECT_THAT(Panel().successDescTxt->Text(),
                testing::HasSubstr(name + " " + UiManager::GetText("UI_CRAFT_PIECE_SUFFIX") + " x1"));
}

TEST_F(PartyCraftingTest, ARequestTheServiceRefusesCountsNoMission) {
    Recipe().ProductionProbability = 100;
    Account().AddPiece(Tables::Piece::Get(kCommonPieces), 5, true);
    Account().Gold = 1'000'000'000;
    OpenOnMercenaries();
    Panel().SetManufacturingInfo(&Recipe());
    // A draw with nobody to draw: the service refuses and spends nothing.
    Recipe().ResultItem = 410099;
    Panel().OnClickManufaturing();
    EXPECT_EQ(Account().GetAggregatePieceCount(kCommonPieces), 5);
    EXPECT_EQ(MissionCount(), 0);
    // A refusal has to end the craft as well; a flag left set would keep the panel busy.
    EXPECT_FALSE(Panel().isManufacturing);
}

TEST_F(PartyCraftingTest, TheCountStaysWithinABatchAndACountShortOfGoodsIsRefused) {
    Recipe().ProductionProbability = 100;
    Recipe().ProductionGoodsKey = 1;
    Recipe().ProductionGoodsCost = 10;
    const int need = Recipe().MaterialCount.at(0);
    // Pieces for 200 crafts, so they hold back none of the counts below and the batch limit or the
    // gold decides.
    Account().AddPiece(Tables::Piece::Get(kCommonPieces), need * 200, true);
    Account().Gold = 505;
    OpenOnMercenaries();
    Panel().SetManufacturingInfo(&Recipe());
    // From 1, 120 presses would reach 121, so the count must stop at the batch limit on the way.
    for (int tap = 0; tap < 120; ++tap) Panel().OnClickPlus();
    EXPECT_EQ(Panel().manufacturingCount, UIPartyManufacturing::MAX_MANUFACTURE);
    Panel().OnClickMin();
    EXPECT_EQ(Panel().manufacturingCount, 1);
    // At 10 gold a craft, 505 pays for 50 and leaves 5 over.
    Panel().OnClickMax();
    EXPECT_EQ(Panel().manufacturingCount, 50) << "the gold pays for 50";

    Panel().OnClickPlus();  // the goods do not hold the count back, the craft button does
    EXPECT_EQ(Panel().manufacturingCount, 51);
    // Fifty-one crafts cost 510 against 505 held. The batch is refused whole and not cut down to
    // 50, so pieces, gold and mission stay as they were.
    Panel().OnClickManufaturing();
    EXPECT_EQ(UISystem::Instance->MsgTxt->Text(), UiManager::GetText("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL"));
    EXPECT_EQ(Account().GetAggregatePieceCount(kCommonPieces), need * 200);
    EXPECT_EQ(Account().Gold, 505U);
    EXPECT_EQ(MissionCount(), 0);
    EXPECT_FALSE(Panel().isManufacturing);
}

TEST_F(PartyCraftingTest, ARateEventStrikesThroughTheOldChanceUntilItsWindowEnds) {
    Recipe().ProductionProbability = 30;
    RateEvent::Boot();
    OpenOnMercenaries();
    Panel().SetManufacturingInfo(&Recipe());
    // The label without an event is kept, to be compared word for word once the event has ended.
    const std::string plain = Panel().rateTxt->Text();
    EXPECT_THAT(plain, testing::Not(testing::HasSubstr("[s]")));

    const std::int64_t now = ServerClock::UtcNowMs();
    Json event = Json::Parse(R"({"on": true, "all": {"mul": 2}})").value();
    // The window is in milliseconds of the server's clock and lasts five seconds from now.
    event.Set("start", now).Set("end", now + 5'000);
    RateEvent::Apply(Json::Object().Set("craft", event));
    // No frame has run since the event was applied, so applying it must refresh the open panel.
    EXPECT_THAT(Panel().rateTxt->Text(), testing::HasSubstr("[s]"));
    EXPECT_THAT(Panel().rateTxt->Text(), testing::HasSubstr("→"));

    // Runs 2.5 seconds past the end of the window, because the old label is allowed up to two
    // seconds to return.
    player.Run(5 + 2.5);
    EXPECT_EQ(Panel().rateTxt->Text(), plain) << "the event is over within two seconds of its end";
    RateEvent::Apply(Json());
}

TEST_F(PartyCraftingTest, AClosedSkillTabShowsItsLockAndRefusesTheTap) {
    SkillCraftRemote::Apply(Json::Parse(R"({"open": false})").value());
    OpenOnMercenaries();
    EXPECT_TRUE(Panel().SkillLockIcon->ActiveSelf());
    // Tapped on the crafting screen's strip of tabs, as a player does.
    player.Tap("CraftTabs/Tab4");
    EXPECT_EQ(UISystem::Instance->MsgTxt->Text(), UiManager::GetText("UI_CRAFT_SKILL_LOCKED"));
    EXPECT_EQ(Panel().currentMode, UIPartyManufacturing::MODE::COLLEAGUE);
    // The tab bar must not mark the refused tab either, or it would point at a list that is not
    // shown.
    EXPECT_EQ(Panel().craftTabs->Selected(), UIManufacturingBase::kColleagueTab);
    Shot("party_skill_locked");
    // The same locked state is pictured a second time in an upright window, where the layout
    // differs.
    Resize(720, 1600);
    player.Run(0.2);
    Shot("party_skill_locked_upright");

    // The tab is opened remotely while the panel stays on screen, so the next tap has to go by the
    // new setting without the panel being reopened.
    SkillCraftRemote::Apply(Json::Parse(R"({"open": true, "maxGrade": 9})").value());
    player.Tap("CraftTabs/Tab4");
    EXPECT_EQ(Panel().currentMode, UIPartyManufacturing::MODE::SKILL);
    EXPECT_FALSE(Panel().SkillLockIcon->ActiveSelf());
    // The bar marks the list that it shows.
    EXPECT_EQ(Panel().craftTabs->Selected(), UIManufacturingBase::kSkillTab);
    player.Tap("CraftTabs/Tab3");
    EXPECT_EQ(Panel().currentMode, UIPartyManufacturing::MODE::PET);
    EXPECT_EQ(Panel().craftTabs->Selected(), UIManufacturingBase::kPetTab);
}

TEST_F(PartyCraftingTest, ThePanelComesBackWithTheCraftingScreenAndItsMarkStays) {
    OpenOnMercenaries();
    Panel().SetManufacturingInfo(&Recipe());
    EXPECT_TRUE(ManufacturingSlot::IsSelectedRecipe(Recipe()));
    UiManager::Instance->ClosePopup(UIManufacturingJewel::Instance);
    player.Run(0.2);
    // Two separate states: the panel stays switched on while its screen is closed, yet it does not
    // count as visible.
    EXPECT_FALSE(UIPartyManufacturing::IsPanelVisible());
    EXPECT_TRUE(Panel().PanelOn());
    // The mercenary tab is not pressed again, so the panel comes back because it was left on.
    Open(UIManufacturingJewel::Instance);
    player.Run(0.2);
    EXPECT_TRUE(UIPartyManufacturing::IsPanelVisible());
}

}  // namespace
}  // namespace vorlane
