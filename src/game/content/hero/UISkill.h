#pragma once

#include <span>
#include <string>
#include "game/content/hero/SkillTexts.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

/// The skill panel.
class UISkill : public UIPopup {
public:
    static inline Ref<UISkill> Instance;

    void UpdateInfo();
    void OnClickCloseSkillInfoPanel();
    static std::string GetSkillDesc(int key) { return SkillDescription::Full(key); }
    void CheckEquip(std::span<const Tables::Skill* const> skills);
    void OnClickSkillPresetButton1();
    void OnClickSkillPresetButton2();
    void OnClickSkillPresetButton3();
};

}  // namespace vorlane
