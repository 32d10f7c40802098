#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The skill panel.
class UISkill : public UIPopup {
public:
    static inline Ref<UISkill> Instance;

    void UpdateInfo();
    void OnClickCloseSkillInfoPanel();
    static std::string GetSkillDesc(int key);
};

}  // namespace vorlane
