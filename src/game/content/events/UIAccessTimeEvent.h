#pragma once

#include "engine/Component.h"

namespace vorlane {

/// The event popup's page of rewards for play time.
class UIAccessTimeEvent : public Component {
public:
    void UpdateSlotState();
};

}  // namespace vorlane
