/*
 * Drives the enhancement page through its three modes on one worn mythic sword: enhancing by
 * chance, awakening with spare copies and crafting the immortal form. All three are confirmed by
 * the same OnClickEnhance, so the mode set beforehand decides what a click does. The tests edit
 * the table rows that the page points at to force a result or a price, and call Reshow where the
 * page has to read them again. Balances, item counts and toasts are then compared with the cost
 * rules, in several tests also after a restart. The last test checks the success rate formula
 * without a page.
 */
#include "../inventory/BagTest.h"
#include "base/Format.h"
#include "base/Json.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/smithy/EquipSlotUnlock.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/smithy/ImmortalPromote.h"
#include "game/content/smithy/ImmortalSkillBonus.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiString.h"
#include "game/foundation/util/Utility.h"
#include "platform/Preferences.h"
#include "support/Languages.h"
#include "support/UiTest.h"
#include "widgets/Sprite.h"
#include "widgets/UiEffect.h"
#include "widgets/UiPlayer.h"

namespace vorlane {
namespace {

/// A mythic sword worn by the hero, stones to enhance it with and money to pay, on the open enhancement page.
class EnhancementTest : public BagTest {
protected:
    static constexpr int kWhetstone = 2001;

    // The sword has to be worn before the page opens, because the page takes it as its target. The
    // stones and money come before the opening too, so that the first display already counts them.
    EnhancementTest() {
        Give(kMythicSword);
        OpenBag(true);
        Toggle(kMythicSword);
        Ui().CloseAllPopup();
        Settle();
        Give(kWhetstone, 1000);
        AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 1'000'000'000); });
        AsSetup([&] { Account().AddGoods(GOODS_TYPE::PURIFIED_STONE, 1'000'000'000); });
        Open(UIEnhancement::Instance);
    }

    static UIEnhancement& Page() { return *UIEnhancement::Instance; }
    static std::shared_ptr<InvenItem> Sword() { return UIInventory::GetItem(kMythicSword); }
    static int Whetstones() { return UIInventory::MaterialHeld(kWhetstone); }
    // Gives write access to the row the page is using, so an edit is what the next click meets.
    // The page can move on to another row when the item is shown again, so call this anew rather
    // than keeping the reference.
    static Tables::EnhancementData& Row() { return const_cast<Tables::EnhancementData&>(*Page().enhanceTb); }
    static Tables::InGamePrice& Price() { return const_cast<Tables::InGamePrice&>(*Page().inGamePriceTb); }
    /// Shows the sword again, as a tap on it does, so that the page reads its rows anew.
    static void Reshow() { Page().SetEnhanceInfo(Sword()); }
};

TEST_F(EnhancementTest, FailureAndSuccessCostTheSameAndOnlySuccessRaisesTheLevel) {
    ASSERT_EQ(Page().targetItem, Sword());
    // Chances of 0 and 100 take the luck out of the roll. The click reads the row itself, so no
    // Reshow is needed.
    Row().probabilitySuccess = 0;
    // The cost is taken before the first click and serves both attempts: a failure pays it once,
    // and the success after it brings the total to twice that.
    const UIEnhancement::EnhanceCost cost = UIEnhancement::CostOf(*Sword(), Page().inGamePriceTb);
    const std::uint64_t gold = Account().Gold;
    const int stones = Whetstones();

    Page().OnClickEnhance();
    EXPECT_EQ(Sword()->EnhanceCount, 0);
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_ENHANCEMENT_FAIL"));
    EXPECT_EQ(Account().Gold, gold - cost.CostGoods);
    EXPECT_EQ(Whetstones(), stones - cost.CostItem);

    Row().probabilitySuccess = 100;
    Page().OnClickEnhance();
    EXPECT_EQ(Sword()->EnhanceCount, 1);
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_ENHANCEMENT_SUCCESS"));
    EXPECT_EQ(Account().Gold, gold - 2 * cost.CostGoods);
    EXPECT_EQ(Whetstones(), stones - 2 * cost.CostItem);
    // The worn list and the bag must share one object, or the hero would go on fighting with the
    // old level.
    EXPECT_EQ(Account().EquipList.at(0), Sword());

    KillAndReload();
    EXPECT_EQ(Sword()->EnhanceCount, 1);
}

TEST_F(EnhancementTest, TheMaterialsHelpButtonLeavesItsNameAndCountInSightInEveryLanguageAndBothShapes) {
    using enum SystemLanguage;
    const Ref<Node> help = Page().node->FindDeep("MaterialDetailBtn");
    ASSERT_TRUE(help);
    // Looks a node up among what the player can see at this moment; no value means it is hidden or
    // out of view.
    const auto sightOf = [](const Ref<Node>& node) -> std::optional<UiPlayer::Sight> {
        for (const UiPlayer::Sight& sight : UiPlayer::Look()) {
            if (sight.node == node) return sight;
        }
        return std::nullopt;
    };
    for (const SystemLanguage language : kGameLanguages) {
        Preferences::SetInt(Utility::kLanguageKey, static_cast<int>(language));
        for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
            Resize(width, height);
            // The texts are written when the item is shown, so the sword is shown again for each
            // language and shape, and one frame then lays them out.
            Reshow();
            RunFrames(1);
            const std::optional<UiPlayer::Sight> button = sightOf(help);
            ASSERT_TRUE(button && button->isButton) << "the help button is in sight";
            for (const Ref<Label>& text : {Page().EnhanceMaterialNameTxt, Page().EnhanceMaterialCountTxt}) {
                const std::optional<UiPlayer::Sight> label = sightOf(text->node);
                ASSERT_TRUE(label && label->printed) << text->node->Name();
                // The printed area of the text is compared, not the label's whole box, so an empty
                // margin may reach under the button.
                EXPECT_FALSE(label->printed->Overlaps(button->rect))
                    << static_cast<int>(language) << " " << width << "x" << height << " \"" << label->text << "\"";
            }
        }
    }
    // The loop ends in the upright shape, so the screen is turned back to the wide one.
    Resize(1280, 720);
}

TEST_F(EnhancementTest, AKillAtAnyMomentKeepsAnEnhancementOrAnAwakeningWithAllThatItCost) {
    Row().probabilitySuccess = 100;
    // Everything that either action can change is listed together, so a restart that kept the gain
    // without its price, or the price without its gain, shows up as a mixed state.
    const auto state = [] {
        return std::vector<std::int64_t>{static_cast<std::int64_t>(Account().Gold),
                                         Account().PurifiedStone,
                                         Whetstones(),
                                         Sword()->EnhanceCount,
                                         Sword()->AwakenCount,
                                         Sword()->Count};
    };
    SweepKills(
        "an enhancement",
        [] {
            // The level goes back to 0 before the click, so that each attempt starts from the same
            // step and the same price.
            Page().SetAwakenMode(false);
            Sword()->EnhanceCount = 0;
            Reshow();
        },
        [] { Page().OnClickEnhance(); }, state);
    SweepKills(
        "an awakening",
        [] {
            Page().SetAwakenMode(true);
            Sword()->AwakenCount = 0;
            // Exactly one awakening is affordable: with five copies needed the count is six, and
            // the worn one is left over.
            Sword()->Count = EquipAwaken::GetMaterialCount(kMythicSword) + 1;
            Reshow();
        },
        [] { Page().OnClickEnhance(); }, state);
}

TEST_F(EnhancementTest, ReachingASlotsLevelOpensItAndTheBagRefreshesOnceAfterARun) {
    // One level short of the first socket, so a single success crosses the threshold.
    Sword()->EnhanceCount = EquipSlotUnlock::NeedLevel(EquipSlotUnlock::Kind::Socket, 0) - 1;
    Reshow();
    // The chance is set after Reshow, since showing the sword at its new level can give the page
    // another row.
    Row().probabilitySuccess = 100;
    ASSERT_EQ(Sword()->SocketList.at(0), kLockedSlot);

    Session().SetGameSpeed(1);  // The refresh waits in game time.
    Page().OnClickEnhance();
    EXPECT_EQ(Sword()->SocketList.at(0), kEmptySlot);
    EXPECT_EQ(Page().pendingInvenRefreshKey, kMythicSword);
    // The second click comes while the first refresh is still pending, and one refresh has to
    // serve both.
    Page().OnClickEnhance();
    RunSeconds(0.2);
    EXPECT_EQ(Page().pendingInvenRefreshKey, kMythicSword);
    RunSeconds(0.2);
    // The wait ends between 0.2 and 0.4 game seconds after the last click, and -1 means that
    // nothing is pending.
    EXPECT_EQ(Page().pendingInvenRefreshKey, -1);
}

TEST_F(EnhancementTest, APriceInAnyGoodsIsShownAndMustBeHeld) {
    // A refusal means three things at once: the level is unchanged, no purified stones were spent
    // and the toast tells of the missing cost.
    const auto refused = [] {
        const int level = Sword()->EnhanceCount;
        const std::int64_t stones = Account().PurifiedStone;
        Page().OnClickEnhance();
        return Sword()->EnhanceCount == level && Account().PurifiedStone == stones &&
               LastToast() == UiManager::GetText("UI_NOT_ENOUGH_COST");
    };
    Row().probabilitySuccess = 100;
    // Both parts of the price ask for the same goods, so their sum counts: 600 + 600 = 1200
    // against the 1000 held.
    Price().demandGoodsType = ToInt(GOODS_TYPE::PURIFIED_STONE);
    Price().demandGoodsQty = 600;
    Price().demandPieceType = ToInt(GOODS_TYPE::PURIFIED_STONE);
    Price().demandPieceQty = 600;
    // Adds the difference to 1000, which is negative here, so the balance is lowered to exactly
    // 1000.
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::PURIFIED_STONE, 1000 - Account().PurifiedStone); });
    Reshow();
    EXPECT_EQ(Page().EnhanceCostTxt->Text(), "[FF0000]600[-]");
    EXPECT_TRUE(refused());  // Each part alone is covered, but not both.

