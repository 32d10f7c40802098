#pragma once

#include <string>

#include "engine/Component.h"

namespace vorlane {

/// The lock that lies over the button of a content until that is opened.
class LockBtn : public Component {
public:
    static Ref<LockBtn> Make(Ref<Node> button, std::string contentKey);

    std::string key;
    bool isOpen = false;
};

}  // namespace vorlane
