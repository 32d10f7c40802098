#include "game/battle/hud/OffObjTimer.h"

#include "game/battle/session/GameManager.h"

namespace vorlane {

void OffObjTimer::Init(float playSeconds, float delaySeconds, bool isAppliedGameSpeed) {
    const float speed = isAppliedGameSpeed ? GameManager::Instance->m_gameSpeed : 1;
    playTime = playSeconds / speed;
    delayTime = delaySeconds / speed;

    // Delayed calls, since a routine could not begin on the hidden node that it is to show.
    StopCoroutine();
    playCoroutine = CallAfter(delayTime, [this] { Show(); });
}

void OffObjTimer::Show() {
    node->SetActive(true);
    playCoroutine = CallAfter(playTime, [this] { node->SetActive(false); });
}

}  // namespace vorlane
