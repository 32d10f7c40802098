#pragma once

#include "engine/Ref.h"

namespace vorlane {

class Label;

/// The reforge stone's time limit.
class ReforgeStoneExpiry {
public:
    /// Adds a running countdown to the label for the stone, and ends it for any other material.
    static void BindRemainLabel(Ref<Label> label, int materialKey);
};

}  // namespace vorlane
