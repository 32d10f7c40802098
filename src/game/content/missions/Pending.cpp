// Neutral bodies of classes that are declared but not built yet.

#include "game/content/missions/ContentUnlocks.h"
#include "game/content/missions/GuideArrowFx.h"
#include "game/content/missions/GuideDoneCloseHint.h"
#include "game/content/missions/GuideHudHint.h"
#include "game/content/missions/GuideMissionHud.h"
#include "game/content/missions/GuideTapHooks.h"
#include "game/content/missions/InGameMissionSlot.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/NewbieQuiet.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/missions/UIMission.h"

namespace vorlane {

void UIGuideMisstion::RefreshArrowByStage() {}

void UIGuideMisstion::UpdateGuideMissionCount(GUIDE_MISSION_TYPE type, int subType, std::int64_t count) {}

void UIGuideMisstion::RaiseGuideMissionCountTo(GUIDE_MISSION_TYPE type, int subType, std::int64_t count) {}

bool LockContentManager::isOpen(std::string_view contentKey) const {
    return true;
}

void InGameMissionSlot::SortiongList() {}

void UIMission::ShowOnHud(const Tables::Quest& row, const MissionProgress& progress) {}

void GuideArrowFx::Emphasize(Ref<Node> arrow) {}

bool UIGuideMisstion::SlotArrowActive(Ref<UIPopup> popup, int key) const {
    return false;
}

void GuideHudHint::Tick() {}

void GuideDoneCloseHint::Tick() {}

void GuideMissionHud::HideAtLoad() {}

void UIGuideMisstion::OnMenuGridOpened() {}

void UIGuideMisstion::OnMenuGridClosed() {}

void UIGuideMisstion::StartGuideMissionStepChecker(Ref<UIPopup> popup) {}

void UIGuideMisstion::TabClickArrow(Ref<UIPopup> popup, int tabIndex, int choice) {}

void UIGuideMisstion::CilckSlotChecker(int key) {}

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

void GuideTapHooks::NickOpen(Ref<UIPopup> popup) {}

void GuideTapHooks::NickClose(Ref<UIPopup> popup) {}

bool ContentUnlocks::IsOpen(std::string_view key) {
    return true;
}

bool ContentUnlocks::CheckOrToast(std::string_view key) {
    return IsOpen(key);
}

Ref<LockBtn> LockBtn::Make(Ref<Node> button, std::string contentKey) {
    const Ref<LockBtn> lock = button->AddChild<LockBtn>("Lock");
    lock->key = std::move(contentKey);
    lock->isOpen = true;
    lock->node->SetActive(false);
    return lock;
}

void LockContentManager::ContentLockCheck() {}

bool NewbieQuiet::Active() {
    return false;
}

}  // namespace vorlane
