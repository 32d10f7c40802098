/*
 * Once per late frame the HUD's current notice text is compared with the one held here, and a
 * click flips whether the bar is folded. The fold is stored together with its text, so it lasts
 * only as long as that text does.
 */
#include "game/app/services/RollingNoticeIcon.h"

#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"

namespace vorlane {

void RollingNoticeIcon::OnLateFrame() {
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return;
    if (hud->RollingStr.empty()) return SetShown(hud->RollingNoticeObj, false);

    if (hud->RollingStr != _content) {
        _content = hud->RollingStr;
        // A stored fold counts only for the text it was made on: with "A" folded, a change to "B"
        // opens the bar again.
        _hidden = Preferences::GetInt(PREF_HIDDEN) == 1 && Preferences::GetString(PREF_TEXT) == _content;
    }
    Apply();
}

void RollingNoticeIcon::OnClick() {
    if (_content.empty()) return;
    _hidden = !_hidden;
    Preferences::SetInt(PREF_HIDDEN, _hidden ? 1 : 0);
    Preferences::SetString(PREF_TEXT, _content);
    Preferences::Flush();
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    Apply();
}

void RollingNoticeIcon::Apply() {
    // The background's node stays active, as this icon hangs from it.
    const Ref<Node> background = node->Parent();
    background->Get<Sprite>()->SetEnabled(!_hidden);
    TouchArea::Of(background)->SetEnabled(!_hidden);
    SetShown(UiManager::Instance->RollingNoticeTxt->node->Parent(), !_hidden);
}

}  // namespace vorlane
