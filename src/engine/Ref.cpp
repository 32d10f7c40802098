/*
 * Gives each tracked object the slot and id by which Refs recognise it. A constructor takes the
 * identity reserved for it, as in cloning, or acquires one; the destructor vacates the slot for
 * reuse.
 */
#include "engine/Ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/internal/Lasting.h"
#include "engine/internal/Slots.h"

namespace vorlane {
namespace detail {
namespace {

/// Matches no id, with or without kDestroyedBit.
constexpr std::uint32_t kVacant = ~std::uint32_t{0};

/// Serves empty Refs until the first object is made.
constinit std::uint32_t firstSlot = kVacant;

struct SlotTable {
    std::vector<std::uint32_t> ids{kVacant};
    std::vector<std::uint32_t> vacant;
    std::uint32_t lastId = 0;
    Identity reserved;
};

}  // namespace

constinit std::uint32_t* slotIds = &firstSlot;

Identity AcquireIdentity() {
    SlotTable& table = Lasting<SlotTable>();
    if (table.vacant.empty()) {
        table.vacant.push_back(static_cast<std::uint32_t>(table.ids.size()));
        table.ids.push_back(kVacant);
        // The push may have moved the array, and every Ref check reads through this pointer.
        slotIds = table.ids.data();
    }
    constexpr std::uint32_t kHighestId = kDestroyedBit - 2;
    // Runs from 1 to 0x7FFFFFFE, then back to 1: never 0, the empty id, nor 0x7FFFFFFF, which
    // kVacant becomes once `->` masks off kDestroyedBit.
    table.lastId = table.lastId % kHighestId + 1;

    const Identity identity{table.vacant.back(), table.lastId};
    table.vacant.pop_back();
    slotIds[identity.slot] = identity.id;
    return identity;
}

void ReleaseIdentity(Identity identity) {
    slotIds[identity.slot] = kVacant;
    Lasting<SlotTable>().vacant.push_back(identity.slot);
}

void ReserveForNextObject(Identity identity) {
    Lasting<SlotTable>().reserved = identity;
}

std::string ReadableName(const std::type_info& type) {
    // The demangler's buffer comes from malloc; it is null on failure, and the raw name serves.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return name ? name.get() : type.name();
}

void ThrowDeadRef(const std::type_info& refType, bool empty) {
    throw DeadRefError(ReadableName(refType) + (empty ? " is empty" : " points at a destroyed object"));
}

}  // namespace detail

// The exchange clears the reservation, so objects made later in this one's construction get their
// own identities.
Tracked::Tracked() : identity(std::exchange(Lasting<detail::SlotTable>().reserved, {})) {
    if (identity.id == 0) identity = detail::AcquireIdentity();
}

Tracked::~Tracked() {
    detail::ReleaseIdentity(identity);
}

}  // namespace vorlane
