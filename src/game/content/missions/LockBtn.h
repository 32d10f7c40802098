#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace vorlane {

/// The lock that lies over the button of a content until that is opened. Tapping it tells what opens the content.
class LockBtn : public Component {
public:
    /// Lays a lock over `button`, shown while `contentKey` is closed.
    static Ref<LockBtn> Make(Ref<Node> button, std::string contentKey);

    /// Removes the lock when `contentKey` is its own, and remembers the opening for the banner.
    void Open(std::string_view contentKey);
    void OnClick();

    std::string key;
    Ref<Node> newSpr;  ///< A badge outside the lock, shown once the lock is gone; may be empty.
    /// Runs once when the lock goes, so that the button can show what the lock covered; may be empty.
    std::function<void()> onOpen;
    bool isOpen = false;
};

}  // namespace vorlane
