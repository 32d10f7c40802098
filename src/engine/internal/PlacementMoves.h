#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlane::detail {

/// The log of the watched nodes whose world placement or layer may have changed, by their slots, in the order of the
/// changes. A node is noted when it goes stale (it or one of its ancestors moved, turned, was scaled or changed
/// parent) and when its layer changes; a stale node is not noted again until something has read its placement. So a
/// cache that read a watched node's placement, and so left it fresh, learns of every later change from the entries
/// that follow. Only the last `kKept` entries are kept: a cache that falls further behind reads everything again.
class PlacementMoves {
public:
    static constexpr std::size_t kKept = 1024;

    /// A slot for a node that starts being watched; the slots of nodes no longer watched are given again.
    std::uint32_t TakeSlot() {
        if (freeSlots.empty()) return slotCount++;
        const std::uint32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    void GiveBack(std::uint32_t slot) { freeSlots.push_back(slot); }
    /// More than any slot given out.
    std::uint32_t SlotCount() const { return slotCount; }

    void Note(std::uint32_t slot) {
        ring[count % kKept] = slot;
        ++count;
    }

    /// How many changes have been noted: where a cache that has just read everything starts.
    std::uint64_t Count() const { return count; }

    /// Calls `moved(slot)` for each change noted since `seen`, and moves `seen` on. False, with nothing called, when
    /// some of them are no longer kept. `moved` may read placements, but must not change any.
    template <class Moved>
    bool Since(std::uint64_t& seen, Moved moved) const {
        const std::uint64_t end = count;
        if (end - seen > kKept) return false;
        for (; seen < end; ++seen) moved(ring[seen % kKept]);
        return true;
    }

private:
    std::array<std::uint32_t, kKept> ring{};
    std::uint64_t count = 0;
    std::uint32_t slotCount = 0;
    std::vector<std::uint32_t> freeSlots;
};

inline PlacementMoves placementMoves;

/// A cache's rows by the watch slots of their nodes, so that a noted slot finds the rows it moves. Several rows may
/// share a node, and so a slot.
class RowsBySlot {
public:
    /// Chains `rows`, each with the watched `node` it was read from, in their order.
    template <class Row>
    void List(const std::vector<Row>& rows) {
        first.assign(placementMoves.SlotCount(), kNone);
        next.resize(rows.size());
        for (std::size_t i = rows.size(); i-- > 0;) {
            std::size_t& head = first[rows[i].node->WatchSlot()];
            next[i] = head;
            head = i;
        }
    }

    /// Calls `visit(index)` for each row on a node of `slot`, in their order.
    template <class Visit>
    void ForEach(std::uint32_t slot, Visit visit) const {
        if (slot >= first.size()) return;
        for (std::size_t i = first[slot]; i != kNone; i = next[i]) visit(i);
    }

private:
    static constexpr std::size_t kNone = SIZE_MAX;
    /// By watch slot, the first row on a node of that slot, or `kNone`.
    std::vector<std::size_t> first;
    /// By row, the next row on a node of the same slot, or `kNone`.
    std::vector<std::size_t> next;
};

}  // namespace vorlane::detail
