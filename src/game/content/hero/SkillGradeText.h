#pragma once

#include <string>

#include "engine/Ref.h"

namespace vorlane {

class Sprite;

/// How a skill's tier is shown.
class SkillGradeText {
public:
    static void ApplyBorder(Ref<Sprite> sprite, int tier);

    static std::string Name(int grade);
};

}  // namespace vorlane
