// Neutral bodies of classes that are declared but not built yet.

#include "game/content/hero/UISkill.h"
#include "game/content/hero/CharacterProfileImage.h"
#include "game/content/hero/ColleagueSlot.h"
#include "game/content/hero/HelpTextColor.h"

namespace vorlane {

// The empty body gives the linker a definition, so a caller builds and the call changes nothing.
void CharacterProfileImage::SetMyProfileImage() {}

// Neither overload reads its pointer, so a null one makes no difference and the slot keeps what it
// showed.
void ColleagueSlot::SetInfo(const std::shared_ptr<MercenaryInfo>& mercenary) {}

void ColleagueSlot::SetInfo(const std::shared_ptr<PetInfo>& pet) {}

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane


namespace vorlane {

}  // namespace vorlane

#include "game/content/hero/UISkill.h"

#include "game/content/hero/UISkill.h"
#include "game/content/hero/UICharInfo.h"

namespace vorlane {

// The profile calls return at once and leave the window as it stands.
void UICharInfo::SetCharProfileInfo() {}

void UICharInfo::SetCharProfileDetailInfo() {}

void UICharInfo::OnClickCloseColleagueInfo() {}

}  // namespace vorlane

namespace vorlane {}  // namespace vorlane


namespace vorlane {}  // namespace vorlane

#include "game/content/hero/UICharInfo.h"

namespace vorlane {

// The stat calls take no argument and write no label, so their order does not matter here.
void UICharInfo::SetStatInfo() {}

void UICharInfo::SetMerStatInfo() {}

void UICharInfo::SetPetStatInfo() {}

void UICharInfo::RefreshDetailStats() {}

// The wearer is not read: each OBJ_TYPE has the same result.
void UICharInfo::SetEquipList(OBJ_TYPE wearer) {}

}  // namespace vorlane

#include "game/content/hero/CharProfileSlot.h"

namespace vorlane {

// Answers false whatever the item, 0 and negative numbers included, so a caller takes each profile
// as unlocked.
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


namespace vorlane {

}  // namespace vorlane
