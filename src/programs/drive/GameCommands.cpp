#include "programs/drive/GameCommands.h"

#include <algorithm>
#include <array>

#include "base/Strings.h"
#include "widgets/Button.h"

namespace vorlane {

bool GameCommands::EndsTheGame(Ref<Node> target) {
    constexpr std::array kWords = {"Quit", "Logout", "SignOut", "Withdraw", "Restart"};
    return std::ranges::any_of(ClicksOf(target), [&](const ClickTarget& bound) {
        return std::ranges::any_of(kWords, [&](auto word) { return ContainsIgnoreCase(bound.click.handler, word); });
    });
}

}  // namespace vorlane
