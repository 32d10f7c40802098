#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Knows which parts of the game the player has unlocked.
class LockContentManager : public Component {
public:
    static inline Ref<LockContentManager> Instance;

    bool isOpen(std::string_view contentKey) const;
    /// Checks every lock again, as after a purchase that opens content.
    void ContentLockCheck();
};

}  // namespace vorlane
