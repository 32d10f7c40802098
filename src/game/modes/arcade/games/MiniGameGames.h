#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"

namespace vorlane {

class Node;
class MiniGameArcadeGame;
class FlappyGame;

/// Puts the game of an id into the hub's viewport.
class MiniGameGames {
public:
    using Done = std::function<void(std::int32_t score, std::int32_t durationMs, std::int32_t extra)>;

    /// Whether this build has the game: START stays off for one it lacks, so that no ticket is spent on it.
    static bool Built(const std::string& game);
    /// Tree-chop or gift-stack on the node.
    static Ref<MiniGameArcadeGame> AddArcade(Ref<Node> host, const std::string& game);
    /// Flappy on the node.
    static Ref<FlappyGame> AddFlappy(Ref<Node> host, std::int32_t seed, Done done);
    /// The derby on the node; throws when it cannot be made.
    static void BeginDerby(Ref<Node> host, std::int32_t seed, Done done);
    /// Whether this build has the derby.
    static bool DerbyBuilt();
    /// Ends the derby under the node, which reports what was played.
    static void EndAll(Ref<Node> host);
};

}  // namespace vorlane
