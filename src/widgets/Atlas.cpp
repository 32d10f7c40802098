#include "widgets/Atlas.h"

#include <deque>
#include <unordered_map>

#include "base/Json.h"
#include "engine/Missing.h"
#include "engine/Resources.h"
#include "engine/render/Texture.h"

namespace vorlane {
namespace {

constexpr std::string_view kFolder = "Atlases";
constexpr std::string_view kIndexPath = "Atlases/atlases.json";

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

Vec4 FourNumbers(const Json& list) {
    const auto at = [&](std::size_t index) { return list[index].AsFloat(); };
    return {at(0), at(1), at(2), at(3)};
}

/// Every atlas, sprite and page. Pages load when they are first drawn.
class Catalogue {
public:
    struct Page {
        std::string file;  ///< Empty once loading has been tried.
        TexturePtr texture;
    };

    static Catalogue& Get() {
        static Catalogue catalogue;
        return catalogue;
    }

    Atlas* FindAtlas(std::string_view name) {
        const auto found = std::ranges::find(atlases, name, &Atlas::name);
        return found == atlases.end() ? nullptr : &*found;
    }

    void Add(std::string_view atlasName, AtlasSprite sprite) {
        Atlas* atlas = FindAtlas(atlasName);
        if (atlas == nullptr) atlas = &atlases.emplace_back(Atlas{.name = std::string(atlasName)});
        if (!sprites.contains(sprite.name)) atlas->spriteNames.push_back(sprite.name);
        sprite.atlas = atlas;
        sprites[sprite.name] = sprite;
    }

    std::deque<Atlas> atlases;
    std::unordered_map<std::string, AtlasSprite, NameHash, std::equal_to<>> sprites;
    std::vector<Page> pages;

private:
    Catalogue() {
        const std::optional<Json> index = Json::Parse(Resources::Read(kIndexPath).value_or(""));
        if (!index) {
            Missing::Report("resource", kIndexPath);
            return;
        }
        for (const Json& file : (*index)["pages"].Items()) pages.push_back({file.AsText()});
        for (const auto& [name, entry] : (*index)["sprites"].Members()) {
            const Vec4 rect = FourNumbers(entry["rect"]);
            const Vec4 opaque = FourNumbers(entry["opaque"]);
            Add(entry["atlas"].AsText(), {.name = name,
                                          .page = entry["page"].AsUInt64(),
                                          .pixels = {rect.x, rect.y, rect.z, rect.w},
                                          .pixelsPerUnit = entry["scale"].AsFloat(1),
                                          .border = FourNumbers(entry["border"]),
                                          .opaque = {rect.x + opaque.x, rect.y + opaque.y, opaque.z, opaque.w}});
        }
    }
};

}  // namespace

const Texture* AtlasSprite::Page() const {
    Catalogue::Page& entry = Catalogue::Get().pages.at(page);
    if (!entry.file.empty()) {
        entry.texture = Texture::LoadPng(Resources::Folder() / kFolder / entry.file);
        if (!entry.texture) Missing::Report("atlas page", entry.file);
        entry.file.clear();
    }
    return entry.texture.get();
}

Rect AtlasSprite::Uv() const {
    const auto width = static_cast<float>(Page()->Width());
    const auto height = static_cast<float>(Page()->Height());
    return {pixels.x / width, 1 - pixels.Max().y / height, pixels.width / width, pixels.height / height};
}

Rect AtlasSprite::OpaqueUv() const {
    if (opaque.IsEmpty()) return {};
    const auto width = static_cast<float>(Page()->Width());
    const auto height = static_cast<float>(Page()->Height());
    // Linear filtering reads the pixels on either side of a point, so half a pixel in from the edge.
    const Rect inside{opaque.x + 0.5f, opaque.y + 0.5f, opaque.width - 1, opaque.height - 1};
    if (inside.IsEmpty()) return {};
    return {inside.x / width, 1 - inside.Max().y / height, inside.width / width, inside.height / height};
}

const Atlas* Atlas::Find(std::string_view atlasName) {
    return Catalogue::Get().FindAtlas(Resources::NameOf(atlasName));
}

std::vector<const Atlas*> Atlas::All() {
    std::vector<const Atlas*> all;
    for (const Atlas& atlas : Catalogue::Get().atlases) all.push_back(&atlas);
    return all;
}

const AtlasSprite* Atlas::FindSprite(std::string_view spriteName) {
    const auto& sprites = Catalogue::Get().sprites;
    const auto found = sprites.find(spriteName);
    return found == sprites.end() ? nullptr : &found->second;
}

bool Atlas::Has(std::string_view spriteName) const {
    const AtlasSprite* sprite = FindSprite(spriteName);
    return sprite != nullptr && sprite->atlas == this;
}

}  // namespace vorlane
