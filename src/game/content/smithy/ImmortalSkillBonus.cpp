/*
 * Finds the strongest qualifying weapon in the account's item list and raises damage by its bonus.
 * BestOwnedBonus scans the list, Pct caches the answer, and BonusNow replaces it with 0 in the
 * arena; Apply and ApplyD both go through BonusNow. A newly won or awakened weapon can therefore
 * take up to a second to count.
 */
#include "game/content/smithy/ImmortalSkillBonus.h"

#include <algorithm>
#include <optional>

#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/battle/actors/BattleState.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"

namespace vorlane {

namespace {

constexpr double kCacheSeconds = 1;

float BestOwnedBonus() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;

    float best = 0;
    for (const auto& item : account->ItemList) {
        if (item->Count > 0 && ImmortalSkillBonus::IsTarget(item->ItemKey)) {
            best = std::max(best, ImmortalSkillBonus::PctFor(item->AwakenCount));
        }
    }
    return best;
}

/// The bonus that counts in the battle being fought.
float BonusNow() {
    const bool inArena = BattleState::InArena();
    return inArena ? 0 : ImmortalSkillBonus::Pct();
}

}  // namespace

bool ImmortalSkillBonus::IsTarget(int key) {
    // The row is used without a null test, so this relies on IsZrImmortal accepting only keys that
    // have one. It has to stay on the left.
    return EquipAwaken::IsZrImmortal(key) && Tables::Item::Get(key)->ItemType == ToInt(ITEM_TYPE::WEAPON);
}

float ImmortalSkillBonus::PctFor(int awaken) {
    const int step = std::clamp(awaken, 1, MAX_STEP);
    if (step <= EquipAwaken::MAX_STEP) return PER_STEP * static_cast<float>(step);
    // The leading 1 is what five steps of 0.2 add up to, so it has to follow PER_STEP if that
    // changes. Step 3 gives 0.6; with a HiSkill of 0.1, two steps past EquipAwaken::MAX_STEP give
    // 1.2.
    return 1 + ImmortalGate::HiSkill * static_cast<float>(step - EquipAwaken::MAX_STEP);
}

float ImmortalSkillBonus::Pct() {
    static std::optional<float> cached;
    static double cachedAt = 0;
    [[maybe_unused]] static const bool kept = RunState::Keep(cached, cachedAt);

    const double now = Time::Unscaled();
    if (!cached || now - cachedAt >= kCacheSeconds) {
        cached = BestOwnedBonus();
        cachedAt = now;
    }
    return *cached;
}

std::int64_t ImmortalSkillBonus::Apply(std::int64_t damage) {
    // Without a bonus the number stays whole: a double would round a large one.
    if (damage <= 0 || BonusNow() <= 0) return damage;
    // The fraction is cut off: with a bonus of 0.6, 101 becomes 161.6 and is returned as 161.
    return TruncToInt64(ApplyD(static_cast<double>(damage)));
}

double ImmortalSkillBonus::ApplyD(double damage) {
    return damage > 0 ? damage * (1.0 + BonusNow()) : damage;
}

}  // namespace vorlane
