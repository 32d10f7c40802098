// Neutral bodies of classes that are declared but not built yet.

#include <stdexcept>

#include "arcade/MiniGameArcade.h"
#include "game/modes/arcade/games/MiniGameGames.h"

namespace vorlane {

bool MiniGameGames::Built(const std::string& game) {
    return MiniGameArcade::Is(game);
}

void MiniGameGames::Begin(Ref<Node> /*host*/, const std::string& game, std::int32_t /*seed*/, Done /*done*/) {
    throw std::runtime_error("the game " + game + " is not here");
}

void MiniGameGames::EndAll(Ref<Node> /*host*/) {}

}  // namespace vorlane
