#pragma once

#include "engine/Component.h"

namespace vorlane {

/// The object that a phone's own push service addresses by name, so that its native side finds a receiver. Messages
/// themselves reach the game through `PushMessaging`, so the component itself does nothing.
class ZrApnsBridge : public Component {};

}  // namespace vorlane
