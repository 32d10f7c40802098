/*
 * Drives the jewel, gem and rune pages as they put stones into a worn item's slots, replace them
 * and take them out. Each action is checked on three sides: the slot's content, the stones left in
 * the bag and the currencies paid, and for jewels also the wearer's attack. A page works on its
 * selected socket, so a tap on a socket comes before the other calls, and a deselected socket
 * turns the later ones into nothing. One test covers a pet wearing two copies from one stack,
 * where the second slot has sockets of its own. The last two check the fitting and rounding rules
 * alone.
 */
#include "../inventory/BagTest.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/EquipBuffRebuilder.h"
#include "game/battle/actors/PetControl.h"
#include "game/content/smithy/SocketRules.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/popups/UIFullPopup.h"
#include "widgets/Button.h"

namespace vorlane {
namespace {

using Kind = EquipSlotUnlock::Kind;

/// A mythic sword worn by the hero with every slot open, purified stones to pay with, and stones in the bag.
class SocketPanelTest : public BagTest {
protected:
    static constexpr int kRuby = 101;      // Attack, on its wearer.
    static constexpr int kBigRuby = 501;   // The same, of grade 5.
    static constexpr int kSapphire = 102;  // Defence, on the hero only.
    static constexpr int kFuryGem = 134;
    static constexpr int kRuinRune = 120;

    SocketPanelTest() {
        Give(kMythicSword);
        OpenBag(true);
        Toggle(kMythicSword);
        // CheckItemComponent opens slots by level, so the level is written first, and
        // RenewalEquipItem then passes the changed item on.
        Sword()->EnhanceCount = 200;
        UIEnhancement::CheckItemComponent(Sword());
        NetworkManager::Instance()->RenewalEquipItem(Sword());
        Ui().CloseAllPopup();
        Settle();
        // Two small rubies are given and one of each other stone, so a test can fill two sockets
        // with the same kind and see the count go from 2 to 0.
        AsSetup(
            [&] { GameManager::GetReward({kRuby, kBigRuby, kSapphire, kFuryGem, kRuinRune}, {2, 1, 1, 1, 1}, ""); });
        AsSetup([&] { Account().AddGoods(GOODS_TYPE::PURIFIED_STONE, 1'000'000); });
        AsSetup([&] { Account().AddGoods(GOODS_TYPE::GOLD, 1'000'000); });
    }

    // The hero's attack with its buffs applied, worked out anew at each call, so that values from
    // before and after a stone can be compared.
    static double Attack() {
        return Hero().BuffValueCalculation(Hero().GetStat(STAT::ATTACK), BUFF_STAT::ATTACK, PlayerControl::Instance);
    }
    static std::shared_ptr<InvenItem> Sword() { return UIInventory::GetItem(kMythicSword); }
    // Returns the count of the first entry with this key, and 0 when there is none. If stones of
    // one kind were split over two entries, the result would be too low, which the tests rely on
    // to notice a split.
    static int Stones(int key) {
        for (const auto& jewel : Account().JewelList) {
            if (jewel && jewel->JewelKey == key) return jewel->Count;
        }
        return 0;
    }
    // Gives the bag's own entry, or null when no such stone is held, so a stone has to be in the
    // bag before PutIn is called for it.
    static std::shared_ptr<InvenJewel> Held(int key) {
        for (const auto& jewel : Account().JewelList) {
            if (jewel && jewel->JewelKey == key) return jewel;
        }
        return nullptr;
    }
    // Hands out the shared price row for reading or editing; the key has to exist, as the result
    // is dereferenced at once.
    static Tables::InGamePrice& Price(std::string key) { return *Tables::InGamePrice::Get(key); }

