#include "game/content/hero/SkillGradeText.h"

#include <array>

#include "base/Format.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "widgets/Atlas.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr std::array<std::string_view, SkillGradeText::kTopGrade + 1> HEX = {
    "ffffff", "b29378", "60c550", "5b92f3", "a188da", "f4d83d", "fa5d18", "fef9d6", "ff59f1", "ff9333"};
constexpr std::string_view kFallbackBorder = "skilluse_a_bg005";
constexpr Color kUnowned{0.5f, 0.5f, 0.5f};

bool IsGrade(int grade) {
    return grade >= 1 && grade <= SkillGradeText::kTopGrade;
}

/// Empty when the grade's text is missing or was never translated.
std::string GradeText(std::string_view keyPrefix, int grade) {
    if (!IsGrade(grade)) return {};
    const std::string key = Concat(keyPrefix, grade);
    const std::string text = UiText::Get(key, "", "");
    return text == key ? std::string() : text;
}

}  // namespace

std::string SkillGradeText::Name(int grade) {
    return GradeText("UI_GRADE_TITLE_", grade);
}

std::string SkillGradeText::ShortName(int grade) {
    const std::string name = GradeText("UI_SKILL_GRADE_S_", grade);
    return name.empty() ? Name(grade) : name;
}

std::string_view SkillGradeText::Hex(int grade) {
    return HEX.at(IsGrade(grade) ? grade : 0);
}

Color SkillGradeText::ColorOf(int grade) {
    return Color::Hex(static_cast<std::uint32_t>(std::stoul(std::string(Hex(grade)), nullptr, 16)));
}

void SkillGradeText::ApplyBorder(Ref<Sprite> sprite, int grade) {
    if (!sprite) return;
    const std::string name = Concat("skilluse_a_bg00", std::clamp(grade, 1, kTopGrade));
    sprite->SetSprite(Atlas::FindSprite(name) ? name : kFallbackBorder);
}

void SkillGradeText::Apply(Ref<Label> label, int grade, bool owned) {
    if (!label) return;
    label->SetText(ShortName(grade));
    label->SetColor(owned ? ColorOf(grade) : kUnowned);
    SetShown(label, !label->Text().empty());
}

}  // namespace vorlane
