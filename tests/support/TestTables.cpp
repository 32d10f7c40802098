/*
 * Fills the game's data tables for tests, from the shipped resources or from rows written in the
 * test.
 */
#include "support/TestTables.h"

#include <gtest/gtest.h>

#include "base/Json.h"
#include "game/foundation/tables/DataTableLoader.h"

namespace vorlane {

void LoadShippedTables() {
    DataTableLoader::LoadAllFromResources();
    DataTableLoader::LoadDeferred();
    DataTableLoader::LoadTitleSceneTable();
}

void SetTable(std::string_view name, std::string_view rowsJson) {
    std::string error;
    const std::optional<Json> rows = Json::Parse(rowsJson, &error);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(rows) << error;
    ASSERT_TRUE(DataTableLoader::FromJsonConvert(Json::Object({{"name", name}, {"value", *rows}}), &error)) << error;
}

}  // namespace vorlane
