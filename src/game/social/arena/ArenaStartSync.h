#pragma once

namespace vorlane {

/// Lets both sides of an arena battle start alike.
class ArenaStartSync {
public:
    static void OnEnter();
    static void OnStart();
};

}  // namespace vorlane
