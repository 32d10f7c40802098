/*
 * Drives the enchant page on a worn mythic sword and checks the rolled option lines against the
 * gold, stones and diamonds spent on them. Most page tests start from OpenOnSword, check one or
 * more lines, pick a stone cell and then click enchant, because the click works on what was
 * checked and picked before it. Sword() looks the item up in the bag at each call, while the page
 * holds its own pointer, and one test lets the two differ. The last two tests need no page: they
 * load small BuffData tables and check the rolling and filtering rules alone.
 */
#include "../inventory/BagTest.h"
#include "base/Json.h"
#include "game/actions/NetworkManager.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/smithy/EnchantListSlot.h"
#include "game/content/smithy/EnchantRules.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/foundation/tables/PriceTables.h"
#include "widgets/UiEffect.h"

namespace vorlane {
namespace {

/// A mythic sword worn by the hero with its option lines open, stones, gold and diamonds, on the enchant page.
class EnchantTest : public BagTest {
protected:
    static constexpr int kStone = 2301;

    void OpenOnSword() {
        Give(kMythicSword);
        OpenBag(true);
        Toggle(kMythicSword);
        // The level is written directly, so CheckItemComponent has to run afterwards to open the
        // lines that the level has earned. RenewalEquipItem then passes the changed sword on
        // before the popups are closed.
        Sword()->EnhanceCount = 200;
        UIEnhancement::CheckItemComponent(Sword());
        NetworkManager::Instance()->RenewalEquipItem(Sword());
        Ui().CloseAllPopup();
        Settle();
        Give(kStone, 1000);
        AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 1'000'000'000); });
        AsSetup([&] { Account().AddGoods(GOODS_TYPE::DIA, 1'000'000); });
        // The page opens last, so that it starts with the open lines and the full balances in
        // place.
        Open(UIEnchant::Instance);
    }

