#include "widgets/Atlas.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "base/Json.h"
#include "base/Log.h"
#include "base/RunState.h"
#include "engine/Missing.h"
#include "engine/Resources.h"
#include "engine/Time.h"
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

/// The sprite builder's gutter: pixels of repeated edge around each piece, so that filtering never reads a neighbour.
constexpr int kGutter = 2;
/// The drawn page's sheets: as wide as the widest piece needs, a sheet starts with room for what a battle's HUD draws
/// and never grows past the height of a page.
constexpr int kSheetWidth = 2048;
constexpr int kFirstSheetRows = 768;
constexpr int kMoreSheetRows = 512;
constexpr int kMaxSheetRows = 2048;
constexpr int kRowStep = 64;
/// How long a piece stays packed undrawn, as long as the device keeps an undrawn picture; how often the sheets are
/// looked over for pieces to leave out and sheets to join.
constexpr double kKeepSeconds = 20;
constexpr double kReviewSeconds = 5;
/// A smaller packing is made only when it gives back at least this much.
constexpr std::size_t kWorthRepacking = std::size_t{2} << 20;

/// Decodes a piece into RGBA rows that lie `stride` bytes apart, bottom row first, from `bottomRow`.
bool DecodePiece(const std::filesystem::path& file, int width, int height, std::uint8_t* bottomRow, int stride) {
    return Texture::ReadPngInto(file, width, height, bottomRow, stride);
}

/// The page that a battle draws, which holds every sprite of its group, though a battle draws few of them: the
/// device is given only the sprites drawn lately, each read from a piece of its own when first drawn and packed into
/// sheets. A sprite keeps its place while it is drawn; one undrawn for a while is left out when the sheets are next
/// packed again, which happens only at the start of a frame, before any place is read.
class DrawnPage {
public:
    /// Where a sprite is drawn from: its sheet, and how far its place there lies from its place on the page.
    struct Spot {
        const Texture* texture = nullptr;
        Vec2 shift;
    };

    explicit DrawnPage(std::filesystem::path folder) : folder(std::move(folder)) {}

    Spot Place(int piece, Rect pixels) {
        const int frame = Time::FrameCount();
        if (std::exchange(lastFrame, frame) != frame) Review();

        auto found = slots.find(piece);
        if (found == slots.end()) {
            const int width = static_cast<int>(pixels.width) + 2 * kGutter;
            const int height = static_cast<int>(pixels.height) + 2 * kGutter;
            found = slots.emplace(piece, Add(piece, width, height)).first;
        }
        Slot& slot = found->second;
        slot.drawn = Time::Unscaled();
        const Sheet& sheet = *sheets[slot.sheet];
        return {sheet.texture.get(),
                Vec2(static_cast<float>(slot.x + kGutter), static_cast<float>(slot.y + kGutter)) - pixels.Min()};
    }

    /// For a new run, whose clock starts again.
    void Forget() {
        slots.clear();
        sheets.clear();
        lastFrame = -1;
        reviewed = 0;
    }

private:
    /// What the sheets take on the device.
    std::size_t Bytes() const {
        std::size_t total = 0;
        for (const auto& sheet : sheets) total += static_cast<std::size_t>(kSheetWidth) * sheet->rows * 4;
        return total;
    }

    struct Slot {
        std::size_t sheet = 0;
        int x = 0, y = 0;  ///< From the sheet's top left, gutter included.
        int width = 0, height = 0;
        double drawn = 0;
    };
    /// A run of columns of a sheet whose pieces all end above the same row.
    struct Span {
        int x = 0, width = 0, top = 0;
    };
    struct Sheet {
        int rows = 0;
        /// The lowest taken row of each run of columns, left to right over the whole width.
        std::vector<Span> skyline{Span{.width = kSheetWidth}};
        std::vector<int> pieces;
        TexturePtr texture;

        /// How many rows from the top hold pieces.
        int UsedRows() const { return std::ranges::max(skyline, {}, &Span::top).top; }
    };

    std::filesystem::path PieceFile(int piece) const { return folder / (std::to_string(piece) + ".png"); }

