/*
 * Counts events by metric and route for one character, in memory, and stores them as JSON text in
 * Preferences. Add and Get reach the record through Load, which swaps it when the character id
 * changes. Add only marks the record dirty and Flush writes it, so counts that were not flushed
 * before a change of character are dropped. Around a restore, CaptureBeforeRestore has to run
 * first, and its text is then handed to MergeAfterRestore.
 */
#include "game/content/smithy/ImmortalStats.h"

#include <algorithm>
#include <optional>

#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "game/app/server/ServerContext.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/foundation/records/ItemRules.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

constexpr int kImmortalPetKey = 209006;
constexpr std::size_t kMaxRouteLength = 32;

using CountsByRoute = OrderedMap<std::string, std::int64_t>;

/// The stored record.
struct Data {
    std::string o;  ///< The character whose counts these are.
    int v = 1;      ///< Format version.
    OrderedMap<std::string, CountsByRoute> c;

    VORLANE_JSON_FIELDS(o, v, c);
};

struct State {
    std::optional<Data> cached;
    bool dirty = false;
    // The route for counts that name none. RouteScope sets it and puts the earlier one back.
    std::string route;
};

State& Current() {
    static State state;
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

bool IsValidRoute(std::string_view route) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    };
    // TOTAL is refused as a route because Add writes that entry itself; an event filed under it
    // would count twice.
    return !route.empty() && route.size() <= kMaxRouteLength && route != ImmortalStats::TOTAL &&
           std::ranges::all_of(route, allowed);
}

/// The stored counts if they are the owner's and can be read, else a new record.
Data StoredOrNew(const std::string& owner) {
    std::optional<Data> stored = FromJsonText<Data>(Preferences::GetString(ImmortalStats::PREF_KEY));
    // One preference key serves all characters, so the next write replaces a record that belongs
    // to someone else.
    return stored && stored->o == owner ? std::move(*stored) : Data{.o = owner};
}

/// The counts of the character being played; null when there is none.
Data* Load() {
    const std::string owner = ServerContext::Cid();
    if (owner.empty()) return nullptr;

    State& state = Current();
    if (!state.cached || state.cached->o != owner) {
        state.cached = StoredOrNew(owner);
        state.dirty = false;
    }
    // Points into the shared state. It must not be kept across Invalidate or a change of
    // character, as both discard the record.
    return &*state.cached;
}

}  // namespace

// An invalid route leaves the surrounding one in force. Scopes can be nested, but must end in
// reverse order, since each restores what it found.
ImmortalStats::RouteScope::RouteScope(std::string_view route) : previous(Current().route) {
    if (IsValidRoute(route)) Current().route = route;
}

ImmortalStats::RouteScope::~RouteScope() {
    Current().route = std::move(previous);
}

void ImmortalStats::Add(std::string_view metric, std::int64_t n, std::string_view route) {
    if (n < 1 || metric.empty()) return;
    Data* data = Load();
    if (!data) return;

    // The caller's route wins, then the one of the open scope, then ETC.
    if (!IsValidRoute(route)) route = Current().route;
    if (route.empty()) route = ETC;

    CountsByRoute& counts = data->c[std::string(metric)];
    // Each event is entered twice. Adding 3 under "promote" raises both TOTAL and "promote" by 3,
    // so the sum can be read without visiting the routes.
    for (const std::string_view name : {std::string_view(TOTAL), route}) {
        std::int64_t& count = counts[std::string(name)];
        count = SaturatingAdd(count, n);
    }
    Current().dirty = true;
}

void ImmortalStats::OnMaterialAdded(int materialKey, std::int64_t n) {
    if (materialKey == EquipAwaken::AWAKEN_FOSSIL_KEY) Add(STONE_GET, n);
}

void ImmortalStats::OnEquipAdded(int itemKey, std::int64_t n) {
    if (EquipAwaken::IsImmortal(itemKey)) Add(EQUIP_GET, n);
}

void ImmortalStats::OnPartyAdded(int partyKey, bool wasOwned, int count) {
    if (count < 1 || !CostumeRevealGate::IsImmortalParty(partyKey)) return;

    const bool isPet = partyKey == kImmortalPetKey;
    if (!wasOwned) Add(isPet ? PET_GET : MERC_GET, 1);
    // The first copy of a new companion counts as the companion itself, the rest as pieces. A
    // count of 5 gives 1 and 4 when it is new, and 5 pieces when it was owned. A single new one
    // passes 0 here, which Add ignores.
    Add(isPet ? PET_PIECE : MERC_PIECE, wasOwned ? count : count - 1);
}

std::int64_t ImmortalStats::Get(std::string_view metric, std::string_view route) {
    const Data* data = Load();
    const CountsByRoute* counts = data ? data->c.Find(std::string(metric)) : nullptr;
    return counts ? counts->ValueOr(std::string(route)) : 0;
}

void ImmortalStats::Flush() {
    State& state = Current();
    if (!state.dirty || !state.cached) return;
    // Counts loaded for an earlier character are thrown away, so that they cannot overwrite the
    // stored record of the present one.
    if (state.cached->o != ServerContext::Cid()) return Invalidate();

    Preferences::SetString(PREF_KEY, ToJsonText(*state.cached));
    state.dirty = false;
}

void ImmortalStats::Invalidate() {
    Current().cached.reset();
    Current().dirty = false;
}

std::string ImmortalStats::CaptureBeforeRestore() {
    // The copy in memory comes first because it can hold counts that Flush has not written yet.
    return Current().cached ? ToJsonText(*Current().cached) : Preferences::GetString(PREF_KEY);
}

void ImmortalStats::MergeAfterRestore(std::string_view localRaw) {
    // The cached record dates from before the restore. Once it is gone, the next Load reads what
    // is stored below.
    Invalidate();
    const std::string owner = ServerContext::Cid();
    const std::optional<Data> captured = FromJsonText<Data>(localRaw);
    if (owner.empty() || !captured || captured->o != owner) return;

    Data merged = StoredOrNew(owner);
    for (const auto& [metric, counts] : captured->c) {
        for (const auto& [route, count] : counts) {
            // Both records can contain the same events, so the larger count is taken and not the
            // sum: 7 captured and 5 stored give 7. Merging the same text again changes nothing.
            if (count > merged.c[metric].ValueOr(route)) merged.c[metric][route] = count;
        }
    }
    Preferences::SetString(PREF_KEY, ToJsonText(merged));
}

}  // namespace vorlane
