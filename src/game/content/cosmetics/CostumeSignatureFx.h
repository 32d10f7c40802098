#pragma once

#include <string>

#include "engine/Component.h"

namespace vorlane {

class ObjectControl;

/// The trails, bursts and layers that the set costumes show on their model.
class CostumeSignatureFx : public Component {
public:
    /// After a costume switch of the hero: attaches the effects of that costume to its model, or none.
    static void Attach(Ref<ObjectControl> ctl, const std::string& costumeKey);
    /// Each time the hero takes a combat effect.
    static void OnEffect(Ref<ObjectControl> ctl);
};

}  // namespace vorlane
