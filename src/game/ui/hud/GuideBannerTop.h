#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

namespace vorlane {

class Node;
class UiManager;

/// The top edge of the guide's banner panel, in the panel's space: just under whatever bar and goods show along the
/// top of the screen, so that every banner of the guide comes down below them.
Vec2 GuideBannerTop(const UiManager& hud);

inline constexpr float kGuideBannerWidth = 480;
/// The narrowest "Mission complete!" may be: it holds its words at their size in every language. The progress banner's
/// quests need the whole width.
inline constexpr float kCompletedBannerLeastWidth = 260;

/// Where a guide's banner lies in the panel's space: its top edge's middle, and its width.
struct GuideBannerPlace {
    Vec2 top;
    float width = kGuideBannerWidth;
};

/// The place of the banner that shows now: over a popup under the bars along the top, over the bare battle in the
/// field's lane, kept off the chat's row upright. Where the room there is narrower than a banner, the place narrows,
/// down to `leastWidth`.
GuideBannerPlace GuideBannerPlaceOf(const UiManager& hud, float leastWidth = kGuideBannerWidth);

/// Gives the banner and its label the width of its place.
void FitGuideBannerWidth(const Ref<Node>& banner, float width);

}  // namespace vorlane
