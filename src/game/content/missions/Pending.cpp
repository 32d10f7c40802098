// Neutral bodies of classes that are declared but not built yet.

#include "game/content/missions/UIGuideMisstion.h"

namespace vorlane {

void UIGuideMisstion::RefreshArrowByStage() {}

}  // namespace vorlane

#include "game/content/missions/UIGuideMisstion.h"

namespace vorlane {

void UIGuideMisstion::UpdateGuideMissionCount(GUIDE_MISSION_TYPE type, int subType, std::int64_t count) {}

}  // namespace vorlane

#include "game/content/missions/LockContentManager.h"

namespace vorlane {

bool LockContentManager::isOpen(std::string_view contentKey) const {
    return true;
}

}  // namespace vorlane

#include "game/content/missions/UIMission.h"

namespace vorlane {

void UIMission::RenewalQuestInfo(int questKey) {}

}  // namespace vorlane

#include "game/content/missions/GuideArrowFx.h"

namespace vorlane {

void GuideArrowFx::Emphasize(Ref<Node> arrow) {}

}  // namespace vorlane

#include "game/content/missions/UIGuideMisstion.h"

namespace vorlane {

bool UIGuideMisstion::SlotArrowActive(Ref<UIPopup> popup, int key) const {
    return false;
}

}  // namespace vorlane

#include "game/content/missions/GuideNpcTalk.h"

namespace vorlane {

bool GuideNpcTalk::ConsumeBack() {
    return false;
}

}  // namespace vorlane

#include "game/content/missions/GuideHudHint.h"

namespace vorlane {

void GuideHudHint::Tick() {}

}  // namespace vorlane

#include "game/content/missions/GuideDoneCloseHint.h"

namespace vorlane {

void GuideDoneCloseHint::Tick() {}

}  // namespace vorlane

#include "game/content/missions/GuideMissionHud.h"

namespace vorlane {

void GuideMissionHud::HideAtLoad() {}

}  // namespace vorlane

#include "game/content/missions/UIGuideMisstion.h"

namespace vorlane {

void UIGuideMisstion::OnMenuGridOpened() {}

void UIGuideMisstion::OnMenuGridClosed() {}

}  // namespace vorlane

#include "game/content/missions/UIMail.h"

namespace vorlane {

void UIMail::CheckMailNoti() {}

}  // namespace vorlane

#include "game/content/missions/GuideTapHooks.h"
#include "game/content/missions/UIGuideMisstion.h"

namespace vorlane {

void UIGuideMisstion::StartGuideMissionStepChecker(Ref<UIPopup> popup) {}

void UIGuideMisstion::TabClickArrow(Ref<UIPopup> popup, int tabIndex, int choice) {}

void UIGuideMisstion::CilckSlotChecker(int key) {}

}  // namespace vorlane

namespace vorlane {

void UIGuideMisstion::UpdateGuideMissionCount(GUIDE_MISSION_TYPE type, int subType, std::int64_t count, int targetKey) {
}
int UIGuideMisstion::UpgradeGuideTargetKey(const Tables::GuideQuest* quest) {
    return 0;
}

void UIGuideMisstion::OpenPopupChecker(Ref<UIPopup> popup) {}

void GuideTapHooks::SkillListBuilt(const std::vector<Ref<SkillListSlot>>& cells) {}

void GuideTapHooks::SkillSlotClicked(int skillKey) {}

void GuideTapHooks::SkillSlotPick(Ref<UISkill> popup) {}

void GuideTapHooks::SkillClose() {}

}  // namespace vorlane

#include "game/content/missions/GuideTapHooks.h"

namespace vorlane {

void GuideTapHooks::NickOpen(Ref<UIPopup> popup) {}

void GuideTapHooks::NickClose(Ref<UIPopup> popup) {}

}  // namespace vorlane

#include "game/content/missions/ContentUnlocks.h"

namespace vorlane {

bool ContentUnlocks::IsOpen(std::string_view key) {
    return true;
}

}  // namespace vorlane

#include "game/content/missions/LockBtn.h"

namespace vorlane {

Ref<LockBtn> LockBtn::Make(Ref<Node> button, std::string contentKey) {
    const Ref<LockBtn> lock = button->AddChild<LockBtn>("Lock");
    lock->key = std::move(contentKey);
    lock->isOpen = true;
    lock->node->SetActive(false);
    return lock;
}

}  // namespace vorlane
