/*
 * Holds the balance record that combat plays by and swaps it when the server sends a new one. The
 * first use builds a Document from the stored or built-in copy. EnsureSubscribed then follows the
 * node, and a slow poll stands in until RemoteLoaded is set. Both routes end in ApplyRemote, which
 * replaces the record, drops what was worked out from the old one and passes the other combat
 * rules on to their owners, and then in SaveCache for the next start.
 */
#include "game/stats/balance/ZrBalanceConfig.h"

#include <optional>
#include <string>

#include "arcade/CombatTuning.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/hud/BossStatusResist.h"
#include "game/social/arena/ArenaEnemyControl.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/stats/power/PowerRemoteRecalc.h"
#include "game/stats/power/PowerV2.h"
#include "game/stats/tuning/RemoteCfgCache.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/stats/tuning/RemoteNext.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr const char* kNodeName = "combat";
constexpr const char* kPreviewLayer = "next2";
constexpr double kFirstPollSeconds = 15;
constexpr double kPollSeconds = 30;

/// What a first start without a connection plays by.
constexpr const char* BUILTIN = R"({
    "enabled": true, "convOn": true, "convOnRes": false, "convA": 0.15, "convCap": 0.6, "convK2": 0.5,
    "convLinCap": 0.0, "convMode": 2, "zrEquipCap": 5, "zrEquipW": 0, "zrSkillMul": 1.0, "resAmp": 1.0,
    "resZrCap": 0.5, "resZrW": 0, "resGCap": 3.0, "resK": 1.0, "resKeep": 0.0, "resKeepMerc": true, "resT": 0.0,
    "resTCap": 1.0,
    "next": {
        "minVer": "0.0.141", "on": true, "convK2": 0.2, "convK2As": 0.9, "convK2Cdr": 0.2, "critDmgK": 0.03,
        "critDmgRef": 100000000, "defAtkMul": 0.45, "defOverK": 0.1, "ocAllG": 0.55, "ocArena": true,
        "ocBasicC": 8, "overcapAll": true
    }
})";

// Also updates the note of applied layers for this node, so parsing has a side effect even when
// the result is thrown away. Anything but a map clears that note and gives the default record.
BalanceParams ParseParams(const Json& map, std::string_view forceLayer = {}) {
    if (map.IsObject()) return BalanceParams::From(RemoteNext::Merge(map, kNodeName, forceLayer));
    RemoteNext::LastApplied()[kNodeName].clear();
    return {};
}

Json LoadFallback() {
    const std::string stored = Preferences::GetString(ZrBalanceConfig::CACHE_KEY);
    // A node known to be absent gives null, not BUILTIN. The built-in record is only for a stored
    // copy that doesn't parse to a map.
    if (stored == ZrBalanceConfig::CACHE_OFF) return nullptr;
    const Json copy = RemoteCfgCache::Parse(stored);
    return copy.IsObject() ? copy : Json::Parse(BUILTIN).value();
}

void SaveCache(const Json& map) {
    RemoteCfgCache::Save(ZrBalanceConfig::CACHE_KEY, map.IsObject() ? map.Dump() : ZrBalanceConfig::CACHE_OFF);
}

/// The document in force, with its layers, and what it gives.
struct Document {
    // Must stay declared before `params` and `revision`, whose initialisers read it.
    Json map = LoadFallback();
    BalanceParams params = ParseParams(map);
    int revision = map.IsObject() ? 1 : 0;

    std::optional<BalanceParams> preview;
    // No revision is negative, so the first PendingNext2 always parses.
    int previewRevision = -1;
};

/// Built from the stored copy on its first use in a run.
std::optional<Document> current;

Document& Current() {
    if (!current) current.emplace();
    return *current;
}

std::optional<BalanceParams> ParsePreview(const Json& map) {
    bool on = false;
    // There is nothing to preview when the layer is missing or already switched on.
    if (!RemoteNext::Peek(map, kPreviewLayer, on) || on) return std::nullopt;

    // A copy, because the trial parse below overwrites the note, which must go on naming the
    // layers really in force.
    const std::string liveLayers = RemoteNext::LastApplied()[kNodeName];
    const BalanceParams params = ParseParams(map, kPreviewLayer);
    RemoteNext::LastApplied()[kNodeName] = liveLayers;
    return params.enabled ? std::optional(params) : std::nullopt;
}

void ApplyStatusResist(const CombatRulesTuning& rules) {
    // RefreshAll runs only if one of the two values has really moved.
    if (Approximately(rules.statusResistBoss, BossStatusResist::Boss) &&
        Approximately(rules.statusResistElite, BossStatusResist::Elite)) {
        return;
    }
    BossStatusResist::Boss = rules.statusResistBoss;
    BossStatusResist::Elite = rules.statusResistElite;
    BossStatusResistIcon::RefreshAll();
}

