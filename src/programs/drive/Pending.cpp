// The commands whose part of the game does not exist yet. Each moves to GameCommands.cpp with it.
#include "programs/drive/GameCommands.h"

namespace vorlane {

void GameCommands::Enter(UiPlayer&) {
    throw UiPlayer::Failure("the game has no battle to enter yet");
}

}  // namespace vorlane
