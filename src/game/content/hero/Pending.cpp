// Neutral bodies of classes that are declared but not built yet.

#include "game/content/hero/UISkill.h"

namespace vorlane {

void UISkill::UpdateInfo() {}

void UISkill::OnClickCloseSkillInfoPanel() {}

}  // namespace vorlane

#include "game/content/hero/UISkill.h"

#include "game/content/hero/UISkill.h"

namespace vorlane {

void UISkill::CheckEquip(std::span<const Tables::Skill* const> skills) {}

void UISkill::OnClickSkillPresetButton1() {}

void UISkill::OnClickSkillPresetButton2() {}

void UISkill::OnClickSkillPresetButton3() {}

}  // namespace vorlane
