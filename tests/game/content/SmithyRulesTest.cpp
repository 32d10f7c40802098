/*
 * Checks the rules of the smithy: which equipment slots are open, what the remote settings of
 * golden and immortal equipment accept, and what a promotion costs and leaves behind. Settings
 * enter as JSON through Apply and stay in static state, so the order of the Apply calls within a
 * test matters. The item tests share a fixture that opens the gate and fills the purse, while the
 * statistics tests sign in first because saved counts carry the character they belong to.
 */
#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/app/server/ServerContext.h"
#include "game/content/smithy/EquipSlotUnlock.h"
#include "game/content/smithy/GoldenEquip.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/smithy/ImmortalPromote.h"
#include "game/content/smithy/ImmortalSkillBonus.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/PriceTables.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

Json Parsed(std::string_view text) {
    return Json::Parse(text).value();
}

TEST(EquipSlotUnlockTest, EachSlotReadsItsOwnRow) {
    using enum EquipSlotUnlock::Kind;
    // Kind and slot index together choose the row: Socket 2 reads row 8, Gem 3 row 18 and Option 4
    // row 19. The fraction of 7.9 is dropped, so level 7 opens the gem slot and 6 does not. Rune 0
    // has no row here and stays closed even at level 200, so a missing row must not count as a
    // need of 0.
    SetTable("Define", R"({"Item_Component_Release_Need_Level_8": {"value": 3},
                           "Item_Component_Release_Need_Level_18": {"value": 7.9},
                           "Item_Component_Release_Need_Level_19": {"value": 40}})");
    EXPECT_EQ(EquipSlotUnlock::NeedLevel(Socket, 2), 3);
    EXPECT_EQ(EquipSlotUnlock::NeedLevel(Option, 4), 40);
    EXPECT_TRUE(EquipSlotUnlock::IsOpen(Gem, 3, 7));
    EXPECT_FALSE(EquipSlotUnlock::IsOpen(Gem, 3, 6));
    EXPECT_FALSE(EquipSlotUnlock::IsOpen(Rune, 0, 200));
}

TEST(GoldenEquipTest, FollowsItsNodeAndPicksOnlyHeroItemsOfTheSummon) {
    GoldenEquip::Apply(Parsed(R"({"enabled": 1, "rate": 5})"));
    // A word that is no switch value leaves the switch on, and a rate of 0 ends as 1.
    GoldenEquip::Apply(Parsed(R"({"enabled": "no", "rate": 0})"));
    EXPECT_TRUE(GoldenEquip::Enabled);
    EXPECT_EQ(GoldenEquip::Rate, 1);
    GoldenEquip::Apply(Json());
    EXPECT_FALSE(GoldenEquip::Roll());

    // Item 1 alone meets every condition. Item 2 has another job, item 3 is not in the summon and
    // item 4 is a grade too low, so no weapon is left and the pick gives 0.
    SetTable("Item", R"({"1": {"ItemGrade": 11, "isSummon": 1, "Job": 1, "ItemType": 3},
                         "2": {"ItemGrade": 11, "isSummon": 1, "Job": 2, "ItemType": 1},
                         "3": {"ItemGrade": 11, "isSummon": 0, "Job": 1, "ItemType": 1},
                         "4": {"ItemGrade": 10, "isSummon": 1, "Job": 1, "ItemType": 1}})");
    EXPECT_EQ(GoldenEquip::PickKey(SUMMON_TYPE_RENEWAL::ARMOR), 1);
    EXPECT_EQ(GoldenEquip::PickKey(SUMMON_TYPE_RENEWAL::WEAPON), 0);
}

TEST(ImmortalGateTest, AnAbsentNodeClosesButKeepsItsPrices) {
    SetTable("BM", R"({"800992": {"BM_Price": 500, "BM_PurchaseCount": 1}})");
    const Tables::BM* product = Tables::BM::Get(800992);

    // Numbers may come as text, as "70" does. The skill bonus of 0.5 is cut to 0.2, and the
    // purchase limit of 101 is not taken, so the product keeps its count of 1 while its price
    // becomes 900.
    ImmortalGate::Apply(Parsed(R"({"enabled": true, "promoteDia": "70", "awakenHiSkill": 0.5, "stoneRate": 2,
                                   "partyPrice": {"800992": 900}, "partyLimit": {"800992": 101}})"));
    EXPECT_EQ(ImmortalGate::HiSkill, 0.2F);
    EXPECT_EQ(std::pair(product->BM_Price, product->BM_PurchaseCount), std::pair(900, 1));
    EXPECT_EQ(ImmortalGate::RollSummonStones(50, 30), 30);
    EXPECT_EQ(ImmortalGate::RollSummonStones(49, 30), 0);

    // One unreadable field rejects the whole node: promoteDia is still 70 further down, not the 1
    // that came along with it.
    ImmortalGate::Apply(Parsed(R"({"promoteDia": 1, "stoneRate": "often"})"));
    EXPECT_TRUE(ImmortalGate::Open()) << "a malformed node changes nothing";

    // Closing puts the product's table price back to 500 and the skill bonus back to its default,
    // but keeps the promotion price that was last accepted.
    ImmortalGate::Apply(Json());
    EXPECT_FALSE(ImmortalGate::Open());
    EXPECT_EQ(ImmortalGate::PromoteDia, 70);
    EXPECT_EQ(ImmortalGate::HiSkill, ImmortalGate::DEFAULT_HI_SKILL);
    EXPECT_EQ(product->BM_Price, 500);
}

