// The one place where the rows' JSON mapping is instantiated.

#include <algorithm>
#include <array>
#include <optional>

#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/RowStream.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/tables/TextColumns.h"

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

/// Makes the rows the table's content. The texts' rows say which languages they hold.
template <class Row>
void InstallRows(std::shared_ptr<typename Row::Rows> rows, Tables::TextColumns::Mask held) {
    if constexpr (std::is_same_v<Row, Tables::TextKey>) {
        Tables::TextColumns::Installing(held, [&] { Row::Install(std::move(rows)); });
    } else {
        Row::Install(std::move(rows));
    }
}

/// Converts every row before it installs any, so that a failure leaves the table as it was. Checking alone installs
/// nothing.
template <class Row, bool kInstall = true>
bool ConvertAndInstall(const Json& value, JsonError& error) {
    if (!value.IsObject() && !value.IsNull()) return error.Expected("a map of rows", value);

    auto rows = std::make_shared<typename Row::Rows>();
    for (const auto& [keyText, rowJson] : value.Members()) {
        const auto key = ParseKey<typename Row::KeyType>(keyText);
        if (!key) return error.Expected("a whole number as the key", Json(keyText));
        if (!JsonCodec<Row>::Read(rowJson, rows->Put(*key), error)) return error.Within(keyText);
    }
    if constexpr (kInstall) InstallRows<Row>(std::move(rows), Tables::TextColumns::kEvery);
    return true;
}

template <class Row, bool kInstall = true>
class SinkOf final : public Tables::RowSink {
public:
    SinkOf() {
        fieldNames = json_detail::SplitFieldList(Row::kJsonFieldList);
        for (int position = 0; position < std::ssize(fieldNames); ++position) {
            fieldPositions.Insert(fieldNames[position], position);
        }
    }

    static std::unique_ptr<RowSink> Open() { return std::make_unique<SinkOf>(); }

    bool BeginRow(std::string_view keyText) override {
        const auto key = ParseKey<typename Row::KeyType>(keyText);
        if (key) rows->Put(*key).VisitJsonFields([this](auto&... field) { fields = {&field...}; });
        if (key && kept != Tables::TextColumns::kEvery) SkipUnkept();
        return key.has_value();
    }

    void Install() override {
        if constexpr (kInstall) InstallRows<Row>(std::move(rows), kept);
    }

private:
    /// The texts' languages that this load leaves out read into nothing.
    void SkipUnkept() {
        for (std::size_t position = 0; position < fields.size(); ++position) {
            if ((kept >> position & 1) == 0) fields[position] = &skipped;
        }
    }

    std::shared_ptr<typename Row::Rows> rows = std::make_shared<typename Row::Rows>();
    const Tables::TextColumns::Mask kept =
        std::is_same_v<Row, Tables::TextKey> ? Tables::TextColumns::KeptByThisLoad() : Tables::TextColumns::kEvery;
    Tables::SkippedText skipped;
};

/// Reads one column of the texts into the rows that the table holds: the rows stay, and so do their other columns.
class TextColumnSink final : public Tables::RowSink {
public:
    explicit TextColumnSink(int column) : column(column) {
        fieldNames = json_detail::SplitFieldList(Tables::TextKey::kJsonFieldList);
        for (int position = 0; position < std::ssize(fieldNames); ++position) {
            fieldPositions.Insert(fieldNames[position], position);
        }
        fields.assign(fieldNames.size(), &skipped);
    }

    bool BeginRow(std::string_view key) override {
        Tables::TextKey* row = Tables::TextKey::Get(key);
        fields.at(column) = &skipped;
        // A row that the table lacks cannot be found by any lookup either.
        if (row)
            row->VisitJsonFields([&](auto&... field) {
                fields.at(column) = std::array<Tables::FieldAddress, sizeof...(field)>{&field...}.at(column);
            });
        return true;
    }

    void Install() override {}

private:
    int column = 0;
    Tables::SkippedText skipped;
};

thread_local int textColumnBeingRead = -1;

std::unique_ptr<Tables::RowSink> OpenTextColumnSink(std::string_view name) {
    if (name != "TextKey") return nullptr;
    return std::make_unique<TextColumnSink>(textColumnBeingRead);
}

struct KnownTable {
    std::string_view name;
    bool (*convert)(const Json& value, JsonError& error);
    std::unique_ptr<Tables::RowSink> (*openSink)();
    bool (*check)(const Json& value, JsonError& error);
    std::unique_ptr<Tables::RowSink> (*openCheckingSink)();
    void (*leaveForFirstRead)();
};

#define TABLE(Name)                                                                                                    \
    KnownTable {                                                                                                       \
        #Name, &ConvertAndInstall<Tables::Name>, &SinkOf<Tables::Name>::Open, &ConvertAndInstall<Tables::Name, false>, \
            &SinkOf<Tables::Name, false>::Open, [] { Tables::Name::LoadOnFirstRead(#Name); }                           \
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
    TABLE(HudEntry),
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

const KnownTable* FindTable(std::string_view name) {
    const auto* found = std::ranges::find(kKnownTables, name, &KnownTable::name);
    return found == std::end(kKnownTables) ? nullptr : found;
}

std::unique_ptr<Tables::RowSink> OpenSink(std::string_view name) {
    const KnownTable* table = FindTable(name);
    return table ? table->openSink() : nullptr;
}

std::unique_ptr<Tables::RowSink> OpenCheckingSink(std::string_view name) {
    const KnownTable* table = FindTable(name);
    return table ? table->openCheckingSink() : nullptr;
}

}  // namespace

bool DataTableLoader::FromJsonConvert(const Json& document, std::string* error) {
    const KnownTable* table = FindTable(document["name"].AsText());
    if (!table) return true;

    JsonError failure;
    if (table->convert(document["value"], failure)) return true;
    if (error) *error = failure.Message();
    return false;
}

bool DataTableLoader::FromTextConvert(std::string_view text, std::string* error) {
    if (Tables::StreamRows(text, OpenSink)) return true;

    const std::optional<Json> document = Json::Parse(text, error);
    return document && FromJsonConvert(*document, error);
}

bool DataTableLoader::FromTextCheck(std::string_view text, std::string* error) {
    if (Tables::StreamRows(text, OpenCheckingSink)) return true;

    const std::optional<Json> document = Json::Parse(text, error);
    if (!document) return false;
    const KnownTable* table = FindTable((*document)["name"].AsText());
    if (!table) return true;
    JsonError failure;
    if (table->check((*document)["value"], failure)) return true;
    if (error) *error = failure.Message();
    return false;
}

bool DataTableLoader::FromTextColumn(std::string_view text, int column) {
    textColumnBeingRead = column;
    return Tables::StreamRows(text, OpenTextColumnSink);
}

void DataTableLoader::LeaveForFirstRead(std::string_view name) {
    if (const KnownTable* table = FindTable(name)) table->leaveForFirstRead();
}

}  // namespace vorlane
