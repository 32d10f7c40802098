#include "engine/render/LayerTiles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace vorlane {
namespace {

using Vertex = DrawList2D::PackedVertex;

constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ULL;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + kMultiplier + (hash << 6) + (hash >> 2);
    hash *= 0xbf58476d1ce4e5b9ULL;
    return hash ^ (hash >> 31);
}

std::uint64_t HashBytes(std::uint64_t hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t at = 0;
    // Four words at a time, each in a lane of its own, so that the processor multiplies them side by side rather than
    // one after another; the lanes join the hash at the end.
    constexpr std::uint64_t kLaneMultiplier = 0xff51afd7ed558ccdULL;
    if (size >= 32) {
        std::array<std::uint64_t, 4> lanes{hash, hash + kMultiplier, hash ^ kLaneMultiplier, ~hash};
        for (; at + 32 <= size; at += 32) {
            for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
                std::uint64_t word = 0;
                std::memcpy(&word, bytes + at + 8 * lane, 8);
                std::uint64_t& value = lanes[lane];
                value = (value ^ word) * kLaneMultiplier;
                value ^= value >> 32;
            }
        }
        for (const std::uint64_t lane : lanes) hash = Mix(hash, lane);
    }
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + at, 8);
        hash = Mix(hash, word);
    }
    std::uint64_t rest = 0;
    std::memcpy(&rest, bytes + at, size - at);
    return Mix(hash, rest);
}

/// What the pixels of a batch's triangles depend on besides their corners.
std::uint64_t HashOfBatch(const DrawList2D::Batch& batch) {
    std::uint64_t hash = Mix(batch.picture ? 1 : batch.glyphs ? 2 : 3, 0);
    for (const Texture* texture : {batch.picture, batch.glyphs}) {
        if (!texture) continue;
        hash = Mix(hash, texture->Stamp());
        hash = Mix(hash, static_cast<std::uint64_t>(texture->filter) << 8 | static_cast<std::uint64_t>(texture->wrap));
        if (texture->filter == Texture::Filter::Mipmapped) {
            hash = Mix(hash, static_cast<std::uint64_t>(Graphics::Settings().mipmapLimit));
        }
    }
    return hash;
}

Box2D BoundsOf(const Vertex* corners) {
    Box2D box{corners[0].corner.position, corners[0].corner.position};
    for (int i = 1; i < 3; ++i) {
        const Vec2 at = corners[i].corner.position;
        box.min = {std::min(box.min.x, at.x), std::min(box.min.y, at.y)};
        box.max = {std::max(box.max.x, at.x), std::max(box.max.y, at.y)};
    }
    return box;
}

/// The bounds of the triangle whose corners `indices` names from `first` on, as `BoundsOf` finds them.
Box2D PositionBounds(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, std::uint32_t first) {
    const Vec2 a = vertices[indices[first]].corner.position;
    const Vec2 b = vertices[indices[first + 1]].corner.position;
    const Vec2 c = vertices[indices[first + 2]].corner.position;
    Box2D box{a, a};
    for (const Vec2 at : {b, c}) {
        box.min = {std::min(box.min.x, at.x), std::min(box.min.y, at.y)};
        box.max = {std::max(box.max.x, at.x), std::max(box.max.y, at.y)};
    }
    return box;
}

