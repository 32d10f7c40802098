#pragma once

#include "base/Event.h"
#include "engine/Component.h"
#include "game/app/services/AdMobManager.h"

namespace vorlane {

/// The step that asks leave to track the player. This platform has no such prompt, so it goes straight on to the ads.
class AppTrackingTransparency : public Component {
public:
    void ShowiOSATTPopup() {
        if (AdMobManager::Instance) AdMobManager::Instance->Initialized();
    }

    /// Raised on a platform that prompts.
    Event<> sentTrackingAuthorizationRequest;
};

}  // namespace vorlane
