#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Node.h"

namespace vorlane {

/// Everything that is loaded by path: files of the resource folder, and assets and templates that
/// providers make on demand. Paths use slashes. A missing resource gives none, and so does any path
/// that would leave the folder.
class Resources {
public:
    // ---- Files. Safe from any thread, and not cached. ----

    /// `resources` beside the program's own folder in a build tree, its installed place otherwise
    /// (`ResourceFolderOf`), unless it has been set.
    static const std::filesystem::path& Folder();
    static void SetFolder(std::filesystem::path folder);

    /// The file at `path`, whose extension may be left off.
    static std::optional<std::filesystem::path> Locate(std::string_view path);
    /// The whole of that file, text or binary.
    static std::optional<std::string> Read(std::string_view path);
    /// The bytes of a file read once through, as Read gives them, seen in the file's own pages rather than copied:
    /// for large files, which a copy would make fresh pages of memory for. The file must not be cut short meanwhile.
    class Mapped;
    static std::optional<Mapped> Map(std::string_view path);
    /// The sorted paths, without extensions, of the files in `folder` and its sub-folders.
    static std::vector<std::string> List(std::string_view folder);
    /// The last step of a path.
    static std::string_view NameOf(std::string_view path);

    // ---- Assets: meshes, textures, materials, sounds... ----

    /// Lets `provider` make the assets of type T whose path starts with `prefix`. It gets the whole path and
    /// returns null for one it does not know. The latest provider is asked first.
    template <class T>
    static void AddProvider(std::string prefix, std::function<std::shared_ptr<T>(std::string_view)> provider) {
        AddAssetProvider(typeid(T), std::move(prefix), std::move(provider));
    }
    /// The same object every time, until it is released.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadAsset(typeid(T), path));
    }
    /// Forgets the cached assets that nobody else holds.
    static void ReleaseUnused();
    /// Forgets the cached asset at that path, if nobody else holds it.
    template <class T>
    static void Release(std::string_view path) {
        ReleaseIfUnused(typeid(T), path);
    }

    // ---- Templates: subtrees that exist to be cloned ----

    /// Fills in `root`, which is already named after the path's last step. Returns false for an unknown path.
    /// No hook runs in a template: it lies outside the scene, where nothing is active.
    using TemplateProvider = std::function<bool(std::string_view path, Ref<Node> root)>;

    /// Lets `provider` make the templates whose path starts with `prefix`. The latest provider is asked first.
    static void AddTemplateProvider(std::string prefix, TemplateProvider provider);
    /// Lets `build` make the one template at `path`.
    static void AddTemplate(std::string path, std::function<void(Ref<Node> root)> build);

    /// The same node every time, for the life of the process.
    static Ref<Node> Template(std::string_view path);
    /// A clone of the template; empty if there is none.
    static Ref<Node> Spawn(std::string_view path, Ref<Node> parent = nullptr);

private:
    using AssetProvider = std::function<std::shared_ptr<void>(std::string_view)>;

    static void AddAssetProvider(std::type_index type, std::string prefix, AssetProvider provider);
    static std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path);
    static void ReleaseIfUnused(std::type_index type, std::string_view path);
};

class Resources::Mapped {
public:
    Mapped(Mapped&& other) noexcept;
    Mapped& operator=(Mapped&& other) noexcept;
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    ~Mapped();

    std::string_view Bytes() const { return {static_cast<const char*>(pages), size}; }
    operator std::string_view() const { return Bytes(); }

private:
    friend class Resources;
    Mapped(void* pages, std::size_t size) : pages(pages), size(size) {}

    void* pages = nullptr;
    std::size_t size = 0;
};

}  // namespace vorlane
