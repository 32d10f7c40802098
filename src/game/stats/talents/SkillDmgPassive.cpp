/*
 * Turns the level of one owned skill into a damage multiplier. Pct reads the level from the
 * account through a short cache, PctNow puts the arena rule on top, and ApplyD and Apply multiply
 * damage by the result. Since damage is computed from the cached value, Invalidate has to follow
 * every change to the skill. The remaining methods word the same percentage for the skill panel.
 */
#include "game/stats/talents/SkillDmgPassive.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/hud/DarkMasteryBuffIcon.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/UiText.h"
#include "game/stats/balance/TimedValue.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr double kCacheSeconds = 1;
constinit TimedValue<float> _cache(kCacheSeconds);
const bool kKept = RunState::Keep(_cache);

}  // namespace

float SkillDmgPassive::PctFor(int level) {
    // Level 5 gives 0.1; a negative level gives 0.
    return static_cast<float>(std::max(0, level)) * PER_LEVEL;
}

float SkillDmgPassive::Pct() {
    return _cache.Get([] {
        const Ref<AccountManager> account = AccountManager::Existing();
        const std::shared_ptr<SkillInfo> skill = account ? account->GetSkillInfo(SKILL_KEY) : nullptr;
        return skill && skill->isGet ? PctFor(skill->level) : 0;
    });
}

float SkillDmgPassive::PctNow() {
    // The arena is checked outside the cache, so entering or leaving it takes effect at once.
    return BattleState::InArena() ? 0 : Pct();
}

void SkillDmgPassive::Invalidate() {
    // Goes first, so that whatever the next two calls recompute from Pct sees the new level.
    _cache.Invalidate();
    ZrBalanceConfig::InvalidateCaches();
    DarkMasteryBuffIcon::Refresh();
}

double SkillDmgPassive::ApplyD(double damage) {
    return damage > 0 ? damage * (1 + PctNow()) : damage;
}

std::int64_t SkillDmgPassive::Apply(std::int64_t damage) {
    // Without a bonus the integer is returned untouched, sparing large values the rounding of a
    // trip through double. With one, the fraction is cut off: 105 at level 5 is 115.5 and becomes
    // 115.
    return PctNow() > 0 ? TruncToInt64(ApplyD(static_cast<double>(damage))) : damage;
}

void SkillDmgPassive::ApplyEquipButtonLabel(Ref<Label> label, int skillKey) {
    if (label) label->SetTextKey(IsPassive(skillKey) ? "UI_SKILL_PASSIVE_ALWAYS" : "UI_SKILL_DETAIL_EQUIPED");
}

std::string SkillDmgPassive::RetentionText(int level) {
    return Format("{0} [71f33e]{1}[-]%", UiText::Get("UI_DS_SKILL_MUL", "Vorlane 스킬 피해", "Vorlane Skill DMG"),
                  ToText(PctFor(level) * 100, "#,0.#"));
}

std::string SkillDmgPassive::Desc(const Tables::Skill* tb, int level) {
    const std::string text =
        UiText::Get(tb ? tb->SkillDescription : "",
                    "[60390F]암흑의 극의를 깨우쳐 Vorlane의 모든 스킬 피해가 [f04524]{0}%[-] 증가한다. 보유만 해도 "
                    "적용된다(레벨당 +2%).[-]",
                    "[60390F]Mastering the secrets of darkness increases all Vorlane skill DMG by [f04524]{0}%[-]. "
                    "Applies just by owning it (+2% per level).[-]");
    return Format(text, ToText(PctFor(level) * 100, "#,0.#"));
}

}  // namespace vorlane
