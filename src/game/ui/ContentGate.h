#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Node.h"

namespace vorlane {

/// The locks of the game's contents, as the HUD and its entries ask them. The game installs what answers; without it
/// every content is open.
class ContentGate {
public:
    struct Answers {
        std::function<bool(std::string_view key)> isOpen;
        /// What the player is told of a shut content: what opens it.
        std::function<std::string(std::string_view key)> lockText;
        /// Lays the lock over the button of a content, which lifts once the content opens.
        std::function<void(Ref<Node> button, std::string key)> layLock;
    };

    static void Install(Answers answers);

    /// Whether the content is open; one without a key is.
    static bool IsOpen(std::string_view key);
    /// What the player is told of the content while it is shut, in the player's language; empty where nothing is.
    static std::string LockText(std::string_view key);
    /// `IsOpen`, and when shut, tells the player what opens it.
    static bool CheckOrToast(std::string_view key);
    static void LayLock(Ref<Node> button, std::string key);

private:
    static Answers& Installed();
};

}  // namespace vorlane
