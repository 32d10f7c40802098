/*
 * Sets the price rows of socket removal to 0 while a remotely configured time window is open, and
 * gives the amounts back once it closes. Values of the remote document reach Apply, which stores
 * the window and runs Tick; Tick asks Open and then zeroes or restores the rows. All steps share
 * one state, and the first call of Open or EnsureSubscribed subscribes.
 */
#include "game/content/crafting/UnsocketFreeGate.h"

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "arcade/TuningShapes.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

struct State {
    bool _enabled = false;
    std::int64_t _startMs = 0;
    std::int64_t _endMs = 0;
    bool subscribed = false;
    /// Each removal price's own amount, from before the window set it to 0.
    std::map<std::string, int> _orig;
    std::vector<std::string> _targets;
    // The row count that _targets was built from; -1 matches no table size, so the first call
    // builds the list.
    std::ptrdiff_t _targetsFor = -1;
    bool _applied = false;
};

State state;
const bool kKept = RunState::Keep(state);

/// The removal price rows; none while the price table is not loaded.
const std::vector<std::string>& Targets() {
    auto& rows = Tables::InGamePrice::data();
    const auto count = static_cast<std::ptrdiff_t>(rows.size());
    if (count != state._targetsFor) {
        state._targets.clear();
        for (const Tables::InGamePrice& row : rows) {
            for (const char* prefix : UnsocketFreeGate::PREFIX) {
                if (row.key.starts_with(prefix)) {
                    state._targets.push_back(row.key);
                    break;
                }
            }
        }
        state._targetsFor = count;
    }
    return state._targets;
}

void ZeroAll() {
    const auto& targets = Targets();
    if (targets.empty()) return;
    for (const std::string& key : targets) {
        Tables::InGamePrice* row = Tables::InGamePrice::Get(key);
        // Skipping rows already at 0 keeps a later tick from saving 0 as the amount: a row at 500
        // is saved once as 500, then passed over.
        if (!row || row->demandGoodsQty == 0) continue;
        state._orig[key] = row->demandGoodsQty;
        row->SetQtyOverride(0);
    }
    state._applied = true;
}

void RestoreAll() {
    for (const auto& [key, qty] : state._orig) {
        Tables::InGamePrice* row = Tables::InGamePrice::Get(key);
        // A row that no longer reads 0 has been given another amount since, and keeps it.
        if (row && row->demandGoodsQty == 0) row->SetQtyOverride(qty);
    }
    state._applied = false;
}

}  // namespace

void UnsocketFreeGate::EnsureSubscribed() {
    if (state.subscribed) return;
    // Set before Follow, because Apply leads back here through Tick and Open and must not
    // subscribe again.
    state.subscribed = true;
    RemoteDocument::Follow(PATH, Apply, {.retrySeconds = RETRY_SEC});
}

void UnsocketFreeGate::Apply(const Json& node) {
    // The console checks an edit by the same reader.
    const UnsocketFreeTuning tuning = ReadUnsocketFree(node);
    state._enabled = tuning.enabled;
    state._startMs = tuning.startMs;
    state._endMs = tuning.endMs;
    Tick();
}

bool UnsocketFreeGate::Open() {
    EnsureSubscribed();
    if (!state._enabled) return false;
    const std::int64_t now = ServerClock::UtcNowMs();
    // The start is inclusive and the end exclusive, and a bound below 1 is no bound: with start 0
    // and end 5000, the window is open at 4999 and closed at 5000.
    return (state._startMs < 1 || now >= state._startMs) && (state._endMs < 1 || now < state._endMs);
}

void UnsocketFreeGate::Tick() {
    try {
        if (Open()) {
            // Repeated at each tick while open, so price rows that load late are zeroed too.
            ZeroAll();
        } else if (state._applied) {
            RestoreAll();
        }
    } catch (const std::exception&) {
        // Tried again at the next tick.
    }
}

}  // namespace vorlane
