#pragma once

#include "engine/Math.h"

namespace vorlane {

class UiManager;

/// The top edge of the guide's banner panel, in the panel's space: just under whatever bar and goods show along the
/// top of the screen, so that every banner of the guide comes down below them.
Vec2 GuideBannerTop(const UiManager& hud);

}  // namespace vorlane
