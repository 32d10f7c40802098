#pragma once

#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/render/Color.h"

namespace vorlane {

class Label;
class Sprite;

/// The names, colours and borders of the skill grades 1 to 9.
class SkillGradeText {
public:
    static constexpr int kTopGrade = 9;

    // Both are empty for any other grade.
    static std::string Name(int grade);
    static std::string ShortName(int grade);

    // Both are white for any other grade.
    static std::string_view Hex(int grade);
    static Color ColorOf(int grade);

    /// Any other grade gets the nearest one's border.
    static void ApplyBorder(Ref<Sprite> sprite, int grade);
    /// Shows the short name, grey unless the skill is owned. Without a name the label is hidden.
    static void Apply(Ref<Label> label, int grade, bool owned);
};

}  // namespace vorlane