bool Inside(const Box2D& inner, const Box2D& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

bool Overlap(const Box2D& a, const Box2D& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

/// Whether the triangle may cover a pixel of `box`: false only where all of the box's corners lie beyond one of its
/// edges, by more than the device's rounding of the corners can move the edge.
bool TriangleMeets(Vec2 a, Vec2 b, Vec2 c, const Box2D& box) {
    // Which way round the corners run.
    const float turn = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (turn == 0) return true;
    const float sign = turn > 0 ? 1.0f : -1.0f;
    const std::array<Vec2, 4> corners{box.min, Vec2(box.max.x, box.min.y), box.max, Vec2(box.min.x, box.max.y)};
    for (const auto& [from, to] : {std::pair(a, b), std::pair(b, c), std::pair(c, a)}) {
        const Vec2 edge = to - from;
        // A margin of a tenth of a pixel along the edge's normal.
        const float margin = 0.1f * (std::abs(edge.x) + std::abs(edge.y));
        const bool beyond = std::ranges::all_of(corners, [&](Vec2 corner) {
            return sign * (edge.x * (corner.y - from.y) - edge.y * (corner.x - from.x)) < -margin;
        });
        if (beyond) return false;
    }
    return true;
}

}  // namespace

void LayerTiles::Update(const DrawList2D& list, int newWidth, int newHeight, std::size_t batchCount,
                        std::size_t splitAt, bool plainTiles) {
    const int columns = (std::max(newWidth, 1) + kTile - 1) / kTile;
    const int rows = (std::max(newHeight, 1) + kTile - 1) / kTile;
    if (newWidth != width || newHeight != height) fingerprints.clear();
    width = newWidth;
    height = newHeight;
    next.assign(static_cast<std::size_t>(columns) * rows, 0);
    reached.assign(next.size(), 0);
    const int heldColumns = (std::max(newWidth, 1) + kHeldCell - 1) / kHeldCell;
    const int heldRows = (std::max(newHeight, 1) + kHeldCell - 1) / kHeldCell;
    reachedCells.assign(static_cast<std::size_t>(heldColumns) * heldRows, 0);
    reachCount.assign(next.size(), 0);
    reachedBy.resize(kMostPlainTriangles * next.size());
    plainAllowed = plainTiles;
    prints.clear();

    const auto vertices = list.Vertices();
    const auto indices = list.Indices();
    const auto kept = list.Batches().first(std::min(batchCount, list.Batches().size()));
    for (const DrawList2D::Batch& batch : kept) {
        const std::uint64_t ofBatch = HashOfBatch(batch);
        const std::uint32_t end = batch.firstIndex + batch.indexCount - batch.overCount;
        for (std::uint32_t i = batch.firstIndex; i + 2 < end; i += 3) {
            const std::array<Vertex, 3> corners{vertices[indices[i]], vertices[indices[i + 1]],
                                                vertices[indices[i + 2]]};
            const std::uint64_t hash = HashBytes(ofBatch, corners.data(), sizeof corners);
            const Box2D box = BoundsOf(corners.data());
            if (box.max.x < 0 || box.max.y < 0 || box.min.x > static_cast<float>(width) ||
                box.min.y > static_cast<float>(height)) {
                continue;
            }
            prints.push_back({hash, box, i});
            // Every cell that the bounds reach, which holds all that the triangle may paint, and the tiles of those.
            const int first = std::clamp(static_cast<int>(std::floor(box.min.x / kHeldCell)), 0, heldColumns - 1);
            const int last = std::clamp(static_cast<int>(std::floor(box.max.x / kHeldCell)), 0, heldColumns - 1);
            const int low = std::clamp(static_cast<int>(std::floor(box.min.y / kHeldCell)), 0, heldRows - 1);
            const int high = std::clamp(static_cast<int>(std::floor(box.max.y / kHeldCell)), 0, heldRows - 1);
            for (int row = low; row <= high; ++row) {
                std::fill_n(reachedCells.begin() + static_cast<std::ptrdiff_t>(row) * heldColumns + first,
                            last - first + 1, 1);
            }
            constexpr int kCellsATile = kTile / kHeldCell;
            const int left = first / kCellsATile, right = last / kCellsATile;
            const int bottom = low / kCellsATile, top = high / kCellsATile;
            for (int row = bottom; row <= top; ++row) {
                for (int column = left; column <= right; ++column) {
                    const std::size_t at = static_cast<std::size_t>(row) * columns + column;
                    next[at] = Mix(next[at], hash);
                    reached[at] = 1;
                    std::uint8_t& count = reachCount[at];
                    if (count < kMostPlainTriangles) reachedBy[kMostPlainTriangles * at + count] = i;
                    count = std::min<std::uint8_t>(count + 1, kMostPlainTriangles + 1);
                }
            }
        }
    }
    // Whole cells only, within the screen.
    list.OpaqueParts(kept.size(), opaque);
    std::erase_if(opaque, [&](DrawList2D::OpaquePart& part) {
        const auto inward = [](float at, float lowest, float highest, bool up) {
            const float cell = up ? std::ceil(at / kCell) : std::floor(at / kCell);
            return std::clamp(cell * kCell, lowest, highest);
        };
        const auto wide = static_cast<float>(width), high = static_cast<float>(height);
        part.box = {{inward(part.box.min.x, 0, wide, true), inward(part.box.min.y, 0, high, true)},
                    {inward(part.box.max.x, 0, wide, false), inward(part.box.max.y, 0, high, false)}};
        return !(part.box.min.x < part.box.max.x && part.box.min.y < part.box.max.y);
    });
    FindPlain(list, columns, rows);
    FindChanged(columns);
    forgotten.clear();
    FindHeld(columns);
    fingerprints.swap(next);
    lastPrints.swap(prints);
    lastOpaque.swap(opaque);
    PickWithinChanged(list, kept, splitAt);
}

void LayerTiles::ForgetWithin(std::span<const Box2D> boxes) {
    if (boxes.empty() || width <= 0 || height <= 0) return;
    const int columns = (width + kCell - 1) / kCell;
    const int rows = (height + kCell - 1) / kCell;
    forgotten.resize(static_cast<std::size_t>(columns) * rows, 0);
    for (const Box2D& box : boxes) {
        const int left = std::clamp(static_cast<int>(std::floor(box.min.x / kCell)), 0, columns);
        const int right = std::clamp(static_cast<int>(std::ceil(box.max.x / kCell)), left, columns);
        const int bottom = std::clamp(static_cast<int>(std::floor(box.min.y / kCell)), 0, rows);
        const int top = std::clamp(static_cast<int>(std::ceil(box.max.y / kCell)), bottom, rows);
        for (int row = bottom; row < top; ++row) {
            std::fill_n(forgotten.begin() + static_cast<std::ptrdiff_t>(row) * columns + left, right - left,
                        std::uint8_t{1});
        }
    }
}

void LayerTiles::MarkUnpaired() {
    constexpr std::uint32_t kNone = UINT32_MAX;
    const auto count = static_cast<std::uint32_t>(lastPrints.size());
    std::size_t capacity = 16;
    while (capacity < 2 * static_cast<std::size_t>(count)) capacity *= 2;
    // Each slot keeps the first of its hash's indices, to find it by, and the first of them not passed yet.
    slots.assign(2 * capacity, kNone);
    sameHash.assign(count, kNone);
    const auto slotOf = [&](std::uint64_t hash) {
        std::size_t slot = (hash ^ (hash >> 29)) & (capacity - 1);
        while (slots[2 * slot] != kNone && lastPrints[slots[2 * slot]].hash != hash) slot = (slot + 1) & (capacity - 1);
        return slot;
    };
    // Added from the last, so that each hash's indices run in order.
    for (std::uint32_t i = count; i-- > 0;) {
        const std::size_t slot = slotOf(lastPrints[i].hash);
        sameHash[i] = slots[2 * slot];
        slots[2 * slot] = slots[2 * slot + 1] = i;
    }
    paired.assign(count, false);
    std::uint32_t after = 0;
    for (const Print& print : prints) {
        const std::size_t slot = slotOf(print.hash);
        std::uint32_t& cursor = slots[2 * slot + 1];
        while (cursor != kNone && cursor < after) cursor = sameHash[cursor];
        if (slots[2 * slot] == kNone || cursor == kNone) {
            Mark(print.bounds, print.at, opaque);
            continue;
        }
        paired[cursor] = true;
        after = cursor + 1;
        cursor = sameHash[cursor];
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!paired[i]) Mark(lastPrints[i].bounds, lastPrints[i].at, lastOpaque);
    }
}

