/*
 * Turns a map of changed amounts into log entries, one for each key. The size of the key decides
 * how it is described: large keys fall into item ranges, each with its own name table, and small
 * ones are currencies with fixed words.
 */
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"

// The operators read these logs, so their words are Korean whatever the player's language.

namespace vorlane {
namespace {

// Row type and name field are template arguments, so each use is a plain function that fits
// ItemKind::nameOf. An unknown key gives an empty name.
template <class Row, std::string Row::* NameField>
std::string NameInLog(int key) {
    const Row* row = Row::Get(key);
    return row ? UiManager::GetText(row->*NameField, true) : std::string();
}

/// A range of the item key space, which reaches up to the one before it in the list.
struct ItemKind {
    int firstKey;
    const char* type;
    std::string (*nameOf)(int key);
};

// Must stay in descending order, since Describe takes the first range whose start the key reaches:
// 201'005 passes over two entries and stops at 201'000.
constexpr ItemKind kItemKinds[] = {
    {1'000'000, "스킬", NameInLog<Tables::Skill, &Tables::Skill::SkillName>},
    {600'001, "아이템상자", NameInLog<Tables::UseItem, &Tables::UseItem::UseItemName>},
    {201'000, "펫", NameInLog<Tables::Party, &Tables::Party::Name>},
    {101'000, "용병", NameInLog<Tables::Party, &Tables::Party::Name>},
    {10'001, "아이템", NameInLog<Tables::Item, &Tables::Item::ItemName>},
    {3'001, "티켓", NameInLog<Tables::Ticket, &Tables::Ticket::TicketName>},
    {1'001, "재료", NameInLog<Tables::Material, &Tables::Material::MaterialName>},
    {101, "귀중품", NameInLog<Tables::Jewel, &Tables::Jewel::JewelName>},
};

// The label opens a bracket that the amounts text closes. The second key can be spelled
// differently from it, as with the arena coin.
struct GoodsWords {
    const char* label;
    const char* secondKey;
};

/// From goods key 1 on.
constexpr GoodsWords kGoodsWords[] = {
    {"[골드 : ", "골드"},
    {"[다이아 : ", "다이아"},
    {"[정화석 : ", "정화석"},
    {"[암흑코인 : ", "암흑코인"},
    {"[아레나코인 : ", "아레나 코인"},
    {"[기억의 조각 : ", "기억의 조각"},
    {"[회상의 오브 : ", "회상의 오브"},
    {"[마일리지 : ", "마일리지"},
};

struct LogEntry {
    std::string type;
    std::string secondKey;
    std::string text;
};

LogEntry Describe(int key, const LogInfo& change, const std::string& fallbackKey) {
    if (key <= 0) return {"", fallbackKey, ""};

    // The change is before minus after, so spending is positive: 100 to 70 logs 30, and 70 to 100
    // logs -30.
    const std::string amounts = Format(", 이전 값 : {0}, 이후 값 : {1}, 변경 값 : {2}]", change.Before, change.After,
                                       change.Before - change.After);
    for (const ItemKind& kind : kItemKinds) {
        if (key < kind.firstKey) continue;
        const std::string name = kind.nameOf(key);
        return {kind.type, name, Concat("[", kind.type, " 키 : ", name, amounts)};
    }
    // Keys 9 to 100 lie between the currencies and the items and have no words of their own, so
    // the caller's key stands in.
    if (key > std::ssize(kGoodsWords)) return {"재화", fallbackKey, amounts};
    const GoodsWords& words = kGoodsWords[key - 1];
    return {"재화", words.secondKey, words.label + amounts};
}

}  // namespace

void GameManager::UseItemSaveLog(OrderedMap<int, LogInfo>& logDic, const std::string& key1, const std::string& key2) {
    for (const auto& [key, change] : logDic) {
        const LogEntry entry = Describe(key, change, key2);
        NetworkManager::Instance()->SaveLog(entry.type, key1, entry.secondKey, entry.text);
    }
    logDic.clear();
}

}  // namespace vorlane
