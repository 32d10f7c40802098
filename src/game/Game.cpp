/*
 * Ties the game's parts to the engine before the first scene runs. InstallGame puts in the art,
 * templates, strings, windows and HUD hooks directly, then hands over functions for later: the
 * scenes' builders, a callback for loaded scenes and a list of boot routines. No scene is built
 * here and no routine in that list is called here, so an addition to the list mustn't count on its
 * effects within InstallGame.
 */
#include "game/Game.h"

#include "art/Art.h"
#include "engine/Scene.h"
#include "game/InGameScene.h"
#include "game/app/services/AppServices.h"
#include "game/app/title/OnScreenDebugLog.h"
#include "game/app/title/SceneLoadingManager.h"
#include "game/app/title/TitleManager.h"
#include "game/app/title/UISignInForm.h"
#include "game/battle/field/AndroidSystemBars.h"
#include "game/battle/field/FieldScene.h"
#include "game/battle/session/AllyActiveGuard.h"
#include "game/battle/session/BossFarmConfig.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/cosmetics/WingCollection.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/crafting/RateEvent.h"
#include "game/content/crafting/SkillCraftRemote.h"
#include "game/content/events/AttendanceEvents.h"
#include "game/content/events/CoinBoost.h"
#include "game/content/events/CoinBoxChance.h"
#include "game/content/events/FirstDaysRemote.h"
#include "game/content/events/GrowthBoostHud.h"
#include "game/content/events/HalloweenDecor.h"
#include "game/content/events/ops/DebtClearedNotice.h"
#include "game/content/events/ops/OpsEventService.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/shop/BMRewardRemote.h"
#include "game/content/smithy/GoldenEquip.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/stages/World7Rules.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/SaveRecovery.h"
#include "game/foundation/util/UiString.h"
#include "game/modes/arcade/MiniGameRemote.h"
#include "game/modes/market/HellGameCost.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/modes/tower/TowerRemote.h"
#include "game/social/arena/ArenaRemoteConfig.h"
#include "game/stats/balance/ResonanceWeaponBonus.h"
#include "game/stats/balance/SkillCoefRemote.h"
#include "game/stats/balance/StatExtConfig.h"
#include "game/stats/talents/SkillReset.h"
#include "game/ui/UiManager.h"

namespace vorlane {

void InstallGame() {
    art::InstallArt();
    FieldScene::InstallTemplates();
    UiString::Install();
    UISignInForm::Install();
    InstallWindows();
    // Must come before the in-game scene builds its HUD. InstallEntries clears the registered
    // entries and then adds its callbacks, which use UiManager::Instance only once an entry is
    // built, so no HUD is needed yet. Anything registered with HudEntries ahead of this line would
    // be lost.
    InstallEntries();
    InstallHudHooks();

    // Only the builders' addresses are stored, under the names that Game.h declares. A scene must
    // be asked for by the same constant.
    Scene::Register(kTitleScene, TitleManager::BuildScene);
    Scene::Register(kLoadingScene, SceneLoadingManager::BuildScene);
    Scene::Register(kInGameScene, BuildInGameScene);
    // Tied to the loading of scenes, so that sleep mode doesn't outlast the battle it was started
    // in.
    Scene::OnLoaded(UiManager::EndSleepOutsideBattle);

    // Before anything reads the preferences or the save files, and so before any sign-in.
    Scene::AddBootRoutine(RecoverSavesAtLaunch);
    // New routines belong below the save recovery; one placed above it could read a file that is
    // still to be restored.
    Scene::AddBootRoutine(OnScreenDebugLog::Bootstrap);
    Scene::AddBootRoutine(ServerClock::Boot);
    // The clock is listed ahead of the services and of the event features further down, so that
    // their routines come after it.
    Scene::AddBootRoutine(AppServices::Boot);
    Scene::AddBootRoutine(AndroidSystemBars::Install);
    Scene::AddBootRoutine(AllyActiveGuard::Boot);
    Scene::AddBootRoutine(BossFarmConfig::Boot);
    Scene::AddBootRoutine(CollectionBonus::Boot);
    Scene::AddBootRoutine(ArenaRemoteConfig::Boot);
    Scene::AddBootRoutine(MiniGameRemote::Boot);
    Scene::AddBootRoutine(GoldenEquip::Boot);
    Scene::AddBootRoutine(HellGameCost::Boot);
    Scene::AddBootRoutine(HellMarketRewards::Boot);
    Scene::AddBootRoutine(BMRewardRemote::Boot);
    Scene::AddBootRoutine(GuideNpcTalk::Boot);
    Scene::AddBootRoutine(ImmortalGate::Boot);
    Scene::AddBootRoutine(MythicOpenConfig::Boot);
    Scene::AddBootRoutine(CoinBoost::Boot);
    // Listed after CoinBoost, so the feature is booted before the part that shows it.
    Scene::AddBootRoutine(CoinBoostHud::Boot);
    Scene::AddBootRoutine(GrowthBoostHud::Boot);
    Scene::AddBootRoutine(CoinBoxChance::Boot);
    Scene::AddBootRoutine(FirstDaysRemote::Boot);
    Scene::AddBootRoutine(AttendanceEvents::Boot);
    Scene::AddBootRoutine(DebtClearedNotice::Boot);
    Scene::AddBootRoutine(OpsEventService::Boot);
    Scene::AddBootRoutine(SpendRewardRemote::Boot);
    Scene::AddBootRoutine(HalloweenDecor::Boot);
    Scene::AddBootRoutine(RateEvent::Boot);
    // Named Register, yet handed over like the Boot functions around it: it runs with them and not
    // at this line.
    Scene::AddBootRoutine(ResonanceWeaponBonus::Register);
    Scene::AddBootRoutine(SkillCoefRemote::Boot);
    Scene::AddBootRoutine(SkillCraftRemote::Boot);
    Scene::AddBootRoutine(SkillResetRemote::Boot);
    Scene::AddBootRoutine(StatExtConfig::Boot);
    Scene::AddBootRoutine(TowerRemote::Boot);
    Scene::AddBootRoutine(World7Remote::Boot);
    Scene::AddBootRoutine(WingCollection::Boot);
    Scene::AddBootRoutine(WingRemote::Boot);
}

}  // namespace vorlane
