#include "game/stats/power/PowerTuning.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "arcade/Tolerant.h"
#include "arcade/TuningReader.h"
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
constexpr double kFirstPollSeconds = 15;
constexpr double kRetrySeconds = 30;

constexpr double kAny = std::numeric_limits<double>::max();
constexpr double kAboveZero = std::numeric_limits<double>::denorm_min();
constexpr double kMaxFactor = 1'000'000;
constexpr double kShortestClip = 0.05;
constexpr int kMaxUnitExp = 8;

struct NumberKey {
    const char* key;
    double PowerTuning::* field;
    double min;
    double max = kAny;
};

using T = PowerTuning;

/// A value outside its bounds is clamped.
constexpr NumberKey kClamped[] = {
    {"kappa", &T::kappa, 0},
    {"rateZr", &T::rateZr, 0},
    {"rateMerc", &T::rateMerc, 0},
    {"ratePet", &T::ratePet, 0},
    {"ehpCap", &T::ehpCap, 1},
    {"aMax", &T::aMax, 1},
    {"mercSkillCal", &T::mercSkillCal, 0},
    {"mercAutoCal", &T::mercAutoCal, 0},
    {"zrHitA", &T::zrHitA, 0},
    {"zrHitB", &T::zrHitB, 0, 1},
    {"atkIdle", &T::atkIdle, 0},
    {"mercOcc", &T::mercOcc, 0, 1.5},
    {"wCommon", &T::wCommon, 0},
    {"wElite", &T::wElite, 0},
    {"wBoss", &T::wBoss, 0},
    {"monDefRef", &T::monDefRef, 0},
    {"dmgW", &T::dmgW, 0, 1},
    {"pPow", &T::pPow, 0.5, 1.5},
    {"recPow", &T::recPow, 0.5, 1.5},
    {"cdFrac", &T::cdFrac, 0, 1},
    {"ehpW", &T::ehpW, 0, 1},
    {"ehpZrPow", &T::ehpZrPow, 0, 4},
    {"ehpZrMin", &T::ehpZrMin, 0, 1},
    {"stunCov", &T::stunCov, 0, 1},
    {"stunCap", &T::stunCap, 0, 0.9},
};

/// A value below its minimum is ignored.
constexpr NumberKey kRefusing[] = {
    {"clipMerc", &T::clipMerc, kShortestClip},
    {"clipPet", &T::clipPet, kShortestClip},
    {"kappaLin", &T::kappaLin, kAboveZero},
    {"pMul", &T::pMul, kAboveZero, kMaxFactor},
    {"recMul", &T::recMul, kAboveZero, kMaxFactor},
    {"swingK", &T::swingK, kAboveZero},
    {"ehpRef", &T::ehpRef, kAboveZero},
};

double ReadAtLeast(TuningReader& read, const char* key, double fallback, double min) {
    const double value = read.Double(key, fallback);
    return value >= min ? value : fallback;
}

/// Reads a merged document over the built-in values, and tunes the model's two neighbours from it.
PowerTuning ApplyCfg(const Json& document) {
    PowerTuning tuning;
    TuningReader read(document);
    for (const auto& [key, field, min, max] : kClamped) tuning.*field = read.Double(key, tuning.*field, min, max);
    for (const auto& [key, field, min, max] : kRefusing) {
        tuning.*field = std::min(max, ReadAtLeast(read, key, tuning.*field, min));
    }
    tuning.enabled = read.Bool("enabled", tuning.enabled);
    tuning.dmgLinear = read.Bool("dmgLinear", tuning.dmgLinear);
    tuning.modelV3 = read.Bool("modelV3", tuning.modelV3);
    tuning.dotOn = read.Bool("dotOn", tuning.dotOn);
    tuning.stunOn = read.Bool("stunOn", tuning.stunOn);
    tuning.unitExp = RoundToInt(read.Double("unitExp", 0, 0, kMaxUnitExp));

    PowerPreview::ShowExpectedDps = read.Bool("showDps");
    PowerHeal::On = read.Bool("healOn");
    PowerHeal::Hits = ReadAtLeast(read, "healHits", PowerHeal::kDefaultHits, kAboveZero);
    PowerHeal::Cap = read.Double("healCap", PowerHeal::kDefaultCap, 0, PowerHeal::kMaxCap);
    return tuning;
}

/// The document with its layers; null for one whose master switch cannot be read, which is dropped whole.
Json Merged(const Json& node) {
    const Json document = RemoteNext::Merge(node, kNodeName);
    return document["enabled"].IsNull() || Tolerant::Bool(document["enabled"]) ? document : Json();
}

struct Source {
    PowerTuning tuning = ApplyCfg(Merged(RemoteCfgCache::Load(PowerTuning::CACHE_KEY)));
    bool fromCombat = false;
    bool requested = false;
    double retryAt = 0;

    bool official = Preferences::GetInt(PowerTuning::OFFICIAL_KEY, 1) == 1;
    bool officialListening = false;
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
    state.officialPollAt = Time::Unscaled() + kRetrySeconds;
    RemoteDocument::ReadOnce(kOfficialPath, [](const Json& value) {
        if (!State().officialLoaded) OnOfficialChanged(value);
    });
}

void ApplyLive(const Json& node) {
    const Json document = Merged(node);
    State().tuning = ApplyCfg(document);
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

    state.requested = true;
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
    RemoteCfgCache::Save(CACHE_KEY, node.Dump());
}

}  // namespace vorlane
