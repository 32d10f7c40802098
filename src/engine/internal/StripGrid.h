#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlane::detail {

/// Up to 64 boxes on the ground by the strips, along each axis, that they reach, so that a question about a place is
/// asked only of the boxes near it. A strip holds its boxes as the bits of one word, so that they come in their order.
/// A box meets another where their strips meet along both axes, so the boxes near a place are those of its strips along
/// x and of its strips along z, kept for each run of strips. Every box is taken a margin wider than it is, and so is
/// the place asked about, so that a box left out is one that a test of the two boxes' gaps against their reaches, in
/// single precision, finds apart along x or z.
class StripGrid {
public:
    static constexpr std::size_t kMostBoxes = 64;

    /// A box on the ground: its centre and half its size along x and z.
    struct Box {
        float centerX;
        float centerZ;
        float extentX;
        float extentZ;
    };

    /// `boxOf(i)` gives the `i`-th of `count` boxes. With more than `kMostBoxes` the grid holds none.
    template <class BoxOf>
    void Build(std::size_t boxes, BoxOf boxOf) {
        count = boxes;
        everywhere = 0;
        across = 0;
        acrossAsFloat = 0;
        if (count > kMostBoxes) return;
        float minX = INFINITY;
        float minZ = INFINITY;
        float maxX = -INFINITY;
        float maxZ = -INFINITY;
        for (std::size_t i = 0; i < count; ++i) {
            const Box box = boxOf(i);
            if (!Finite(box)) continue;
            minX = std::min(minX, box.centerX - box.extentX);
            maxX = std::max(maxX, box.centerX + box.extentX);
            minZ = std::min(minZ, box.centerZ - box.extentZ);
            maxZ = std::max(maxZ, box.centerZ + box.extentZ);
        }
        // A test's rounding may reach a little past a box's edge: every box is taken a margin wider.
        const float margin =
            kMargin * (1 + std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minZ), std::fabs(maxZ)}));
        originX = minX - margin;
        originZ = minZ - margin;
        const float spanX = maxX - minX + 2 * margin;
        const float spanZ = maxZ - minZ + 2 * margin;
        const bool placed = std::isfinite(spanX) && std::isfinite(spanZ) && spanX > 0 && spanZ > 0;
        across = placed ? kAcross : 1;
        acrossAsFloat = static_cast<float>(across);
        perStripX = placed ? static_cast<float>(across) / spanX : 0;
        perStripZ = placed ? static_cast<float>(across) / spanZ : 0;
        std::array<std::uint64_t, kAcross> stripX{};
        std::array<std::uint64_t, kAcross> stripZ{};
        for (std::size_t i = 0; i < count; ++i) {
            const Box box = boxOf(i);
            const std::uint64_t bit = std::uint64_t{1} << i;
            if (!placed || !Finite(box)) {
                everywhere |= bit;
                continue;
            }
            const std::size_t x0 = Strip(box.centerX - box.extentX - margin, originX, perStripX);
            const std::size_t x1 = Strip(box.centerX + box.extentX + margin, originX, perStripX);
            const std::size_t z0 = Strip(box.centerZ - box.extentZ - margin, originZ, perStripZ);
            const std::size_t z1 = Strip(box.centerZ + box.extentZ + margin, originZ, perStripZ);
            for (std::size_t x = x0; x <= x1; ++x) stripX[x] |= bit;
            for (std::size_t z = z0; z <= z1; ++z) stripZ[z] |= bit;
        }
        for (std::size_t first = 0; first < across; ++first) {
            std::uint64_t alongX = 0;
            std::uint64_t alongZ = 0;
            for (std::size_t last = first; last < across; ++last) {
                alongX |= stripX[last];
                alongZ |= stripZ[last];
                runsX[first * kAcross + last] = alongX;
                runsZ[first * kAcross + last] = alongZ;
            }
        }
    }

    /// Whether the boxes are held by the grid, or too many.
    bool Holds() const { return count <= kMostBoxes; }

    /// Every box, as bits.
    std::uint64_t All() const { return count == kMostBoxes ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1; }

    /// The boxes that may come within `reachX` of x and `reachZ` of z, as bits; all where the place or a reach is not a
    /// number.
    [[gnu::always_inline]] std::uint64_t Near(float x, float z, float reachX, float reachZ) const {
        // The place's own rounding, as the boxes'.
        const float rounding =
            kMargin * (1 + std::fabs(x) + std::fabs(z) + std::max(std::fabs(reachX), std::fabs(reachZ)));
        const float widerX = reachX + rounding;
        const float widerZ = reachZ + rounding;
        if (!std::isfinite(widerX) || !std::isfinite(widerZ)) return All();
        const std::size_t x0 = Strip(x - widerX, originX, perStripX);
        const std::size_t x1 = Strip(x + widerX, originX, perStripX);
        const std::size_t z0 = Strip(z - widerZ, originZ, perStripZ);
        const std::size_t z1 = Strip(z + widerZ, originZ, perStripZ);
        return everywhere | (runsX[x0 * kAcross + x1] & runsZ[z0 * kAcross + z1]);
    }

private:
    static constexpr std::size_t kAcross = 16;
    static constexpr float kMargin = 1e-4F;

    static bool Finite(const Box& box) {
        return std::isfinite(box.centerX) && std::isfinite(box.centerZ) && std::isfinite(box.extentX) &&
               std::isfinite(box.extentZ);
    }

    /// The strip along one axis that holds `at`, held to the grid: no box reaches past its edge.
    std::size_t Strip(float at, float origin, float perStrip) const {
        const float place = (at - origin) * perStrip;
        if (!(place > 0)) return 0;
        // Through a whole number of the processor's own width, which the place, from 0 to `across`, fits.
        return std::min(static_cast<std::size_t>(static_cast<int>(std::min(place, acrossAsFloat))), across - 1);
    }

    std::size_t count = 0;
    std::size_t across = 0;
    /// `across`, as the places are held to it.
    float acrossAsFloat = 0;
    float originX = 0;
    float originZ = 0;
    float perStripX = 0;
    float perStripZ = 0;
    /// The boxes of the strips from `first` to `last`, at `first * kAcross + last`.
    std::array<std::uint64_t, kAcross * kAcross> runsX{};
    std::array<std::uint64_t, kAcross * kAcross> runsZ{};
    std::uint64_t everywhere = 0;
};

}  // namespace vorlane::detail
