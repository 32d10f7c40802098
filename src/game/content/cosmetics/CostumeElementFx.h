#pragma once

#include <string>
#include "engine/Ref.h"

namespace vorlane {

class Node;
class ObjectControl;

/// Colours an actor's effects in the element of its costume.
class CostumeElementFx {
public:
    static void Tint(Ref<ObjectControl> ctl, Ref<Node> effect);

    static void Untint(Ref<Node> effect);
    static void OnCostumeChanged(Ref<ObjectControl> ctl, const std::string& costumeKey);
};

}  // namespace vorlane
