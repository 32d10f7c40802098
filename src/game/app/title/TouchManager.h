#pragma once

#include "game/foundation/util/Singleton.h"

namespace vorlane {

class UiEffect;

/// Watches the raw input of the whole game.
class TouchManager : public SingletonGameObject<TouchManager> {
public:
    Ref<Node> TouchEffObj;
    Ref<UiEffect> TouchEff;
};

}  // namespace vorlane
