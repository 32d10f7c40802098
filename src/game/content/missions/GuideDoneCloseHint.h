#pragma once

#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class Node;

/// Points at a popup's close button once an early quest inside it is done, so that the player goes back to claim it.
class GuideDoneCloseHint {
public:
    static constexpr const char* ID = "guide_done_close";

    static void Tick();

private:
    static Ref<Node> WantedTarget();

    static inline Ref<Node> _target;
    static inline const bool kKept = RunState::Keep(_target);
};

}  // namespace vorlane
