// The load chain, and the actions on what the player owns.

#include "base/Random.h"
#include "game/actions/NetworkManager.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/smithy/GoldenEquip.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/save/SaveJson.h"
#include "game/foundation/tables/Tables.h"
#include "support/GameTest.h"

namespace vorlane {
namespace {

using namespace ::testing;

// Stage keys are whole numbers such as 1010101, while Account().BestStage() answers 1 for the same
// place, so the two cannot be compared directly.
constexpr int kFirstStage = 1010101;
constexpr int kSword = 10001;
constexpr int kMercenary = 101001;
constexpr int kSkillKind = ToInt(COLLECTION_DIFFERENT_TYPES::SKILL);
constexpr int kStageKind = ToInt(COLLECTION_DIFFERENT_TYPES::STAGE);

// GoogleTest builds a new fixture for each test, so calls starts at zero every time. The account
// and the actions are reached through global accessors, which is why tests clear or overwrite the
// lists they are about to check.
class HoldingsTest : public GameTest {
protected:
    // A missing stack and a stack with Count 0 both give 0. A test that cares whether the record
    // itself is gone has to use FindRecord.
    static int Materials(int key) {
        const auto stack = FindRecord(Account().MaterialList, &InvenMaterial::MaterialKey, key);
        return stack ? stack->Count : 0;
    }

    // Gives the keys of the table rows, not of the things registered: stage 1010101 listed in row
    // 1 comes back as 1.
    static std::vector<int> RowsRegisteredAs(int kind) {
        std::vector<int> rows;
        for (const auto& entry : Account().collectionKnowledgeDic[kind]) rows.push_back(entry->tbKey);
        return rows;
    }

