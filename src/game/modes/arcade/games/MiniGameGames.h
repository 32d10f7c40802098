#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"

namespace vorlane {

class Node;
class MiniGameArcadeGame;

/// Puts the game of an id into the hub's viewport.
class MiniGameGames {
public:
    using Done = std::function<void(std::int32_t score, std::int32_t durationMs, std::int32_t extra)>;

    /// Whether this build has the game: START stays off for one it lacks, so that no ticket is spent on it.
    static bool Built(const std::string& game);
    /// Tree-chop or gift-stack on the node.
    static Ref<MiniGameArcadeGame> AddArcade(Ref<Node> host, const std::string& game);
    /// Flappy or the derby on the node; throws when the game cannot be made.
    static void Begin(Ref<Node> host, const std::string& game, std::int32_t seed, Done done);
    /// Ends the flappy and derby games under the node, which report what was played.
    static void EndAll(Ref<Node> host);
};

}  // namespace vorlane
