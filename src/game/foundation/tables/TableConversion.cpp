// The one place where the rows' JSON mapping is instantiated.

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/RowImage.h"
#include "game/foundation/tables/RowStream.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/tables/TextColumns.h"

namespace vorlane {

namespace {

/// Whether the mask keeps the field at this place: a mask names the texts' columns alone, and a row of more fields
/// than it has bits keeps those beyond them.
constexpr bool Keeps(Tables::TextColumns::Mask kept, std::size_t position) {
    return position >= std::numeric_limits<Tables::TextColumns::Mask>::digits || (kept >> position & 1) != 0;
}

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
class SinkOf : public Tables::RowSink {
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
        const std::size_t before = rows->size();
        if (key) rows->Put(*key).VisitJsonFields([this](auto&... field) { fields = {&field...}; });
        if (key && rows->size() > before) keys.emplace_back(*key);
        if (key && kept != Tables::TextColumns::kEvery) SkipUnkept();
        return key.has_value();
    }

    void Install() override {
        if constexpr (kInstall) InstallRows<Row>(std::move(rows), kept);
    }

protected:
    /// Each row's key, in the rows' order. A key given again keeps its first place.
    std::vector<std::conditional_t<std::is_same_v<typename Row::KeyType, int>, int, std::string>> keys;

private:
    /// The texts' languages that this load leaves out read into nothing.
    void SkipUnkept() {
        for (std::size_t position = 0; position < fields.size(); ++position) {
            if (!Keeps(kept, position)) fields[position] = &skipped;
        }
    }

protected:
    std::shared_ptr<typename Row::Rows> rows = std::make_shared<typename Row::Rows>();

private:
    const Tables::TextColumns::Mask kept =
        std::is_same_v<Row, Tables::TextKey> ? Tables::TextColumns::KeptByThisLoad() : Tables::TextColumns::kEvery;
    Tables::SkippedText skipped;
};

/// A print of what a row holds: the table's name, the kind of its key, and each field's name and kind, in their order.
/// An image made by rows of another print is not read.
template <class Row>
std::uint64_t LayoutPrintOf(std::string_view name) {
    std::string layout =
        Concat(name, '|', std::is_same_v<typename Row::KeyType, int> ? "int" : "text", '|', Row::kJsonFieldList, '|');
    Row probe{};
    probe.VisitJsonFields(
        [&](auto&... field) { ((layout += static_cast<char>('A' + Tables::FieldAddress(&field).index())), ...); });
    return Tables::PrintOf(layout);
}

/// The image that the last load of a document for its image made on this thread: its body, and what its header says of
/// the rows.
struct MadeImage {
    Tables::RowImageWriter writer;
    std::uint64_t layoutPrint = 0;
    std::uint32_t rows = 0;
};
thread_local std::optional<MadeImage> imageMade;

/// The rows that a document's load makes, written as an image of that document instead of being installed.
template <class Row>
class ImageSink final : public SinkOf<Row, false> {
public:
    explicit ImageSink(std::string_view name) : name(name) {}

    void Install() override {
        MadeImage& made = imageMade.emplace();
        for (std::size_t position = 0; position < this->keys.size(); ++position) {
            if constexpr (std::is_same_v<typename Row::KeyType, int>) {
                made.writer.Number(this->keys[position]);
            } else {
                made.writer.Text(this->keys[position]);
            }
            this->rows->at(position).VisitJsonFields([&](const auto&... field) { (made.writer.Field(field), ...); });
        }
        made.layoutPrint = LayoutPrintOf<Row>(name);
        made.rows = static_cast<std::uint32_t>(this->keys.size());
    }

private:
    std::string_view name;
};

/// Reads an image's rows into a new set, as the document's load would leave them, and installs it unless only
/// checking. The texts' languages that a load of the game's texts leaves out are passed by.
template <class Row, bool kInstall = true>
bool ReadImage(const Tables::RowImageParts& image) {
    if (image.header.layoutPrint != LayoutPrintOf<Row>(image.header.table)) return false;
    if constexpr (!kInstall) return true;
    const Tables::TextColumns::Mask kept =
        std::is_same_v<Row, Tables::TextKey> ? Tables::TextColumns::KeptByThisLoad() : Tables::TextColumns::kEvery;
    auto rows = std::make_shared<typename Row::Rows>();
    Tables::RowImageReader reader(image.body);
    for (std::uint32_t row = 0; row < image.header.rows; ++row) {
        typename Row::KeyType key{};
        if constexpr (std::is_same_v<typename Row::KeyType, int>) {
            if (!reader.Number(key)) return false;
        } else {
            if (!reader.Text(key)) return false;
        }
        const std::size_t before = rows->size();
        Row& target = rows->Put(key);
        // A key twice would be no image that a load wrote.
        if (rows->size() == before) return false;
        int position = 0;
        bool read = true;
        target.VisitJsonFields([&](auto&... field) {
            ((read = read && reader.Field(field, Keeps(kept, static_cast<std::size_t>(position))), ++position), ...);
        });
        if (!read) return false;
    }
    if (!reader.AtEnd()) return false;
    InstallRows<Row>(std::move(rows), kept);
    return true;
}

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
    std::unique_ptr<Tables::RowSink> (*openImageSink)(std::string_view name);
    bool (*readImage)(const Tables::RowImageParts& image);
    bool (*checkImage)(const Tables::RowImageParts& image);
};