    NetworkManager& actions = *NetworkManager::Instance();
    int calls = 0;
    // Captures the fixture, so it must not be kept by anything that outlives the test.
    const std::function<void()> count = [this] { ++calls; };
};

TEST_F(HoldingsTest, AFirstStartHasEveryFixedList) {
    EXPECT_EQ(Account().StatList, std::vector<int>(20));
    EXPECT_THAT(Account().SeasonPassPremiumCount, ElementsAre(-1, -1, -1, -1, -1));
    EXPECT_EQ(Account().WLineRewardList.size(), 6u);
    EXPECT_EQ(Account().GameStage, kFirstStage);
    EXPECT_THAT(RowsRegisteredAs(kSkillKind), Not(IsEmpty()));
    EXPECT_THAT(TakeLoggedErrors(), IsEmpty());
}

TEST_F(HoldingsTest, StoredListsOfTheWrongLengthAreRepaired) {
    // Written straight to the file, past the account, so that the load meets 25 entries. It keeps
    // the first 20, and the short list further down is filled up with zeros from three entries to
    // six.
    LocalDataManager::SaveJson(LocalDataManager::StatListPath(), std::vector<int>(25, 7));
    Account().WLineRewardList = {1, 0, 1};
    // The shortened list is only in memory until it is saved, and the reload has to read it from
    // storage.
    Store().SaveHellMarket();
    KillAndReload();

    EXPECT_EQ(Account().StatList, std::vector<int>(20, 7));
    EXPECT_THAT(Account().WLineRewardList, ElementsAre(1, 0, 1, 0, 0, 0));
}

TEST_F(HoldingsTest, ASaveWithoutItsStatListRestartsTheStages) {
    Account().SetBestStage(kFirstStage + 2);
    actions.SetGameStage(kFirstStage + 2);
    KillAndReload();
    EXPECT_EQ(Account().GameStage, kFirstStage);
    EXPECT_EQ(Account().BestStage(), 1);
}

TEST_F(HoldingsTest, EquipmentStacksAndLeavesByIdentity) {
    std::shared_ptr<InvenItem> stack;
    // Works whether or not the account already holds a sword: the stack is found or made, and its
    // count is the base that 3 + 2 is added to.
    const int before = FindOrAppendRecord(Account().ItemList, &InvenItem::ItemKey, kSword)->Count;
    actions.AddEquipItem(kSword, 3);
    actions.AddEquipItem(kSword, 2, [&](auto added) { stack = added; });
    EXPECT_EQ(stack->Count, before + 5);

    // The copy has equal values but another address. The sale leaves the held stack alone when
    // given the copy, while the deletion recognises the stack by what the copy carries.
    const auto twin = std::make_shared<InvenItem>(*stack);
    actions.SellEquipItem({twin});
    EXPECT_THAT(Account().ItemList, Contains(stack));
    actions.DeleteEquipItem({twin});
    EXPECT_THAT(Account().ItemList, Not(Contains(stack)));
}

TEST_F(HoldingsTest, WhatTheCallerPaysForInTheCallbackLandsWithTheAction) {
    constexpr int kScrap = 2991;
    Tables::Material::data().Put(kScrap);
    std::shared_ptr<InvenItem> stack;
    // Puts back the same start for each run: 10,000 gold, three swords, five scrap, level 1. The
    // old stacks are erased first because AddMaterial adds to what is held, and leftovers would
    // shift the numbers.
    const auto prepare = [&] {
        Account().Gold = 10'000;
        std::erase_if(Account().ItemList, [](const auto& held) { return held->ItemKey == kSword; });
        stack = std::make_shared<InvenItem>();
        stack->ItemKey = kSword;
        stack->Count = 3;
        Account().ItemList.push_back(stack);
        std::erase_if(Account().MaterialList, [](const auto& held) { return held->MaterialKey == kScrap; });
        actions.AddMaterial({kScrap}, {5});
        Account().MercenaryList.at(0)->Level = 1;
    };
    // Stands for a caller that pays inside the callback, when the action has already changed the
    // lists. Goods and payment have to be stored together, or a kill between them leaves one
    // without the other.
    const auto paid = [] {
        Account().AddGoods(GOODS_TYPE::GOLD, 100);
        NetworkManager::Instance()->RenewalGoods();
    };
    // Everything the actions below touch, in one comparable value. The start is {10000, 3, 5, 1};
    // swords gone with the gold still at 10000 would show a sale that was only half kept.
    const auto state = [] {
        const auto swords = FindRecord(Account().ItemList, &InvenItem::ItemKey, kSword);
        return std::vector<std::int64_t>{static_cast<std::int64_t>(Account().Gold), swords ? swords->Count : 0,
                                         Materials(kScrap), Account().MercenaryList.at(0)->Level};
    };

    SweepKills("a sale", prepare, [&] { actions.SellEquipItem({stack}, paid); }, state);
    SweepKills(
        "a sale of some copies", prepare,
        [&] {
            // The caller lowers the count itself, from 3 to 1, and the action only stores the
            // stack, so the change exists in memory before the action is called.
            stack->Count -= 2;
            actions.RenewalEquipItem(stack, [&](std::int64_t) { paid(); });
        },
        state);
    // The callback calls another action, so the four scrap from the inner call must be kept or
    // lost together with the swords.
    SweepKills(
        "a disassembly", prepare,
        [&] { actions.DisassemblyEquipItem({stack}, [&] { actions.AddMaterial({kScrap}, {4}); }); }, state);
    SweepKills("a sale of materials", prepare, [&] { actions.SellMaterial(kScrap, 5, paid); }, state);
    // A kill right after it on a healthy disk, before the held material saves are due.
    prepare();
    // Stores the prepared start first, so that the sale is the only change still at stake when the
    // kill comes.
    Store().SaveAll();
    actions.SellMaterial(kScrap, 5, paid);
    // Taken before the kill, since the reload replaces the account that it is read from.
    const std::vector<std::int64_t> sold = state();
    KillAndReload();
    EXPECT_EQ(state(), sold);

    SweepKills(
        "a companion's level-up", prepare,
        [&] {
            // Gold falls from 10,000 to 9,500 and the level rises to 2 before the action is
            // called. No RenewalGoods follows, so RenewalMercenary has to carry the gold along
            // with the companion.
            Account().Gold -= 500;
            Account().MercenaryList.at(0)->Level = 2;
            actions.RenewalMercenary({Account().MercenaryList.at(0)});
        },
        state);
}

TEST_F(HoldingsTest, ACostumeIsOneRecordInBothListsAndWornByItsRow) {
    Tables::CostumeItem& row = Tables::CostumeItem::data().Put(899990);
    row.ProfileImg = "Portrait_Test";
    const auto known = std::make_shared<InvenCostume>();
    known->key = row.key;
    // Known but not yet owned: the record is in the first list only. AddCostume must mark and
    // share this very record, since a second one for the same key would let the two lists drift
    // apart.
    Account().CostumeList.push_back(known);
    Account().GotCostumeList.clear();

    std::shared_ptr<InvenCostume> added;
    actions.AddCostume(row.key, [&](auto costume) { added = costume; });
    // Adding an owned costume again still answers the caller, but puts no second entry in either
    // list.
    actions.AddCostume(row.key, [&](auto) { ++calls; });
    EXPECT_EQ(added, known);
    EXPECT_TRUE(known->isGet);
    EXPECT_THAT(Account().GotCostumeList, ElementsAre(known));
    EXPECT_EQ(std::ranges::count(Account().CostumeList, known), 1);
    EXPECT_EQ(calls, 1);

    // The portrait is taken from the costume's row, and the name passed in is not used for it.
    actions.RenewalEquipCostume(row.key, "other");
    EXPECT_EQ(Account().CharacterProfileCostumeImage, row.ProfileImg);
    actions.RenewalEquipCostume(-1, "other");
    EXPECT_EQ(Account().equippedCostume, -1);
    EXPECT_EQ(Account().m_ProfileData->profileCostumeImg, row.ProfileImg) << "a costume without a row has no portrait";
}

TEST_F(HoldingsTest, ClosedGradesAreDroppedUnlessTheyComeOutOfASocket) {
    // One above the highest open grade, so the test holds when the gate moves.
    const int closed = GradeGate::MAX_OPEN_GRADE() + 1;
    Tables::Material::data().Put(2990).MaterialGrade = closed;
    Tables::Jewel::data().Put(990).JewelGrade = closed;

    // Keys and counts pair up by position, and a repeated key adds up: 2991 gets 2 + 3 = 5, while
    // 2990 is dropped for its grade.
    actions.AddMaterial({2990, 2991, 2991}, {1, 2, 3});
    EXPECT_EQ(Materials(2990), 0);
    EXPECT_EQ(Materials(2991), 5);

    // The return path takes the closed grade and the ordinary one does not, so the count stays 1.
    // The dropped jewel still runs its callback, so a waiting caller is not left hanging.
    actions.AddJewelReturn({990}, {1});
    actions.AddJewel({990}, {1}, "", count);
    EXPECT_EQ(Account().JewelList.back()->Count, 1);
    EXPECT_EQ(calls, 1);

    // Asks for more than is held. The material's record goes away, whereas the jewel's stays with
    // a count of 0, never below.
    actions.UseMaterial({2991}, {10});
    actions.UseJewel(990, 10);
    EXPECT_FALSE(FindRecord(Account().MaterialList, &InvenMaterial::MaterialKey, 2991));
    EXPECT_EQ(Account().JewelList.back()->Count, 0);
}

TEST_F(HoldingsTest, EveryKindOfSummonDrawsAndCountsItsPulls) {
    using Popup = UISummonRenewal;
    for (int kind = 0; kind < ToInt(SUMMON_TYPE_RENEWAL::MAX); ++kind) actions.GetSummons(kind, 10, count);

    EXPECT_EQ(calls, 8);
    for (const auto* items : {&Popup::SummonEquipList, &Popup::SummonMerEquipList, &Popup::SummonPetEquipList}) {
        EXPECT_THAT(*items, AllOf(SizeIs(10), Each(Pointee(Field(&InvenItem::Count, 1)))));
    }
    EXPECT_EQ(Tables::Item::Get(Popup::SummonPetEquipList[0]->ItemKey)->Job, ToInt(ITEM_JOB::PET));
    EXPECT_THAT(Popup::SummonSkillList, SizeIs(10));
    // Companions and pets are told apart by key: pets start at 200000, companions lie below.
    EXPECT_THAT(Popup::SummonMerList,
                AllOf(SizeIs(10), Each(Pointee(Field(&MercenaryInfo::MercenaryKey, Lt(200000))))));
    EXPECT_THAT(Popup::SummonPetList, AllOf(SizeIs(10), Each(Pointee(Field(&PetInfo::PetKey, Ge(200000))))));

    KillAndReload();
    EXPECT_THAT(Account().SummonCountList, Each(10));
}

TEST_F(HoldingsTest, ThirtyPullsGiveFiveOfAKindAndKeepGoldenItems) {
    // Emptied so that only the 2,000 rows made below can be drawn: 20000 to 20999 of grade 2,
    // 21000 to 21999 of the golden grade.
    SetTable("Item", "{}");
    SetTable("Gacha", "{}");
    for (int key = 20000; key < 22000; ++key) {
        Tables::Item& row = Tables::Item::data().Put(key);
        row.Job = row.ItemType = row.isSummon = 1;
        row.ItemGrade = key < 21000 ? 2 : GoldenEquip::GRADE;
    }
    const auto mostCopies = [this](int pulls) {
        actions.GetSummons(ToInt(SUMMON_TYPE_RENEWAL::WEAPON), pulls);
        std::map<int, int> copies;
        int most = 0;
        // The increment returns the new count, so the largest value seen is the size of the
        // biggest group.
        for (const auto& item : UISummonRenewal::SummonEquipList) most = std::max(most, ++copies[item->ItemKey]);
        return most;
    };

    // One pull short of the guarantee. Among so many rows, five equal draws by chance are too
    // unlikely to disturb this.
    EXPECT_THAT(mostCopies(29), AllOf(Ge(1), Lt(5)));
    EXPECT_EQ(mostCopies(30), 5);
    GoldenEquip::Enabled = true;
    GoldenEquip::Rate = 1;
    EXPECT_LT(mostCopies(30), 5);
}

TEST_F(HoldingsTest, TheGradeRollFollowsTheWeights) {
    struct FixedRoll : RandomStream {
        using RandomStream::Range;
        float Range(float, float) override { return value; }
        float value = 0;
    } roll;
    Random::SetStream(&roll);
    // The weights add up to the bounds 16, 56, 81, 96 and 100. A roll on a bound belongs to the
    // next grade, so 15.9 gives 1 and 16 gives 2. A roll of 100 still gives 5, because the grades
    // after it weigh nothing.
    for (const auto& [value, grade] : {std::pair{15.9F, 1}, {16, 2}, {55.9F, 2}, {96, 5}, {100, 5}}) {
        roll.value = value;
        EXPECT_EQ(NetworkManager::OfflineRollGrade({16, 40, 25, 15, 4, 0, 0}), grade) << value;
    }
    EXPECT_EQ(NetworkManager::OfflineRollGrade({}), 1);
    // The stream is a local of this test, so it has to be unset before it goes out of scope.
    Random::SetStream(nullptr);
}

TEST_F(HoldingsTest, CompanionCraftingRefusesInOrderAndPaysForEveryAttempt) {
    SetTable("ProductionItem", R"({
        "1": {"ProductionClassification": 5, "MaterialKey": [2991], "MaterialCount": [2], "ProductionGoodsKey": 1,
              "ProductionGoodsCost": 500, "ProductionProbability": 100, "ResultItem": 101001},
        "2": {"ProductionClassification": 5, "ResultItem": 7},
        "3": {"ProductionClassification": 5, "ResultItem": 410099},
        "4": {"ProductionClassification": 6, "ProductionProbability": 100, "ResultCategory": 2, "ResultGrade": 1}})");
    Tables::Material::data().Put(2991);
    // Folds both callbacks into one text: the number made, or the reason for refusal. It stays
    // empty if neither says anything.
    const auto craft = [this](int recipe, int attempts) {
        std::string answer;
        actions.PartyManufacturing(
            recipe, attempts, [&](int made) { answer = std::to_string(made); }, [&](auto& why) { answer = why; });
        return answer;
    };

