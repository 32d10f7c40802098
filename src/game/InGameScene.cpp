#include "game/InGameScene.h"

#include "game/foundation/util/Utility.h"
#include "game/ui/InGameUi.h"

namespace vorlane {

void BuildInGameScene() {
    // First, since labels pick their table of texts by it.
    Utility::nowScene = SCENE::INGAME;

    InGameUi::Build();
}

}  // namespace vorlane
