#pragma once

#include "engine/Component.h"

namespace vorlane {

class ObjectControl;

/// Makes an actor's cape flutter.
class CapeWind {
public:
    static void OnCostumeChanged(Ref<ObjectControl> ctl);
};

/// The springs of one cape chain.
class CapeJigglePhysics : public Component {};

}  // namespace vorlane