// Opens the gate with a price of 30 diamonds and 500 stones, and gives the account 100 and 500.
// That is enough diamonds for three promotions but stones for only one.
class ImmortalItemTest : public BareGameTest {
protected:
    static constexpr int kMythicRing = 15096, kImmortalSword = 12097, kImmortalAxe = 12098;

    ImmortalItemTest() {
        SetTable("Item", R"({"15096": {"ItemGrade": 9, "Quality_Grade": 6, "Job": 5, "ItemType": 5},
                             "16097": {"ItemGrade": 10, "Job": 5, "ItemType": 5},
                             "12097": {"ItemGrade": 10, "Job": 1, "ItemType": 1},
                             "12098": {"ItemGrade": 10, "Job": 1, "ItemType": 1}})");
        ImmortalGate::Apply(Parsed(R"({"enabled": true, "mercPet151": true, "promoteDia": 30, "promoteStone": 500})"));
        account->Dia = 100;
        account->PurifiedStone = 500;
    }

    // The account's list shares the returned record, so a test changes what the player owns by
    // writing to it.
    std::shared_ptr<InvenItem> Own(int key, int count, int awakening) {
        const auto item = AppendRecord(account->ItemList, &InvenItem::ItemKey, key);
        item->Count = count;
        item->AwakenCount = awakening;
        return item;
    }

    // CanExecute writes its reason into the key. An empty result means that the promotion is
    // allowed.
    static std::string Refusal(const std::shared_ptr<InvenItem>& item) {
        std::string key;
        ImmortalPromote::CanExecute(item, key);
        return key;
    }

    Ref<AccountManager> account = AccountManager::Instance();
};

TEST_F(ImmortalItemTest, APromotionTakesFiveCopiesAndItsPrice) {
    const auto ring = Own(kMythicRing, 12, 4);
    EXPECT_EQ(Refusal(ring), "UI_ENHANCEMENT_UNPOSSESSION_MESSAGE");
    ring->AwakenCount = 5;

    int answers = 0;
    // Five of the 12 copies go, with 30 diamonds and all 500 stones. The second call is refused
    // for the stones, as 70 diamonds would still do, yet it answers too: a caller that waits for
    // the callback must not be left hanging.
    ImmortalPromote::Execute(ring, [&](auto) { ++answers; });
    EXPECT_EQ(Refusal(ring), "UI_NOT_ENOUGH_COST");
    ImmortalPromote::Execute(ring, [&](auto) { ++answers; });

    EXPECT_EQ(answers, 2);
    EXPECT_EQ(std::tuple(ring->Count, account->Dia, account->PurifiedStone), std::tuple(7, 70, 0));
}

TEST_F(ImmortalItemTest, AKillKeepsAPromotionWholeOrNotAtAll) {
    const int promoted = ImmortalPromote::TargetKey(kMythicRing);
    const auto countOf = [](int key) {
        const auto item = FindRecord(Account().ItemList, &InvenItem::ItemKey, key);
        // An absent record and a count of 0 read the same, so the states compare what is owned and
        // not how it is stored.
        return item ? std::int64_t{item->Count} : 0;
    };
    const auto state = [&] {
        return std::vector<std::int64_t>{countOf(kMythicRing), countOf(promoted), Account().Dia,
                                         Account().PurifiedStone};
    };
    // An earlier run may have ended before or after the promotion, so every start is rebuilt: the
    // promoted item is removed, and the ring is added again if it is gone.
    const auto prepare = [&] {
        std::erase_if(Account().ItemList, [&](const auto& item) { return item && item->ItemKey == promoted; });
        if (!FindRecord(Account().ItemList, &InvenItem::ItemKey, kMythicRing)) Own(kMythicRing, 12, 5);
        const auto ring = FindRecord(Account().ItemList, &InvenItem::ItemKey, kMythicRing);
        ring->Count = 12;
        ring->AwakenCount = 5;
        Account().Dia = 100;
        Account().PurifiedStone = 500;
    };
    SweepKills(
        "a promotion", prepare,
        [&] { ImmortalPromote::Execute(FindRecord(Account().ItemList, &InvenItem::ItemKey, kMythicRing), {}); }, state);
}