    // Recipe 9 does not exist and 0 attempts are invalid too, so the answer shows which check
    // comes first.
    EXPECT_EQ(craft(9, 0), "제작 정보 없음");
    EXPECT_EQ(craft(1, 0), "수량 오류");
    EXPECT_EQ(craft(2, 1), "결과 조각 정의 없음");
    EXPECT_EQ(craft(3, 1), "제작 가능한 대상이 없습니다");
    EXPECT_EQ(craft(1, 3), "재료 부족");
    // Enough for four attempts at two each: three that succeed and one that fails. The gold is one
    // short of 3 × 500, and this refusal must leave the eight materials untouched.
    actions.AddMaterial({2991}, {8});
    Account().Gold = 1499;
    EXPECT_EQ(craft(1, 3), "재화 부족");

    Account().Gold = 2000;
    EXPECT_EQ(craft(1, 3), "3");
    EXPECT_EQ(NetworkManager::LastPartyCraftGrants.ValueOr(kMercenary), 3);

    // The attempt fails but still takes the last two materials and 500 gold, which is why both are
    // at 0 after the reload.
    Tables::ProductionItem::Get(1)->ProductionProbability = 0;
    EXPECT_EQ(craft(1, 1), "");
    EXPECT_THAT(NetworkManager::LastPartyCraftGrants, IsEmpty());
    EXPECT_EQ(craft(4, 1), "1");

