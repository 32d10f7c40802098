#pragma once

#include "engine/Node.h"

namespace vorlane {

/// The UI root of the battle scene and its layers, from the back to the front.
class InGameUi {
public:
    /// Makes the root, the layers, the UiManager, the system overlay, every popup and the HUD.
    static void Build();

    static inline Ref<Node> Root;
    static inline Ref<Node> FieldLayer;   ///< What follows things on the field: name tags, damage numbers.
    static inline Ref<Node> HudLayer;     ///< The UiManager's node.
    static inline Ref<Node> PopupLayer;   ///< The popups, the one opened last in front.
    static inline Ref<Node> TopLayer;     ///< What covers the popups: banners, the sleep screen.
    static inline Ref<Node> SystemLayer;  ///< Toasts, covers, the item and information boxes.

private:
    /// Makes the registered windows (Windows), and gives the popup manager its lists of them.
    static void BuildPopups();
};

}  // namespace vorlane
