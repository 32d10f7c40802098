/*
 * Makes the summon rates page from a JSON table under the resources folder, one HTML table per
 * summon type. SummonRatesPage walks the type names in order, TypeTable picks the rows of that
 * type, and ChanceCells turns each row's weights into percentages. The file is read anew on each
 * call, so keeping the result is left to the caller.
 */
#include <algorithm>
#include <array>

#include "backend/services/Seeds.h"
#include "backend/web/Pages.h"
#include "base/Format.h"
#include "base/Numbers.h"

namespace vorlane::backend {
namespace {

constexpr char kSummonTable[] = "ScriptTables/DataTables/Gacha.json";
/// A row's key is its level plus a multiple of this.
constexpr int kKeysPerType = 1000;

/// The page's words in English and Korean; the other languages read the English ones.
struct Words {
    const char* title;
    const char* level;
    const char* grade;
    /// By the rows' `Type`, from 1.
    std::array<const char*, 8> types;
};

constexpr Words kEnglish{
    "Summon rates",
    "Level",
    "Grade {0}",
    {"Weapons", "Armour", "Accessories", "Skills", "Mercenaries", "Mercenary gear", "Pets", "Pet gear"},
};
constexpr Words kKorean{
    "소환 확률",
    "레벨",
    "{0}등급",
    {"무기", "방어구", "장신구", "스킬", "용병", "용병 장비", "펫", "펫 장비"},
};

/// The weights are relative; players are shown shares of their sum.
std::string ChanceCells(const Json& weights) {
    double total = 0;
    for (const Json& weight : weights.Items()) total += weight.AsDouble();

    std::string cells;
    for (const Json& weight : weights.Items()) {
        // Weights 3, 1 and 0 sum to 4 and give 75%, 25% and a dash. When all are zero each cell is
        // a dash, so nothing is divided by the zero total.
        cells +=
            weight.AsDouble() > 0 ? Format("<td>{0:0.#####}%</td>", 100 * weight.AsDouble() / total) : "<td>-</td>";
    }
    return cells;
}

std::string TypeTable(const Json& rows, int type, const Words& words) {
    std::string lines;
    size_t grades = 0;
    for (const auto& [key, row] : rows.Members()) {
        if (row["Type"].AsInt() != type) continue;
        // The header needs a column for each grade of the longest row.
        grades = std::max(grades, row["ItemRate"].Size());
        // Key 2015 shows as level 15, and a key that is no number as level 0.
        lines += Format("<tr><th>{0}</th>{1}</tr>\n", ParseInt(key).value_or(0) % kKeysPerType,
                        ChanceCells(row["ItemRate"]));
    }

    std::string header = Format("<th>{0}</th>", words.level);
    for (size_t grade = 1; grade <= grades; ++grade) header += Format("<th>{0}</th>", Format(words.grade, grade));
    return Format("<table><tr>{0}</tr>\n{1}</table>\n", header, lines);
}

}  // namespace

std::string SummonRatesLanguage(std::string_view language) {
    return language == "ko" ? "ko" : "en";
}

std::string SummonRatesPage(const std::filesystem::path& resources, std::string_view language) {
    const Words& words = SummonRatesLanguage(language) == "ko" ? kKorean : kEnglish;
    const Json table = ReadJsonFile(resources / kSummonTable);
    std::string body;
    int type = 0;
    for (const char* name : words.types) {
        // Raised before use, so the first name goes with type 1. The order of the names in Words
        // decides which rows stand under which heading.
        body += Format("<h2>{0}</h2>\n{1}", name, TypeTable(table["value"], ++type, words));
    }
    return HtmlPage(words.title, body);
}

}  // namespace vorlane::backend
