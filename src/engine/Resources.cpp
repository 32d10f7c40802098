/*
 * Finds files under one resource folder and hands out shared assets and node templates by path,
 * asking registered providers for what is not yet cached. Read and Map both go through Locate, and
 * files are looked up afresh on each call. Assets and templates live in one Store: a lookup tries
 * the cache, then checks the path, then asks the providers whose prefix fits. Spawn clones what
 * Template returns.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ProgramFolders.h"
#include "base/ScopeGuard.h"
#include "engine/internal/Lasting.h"
#include "engine/internal/World.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;

template <class Value>
using ByPath = std::map<std::string, Value, std::less<>>;

/// A list of providers. A deque, since one may add another while it runs.
template <class Provider>
using Providers = std::deque<std::pair<std::string, Provider>>;

struct ResourceFolder {
    fs::path path = ResourceFolderOf();
};

// One per C++ type, so one path can name assets of several types, and the static cast in Load gets
// back the type that was asked for.
struct AssetKind {
    Providers<std::function<std::shared_ptr<void>(std::string_view)>> providers;
    ByPath<std::shared_ptr<void>> cache;
};

struct Store {
    std::map<std::type_index, AssetKind> assets;
    Providers<Resources::TemplateProvider> templateProviders;
    ByPath<Ref<Node>> templates;
};

/// Whether a path, which may come from remote data, names something inside the resource folder.
bool IsConfined(std::string_view path) {
    // The explicit length 2 keeps the zero character in the set; without it the view would end
    // after the backslash.
    constexpr std::string_view kForbidden("\\\0", 2);
    if (path.starts_with('/') || path.find_first_of(kForbidden) != std::string_view::npos) return false;
    // Compares whole steps: "a/../b" is refused, while "a..b" is an ordinary name.
    return std::ranges::none_of(fs::path(path), [](const fs::path& step) { return step == ".."; });
}

/// Asks the providers whose prefix fits, latest first, until one answers.
template <class Provider, class Ask>
auto AskProviders(const Providers<Provider>& providers, std::string_view path, Ask ask) {
    // Goes by index because a provider may add another, which invalidates deque iterators but not
    // references to elements. The added one is not asked in this pass, as the size was read at the
    // start.
    for (std::size_t i = providers.size(); i-- > 0;) {
        if (!path.starts_with(providers[i].first)) continue;
        if (auto answer = ask(providers[i].second)) return answer;
    }
    return std::invoke_result_t<Ask, const Provider&>();
}

Ref<Node> BuildTemplate(const Resources::TemplateProvider& provider, std::string_view path) {
    const Ref<Node> root = World::Get().CreateTemplate(std::string(Resources::NameOf(path)));
    bool built = false;
    // Runs when the provider returns false or throws, so a half-filled root does not stay behind.
    const ScopeGuard discard([&] {
        if (!built) Destroy(root);
    });
    built = provider(path, root);
    return built ? root : nullptr;
}

}  // namespace

// ---- Files ----

const fs::path& Resources::Folder() {
    return Lasting<ResourceFolder>().path;
}

void Resources::SetFolder(fs::path folder) {
    Lasting<ResourceFolder>().path = std::move(folder);
}

std::optional<fs::path> Resources::Locate(std::string_view path) {
    if (!IsConfined(path)) return std::nullopt;
    const fs::path exact = Folder() / path;
    std::error_code ignored;
    if (fs::is_regular_file(exact, ignored)) return exact;

    // Of several extensions the first in order wins, whatever order the file system lists them in.
    std::optional<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(exact.parent_path(), ignored)) {
        // The stem drops only the last extension: "icon" finds icon.png but not icon.min.png,
        // whose stem is "icon.min".
        if (entry.path().stem() != exact.filename() || !entry.is_regular_file(ignored)) continue;
        if (!found || entry.path() < *found) found = entry.path();
    }
    return found;
}

std::optional<std::string> Resources::Read(std::string_view path) {
    const std::optional<fs::path> file = Locate(path);
    if (!file) return std::nullopt;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(*file, error);
    if (error) return std::nullopt;

    std::string bytes(size, '\0');
    std::ifstream stream(*file, std::ios::binary);
    // Fails if the file has shrunk since it was measured. An empty file gives an empty string, not
    // none.
    if (!stream.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

std::optional<Resources::Mapped> Resources::Map(std::string_view path) {
    const std::optional<fs::path> file = Locate(path);
    if (!file) return std::nullopt;
    const int descriptor = ::open(file->c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    const ScopeGuard closed([descriptor] { ::close(descriptor); });
    struct stat status{};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const auto size = static_cast<std::size_t>(status.st_size);
    // mmap refuses a length of zero, so an empty file becomes a Mapped with null pages, which the
    // destructor leaves alone.
    if (size == 0) return Mapped(nullptr, 0);
    // Every page is wanted, so all are mapped at once rather than one fault at a time.
    void* pages = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    if (pages == MAP_FAILED) return std::nullopt;
    return Mapped(pages, size);
}

Resources::Mapped::Mapped(Mapped&& other) noexcept
    : pages(std::exchange(other.pages, nullptr)), size(std::exchange(other.size, 0)) {}

Resources::Mapped& Resources::Mapped::operator=(Mapped&& other) noexcept {
    if (this != &other) {
        if (pages != nullptr) ::munmap(pages, size);
        pages = std::exchange(other.pages, nullptr);
        size = std::exchange(other.size, 0);
    }
    return *this;
}

Resources::Mapped::~Mapped() {
    if (pages != nullptr) ::munmap(pages, size);
}

std::vector<std::string> Resources::List(std::string_view folder) {
    std::vector<std::string> paths;
    if (!IsConfined(folder)) return paths;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Folder() / folder, ignored)) {
        if (!entry.is_regular_file(ignored) || entry.path().filename().native().starts_with('.')) continue;
        // Relative to the resource folder, not to the folder argument, so the result can be passed
        // back to Locate or Read.
        paths.push_back(entry.path().lexically_relative(Folder()).replace_extension().generic_string());
    }
    std::ranges::sort(paths);
    // icon.png and icon.jpg both become "icon"; sorting has put them side by side, as unique
    // needs.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

std::string_view Resources::NameOf(std::string_view path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

// ---- Assets ----

void Resources::AddAssetProvider(std::type_index type, std::string prefix, AssetProvider provider) {
    Lasting<Store>().assets[type].providers.emplace_back(std::move(prefix), std::move(provider));
}

std::shared_ptr<void> Resources::LoadAsset(std::type_index type, std::string_view path) {
    // Stays valid while a provider loads assets of other types, since inserting into a std::map
    // moves no element.
    AssetKind& kind = Lasting<Store>().assets[type];
    if (const auto cached = kind.cache.find(path); cached != kind.cache.end()) return cached->second;
    if (!IsConfined(path)) return nullptr;

    auto asset = AskProviders(kind.providers, path, [&](const AssetProvider& provider) { return provider(path); });
    // Only successes are kept, so a path that failed is put to the providers again next time.
    if (asset) kind.cache.emplace(path, asset);
    return asset;
}

void Resources::ReleaseUnused() {
    for (auto& [type, kind] : Lasting<Store>().assets) {
        // A count of 1 is the cache's own. An asset held by one that is erased later in the pass
        // still counts 2 and stays until another call.
        std::erase_if(kind.cache, [](const auto& entry) { return entry.second.use_count() == 1; });
    }
}

void Resources::ReleaseIfUnused(std::type_index type, std::string_view path) {
    auto& cache = Lasting<Store>().assets[type].cache;
    if (const auto found = cache.find(path); found != cache.end() && found->second.use_count() == 1) cache.erase(found);
}

// ---- Templates ----

void Resources::AddTemplateProvider(std::string prefix, TemplateProvider provider) {
    Store& store = Lasting<Store>();
    // Forgets the misses under this prefix, so that the new provider gets asked for them;
    // templates already made stay. Must come before the prefix is moved from below.
    std::erase_if(store.templates, [&](const auto& entry) { return entry.first.starts_with(prefix) && !entry.second; });
    store.templateProviders.emplace_back(std::move(prefix), std::move(provider));
}

void Resources::AddTemplate(std::string path, std::function<void(Ref<Node> root)> build) {
    AddTemplateProvider(path, [path, build = std::move(build)](std::string_view wanted, Ref<Node> root) {
        // The path serves as a prefix too, so a build added for "fx/smoke" is also asked for
        // "fx/smokeRing" and must decline.
        if (wanted != path) return false;
        build(root);
        return true;
    });
}

Ref<Node> Resources::Template(std::string_view path) {
    Store& store = Lasting<Store>();
    // Misses are remembered too, as empty Refs: the game asks again and again for effects that do not exist.
    const auto known = store.templates.find(path);
    // A Ref that tests false but has a nonzero Id is no remembered miss, so it falls through and
    // the template is built again.
    if (known != store.templates.end() && (known->second || known->second.Id() == 0)) return known->second;
    if (!IsConfined(path)) return nullptr;

    const Ref<Node> made = AskProviders(
        store.templateProviders, path, [&](const TemplateProvider& provider) { return BuildTemplate(provider, path); });
    store.templates.insert_or_assign(std::string(path), made);
    return made;
}

Ref<Node> Resources::Spawn(std::string_view path, Ref<Node> parent) {
    const Ref<Node> original = Template(path);
    return original ? original->Clone(parent) : nullptr;
}

}  // namespace vorlane