    KillAndReload();
    EXPECT_EQ(Account().Gold, 0u);
    EXPECT_EQ(Materials(2991), 0);
    EXPECT_TRUE(Account().GetMerInfo(kMercenary));
    EXPECT_TRUE(Account().GetPetInfo(NetworkManager::LastPartyCraftGrants.front().first));
}

TEST_F(HoldingsTest, AKillAtAnyMomentKeepsACraftWithItsMaterialsAndGold) {
    SetTable("ProductionItem", R"({
        "1": {"ProductionClassification": 5, "MaterialKey": [2991], "MaterialCount": [2], "ProductionGoodsKey": 1,
              "ProductionGoodsCost": 500, "ProductionProbability": 100, "ResultItem": 101001}})");
    Tables::Material::data().Put(2991);
    const auto state = [] {
        const auto made = Account().GetMerInfo(kMercenary);
        // Packs ownership and pieces into one number: 3 pieces give 3, or 1003 once owned, and -1
        // means no record.
        return std::vector<std::int64_t>{static_cast<std::int64_t>(Account().Gold), Materials(2991),
                                         made ? made->PieceCount + (made->isGet ? 1000 : 0) : -1};
    };
    SweepKills(
        "a companion's craft",
        [this] {
            Account().Gold = 2000;
            // Tops the stack up to two, whether the run before spent its materials or not.
            actions.AddMaterial({2991}, {2 - Materials(2991)});
        },
        [this] { actions.PartyManufacturing(1, 1, {}, {}); }, state);
}

