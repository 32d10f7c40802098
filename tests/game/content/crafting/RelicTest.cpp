/*
 * Drives the jewel crafting, relic crafting and relic enhancement screens, checking both their
 * layout and what they charge. The layout tests resize the window, open a popup, let some frames
 * pass and then measure nodes or go through what UiPlayer sees. The rule tests set up account
 * records and table rows by hand, call the click handlers of a screen and compare the records
 * afterwards. The screens are shared instances and the table rows are edited in place, so a test
 * sets the chance and the balances it depends on before it clicks.
 */
#include <gmock/gmock.h>

#include "game/actions/NetworkManager.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIRelicEnhancement.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/missions/LockContentManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "support/BattleTest.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/UiElement.h"
#include "widgets/UiPlayer.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

constexpr int kLantern = 700101;  // Grade 1, adds damage.
constexpr int kCup = 700102;      // Grade 1, adds health.
constexpr int kLanternRecipe = 300001;

// The small accessors return the shared screen instances and the live recipe row, so a write
// through Recipe() changes the chance that the screen rolls with.
class RelicTest : public BattleTest {
protected:
    RelicTest() { Session().SetGameSpeed(0); }

    static UIRelicManufacturing& Crafting() { return *UIRelicManufacturing::Instance; }
    static UIRelicEnhancement& Enhancing() { return *UIRelicEnhancement::Instance; }
    static Tables::ProductionItem& Recipe() { return *Tables::ProductionItem::Get(kLanternRecipe); }
    static std::shared_ptr<InvenRelic> Owned(int key) { return UIRelicEnhancement::OwnedRelic(key); }
    static std::string ToastText() { return UISystem::Instance->MsgTxt->Text(); }

    /// The materials and pieces of that many crafts of the lantern.
    static void GiveMaterials(int crafts) {
        const Tables::ProductionItem& recipe = Recipe();
        for (std::size_t i = 0; i < recipe.MaterialKey.size(); ++i) {
            const int key = recipe.MaterialKey[i], count = recipe.MaterialCount[i] * crafts;
            if (const Tables::Piece* piece = Tables::Piece::Get(key)) {
                Account().AddPiece(piece, count, true);
            } else {
                NetworkManager::Instance()->AddMaterial({key}, {count});
            }
        }
    }
    // Sets the count and level outright instead of adding, and reuses an existing record, so
    // repeated calls neither pile up nor leave two records for one key.
    static void GiveRelic(int key, int count, int level = 0) {
        auto relic = Owned(key);
        if (!relic) {
            relic = std::make_shared<InvenRelic>();
            relic->RelicKey = key;
            Account().RelicList.push_back(relic);
        }
        relic->Count = count;
        relic->EnhancementCount = level;
    }
    /// What is held of each of the recipe's materials.
    static std::vector<std::int64_t> MaterialsHeld() {
        // Counts come in the order of the recipe's keys, with 0 for a missing record, so two
        // results can be compared directly. Keys above 99999 are looked up among the pieces, which
        // has to agree with the choice made in GiveMaterials.
        std::vector<std::int64_t> held;
        for (const int key : Recipe().MaterialKey) {
            if (key > 99999) {
                const auto piece = FindRecord(Account().PieceList, &InvenPiece::PieceKey, key);
                held.push_back(piece ? piece->Count : 0);
            } else {
                const auto material = FindRecord(Account().MaterialList, &InvenMaterial::MaterialKey, key);
                held.push_back(material ? material->Count : 0);
            }
        }
        return held;
    }
    // The relic is picked after the popup opens, and both the key and the panel are set, so that
    // the shown relic is also the one the button acts on. The relic should be given beforehand.
    void OpenEnhancementOn(int key) {
        Open(UIRelicEnhancement::Instance);
        Enhancing().selectKey = key;
        Enhancing().SetItemInfo(Tables::Hallows::Get(key));
    }
};

