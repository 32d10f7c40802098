/*
 * Turns game ids into components on the host node. The two arcade games are only added, and the
 * caller must still call Begin on them, while flappy and the derby begin at once.
 */
#include "game/modes/arcade/games/MiniGameGames.h"

#include <stdexcept>

#include "arcade/MiniGameArcade.h"
#include "engine/Node.h"
#include "game/modes/arcade/flappy/FlappyGame.h"
#include "game/modes/arcade/games/GiftStackGame.h"
#include "game/modes/arcade/games/TreeChopGame.h"
#include "game/modes/arcade/homerun/HomerunGame.h"

namespace vorlane {

Ref<MiniGameArcadeGame> MiniGameGames::AddArcade(Ref<Node> host, const std::string& game) {
    if (game == "treechop") return host->Add<TreeChopGame>();
    if (game == "giftstack") return host->Add<GiftStackGame>();
    // Other ids, flappy and homerun among them, throw here because they have their own entry
    // points.
    throw std::runtime_error("no game " + game);
}

bool MiniGameGames::Built(const std::string& game) {
    return MiniGameArcade::Is(game) || game == "flappy" || (game == "homerun" && DerbyBuilt());
}

Ref<FlappyGame> MiniGameGames::AddFlappy(Ref<Node> host, std::int32_t seed, Done done) {
    const Ref<FlappyGame> flappy = host->Add<FlappyGame>();
    flappy->Begin(seed, std::move(done));
    return flappy;
}

bool MiniGameGames::DerbyBuilt() {
    return true;
}

void MiniGameGames::BeginDerby(Ref<Node> host, std::int32_t seed, Done done) {
    host->Add<HomerunGame>()->Begin(seed, std::move(done));
}

void MiniGameGames::EndAll(Ref<Node> host) {
    // The derby is found by its component type, so nobody has to keep a reference from BeginDerby.
    for (const Ref<HomerunGame>& derby : host->GetAllInChildren<HomerunGame>()) derby->End();
}

}  // namespace vorlane