void LayerTiles::Mark(const Box2D& bounds, std::uint32_t at, std::span<const DrawList2D::OpaquePart> over) {
    const int left = std::clamp(static_cast<int>(std::floor(bounds.min.x / kCell)), 0, cellColumns - 1);
    const int right = std::clamp(static_cast<int>(std::floor(bounds.max.x / kCell)), 0, cellColumns - 1);
    const int bottom = std::clamp(static_cast<int>(std::floor(bounds.min.y / kCell)), 0, cellRows - 1);
    const int top = std::clamp(static_cast<int>(std::floor(bounds.max.y / kCell)), 0, cellRows - 1);
    // A cell that a later opaque part paints whole shows that part and what lies over it, whatever lies under it. Each
    // frame's list and the cells that it holds agree (the other frame's partner of each of its shapes paints the same
    // pixels, and what is not paired marks its own cells), so the cell shows the same in both.
    for (int row = bottom; row <= top; ++row) {
        spared.clear();
        const auto low = static_cast<float>(row * kCell);
        for (const DrawList2D::OpaquePart& part : over) {
            if (part.firstIndex <= at || part.box.min.y > low || part.box.max.y < low + kCell) continue;
            const int from = std::max(static_cast<int>(part.box.min.x) / kCell, left);
            const int to = std::min(static_cast<int>(part.box.max.x) / kCell - 1, right);
            if (from <= to) spared.emplace_back(from, to);
        }
        std::ranges::sort(spared);
        const auto first = marked.begin() + static_cast<std::ptrdiff_t>(row) * cellColumns;
        int column = left;
        for (const auto& [from, to] : spared) {
            if (from > column) std::fill(first + column, first + from, std::uint8_t{1});
            column = std::max(column, to + 1);
        }
        if (column <= right) std::fill(first + column, first + right + 1, std::uint8_t{1});
    }
}

