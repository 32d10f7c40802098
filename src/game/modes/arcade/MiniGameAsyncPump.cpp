/*
 * Runs each callback from a coroutine on one persistent component, which is made on the first call
 * and again if its reference is empty.
 */
#include "game/modes/arcade/MiniGameAsyncPump.h"

#include "engine/Routine.h"
#include "engine/Scene.h"

namespace vorlane {

void MiniGameAsyncPump::After(float seconds, std::function<void()> callback) {
    if (!instance) instance = Scene::AddPersistent<MiniGameAsyncPump>("MiniGameAsyncPump");
    instance->Start([seconds, callback = std::move(callback)]() -> Routine {
        co_await RealSeconds(seconds);
        callback();
    });
}

}  // namespace vorlane
