#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/ui/layout/Lanes.h"

namespace vorlane {

class UIPopup;

/// Keeps the toast, which is drawn over everything, in its lane (`Lane::Toast` unless it names another), and from
/// hiding what the popups, the boxes in front and the open menu show.
///
/// A toast stands at its lane's height unless another height hides less; then it goes to the nearest height that
/// hides the least. Only where every height across the middle hides words, a button or a title, or lies across the edge
/// of a frame, as over two windows side by side, does it also move aside, to the nearest place that hides less, such as
/// the empty part of a window. A window or any other frame hides what lies wholly behind it. A title bar or a heading
/// counts most, then a button, then a text or a large picture, such as a portrait, then the rest of a window, each by
/// how much of it the toast would cover; a place across the edge of a window, half on it and half on what lies beside
/// it, counts as much as a title, and so does one across the edge of a frame that could hold the toast or lies over
/// another. Where every place hides something, the toast takes fewer than its own width on more lines to lie on the
/// field beside the windows, and failing that lies over the row of buttons whose tap raised it, where it fits within
/// that row, unless the tap has changed what that row shows, as a skill put in a slot does. A dialog's dim hides what
/// lies behind it, but for the HUD's words, which still read through it. A toast raised over a popup stays on it
/// wherever it fits best, since it answers what the player did there. A popup that opens later and leaves no height
/// where the toast hides nothing of it puts the toast away, as the choice dialog and the information box do: the toast
/// was about the screen underneath.
class ToastPlace : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    /// A window has a title bar; a frame is any other bordered pane of the theme, such as a card among others.
    enum class Kind { Window, Frame, Text, Button, Heading, TitleBar };

    /// Something that a toast should leave in sight, in the world's units.
    struct Shown {
        Rect box;
        Kind kind = Kind::Window;
        /// Part of the row of buttons, or of a button in it, that the tap which raised the toast pressed.
        bool tapped = false;
        /// A piece of the HUD, in sight under the menu or a popup.
        bool ofHud = false;
        /// Words, as a label's, rather than a picture or a pane.
        bool words = false;

        bool operator==(const Shown&) const = default;
    };

    /// Between the toast and the screen's edge.
    static constexpr float SCREEN_MARGIN = 8;
    /// The heights tried, apart.
    static constexpr float STEP = 8;
    /// The places tried aside from the middle, apart.
    static constexpr float SIDE_STEP = 16;

    /// How much of `shown` a toast with this box hides, weighed by kind.
    static float Cost(const Rect& toast, std::span<const Shown> shown);
    /// The cost of a place: what it hides, and as much as a title more where it lies across the edge of a window, or
    /// of a frame that could hold it or lies over another, rather than within the frontmost one under it or clear of
    /// them; `besidePanes`, where it lies on any window or frame at all. `shown` runs from the back to the front.
    static float Weigh(const Rect& toast, std::span<const Shown> shown, bool besidePanes = false);
    /// The best centre, from the middle of the screen, for a toast of `size` on a screen of `screen` whose lane puts
    /// it at `designed` when nothing is in its way, weighed as `Weigh` does. A toast already moved to `current` stays
    /// there while that hides no more than the best place.
    static Vec2 Centre(Vec2 designed, Vec2 size, Vec2 current, std::span<const Shown> shown, Vec2 screen,
                       bool besidePanes = false);
    /// What the visible popups, banners and boxes show in front of any dark cover, but for the toast itself, and
    /// under them the HUD while the menu or a popup is open. What belongs to `tapped`, a button, or to the buttons
    /// beside it in its row, is marked so. Without `withHud`, the HUD's own pieces are left out, and only the rest is
    /// gathered.
    static std::vector<Shown> Collect(Ref<Node> toast, Ref<Node> tapped = nullptr, bool withHud = true);

    /// One word or picture that a row of buttons shows, by the node that shows it.
    struct Seen {
        const Node* node = nullptr;
        const void* picture = nullptr;
        std::string words;

        bool operator==(const Seen&) const = default;
    };

    /// Call when the toast is raised: it goes to its lane, then to its best height over what is open now.
    void Raise();

    /// The lane whose place the toast takes when nothing is in its way: its centre lies at the lane's offset from the
    /// middle of the screen, in the orientation shown.
    Lane lane = Lane::Toast;

    /// Wraps the toast's words to lines of at most this width, in the world's units, and fits the toast to them. A
    /// toast wider than the frame that it would lie on takes the frame's width, on more lines, rather than lie across
    /// its edge.
    std::function<void(float)> wrapTo;

private:
    void OnCreate() override;
    void OnLateFrame() override;
    /// What the row of `tapped`, a plain button, and of the plain buttons beside it shows now: empty for any other
    /// node.
    static std::vector<Seen> LookOfRow(const Ref<Node>& tapped);
    /// Whether the row of the button whose tap raised the toast shows other than it did when the tap landed.
    bool TappedRowChanged() const;
    /// Moves the toast to its best height; returns how much it hides there.
    float Place();
    /// The widths to try for a toast of `ownWidth` that is `width` wide now: narrower ones, and first this one if
    /// `fromThisWidth`.
    static std::vector<float> Narrower(float ownWidth, float width, bool fromThisWidth);
    /// Wraps the toast to each width in turn until `placeAt` finds a place for a toast of that size, and takes it;
    /// where none does, it keeps its width. Returns whether one did.
    bool TryWidths(std::span<const float> widths, Vec2& size, Vec2& centre,
                   const std::function<std::optional<Vec2>(Vec2)>& placeAt);
    bool APopupOpenedSinceRaised() const;

    std::vector<Ref<UIPopup>> raisedOver;  ///< The popups open when the toast was raised.
    Ref<Node> tapped;                      ///< What the tap that raised the toast pressed, if any.
    Ref<Node> clicked;                     ///< What the latest click reached, and what its row showed then.
    std::vector<Seen> lookAtClick;

    /// What the last placing saw and chose: while nothing of it changes, the toast stays without a new search.
    struct Placed {
        std::vector<Shown> shown;
        Vec2 size;
        Vec2 screen;
        Vec2 centre;
        float cost = 0;
        bool narrowed = false;    ///< Whether the toast took fewer than its own width, to fit a frame or a bare place.
        double hudSeenUntil = 0;  ///< Until when a change of the HUD alone leaves the toast where it is.
    };
    std::optional<Placed> last;
};

}  // namespace vorlane