void LayerTiles::FindChanged(int columns) {
    changed.clear();
    const bool all = fingerprints.size() != next.size();
    cellColumns = (std::max(width, 1) + kCell - 1) / kCell;
    cellRows = (std::max(height, 1) + kCell - 1) / kCell;
    marked.assign(static_cast<std::size_t>(cellColumns) * cellRows, 0);
    if (!all && fingerprints != next) MarkUnpaired();
    // A cell changes where its tile's fingerprint did and a triangle without a partner meets it: either alone shows
    // that it holds the same pixels.
    constexpr int kCellsATile = kTile / kCell;
    const auto differs = [&](int row, int column) {
        if (all) return true;
        const std::size_t tile = static_cast<std::size_t>(row / kCellsATile) * columns + column / kCellsATile;
        return fingerprints[tile] != next[tile] && marked[static_cast<std::size_t>(row) * cellColumns + column] != 0;
    };
    // Cells that the layer no longer holds and that did not change go in rectangles of their own after the others.
    const bool someForgotten = !all && forgotten.size() == marked.size();
    const auto forgottenAlone = [&](int row, int column) {
        return forgotten[static_cast<std::size_t>(row) * cellColumns + column] != 0 && !differs(row, column);
    };
    // Runs of changed cells along each row, each joined with the run of the same span in the row below.
    const auto collect = [&](auto&& counts) {
        std::vector<std::size_t> open;
        std::vector<std::size_t> stillOpen;
        for (int row = 0; row < cellRows; ++row) {
            stillOpen.clear();
            for (int column = 0; column < cellColumns;) {
                if (!counts(row, column)) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < cellColumns && counts(row, column)) ++column;
                const Box2D run{{static_cast<float>(first * kCell), static_cast<float>(row * kCell)},
                                {static_cast<float>(std::min(column * kCell, width)),
                                 static_cast<float>(std::min((row + 1) * kCell, height))}};
                const auto below = std::ranges::find_if(open, [&](std::size_t index) {
                    return changed[index].min.x == run.min.x && changed[index].max.x == run.max.x;
                });
                if (below != open.end()) {
                    changed[*below].max.y = run.max.y;
                    stillOpen.push_back(*below);
                } else {
                    stillOpen.push_back(changed.size());
                    changed.push_back(run);
                }
            }
            open.swap(stillOpen);
        }
    };
    collect(differs);
    if (someForgotten) collect(forgottenAlone);
    JoinNear();
}

