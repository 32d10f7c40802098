#pragma once

#include <string>

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// The finish of a costume's surfaces: its metal, and the glint that a skill sends over it.
class CostumePolish {
public:
    /// After a costume switch of the hero.
    static void Attach(Ref<ObjectControl> ctl, const std::string& costumeKey);
    /// Each time the hero takes the effect of a skill.
    static void OnSkill(Ref<ObjectControl> ctl);
};

}  // namespace vorlane