TEST_F(ImmortalItemTest, APromotionLeavesACopyForEverySlotThatWearsOne) {
    const auto ring = Own(kMythicRing, 6, 5);
    const auto mercenary = AppendRecord(account->MercenaryList, &MercenaryInfo::MercenaryKey, 101001);
    mercenary->EquipList[1] = kMythicRing;
    // Six copies less five leave one, which is enough for one wearing slot. A second slot needs a
    // second copy left, hence seven.
    EXPECT_EQ(Refusal(ring), "");

    mercenary->EquipList[2] = kMythicRing;
    EXPECT_EQ(Refusal(ring), "UI_MANUFACTURING_NOT_ENOUGH_MATERIAL");
    ring->Count = 7;
    EXPECT_EQ(Refusal(ring), "");
}

TEST_F(ImmortalItemTest, TheBestOwnedWeaponRaisesSkillDamageWithinASecond) {
    // With no immortal weapon the damage comes back exact, even next to the top of the range,
    // where a trip through double would round it.
    EXPECT_EQ(ImmortalSkillBonus::Apply(INT64_MAX - 1), INT64_MAX - 1);
    Own(kImmortalSword, 1, 7);
    Own(kImmortalAxe, 0, 10);
    // The bonus is not worked out in the call itself, so time must pass before the new weapons
    // count. The axe has the higher awakening but a count of 0, so it is not owned.
    RunSeconds(1.1);

    EXPECT_NEAR(ImmortalSkillBonus::ApplyD(1000), 2200, 0.001);
    EXPECT_EQ(ImmortalSkillBonus::Apply(INT64_MAX - 1), INT64_MAX);
}

class ImmortalStatsTest : public BareGameTest {
protected:
    ImmortalStatsTest() { SignInAsGuest(); }
};

TEST_F(ImmortalStatsTest, CountsInTotalAndByTheInnermostValidRoute) {
    {
        const auto summon = ImmortalStats::Route("summon");
        const auto invalid = ImmortalStats::Route("two words");
        // The invalid inner route is passed over, so the 3 stones are booked under "summon". Item
        // 2501 is not counted as a stone; otherwise that route would show 12.
        ImmortalStats::OnMaterialAdded(2504, 3);
        ImmortalStats::OnMaterialAdded(2501, 9);
    }
    // The name "_" is not accepted as a route and falls to "etc". Adding to the 3 already counted
    // would overflow, so the total stops at INT64_MAX.
    ImmortalStats::Add(ImmortalStats::STONE_GET, INT64_MAX, "_");
    // Of the five companions added here, one counts as gained and the other four as pieces.
    ImmortalStats::OnPartyAdded(209006, false, 3);
    ImmortalStats::OnPartyAdded(209006, true, 2);

    EXPECT_EQ(ImmortalStats::Get("stone_get", "summon"), 3);
    EXPECT_EQ(ImmortalStats::Get("stone_get", "etc"), INT64_MAX);
    EXPECT_EQ(ImmortalStats::Get("stone_get"), INT64_MAX);
    EXPECT_EQ(ImmortalStats::Get("pet_get"), 1);
    EXPECT_EQ(ImmortalStats::Get("pet_piece"), 4);
}

TEST_F(ImmortalStatsTest, ARestoreLowersNoCountAndMixesNoCharacters) {
    ImmortalStats::Add("stone_get", 5, "summon");
    const std::string captured = ImmortalStats::CaptureBeforeRestore();
    // The restored text stands for an older save of the same character, named in "o". The merge
    // takes the larger number for each route: 5 against 3 for the total, "summon" only from the
    // capture, "mail" only from the save. The total is therefore not the sum of its routes.
    Json restored = Parsed(R"({"v": 1, "c": {"stone_get": {"_": 3, "mail": 3}}})").Set("o", ServerContext::Cid());
    Preferences::SetString(ImmortalStats::PREF_KEY, restored.Dump());
    ImmortalStats::MergeAfterRestore(captured);

    const std::string merged = Preferences::GetString(ImmortalStats::PREF_KEY);
    EXPECT_EQ(Parsed(merged)["c"]["stone_get"], Parsed(R"({"_": 5, "summon": 5, "mail": 3})"));

    // This count is still unsaved when the character changes. Neither the flush nor a merge of the
    // first character's capture may write it under the new one, so the saved text stays as merged
    // and the new character reads 0.
    ImmortalStats::Add("stone_get", 1);
    Cloud::Auth().SignOut();
    SignInAsGuest();
    ImmortalStats::Flush();
    ImmortalStats::MergeAfterRestore(captured);
    EXPECT_EQ(Preferences::GetString(ImmortalStats::PREF_KEY), merged);
    EXPECT_EQ(ImmortalStats::Get("stone_get"), 0);
}

}  // namespace
}  // namespace vorlane
