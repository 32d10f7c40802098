#include "game/modes/arcade/games/MiniGameGames.h"

#include <stdexcept>

#include "engine/Node.h"
#include "game/modes/arcade/games/GiftStackGame.h"
#include "game/modes/arcade/games/TreeChopGame.h"

namespace vorlane {

Ref<MiniGameArcadeGame> MiniGameGames::AddArcade(Ref<Node> host, const std::string& game) {
    if (game == "treechop") return host->Add<TreeChopGame>();
    if (game == "giftstack") return host->Add<GiftStackGame>();
    throw std::runtime_error("no game " + game);
}

}  // namespace vorlane
