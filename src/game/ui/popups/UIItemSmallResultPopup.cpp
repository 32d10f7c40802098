/*
 * Lays out a band with a grid of reward cells and keeps its own clock. Opening zeroes the count,
 * plays two effects and reveals the cells; the frame callback adds to the count only while the
 * popup is open, and at two seconds it asks the manager to close it.
 */
#include "game/ui/popups/UIItemSmallResultPopup.h"

#include "engine/Time.h"
#include "game/ui/UiParts.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kShownSeconds = 2;
constexpr float kFadeSeconds = 0.2f;

}  // namespace

void UIItemSmallResultPopup::PopupOpen() {
    time = 0;
    isOpen = true;
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_5);
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_14);
    SetActiveChildObj(true);
    TweenAlpha::Begin(node, 0, 1);
    RevealCells();
}

void UIItemSmallResultPopup::OnOpenFrame() {
    if (!isOpen) return;
    time += Time::Delta();
    if (time < kShownSeconds) return;
    // Zeroed before the request, so that a frame still counted as open starts over instead of
    // asking again at once.
    time = 0;
    ManagerClosePopup();
}

void UIItemSmallResultPopup::PopupClose() {
    isOpen = false;
    ForgetItems();
    TweenAlpha::Begin(node, kFadeSeconds, 0);
    SetActiveChildObj(false);
}

void UIItemSmallResultPopup::BuildLayout() {
    constexpr int kColumns = 6;
    constexpr Vec2 kBand{680, 208};
    ItemResultPopUpBG = UiParts::Band(this, "Band", {Vec2::Zero, kBand}, Theme::kShade.WithAlpha(0.92f), kBand.x);
    effect = Theme::Effect(ItemResultPopUpBG, "Burst", "burst", {0, 0, 360, 360});
    ResultGrid = Theme::Cells(ItemResultPopUpBG, "Grid", {}, {92, 92}, kColumns);
    // Two full rows: 2 * 6 = 12 cells.
    BuildCells(2 * kColumns, 84);
}

}  // namespace vorlane
