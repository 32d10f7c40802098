#pragma once

namespace vorlane {

/// Starts the services that run from the game's start to its end: ads, consent, analytics and the watchdogs.
class AppServices {
public:
    static void Boot();
};

}  // namespace vorlane