TEST_F(RelicTest, OnAScreenAsSquatAs3To4TheRelicsPaneClosesUpAndKeepsItsButtonOnTheScreen) {
    constexpr int kLantern = 700101;
    GiveRelic(kLantern, 2);
    const auto infoSize = [] { return UiElement::Of(Enhancing().node->Find("Info"))->Size(); };
    // Popups are closed after the resize and before the opening, so the window is laid out from a
    // fresh opening at the new size.
    const auto reopen = [&](int width, int height) {
        Resize(width, height);
        Ui().CloseAllPopup();
        OpenEnhancementOn(kLantern);
        RunFrames(5);
    };
    reopen(1280, 720);
    const Vec2 design = infoSize();
    // English comes first because nothing switches the language back; the checks after the loop
    // therefore run in Korean.
    for (const bool korean : {false, true}) {
        if (korean) SpeakKorean();
        reopen(768, 1024);
        EXPECT_LT(infoSize().y, design.y);
        bool enhance = false;
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            const std::string path = sight.node->Path();
            // The look covers the whole screen, so nodes outside this window are passed over.
            if (path.find("UIRelicEnhancement/") == std::string::npos) continue;
            const std::string where = path + (korean ? " in Korean" : "");
            EXPECT_FALSE(sight.outOfReach) << where;
            EXPECT_FALSE(sight.cut) << where;
            // The smallest font allowed is 16, with a hundredth of slack for float rounding.
            if (sight.font && !sight.text.empty()) EXPECT_GE(*sight.font, 16 - 0.01f) << where;
            // The flag catches a button that is not seen at all, which the checks on each sight
            // could not notice.
            enhance |= sight.isButton && path.ends_with("Info/Enhance");
        }
        EXPECT_TRUE(enhance) << "the enhance button is whole on the screen as the window opens, with no drag";
        Shot(korean ? "relic_enhance_3to4_ko" : "relic_enhance_3to4");
    }
    // Taller upright, and lying, the pane keeps its design.
    reopen(720, 1280);
    EXPECT_EQ(infoSize(), design);
    reopen(768, 1024);
    // Here the screen turns while the window stays open, so the pane has to get its design back
    // without being reopened.
    Resize(1280, 720);
    RunFrames(5);
    EXPECT_EQ(infoSize(), design);
}

