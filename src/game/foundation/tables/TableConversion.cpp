// The one place where the rows' JSON mapping is instantiated.

#include <algorithm>
#include <optional>

#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/Tables.h"

namespace vorlane {

namespace {

template <class Key>
std::optional<Key> ParseKey(std::string_view text) {
    if constexpr (std::is_same_v<Key, int>) {
        return ParseInt(text);
    } else {
        return text;
    }
}

/// Converts every row before it installs any, so that a failure leaves the table as it was.
template <class Row>
bool ConvertAndInstall(const Json& value, JsonError& error) {
    if (!value.IsObject() && !value.IsNull()) return error.Expected("a map of rows", value);

    auto rows = std::make_shared<typename Row::Rows>();
    for (const auto& [keyText, rowJson] : value.Members()) {
        const auto key = ParseKey<typename Row::KeyType>(keyText);
        if (!key) return error.Expected("a whole number as the key", Json(keyText));
        if (!JsonCodec<Row>::Read(rowJson, rows->Put(*key), error)) return error.Within(keyText);
    }
    Row::Install(std::move(rows));
    return true;
}

struct KnownTable {
    std::string_view name;
    bool (*convert)(const Json& value, JsonError& error);
};

#define TABLE(Name)                             \
    KnownTable {                                \
        #Name, &ConvertAndInstall<Tables::Name> \
    }

constexpr KnownTable kKnownTables[] = {
    TABLE(Ability),
    TABLE(ADBuffData),
    TABLE(Advent),
    TABLE(Attendance),
    TABLE(Awake),
    TABLE(BM),
    TABLE(BuffData),
    TABLE(Character),
    TABLE(CharacterProfile),
    TABLE(Collection_Combination),
    TABLE(Collection_Enhance),
    TABLE(Collection_knowledge),
    TABLE(Collection_title),
    TABLE(Collector),
    TABLE(Condition),
    TABLE(CostumeItem),
    TABLE(Crystal),
    TABLE(Define),
    TABLE(DispatchDungeon),
    TABLE(Drops),
    TABLE(Dungeon),
    TABLE(EnchantCost),
    TABLE(EnhancementData),
    TABLE(Exp),
    TABLE(Gacha),
    TABLE(Goods),
    TABLE(GuideQuest),
    TABLE(Hallows),
    TABLE(InGamePrice),
    TABLE(Item),
    TABLE(Jewel),
    TABLE(JewelCost),
    TABLE(Job),
    TABLE(Manager),
    TABLE(Material),
    TABLE(Monster),
    TABLE(MonsterIncrease),
    TABLE(Party),
    TABLE(Piece),
    TABLE(PopUpStore),
    TABLE(ProductionItem),
    TABLE(ProhibitedWords_Chat),
    TABLE(ProhibitedWords_Nick),
    TABLE(PropertyCounter),
    TABLE(Quest),
    TABLE(RankReward),
    TABLE(Reward),
    TABLE(Skill),
    TABLE(Stage),
    TABLE(StageSpawn),
    TABLE(StatReinforce),
    TABLE(TextKey),
    TABLE(Ticket),
    TABLE(TipGuide),
    TABLE(TitleTextKey),
    TABLE(UseItem),
};

#undef TABLE

}  // namespace

bool DataTableLoader::FromJsonConvert(const Json& document, std::string* error) {
    const auto* table = std::ranges::find(kKnownTables, document["name"].AsText(), &KnownTable::name);
    if (table == std::end(kKnownTables)) return true;

    JsonError failure;
    if (table->convert(document["value"], failure)) return true;
    if (error) *error = failure.Message();
    return false;
}

}  // namespace vorlane
