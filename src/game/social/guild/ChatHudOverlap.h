#pragma once

#include "engine/Ref.h"

namespace vorlane {

class Node;

/// Hides the small HUD groups that the open chat panel covers, and gives them back when it closes.
class ChatHudOverlap {
public:
    static void Apply(Ref<Node> chatBg, bool open);
    static void RestoreAll();
};

}  // namespace vorlane