// Each screen is measured at 720x1280 first, since those sizes are the yardstick for the squat
// layout and for the way back from it.
TEST_F(RelicTest, OnAScreenAsSquatAs3To4TheCraftingScreensStripTheirRecipesAndJoinTheCountStepsToTheButton) {
    GiveMaterials(1);
    struct Screen {
        Ref<UIPopup> popup;
        std::string name;
    };
    const Screen screens[] = {{UIManufacturingJewel::Instance, "UIManufacturingJewel"},
                              {UIRelicManufacturing::Instance, "UIRelicManufacturing"}};
    const auto reopen = [&](const Screen& screen, int width, int height) {
        Resize(width, height);
        Ui().CloseAllPopup();
        Open(screen.popup);
        RunFrames(5);
    };
    const auto size = [](const Screen& screen, std::string_view pane) {
        return UiElement::Of(screen.popup->node->Find(pane))->Size();
    };
    const auto squat = [&](const Screen& screen, bool korean) {
        reopen(screen, 768, 1024);
        const std::string where = screen.name + (korean ? " in Korean" : "");
        // Equal heights of the two nodes show that the steps and the button share one row.
        EXPECT_EQ(screen.popup->node->Find("Detail/Min")->LocalPosition().y,
                  screen.popup->node->Find("Detail/Craft")->LocalPosition().y)
            << where << ": the count steps stand beside the craft button";
        bool craft = false;
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            const std::string path = sight.node->Path();
            if (path.find(screen.name + "/") == std::string::npos) continue;
            EXPECT_FALSE(sight.outOfReach) << path << " " << where;
            EXPECT_FALSE(sight.cut) << path << " " << where;
            if (sight.font && !sight.text.empty()) EXPECT_GE(*sight.font, 16 - 0.01f) << path << " " << where;
            craft |= sight.isButton && path.ends_with("Detail/Craft");
        }
        EXPECT_TRUE(craft) << where << ": the craft button is whole on the screen as the window opens";
        Shot(screen.name + (korean ? "_3to4_ko" : "_3to4"));
    };
    for (const Screen& screen : screens) {
        reopen(screen, 720, 1280);
        const Vec2 recipes = size(screen, "Recipes"), detail = size(screen, "Detail");
        const float craftY = screen.popup->node->Find("Detail/Craft")->LocalPosition().y;
        squat(screen, false);
        EXPECT_LT(size(screen, "Recipes").y, recipes.y) << screen.name;
        EXPECT_LT(size(screen, "Detail").y, detail.y) << screen.name;
        // Taller upright, and lying, the panes keep their design.
        reopen(screen, 720, 1280);
        EXPECT_EQ(size(screen, "Recipes"), recipes) << screen.name;
        EXPECT_EQ(size(screen, "Detail"), detail) << screen.name;
        EXPECT_EQ(screen.popup->node->Find("Detail/Craft")->LocalPosition().y, craftY) << screen.name;
        reopen(screen, 768, 1024);
        // Turned with the popup still open: the detail pane must return to its constant size and
        // the craft button to its earlier height, with nothing left over from the squat layout.
        Resize(1280, 720);
        RunFrames(5);
        EXPECT_EQ(size(screen, "Detail"), UIManufacturingBase::kPaneSize) << screen.name;
        EXPECT_EQ(screen.popup->node->Find("Detail/Craft")->LocalPosition().y, craftY) << screen.name;
    }
    // Korean comes last, as the language is not switched back; only the squat shape is checked in
    // it.
    SpeakKorean();
    for (const Screen& screen : screens) squat(screen, true);
}

TEST_F(RelicTest, TheShutRelicTabsWordEndsShortOfItsPadlockInEveryShapeAndTakesItsWidthBackOnceItOpens) {
    // The padlock is only there while the content is shut, so the test has no meaning on an
    // account that already has it open.
    ASSERT_FALSE(LockContentManager::IsContentOpen("OpenHallows"));
    const auto word = [] { return UIManufacturingJewel::Instance->craftTabs->Tab(1)->label; };
    const auto padlock = [] {
        return UiElement::Of(UIManufacturingJewel::Instance->craftTabs->Tab(1)->node->Find("Lock/Icon"));
    };
    // The longest words of the tab, which once ran under the padlock.
    for (const SystemLanguage language : {SystemLanguage::German, SystemLanguage::Thai, SystemLanguage::English}) {
        // The language is stored before the popup opens, so the tab is built with the words being
        // measured.
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const Vec2 size : {Vec2(1280, 720), Vec2(768, 1024), Vec2(720, 1280)}) {
            Resize(static_cast<int>(size.x), static_cast<int>(size.y));
            Ui().CloseAllPopup();
            Open(UIManufacturingJewel::Instance);
            RunFrames(5);
            const std::string where = Format("{0} at {1}x{2}", word()->PlainText(), size.x, size.y);
            ASSERT_TRUE(padlock()->node->ActiveInHierarchy()) << where;
            // Both halves are needed: moving the padlock off the tab would also end the overlap
            // with the word, and the second check rules that out.
            EXPECT_FALSE(word()->WorldBox().Overlaps(padlock()->WorldBox())) << where;
            EXPECT_TRUE(padlock()->WorldBox().Overlaps(UiElement::Of(word()->node->Parent())->WorldBox()))
                << where << ": the padlock stays on its tab";
            for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
                // A label that reports no font counts as 0 and fails.
                if (sight.node == word()->node) EXPECT_GE(sight.font.value_or(0), 16 - 0.01f) << where;
            }
        }
    }
    Resize(1280, 720);
    const float face = UiElement::Of(word()->node->Parent())->Width();
    LockContentManager::Instance->AddOpenContentKeyList("OpenHallows");
    // Adding the key to the open list is followed by opening the button itself, and then by two
    // frames for the label to take its new width.
    word()->node->Parent()->Find("Lock")->Get<LockBtn>()->Open("OpenHallows");
    RunFrames(2);
    EXPECT_FALSE(padlock()->node->ActiveInHierarchy());
    // Opened, the word is 8 narrower than the tab's face; shut, it has to leave room for the
    // padlock as well.
    EXPECT_FLOAT_EQ(word()->Width(), face - 8) << "the opened tab's word has its whole width";
}