    /// The place for a piece that ends highest on the sheet, the leftmost of those; false if none is left. A piece
    /// lies on the pieces above it, so a sheet filled in any order wastes only the gaps below its lowest edges.
    static bool Fit(Sheet& sheet, int width, int height, int& x, int& y) {
        if (width > kSheetWidth) return false;
        std::vector<Span>& line = sheet.skyline;
        std::size_t best = line.size();
        int bestY = 0;
        for (std::size_t first = 0; first < line.size() && line[first].x + width <= kSheetWidth; ++first) {
            int top = 0;
            for (std::size_t span = first; span < line.size() && line[span].x < line[first].x + width; ++span) {
                top = std::max(top, line[span].top);
            }
            if (top + height > sheet.rows) continue;
            if (best == line.size() || top < bestY) {
                best = first;
                bestY = top;
            }
        }
        if (best == line.size()) return false;

        x = line[best].x;
        y = bestY;
        // The new piece's span takes the columns it covers; a span that it covers in part keeps the rest.
        const int end = x + width;
        std::size_t after = best;
        while (after < line.size() && line[after].x + line[after].width <= end) ++after;
        if (after < line.size() && line[after].x < end) {
            line[after].width -= end - line[after].x;
            line[after].x = end;
        }
        line.erase(line.begin() + static_cast<std::ptrdiff_t>(best), line.begin() + static_cast<std::ptrdiff_t>(after));
        line.insert(line.begin() + static_cast<std::ptrdiff_t>(best), Span{.x = x, .width = width, .top = y + height});
        // Neighbours that end on the same row are one run.
        for (std::size_t span = 1; span < line.size();) {
            if (line[span - 1].top == line[span].top) {
                line[span - 1].width += line[span].width;
                line.erase(line.begin() + static_cast<std::ptrdiff_t>(span));
            } else {
                ++span;
            }
        }
        return true;
    }

    std::size_t NewSheet(int rows) {
        auto sheet = std::make_unique<Sheet>();
        sheet->rows = rows;
        Sheet* filled = sheet.get();
        sheet->texture = Texture::FromSource(kSheetWidth, rows, Texture::Format::Rgba,
                                             [this, filled](std::span<std::uint8_t> bytes) { Fill(*filled, bytes); });
        sheet->texture->name = folder.filename().string() + " drawn";
        sheets.push_back(std::move(sheet));
        return sheets.size() - 1;
    }

    /// Puts a piece on the first sheet with room, or on a new one.
    Slot Add(int piece, int width, int height) {
        Slot slot{.width = width, .height = height};
        std::size_t index = 0;
        for (; index < sheets.size(); ++index) {
            if (Fit(*sheets[index], width, height, slot.x, slot.y)) break;
        }
        if (index == sheets.size()) {
            const int needed = (height + kRowStep - 1) / kRowStep * kRowStep;
            index = NewSheet(std::max(sheets.empty() ? kFirstSheetRows : kMoreSheetRows, needed));
            Fit(*sheets[index], width, height, slot.x, slot.y);
        }
        slot.sheet = index;
        Sheet& sheet = *sheets[index];
        sheet.pieces.push_back(piece);
        // A sheet that the device or memory holds is given the new piece alone; one that neither holds gets all of
        // its pieces when it is next drawn.
        if (sheet.texture->OnDevice() || sheet.texture->HoldsBytes()) {
            std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
            if (DecodePiece(PieceFile(piece), width, height, rows.data(), width * 4)) {
                sheet.texture->SourceChanged(slot.x, sheet.rows - slot.y - height, width, height, rows);
            } else {
                Missing::Report("sprite piece", PieceFile(piece).string());
            }
        }
        return slot;
    }

    void Fill(const Sheet& sheet, std::span<std::uint8_t> bytes) {
        std::ranges::fill(bytes, std::uint8_t{0});
        const int stride = kSheetWidth * 4;
        for (const int piece : sheet.pieces) {
            const Slot& slot = slots.at(piece);
            const std::size_t bottom = static_cast<std::size_t>(sheet.rows - slot.y - slot.height) * stride;
            if (!DecodePiece(PieceFile(piece), slot.width, slot.height, &bytes[bottom + slot.x * 4], stride)) {
                Log::Error("[Atlas] piece {0} could not be read", PieceFile(piece).string());
            }
        }
    }

