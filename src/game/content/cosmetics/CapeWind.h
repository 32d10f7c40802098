#pragma once

#include "engine/Ref.h"

namespace vorlane {

class ObjectControl;

/// Makes an actor's cape flutter.
class CapeWind {
public:
    static void OnCostumeChanged(Ref<ObjectControl> ctl);
};

}  // namespace vorlane
