#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Shows a companion of the party again that has been left hidden on the running stage field.
class AllyActiveGuard : public Component {
public:
    /// Real seconds between checks.
    static constexpr double INTERVAL = 1;

    /// Makes the one guard, which lasts for the process.
    static void Boot();
    /// Whether the loading cover is up, or there is no system UI yet.
    static bool LoadingScreen();

    void Check();

private:
    void OnFrame() override;

    double _next = 0;
    // The checks in a row that have found each one hidden.
    int _mercOff = 0;
    int _petOff = 0;
};

}  // namespace vorlane
