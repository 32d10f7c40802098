/*
 * Keeps one process-wide mask of the text columns that the rows hold, and reads a missing column
 * on demand. Lookups test the mask without a lock, while reading a column and installing rows take
 * the same mutex, so the two never overlap. What a load should keep is a separate mask, one for
 * each thread.
 */
#include "game/foundation/tables/TextColumns.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "base/RunState.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/TextTables.h"

namespace vorlane::Tables {

namespace {

struct Held {
    std::mutex guard;
    /// No rows hold every column they have.
    std::atomic<TextColumns::Mask> columns{TextColumns::kEvery};
};

Held& State() {
    static Held held;
    // A new run loads texts of its own.
    [[maybe_unused]] static const bool kKept = RunState::Keep(held.columns);
    return held;
}

thread_local TextColumns::Mask keptByThisLoad = TextColumns::kEvery;

// Finds the field's place by comparing addresses inside a blank row: `Eng` is third in the list,
// so it gives 2 and its bit is 4. `Bit` needs a column that is in that list.
int PositionOf(TextColumns::Column column) {
    static const TextKey probe{};
    const void* wanted = &(probe.*column);
    int position = 0;
    int found = -1;
    probe.VisitJsonFields([&](const auto&... field) {
        ((found = static_cast<const void*>(&field) == wanted ? position : found, ++position), ...);
    });
    return found;
}

}  // namespace

TextColumns::Mask TextColumns::Bit(Column column) {
    return Mask{1} << PositionOf(column);
}

TextColumns::Mask TextColumns::AlwaysKept() {
    return Bit(&TextKey::key) | Bit(&TextKey::Description) | Bit(&TextKey::Eng);
}

bool TextColumns::Holds(Column column) {
    return (State().columns.load(std::memory_order_acquire) & Bit(column)) != 0;
}

void TextColumns::Require(Column column) {
    if (Holds(column)) return;
    Held& held = State();
    const std::scoped_lock lock(held.guard);
    const Mask bit = Bit(column);
    // Another thread may have read the column while this one waited for the lock.
    if ((held.columns.load(std::memory_order_relaxed) & bit) != 0) return;
    DataTableLoader::LoadTextColumn(PositionOf(column));
    // Even when it could not be read: it would fail the same way at every lookup.
    held.columns.fetch_or(bit, std::memory_order_release);
}

void TextColumns::Installing(Mask columns, const std::function<void()>& install) {
    Held& held = State();
    const std::scoped_lock lock(held.guard);
    install();
    // Set after the rows are in place; if `install` throws, the old mask stays.
    held.columns.store(columns, std::memory_order_release);
}

// The replaced mask is remembered, so nested guards unwind to the outer one's choice.
TextColumns::KeepOnly::KeepOnly(Mask keep) : before(std::exchange(keptByThisLoad, keep)) {}

TextColumns::KeepOnly::~KeepOnly() {
    keptByThisLoad = before;
}

TextColumns::Mask TextColumns::KeptByThisLoad() {
    return keptByThisLoad;
}

}  // namespace vorlane::Tables