TEST_F(RelicTest, ABatchOfRelicsPaysForEveryAttemptAndIsFiledInTheCollection) {
    // At a chance of 100 every attempt succeeds, so the count of relics made is certain.
    Recipe().ProductionProbability = 100;
    GiveMaterials(3);
    // Gold for exactly three crafts, matching the materials, so any wrong charge shows up as a
    // balance other than zero.
    Account().Gold = 3u * Recipe().ProductionGoodsCost;
    Open(UIRelicManufacturing::Instance);
    player.Run(0.2);
    // The test picks no recipe, so it relies on the screen selecting the lantern on opening.
    ASSERT_EQ(Crafting().targetProductionItemTb, &Recipe());
    Crafting().OnClickMax();
    EXPECT_EQ(Crafting().manufacturingCount, 3);

    Crafting().OnClickManufaturing();
    ASSERT_TRUE(Owned(kLantern));
    EXPECT_EQ(Owned(kLantern)->Count, 3);
    EXPECT_EQ(Account().Gold, 0U);
    EXPECT_EQ(Crafting().SuccessCountTxt->Text(), "X3");
    // The craft is settled within the click; the seconds run afterwards only play out the display.
    EXPECT_FALSE(Crafting().isManufacturing);
    player.Run(3);
    Shot("relic_crafted");
}

// The sweep takes a setup, an action and a reading of the state. The reading covers both the price
// and the gain, because a craft that kept one without the other would show only when they are
// compared together.
TEST_F(RelicTest, AKillAtAnyMomentKeepsACraftOrAnEnhancementWithAllThatItCost) {
    Recipe().ProductionProbability = 100;
    Open(UIRelicManufacturing::Instance);
    player.Run(0.2);
    const auto crafted = [] {
        std::vector<std::int64_t> state = MaterialsHeld();
        state.push_back(static_cast<std::int64_t>(Account().Gold));
        state.push_back(Owned(kLantern) ? Owned(kLantern)->Count : 0);
        return state;
    };
    SweepKills(
        "a relic's craft",
        [] {
            std::erase_if(Account().RelicList, [](const auto& relic) { return relic->RelicKey == kLantern; });
            // Materials are given only when none are left, since giving adds to the stock: after a
            // run that did not spend them, another helping would make two crafts' worth. Gold and
            // the count are plain assignments and need no such test.
            if (MaterialsHeld() == std::vector<std::int64_t>(Recipe().MaterialKey.size(), 0)) GiveMaterials(1);
            Account().Gold = Recipe().ProductionGoodsCost;
            Crafting().manufacturingCount = 1;
        },
        [] { Crafting().OnClickManufaturing(); }, crafted);

    OpenEnhancementOn(kCup);
    const auto enhanced = [] {
        const auto cup = Owned(kCup);
        // A level of -1 marks a missing relic, which is thereby told apart from one at level 0.
        return std::vector<std::int64_t>{Account().Dia, cup ? cup->Count : 0, cup ? cup->EnhancementCount : -1};
    };
    SweepKills(
        "a relic's enhancement",
        [this] {
            GiveRelic(kCup, 5);
            Account().Dia = 1'000'000;
            // Opened again after the reset so that the screen shows the restored relic and not the
            // one just enhanced.
            OpenEnhancementOn(kCup);
        },
        [] { Enhancing().OnClickEnhancement(); }, enhanced);
}