    /// Once every few seconds: packs the pieces drawn lately again, in as few rows as they need, when that joins
    /// sheets or gives back enough memory. A sheet added for pieces that found no room is so joined to the others.
    void Review() {
        const double now = Time::Unscaled();
        if (now - reviewed < kReviewSeconds) return;
        reviewed = now;

        std::vector<std::pair<int, Slot>> kept;
        for (const auto& [piece, slot] : slots) {
            if (now - slot.drawn < kKeepSeconds) kept.emplace_back(piece, slot);
        }
        std::ranges::sort(kept, [](const auto& a, const auto& b) {
            return std::tie(b.second.height, b.second.width, a.first) <
                   std::tie(a.second.height, a.second.width, b.first);
        });
        // How many rows the kept pieces take on fresh sheets.
        std::vector<int> rows;
        if (!kept.empty()) {
            Sheet trial{.rows = kMaxSheetRows};
            rows.push_back(0);
            for (const auto& [piece, slot] : kept) {
                int x = 0, y = 0;
                if (!Fit(trial, slot.width, slot.height, x, y)) {
                    trial = Sheet{.rows = kMaxSheetRows};
                    rows.push_back(0);
                    Fit(trial, slot.width, slot.height, x, y);
                }
                rows.back() = trial.UsedRows();
            }
        }
        // Room to grow on the last sheet, so that the next new pieces need no sheet of their own.
        for (int& count : rows) {
            count = std::min(kMaxSheetRows, (count + kMoreSheetRows / 2 + kRowStep - 1) / kRowStep * kRowStep);
        }
        std::size_t wanted = 0;
        for (const int count : rows) wanted += static_cast<std::size_t>(kSheetWidth) * count * 4;
        const bool joins = rows.size() < sheets.size();
        const bool smaller = Bytes() >= wanted + kWorthRepacking;
        if (!joins && !smaller) return;

        std::vector<std::unique_ptr<Sheet>> old;
        old.swap(sheets);
        slots.clear();
        for (const int count : rows) NewSheet(count);
        for (const auto& [piece, slot] : kept) {
            Slot placed = slot;
            std::size_t index = 0;
            while (index < sheets.size() && !Fit(*sheets[index], slot.width, slot.height, placed.x, placed.y)) ++index;
            if (index == sheets.size()) {
                index = NewSheet(kMaxSheetRows);
                Fit(*sheets[index], slot.width, slot.height, placed.x, placed.y);
            }
            placed.sheet = index;
            sheets[index]->pieces.push_back(piece);
            slots.emplace(piece, placed);
        }
        Log::Info("[Atlas] {0}: {1} pieces packed again on {2} sheets, {3} MB", folder.filename().string(), kept.size(),
                  sheets.size(), Bytes() >> 20);
    }

    std::filesystem::path folder;
    std::unordered_map<int, Slot> slots;
    std::vector<std::unique_ptr<Sheet>> sheets;
    int lastFrame = -1;
    double reviewed = 0;
};

/// Every atlas, sprite and page. Pages load when they are first drawn.
class Catalogue {
public:
    struct Page {
        std::string file;  ///< Empty once loading has been tried.
        TexturePtr texture;
        /// For the page that a battle draws, whose sprites each have a piece of their own.
        std::unique_ptr<DrawnPage> drawn;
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
        [[maybe_unused]] static const bool kForgotten = RunState::OnNewRun([this] {
            for (Page& page : pages) {
                if (page.drawn) page.drawn->Forget();
            }
        });
        const std::optional<Json> index = Json::Parse(Resources::Read(kIndexPath).value_or(""));
        if (!index) {
            Missing::Report("resource", kIndexPath);
            return;
        }
        for (const Json& file : (*index)["pages"].Items()) pages.push_back({file.AsText()});
        for (const auto& [name, entry] : (*index)["sprites"].Members()) {
            const Vec4 rect = FourNumbers(entry["rect"]);
            const Vec4 opaque = FourNumbers(entry["opaque"]);
            const std::size_t page = entry["page"].AsUInt64();
            const int piece = entry.Has("piece") ? static_cast<int>(entry["piece"].AsUInt64()) : -1;
            if (piece >= 0 && page < pages.size() && !pages[page].drawn) {
                const std::filesystem::path file = pages[page].file;
                pages[page].drawn = std::make_unique<DrawnPage>(Resources::Folder() / kFolder / file.stem());
            }
            std::vector<Vec2> reach;
            const auto corners = entry["reach"].Items();
            for (std::size_t i = 0; i + 1 < corners.size() && corners.size() % 6 == 0; i += 2) {
                reach.emplace_back(corners[i].AsFloat(), corners[i + 1].AsFloat());
            }
            Add(entry["atlas"].AsText(), {.name = name,
                                          .page = page,
                                          .pixels = {rect.x, rect.y, rect.z, rect.w},
                                          .pixelsPerUnit = entry["scale"].AsFloat(1),
                                          .border = FourNumbers(entry["border"]),
                                          .opaque = {rect.x + opaque.x, rect.y + opaque.y, opaque.z, opaque.w},
                                          .plain = entry["plain"].AsBool(false),
                                          .reach = std::move(reach),
                                          .piece = piece});
        }
    }
};

}  // namespace

