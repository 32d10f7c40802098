#pragma once

#include "engine/Node.h"

namespace vorlane {

class UIPopup;

/// A HUD entry whose click is handled by a component of its own rather than by `OpenPopup`: it names the button and
/// the window that the button opens, so that what follows routes by taps (the automated player, the script player)
/// need not press it to learn where it leads.
class WindowEntry {
public:
    virtual ~WindowEntry() = default;

    virtual Ref<Node> EntryButton() const = 0;
    /// The window a tap on the button opens; empty when it opens none.
    virtual Ref<UIPopup> EntryWindow() const = 0;
};

}  // namespace vorlane
