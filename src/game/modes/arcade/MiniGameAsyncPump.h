#pragma once

#include <functional>

#include "engine/Component.h"

namespace vorlane {

/// Runs a callback after a delay in real time, for static code that has no scene object of its own.
class MiniGameAsyncPump : public Component {
public:
    /// Calls back once after that many real seconds, whatever the game's time scale. Nothing cancels it.
    static void After(float seconds, std::function<void()> callback);

private:
    static inline Ref<MiniGameAsyncPump> instance;
};

}  // namespace vorlane