TEST_F(HoldingsTest, UniversalPiecesAreCraftedIntoPiecesOfTheNextGrade) {
    SetTable("ProductionItem", R"({"1": {"ProductionClassification": 5, "MaterialKey": [410001], "MaterialCount": [2],
                                         "ProductionProbability": 100, "ResultItem": 410002}})");
    actions.AddPiece({410001}, {3});
    actions.PartyManufacturing(1, 1, {}, {});
    EXPECT_TRUE(NetworkManager::LastPartyCraftWasUpgrade);
    ASSERT_THAT(NetworkManager::LastPartyCraftGrants, SizeIs(1));
    const int made = NetworkManager::LastPartyCraftGrants.front().first;
    EXPECT_EQ(Tables::Party::Get(made)->Grade, 2);

    KillAndReload();
    EXPECT_EQ(Account().GetAggregatePieceCount(410001), 1);
    // The single piece may stay a piece or already have turned into the companion, so either
    // counts as received.
    const auto mercenary = FindRecord(Account().MercenaryList, &MercenaryInfo::MercenaryKey, made);
    EXPECT_TRUE(mercenary->PieceCount == 1 || mercenary->isGet);
}

TEST_F(HoldingsTest, RelicsAreCraftedAndEnhancedDownToOneCopy) {
    Tables::ProductionItem& recipe = Tables::ProductionItem::data().Put(9001);
    recipe.ProductionProbability = 100;
    recipe.ResultItem = Tables::Hallows::data().at(0).key;
    // Asks for five copies when only three are held. The enhancement still goes through, and the
    // count stops at 1 instead of falling below.
    Tables::InGamePrice::data().Put("Five").demandItemQty = {5};

    actions.RelicManufacturing(9001, 3);
    // An unknown recipe makes nothing and must not report a result.
    actions.RelicManufacturing(9002, 3, [](int) { FAIL(); });
    ASSERT_THAT(Account().RelicList, ElementsAre(Pointee(Field(&InvenRelic::Count, 3))));

    actions.RelicEnhancement(Account().RelicList, "Five");
    KillAndReload();
    EXPECT_EQ(Account().RelicList.at(0)->Count, 1);
    EXPECT_EQ(Account().RelicList.at(0)->EnhancementCount, 1);
}

