#include "engine/Scene.h"
#include "game/Game.h"
#include "game/app/title/TitleManager.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "programs/drive/GameCommands.h"

namespace vorlane {
namespace {

constexpr double kPatienceSeconds = 60;
constexpr double kStepSeconds = 0.25;
/// The start-up popups come one after another, and may open more.
constexpr int kMostPopups = 20;
constexpr const char* kGuestButton = "Login/GuestLoginBtn";
constexpr const char* kStartButton = "Start/StartBtn";
/// What may stand before the start button, and is passed by a single tap.
constexpr std::array kTitleButtons = {
    "TermsBg/TermsStartBtn", "TermsAlarmBg/AlarmCloseBtn", "Later", "나중에", kGuestButton, kStartButton};

void PassTitle(UiPlayer& player) {
    const auto nextButton = [] { return std::ranges::find_if(kTitleButtons, UiPlayer::CanTap); };
    for (std::string_view tapped; tapped != kStartButton;) {
        if (!player.RunUntil([&] { return nextButton() != kTitleButtons.end(); }, kPatienceSeconds)) {
            throw UiPlayer::Failure("the title offers no way on; a dialog may be covering it");
        }
        tapped = *nextButton();
        player.Tap(tapped);
        if (tapped == kGuestButton) player.Tap("Window/LeftBtn");
    }
}

void CloseStartUpPopups(UiPlayer& player) {
    const UiManager& ui = *UiManager::Instance;
    const auto isSettled = [&ui] { return ui.isReadyOpenPopup && (UiManager::LoginPopupsDone || ui.TopPopup()); };
    for (int closed = 0; closed < kMostPopups; ++closed) {
        player.RunUntil(isSettled, kPatienceSeconds);
        if (!ui.TopPopup()) return;
        // A question that only its buttons answer is for the script to answer.
        if (ui.TopPopup() == UIChoicePopup::Instance && UIChoicePopup::Instance->BlockBackKey) return;
        player.Back();
        player.Run(kStepSeconds);
    }
    throw UiPlayer::Failure("a start-up popup does not close");
}

}  // namespace

void GameCommands::Enter(UiPlayer& player) {
    if (TitleManager::Instance) PassTitle(player);
    if (!player.RunUntil([] { return Scene::ActiveName() == kInGameScene; }, kPatienceSeconds)) {
        throw UiPlayer::Failure("the battle scene did not open");
    }
    player.Run(kStepSeconds);
    CloseStartUpPopups(player);
}

}  // namespace vorlane
