/*
 * Keeps the skill rows in step with a remote document of damage coefficients. OnChanged only
 * stores the wanted values and sets `dirty`; OnFrame does the writing through Apply, at once after
 * a change and otherwise every kCheckSeconds. When a row has changed, a recalculation of the power
 * stays pending until TryRecalc finds the game ready for it.
 */
#include "game/stats/balance/SkillCoefRemote.h"

#include <map>

#include "arcade/TuningShapes.h"
#include "base/Json.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/stats/power/PowerRemoteRecalc.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

/// A reloaded table has new rows with the table's values, so the overrides are checked this often.
constexpr double kCheckSeconds = 1;

// The row and the value it had before the first override. The pointer also tells whether the table
// has been reloaded since.
struct Original {
    const Tables::Skill* row = nullptr;
    float coefficient = 0;
};

struct Overrides {
    std::map<int, float> wanted;
    std::map<int, Original> originals;
    bool dirty = false;
};

Overrides& State() {
    static Overrides overrides;
    [[maybe_unused]] static const bool kept = RunState::Keep(overrides);
    return overrides;
}

bool Write(Tables::Skill& row, float coefficient) {
    // Reporting no change for an equal value keeps the periodic check from asking for a
    // recalculation each time.
    if (Approximately(row.DamageCoefficient, coefficient)) return false;
    row.SetDamageCoefficientRemote(coefficient);
    return true;
}

}  // namespace

void SkillCoefRemote::Boot() {
    if (!Scene::Find<SkillCoefRemote>()) Scene::AddPersistent<SkillCoefRemote>("SkillCoefRemote");
    RemoteDocument::Follow(FB_PATH, OnChanged, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

void SkillCoefRemote::OnChanged(const Json& node) {
    Overrides& state = State();
    state.wanted = ReadSkillCoefficients(node);
    state.dirty = true;
}

void SkillCoefRemote::OnFrame() {
    // The exchange comes first so that `dirty` is cleared whatever the other conditions say.
    if (!std::exchange(State().dirty, false) && !_recalcPending && Time::Unscaled() < _nextCheck) return;
    _nextCheck = Time::Unscaled() + kCheckSeconds;
    if (Apply()) _recalcPending = true;
    if (_recalcPending && TryRecalc()) _recalcPending = false;
}

bool SkillCoefRemote::Apply() {
    Overrides& state = State();
    bool changed = false;

    std::erase_if(state.originals, [&](const auto& entry) {
        const auto& [key, original] = entry;
        if (state.wanted.contains(key)) return false;
        // A reloaded row already has the table's value, so only the very row that was overridden
        // is restored. The stored pointer is never null, so a key that has left the table fails
        // this test as well.
        if (Tables::Skill* row = Tables::Skill::Get(key); row == original.row)
            changed |= Write(*row, original.coefficient);
        return true;
    });

    for (const auto& [key, coefficient] : state.wanted) {
        Tables::Skill* row = Tables::Skill::Get(key);
        if (!row) continue;
        // The original must be taken before the write below. With 1.5 in the table and 2 wanted,
        // 1.5 is stored and 2 written; later passes find the same row and leave the 1.5 alone.
        if (Original& original = state.originals[key]; original.row != row) original = {row, row->DamageCoefficient};
        changed |= Write(*row, coefficient);
    }
    return changed;
}

bool SkillCoefRemote::TryRecalc() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!GameManager::Instance || !hero || !hero->Stat || !UiManager::Instance || BattleState::InArena()) return false;
    PowerRemoteRecalc::Request("skillCoef");
    return true;
}

}  // namespace vorlane
