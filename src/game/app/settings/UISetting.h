#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The settings popup.
class UISetting : public UIPopup {
public:
    static inline Ref<UISetting> Instance;

    bool isVibration = false;  ///< The device vibrates when a fever starts.

    /// Whether the battle's purely visual effects are shown.
    static inline bool canPlayEffect = true;

    static inline bool IsCameraShake = true;
    static inline bool IsDamageTxt = true;  ///< Whether numbers float over the actors.
};

}  // namespace vorlane
