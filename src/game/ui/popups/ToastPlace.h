#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "game/ui/layout/Lanes.h"

namespace vorlane {

class UIPopup;

/// Keeps the toast, which is drawn over everything, in the lane for what it lies over: a dialog's
/// (`Lane::ToastOverDialog`), the frontmost window's (`Lane::ToastOverWindow`, or the lane its registration names), the
/// open menu's
/// (`Lane::ToastOverMenu`), or its own over the bare battle (`lane`). The lanes lie where what they are for shows no
/// title bar, button or words, and a toast wider than its lane takes more lines.
///
/// A toast raised over a popup stays on it; as what is open changes it takes the lane of what it lies over then. A
/// popup that opens later and shows something to read under that lane puts the toast away: it was about the screen
/// underneath.
class ToastPlace : public Component {
public:
    static constexpr bool kWorksForTheEye = true;
    static constexpr double kSecondsBetweenLooks = 0.25;

    /// The lane over what is open now: the lane of `bare` where nothing is.
    static Lane LaneOver(Lane bare = Lane::Toast);
    /// Where a toast of `size` lies in `lane`, its centre from the middle of the screen: the lane's edge of the toast
    /// at the lane's place, within the screen.
    static Vec2 CentreIn(Lane lane, Vec2 size);
    /// The title bars, buttons and words shown under the roots, in the world's units: what a frame in front covers
    /// whole is left out, and so is what a dark cover over the whole screen hides. A card or a list's row is read by
    /// its words; with `wholeCells` an item's cell, no larger than a card, is read whole.
    static std::vector<Rect> ReadOf(std::span<const Ref<Node>> backToFront, bool wholeCells = false);
    /// What the open menu, the popups with their full-screen frame and the information box show to be read, as
    /// `ReadOf` finds it: a dialog's dim hides what lies behind it.
    static std::vector<Rect> ReadOnScreen(bool wholeCells = false);

    /// Call when the toast is raised: it takes the lane over what is open now.
    void Raise();
    /// Call when the strip is shown again by its alpha without being raised, as a copy of it may be: a strip that
    /// faded out rests until it is raised or shown.
    void Wake();

    /// The toast's lane over the bare battle.
    Lane lane = Lane::Toast;

    /// Wraps the toast's words to lines of at most this width, in the world's units, and fits the toast to them.
    std::function<void(float)> wrapTo;

private:
    void OnLateFrame() override;
    /// Takes the lane over what is open now, wrapped to its width.
    void Place();
    /// The lane over what is open now, and the panel that its toasts speak of, where it names a shown one.
    struct Where {
        Lane lane;
        Ref<Node> within;
    };
    static Where Over(Lane bare);
    /// Over what is open, `centre` where the toast hides none of `read` there nor of `banners`, nor with `overTheHud`
    /// what the HUD shows; else the nearest room that hides none of it, within `within` where that is not empty, where
    /// the toast may wrap to another width than its lane's.
    Vec2 ClearOfWhatIsRead(Vec2 centre, float laneWidth, bool overTheHud, const Rect& within, std::vector<Rect> read,
                           const std::vector<Rect>& banners);
    /// The popups opened since the toast was raised, the frontmost last.
    std::vector<Ref<UIPopup>> OpenedSinceRaised() const;

    std::vector<Ref<UIPopup>> raisedOver;  ///< The popups open when the toast was raised.
    Lane placedIn = Lane::Toast;
    Vec2 placedOn;                          ///< The screen's size when it was placed.
    std::vector<Rect> bannersPlacedBeside;  ///< Over a window, the banners that were out when it was placed.
    std::vector<Rect> readPlacedBeside;     ///< Over a window, what it showed to be read when the toast was placed.
    double nextLookAtTheWindow = 0;         ///< The unscaled time of the next look at what the window shows.
    bool placed = false;
};

}  // namespace vorlane