TEST_F(HoldingsTest, AThingIsRegisteredUnderTheRowOfItsOwnKind) {
    // Rows 1 and 2 list the same key under different kinds, so a lookup by key alone would
    // register the wrong one.
    SetTable("Collection_knowledge", R"({
        "1": {"Knowledg_Classification": 7, "Display": 1, "Knowledg_List_key": 1010101},
        "2": {"Knowledg_Classification": 4, "Display": 1, "Knowledg_List_key": 1010101},
        "3": {"Knowledg_Classification": 2, "Knowledg_Classification_W": 1, "Display": 1, "Knowledg_List_key": 555},
        "4": {"Knowledg_Classification": 1, "Knowledg_List_key": 556}})");
    // Removes what the load registered, so that only the sync's own rows are compared.
    Account().collectionKnowledgeDic.clear();
    Account().SetBestStage(kFirstStage);
    actions.SyncOwnedToCollection();
    EXPECT_THAT(RowsRegisteredAs(kSkillKind), ElementsAre(2));
    EXPECT_THAT(RowsRegisteredAs(kStageKind), ElementsAre(1));

    // Key 555 has a row, but not among the monsters, and row 4 lacks the Display mark. Neither is
    // registered, so neither callback runs.
    actions.CollectionSlotUpdate(ToInt(COLLECTION_DIFFERENT_TYPES::MONSTER), 555, count);
    actions.CollectionSlotUpdate(ToInt(COLLECTION_DIFFERENT_TYPES::ITEM), 556, count);
    EXPECT_EQ(calls, 0);

    // A companion's equipment is an item, under its wearer's row. Its reward is paid once.
    actions.CollectionSlotUpdate(ToInt(COLLECTION_DIFFERENT_TYPES::ITEM), 555);
    actions.GetCollectionKnewledgeReward({3}, count);
    actions.GetCollectionKnewledgeReward({3}, count);
    EXPECT_EQ(calls, 1);
}

TEST_F(HoldingsTest, ACombinationUnlocksOnceWhenAllOfItIsRegistered) {
    SetTable("Collection_Combination",
             R"({"1": {"Collection_Classification": 1, "Collection_Unlock_Item": [101001]}})");
    actions.UnLockCollectionMemory({1}, count);
    EXPECT_EQ(calls, 0);

    actions.CollectionSlotUpdate(ToInt(COLLECTION_DIFFERENT_TYPES::MERCENARY), kMercenary);
    actions.UnLockCollectionMemory({1}, count);
    // The second try comes after a reload, so the unlock must be remembered in storage and not
    // just in memory.
    KillAndReload();
    actions.UnLockCollectionMemory({1}, count);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Account().GetMerInfo(kMercenary)) << "a registered companion is owned again after the load";
}

}  // namespace
}  // namespace vorlane
