#include <algorithm>

#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "programs/drive/GameCommands.h"

namespace vorlane {
namespace {

constexpr double kPatienceSeconds = 5;

/// The screens that a player goes to have a kind and a layout; the dialogs, which are filled first, have no kind.
std::vector<Ref<UIPopup>> Screens() {
    std::vector<Ref<UIPopup>> screens;
    if (!UiManager::Instance) return screens;

    for (const Ref<UIPopup>& popup : UiManager::Instance->AllPopUpList) {
        const bool isScreen = popup->m_PopUpType != POPUP_TYPE::None || popup->ClassName() == "UISetting";
        if (isScreen && popup->HasLayout() && std::ranges::count(screens, popup) == 0) {
            screens.push_back(popup);
        }
    }
    return screens;
}

}  // namespace

Json GameCommands::Popups() {
    Json names = Json::Array();
    for (const Ref<UIPopup>& popup : Screens()) names.Push(popup->ClassName());
    return names;
}

void GameCommands::Open(UiPlayer& player, std::string_view className) {
    const Ref<UiManager> manager = UiManager::Instance;
    if (!manager) throw UiPlayer::Failure("popups open only in the battle scene");

    const auto found = std::ranges::find(manager->AllPopUpList, className,
                                         [](const Ref<UIPopup>& popup) { return popup->ClassName(); });
    if (found == manager->AllPopUpList.end() || !(*found)->HasLayout()) {
        throw UiPlayer::Failure("the game has no such popup");
    }

    const Ref<UIPopup> popup = *found;
    const auto isReady = [manager] { return manager->isReadyOpenPopup; };
    player.RunUntil(isReady, kPatienceSeconds);
    manager->OpenPopup(popup);
    if (!popup->IsOpen()) throw UiPlayer::Failure("the popup refused to open");
    player.RunUntil(isReady, kPatienceSeconds);
}

}  // namespace vorlane
