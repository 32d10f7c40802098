#pragma once

#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// The event in which monsters drop shells.
class ShellEventManager : public SingletonGameObject<ShellEventManager> {
public:
    int ShellCount() const;
    bool IsDisplayActive() const;
    std::string IconName() const;
};

}  // namespace vorlane
