/*
 * Replaces the game's tables with a few small ones and gives tests short ways to stock and read
 * the account. The constructor sets the tables, so they are in place before a derived fixture's
 * constructor or a test body runs. The helpers then work on the shared account itself, by keys
 * that have rows in those tables.
 */
#pragma once

#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "support/GameTest.h"

namespace vorlane {

/// A handful of hand-written rows, so that the account's rules are tested apart from the game's balance.
class SmallWorldTest : public BareGameTest {
protected:
    // These keys repeat the ones in the constructor's JSON, so a change to one needs the same
    // change to the other.
    static constexpr int kSword = 10001;
    static constexpr int kOre = 1001;
    static constexpr int kArcher = 103001;
    static constexpr int kWolf = 203001;
    static constexpr int kSlash = 1010101;
    static constexpr int kMeteor = 1050101;
    // The two products differ in their purchase limit: 1 for this one, 2 for the weekly one.
    static constexpr int kDailyProduct = 800301;
    static constexpr int kWeeklyProduct = 800302;

    SmallWorldTest() {
        SetTable("Define", R"({"RestReward_Open_Time": {"value": 600}, "Fever_GetPurifiedStone": {"value": 40}})");
        SetTable("Exp", R"({"1": {"NeedExp": 0}, "2": {"NeedExp": 100}, "3": {"NeedExp": 300}})");
        SetTable("Goods", R"({"1": {}, "2": {}})");
        SetTable("Material", R"({"1001": {}})");
        SetTable("Piece", R"({"410003": {}, "430005": {}})");
        SetTable("InGamePrice", R"({"SkillAwakeCost_1": {}})");
        SetTable("Stage", R"({"1010101": {}, "1010102": {}, "1010103": {}})");
        SetTable("Item", R"({"10001": {"ItemType": 1, "Job": 1, "ItemGrade": 1, "Quality_Grade": 1, "Ability": [1]}})");
        SetTable("Skill",
                 R"({"1010101": {"SkillUse": 1, "SkillTier": 1}, "1050101": {"SkillUse": 1, "SkillTier": 5}})");
        SetTable("Party", R"({"103001": {"Grade": 3, "Job": 1, "PieceQty": 30}, "203001": {"Grade": 3, "Job": 9}})");
        SetTable("Ticket", R"({"3001": {"TicketType": 1}, "3101": {"TicketType": 3}, "3201": {"TicketType": 4}})");
        SetTable("Dungeon", R"({"1": {"Type": 1, "Floor": 10}, "2": {"Type": 2, "Floor": 20}})");
        SetTable("Quest",
                 R"({"1": {"QuestGroupType": 101, "QuestType": 0}, "2": {"QuestGroupType": 101, "QuestType": 1},
                              "3": {"QuestGroupType": 101, "QuestType": 3}})");
        SetTable("GuideQuest", R"({"1": {}, "2": {}, "313": {}})");
        SetTable("BM", R"({"800301": {"BM_PurchaseLimit": 1}, "800302": {"BM_PurchaseLimit": 2}})");
    }

    // Adds to the record's count instead of setting it, so giving 2 and then 3 raises it by 5. The
    // returned pointer lets a test go on to change that record.
    static std::shared_ptr<InvenItem> GiveItem(int key, int count) {
        const auto item = FindOrAppendRecord(Account().ItemList, &InvenItem::ItemKey, key);
        item->Count += count;
        return item;
    }

    static void GiveOre(int count) { Account().AddMaterial(Tables::Material::Get(kOre), count); }

    // An account without a stack of ore reads as zero, so a test may ask before it has given any.
    static int Ore() {
        const auto stack = FindRecord(Account().MaterialList, &InvenMaterial::MaterialKey, kOre);
        return stack ? stack->Count : 0;
    }

    // Gives a reference into the account's own data, so what a test assigns through it changes the
    // account.
    static TicketData& Ticket(TICKET_TYPE type, std::size_t index = 0) {
        return *Account().TicketDic.at(ToInt(type)).at(index);
    }

    // A file that cannot be read gives a marker text, so a comparison fails with a readable
    // message instead of using an empty optional.
    static std::string FileText(const std::string& name) { return Files::Read(name).value_or("(missing)"); }
};

}  // namespace vorlane
