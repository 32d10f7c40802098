#pragma once

#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// Keeps players out during maintenance, and those whose game is too old.
class MaintenanceManager : public SingletonGameObject<MaintenanceManager> {
public:
    void StartListening();
    bool IsEntryBlocked() const;
    void ShowTitleBlockPopup();
    void ReevaluateWhenInGame();
};

}  // namespace vorlane
