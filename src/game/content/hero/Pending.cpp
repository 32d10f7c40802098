// Neutral bodies of classes that are declared but not built yet.


namespace vorlane {

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

#include "game/content/hero/UISkill.h"

namespace vorlane {

void UISkill::UpdateInfo() {}

void UISkill::OnClickCloseSkillInfoPanel() {}

}  // namespace vorlane


namespace vorlane {

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

#include "game/content/hero/UISkill.h"

namespace vorlane {}  // namespace vorlane


namespace vorlane {

void UICharInfo::SetStatInfo() {}

void UICharInfo::SetMerStatInfo() {}

void UICharInfo::SetPetStatInfo() {}

void UICharInfo::RefreshDetailStats() {}

void UICharInfo::SetEquipList(OBJ_TYPE wearer) {}
void UIUpgrade::RefreshOpenUpgradeUi() {}

}  // namespace vorlane


namespace vorlane {

}  // namespace vorlane


namespace vorlane {

}  // namespace vorlane


namespace vorlane {

}  // namespace vorlane


namespace vorlane {

}  // namespace vorlane

#include "game/content/hero/UISkill.h"

namespace vorlane {

void UISkill::CheckEquip(std::span<const Tables::Skill* const> skills) {}

void UISkill::OnClickSkillPresetButton1() {}

void UISkill::OnClickSkillPresetButton2() {}

void UISkill::OnClickSkillPresetButton3() {}

}  // namespace vorlane


namespace vorlane {

}  // namespace vorlane


namespace vorlane {

}  // namespace vorlane

namespace vorlane {

void UICharInfo::SetColleagueDetailInfo(const std::shared_ptr<PetInfo>& pet) {}
void UICharInfo::HideForNicknamePopup() {}

void UICharInfo::ShowNickname(const std::string& name) {}

std::string HelpTextColor::Apply(const std::string& text, bool allowLinks) {
    return text;
}

std::string HelpTextColor::Link(const std::string& id, const std::string& text) {
    return text;
std::string SkillGradeText::Name(int grade) {
    return {};
}

}  // namespace vorlane
