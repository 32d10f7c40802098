/*
 * Adds a translated cooldown line below a skill's description, and hands the description back
 * unchanged without a skill, a cooldown or a UiManager.
 */
#include "game/content/hero/MercSkillCooldownText.h"

#include "game/battle/actors/MercSkillScale.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"

namespace vorlane {

std::string MercSkillCooldownText::Append(const std::string& desc, const Tables::Skill* sk) {
    if (!sk || sk->CoolTime <= 0 || !UiManager::Instance) return desc;
    const std::string line = Utility::FmtSafe(UiManager::GetText("UI_SKILL_COOLDOWN"), MercSkillScale::Cool(sk));
    // The line break is added only between two texts that both have content.
    return desc.empty() || line.empty() ? desc + line : desc + "\n" + line;
}

std::string MercSkillCooldownText::Append(const std::string& desc, int skillKey) {
    return Append(desc, Tables::Skill::Get(skillKey));
}

}  // namespace vorlane
