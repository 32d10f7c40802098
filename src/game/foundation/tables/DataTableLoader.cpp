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
constexpr std::string_view kDocumentExtension = ".json";

std::string PathOf(std::string_view name) {
    return Concat(kTableFolder, '/', name);
}

/// The document's text. Its usual name is tried first, which spares a search of the folder for each table.
std::optional<std::string> ReadDocument(const std::string& path) {
    std::optional<std::string> text = Resources::Read(Concat(path, kDocumentExtension));
    return text ? std::move(text) : Resources::Read(path);
}

/// A missing document is skipped in silence, a broken one with an error.
void LoadDocument(const std::string& path) {
    const std::optional<std::string> text = ReadDocument(path);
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
