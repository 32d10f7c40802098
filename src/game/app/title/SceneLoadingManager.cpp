/*
 * Takes the player from the title into the battle behind a progress bar. LoadGame runs the stages
 * in order: sign-in, tables, monster pool, account, deferred tables, battle scene. The stages do
 * not move the bar themselves; they raise loadingCountLimit, and OnFrame lets the bar climb to it.
 * Table loading is shared with the title through static flags, and after a failure the routine
 * waits on retryTables, which the popup's action sets.
 */
#include "game/app/title/SceneLoadingManager.h"

#include <memory>
#include <optional>

#include "engine/Errors.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/Game.h"
#include "game/actions/LoadChain.h"
#include "game/actions/NetworkManager.h"
#include "game/app/server/BlockGuardManager.h"
#include "game/app/services/MaintenanceManager.h"
#include "game/app/title/PrologueVideoPlayer.h"
#include "game/app/title/TitleManager.h"
#include "game/battle/field/PoolManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/util/LoadPerf.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "widgets/Panel.h"
#include "widgets/Slider.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

constexpr float kFull = 100;
constexpr float kPercentPerSecond = 100;
constexpr float kTablesLimit = 16;
constexpr float kMonsterPoolLimit = 24;
// Below kFull, so the wait for the scene does not by itself fill the bar.
constexpr float kSceneLimit = 99;

}  // namespace

void SceneLoadingManager::BuildScene() {
    // First, since labels pick their table of texts by it.
    Utility::nowScene = SCENE::LOADING;

    const Ref<Node> root = UiRoot::Create();
    root->Add<UIOrientationAdapter>();
    root->AddChild<SceneLoadingManager>("Loading");
}

void SceneLoadingManager::OnStart() {
    LoadPerf::Step("loading scene");
    Start(LoadGame());
}

void SceneLoadingManager::OnFrame() {
    if (!isLoading) return;
    LoadingPercentTxt->SetText(Utility::PercentText(ToText(SaturatingCast<int>(loadingCount))));
    LoadingPercentSlider->SetValue(loadingCount / kFull);
    // The bar climbs 100 points a second and stops at the limit. With a limit of 16, a bar at 15.5
    // and a frame of 0.02 seconds, 17.5 is cut to 16, where it stays until a stage raises the
    // limit.
    loadingCount = std::min(loadingCount + kPercentPerSecond * Time::Delta(), loadingCountLimit);
    isLoading = loadingCount < kFull;
}

Routine SceneLoadingManager::LoadGame() {
    isLoading = true;
    // This wait has no time-out: nothing below starts until there is a token.
    co_await Until([] { return !NetworkManager::Instance()->PlayerToken.empty(); });
    LoadPerf::Step("sign-in");

    loadingCountLimit = kTablesLimit;
    co_await AwaitTables();
    LoadPerf::Step("tables");

    loadingCountLimit = kMonsterPoolLimit;
    // The flag sits on the pool itself, so a pool that is already filled is not filled again when
    // this scene comes back.
    if (const Ref<PoolManager> pool = PoolManager::Instance(); !pool->IsCreatedMonster) {
        pool->Init();
        pool->IsCreatedMonster = true;
    }
    LoadPerf::Step("monster pool");

    co_await LoadAccount();
    co_await AwaitDeferredTables();
    co_await OpenBattle();
}

Routine SceneLoadingManager::AwaitTables() {
    // The title's own load may be running, and may yet fail.
    co_await Until([] { return DataTableLoader::Loaded || !TitleManager::TablePreloadStarted; });
    while (!DataTableLoader::Loaded) {
        // Shared with the callback, so it lives as long as either side needs it. Empty means no
        // answer yet, and false means the load failed.
        const auto answer = std::make_shared<std::optional<bool>>();
        Start(NetworkManager::Instance()->LoadTables([answer](bool loaded) {
            if (loaded) DataTableLoader::Loaded = true;
            *answer = loaded;
        }));
        co_await Until([answer] { return answer->has_value(); });
        if (**answer) break;

        // Without its tables the game cannot go on: the player tries again or leaves.
        retryTables = false;
        OfferTableRetry();
        co_await Until([this] { return retryTables; });
    }
    // Left alone if the title's preload has started, so that the deferred load is not begun twice.
    if (!DataTableLoader::DeferredLoaded && !TitleManager::TablePreloadStarted) DataTableLoader::LoadDeferredAsync();
}

Routine SceneLoadingManager::AwaitDeferredTables() {
    // Started by the title's preload or by AwaitTables; the account load has mostly given it the time it needs.
    co_await Until([] { return DataTableLoader::DeferredLoaded.load(); });
    while (!DataTableLoader::BrokenTables().empty()) {
        retryTables = false;
        OfferTableRetry();
        co_await Until([this] { return retryTables; });
        // Lowered before the reload, since the wait below would otherwise pass at once on the old
        // value.
        DataTableLoader::DeferredLoaded = false;
        DataTableLoader::LoadDeferredAsync();
        co_await Until([] { return DataTableLoader::DeferredLoaded.load(); });
    }
}

void SceneLoadingManager::OfferTableRetry() {
    SetShown(choicePopup, true);
    TweenAlpha::Begin(choicePopup->node, 0, 1);
    choicePopup->SetActiveChildObj(true);
    choicePopup->SetText(Utility::GetTitleText("Title_UI_Game_Esc_Notification"),
                         Utility::GetTitleText("Title_UI_Table_Load_Failed"), Utility::GetTitleText("Title_UI_Retry"),
                         Utility::GetTitleText("Title_UI_Game_Esc_Title"));
    choicePopup->SetAction([this] { retryTables = true; }, Utility::QuitApplication);
}

Routine SceneLoadingManager::LoadAccount() {
    // Steps run strictly one after another. WaitCount rises before a step and LoadCount when it
    // calls back, so with both starting at 0 the third step holds the loop while LoadCount is 2
    // and WaitCount is 3. A step that calls back at once still takes one frame, and one that never
    // does stops the loading here.
    for (const LoadChain::Step& step : LoadChain::Steps()) {
        ++WaitCount;
        step.run(Bind([this] { ++LoadCount; }));
        loadingCountLimit = static_cast<float>(step.barLimit);
        do {
            co_await NextFrame();
        } while (LoadCount < WaitCount);
        LoadPerf::Step(Concat("account, step ", WaitCount));
    }
    NetworkManager::Instance()->gameDataReady = true;
}

Routine SceneLoadingManager::OpenBattle() {
    loadingCountLimit = kSceneLimit;
    const std::shared_ptr<SceneLoad> load = Scene::LoadAsync(kInGameScene);
    // Held back, so that the battle cannot take over while the prologue is still playing or before
    // the checks below have run.
    load->allowActivation = false;
    co_await Until([load] { return load->progress >= SceneLoad::kHeldProgress && !PrologueVideoPlayer::IsPlaying; });

    // What an operator has set meanwhile is acted on once the battle can show it.
    Errors::Guard("maintenance check", [] { MaintenanceManager::Instance()->ReevaluateWhenInGame(); });
    Errors::Guard("block check", [] { BlockGuardManager::Instance()->ReevaluateWhenInGame(); });
    // Set before the scene is let in, since its labels choose their table of texts by it.
    Utility::nowScene = SCENE::INGAME;
    LoadPerf::Step("battle scene");
    load->allowActivation = true;
}

}  // namespace vorlane