TEST_F(RelicTest, AFailedBatchIsChargedAndAShortCountIsLowered) {
    Recipe().ProductionProbability = 0;
    GiveMaterials(2);
    Account().Gold = 10u * Recipe().ProductionGoodsCost;
    Open(UIRelicManufacturing::Instance);
    player.Run(0.2);
    // Five are asked for but the materials cover two. Both attempts fail at a chance of 0 and are
    // still paid, so 10 - 2 = 8 prices of gold remain.
    Crafting().manufacturingCount = 5;
    Crafting().OnClickManufaturing();
    EXPECT_EQ(Crafting().manufacturingCount, 2) << "lowered to what the materials allow";
    EXPECT_FALSE(Owned(kLantern));
    EXPECT_EQ(Account().Gold, 8u * Recipe().ProductionGoodsCost);
    EXPECT_FALSE(Crafting().isManufacturing);
}

TEST_F(RelicTest, AFailedRelicIsOfferedAgainForFreeAlsoWithTheScreenClosed) {
    Account().IsBuyDeleteAdv = true;
    Recipe().ProductionProbability = 0;
    GiveMaterials(1);
    Account().Gold = 10u * Recipe().ProductionGoodsCost;
    Open(UIRelicManufacturing::Instance);
    player.Run(0.2);
    Crafting().OnClickManufaturing();
    EXPECT_FALSE(Owned(kLantern));
    ASSERT_TRUE(Crafting().pendingRetry);
    // Taken after the failed craft was paid, so an equal balance at the end means that the retry
    // cost nothing.
    const std::uint64_t gold = Account().Gold;

    // With materials and gold at hand, the waiting offer is the only thing left to refuse this
    // craft.
    GiveMaterials(1);
    Crafting().OnClickManufaturing();
    EXPECT_EQ(ToastText(), UiManager::GetText("UiMsg_Craft_RetryFirst")) << "the offer holds the next craft back";
    EXPECT_EQ(Account().Gold, gold);

    Ui().ClosePopup(UIRelicManufacturing::Instance);
    const auto asking = [] { return UIChoicePopup::Instance && UIChoicePopup::Instance->IsOpen(); };
    // The wait ends after its limit even if the offer never comes, so the condition is asserted
    // again afterwards.
    player.RunUntil(asking, 5);
    ASSERT_TRUE(asking());
    // Raised before the tap because the retry makes its own roll; at the old chance of 0 it would
    // fail again.
    Recipe().ProductionProbability = 100;
    player.Tap(UiManager::GetText("UI_Craft_RetryBtn"));
    player.Run(1.5);
    ASSERT_TRUE(Owned(kLantern)) << "the retry rolls the failed craft again";
    EXPECT_EQ(Owned(kLantern)->Count, 1);
    EXPECT_EQ(Account().Gold, gold) << "for nothing";
}

TEST_F(RelicTest, ARelicIsEnhancedToTheTopAndStrengthensTheHero) {
    // Reaching the top takes 30 copies in all and one must stay, so 31 is just enough.
    GiveRelic(kCup, 31);
    // The bonus of the relic at level 0 is counted in before the power is read, so the later gain
    // comes from the levels alone.
    Account().CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::RELIC);
    Account().Dia = 1'000'000;
    const std::int64_t power = GameManager::CalculateTeamPower();
    OpenEnhancementOn(kCup);
    for (int level = 1; level <= UIRelicEnhancement::MAX_LEVEL; ++level) {
        Enhancing().OnClickEnhancement();
        ASSERT_EQ(Owned(kCup)->EnhancementCount, level) << ToastText();
        Enhancing().OnClickCloseEnhanceSuccessPanel();
    }
    EXPECT_EQ(Owned(kCup)->Count, 1);
    EXPECT_FALSE(Enhancing().enhanceBtn->node->ActiveSelf()) << "nothing is above the top";
    EXPECT_GT(GameManager::CalculateTeamPower(), power);
    EXPECT_LT(Account().Dia, 1'000'000);
    EXPECT_EQ(CollectionBulkActions::TargetOf(Account(), kCup), UIRelicEnhancement::MAX_LEVEL)
        << "the enhancement collection counts the new level";
    Shot("relic_enhanced");
}

