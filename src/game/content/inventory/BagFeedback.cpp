/*
 * Passes what the bag does on to the game's sound, popup, guide and character-panel singletons,
 * and keeps no state of its own. Guide counts and equipment redraws are dropped when their
 * receiver does not exist.
 */
#include "game/content/inventory/BagFeedback.h"

#include "game/battle/actors/PlayerControl.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {

void BagFeedback::Play(SOUND_EFFECT effect) {
    SoundManager::Instance()->PlayEffect(effect);
}

void BagFeedback::PlayTabSound() {
    Play(SOUND_EFFECT::NO_34);
}

// Sets only the texts: the reward cells must already have been added to the popup, as BoxOpening
// does through AddItem.
void BagFeedback::ShowRewards(std::string_view title, std::string_view result, std::string_view system) {
    const Ref<UIItemResultPopup> popup = UIItemResultPopup::Instance;
    popup->SetText(title, result, system);
    if (popup->IsOpen()) {
        popup->PopupOpen();  // Makes room for the cells that have been added since.
    } else {
        // Only a closed popup goes on the stack, so further rewards do not stack an open one
        // twice.
        UiManager::Instance->OpenPopupStack(popup);
    }
}

void BagFeedback::CountForGuide(GUIDE_MISSION_TYPE type, int subType, int count) {
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->UpdateGuideMissionCount(type, subType, count);
}

// Adds one under sub-type 90 and passes the item type as a further argument, which CountForGuide
// does not take.
void BagFeedback::CountMythicWorn(int itemType) {
    constexpr int kMythicWorn = 90;
    if (!UIGuideMisstion::Instance) return;
    UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::EQUIPMENT, kMythicWorn, 1, itemType);
}

// Take `before` ahead of the change; with no PlayerControl nothing is shown.
void BagFeedback::ShowPowerChange(std::int64_t before) {
    if (PlayerControl::Instance) UiManager::Instance->TeamPowerUIRenewal(before);
}

void BagFeedback::ShowEquipmentOf(OBJ_TYPE unit) {
    if (UICharInfo::Instance) UICharInfo::Instance->SetEquipList(unit);
}

// Without a UiManager this gives NONE, so IsStandalone is then true.
FULL_POPUP_TYPE BagFeedback::Host() {
    return UiManager::Instance ? UiManager::Instance->PopupType : FULL_POPUP_TYPE::NONE;
}

bool BagFeedback::IsStandalone() {
    return Host() == FULL_POPUP_TYPE::NONE;
}

}  // namespace vorlane
