#include "game/foundation/tables/DataTableLoader.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "base/Strings.h"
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

/// A table asked for by name whose document is not shipped. Said once for the life of the process: the prices are asked
/// for at every popup, and what is shipped does not change between runs.
void ReportMissing(std::string_view name) {
    static std::mutex guard;
    static std::set<std::string, std::less<>> reported;

    const std::scoped_lock lock(guard);
    if (reported.emplace(name).second)
        Debug::LogError("[DataTable] {0} was not loaded: there is no such document", name);
}

/// Whether the document did not break: a missing one is reported and passes. A broken one is logged, and its table
/// keeps what it had.
bool LoadDocument(const std::string& path) {
    const std::optional<std::string> text = ReadDocument(path);
    std::string error;
    if (!text) {
        ReportMissing(Resources::NameOf(path));
        return true;
    }
    if (DataTableLoader::FromTextConvert(*text, &error)) return true;
    Debug::LogError("[DataTable] {0} was not loaded: {1}", Resources::NameOf(path), error);
    return false;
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
    if (FullLoadFault) FullLoadFault();
    // Every table that converts is kept, but the game cannot be played without the others.
    std::vector<std::string> broken;
    for (const std::string& path : Resources::List(kTableFolder)) {
        const std::string_view name = Resources::NameOf(path);
        if (!IsDeferred(name) && !LoadDocument(path)) broken.emplace_back(name);
    }
    if (!broken.empty()) throw std::runtime_error(Concat("these tables did not load: ", Join(broken, ", ")));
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