namespace {

/// The picture that the sprite is drawn from, and how far its place there lies from its place on its page.
DrawnPage::Spot Locate(const AtlasSprite& sprite) {
    Catalogue::Page& entry = Catalogue::Get().pages.at(sprite.page);
    if (entry.drawn && sprite.piece >= 0) return entry.drawn->Place(sprite.piece, sprite.pixels);
    if (!entry.file.empty()) {
        entry.texture = Texture::LoadPng(Resources::Folder() / kFolder / entry.file);
        if (!entry.texture) Missing::Report("atlas page", entry.file);
        entry.file.clear();
    }
    return {entry.texture.get(), {}};
}

/// Texture coordinates of a rectangle of pixels from the top left.
Rect UvOf(Rect rect, const Texture& texture) {
    const auto width = static_cast<float>(texture.Width());
    const auto height = static_cast<float>(texture.Height());
    return {rect.x / width, 1 - rect.Max().y / height, rect.width / width, rect.height / height};
}

/// Its texture coordinates on the texture where `spot` places it.
Rect UvAt(const AtlasSprite& sprite, const DrawnPage::Spot& spot) {
    const Rect& pixels = sprite.pixels;
    return UvOf({pixels.x + spot.shift.x, pixels.y + spot.shift.y, pixels.width, pixels.height}, *spot.texture);
}

/// The same for the part at which a filtered read finds only opaque pixels.
Rect OpaqueUvAt(const AtlasSprite& sprite, const DrawnPage::Spot& spot) {
    const Rect& pixels = sprite.pixels;
    const Rect& opaque = sprite.opaque;
    if (opaque.IsEmpty()) return {};
    // Linear filtering reads the pixels on either side of a point, so half a pixel in from an edge with more of the
    // sprite beyond it. At the sprite's own edge it reads the gutter, which repeats that edge.
    const auto inset = [](bool atEdge) { return atEdge ? 0.0f : 0.5f; };
    const float left = inset(opaque.x <= pixels.x), top = inset(opaque.y <= pixels.y);
    const float right = inset(opaque.Max().x >= pixels.Max().x), bottom = inset(opaque.Max().y >= pixels.Max().y);
    const Rect inside{opaque.x + spot.shift.x + left, opaque.y + spot.shift.y + top, opaque.width - left - right,
                      opaque.height - top - bottom};
    if (inside.IsEmpty()) return {};
    return UvOf(inside, *spot.texture);
}

}  // namespace

const Texture* AtlasSprite::Page() const {
    return Locate(*this).texture;
}

Rect AtlasSprite::Uv() const {
    return UvAt(*this, Locate(*this));
}

Rect AtlasSprite::OpaqueUv() const {
    if (opaque.IsEmpty()) return {};
    return OpaqueUvAt(*this, Locate(*this));
}

AtlasSprite::Placed AtlasSprite::Place() const {
    const DrawnPage::Spot spot = Locate(*this);
    if (spot.texture == nullptr) return {};
    return {spot.texture, UvAt(*this, spot), OpaqueUvAt(*this, spot)};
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
