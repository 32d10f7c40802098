#pragma once

#include <string_view>

namespace vorlane {

/// Loads every shipped table, the title's and the deferred ones included.
void LoadShippedTables();

/// Replaces one table by hand-written rows: `SetTable("Define", R"({"Gacha_Max_Level": {"value": 3}})")`.
/// A single row is quicker made with `Tables::Item::data().Put(key)`.
void SetTable(std::string_view name, std::string_view rowsJson);

}  // namespace vorlane