namespace {

/// What a device that stores 256 levels a channel holds where it blends a plain colour, multiplied by its alpha, over
/// what it holds there: the colour's channels rounded to the nearest level (r * a / 255 never lies half way), then what
/// it held times the alpha's complement, as a software device multiplies levels.
Color32 BlendedLevels(Color32 held, Color32 color) {
    const auto times = [](int level, int alpha) {
        const int product = level * alpha;
        return (product + (product >> 8) + 0x80) >> 8;
    };
    const auto channel = [&](std::uint8_t under, std::uint8_t value) {
        return static_cast<std::uint8_t>(std::min((value * color.a + 127) / 255 + times(under, 255 - color.a), 255));
    };
    return {channel(held.r, color.r), channel(held.g, color.g), channel(held.b, color.b),
            static_cast<std::uint8_t>(std::min(color.a + times(held.a, 255 - color.a), 255))};
}

}  // namespace

void LayerTiles::FindPlain(const DrawList2D& list, int columns, int rows) {
    plainLevels.reset();
    if (!plainAllowed) return;
    const auto vertices = list.Vertices();
    const auto indices = list.Indices();
    constexpr std::array<float, 4> kPlain{-1, 0, 0, 1};
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const std::size_t at = static_cast<std::size_t>(row) * columns + column;
            const int count = reachCount[at];
            if (count == 0 || count > kMostPlainTriangles || count % 2 != 0) continue;
            const Box2D tile{{static_cast<float>(column * kTile), static_cast<float>(row * kTile)},
                             {static_cast<float>(std::min((column + 1) * kTile, width)),
                              static_cast<float>(std::min((row + 1) * kTile, height))}};
            // Each two triangles in painting order the two halves of one upright rectangle of one colour over all of
            // the tile: the levels that they leave in the layer are the same in every pixel of it.
            Color32 levels(0, 0, 0, 0);
            bool alike = true;
            for (int pair = 0; pair < count && alike; pair += 2) {
                std::array<std::array<Vertex, 3>, 2> halves;
                for (int half = 0; half < 2; ++half) {
                    const std::uint32_t first = reachedBy[kMostPlainTriangles * at + pair + half];
                    halves[half] = {vertices[indices[first]], vertices[indices[first + 1]],
                                    vertices[indices[first + 2]]};
                }
                // Every corner plain, of the same colour: a plain corner reads no texture in any batch.
                const Color32 color = halves[0][0].corner.color;
                for (const auto& triangle : halves) {
                    for (const Vertex& corner : triangle) {
                        if (corner.style != kPlain || corner.corner.color != color) alike = false;
                    }
                }
                const Box2D box = BoundsOf(halves[0].data());
                const Box2D other = BoundsOf(halves[1].data());
                if (!alike || box.min != other.min || box.max != other.max || !Inside(tile, box)) {
                    alike = false;
                    break;
                }
                // Each corner of the rectangle by its bit: 1 for the right, 2 for the top. Each triangle has three of
                // them, and the two leave out corners across from each other, so that they meet along a diagonal.
                const auto leftOut = [&](const std::array<Vertex, 3>& triangle) {
                    unsigned seen = 0;
                    for (const Vertex& vertex : triangle) {
                        const Vec2 p = vertex.corner.position;
                        if ((p.x != box.min.x && p.x != box.max.x) || (p.y != box.min.y && p.y != box.max.y)) return -1;
                        seen |= 1U << ((p.x == box.max.x ? 1 : 0) | (p.y == box.max.y ? 2 : 0));
                    }
                    if (std::popcount(seen) != 3) return -1;
                    return std::countr_zero(~seen & 0xFU);
                };
                const int a = leftOut(halves[0]);
                const int b = leftOut(halves[1]);
                if (a < 0 || b < 0 || (a ^ b) != 3) {
                    alike = false;
                    break;
                }
                levels = BlendedLevels(levels, color);
            }
            if (!alike) continue;
            if (!plainLevels) plainLevels = levels;
            if (*plainLevels != levels) continue;
            reached[at] = 2;
        }
    }
}