    // A kind of goods that has no balance must count as not held, not as free.
    Price().demandGoodsType = 5;  // Goods without a balance.
    Price().demandPieceQty = 0;
    Reshow();
    EXPECT_TRUE(refused());

    Price().demandGoodsType = ToInt(GOODS_TYPE::PURIFIED_STONE);
    // The second part is 0 by now, so 600 of the 1000 stones are paid and 400 remain.
    Page().OnClickEnhance();
    EXPECT_EQ(Account().PurifiedStone, 400);
}

TEST_F(EnhancementTest, AwakeningTakesSpareCopiesAndKeepsTheWornOne) {
    Page().SetAwakenMode(true);
    const int need = EquipAwaken::GetMaterialCount(kMythicSword);
    // Together with the worn copy this makes exactly the needed number, and it is still refused
    // because the worn copy does not count as material.
    Give(kMythicSword, need - 1);  // One short: the worn copy stays.
    Page().SetEnhanceInfo(Sword());
    Page().OnClickEnhance();
    EXPECT_EQ(Sword()->AwakenCount, 0);
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_MANUFACTURING_NOT_ENOUGH_MATERIAL"));

    Give(kMythicSword);
    // The sword is shown again so that the page works with the count after the gift.
    Page().SetEnhanceInfo(Sword());
    const std::int64_t stones = Account().PurifiedStone;
    Page().OnClickEnhance();
    EXPECT_EQ(Sword()->AwakenCount, 1);
    EXPECT_EQ(Sword()->Count, 1);
    // The price is looked up by the step being reached, so the first awakening asks for step 1.
    EXPECT_EQ(Account().PurifiedStone, stones - EquipAwaken::GetCost(kMythicSword, 1));
}

TEST_F(EnhancementTest, AwakenModeSwapsTheGuideAndRateTextsAndBackAgain) {
    // The labels and their original keys are two lists in the same order. A label is found by the
    // key it had in the layout, and the key it shows now is returned.
    const auto keyOf = [](std::string_view layoutKey) {
        for (std::size_t i = 0; i < Page().awakenSwapLabels.size(); ++i) {
            if (Page().awakenSwapOrigKeys.at(i) == layoutKey) return Page().awakenSwapLabels.at(i)->KEY;
        }
        return std::string("(none)");
    };
    EXPECT_EQ(keyOf("UI_ENHANCEMENT_GUIDE"), "UI_ENHANCEMENT_GUIDE");
    EXPECT_EQ(keyOf("UI_ENHANCEMENT_RATE"), "UI_ENHANCEMENT_RATE");
    Page().SetAwakenMode(true);
    EXPECT_EQ(keyOf("UI_ENHANCEMENT_GUIDE"), "UI_AWAKEN_GUIDE");
    EXPECT_EQ(keyOf("UI_ENHANCEMENT_RATE"), "UI_AWAKEN_RATE");
    EXPECT_TRUE(player.Sees(UiManager::GetText("UI_AWAKEN_GUIDE")));
    Shot("enhancement_awaken_guide");
    Page().SetAwakenMode(false);
    EXPECT_EQ(keyOf("UI_ENHANCEMENT_GUIDE"), "UI_ENHANCEMENT_GUIDE");
    EXPECT_TRUE(player.Sees(UiManager::GetText("UI_ENHANCEMENT_GUIDE")));
    EXPECT_FALSE(Page().CharImg->node->Parent()->ActiveSelf()) << "the portrait stays hidden";
}

TEST_F(EnhancementTest, AnEffectShowsForAGameSecondAndAWrongIndexDoesNothing) {
    Session().SetGameSpeed(1);
    // The page has no effect at index 7, so the routine has to end without touching the list or
    // stopping the one started next.
    Page().Start(Page().SetEnhanceEff(7));
    Page().Start(Page().SetEnhanceEff(0));
    EXPECT_TRUE(Page().EffAniList.at(0)->node->ActiveSelf());
    EXPECT_FALSE(Page().EffAniList.at(1)->node->ActiveSelf());
    player.Run(0.5);
    EXPECT_TRUE(Page().EffAniList.at(0)->node->ActiveSelf());
    // By now 1.1 seconds have passed, just over the second for which the effect shows.
    player.Run(0.6);
    EXPECT_FALSE(Page().EffAniList.at(0)->node->ActiveSelf());
}

TEST_F(EnhancementTest, FiveAwakeningsLeadToTheImmortalCraftWhoseWeaponRaisesSkillsUnworn) {
    ImmortalGate::Apply(Json::Parse(R"({"enabled": true})").value());
    // Exactly the price of one craft is given, so the balance must be 0 afterwards.
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::DIA, ImmortalPromote::CostDia()); });
    const int immortal = ImmortalPromote::TargetKey(kMythicSword);
    ASSERT_GT(immortal, 0);
    // One worn copy stays; five awakenings take five copies each, and the craft five more of six.
    Give(kMythicSword, 5 * EquipAwaken::GetMaterialCount(kMythicSword) + ImmortalPromote::MATERIAL_COUNT);
    Page().SetAwakenMode(true);
    for (int step = 1; step <= 5; ++step) {
        Page().OnClickEnhance();
        ASSERT_EQ(Sword()->AwakenCount, step);
        EXPECT_EQ(LastToast(), UiManager::GetText("UI_AWAKEN_SUCCESS"));
    }
    Page().OnClickEnhance();
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_AWAKEN_MAX_MESSAGE"));
    EXPECT_EQ(Page().EnhanceRateTxt->Text(), "-");
    // The sword began at 31 copies and five awakenings took 25. Six are left: five for the craft
    // and the worn one.
    EXPECT_EQ(Sword()->Count, 1 + ImmortalPromote::MATERIAL_COUNT);
    EXPECT_FALSE(Page().craftTabObj->Find("LockBtn")->ActiveSelf()) << "the craft opens with the fifth awakening";

    // The preview: the immortal form's stats after a dash, its price in diamonds and purified stones.
    Page().SetCraftMode(true);
    ASSERT_EQ(Page().targetItem, Sword());
    ASSERT_TRUE(Page().ImmortalResultItem->node->ActiveSelf());
    const auto preview = Page().PromotePreviewItem();
    ASSERT_EQ(preview->ItemKey, immortal);
    // The craft makes a new item and does not raise the old one, so there is no earlier value to
    // show.
    EXPECT_EQ(Page().EnhanceBeforeStatValueTxtList.at(0)->Text(), "-");
    EXPECT_EQ(Page().EnhanceAfterStatValueTxtList.at(0)->Text(),
              Format("{0:#,0}", preview->GetAbility(preview->AbilityList.at(0))));
    EXPECT_EQ(Page().EnhanceMaterialCountTxt->Text(), "5/5");
    EXPECT_EQ(Page().EnhanceCostTxt->Text(), Format("{0:#,0}", ImmortalPromote::CostDia()));
    EXPECT_EQ(Page().purifiedCostCountTxt->Text(), Format("{0:#,0}", ImmortalPromote::CostStone()));
    Shot("enhancement_craft_preview");

    const std::int64_t stones = Account().PurifiedStone;
    Page().OnClickEnhance();
    // The immortal sword is an entry of its own, and the source falls from six copies to the worn
    // one.
    const auto crafted = UIInventory::GetItem(immortal);
    ASSERT_TRUE(crafted);
    EXPECT_EQ(crafted->Count, 1);
    EXPECT_EQ(Sword()->Count, 1);
    EXPECT_EQ(Account().Dia, 0);
    EXPECT_EQ(Account().PurifiedStone, stones - ImmortalPromote::CostStone());
    EXPECT_EQ(Page().targetItem, Sword()) << "the page stays on the source";
    EXPECT_TRUE(Page().ImmortalResultItem->node->ActiveSelf());
    // The reveal holds the page, then shows what was made.
    EXPECT_TRUE(Page().isEnhancing);
    // The reveal runs in game time, so the speed is set to 1 before waiting for it.
    Session().SetGameSpeed(1);
    RunSeconds(2.5);
    EXPECT_FALSE(Page().isEnhancing);
    EXPECT_TRUE(Page().DetailPanel->ActiveSelf());

    KillAndReload();
    ASSERT_EQ(Copies(immortal), 1);
    EXPECT_EQ(Account().EquipList.at(0)->ItemKey, kMythicSword) << "the immortal sword is not worn";
    RunSeconds(1.1);  // The bonus is looked up at most once a second.
    const float bonus = ImmortalSkillBonus::PctFor(0);
    // The bonus is a fraction added to 1: a bonus of 0.1 would turn 1000 into 1100. It applies
    // although the immortal sword is just owned.
    EXPECT_DOUBLE_EQ(ImmortalSkillBonus::ApplyD(1000), 1000 * (1 + static_cast<double>(bonus)));
    Session().CurrentGameMode = GAME_MODE::ARENA;
    // In the arena the same call hands the value back unchanged.
    EXPECT_DOUBLE_EQ(ImmortalSkillBonus::ApplyD(1000), 1000);
}

TEST(EnhancementRulesTest, ImmortalRatesFallInAStraightLine) {
    SetTable("Item", R"({"1": {"ItemGrade": 10}, "2": {"ItemGrade": 9}})");
    Tables::EnhancementData row;
    row.probabilitySuccess = 42;
    InvenItem item;
    item.ItemKey = 1;
    // For grade 10 the rate is 100 - level * 95 / 199, so level 100 gives 100 - 47.739 = 52.261.
    // It reaches 5 at level 199 and stays there for higher levels. The row's own 42 plays no part.
    const std::pair<int, float> cases[] = {{0, 100}, {1, 99.52261F}, {100, 52.26131F}, {199, 5}, {250, 5}};
    for (const auto& [level, rate] : cases) {
        item.EnhanceCount = level;
        EXPECT_NEAR(UIEnhancement::SuccessRateOf(item, &row), rate, 1e-3) << level;
    }
    // A grade 9 item takes the rate straight from the row, and without a row the rate is 0.
    item.ItemKey = 2;
    EXPECT_EQ(UIEnhancement::SuccessRateOf(item, &row), 42);
    EXPECT_EQ(UIEnhancement::SuccessRateOf(item, nullptr), 0);
}

}  // namespace
}  // namespace vorlane