#define TABLE(Name)                                                                                                    \
    KnownTable {                                                                                                       \
        #Name, &ConvertAndInstall<Tables::Name>, &SinkOf<Tables::Name>::Open, &ConvertAndInstall<Tables::Name, false>, \
            &SinkOf<Tables::Name, false>::Open, [] { Tables::Name::LoadOnFirstRead(#Name); },                          \
            [](std::string_view name) -> std::unique_ptr<Tables::RowSink> {                                            \
                return std::make_unique<ImageSink<Tables::Name>>(name);                                                \
            },                                                                                                         \
            &ReadImage<Tables::Name>, &ReadImage<Tables::Name, false>                                                  \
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

thread_local const KnownTable* tableImaged = nullptr;

std::unique_ptr<Tables::RowSink> OpenImageSink(std::string_view name) {
    tableImaged = FindTable(name);
    return tableImaged ? tableImaged->openImageSink(tableImaged->name) : nullptr;
}

/// The image's parts where it was made of this document's text by rows of a table that this build knows.
std::optional<std::pair<Tables::RowImageParts, const KnownTable*>> ImageOfDocument(std::string_view image,
                                                                                   std::string_view document) {
    const std::optional<Tables::RowImageParts> parts = Tables::OpenRowImage(image);
    if (!parts || parts->header.documentSize != document.size()) return std::nullopt;
    const KnownTable* table = FindTable(parts->header.table);
    if (!table || parts->header.documentPrint != Tables::PrintOf(document)) return std::nullopt;
    return std::pair(*parts, table);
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

std::optional<std::string> DataTableLoader::RowImageOf(std::string_view text) {
    tableImaged = nullptr;
    imageMade.reset();
    const bool streamed = Tables::StreamRows(text, OpenImageSink);
    std::optional<MadeImage> made = std::exchange(imageMade, std::nullopt);
    if (!streamed || !made || !tableImaged) return std::nullopt;
    return made->writer.Finish({.table = tableImaged->name,
                                .documentPrint = Tables::PrintOf(text),
                                .documentSize = text.size(),
                                .layoutPrint = made->layoutPrint,
                                .rows = made->rows});
}

bool DataTableLoader::FromRowImageConvert(std::string_view image, std::string_view text) {
    const auto opened = ImageOfDocument(image, text);
    return opened && opened->second->readImage(opened->first);
}

bool DataTableLoader::FromRowImageCheck(std::string_view image, std::string_view text) {
    const auto opened = ImageOfDocument(image, text);
    return opened && opened->second->checkImage(opened->first);
}

bool DataTableLoader::FromRowImageColumn(std::string_view image, std::string_view text, int column) {
    const auto opened = ImageOfDocument(image, text);
    if (!opened || opened->first.header.table != "TextKey" ||
        opened->first.header.layoutPrint != LayoutPrintOf<Tables::TextKey>("TextKey")) {
        return false;
    }
    // The whole image is read before any row changes, so that one cut short leaves them as they were.
    std::vector<std::pair<Tables::TextKey*, std::string_view>> texts;
    Tables::RowImageReader reader(opened->first.body);
    for (std::uint32_t row = 0; row < opened->first.header.rows; ++row) {
        std::string_view key;
        if (!reader.Text(key)) return false;
        Tables::TextKey* held = Tables::TextKey::Get(key);
        int position = 0;
        bool read = true;
        std::string_view cell;
        Tables::TextKey scratch;
        scratch.VisitJsonFields([&](auto&... field) {
            ((read = read && (position == column ? reader.Text(cell) : reader.Field(field, false)), ++position), ...);
        });
        if (!read) return false;
        // A row that the table lacks cannot be found by any lookup either.
        if (held) texts.emplace_back(held, cell);
    }
    if (!reader.AtEnd()) return false;
    for (const auto& [held, cell] : texts) {
        held->VisitJsonFields([&](auto&... field) {
            int position = 0;
            ((position++ == column ? static_cast<void>(field = cell) : static_cast<void>(0)), ...);
        });
    }
    return true;
}

void DataTableLoader::LeaveForFirstRead(std::string_view name) {
    if (const KnownTable* table = FindTable(name)) table->leaveForFirstRead();
}

}  // namespace vorlane
