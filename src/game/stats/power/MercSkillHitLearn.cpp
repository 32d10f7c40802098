/*
 * Counts how many hits a skill lands on the target it was cast at, and tells the power calculation
 * how many hits to expect. For mercenaries one cast is open at a time: OnCast opens it, OnHit
 * counts, and Close folds the count into an average. The hero's skills each keep running totals
 * through OnZrCast and OnZrHit. Averages go to Preferences, while Factor answers from the fixed
 * table or the skill's row.
 */
#include "game/stats/power/MercSkillHitLearn.h"

#include <algorithm>
#include <map>
#include <string>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/stats/power/PowerRemoteRecalc.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

/// Skills whose hits do not follow their row, as (key, hits).
constexpr std::pair<int, int> MEASURED[] = {{1070021, 8}, {1030041, 2}, {1090051, 2}};

constexpr int kAveragedCasts = 20;
constexpr int kCastsPerStore = 5;
constexpr int kMaxStoredCasts = 1000;

/// A cast whose hits on its target are being counted.
struct Cast {
    Ref<ObjectControl> target;
    double at = 0;

    // A hit exactly WINDOW after the cast still counts.
    bool IsOver() const { return Time::Now() - at > MercSkillHitLearn::WINDOW; }
};

struct MercenaryAverage {
    float hits = 0;
    int casts = 0;  ///< In this process.
};

struct ZrAcc {
    Cast last;
    // Fractional, because OnZrCast halves the totals: 41 hits become 20.5.
    double casts = 0;
    double hits = 0;
};

struct Measures {
    int openKey = 0;  ///< The mercenary's skill that is being counted, or 0.
    Cast open;
    int openHits = 0;
    std::map<int, MercenaryAverage> mercenary;
    std::map<int, ZrAcc> hero;
    // What Factor gave at the last check, by preference name.
    std::map<std::string, double> notified;
};

Measures& State() {
    static Measures measures;
    [[maybe_unused]] static const bool kept = RunState::Keep(measures);
    return measures;
}

bool CanMeasure(int skillKey, Ref<ObjectControl> target) {
    return skillKey >= 1 && target && GameManager::Instance && !BattleState::InArena();
}

void NotifyIfChanged(const std::string& preference, int skillKey) {
    const double now = MercSkillHitLearn::Factor(skillKey);
    // The first check of a preference stores `now` and gets it back as `before`, so it requests
    // nothing.
    const double before = std::exchange(State().notified.try_emplace(preference, now).first->second, now);
    if (before != now) PowerRemoteRecalc::Request(Concat("hit_learn ", skillKey, ' ', before, "→", now));
}

void Close() {
    Measures& state = State();
    // Cleared first, so a second Close does nothing until another cast opens.
    const int key = std::exchange(state.openKey, 0);
    // A cast without a single hit is left out and doesn't pull the average down.
    if (key == 0 || state.openHits < 1) return;

    const std::string preference = Concat(MercSkillHitLearn::PREF, key);
    MercenaryAverage& average = state.mercenary[key];
    // The first counted cast of a skill in this process goes on from the stored average.
    const float before = average.casts > 0 ? average.hits : Preferences::GetFloat(preference);
    const int casts = Preferences::GetInt(preference + "_n") + ++average.casts;
    const auto hits = static_cast<float>(state.openHits);
    // The tenth cast moves an average of 3 by a tenth of the gap: 5 hits give 3.2. From the
    // twentieth on the weight stays at 1/20, so the average keeps following changes.
    average.hits = before > 0 ? before + (hits - before) / static_cast<float>(std::min(kAveragedCasts, casts)) : hits;

    NotifyIfChanged(preference, key);
    if (average.casts % kCastsPerStore != 0) return;
    Preferences::SetFloat(preference, average.hits);
    Preferences::SetInt(preference + "_n", std::min(kMaxStoredCasts, casts));
}

}  // namespace

double MercSkillHitLearn::Factor(int skillKey) {
    for (const auto& [key, hits] : MEASURED) {
        if (key == skillKey) return hits;
    }
    const Tables::Skill* row = Tables::Skill::Get(skillKey);
    // Keeps the factor at 1 or more, also for a skill without a row.
    return row ? std::clamp(row->FieldTick, 1, MAX_HITS) : 1;
}

void MercSkillHitLearn::OnCast(int skillKey, Ref<ObjectControl> target) {
    // Comes before the check, so a cast that can't be measured still ends the one before it.
    Close();
    if (!CanMeasure(skillKey, target)) return;
    Measures& state = State();
    state.openKey = skillKey;
    state.open = {target, Time::Now()};
    state.openHits = 0;
}

void MercSkillHitLearn::OnHit(Ref<ObjectControl> victim) {
    Measures& state = State();
    if (state.openKey == 0 || victim != state.open.target) return;
    // A late hit ends the count and isn't added to it. Without one, the cast stays open until the
    // next OnCast.
    if (state.open.IsOver()) {
        Close();
    } else {
        ++state.openHits;
    }
}

void MercSkillHitLearn::OnZrCast(int skillKey, Ref<ObjectControl> target) {
    if (!CanMeasure(skillKey, target)) return;
    ZrAcc& measure = State().hero[skillKey];
    measure.last = {target, Time::Now()};
    // Halving both totals keeps their ratio but lets older casts weigh less: 20 casts with 50 hits
    // go on as 10 with 25.
    if (++measure.casts >= kAveragedCasts) {
        measure.casts /= 2;
        measure.hits /= 2;
    }
    if (TruncToInt(measure.casts) % kCastsPerStore != 0) return;

    const std::string preference = Concat(PREF_ZR, skillKey);
    Preferences::SetFloat(preference, static_cast<float>(measure.hits / measure.casts));
    NotifyIfChanged(preference, skillKey);
}

void MercSkillHitLearn::OnZrHit(int skillKey, Ref<ObjectControl> victim) {
    const auto found = State().hero.find(skillKey);
    // Looked up without inserting, so hits of a skill with no measured cast leave no entry behind.
    if (found == State().hero.end()) return;
    ZrAcc& measure = found->second;
    if (victim == measure.last.target && !measure.last.IsOver()) ++measure.hits;
}

}  // namespace vorlane
