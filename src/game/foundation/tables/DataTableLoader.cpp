#include "game/foundation/tables/DataTableLoader.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "base/Strings.h"
#include "engine/Resources.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/RowImage.h"
#include "game/foundation/tables/TextColumns.h"
#include "game/foundation/util/Debug.h"

namespace vorlane {

namespace {

constexpr std::string_view kTableFolder = "ScriptTables/DataTables";
constexpr std::string_view kTitleFolder = "ScriptTables/DataTables/TitleScene";
constexpr std::string_view kDocumentExtension = ".json";
constexpr std::string_view kTexts = "TextKey";

std::string PathOf(std::string_view name) {
    return Concat(kTableFolder, '/', name);
}

/// The document's text. Its usual name is tried first, which spares a search of the folder for each table. The
/// documents and their rows' images are read once through and their rows copied out, so their files' pages are read in
/// place: copies would take 22 MB of fresh memory at every start.
std::optional<Resources::Mapped> ReadDocument(const std::string& path) {
    std::optional<Resources::Mapped> text = Resources::Map(Concat(path, kDocumentExtension));
    return text ? std::move(text) : Resources::Map(path);
}

/// The tables whose documents broke at their latest reading. The by-name loads, which run before popups and the
/// like, do not read such a document again: only the full and the deferred load do, which a retry repeats.
struct BrokenNotes {
    std::mutex guard;
    std::set<std::string, std::less<>> names;
};

BrokenNotes& Broken() {
    static BrokenNotes notes;
    static const bool kForgotten = RunState::OnNewRun([] {
        const std::scoped_lock lock(notes.guard);
        notes.names.clear();
    });
    std::ignore = kForgotten;
    return notes;
}

void NoteBroken(std::string_view name, bool broken) {
    BrokenNotes& notes = Broken();
    const std::scoped_lock lock(notes.guard);
    if (!broken) {
        if (const auto found = notes.names.find(name); found != notes.names.end()) notes.names.erase(found);
    } else {
        notes.names.emplace(name);
    }
}

bool IsNotedBroken(std::string_view name) {
    BrokenNotes& notes = Broken();
    const std::scoped_lock lock(notes.guard);
    return notes.names.contains(name);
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

/// How a document is taken: from its text, or from its rows' image where that was made of the same text.
struct Taking {
    bool (*text)(std::string_view text, std::string* error);
    bool (*image)(std::string_view image, std::string_view text);
};

/// Whether the rows' image that the build made of the document was taken in its place.
bool TakeImage(const std::string& path, std::string_view text, const Taking& take) {
    const std::string imagePath = Tables::RowImagePathOf(path);
    if (imagePath.empty()) return false;
    const std::optional<Resources::Mapped> image = Resources::Map(imagePath);
    if (!image) return false;
    if (take.image(*image, text)) return true;
    Debug::Log("[DataTable] {0}: its rows' image was not made of this document, which is read instead",
               Resources::NameOf(path));
    return false;
}

/// Whether the document did not break: a missing one is reported and passes. A broken one, which also is one that is
/// there but cannot be read, is logged and noted, and its table keeps what it had. `take` converts a document that was
/// read: it loads its rows, or only checks them. `missing` tells a missing document from a good one.
bool TakeDocument(const std::string& path, const Taking& take, bool* missing = nullptr) {
    const std::string_view name = Resources::NameOf(path);
    const std::optional<Resources::Mapped> text = ReadDocument(path);
    std::string error;
    if (!text && !Resources::Locate(path)) {
        ReportMissing(name);
        if (missing) *missing = true;
        return true;
    }
    const bool good = text ? TakeImage(path, *text, take) || take.text(*text, &error) : false;
    if (!text) error = "the document cannot be read";
    NoteBroken(name, !good);
    if (!good) Debug::LogError("[DataTable] {0} was not loaded: {1}", name, error);
    return good;
}

bool LoadDocument(const std::string& path) {
    // The game's texts keep the languages that a player reads; the others are read when first asked for.
    std::optional<Tables::TextColumns::KeepOnly> keep;
    if (Resources::NameOf(path) == kTexts) keep.emplace(Tables::TextColumns::KeptOnLoad());
    return TakeDocument(path, {&DataTableLoader::FromTextConvert, &DataTableLoader::FromRowImageConvert});
}

/// Whether the document converts, reporting it as LoadDocument does, with no table changed: a good one is loaded again
/// when its table is first read.
bool CheckDocument(const std::string& path) {
    bool missing = false;
    if (!TakeDocument(path, {&DataTableLoader::FromTextCheck, &DataTableLoader::FromRowImageCheck}, &missing))
        return false;
    if (!missing) DataTableLoader::LeaveForFirstRead(Resources::NameOf(path));
    return true;
}

bool IsDeferred(std::string_view name) {
    return std::ranges::find(DataTableLoader::DeferredTables, name) != DataTableLoader::DeferredTables.end();
}

bool IsReadFirst(std::string_view name) {
    return std::ranges::find(DataTableLoader::FirstReadTables, name) != DataTableLoader::FirstReadTables.end();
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
        if (IsDeferred(name)) continue;
        if (!(IsReadFirst(name) ? CheckDocument(path) : LoadDocument(path))) broken.emplace_back(name);
    }
    if (!broken.empty()) throw std::runtime_error(Concat("these tables did not load: ", Join(broken, ", ")));
    Loaded = true;
}

Task DataTableLoader::LoadAllFromResourcesAsync() {
    return Task::Run(LoadAllFromResources);
}

void DataTableLoader::LoadDeferred() {
    // Each document is read again, even one that broke before: this is the load that the loading scene retries.
    for (const std::string_view name : DeferredTables) {
        if (IsReadFirst(name)) {
            CheckDocument(PathOf(name));
        } else {
            LoadDocument(PathOf(name));
        }
    }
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

void DataTableLoader::LoadOnFirstRead(std::string_view name) {
    Debug::Log("[DataTable] {0} is loaded at its first read", name);
    LoadTableByName(name);
}

void DataTableLoader::LoadTextColumn(int column) {
    const std::string path = PathOf(kTexts);
    const std::optional<Resources::Mapped> text = ReadDocument(path);
    const std::optional<Resources::Mapped> image = text ? Resources::Map(Tables::RowImagePathOf(path)) : std::nullopt;
    if (image && FromRowImageColumn(*image, *text, column)) return;
    if (!text || !FromTextColumn(*text, column))
        Debug::LogError("[DataTable] the texts of column {0} were not read", column);
}

void DataTableLoader::LoadTableByName(std::string_view name) {
    if (!IsNotedBroken(name)) LoadDocument(PathOf(name));
}

std::vector<std::string> DataTableLoader::BrokenTables() {
    BrokenNotes& notes = Broken();
    const std::scoped_lock lock(notes.guard);
    return {notes.names.begin(), notes.names.end()};
}

}  // namespace vorlane
