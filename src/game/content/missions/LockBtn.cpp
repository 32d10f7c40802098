#include "game/content/missions/LockBtn.h"

#include "game/content/missions/LockContentManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

Ref<LockBtn> LockBtn::Make(Ref<Node> button, std::string contentKey) {
    const Piece<Sprite> cover = Theme::LockCover(button);
    const Ref<LockBtn> lock = cover.Object()->Add<LockBtn>();
    lock->key = std::move(contentKey);
    Theme::Clickable(cover, CLICK_ON(lock, OnClick));
    // A caption that hangs below the button's face, as a HUD button's name does, is drawn over the lock, so that the
    // lock's edge does not cut through its letters.
    const Ref<Button> owner = button->Get<Button>();
    const Ref<UiElement> face = UiElement::Of(button);
    if (owner && owner->label && face && owner->label->node->Parent() == button) {
        if (owner->label->WorldBox().Min().y < face->WorldBox().Min().y) owner->label->node->MoveToLast();
    }
    // Shut until the manager finds it open: a content whose lock is not yet checked is not offered.
    if (LockContentManager::Instance) LockContentManager::Instance->Register(lock);
    if (LockContentManager::IsContentOpen(lock->key)) {
        lock->isOpen = true;
        lock->node->SetActive(false);
    }
    return lock;
}

void LockBtn::Open(std::string_view contentKey) {
    if (contentKey != key) return;
    if (!isOpen && LockContentManager::Instance) LockContentManager::Instance->AddOpenContentKeyList(key);
    if (newSpr) newSpr->SetActive(true);
    const bool opening = !isOpen;
    isOpen = true;
    node->SetActive(false);
    if (opening && onOpen) onOpen();
}

void LockBtn::OnClick() {
    const std::string text = LockContentManager::LockTxt(key);
    if (text.empty() || !UISystem::Instance) return;
    UISystem::Instance->SetMsg(text);
}

}  // namespace vorlane
