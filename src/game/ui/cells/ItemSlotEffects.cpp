// The effects with which a cell appears as a reward, or is combined.
#include <algorithm>

#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiEffect.h"

namespace vorlane {
namespace {

constexpr int kFirstHighGrade = 3;
constexpr float kSuspenseSeconds = 1;
constexpr float kBurstSeconds = 1;
constexpr float kFlashSeconds = 0.3f;

}  // namespace

void ItemSlot::SetEffectOn(float delay, bool isOpenEffect, bool isFirstGet) {
    // An inactive cell returns before anything is built or started, so such a call leaves no
    // reveal waiting for later.
    if (!node->ActiveInHierarchy()) return;
    EnsureRevealEffects();
    Start(Reveal(delay, isOpenEffect, isFirstGet));
}

Routine ItemSlot::Reveal(float delay, bool isOpenEffect, bool isFirstGet) {
    // The grade is read after this wait, so a cell refilled in the meantime reveals with its new
    // grade.
    co_await Seconds(delay);

    if (targetGrade >= kFirstHighGrade && isOpenEffect) {
        // The list starts at grade 3 and holds nine borders: grade 5 takes index 2, and grades
        // above 11 stay at index 8, where at() would otherwise throw.
        const int border = std::min(targetGrade - kFirstHighGrade, static_cast<int>(BoxBorderSpineList.size()) - 1);
        if (isFirstGet) {
            SetShown(HighGradeEffObj, true);
            // The rays stand alone for this second and are hidden again just before the burst.
            co_await Seconds(kSuspenseSeconds);
        }
        UiManager::SetSkeletonAnimation(HighGradeEffectAni, "reward", false);
        UiManager::SetSkeletonAnimation(BoxBorderSpineList.at(border), border == 0 ? "animation" : "idle", true);
    }

    SetShown(HighGradeEffObj, false);
    UiManager::SetSkeletonAnimation(EffectAni, "explosion", false);
    const bool summoning = UiManager::Instance && UiManager::Instance->PopupType == FULL_POPUP_TYPE::SUMMON;
    SoundManager::Instance()->PlayEffect(summoning ? SOUND_EFFECT::NO_76 : SOUND_EFFECT::NO_31);

    co_await Seconds(kBurstSeconds);
    SetShown(EffectAni, false);
}

void ItemSlot::SetCombiningEff(float delay) {
    EnsureCombiningFlash();
    Start(FlashCombining(delay));
}

Routine ItemSlot::FlashCombining(float delay) {
    co_await Seconds(delay);
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_20);
    SetShown(CombiningImg, true);
    // An earlier flash has faded the image to 0, so without this a second one would not be seen.
    CombiningImg->SetAlpha(1);
    TweenAlpha::Begin(CombiningImg->node, kFlashSeconds, 0);

    co_await Seconds(kFlashSeconds);
    SetShown(CombiningImg, false);
}

// Reveal hides its rays and burst but leaves the border looping, so a cell used again needs this
// call.
void ItemSlot::ResetEffectVisuals() {
    SetShown(HighGradeEffObj, false);
    SetShown(EffectAni, false);
    SetShown(HighGradeEffectAni, false);
    HideBorders();
}

}  // namespace vorlane