    static UIEnchant& Page() { return *UIEnchant::Instance; }
    static std::shared_ptr<InvenItem> Sword() { return UIInventory::GetItem(kMythicSword); }
    // Finds the zero-based cell whose needed stone is kStone for the row shown, or -1 when no cell
    // takes it. The page must already have its enchantTb, so call it after OpenOnSword.
    static int StoneSlot() {
        for (int i = 0; i < UIEnchant::kStoneSlots; ++i) {
            if (EnchantRules::NeedStoneKey(Page().enchantTb, i) == kStone) return i;
        }
        return -1;
    }
};

TEST_F(EnchantTest, ATapWithNothingToEnchantTakesNothingAndSaysThatNoGearIsThere) {
    Open(UIEnchant::Instance);  // The bag holds no equipment.
    ASSERT_EQ(Page().enchantTargetItem, nullptr);
    const std::uint64_t gold = Account().Gold;
    Page().OnClickEnchant();
    EXPECT_EQ(Account().Gold, gold);
    // A refused click has to leave the busy flag down, or later clicks would find the page
    // occupied.
    EXPECT_FALSE(Page().isOnClickEnchant);
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_ENHANCEMENT_UNPOSSESSION_MESSAGE"));
}

// A rate keeps its decimals in the list of options: the common attack speed rolls 0.2 to 0.5 % and reads so, not as
// "0 ~ 0%", while a whole rate reads whole.
TEST_F(EnchantTest, TheListOfOptionsShowsSmallRatesWithTheirDecimals) {
    OpenOnSword();
    player.Tap("Options");
    RunSeconds(0.5);
    std::vector<std::string> rows;
    // Rows without an item or a text are passed over, so the checks below look just at texts that
    // exist.
    for (const Ref<EnchantListSlot>& row : Page().ListRows) {
        if (row && row->enchantInfoTxt) rows.push_back(row->enchantInfoTxt->Text());
    }
    EXPECT_THAT(rows, ::testing::Contains(::testing::HasSubstr("Attack Speed [71f33e]0.2 ~ 0.5%")));
    EXPECT_THAT(rows, ::testing::Contains(::testing::HasSubstr("Cooldown Reduction [71f33e]0.1 ~ 0.2%")));
    EXPECT_THAT(rows, ::testing::Contains(::testing::HasSubstr("Attack [71f33e]2 ~ 4%")));
}

TEST_F(EnchantTest, AKillAtAnyMomentKeepsTheRolledLinesWithTheGoldAndStonesTheyCost) {
    OpenOnSword();
    const int slot = StoneSlot();
    ASSERT_GE(slot, 0);
    // The values that have to agree after a restart: gold, stones held and the key of each option
    // line. A new key beside the old gold, or the reverse, would show a half-saved enchantment.
    const auto state = [] {
        std::vector<std::int64_t> values = {static_cast<std::int64_t>(Account().Gold),
                                            UIInventory::MaterialHeld(kStone)};
        for (const OptionData& line : Sword()->OptionList) values.push_back(line.OptionKey);
        return values;
    };
    SweepKills(
        "an enchantment",
        [slot] {
            Page().SetEnchantInfo(Sword());
            // SetCheckObj works as a switch, so it is called just when the line is unchecked.
            // Calling it blindly on a line still checked would clear the check and leave nothing
            // to roll.
            if (!Page().isCheckList.at(0)) Page().SetCheckObj(0);
            Page().OnClickMaterialSlot(Page().StoneCells.at(slot)->node);
            // An earlier enchantment may have left the flag raised while its success routine was
            // still running, and the next click would then be ignored.
            Page().isOnClickEnchant = false;
        },
        [] { Page().OnClickEnchant(); }, state);
}

TEST_F(EnchantTest, CheckedLinesAreRerolledForGoldAndStones) {
    OpenOnSword();
    ASSERT_EQ(Page().enchantTargetItem, Sword());
    Page().SetCheckObj(0);
    Page().SetCheckObj(1);
    const int slot = StoneSlot();
    ASSERT_GE(slot, 0);
    Page().OnClickMaterialSlot(Page().StoneCells.at(slot)->node);
    const std::uint64_t gold = Account().Gold;
    const int stones = UIInventory::MaterialHeld(kStone);

    Page().OnClickEnchant();
    // Cells count from 0 but stone grades from 1, hence slot + 1: the stone in cell 2 is asked for
    // as grade 3.
    const int grade = EnchantRules::EnchantOptionGrade(Page().enchantTb, slot + 1);
    for (const int line : {0, 1}) {
        const Tables::BuffData* buff = Tables::BuffData::Get(Sword()->OptionList.at(line).OptionKey);
        ASSERT_NE(buff, nullptr);
        EXPECT_EQ(buff->buffGrade, grade);
    }
    // The third line was not checked, so it keeps the empty key it had before the click.
    EXPECT_EQ(Sword()->OptionList.at(2).OptionKey, kEmptySlot);
    // Gold and stones are both charged per checked line, so two lines cost twice the row's
    // amounts.
    EXPECT_EQ(Account().Gold, gold - 2 * static_cast<std::uint64_t>(Page().enchantTb->UseGoldCount));
    EXPECT_EQ(UIInventory::MaterialHeld(kStone), stones - 2 * EnchantRules::NeedStoneCount(Page().enchantTb, slot));
    EXPECT_TRUE(Page().OptionEffs.at(0)->node->ActiveSelf()) << "each rolled row plays its effect";
    EXPECT_FALSE(Page().OptionEffs.at(2)->node->ActiveSelf());

    // Once the roll has shown, the panel tells the two new lines, and back takes it away first.
    player.Run(1);
    ASSERT_TRUE(Page().SuccessPanel->ActiveSelf());
    EXPECT_THAT(Page().SuccessRowTxts.at(0)->PlainText(), ::testing::StartsWith("Line 1"));
    EXPECT_THAT(Page().SuccessRowTxts.at(1)->PlainText(), ::testing::StartsWith("Line 2"));
    EXPECT_FALSE(Page().SuccessRowTxts.at(2)->node->ActiveSelf());
    // The window ends under its two lines: the button follows the last at a margin's distance.
    const float lastBottom = Page().SuccessRowTxts.at(1)->node->LocalPosition().y - 18;
    // Heights grow upward here: a bottom edge lies below its node's position and a top edge above
    // it. The gap is therefore lastBottom minus buttonTop.
    const float buttonTop = Page().SuccessConfirm->LocalPosition().y + 30;
    EXPECT_LE(lastBottom - buttonTop, 32);
    EXPECT_LT(Page().SuccessWindow->Get<Widget>()->Size().y, 300);
    Shot("enchant_success");
    // StepBack returns true because it had the panel to close; the page under it stays open.
    EXPECT_TRUE(Page().StepBack());
    player.Run(0.2);
    EXPECT_FALSE(Page().SuccessPanel->ActiveSelf());
    EXPECT_TRUE(Page().IsOpen());
    KillAndReload();
    EXPECT_GT(Sword()->OptionList.at(0).OptionKey, 0);
}

TEST_F(EnchantTest, ClosingTheMaxValueDialogAnswersNoAndFreesThePage) {
    OpenOnSword();
    Page().SetCheckObj(0);
    Page().OnClickMaterialSlot(Page().StoneCells.at(StoneSlot())->node);
    Page().OnClickEnchant();
    RunFrames(40);  // The success routine.
    // The table row is changed in place, so the page meets the new valueType when it looks up the
    // same key. The row can be chosen only now, as the roll decided which one the line holds.
    auto& buff = const_cast<Tables::BuffData&>(*Tables::BuffData::Get(Sword()->OptionList.at(0).OptionKey));
    buff.valueType = 7;  // A kind that the page cannot tell at its top asks first.
    const OptionData before = Sword()->OptionList.at(0);
    const std::int64_t diamonds = Account().Dia;

    Page().OnClickChangeOptionButton1();
    ASSERT_TRUE(Page().MaxValueDialog->ActiveSelf());
    Page().CloaseMaxValueOptionAlarm();
    // The change waits for the dialog's answer in a routine, so a few frames have to pass before
    // its outcome can be read.
    RunFrames(2);
    EXPECT_EQ(Account().Dia, diamonds);
    EXPECT_EQ(Sword()->OptionList.at(0).OptionKey, before.OptionKey);

    // Nothing waits any more: a change can be asked again, and answered.
    Page().OnClickChangeOptionButton1();
    ASSERT_TRUE(Page().MaxValueDialog->ActiveSelf());
    Page().OnClickMaxValueChangeYesButton();
    RunFrames(2);
    // Diamonds are taken only once yes is answered; the closed dialog above cost nothing.
    EXPECT_LT(Account().Dia, diamonds);
}

TEST_F(EnchantTest, AGradeEightStoneGivesThePickedOptionToEveryCheckedLine) {
    // Picking an option in place of a random roll depends on this configuration, so it is applied
    // before the page opens.
    MythicOpenConfig::Apply(Json::Parse(R"({"maxGradeV2": 9, "enchantPick": true})").value());
    OpenOnSword();
    // The sword's top stone, made one of grade 8.
    const int stoneGrade = static_cast<int>(Page().enchantTb->NeedItemIndex.size());
    const int stone = EnchantRules::NeedStoneKey(Page().enchantTb, stoneGrade - 1);
    // The page reads the grade from the shared material row, so raising it there makes the sword's
    // own top stone count as one that allows a pick.
    const_cast<Tables::Material&>(*Tables::Material::Get(stone)).MaterialGrade = UIEnchant::PICK_MIN_GRADE;
    const int grade = EnchantRules::EnchantOptionGrade(Page().enchantTb, stoneGrade);
    ASSERT_EQ(grade, UIEnchant::PICK_MIN_GRADE);
    // A reward of materials reloads the bag's records amid the page: the enchant works on the sword that is owned now.
    Give(stone, 1000);
    // These are pointers to two objects for the same sword. The page still holds the one from
    // before the reload, and an enchant written to that one would be lost to the bag.
    ASSERT_NE(Page().enchantTargetItem, Sword());
    ASSERT_TRUE(Page().PickActiveFor(stoneGrade));
    const auto pool = EnchantRules::Pool(grade, 1);
    // With two or more options to choose from, getting the last one on both lines is unlikely to
    // come from a random roll.
    ASSERT_GE(pool.size(), 2U);
    Page().SetCheckObj(0);
    Page().SetCheckObj(1);
    Page().OnClickMaterialSlot(Page().StoneCells.at(stoneGrade - 1)->node);

    // A key of no row of that grade is refused, and nothing is paid.
    Page().pickOptionKey = 1;
    const std::uint64_t gold = Account().Gold;
    Page().OnClickEnchant();
    EXPECT_EQ(Account().Gold, gold);
    EXPECT_FALSE(Page().isOnClickEnchant);

    Page().pickOptionKey = pool.back()->key;
    Page().OnClickEnchant();
    EXPECT_LT(Account().Gold, gold);
    EXPECT_EQ(Sword()->OptionList.at(0).OptionKey, pool.back()->key);
    EXPECT_EQ(Sword()->OptionList.at(1).OptionKey, pool.back()->key);
    // The enchant has moved the page's pointer to the object that the bag owns.
    EXPECT_EQ(Page().enchantTargetItem, Sword());
    KillAndReload();
    EXPECT_EQ(Sword()->OptionList.at(0).OptionKey, pool.back()->key) << "and saved";
    // The configuration is shared state, so an empty one is applied to clear the pick for whatever
    // runs next.
    MythicOpenConfig::Apply(Json());
}

TEST(EnchantRulesTest, ValuesRollWithinTheirRangesAndTellTheirTop) {
    SetTable("BuffData", R"({"10001": {"valueType": 0, "referenceStat": [1], "coefficientMin": [10],
                                       "coefficientMax": [12]},
                             "10002": {"valueType": 1, "referenceStat": [1, 1], "coefficientMin": [0.05, 0.05],
                                       "coefficientMax": [0.08, 0.08]}})");
    const Tables::BuffData& flat = *Tables::BuffData::Get(10001);
    const Tables::BuffData& rate = *Tables::BuffData::Get(10002);
    // Rolls are random, so many are drawn to probe the range.
    for (int i = 0; i < 200; ++i) {
        const float value = EnchantRules::RollEnchantValue(flat, 0);
        EXPECT_GE(value, 10);
        // A flat value can pass the table's coefficientMax of 12 and reach 17.
        EXPECT_LE(value, 17);
        const float ratio = EnchantRules::RollEnchantValue(rate, 0);
        // Rates are kept to three decimals: a roll of 0.0634 would have to come out as 0.063.
        EXPECT_FLOAT_EQ(ratio, std::round(ratio * 1000) / 1000);
    }
    const OptionData twice = EnchantRules::RollLine(rate);
    // The row names the same stat twice, and its two rolls add up under one key. The smallest sum
    // is 0.05 + 0.05 = 0.1.
    EXPECT_GE(*twice.OptionDic.Find(BUFF_STAT::ATTACK), 0.1F);

