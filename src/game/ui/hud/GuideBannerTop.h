#pragma once

#include "engine/Math.h"

namespace vorlane {

class UiManager;

/// The top edge of the guide's banner panel, in the panel's space: just under whatever bar and goods show along the
/// top of the screen, so that every banner of the guide comes down below them.
Vec2 GuideBannerTop(const UiManager& hud);

inline constexpr float kGuideBannerWidth = 480;

/// Where a guide's banner lies in the panel's space: its top edge's middle, and its width.
struct GuideBannerPlace {
    Vec2 top;
    float width = kGuideBannerWidth;
};

/// The place of the banner that shows now: over a popup under the bars along the top, over the bare battle in the
/// field's lane, kept off the chat's row upright.
GuideBannerPlace GuideBannerPlaceOf(const UiManager& hud);

}  // namespace vorlane
