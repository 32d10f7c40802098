#pragma once

#include "game/foundation/util/Singleton.h"

namespace vorlane {

/// Schedules the reminders.
class LocalPushManager : public SingletonGameObject<LocalPushManager> {
public:
    void Init();
};

}  // namespace vorlane
