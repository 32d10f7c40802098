#include "game/foundation/tables/DataTableLoader.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/Resources.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"

namespace vorlane {

namespace {

constexpr std::string_view kTableFolder = "ScriptTables/DataTables";
constexpr std::string_view kTitleFolder = "ScriptTables/DataTables/TitleScene";

std::string PathOf(std::string_view name) {
    return Concat(kTableFolder, '/', name);
}

/// A missing document is skipped in silence, a broken one with an error.
void LoadDocument(const std::string& path) {
    const std::optional<std::string> text = Resources::Read(path);
    std::string error;
    if (!text || DataTableLoader::FromTextConvert(*text, &error)) return;
    Debug::LogError("[DataTable] {0} was not loaded: {1}", Resources::NameOf(path), error);
}

bool IsDeferred(std::string_view name) {
    return std::ranges::find(DataTableLoader::DeferredTables, name) != DataTableLoader::DeferredTables.end();
}

}  // namespace

void DataTableLoader::LoadTitleSceneTable() {
    for (const std::string& path : Resources::List(kTitleFolder)) LoadDocument(path);
    LoadedTitleSceneTable = true;
}

void DataTableLoader::LoadAllFromResources() {
    for (const std::string& path : Resources::List(kTableFolder)) {
        if (!IsDeferred(Resources::NameOf(path))) LoadDocument(path);
    }
    Loaded = true;
}

Task DataTableLoader::LoadAllFromResourcesAsync() {
    return Task::Run(LoadAllFromResources);
}

void DataTableLoader::LoadDeferred() {
    for (const std::string_view name : DeferredTables) LoadTableByName(name);
    DeferredLoaded = true;
}

Task DataTableLoader::LoadDeferredAsync() {
    return Task::Run(LoadDeferred);
}

void DataTableLoader::EnsureDeferredTable(std::string_view name) {
    if (!DeferredLoaded) LoadTableByName(name);
}

void DataTableLoader::EnsureInGamePriceLoaded() {
    if (Tables::InGamePrice::data().empty()) LoadTableByName("InGamePrice");
}

void DataTableLoader::LoadTableByName(std::string_view name) {
    LoadDocument(PathOf(name));
}

}  // namespace vorlane
