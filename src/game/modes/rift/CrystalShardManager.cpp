/*
 * Drives a timed drop event from settings that a cloud listener delivers: OnDocument closes the
 * old window and Apply fills the fields that the other methods read. IsActive compares that window
 * with the server's clock and gates the three sources of shards, which are the timed roll in
 * OnFrame, the rest reward and the quick battle reward. They meet in Grant, which adds the
 * material, saves it and, for battle drops alone, shows it on the HUD. The roll's timer and the
 * flag for the notice last as long as the object does.
 */
#include "game/modes/rift/CrystalShardManager.h"

#include <cmath>

#include "arcade/FeatureTuning.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "engine/Time.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/modes/rift/CrystalShardFlyFx.h"
#include "game/ui/ContentGate.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {

void CrystalShardManager::OnStart() {
    _handler = Cloud::Database().Listen(FB_PATH, Bind(&CrystalShardManager::OnDocument));
}

// Detaching ends the subscription that holds a callback bound to this object.
void CrystalShardManager::OnDestroy() {
    _handler.Detach();
}

void CrystalShardManager::OnDocument(const CloudResult& changed) {
    // The window is cleared before anything is checked, so a failed read or a value that is not an
    // object leaves the event closed. The rates and amounts keep what they last held.
    _startMs = _endMs = 0;
    if (!changed.Ok() || !changed.value.IsObject()) return;
    Apply(changed.value);
}

void CrystalShardManager::Apply(const Json& value) {
    // The present fields go in beside the document, and the result then overwrites all nine. After
    // OnDocument the two times that go in are 0.
    const CrystalShardTuning read = ReadCrystalShard(value, {.startMs = _startMs,
                                                             .endMs = _endMs,
                                                             .tickSec = _tickSec,
                                                             .rate = _rate,
                                                             .min = _min,
                                                             .max = _max,
                                                             .restPerHour = _restPerHour,
                                                             .restCap = _restCap,
                                                             .quickPerRun = _quickPerRun});
    _startMs = read.startMs;
    _endMs = read.endMs;
    _tickSec = read.tickSec;
    _rate = read.rate;
    _min = read.min;
    _max = read.max;
    _restPerHour = read.restPerHour;
    _restCap = read.restCap;
    _quickPerRun = read.quickPerRun;
}

bool CrystalShardManager::IsActive() {
    const Ref<CrystalShardManager> self = Existing();
    // An end below 1 means that no window has been set.
    if (!self || self->_endMs < 1) return false;
    const std::int64_t now = ServerClock::UtcNowMs();
    // The start belongs to the window and the end does not: with 1000 to 2000, 1000 is active and
    // 2000 is not.
    return self->_startMs <= now && now < self->_endMs;
}

void CrystalShardManager::OnFrame() {
    const Ref<GameManager> session = GameManager::Instance;
    if (!IsActive() || !session || session->CurrentGameMode != GAME_MODE::NORMAL) {
        // Leaving normal play or the event drops the time gathered so far, so the next stretch
        // starts a full tick from zero.
        _battleTimer = 0;
        return;
    }
    if (!AccountManager::Existing()) return;
    _battleTimer += Time::UnscaledDelta();
    if (_battleTimer < _tickSec) return;
    // Subtracting keeps the excess: with a tick of 60, a timer at 60.4 goes on from 0.4. One frame
    // makes at most one roll, even after a long pause.
    _battleTimer -= _tickSec;
    if (_rng.Value() >= _rate) return;
    // The upper argument is one past _max so that _max itself can be drawn.
    const int n = _rng.Range(_min, _max + 1);
    if (n >= 1) Grant(n, true);
}

void CrystalShardManager::Grant(int n, bool feed) {
    const auto* row = Tables::Material::Get(MATERIAL_KEY);
    const Ref<AccountManager> account = AccountManager::Existing();
    if (row == nullptr || !account) return;
    account->AddMaterial(row, n);
    // Saved at once, before any display work, whichever source the shards came from.
    if (const Ref<LocalDataManager> save = LocalDataManager::Existing()) save->SaveMaterials();
    if (!feed || !UiManager::Instance) return;
    UiManager::Instance->SetAddMaterialUI(row, n);
    const bool flew = CrystalShardFlyFx::Play(n);
    if (!ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL)) {
        // Shards drop before the rift opens: the first drop of a sitting that the player sees says what they are
        // kept for, and what opens the rift.
        const Ref<CrystalShardManager> self = Existing();
        // The flag is set only when the message can be shown and the HUD is seen; a drop that goes
        // unseen leaves the notice for a later one.
        if (self && !self->_toldWhileShut && UISystem::Instance && !UiManager::HudUnseen()) {
            self->_toldWhileShut = true;
            UISystem::Instance->SetMsg(
                Format(UiManager::GetText(SHUT_NOTICE_KEY), UiManager::GetText(row->MaterialName), n,
                       ContentGate::LockText(ContentUnlocks::CRYSTAL)),
                SHUT_NOTICE_SEC);
            // Skips the plain "+N" message, since the notice already gives the count.
            return;
        }
    }
    // The plain message stands in when the flight could not be shown.
    if (!flew && UISystem::Instance) {
        UISystem::Instance->SetMsg(Format("{0} +{1}", UiManager::GetText("Matarial_2400_n"), n));
    }
}

int CrystalShardManager::RestShards(int totalMin) const {
    // Partial shards are dropped and the cap comes last: at 5 per hour, 90 minutes give 7.5 and so
    // 7, while 600 minutes give 50, cut to a cap of 40.
    return std::min(_restCap, FloorToInt(_restPerHour * static_cast<float>(totalMin) / 60.0f));
}

int CrystalShardManager::RestRewardPreview(int totalMin) {
    if (totalMin < 1 || !IsActive()) return 0;
    // Uses the same formula as GrantRestReward, so the preview matches the grant as long as the
    // minutes, the settings and the window stay the same.
    return RestShards(totalMin);
}

int CrystalShardManager::GrantRestReward(int totalMin) {
    if (totalMin <= 0 || !IsActive()) return 0;
    const int n = RestShards(totalMin);
    if (n <= 0) return 0;
    Grant(n, false);
    return n;
}

int CrystalShardManager::GrantQuickReward() {
    if (!IsActive() || _quickPerRun <= 0) return 0;
    Grant(_quickPerRun, false);
    return _quickPerRun;
}

}  // namespace vorlane
