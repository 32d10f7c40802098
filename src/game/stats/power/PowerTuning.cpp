/*
 * Keeps one process-wide Source holding the power model's tuning and the official switch, and
 * feeds it from a stored copy, a cloud document and the balance document. Each document goes
 * through Merged and then ApplyCfg, which also writes the PowerPreview and PowerHeal globals.
 * EnsureConfig drives the loading and is meant to be called again and again: it starts the reads,
 * spaces the retries and polls for the switch. The switch travels separately through a listener,
 * and a value from any source reaches StoreOfficial.
 */
#include "game/stats/power/PowerTuning.h"

#include <optional>

#include "arcade/Tolerant.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/stats/power/PowerHeal.h"
#include "game/stats/power/PowerPreview.h"
#include "game/stats/power/PowerRemoteRecalc.h"
#include "game/stats/tuning/RemoteCfgCache.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/stats/tuning/RemoteNext.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

constexpr const char* kNodeName = "powerV2";
constexpr const char* kOfficialPath = "config/combat/powerV2/official";
// Grace for the listener: a one-off read of the switch is made if nothing has come by then.
constexpr double kFirstPollSeconds = 15;
constexpr double kRetrySeconds = 30;

/// Reads a merged document over the built-in values, and tunes the model's two neighbours from it.
PowerTuning ApplyCfg(const Json& document) {
    const PowerModelDocument read = ReadPowerModel(document);
    PowerTuning tuning;
    static_cast<PowerModelTuning&>(tuning) = read.model;
    PowerPreview::ShowExpectedDps = read.showDps;
    PowerHeal::On = read.healOn;
    PowerHeal::Hits = read.healHits;
    PowerHeal::Cap = read.healCap;
    return tuning;
}

/// The document with its layers; null for one whose master switch cannot be read, which is dropped whole.
Json Merged(const Json& node) {
    const Json document = RemoteNext::Merge(node, kNodeName);
    bool dropped = false;
    // Read here just for the dropped flag; ApplyCfg reads the document again for its values.
    ReadPowerModel(document, nullptr, &dropped);
    return dropped ? Json() : document;
}

struct Source {
    // Building a Source also sets the preview and heal globals, because ApplyCfg writes them as it
    // reads.
    PowerTuning tuning = ApplyCfg(Merged(RemoteCfgCache::Load(PowerTuning::CACHE_KEY)));
    bool fromCombat = false;
    // Set while a read is pending and after one that found a document; a missing document clears
    // it.
    bool requested = false;
    double retryAt = 0;

    bool official = Preferences::GetInt(PowerTuning::OFFICIAL_KEY, 1) == 1;
    bool officialListening = false;
    // Set by any received value, even an unchanged one, and ends the polling.
    bool officialLoaded = false;
    double officialPollAt = 0;
};

/// Built from the stored copy on its first use in a run.
std::optional<Source> source;
const bool kKept = RunState::Keep(source);

Source& State() {
    if (!source) source.emplace();
    return *source;
}

/// True when the switch changed.
bool StoreOfficial(bool official) {
    State().officialLoaded = true;
    // The exchange stores the new value and compares the old one, so a repeated value causes no
    // write to the preferences.
    if (std::exchange(State().official, official) == official) return false;
    Preferences::SetInt(PowerTuning::OFFICIAL_KEY, official ? 1 : 0);
    Preferences::Flush();
    return true;
}

void OnOfficialChanged(const Json& value) {
    if (!StoreOfficial(value.AsBool())) return;
    if (GameManager::Instance && PlayerControl::Instance) GameManager::Instance->CalculateTeamPower();
    if (UiManager::Instance) UiManager::Instance->SetPlayerRankPower();
}

void PollOfficialIfStale() {
    Source& state = State();
    if (state.officialLoaded || !state.officialListening || Time::Unscaled() < state.officialPollAt) return;
    // Moved forward before the read, so calls made while the answer is pending don't pile up
    // reads. With the listener started at second 100, the polls fall due at 115 and then 145.
    state.officialPollAt = Time::Unscaled() + kRetrySeconds;
    RemoteDocument::ReadOnce(kOfficialPath, [](const Json& value) {
        // The listener may have answered in the meantime; its value then stands.
        if (!State().officialLoaded) OnOfficialChanged(value);
    });
}

void ApplyLive(const Json& node) {
    const Json document = Merged(node);
    State().tuning = ApplyCfg(document);
    // A document without a readable switch leaves the current one alone. The result is not needed,
    // since the recalculation below is requested either way.
    if (const std::optional<bool> official = Tolerant::Bool(document["official"])) StoreOfficial(*official);
    PowerRemoteRecalc::Request(kNodeName);
}

void OnDocumentRead(const CloudResult& answer) {
    Source& state = State();
    if (!answer.Exists()) {
        state.requested = false;
        state.retryAt = Time::Unscaled() + kRetrySeconds;
    } else if (answer.value.IsObject() && !state.fromCombat) {
        ApplyLive(answer.value);
    }
}

}  // namespace

const PowerTuning& PowerTuning::Cur() {
    return State().tuning;
}

bool PowerTuning::IsOfficial() {
    return State().official;
}

void PowerTuning::EnsureConfig() {
    Source& state = State();
    PollOfficialIfStale();
    if (state.requested || Time::Unscaled() < state.retryAt) return;

    // Set before the read is issued, so that OnDocumentRead can clear it even if the answer comes
    // at once.
    state.requested = true;
    // The document read can be retried many times, but the listener is attached once per Source.
    if (!std::exchange(state.officialListening, true)) {
        state.officialPollAt = Time::Unscaled() + kFirstPollSeconds;
        RemoteDocument::Follow(kOfficialPath, OnOfficialChanged);
    }
    Cloud::Database().Read(CFG_PATH, OnDocumentRead);
}

void PowerTuning::ApplyFromCombat(const Json& combat) {
    const Json& node = combat[kNodeName];
    if (!node.IsObject()) return;
    ApplyLive(node);
    State().fromCombat = true;
    // The node is saved as received, before merging, because loading it passes through Merged
    // again.
    RemoteCfgCache::Save(CACHE_KEY, node.Dump());
}

}  // namespace vorlane