    /// Opens the page on the sword and puts `key` into `slot`.
    template <class Page>
    static void PutIn(Page& page, int slot, int key) {
        // The socket is chosen before the stone, since the later calls act on the selected one. A
        // second tap on a selected socket lets go of it, so this expects the socket to be
        // unselected.
        page.OnClickJewelSocket(slot);
        page.ChangeJewel(Held(key));
        page.PutIn();
    }
};

TEST_F(SocketPanelTest, AJewelGoesInAndComesOutWithTheStatsAsTheyWere) {
    Open(UIJewel::Instance);
    UIJewel& page = *UIJewel::Instance;
    ASSERT_EQ(page.Target(), Sword());
    const double bare = Attack();
    const std::int64_t stones = Account().PurifiedStone;

    PutIn(page, 0, kRuby);
    EXPECT_EQ(Sword()->SocketList.at(0), kRuby);
    EXPECT_EQ(Stones(kRuby), 1);
    // The mounting price goes by the stone's grade, which ends the key: _1 for the small ruby and
    // _5 for the big one.
    EXPECT_EQ(Account().PurifiedStone, stones - Price("JewelMountCost_1").demandGoodsQty);
    EXPECT_GT(Attack(), bare);
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_JEWEL_EQUIP_SUCCESS"));

    page.OnClickJewelSocket(0);
    // Taking out has two steps: this call chooses a single stone, and the next one confirms and
    // carries it out.
    page.OnClickUnEquipJewelOne();
    page.OnClickUnEquipJewel();
    EXPECT_EQ(Sword()->SocketList.at(0), kEmptySlot);
    EXPECT_EQ(Stones(kRuby), 2);
    // The attack must return to exactly the earlier value, so nothing of the stone's effect may
    // linger in the stats.
    EXPECT_EQ(Attack(), bare);
    EXPECT_FALSE(page.isNetworking);

    // Saved as it is now, across a restart.
    KillAndReload();
    EXPECT_EQ(Sword()->SocketList.at(0), kEmptySlot);
    EXPECT_EQ(Stones(kRuby), 2);
}

TEST_F(SocketPanelTest, AKillAtAnyMomentKeepsAStoneInOrOutWithWhatItCost) {
    Open(UIJewel::Instance);
    UIJewel& page = *UIJewel::Instance;
    // Both currencies, both kinds of ruby and the socket are read together, so a stone that is
    // lost, doubled or not paid for shows as a state that fits neither before nor after.
    const auto state = [] {
        return std::vector<std::int64_t>{Account().PurifiedStone, static_cast<std::int64_t>(Account().Gold),
                                         Stones(kRuby), Stones(kBigRuby), Sword()->SocketList.at(0)};
    };
    // Restores the start of each attempt. Writing the socket directly returns no stone, so the
    // missing ones are added: with one small ruby left in the bag, 2 - 1 = 1 is given.
    const auto emptied = [] {
        Sword()->SocketList.at(0) = kEmptySlot;
        AsSetup([&] { GameManager::GetReward({kRuby, kBigRuby}, {2 - Stones(kRuby), 1 - Stones(kBigRuby)}, ""); });
    };
    SweepKills(
        "a stone put in",
        [&] {
            emptied();
            // The socket was changed behind the page's back, so the sword is shown again before
            // the next tap.
            page.ShowTarget(Sword());
        },
        [&] { PutIn(page, 0, kRuby); }, state);
    SweepKills(
        "a stone replaced",
        [&] {
            emptied();
            // The small ruby is put in as part of the preparation, so that the action under test
            // is the replacement alone.
            PutIn(page, 0, kRuby);
        },
        [&] { PutIn(page, 0, kBigRuby); }, state);
    SweepKills(
        "a stone taken out",
        [&] {
            emptied();
            PutIn(page, 0, kRuby);
        },
        [&] {
            page.OnClickJewelSocket(0);
            page.OnClickUnEquipJewelOne();
            page.OnClickUnEquipJewel();
        },
        state);
}

TEST_F(SocketPanelTest, TheJewelPagesSaveButtonSavesAFilledSocketNow) {
    Open(UIJewel::Instance);
    UIJewel& page = *UIJewel::Instance;
    ASSERT_TRUE(page.SaveBtn);
    EXPECT_FALSE(UIGem::Instance->SaveBtn) << "only the jewel page has one";
    // No socket is selected yet, so there is nothing that the button could save.
    EXPECT_TRUE(page.SaveBtn->IsGreyed());
    page.OnClickJewelSocket(0);
    EXPECT_TRUE(page.SaveBtn->IsGreyed()) << "an empty socket has nothing to save";
    // Calls the handler directly, past the greyed button, to show that it refuses an empty socket
    // by itself.
    page.OnClickSaveJewel();
    EXPECT_NE(LastToast(), UiManager::GetText("UI_JEWEL_SAVED"));

    page.ChangeJewel(Held(kRuby));
    page.PutIn();
    player.Run(0.3);  // The action panel fades away.
    page.OnClickJewelSocket(0);
    ASSERT_EQ(page.SelectSocket, 0);
    EXPECT_FALSE(page.SaveBtn->IsGreyed());
    player.Tap("SaveBtn");
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_JEWEL_SAVED"));
    page.OnClickJewelSocket(0);
    EXPECT_TRUE(page.SaveBtn->IsGreyed()) << "and off again with no socket selected";
    KillAndReload();
    EXPECT_EQ(Sword()->SocketList.at(0), kRuby);
}

TEST_F(SocketPanelTest, AReplacementPaysEachPriceInItsOwnCurrency) {
    // The fee for clearing a small ruby is moved to gold, while mounting is still paid in purified
    // stones. A mix-up of the two would then show in the wrong balance.
    Price("JewelClearCost_1").demandGoodsType = ToInt(GOODS_TYPE::GOLD);
    Open(UIJewel::Instance);
    UIJewel& page = *UIJewel::Instance;
    PutIn(page, 1, kRuby);
    const double withSmall = Attack();
    const std::int64_t stones = Account().PurifiedStone;
    const std::uint64_t gold = Account().Gold;

    PutIn(page, 1, kBigRuby);
    EXPECT_EQ(Sword()->SocketList.at(1), kBigRuby);
    // A replacement pays to mount the new stone and to clear the old one: the grade 5 price for
    // the first and the grade 1 price for the second.
    EXPECT_EQ(Account().PurifiedStone, stones - Price("JewelMountCost_5").demandGoodsQty);
    EXPECT_EQ(Account().Gold, gold - Price("JewelClearCost_1").demandGoodsQty);
    // The replaced ruby goes back to its entry in the bag, which makes two again.
    EXPECT_EQ(Stones(kRuby), 2);
    EXPECT_EQ(Stones(kBigRuby), 0);
    EXPECT_GT(Attack(), withSmall);
}

TEST_F(SocketPanelTest, TakingAllOutChecksAndChargesEachCurrencyAlone) {
    Open(UIJewel::Instance);
    UIJewel& page = *UIJewel::Instance;
    PutIn(page, 0, kRuby);
    PutIn(page, 1, kRuby);
    PutIn(page, 2, kBigRuby);
    const auto clearSmall = Price("JewelClearCost_1").demandGoodsQty;
    const auto clearBig = Price("JewelClearCost_5").demandGoodsQty;
    // Clearing the big ruby now costs diamonds, so taking all out needs two currencies, and having
    // plenty of one must not make up for the other.
    Price("JewelClearCost_5").demandGoodsType = ToInt(GOODS_TYPE::DIA);

    // Diamonds short: nothing comes out, and nothing is paid.
    const std::int64_t stones = Account().PurifiedStone;
    page.OnClickAllUnequipJewel();
    page.OnClickUnEquipJewel();
    EXPECT_EQ(Sword()->SocketList.at(2), kBigRuby);
    EXPECT_EQ(Account().PurifiedStone, stones);
    EXPECT_EQ(LastToast(), UiManager::GetText("UI_NOT_ENOUGH_COST"));

    // Exactly the missing price is given, so the diamonds must end at 0.
    AsSetup([&] { Account().AddGoods(GOODS_TYPE::DIA, clearBig); });
    page.OnClickAllUnequipJewel();
    page.OnClickUnEquipJewel();
    // Empty and locked slots both have keys no higher than kEmptySlot, so this holds for each slot
    // without a stone.
    EXPECT_THAT(Sword()->SocketList, ::testing::Each(::testing::Le(kEmptySlot)));
    // Each of the two small rubies pays its own fee in purified stones; the big one was paid for
    // in diamonds.
    EXPECT_EQ(Account().PurifiedStone, stones - 2 * clearSmall);
    EXPECT_EQ(Account().Dia, 0);
    EXPECT_EQ(Stones(kRuby), 2);  // One entry of two.
    EXPECT_EQ(Stones(kBigRuby), 1);
}

TEST_F(SocketPanelTest, ADeselectedSlotTakesNothingOutAndChargesNothing) {
    Open(UIJewel::Instance);
    UIJewel& page = *UIJewel::Instance;
    PutIn(page, 0, kRuby);
    page.OnClickJewelSocket(0);
    // The removal is prepared here, but the deselection that follows must cancel it.
    page.OnClickUnEquipJewelOne();
    UIFullPopup::Instance->BackBtn->onClick.Invoke(
        UIFullPopup::Instance->BackBtn->node);  // The rebound back button deselects the slot.
    EXPECT_EQ(page.SelectSocket, -1);
    EXPECT_TRUE(UIJewel::Instance->IsOpen());

    const std::int64_t stones = Account().PurifiedStone;
    // The confirming call arrives with no socket selected, so it has to end without removing,
    // charging or leaving the page busy.
    page.OnClickUnEquipJewel();
    EXPECT_EQ(Sword()->SocketList.at(0), kRuby);
    EXPECT_EQ(Account().PurifiedStone, stones);
    EXPECT_FALSE(page.isNetworking);

    // The back key, too, lets go of the slot before it closes the page.
    player.Run(0.3);
    page.OnClickJewelSocket(0);
    // The first press deselects the socket and the second one closes the page.
    player.Back();
    EXPECT_EQ(page.SelectSocket, -1);
    EXPECT_TRUE(page.IsOpen());
    player.Run(0.1);
    player.Back();
    player.Run(0.5);
    EXPECT_FALSE(page.IsOpen());
}

TEST_F(SocketPanelTest, AGemPageOpenedOverTheEtcBagWorksOnTheReloadedItem) {
    Bag().OnClickEtcInven();  // The bag would open on the jewels.
    Open(UIGem::Instance);
    UIGem& page = *UIGem::Instance;
    // The page has to find the worn sword although the bag was last left on another tab.
    ASSERT_EQ(page.Target(), Sword());
    const std::int64_t stones = Account().PurifiedStone;

    PutIn(page, 0, kFuryGem);
    EXPECT_EQ(Sword()->GemOptionList.at(0).OptionKey, kFuryGem);
    // The fury gem was the only one held, so none is left.
    EXPECT_EQ(Stones(kFuryGem), 0);
    EXPECT_LT(Account().PurifiedStone, stones);
    KillAndReload();
    EXPECT_EQ(Sword()->GemOptionList.at(0).OptionKey, kFuryGem);
}

TEST_F(SocketPanelTest, ARuneKeepsItsFixedValuesAndTheWrongKindIsRefused) {
    Open(UIRune::Instance);
    UIRune& page = *UIRune::Instance;
    EXPECT_EQ(UIFullPopup::Instance->TitleTxt->PlainText(), UiManager::GetText("UI_RUNE_TITLE"));
    // A gem is offered to a rune slot: the toast explains the refusal and the slot stays empty.
    PutIn(page, 0, kFuryGem);
    EXPECT_EQ(LastToast(), UiManager::GetText("Rune_Mounting_Description1"));
    EXPECT_EQ(Sword()->RuneOptionList.at(0).OptionKey, kEmptySlot);

    PutIn(page, 1, kRuinRune);
    const OptionData& line = Sword()->RuneOptionList.at(1);
    EXPECT_EQ(line.OptionKey, kRuinRune);
    // The rune leads to its values over two tables: JewelryBuff in the jewel row is the key of the
    // buff row.
    const Tables::BuffData& buff = *Tables::BuffData::Get(Tables::Jewel::Get(kRuinRune)->JewelryBuff);
    // The line holds the table's coefficientMax itself, not a value rolled between two bounds.
    EXPECT_EQ(*line.OptionDic.Find(static_cast<BUFF_STAT>(buff.referenceStat.at(0))), buff.coefficientMax.at(0));
}

TEST_F(SocketPanelTest, TheSecondCopyOfACompanionRingHasItsOwnSockets) {
    // The pet wears one stack of two anklets in both of its ring slots.
    constexpr int kRing = kAnklet + 800;  // Of the ninth grade, with four sockets.
    Give(kRing, 2);
    const auto anklet = UIInventory::GetItem(kRing);
    anklet->EnhanceCount = 200;
    UIEnhancement::CheckItemComponent(anklet);
    std::vector<int>& worn = Account().Pet->EquipList;
    // Both ring slots are filled directly with the same key, so the stack of two is worn twice.
    // The buffs are rebuilt afterwards, and the bare attack below already includes both rings.
    worn.at(0) = worn.at(1) = kRing;
    NetworkManager::Instance()->RenewalEquipItem(anklet);
    EquipBuffRebuilder::RebuildAll(false);
    const auto petAttack = [] {
        PetControl& pet = *PetControl::Instance;
        return pet.BuffValueCalculation(pet.GetStat(STAT::ATTACK), BUFF_STAT::ATTACK, PetControl::Instance);
    };
    const double bare = petAttack();

    Open(UIJewel::Instance);
    UIJewel& page = *UIJewel::Instance;
    Bag().OnClickPetEquipTab();
    ASSERT_EQ(page.Target(), UIInventory::GetItem(kRing)) << "the pet's tab opens on the stack, for the first slot";
    // The first slot uses the stack's own record. Tapping the ring again moves the page on to the
    // second slot, which has a separate item.
    Select(kRing);
    const auto copy = page.Target();
    ASSERT_NE(copy, UIInventory::GetItem(kRing)) << "a tap on the ring again takes the second slot's own copy";
    EXPECT_TRUE(EquipSlotMods::IsSlotItem(copy));

    PutIn(page, 0, kRuby);
    EXPECT_EQ(copy->SocketList.at(0), kRuby);
    // If both slots shared one record, a single ruby would show in both rings and count twice.
    EXPECT_EQ(UIInventory::GetItem(kRing)->SocketList.at(0), kEmptySlot) << "the stack's sockets are its own";
    EXPECT_EQ(Stones(kRuby), 1);
    EXPECT_GT(petAttack(), bare);

    // Kept over a restart, in the pet's record.
    KillAndReload();
    // ItemForCalc picks the item by position in the pet's list: index 1 gives the second slot's
    // copy with the ruby, and index 0 an item whose socket is empty.
    const auto kept = EquipSlotMods::ItemForCalc(Account().Pet->EquipList, 1, UIInventory::GetItem(kRing));
    EXPECT_EQ(kept->SocketList.at(0), kRuby);
    EXPECT_EQ(EquipSlotMods::ItemForCalc(Account().Pet->EquipList, 0, UIInventory::GetItem(kRing))->SocketList.at(0),
              kEmptySlot);

    // Taken out of the copy again, the stone returns and the stack is untouched.
    Open(UIJewel::Instance);
    Bag().OnClickPetEquipTab();
    // The page comes back on the slot that it was last pointed at, or on the stack; a tap moves it on.
    if (!EquipSlotMods::IsSlotItem(UIJewel::Instance->Target())) Select(kRing);
    // The restart came in between, so the page is fetched again rather than reached through the
    // earlier reference.
    UIJewel& again = *UIJewel::Instance;
    ASSERT_EQ(again.Target()->SocketList.at(0), kRuby);
    again.OnClickJewelSocket(0);
    again.OnClickUnEquipJewelOne();
    again.OnClickUnEquipJewel();
    EXPECT_EQ(again.Target()->SocketList.at(0), kEmptySlot);
    EXPECT_EQ(Stones(kRuby), 2);
    // The attack is a sum of floating-point values, so a tiny difference is allowed.
    EXPECT_NEAR(petAttack(), bare, 1e-6);
}

TEST(SocketRulesTest, StonesFitByWearer) {
    struct Case {
        int job, useType;
        bool fits;
    };
    // Wearer 1 takes use types 1 and 4 but not 2; wearers 3 and 9 take 2, and wearer 6 takes 3.
    // Each refused pair has a type that suits another wearer.
    const Case cases[] = {{1, 1, true},  {1, 2, false}, {1, 4, true},  {3, 2, true},
                          {3, 3, false}, {6, 3, true},  {6, 2, false}, {9, 2, true}};
    for (const Case& c : cases) {
        Tables::Jewel stone;
        stone.UseType = c.useType;
        EXPECT_EQ(SocketRules::Fits(c.job, stone), c.fits) << c.job << " " << c.useType;
    }
}

TEST(SocketRulesTest, GemValuesRoundHalfToEvenAndAddUp) {
    // The single coefficient serves all three stats listed. 0.125 lies exactly between 0.12 and
    // 0.13 and can be stored exactly, so the rounding rule alone decides.
    SetTable("BuffData",
             R"({"9": {"referenceStat": [3, 3, 4], "coefficientMin": [0.125], "coefficientMax": [0.125]}})");
    Tables::Jewel gem;
    gem.key = 133;
    gem.JewelryBuff = 9;
    const OptionData line = SocketRules::NewLine(gem, Kind::Gem);
    // Stat 3 is listed twice and each share is rounded to 0.12 before they are added, which gives
    // 0.24. Adding first would give 0.25, and rounding halves up would give 0.26.
    EXPECT_FLOAT_EQ(*line.OptionDic.Find(static_cast<BUFF_STAT>(3)), 0.24F);
    EXPECT_FLOAT_EQ(*line.OptionDic.Find(static_cast<BUFF_STAT>(4)), 0.12F);
}

}  // namespace
}  // namespace vorlane
