/*
 * Runs a timed event that pays out one configured material. OnStart follows the remote document at
 * PATH, and OnConfig turns its values into the tuning and MATERIAL_KEY that the other methods
 * read. OnFrame makes random grants during normal battles, while rest and quick rewards are
 * granted on request; all of these check IsActive and then go through Grant, which adds the
 * material and saves. ShellCount and TrySpendShell do not check IsActive, so a balance can still
 * be read and spent outside the event window.
 */
#include "game/content/events/ShellEventManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "arcade/EventTuning.h"
#include "base/Format.h"
#include "base/Json.h"
#include "base/Random.h"
#include "engine/Time.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/stats/tuning/RemoteDocument.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {
namespace {}  // namespace

std::string ShellEventManager::NameKey() {
    const auto* row = Tables::Material::Get(MATERIAL_KEY);
    return row ? row->MaterialName : Format("Matarial_{0}_n", DEFAULT_MATERIAL_KEY);
}

std::string ShellEventManager::IconName() {
    const auto* row = Tables::Material::Get(MATERIAL_KEY);
    return row ? row->MaterialIcon : Format("Matarial_{0}_i", DEFAULT_MATERIAL_KEY);
}

std::int64_t ShellEventManager::NowMs() {
    return ServerClock::UtcNowMs();
}

// The window includes its start and excludes its end: with _startMs 1000 and _endMs 2000, 1000 is
// active and 2000 is not. An _endMs below 1 means no event at all.
bool ShellEventManager::IsActive() {
    if (!Existing() || tuning._endMs < 1) return false;
    const std::int64_t now = NowMs();
    return tuning._startMs <= now && now < tuning._endMs;
}

void ShellEventManager::OnConfig(const Json& value) {
    const ShellEventRead read = ReadShellEvent(value, tuning);
    tuning = read.tuning;
    if (read.isMap) {
        // A key with no row in the material table falls back to the default. A value that is not a
        // map leaves the current key alone.
        MATERIAL_KEY = Tables::Material::Get(read.materialKey) ? read.materialKey : DEFAULT_MATERIAL_KEY;
    }
}

void ShellEventManager::OnStart() {
    RemoteDocument::Follow(PATH, OnConfig, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

void ShellEventManager::OnFrame() {
    const Ref<GameManager> manager = GameManager::Instance;
    if (!IsActive() || !manager || manager->CurrentGameMode != GAME_MODE::NORMAL) {
        // Drops the time gathered so far, so part of an interval is not carried across a pause in
        // the event or in normal mode.
        _battleTimer = 0;
        return;
    }
    if (!AccountManager::Existing()) return;
    _battleTimer += Time::UnscaledDelta();
    if (_battleTimer < tuning._tickSec) return;
    // Subtracting keeps the overshoot: with a tick of 10 seconds, 10.4 leaves 0.4 towards the next
    // one. The interval is used up even when the roll below grants nothing.
    _battleTimer -= tuning._tickSec;
    if (Random::NextDouble() >= tuning._rate) return;
    const int n = Random::Range(tuning._min, tuning._max + 1);
    if (n >= 1) Grant(n, true);
}

void ShellEventManager::Grant(int n, bool toast) {
    const Tables::Material* row = Tables::Material::Get(MATERIAL_KEY);
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!row || !account) return;
    account->AddMaterial(row, n);
    // Saved before any UI work, so a failing display cannot cost the player the grant.
    LocalDataManager::Instance()->SaveMaterials();
    if (!toast || !UiManager::Instance) return;
    try {
        UiManager::Instance->SetAddMaterialUI(row, n);
    } catch (const std::exception&) {
        if (UISystem::Instance) UISystem::Instance->SetMsg(Format("{0} +{1}", UiManager::GetText(NameKey()), n));
    }
}

int ShellEventManager::RestAmount(int totalMin) {
    // Multiplies in double and rounds down: 10 per hour over 45 minutes is 7.5, so 7, and a cap of
    // 5 would make it 5. The cap applies before the cast to int.
    const double amount = std::floor(static_cast<double>(tuning._restPerHour) * totalMin / 60.0);
    return static_cast<int>(std::min<double>(tuning._restCap, amount));
}

int ShellEventManager::RestRewardPreview(int totalMin) {
    if (totalMin < 1 || !IsActive()) return 0;
    return RestAmount(totalMin);
}

int ShellEventManager::GrantRestReward(int totalMin) {
    if (totalMin <= 0 || !IsActive()) return 0;
    const int amount = RestAmount(totalMin);
    if (amount <= 0) return 0;
    Grant(amount, false);
    return amount;
}

int ShellEventManager::QuickRewardPreview() {
    return IsActive() ? tuning._quickPerRun : 0;
}

int ShellEventManager::GrantQuickReward() {
    if (!IsActive() || tuning._quickPerRun <= 0) return 0;
    Grant(tuning._quickPerRun, false);
    return tuning._quickPerRun;
}

int ShellEventManager::RouletteCost(int spinCount) const {
    return spinCount < 5 ? tuning._cost1 : tuning._cost10;
}

int ShellEventManager::ShellCount() const {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    const auto entry = FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, MATERIAL_KEY);
    return entry ? entry->Count : 0;
}

bool ShellEventManager::TrySpendShell(int n) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    const auto entry = FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, MATERIAL_KEY);
    // Spending the exact balance is allowed and leaves a record with count 0. A refusal changes
    // and saves nothing.
    if (!entry || entry->Count < n) return false;
    entry->Count -= n;
    LocalDataManager::Instance()->SaveMaterials();
    return true;
}

}  // namespace vorlane
