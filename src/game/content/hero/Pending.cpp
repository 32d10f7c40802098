// Neutral bodies of classes that are declared but not built yet.

#include "game/content/hero/CharacterProfileImage.h"
#include "game/content/hero/ColleagueSlot.h"
#include "game/content/hero/HelpTextColor.h"

namespace vorlane {

void CharacterProfileImage::SetMyProfileImage() {}

void ColleagueSlot::SetInfo(const std::shared_ptr<MercenaryInfo>& mercenary) {}

void ColleagueSlot::SetInfo(const std::shared_ptr<PetInfo>& pet) {}

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

#include "game/content/hero/UISkill.h"

namespace vorlane {

void UISkill::UpdateInfo() {}

void UISkill::OnClickCloseSkillInfoPanel() {}

}  // namespace vorlane

#include "game/content/hero/UICharInfo.h"

namespace vorlane {

void UICharInfo::SetCharProfileInfo() {}

void UICharInfo::SetCharProfileDetailInfo() {}

void UICharInfo::OnClickCloseColleagueInfo() {}

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane

#include "game/content/hero/UISkill.h"

namespace vorlane {}  // namespace vorlane

#include "game/content/hero/UICharInfo.h"

namespace vorlane {

void UICharInfo::SetStatInfo() {}

void UICharInfo::SetMerStatInfo() {}

void UICharInfo::SetPetStatInfo() {}

void UICharInfo::RefreshDetailStats() {}

void UICharInfo::SetEquipList(OBJ_TYPE wearer) {}

}  // namespace vorlane

#include "game/content/hero/CharProfileSlot.h"

namespace vorlane {

bool CharProfileSlot::IsProfileLocked(int unlockItem) {
    return false;
}

}  // namespace vorlane

#include "game/content/hero/CostumeViewer.h"

namespace vorlane {

void CostumeViewer::SetCostumeInfo(int changedCostumeKey) {}

}  // namespace vorlane

#include "game/content/hero/UICharInfo.h"

namespace vorlane {

void UICharInfo::RefreshAppearanceInfo() {}

}  // namespace vorlane

#include "game/content/hero/UICharInfo.h"

namespace vorlane {

void UICharInfo::OnClickCharBtn() {}

void UICharInfo::OnClickColleageBtn() {}

void UICharInfo::OnClickBaseMer() {}

void UICharInfo::OnClickBasePet() {}

}  // namespace vorlane

#include "game/content/hero/UISkill.h"

namespace vorlane {

void UISkill::CheckEquip(std::span<const Tables::Skill* const> skills) {}

void UISkill::OnClickSkillPresetButton1() {}

void UISkill::OnClickSkillPresetButton2() {}

void UISkill::OnClickSkillPresetButton3() {}

}  // namespace vorlane

#include "game/content/hero/CharProfileSlot.h"

namespace vorlane {

Ref<CharProfileSlot> CharProfileSlot::Create(Ref<Node> parent, std::string name, Vec2 position, float size) {
    return parent->AddChild<CharProfileSlot>(std::move(name));
}

void CharProfileSlot::SetRankProfile(const std::string& profileImgName, const std::string& profileSideImgName) {}

}  // namespace vorlane

#include "game/content/hero/UICharInfo.h"

namespace vorlane {

void UICharInfo::OnClickCloseInfoPanel() {}

void UICharInfo::ItemBuffRemoveCheck(const std::shared_ptr<InvenItem>& item) {}

void UICharInfo::SetColleagueDetailInfo(const std::shared_ptr<MercenaryInfo>& mercenary) {}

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
}

}  // namespace vorlane
