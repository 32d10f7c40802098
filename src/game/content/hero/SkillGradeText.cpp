/*
 * Maps a skill grade to its display text, colour and border sprite, and puts them on widgets.
 * Every text lookup goes through GradeText and every colour through Hex, so a grade outside the
 * range is caught before any table is asked. The border instead clamps the grade. No state is
 * kept, so calls may come in any order.
 */
#include "game/content/hero/SkillGradeText.h"

#include "base/Format.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Atlas.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

/// A skill's grades are coloured as an item's; one outside them is white.
constexpr std::string_view kNoGrade = "ffffff";
constexpr std::string_view kFallbackBorder = "skilluse_a_bg005";
constexpr Color kUnowned{0.5f, 0.5f, 0.5f};

bool IsGrade(int grade) {
    return grade >= 1 && grade <= SkillGradeText::kTopGrade;
}

/// Empty when the grade's text is missing or was never translated.
std::string GradeText(std::string_view keyPrefix, int grade) {
    if (!IsGrade(grade)) return {};
    const std::string key = Concat(keyPrefix, grade);
    const std::string text = UiText::Optional(key);
    // A lookup that returns its own key counts as untranslated, so a raw "UI_GRADE_TITLE_3" is not
    // shown to the player.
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
    return IsGrade(grade) ? UiManager::GradeHex(grade) : kNoGrade;
}

Color SkillGradeText::ColorOf(int grade) {
    // std::stoul throws when it can read no digits, so a grade's hex must not begin with '#'.
    return Color::Hex(static_cast<std::uint32_t>(std::stoul(std::string(Hex(grade)), nullptr, 16)));
}

void SkillGradeText::ApplyBorder(Ref<Sprite> sprite, int grade) {
    if (!sprite) return;
    // Grade 0 becomes 1 and grade 12 becomes 9, giving "skilluse_a_bg001" and "skilluse_a_bg009".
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
