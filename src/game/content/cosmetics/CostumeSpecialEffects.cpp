/*
 * Applies two ownership bonuses: it heals the hero when a hit lands and shortens a timer through a
 * multiplier. Both ask the same cached ownership check, which searches the account's costume list
 * again once its short lifetime has run out. A hit passes cheap checks first, then the heal is
 * computed, added to the hero's health and shown.
 */
#include "game/content/cosmetics/CostumeSpecialEffects.h"

#include <algorithm>

#include "base/Numbers.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/DpsMeter.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/util/UiText.h"

namespace vorlane {
namespace {

constexpr double kOwnCheckSeconds = 1;

// Meter and number have a guard of their own, so a failure in one does not take the other with it.
void ShowHeal(const Ref<PlayerControl>& hero, std::int64_t amount) {
    Errors::Guard("CostumeSpecialEffects heal meter", [&] { DpsMeter::AddHeal(hero, amount); });
    Errors::Guard("CostumeSpecialEffects heal number", [&] {
        if (const Ref<CharacterInfoTag> tag = hero->tagControl.hpGaugeTag) {
            tag->SetDamage(static_cast<double>(amount), CRITICAL_TYPE::NONE, HIT_TYPE::HEAL);
        }
    });
}

}  // namespace

bool CostumeSpecialEffects::OwnsIce() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    const double now = Time::Unscaled();
    // The initial -1 forces a lookup on the first call. A missing account returns above without
    // touching the cache.
    if (_ownCheckAt >= 0 && now < _ownCheckAt) return _ownsIce;
    _ownCheckAt = now + kOwnCheckSeconds;
    _ownsIce = FindRecord(account->GotCostumeList, &InvenCostume::key, ICE_DRAGON_DARIRU) != nullptr;
    return _ownsIce;
}

float CostumeSpecialEffects::GoblinTimerMul() {
    // The neutral 1 stands if the guarded lookup fails.
    float mul = 1;
    Errors::Guard("CostumeSpecialEffects::GoblinTimerMul", [&mul] { mul = OwnsIce() ? GOBLIN_MUL : 1; });
    return mul;
}

void CostumeSpecialEffects::OnPlayerDealt(std::int64_t damage) {
    Errors::Guard("CostumeSpecialEffects::OnPlayerDealt", [damage] {
        if (damage <= 0 || Time::Now() < _nextDrain || !OwnsIce()) return;
        if (GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::ARENA) return;
        const Ref<PlayerControl> hero = PlayerControl::Instance;
        if (!hero || hero->HealthPoint < 1) return;

        const double max = hero->GetMaxHealthPoint();
        const auto health = static_cast<double>(hero->HealthPoint);
        if (max <= 0 || health >= max) return;
        // A maximum of 10,000 heals 100, or 30 when just 30 is missing; a maximum of 50 is raised
        // from 0.5 to 1. Less than one missing point truncates to 0 and returns below.
        const std::int64_t healed = TruncToInt64(std::min(std::max(1.0, max * DRAIN_RATIO), max - health));
        if (healed < 1) return;

        hero->HealthPoint = SaturatingAdd(hero->HealthPoint, healed);
        // The interval starts after a real heal, so hits at full health do not use it up.
        _nextDrain = Time::Now() + DRAIN_INTERVAL;
        ShowHeal(hero, healed);
    });
}

std::vector<std::string> CostumeSpecialEffects::Lines(int costumeKey) {
    if (costumeKey != ICE_DRAGON_DARIRU) return {};
    return {
        UiText::Get("UiMsg_Costume_Drain", "Vorlane 공격 시 5초마다 최대 체력의 1% 회복",
                    "Vorlane attacks restore 1% of Max HP every 5 sec"),
        UiText::Get("UiMsg_Costume_Goblin", "보물 고블린 등장 시간 15% 단축", "Treasure Goblin respawn time -15%"),
    };
}

}  // namespace vorlane
