/*
 * Reads the two tables of figures into one list that is built once, and finds entries in it by
 * resource path. ReadRows turns a table into maps from column name to cell, and EntryOf makes an
 * entry from each, filling in a usual path when the table gives none. Props follow the figures and
 * count only when they have a recipe.
 */
#include "art/figures/FigureList.h"

#include <algorithm>
#include <map>

#include "art/kit/Recipe.h"
#include "base/Strings.h"
#include "engine/Resources.h"

namespace vorlane::art {
namespace {

/// The cells of a line by their column's name.
using Row = std::map<std::string, std::string>;

std::vector<Row> ReadRows(std::string_view file) {
    std::vector<std::string> header;
    std::vector<Row> rows;
    // A file that can't be read gives no lines, and so an empty table rather than an error.
    for (const std::string& line : Split(Resources::Read(file).value_or(""), '\n', EmptyParts::Skip)) {
        if (line.starts_with('#')) continue;
        std::vector<std::string> cells = Split(TrimEnd(line), '\t');
        if (header.empty()) {
            header = std::move(cells);
            continue;
        }
        Row& row = rows.emplace_back();
        // A short line lacks its last columns, and cells beyond the header are dropped.
        for (std::size_t i = 0; i < std::min(header.size(), cells.size()); ++i) row[header[i]] = cells[i];
    }
    return rows;
}

FigureGroup GroupNamed(std::string_view name) {
    if (name == "hero" || name == "costume") return FigureGroup::Hero;
    if (name == "monster") return FigureGroup::Monster;
    if (name == "elite") return FigureGroup::Elite;
    if (name == "boss") return FigureGroup::Boss;
    if (name == "mercenary") return FigureGroup::Mercenary;
    return name == "pet" ? FigureGroup::Pet : FigureGroup::Prop;
}

std::string UsualPath(FigureGroup group, const std::string& model) {
    // A pet "Cat" gives "Model/Pet/Cat" and a monster "Wolf" gives "Model/Monster/Wolf/Wolf".
    // Groups without a folder here also fall under Model/Monster.
    if (group == FigureGroup::Pet) return "Model/Pet/" + model;
    return (group == FigureGroup::Mercenary ? "Model/Mercenary/" : "Model/Monster/") + model + '/' + model;
}

// The row can't be const: `[]` adds a missing column as an empty cell, which then reads as not
// given.
FigureEntry EntryOf(const std::string& model, Row& row) {
    FigureEntry entry{.model = model,
                      .path = row["path"],
                      .group = GroupNamed(row["group"]),
                      .ranged = row["ranged"] == "1",
                      .colors = {},
                      .portraits = Split(row["portrait"], ' ', EmptyParts::Skip),
                      .standing = row["standing"],
                      .costumeKey = row["costume"]};
    if (entry.path.empty()) entry.path = UsualPath(entry.group, model);
    for (const std::string& text : Split(row["colours"], ' ', EmptyParts::Skip)) {
        const auto color = Color::Parse(text);
        if (!color) throw RecipeError(model + ": there is no colour \"" + text + "\"");
        entry.colors.push_back(*color);
    }
    return entry;
}

}  // namespace

const std::vector<FigureEntry>& FigureList::All() {
    // If a bad colour throws here, the list stays unmade and the next call reads the tables again.
    static const std::vector<FigureEntry> entries = [] {
        std::vector<FigureEntry> read;
        for (Row& row : ReadRows("Art/figures.tsv")) read.push_back(EntryOf(row["model"], row));
        for (Row& row : ReadRows("Art/props.tsv")) {
            if (RecipeBook::Open("figures").Find("figure", row["name"])) read.push_back(EntryOf(row["name"], row));
        }
        return read;
    }();
    return entries;
}

const FigureEntry* FigureList::AtPath(std::string_view path) {
    // The first match wins, so a figure comes before a prop with the same path. The pointer stays
    // good because the list never changes.
    const auto found = std::ranges::find(All(), path, &FigureEntry::path);
    return found == All().end() ? nullptr : &*found;
}

}  // namespace vorlane::art