TEST_F(RelicTest, TheEnhancementKeepsToThePickedRelicWhenTheListIsRefilled) {
    GiveRelic(kLantern, 5);
    GiveRelic(kCup, 5);
    Account().Dia = 1'000'000;
    OpenEnhancementOn(kLantern);
    // The grid shows another relic in the cell that was tapped.
    for (const Ref<RelicEnhanceSlot>& slot : Enhancing().relicSlotList) slot->SetInitInfo(Tables::Hallows::Get(kCup));

    Enhancing().OnClickEnhancement();
    EXPECT_EQ(Owned(kLantern)->EnhancementCount, 1);
    EXPECT_EQ(Owned(kCup)->EnhancementCount, 0);
    Enhancing().PopupClose();
    // Closing remembers the picked relic, again by its key and not by the cell.
    EXPECT_EQ(UIRelicEnhancement::_memKey, kLantern);
}

TEST_F(RelicTest, APriceWithoutCopiesChargesNothingAndTheDotReadsThePricesGoods) {
    GiveRelic(kLantern, 5);
    // The price row is handed out as const; the cast lets the test edit the table in place, so the
    // screen sees the change.
    Tables::InGamePrice& price = *const_cast<Tables::InGamePrice*>(
        UIRelicEnhancement::PriceOf(*Tables::Hallows::Get(kLantern), Owned(kLantern)));
    ASSERT_EQ(price.demandGoodsType, 2);
    Account().Dia = 0;
    Account().Gold = 1'000'000'000;
    OpenEnhancementOn(kLantern);
    // Gold is plentiful and diamonds are at zero, so a dot that looked at the wrong balance would
    // light up.
    EXPECT_FALSE(Enhancing().EnhanceBtnNotiImg->ActiveSelf()) << "gold does not pay a price in diamonds";
    EXPECT_THAT(Enhancing().enhancePrice->Text(), testing::StartsWith("[FF0000]"));

    Account().Dia = 1'000'000;
    // With diamonds now in hand, the price lacks only its list of copies. The click must refuse
    // before charging, so both the level and the diamonds stay put.
    price.demandItemKey.clear();
    Enhancing().OnClickEnhancement();
    EXPECT_EQ(Owned(kLantern)->EnhancementCount, 0);
    EXPECT_EQ(Account().Dia, 1'000'000);
    EXPECT_EQ(ToastText(), UiManager::GetText("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL"));
}

TEST_F(RelicTest, TheLastCopyIsKept) {
    // Two copies at level 2: the next step takes both, 2 - 2 = 0, which breaks the rule that one
    // is kept.
    GiveRelic(kLantern, 2, 2);
    Account().Dia = 1'000'000;
    OpenEnhancementOn(kLantern);
    Enhancing().OnClickEnhancement();
    EXPECT_EQ(Owned(kLantern)->EnhancementCount, 2) << "level 3 takes two copies, and one must stay";
    EXPECT_EQ(ToastText(), UiManager::GetText("UI_NOT_ENOUGH_COST"));
    // The amount shown is what can be spent, 2 - 1 = 1, not the two copies held.
    EXPECT_THAT(Enhancing().needItemAmountTxt->Text(), testing::HasSubstr("1[-]"));
}

}  // namespace
}  // namespace vorlane