void ApplyEquipRules(const CombatRulesTuning& rules) {
    if (!Approximately(rules.dupEquipCoef, EquipDupRule::RemoteBase)) {
        EquipDupRule::RemoteBase = rules.dupEquipCoef;
        EquipDupRule::RebuildDeferred();
    }
    EquipSlotMods::OnSwitch(rules.slotMods);
    EquipDupRule::OnSwitch(rules.dupEquip);
}

// A read that failed never gets here, so it cannot pass for a deleted node.
void OnConfig(const Json& map) {
    // Applied before it is saved: if nothing has used the document yet, Current() still builds it
    // from the old copy, and ApplyRemote can see `enabled` change.
    ZrBalanceConfig::ApplyRemote(map);
    SaveCache(map);
    PowerV2::ApplyFromCombat(map);
}

void OnPolled(const Json& map) {
    // A polled value is dropped once any value has been applied, so a late answer can't replace
    // the listener's. A map without "enabled" is dropped too, while a non-map is applied as an
    // absent node.
    if (ZrBalanceConfig::RemoteLoaded || (map.IsObject() && !map.Has("enabled"))) return;
    ZrBalanceConfig::ApplyRemote(map);
    SaveCache(map);
}

const RemoteDocument* subscription = nullptr;
double _pollAt = 0;  ///< Unscaled seconds before which no poll is made.

const bool kKept = RunState::Keep(current, subscription, _pollAt);

}  // namespace

const BalanceParams& ZrBalanceConfig::Cur() {
    // The reference points into the document, so a later ApplyRemote changes the values under a
    // caller that holds on to it.
    return Current().params;
}

int ZrBalanceConfig::MapRev() {
    return Current().revision;
}

const BalanceParams* ZrBalanceConfig::PendingNext2() {
    Document& document = Current();
    // Parses once per revision, also when the outcome is no preview. The returned pointer is good
    // until the next document.
    if (document.previewRevision != document.revision) {
        document.previewRevision = document.revision;
        document.preview = ParsePreview(document.map);
    }
    return document.preview ? &*document.preview : nullptr;
}

bool ZrBalanceConfig::ResonanceOn() {
    // In the arena the snapshot must carry resonance as well, unless ForceHuntRules is set.
    return Active() && (ForceHuntRules || !BattleState::InArena() || ArenaResOk());
}

bool ZrBalanceConfig::ArenaResOk() {
    return ArenaEnemyControl::Instance && ArenaEnemyControl::Instance->SnapHasRes;
}

void ZrBalanceConfig::EnsureSubscribed() {
    if (subscription) {
        if (!RemoteLoaded) PollIfStale();
        return;
    }
    subscription = &RemoteDocument::Follow(PATH, OnConfig, {.retrySeconds = RETRY_SEC});
}

// Each attachment, also after an error, gives the listener its time before a read stands in for it.
void ZrBalanceConfig::PollIfStale() {
    if (!subscription->IsAttached()) return;
    const double now = Time::Unscaled();
    if (now - subscription->AttachedAt() < kFirstPollSeconds || now < _pollAt) return;
    // Set before the read starts, so the calls made on every hit don't each start another.
    // Attached at 100 s and still without a value, it reads at 115 s and next at 145 s.
    _pollAt = now + kPollSeconds;
    RemoteDocument::ReadOnce(PATH, OnPolled);
}

void ZrBalanceConfig::ApplyRemote(const Json& map) {
    Document& document = Current();
    // Taken before the record is overwritten, to be compared further down.
    const bool wasEnabled = document.params.enabled;
    const bool isFirst = !std::exchange(RemoteLoaded, true);
    document.map = map;
    document.params = ParseParams(map);
    // Makes PendingNext2 parse its layer again.
    ++document.revision;

    InvalidateLiveConversion();
    InvalidateLiveOvercap();
    InvalidateArenaOc();
    // The pool is emptied only when the whole system goes on or off; other tuning leaves it alone.
    if (document.params.enabled != wasEnabled) ResetPool();

    const CombatRulesTuning rules = ReadCombatRules(map, ObjectControl::DMG_DOUBLE_DEFAULT);
    ObjectControl::DmgDouble = rules.dmgDouble;
    ApplyStatusResist(rules);
    ApplyEquipRules(rules);
    // Only now is it known whether the duplicates that the save holds are legal.
    if (isFirst) EquipDupRule::EnforceSingle(kNodeName);
    // Comes last, so that the request is made with every new value in place.
    PowerRemoteRecalc::Request(kNodeName);
}

void ZrBalanceConfig::InvalidateCaches() {
    InvalidateOwnMul();
    InvalidateLiveConversion();
}

}  // namespace vorlane
