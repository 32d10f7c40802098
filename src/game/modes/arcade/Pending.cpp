// Neutral bodies of classes that are declared but not built yet.

#include <stdexcept>

#include "game/modes/arcade/games/MiniGameGames.h"

namespace vorlane {

bool MiniGameGames::DerbyBuilt() {
    return false;
}

void MiniGameGames::BeginDerby(Ref<Node> /*host*/, std::int32_t /*seed*/, Done /*done*/) {
    throw std::runtime_error("the derby is not here");
}

void MiniGameGames::EndAll(Ref<Node> /*host*/) {}

}  // namespace vorlane