void JoinCellRuns(std::span<const std::uint8_t> kinds, int columns, int cell, int width, int height,
                  std::span<std::vector<Box2D>* const> lists) {
    const int rows = columns > 0 ? static_cast<int>(kinds.size()) / columns : 0;
    // The runs that the row below left open, each by its kind and its place in that kind's list.
    std::vector<std::pair<std::uint8_t, std::size_t>> open;
    std::vector<std::pair<std::uint8_t, std::size_t>> stillOpen;
    for (int row = 0; row < rows; ++row) {
        stillOpen.clear();
        const std::uint8_t* kindsOfRow = kinds.data() + static_cast<std::size_t>(row) * columns;
        for (int column = 0; column < columns;) {
            const std::uint8_t kind = kindsOfRow[column];
            const int first = column;
            while (column < columns && kindsOfRow[column] == kind) ++column;
            if (kind >= lists.size() || lists[kind] == nullptr) continue;
            std::vector<Box2D>& into = *lists[kind];
            const Box2D run{{static_cast<float>(first * cell), static_cast<float>(row * cell)},
                            {static_cast<float>(std::min(column * cell, width)),
                             static_cast<float>(std::min((row + 1) * cell, height))}};
            const auto below = std::ranges::find_if(open, [&](const auto& entry) {
                if (entry.first != kind) return false;
                const Box2D& box = into[entry.second];
                return box.min.x == run.min.x && box.max.x == run.max.x;
            });
            if (below != open.end()) {
                into[below->second].max.y = run.max.y;
                stillOpen.push_back(*below);
            } else {
                stillOpen.emplace_back(kind, into.size());
                into.push_back(run);
            }
        }
        open.swap(stillOpen);
    }
}

void LayerTiles::FindHeld(int columns) {
    held.clear();
    bare.clear();
    plain.clear();
    // A plain tile is laid whole, whatever its cells.
    constexpr int kCellsATile = kTile / kHeldCell;
    const int heldColumns = (std::max(width, 1) + kHeldCell - 1) / kHeldCell;
    const auto heldRows = static_cast<int>(reachedCells.size()) / std::max(heldColumns, 1);
    for (int row = 0; row < heldRows; ++row) {
        for (int column = 0; column < heldColumns; ++column) {
            const std::size_t tile = static_cast<std::size_t>(row / kCellsATile) * columns + column / kCellsATile;
            if (reached[tile] == 2) reachedCells[static_cast<std::size_t>(row) * heldColumns + column] = 2;
        }
    }
    const std::array<std::vector<Box2D>*, 3> lists{&bare, &held, &plain};
    JoinCellRuns(reachedCells, heldColumns, kHeldCell, width, height, lists);
}

void LayerTiles::JoinNear() {
    const auto bounds = [](const Box2D& a, const Box2D& b) {
        return Box2D{Vec2(std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)),
                     Vec2(std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y))};
    };
    const auto area = [](const Box2D& box) { return (box.max.x - box.min.x) * (box.max.y - box.min.y); };
    constexpr float kJoined = static_cast<float>(kJoinedCells * kCell * kCell);
    // Each rectangle in the order found joins the one that it adds the fewest cells to, where that costs less than a
    // rectangle of its own; one that then overlaps others takes them in too, so that none overlap.
    std::vector<Box2D> joined;
    joined.reserve(changed.size());
    for (const Box2D& box : changed) {
        std::size_t best = joined.size();
        float least = kJoined;
        for (std::size_t i = 0; i < joined.size(); ++i) {
            const float added = area(bounds(joined[i], box)) - area(joined[i]) - area(box);
            if (added <= least) {
                least = added;
                best = i;
            }
        }
        if (best == joined.size()) {
            joined.push_back(box);
        } else {
            joined[best] = bounds(joined[best], box);
        }
        for (std::size_t at = best == joined.size() ? joined.size() - 1 : best;;) {
            const auto other = std::ranges::find_if(
                joined, [&](const Box2D& near) { return &near != &joined[at] && Overlap(near, joined[at]); });
            if (other == joined.end()) break;
            const auto index = static_cast<std::size_t>(other - joined.begin());
            joined[at] = bounds(joined[at], *other);
            joined.erase(other);
            if (index < at) --at;
        }
    }
    changed.swap(joined);
}

