/*
 * Installs the device's screens and then starts the services in one fixed pass. The presenters go
 * in before the ad and consent managers are added, so that a request from either already finds a
 * screen to draw it.
 */
#include "game/app/services/AppServices.h"

#include "engine/Scene.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/services/DeviceScreens.h"
#include "game/app/services/FacebookManager.h"
#include "game/app/services/GameAnalyticsManager.h"
#include "game/app/services/GcTuning.h"
#include "game/app/services/MemoryGuard.h"
#include "game/app/services/PipBridge.h"
#include "game/app/services/ZrApnsBridge.h"
#include "game/app/settings/UISetting.h"
#include "game/app/settings/UmpManager.h"

namespace vorlane {

void AppServices::Boot() {
    UISetting::ApplyHanStyle();
    DeviceScreens::Install();

    MemoryGuard::Bootstrap();
    GcTuning::Boot();
    GameAnalyticsManager::Bootstrap();
    // Sends the first activation event too, as its Initialize logs one at once.
    FacebookManager::Bootstrap();
    PipBridge::Boot();
    Scene::AddPersistent<AdMobManager>("AdMobManager");
    Scene::AddPersistent<UmpManager>("UmpManager");
    Scene::AddPersistent<ZrApnsBridge>("ZrApnsBridge");
}

}  // namespace vorlane
