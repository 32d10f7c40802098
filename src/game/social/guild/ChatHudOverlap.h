#pragma once

#include "engine/Ref.h"

namespace vorlane {

class Node;

/// Hides the small HUD groups that the open chat panel covers, and gives them back when it closes.
class ChatHudOverlap {
public:
    /// A group wider or taller than this many screen pixels stays: the chat would hide too much of the HUD.
    static constexpr float MAX_SIZE = 260;

    static void Apply(Ref<Node> chatBg, bool open);
    static void RestoreAll();
};

}  // namespace vorlane
