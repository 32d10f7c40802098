#pragma once

#include "engine/Ref.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

/// The rift's hub: phase, gauge, bosses, tickets, rewards and rankings, and the start of every rift action.
class UICrystal : public UIPopup {
public:
    static inline Ref<UICrystal> Instance;

    /// Redraws what the manager's state has changed.
    void Refresh();
};

}  // namespace vorlane
