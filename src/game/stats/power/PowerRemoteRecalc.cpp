#include "game/stats/power/PowerRemoteRecalc.h"

#include "base/RunState.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

constexpr float kRetrySeconds = 1;
/// Longer than a routine can take: one that has not ended by then is not waited for.
constexpr double kStaleSeconds = 70;

// A handle, not a flag: a request that dies with its scene must not block the next one.
RoutineHandle _pending;
double _pendingAt = 0;  ///< Real seconds.
const bool kKept = RunState::Keep(_pendingAt);

bool HasRow(Ref<ObjectControl> companion) {
    return companion && companion->PartyRow();
}

bool Recalc() {
    if (!PowerRemoteRecalc::IsPartyReady() || BattleState::InArena()) return false;

    const std::int64_t before = PlayerControl::Instance->BeforeTeamPower();
    GameManager::Instance->CalculateTeamPower();
    // A change redraws the line by itself; the way in which power is written may have changed without one.
    if (PlayerControl::Instance->BeforeTeamPower() == before) UiManager::Instance->SetPlayerRankPower();
    return true;
}

Routine Run() {
    co_await NextFrame();
    for (int tries = 1; !Recalc() && tries < PowerRemoteRecalc::MAX_TRIES; ++tries) co_await RealSeconds(kRetrySeconds);
}

}  // namespace

void PowerRemoteRecalc::Request(std::string_view /*why*/) {
    if (_pending && Time::Unscaled() - _pendingAt < kStaleSeconds) return;
    const Ref<UiManager> host = UiManager::Instance;
    if (!host || !host->IsActiveAndEnabled()) return;
    _pendingAt = Time::Unscaled();
    _pending = host->Start(Run());
}

bool PowerRemoteRecalc::IsPartyReady() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account || !GameManager::Instance || !PlayerControl::Instance || !PlayerControl::Instance->Stat) return false;
    return (!account->Mercenary || HasRow(MercenaryControl::Instance)) &&
           (!account->Pet || HasRow(PetControl::Instance));
}

}  // namespace vorlane
