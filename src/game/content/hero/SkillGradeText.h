#pragma once

#include "engine/Ref.h"

namespace vorlane {

class Sprite;

/// How a skill's tier is shown.
class SkillGradeText {
public:
    static void ApplyBorder(Ref<Sprite> sprite, int tier);
};

}  // namespace vorlane
