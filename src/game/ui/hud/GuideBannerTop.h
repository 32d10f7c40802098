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
inline constexpr float kGuideBannerHeight = 44;
/// The narrowest "Mission complete!" may be: it holds its words at their size in every language. The progress banner's
/// quests need the whole width on one line.
inline constexpr float kCompletedBannerLeastWidth = 260;
/// Where no room over the bare battle holds the progress banner's whole width, its quest takes two lines, and the
/// banner this height, as narrow as this: every quest's title holds its words at their size in every language.
inline constexpr float kProgressBannerTwoLineHeight = 68;
inline constexpr float kProgressBannerLeastWidth = 320;

/// Where a guide's banner lies in the panel's space: its top edge's middle, its width and its height.
struct GuideBannerPlace {
    Vec2 top;
    float width = kGuideBannerWidth;
    float height = kGuideBannerHeight;
};

/// The place of the banner that shows now: over a popup under the bars along the top, over the bare battle in the
/// field's lane, kept off the chat's row upright. Where the room there is narrower than a banner, the place narrows,
/// down to `leastWidth`; with `twoLines`, where no room holds even that, it narrows further and is two lines high.
GuideBannerPlace GuideBannerPlaceOf(const UiManager& hud, float leastWidth = kGuideBannerWidth, bool twoLines = false);

/// Gives the banner and its label the width of its place, and its height: a banner higher than one line's lets its
/// label take two.
void FitGuideBannerWidth(const Ref<Node>& banner, float width, float height = kGuideBannerHeight);

}  // namespace vorlane
