#pragma once

#include "engine/Math.h"
#include "engine/Node.h"

namespace vorlane {

class Label;

/// Where the HUD's title label lies. It sits in the profile card beside the portrait while both of its lines fit there
/// at a readable size. When the power preview makes the second line longer than that, it moves to a band of its own
/// below the card, as wide as its text, and the companions and ad buffs under the card move down to make room.
class HudTitleBand {
public:
    static constexpr float SMALLEST_TEXT = 16;
    /// The title's place in the profile card, which is 392 x 104.
    static constexpr Vec2 IN_CARD_AT{50, 27};
    static constexpr Vec2 IN_CARD_SIZE{272, 38};
    static constexpr Vec2 CARD_SIZE{392, 104};
    /// Between the band's edge and the text.
    static constexpr float BAND_PAD = 16;
    static constexpr float BAND_HEIGHT = 46;
    static constexpr float BAND_GAP = 4;
    /// How far the bars move up into the room that the title leaves in the card.
    static constexpr float BARS_LIFT = 20;

    /// Call after the label's text changes. The label is the one that HudLayout puts in the card.
    static void Fit(Ref<Label> title);
    static bool OnBand(Ref<Label> title);
};

}  // namespace vorlane