    const auto line = [](int key, float value) {
        OptionData option;
        option.OptionKey = key;
        option.OptionDic[BUFF_STAT::ATTACK] = value;
        return option;
    };
    // For the flat row the top lies between 16.4 and 16.6, well above the table's 12. For the rate
    // row the coefficientMax of 0.08 already counts as the top.
    const auto top = line(10001, 16.6F);
    const auto below = line(10001, 16.4F);
    const auto rateTop = line(10002, 0.080F);
    EXPECT_TRUE(EnchantRules::OptionAtMax(&top));
    EXPECT_FALSE(EnchantRules::OptionAtMax(&below));
    EXPECT_TRUE(EnchantRules::OptionAtMax(&rateTop));
    EXPECT_FALSE(EnchantRules::OptionAtMax(nullptr));
}

TEST(EnchantRulesTest, CompanionGearSkipsOptionsThatCannotActOnIt) {
    SetTable("BuffData", R"({"10001": {"useType": 5, "useBuff": 1, "buffGrade": 3, "referenceStat": [2]},
                             "10002": {"useType": 5, "useBuff": 1, "buffGrade": 3, "referenceStat": [2, 1]},
                             "10003": {"useType": 1, "useBuff": 1, "buffGrade": 3, "referenceStat": [1]},
                             "10004": {"useType": 5, "useBuff": 0, "buffGrade": 3, "referenceStat": [1]}})");
    const auto keys = [](const std::vector<const Tables::BuffData*>& pool) {
        std::vector<int> out;
        for (const auto* row : pool) out.push_back(row->key);
        return out;
    };
    // Row 10004 is left out because its useBuff is 0.
    EXPECT_EQ(keys(EnchantRules::Pool(3, 1)), (std::vector<int>{10001, 10002, 10003}));
    // Row 10001 has just stat 2 and drops out, while 10002 stays because it also has stat 1. Row
    // 10003 drops out as its useType of 1 does not suit this wearer.
    EXPECT_EQ(keys(EnchantRules::Pool(3, 3)), (std::vector<int>{10002}));
    // With false as the last argument useBuff no longer matters, so 10004 comes in; 10001 and
    // 10003 stay out as before.
    EXPECT_EQ(keys(EnchantRules::Pool(3, 6, false)), (std::vector<int>{10002, 10004}));
}

}  // namespace
}  // namespace vorlane
