#include <algorithm>

#include "backend/services/Seeds.h"
#include "backend/web/Pages.h"
#include "base/Format.h"
#include "base/Numbers.h"

namespace vorlane::backend {
namespace {

constexpr char kSummonTable[] = "ScriptTables/DataTables/Gacha.json";
/// A row's key is its level plus a multiple of this.
constexpr int kKeysPerType = 1000;

/// By the rows' `Type`, from 1.
constexpr const char* kTypeNames[] = {
    "Weapons · 무기", "Armour · 방어구",    "Accessories · 장신구",
    "Skills · 스킬",  "Mercenaries · 용병", "Mercenary gear · 용병 장비",
    "Pets · 펫",      "Pet gear · 펫 장비",
};

/// The weights are relative; players are shown shares of their sum.
std::string ChanceCells(const Json& weights) {
    double total = 0;
    for (const Json& weight : weights.Items()) total += weight.AsDouble();

    std::string cells;
    for (const Json& weight : weights.Items()) {
        cells +=
            weight.AsDouble() > 0 ? Format("<td>{0:0.#####}%</td>", 100 * weight.AsDouble() / total) : "<td>-</td>";
    }
    return cells;
}

std::string TypeTable(const Json& rows, int type) {
    std::string lines;
    size_t grades = 0;
    for (const auto& [key, row] : rows.Members()) {
        if (row["Type"].AsInt() != type) continue;
        grades = std::max(grades, row["ItemRate"].Size());
        lines += Format("<tr><th>{0}</th>{1}</tr>\n", ParseInt(key).value_or(0) % kKeysPerType,
                        ChanceCells(row["ItemRate"]));
    }

    std::string header = "<th>Level</th>";
    for (size_t grade = 1; grade <= grades; ++grade) header += Format("<th>Grade {0}</th>", grade);
    return Format("<table><tr>{0}</tr>\n{1}</table>\n", header, lines);
}

}  // namespace

std::string SummonRatesPage(const std::filesystem::path& resources) {
    const Json table = ReadJsonFile(resources / kSummonTable);
    std::string body;
    int type = 0;
    for (const char* name : kTypeNames) body += Format("<h2>{0}</h2>\n{1}", name, TypeTable(table["value"], ++type));
    return HtmlPage("Summon rates · 소환 확률", body);
}

}  // namespace vorlane::backend
