/*
 * Keeps the HUD portrait and its border in step with the account's two image names by polling
 * them. Ensure puts one instance on the UiManager's node, and OnFrame rests between polls. Tick
 * compares the names with those applied last and remembers them only once Apply succeeds, so a
 * portrait that the atlas lacks is tried again later.
 */
#include "game/ui/hud/HudProfileImage.h"

#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/content/hero/CharacterProfileImage.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Atlas.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {

void HudProfileImage::Ensure() {
    if (!_inst && UiManager::Instance) _inst = UiManager::Instance->node->GetOrAdd<HudProfileImage>();
}

void HudProfileImage::OnFrame() {
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    _next = Time::Unscaled() + POLL_SEC;
    RestFramesUntil(_next);
    Tick();
}

void HudProfileImage::Tick() {
    // The portrait is searched for until it is found, then kept.
    if (!_icon && !FindPortrait()) return;

    const std::string& img = AccountManager::Instance()->CharacterProfileImage;
    const std::string& side = AccountManager::Instance()->CharacterProfileSideImage;
    if ((img == _lastImg && side == _lastSide) || Time::Unscaled() < _retryAt) return;

    if (Apply(img, side)) {
        _lastImg = img;
        _lastSide = side;
    } else {
        _retryAt = Time::Unscaled() + ATLAS_RETRY_SEC;
    }
}

bool HudProfileImage::FindPortrait() {
    const Ref<Label> title = UiManager::Instance ? UiManager::Instance->PlayerRankPowerTxt : nullptr;
    if (title) _icon = title->node->Parent()->Parent()->Find<Sprite>("MainCharImg");
    // Read before Apply first replaces it, because an empty image name brings this sprite back.
    if (_icon) _origSprite = _icon->SpriteName();
    return static_cast<bool>(_icon);
}

bool HudProfileImage::Apply(const std::string& img, const std::string& side) {
    // Fails before anything is drawn, so the old portrait stays up meanwhile. A missing side image
    // only hides the border and still counts as applied.
    if (!img.empty() && !Atlas::FindSprite(img)) return false;
    _icon->SetSprite(img.empty() ? _origSprite : img);

    if (!side.empty() && Atlas::FindSprite(side)) {
        ShowBorder(side);
    } else {
        SetShown(_border, false);
    }
    return true;
}

void HudProfileImage::ShowBorder(const std::string& side) {
    if (!_border) {
        _border = _icon->node->Parent()->AddChild<Sprite>("HudProfileBorder");
        _border->node->SetSiblingIndex(_icon->node->SiblingIndex() + 1);
    }
    _border->SetSprite(side);
    _border->SetSize(RoundHalfEven(_icon->Width() * BORDER_W_RATIO), RoundHalfEven(_icon->Height() * BORDER_H_RATIO));
    _border->node->SetLocalPosition(_icon->node->LocalPosition());
    _border->node->SetActive(true);
}

}  // namespace vorlane