void LayerTiles::PickWithinChanged(const DrawList2D& list, std::span<const DrawList2D::Batch> kept,
                                   std::size_t splitAt) {
    vertices.clear();
    indices.clear();
    batches.clear();
    scissors.clear();
    split = 0;
    splitOwn = 0;
    if (changed.empty()) return;

    const Vec2 size(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
    for (const Box2D& box : changed) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        for (const Vec2 at : {box.min, Vec2(box.max.x, box.min.y), box.max, Vec2(box.min.x, box.max.y)}) {
            vertices.push_back({.corner = {at, {at.x / size.x, at.y / size.y}, Color32(0, 0, 0, 0)},
                                .outlineColor = {},
                                .style = {-1, 0, 0, 1}});
        }
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    DrawList2D::Batch clear;
    clear.indexCount = static_cast<std::uint32_t>(indices.size());
    batches.push_back(clear);
    scissors.push_back({{0, 0}, size});

    // The tiles that a changed rectangle reaches: a shape whose bounds reach none of them meets no rectangle, and most
    // of the list's shapes lie where nothing changed.
    const int tileColumns = (std::max(width, 1) + kTile - 1) / kTile;
    const int tileRows = (std::max(height, 1) + kTile - 1) / kTile;
    changedTiles.assign(static_cast<std::size_t>(tileColumns) * tileRows, 0);
    for (const Box2D& box : changed) {
        // Whole cells within the screen: the last pixel that a rectangle holds lies one before its edge.
        const int left = static_cast<int>(box.min.x) / kTile;
        const int right = (static_cast<int>(box.max.x) - 1) / kTile;
        const int bottom = static_cast<int>(box.min.y) / kTile;
        const int top = (static_cast<int>(box.max.y) - 1) / kTile;
        for (int row = bottom; row <= top; ++row) {
            std::fill_n(changedTiles.begin() + static_cast<std::ptrdiff_t>(row) * tileColumns + left, right - left + 1,
                        std::uint8_t{1});
        }
    }
    const auto tileOf = [](float at, int count) {
        return std::clamp(static_cast<int>(std::floor(at / kTile)), 0, count - 1);
    };
    const Box2D screen{{0, 0}, {static_cast<float>(width), static_cast<float>(height)}};
    const auto reachesChanged = [&](const Box2D& bounds) {
        if (!Overlap(bounds, screen)) return false;
        const int left = tileOf(bounds.min.x, tileColumns);
        const int right = tileOf(bounds.max.x, tileColumns);
        for (int row = tileOf(bounds.min.y, tileRows), top = tileOf(bounds.max.y, tileRows); row <= top; ++row) {
            const auto first = changedTiles.begin() + static_cast<std::ptrdiff_t>(row) * tileColumns;
            if (std::any_of(first + left, first + right + 1, [](std::uint8_t tile) { return tile != 0; })) return true;
        }
        return false;
    };

    // The shapes that may meet a changed rectangle, batch by batch. A quad's two halves, which the device may draw as
    // one rectangle, stay together, as the list hands them on.
    const auto from = list.Vertices();
    const auto fromIndices = list.Indices();
    const auto at = [&](std::uint32_t index) { return from[fromIndices[index]].corner.position; };
    shapes.clear();
    batchShapes.clear();
    for (const DrawList2D::Batch& batch : kept) {
        batchShapes.push_back(static_cast<std::uint32_t>(shapes.size()));
        const std::uint32_t end = batch.firstIndex + batch.indexCount - batch.overCount;
        for (std::uint32_t i = batch.firstIndex; i + 2 < end;) {
            const bool pair = i + 5 < end && at(i) == at(i + 3) && at(i + 2) == at(i + 4);
            const std::uint32_t count = pair ? 6 : 3;
            Box2D bounds = PositionBounds(from, fromIndices, i);
            if (pair) {
                const Box2D other = PositionBounds(from, fromIndices, i + 3);
                bounds = {{std::min(bounds.min.x, other.min.x), std::min(bounds.min.y, other.min.y)},
                          {std::max(bounds.max.x, other.max.x), std::max(bounds.max.y, other.max.y)}};
            }
            if (reachesChanged(bounds)) shapes.push_back({i, count, bounds});
            i += count;
        }
    }
    batchShapes.push_back(static_cast<std::uint32_t>(shapes.size()));

    const auto drawsAlike = [](const DrawList2D::Batch& a, const DrawList2D::Batch& b) {
        return a.picture == b.picture && a.glyphs == b.glyphs && (a.grey == b.grey || a.glyphs == nullptr);
    };
    // The shapes of the batch `source` that meet the rectangle `index`, as a batch of their own to draw within it, or
    // added to the last one where `joins` and they draw alike.
    const auto pick = [&](std::size_t source, std::uint32_t index, bool joins) {
        const Box2D& box = changed[index];
        DrawList2D::Batch cut = kept[source];
        cut.firstIndex = static_cast<std::uint32_t>(indices.size());
        cut.overCount = 0;
        for (std::uint32_t shape = batchShapes[source]; shape < batchShapes[source + 1]; ++shape) {
            const Shape& one = shapes[shape];
            if (!Overlap(one.bounds, box)) continue;
            const auto meets = [&](std::uint32_t first) {
                return TriangleMeets(at(first), at(first + 1), at(first + 2), box);
            };
            if (!meets(one.at) && (one.count == 3 || !meets(one.at + 3))) continue;
            const auto first = static_cast<std::uint32_t>(vertices.size());
            for (std::uint32_t corner = 0; corner < one.count; ++corner) {
                vertices.push_back(from[fromIndices[one.at + corner]]);
                indices.push_back(first + corner);
            }
        }
        cut.indexCount = static_cast<std::uint32_t>(indices.size()) - cut.firstIndex;
        if (cut.indexCount == 0) return false;
        if (joins && drawsAlike(batches.back(), cut)) {
            // The same shapes in the same order, drawn by the same shader from the same pictures.
            DrawList2D::Batch& last = batches.back();
            last.indexCount += cut.indexCount;
            last.large = last.large || cut.large;
            last.grey = last.grey || cut.grey;
            return true;
        }
        batches.push_back(cut);
        scissors.push_back(box);
        return true;
    };
    // Within each rectangle the batches go in their order; the rectangles lie apart, so the order among them leaves
    // every pixel as it is. The batches before the split come first in every rectangle, and the split's own batch
    // next, so that the layer may be filled before it.
    const std::size_t splitBatch = std::min(splitAt, kept.size());
    const auto paint = [&](std::size_t begin, std::size_t end) {
        for (std::uint32_t index = 0; index < changed.size(); ++index) {
            // Never joined across rectangles, nor to the split's own batch.
            bool joins = false;
            for (std::size_t source = begin; source < end; ++source) joins = pick(source, index, joins) || joins;
        }
    };
    paint(0, splitBatch);
    split = batches.size();
    if (splitBatch == 0) {
        paint(0, kept.size());
    } else if (splitBatch < kept.size()) {
        for (std::uint32_t index = 0; index < changed.size(); ++index) splitOwn += pick(splitBatch, index, false);
        paint(splitBatch + 1, kept.size());
    }
}

}  // namespace vorlane
