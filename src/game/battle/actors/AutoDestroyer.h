#pragma once

#include "engine/Component.h"
#include "engine/Time.h"

namespace vorlane {

/// Destroys its node a while after its start.
class AutoDestroyer : public Component {
public:
    explicit AutoDestroyer(float delay = 0) : DELAY(delay) {}

    float DELAY;  ///< Seconds of engine time.

private:
    void OnStart() override { m_fCreatedTime = Time::Now(); }
    void OnFrame() override {
        if (Time::Now() - m_fCreatedTime >= DELAY) node->Destroy();
    }

    double m_fCreatedTime = 0;
};

}  // namespace vorlane
