#include "game/ui/popups/ToastPlace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <ranges>
#include <span>
#include <vector>

#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "game/ui/InGameUi.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiInput.h"
#include "widgets/UiScreen.h"
#include "widgets/Widget.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// A height that hides less than this much more than the best one is as good.
constexpr float kSameCost = 0.01f;
/// The room that a toast leaves around what it keeps in sight.
constexpr float kGap = 8;
/// The widths, of its own, that a toast takes on more lines where it hides what is read at its own width. Never less
/// than half, where its words would stack up.
constexpr std::array kNarrower = {0.75f, 0.5f};
/// A cover over the whole screen at least this dark, by its own alpha rather than its popup's fading in, hides what
/// lies behind it.
constexpr float kHidingAlpha = 0.5f;
/// The HUD's words, light on dark plates, still read through a dialog's dim: only a cover at least this dark, such as
/// a page's backdrop, hides them too.
constexpr float kOpaqueAlpha = 0.9f;

/// A picture at least this large on both sides, in the world's units, is kept in sight.
constexpr float kLargePicture = 120;

/// How long a placing holds while only the HUD under a popup has changed.
constexpr double kHudSeenSeconds = 0.5;

/// Whether two lists show the same, but for the HUD's pieces.
bool SameApartFromTheHud(std::span<const ToastPlace::Shown> before, std::span<const ToastPlace::Shown> now) {
    const auto notOfHud = [](const ToastPlace::Shown& each) { return !each.ofHud; };
    return std::ranges::equal(before | std::views::filter(notOfHud), now | std::views::filter(notOfHud));
}

float WeightOf(ToastPlace::Kind kind) {
    switch (kind) {
        case ToastPlace::Kind::TitleBar:
        case ToastPlace::Kind::Heading: return 4;
        case ToastPlace::Kind::Button: return 2;
        case ToastPlace::Kind::Text: return 1;
        case ToastPlace::Kind::Window:
        case ToastPlace::Kind::Frame: return 0.25f;
    }
    return 1;
}

/// What the cost of a place reads of a shown thing, worked out once for the many places that a search weighs.
struct Grown {
    Rect box;  ///< The thing's box with the room around it that the toast leaves.
    Vec2 high;
    float area = 0;
    float weight = 0;
    bool empty = false;  ///< The thing's own box is empty: it costs nothing.
};

Grown GrownOf(const ToastPlace::Shown& each) {
    const Rect box = Rect::FromCenter(each.box.Center(), each.box.Size() + Vec2::One * (2 * kGap));
    return {box, box.Max(), box.width * box.height, WeightOf(each.kind), each.box.IsEmpty()};
}

/// How much of the thing a toast with this box hides, weighed by kind. A toast clear of it, whose overlap has no width
/// or no height, hides nothing, and is told at once.
float CostOf(const Rect& toast, Vec2 toastHigh, const Grown& each) {
    if (each.empty || std::min(toastHigh.x, each.high.x) <= std::max(toast.x, each.box.x) ||
        std::min(toastHigh.y, each.high.y) <= std::max(toast.y, each.box.y)) {
        return 0;
    }
    const Rect covered = toast.Intersection(each.box);
    return each.weight * covered.width * covered.height / each.area;
}

bool IsPane(const ToastPlace::Shown& shown) {
    return shown.kind == ToastPlace::Kind::Window || shown.kind == ToastPlace::Kind::Frame;
}

/// Whether two lists show the same where it bears on a toast with this box: the same but for pieces of the HUD that
/// lie away from it, which neither hide it nor make its place any worse.
bool SameAroundTheToast(std::span<const ToastPlace::Shown> before, std::span<const ToastPlace::Shown> now,
                        const Rect& toast) {
    const auto bears = [&toast](const ToastPlace::Shown& each) {
        return !each.ofHud || IsPane(each) ||
               Rect::FromCenter(each.box.Center(), each.box.Size() + Vec2::One * (2 * kGap)).Overlaps(toast);
    };
    return std::ranges::equal(before | std::views::filter(bears), now | std::views::filter(bears));
}

/// Whether a toast with this box lies wholly within the frontmost window or frame that it overlaps, or clear of them
/// all. Across a window's edge it would seem to belong to two places at once, and so across the edge of a frame that
/// could hold it or that lies over another under it, as a detail over a list does. Only a row of cards too narrow
/// for the toast may be crossed.
bool LiesInOneFrame(const Rect& toast, std::span<const ToastPlace::Shown> backToFront) {
    const ToastPlace::Shown* front = nullptr;
    for (const ToastPlace::Shown& each : backToFront) {
        if (IsPane(each) && each.box.Overlaps(toast)) front = &each;
    }
    if (front == nullptr || front->box.Intersection(toast) == toast) return true;
    if (front->kind == ToastPlace::Kind::Window || front->box.width >= toast.width) return false;
    return std::none_of(backToFront.data(), front, [&](const ToastPlace::Shown& behind) {
        return IsPane(behind) && behind.box.Overlaps(toast) && behind.box.Overlaps(front->box);
    });
}

/// The frontmost frame under the middle of a toast that lies across the edge of one, if any.
const ToastPlace::Shown* FrameUnder(const Rect& toast, std::span<const ToastPlace::Shown> backToFront) {
    if (LiesInOneFrame(toast, backToFront)) return nullptr;
    const ToastPlace::Shown* under = nullptr;
    for (const ToastPlace::Shown& each : backToFront) {
        if (IsPane(each) && each.box.Contains(toast.Center())) under = &each;
    }
    return under;
}

/// Whether a toast with this box hides words, a button or a title, or lies across the edge of a frame.
bool HidesWhatIsRead(const Rect& toast, std::span<const ToastPlace::Shown> shown) {
    if (!LiesInOneFrame(toast, shown)) return true;
    std::vector<ToastPlace::Shown> read;
    std::ranges::copy_if(shown, std::back_inserter(read), [](const ToastPlace::Shown& each) { return !IsPane(each); });
    return ToastPlace::Cost(toast, read) > 0;
}

/// Whether a toast with this box lies beside every window and frame, on the field that they leave bare.
bool LiesOffEveryPane(const Rect& toast, std::span<const ToastPlace::Shown> shown) {
    return std::ranges::none_of(
        shown, [&](const ToastPlace::Shown& each) { return IsPane(each) && each.box.Overlaps(toast); });
}

/// A plain button, not a card nor a cover, that lies within the screen: one whose row a toast may lie over.
bool IsPlainButton(const Ref<Node>& node) {
    const Ref<Widget> widget = node && node->Get<Button>() && !node->Get<Framed>() ? node->Get<Widget>() : nullptr;
    if (!widget || !widget->IsVisible()) return false;
    const Vec2 half = UiScreen::Size() / 2;
    const Rect screen = Rect::FromCorners(-half, half);
    return widget->WorldBox().Intersection(screen) != screen;
}

/// Whether `node`, with this box, is `tapped` or a plain button beside it in its row: of the same parent and at
/// about its height.
bool InRowOf(const Ref<Node>& node, const Rect& box, const Ref<Node>& tapped, const Rect& tappedBox) {
    if (node == tapped) return true;
    return node->Parent() == tapped->Parent() && node->Get<Button>() && !node->Get<Framed>() &&
           std::abs(box.Center().y - tappedBox.Center().y) < std::min(box.height, tappedBox.height) / 2;
}

void AddLook(const Node& node, std::vector<ToastPlace::Seen>& look) {
    if (!node.ActiveSelf()) return;
    if (const Ref<Widget> widget = node.Get<Widget>(); widget && widget->IsVisible()) {
        ToastPlace::Seen seen{&node};
        if (const Ref<Label> label = node.Get<Label>()) seen.words = label->PlainText();
        if (const Ref<Sprite> sprite = node.Get<Sprite>()) seen.picture = sprite->Shown();
        look.push_back(std::move(seen));
    }
    for (const Node* child : node.ChildrenInPlace()) AddLook(*child, look);
}

bool IsShown(const Ref<Node>& node) {
    const Ref<UiElement> element = node ? UiElement::Of(node) : nullptr;
    return element && element->IsVisible();
}

/// Where a label's words lie: a box of several lines holds a short text at one side, and what lies beside it covers
/// nothing that is read.
Rect PrintedBox(const Label& label, const Rect& box) {
    const Vec2 size = label.PrintedSize();
    if (label.Width() <= 0 || label.Height() <= 0 || size.x <= 0 || size.y <= 0) return box;
    const Vec2 scale{box.width / label.Width(), box.height / label.Height()};
    const Vec2 printed{std::min(size.x * scale.x, box.width), std::min(size.y * scale.y, box.height)};
    Vec2 at = FractionOf(label.GetPivot());
    switch (label.align) {
        case TextAlign::ByPivot: break;
        case TextAlign::Left: at.x = 0; break;
        case TextAlign::Center: at.x = 0.5f; break;
        case TextAlign::Right: at.x = 1; break;
    }
    const Vec2 low = box.Min() + (box.Size() - printed) * at;
    return {low.x, low.y, printed.x, printed.y};
}

/// Whether this is a picture that is looked at, as a companion's portrait or an illustration is, rather than a panel's
/// ground: large, whole, not stretched in nine slices, and not over the whole screen.
bool IsLargePicture(const Node& node, const Rect& box) {
    if (box.width < kLargePicture || box.height < kLargePicture || node.Get<Framed>()) return false;
    const Vec2 half = UiScreen::Size() / 2;
    if (Rect::FromCorners(-half, half).Intersection(box) == Rect::FromCorners(-half, half)) return false;
    if (const Ref<Sprite> sprite = node.Get<Sprite>()) {
        return sprite->Shown() != nullptr && sprite->Shown()->border == Vec4{};
    }
    const Ref<TextureWidget> texture = node.Get<TextureWidget>();
    return texture && texture->texture && texture->border == Vec4{};
}

/// Walks what is drawn from the back to the front. What a cover over the whole screen hides, such as a dialog's dim
/// or a full-screen page, is out of sight and forgotten; a lighter one, at most half dark, hides nothing.
class ShownFinder {
public:
    ShownFinder(Ref<Node> toast, Ref<Node> tapped) : toast(std::move(toast)) {
        const Vec2 half = UiScreen::Size() / 2;
        screen = Rect::FromCorners(-half, half);
        if (UIFullPopup::Instance && UIFullPopup::Instance->TopMenu) {
            fullPopupBar = UIFullPopup::Instance->TopMenu->Find("Bar");
        }
        // A plain button, not a card nor a cover: a row of cards holds what the player reads.
        if (IsPlainButton(tapped)) {
            this->tapped = tapped;
            tappedBox = tapped->Get<Widget>()->WorldBox();
        }
    }

    /// Visits the HUD, but for `skipped`. Each of its pictures counts as much as a text: the HUD is read at a glance,
    /// a currency by its icon, the hero by the bars.
    void VisitHud(const Ref<Node>& hud, const Ref<Node>& skipped) {
        this->skipped = skipped;
        inHud = true;
        Visit(hud);
        // The HUD is visited before anything else: all that is shown so far is its own.
        for (ToastPlace::Shown& each : shown) each.ofHud = true;
        inHud = false;
        this->skipped = nullptr;
    }

    void Visit(const Ref<Node>& node, bool inTappedRow = false) {
        if (node == toast || node == skipped || !node->ActiveSelf()) return;
        if (const Ref<Widget> widget = node->Get<Widget>(); widget && widget->IsVisible()) {
            const Rect box = widget->WorldBox();
            inTappedRow = inTappedRow || InTappedRow(node, box);
            if (node->Get<Sprite>() && box.Intersection(screen) == screen) {
                // A light dim, such as the upgrades' that lets the hero be seen growing stronger, leaves it in sight.
                const float dark = widget->Alpha() * widget->opacity;
                if (dark >= kOpaqueAlpha) {
                    shown.clear();
                } else if (dark >= kHidingAlpha) {
                    std::erase_if(shown, [](const ToastPlace::Shown& each) { return !each.ofHud || !each.words; });
                }
            } else if (node == fullPopupBar) {
                // The full-screen popups' bar: its title and currencies are no buttons, and it is no window.
                shown.push_back({box, ToastPlace::Kind::TitleBar});
            } else {
                if (node->Get<Framed>()) AddFrame(*node, *widget, box);
                // A card may be a button too.
                if (node->Get<Button>()) {
                    shown.push_back({box, ToastPlace::Kind::Button, inTappedRow});
                } else if (const Ref<Label> label = node->Get<Label>(); label && !label->PlainText().empty()) {
                    // A heading names what lies under it, as a title bar does.
                    const bool heading = label->FinalFontSize() >= Theme::kHeadingFont;
                    shown.push_back({PrintedBox(*label, box),
                                     heading ? ToastPlace::Kind::Heading : ToastPlace::Kind::Text, inTappedRow, false,
                                     true});
                } else if ((inHud && node->Get<Sprite>()) || IsLargePicture(*node, box)) {
                    shown.push_back({box, ToastPlace::Kind::Text});
                }
            }
        }
        // Read in place: nothing here changes the tree, and a copy of every list of children would cost each frame.
        for (Node* child : node->ChildrenInPlace()) Visit(Ref<Node>(child), inTappedRow);
    }

    std::vector<ToastPlace::Shown> shown;

private:
    bool InTappedRow(const Ref<Node>& node, const Rect& box) const {
        return tapped && InRowOf(node, box, tapped, tappedBox);
    }

    void AddFrame(const Node& node, const Widget& widget, const Rect& box) {
        // A frame hides what lies wholly behind it, such as the title bar of a window that it overlaps.
        std::erase_if(shown, [&box](const ToastPlace::Shown& each) { return box.Intersection(each.box) == each.box; });
        const bool titled = static_cast<bool>(node.Get<WindowFrame>());
        shown.push_back({box, titled ? ToastPlace::Kind::Window : ToastPlace::Kind::Frame});
        if (titled) {
            const float bar = Theme::kTitleBarHeight * box.height / std::max(widget.Height(), 1.0f);
            shown.push_back({{box.x, box.Max().y - bar, box.width, bar}, ToastPlace::Kind::TitleBar});
        }
    }

    Ref<Node> toast;
    Ref<Node> skipped;
    bool inHud = false;
    Ref<Node> fullPopupBar;
    Rect screen;
    Ref<Node> tapped;
    Rect tappedBox;
};

}  // namespace

float ToastPlace::Cost(const Rect& toast, std::span<const Shown> shown) {
    float cost = 0;
    for (const Shown& each : shown) cost += CostOf(toast, toast.Max(), GrownOf(each));
    return cost;
}

float ToastPlace::Weigh(const Rect& toast, std::span<const Shown> shown, bool besidePanes) {
    const bool misplaced = besidePanes ? !LiesOffEveryPane(toast, shown) : !LiesInOneFrame(toast, shown);
    return Cost(toast, shown) + (misplaced ? WeightOf(Kind::TitleBar) : 0);
}

Vec2 ToastPlace::Centre(Vec2 designedAt, Vec2 size, Vec2 current, std::span<const Shown> shown, Vec2 screen,
                        bool besidePanes) {
    const auto weighAt = [&](Vec2 at) { return Weigh(Rect::FromCenter(at, size), shown, besidePanes); };
    const Vec2 reach{std::max(0.0f, (screen.x - size.x) / 2 - SCREEN_MARGIN),
                     std::max(0.0f, (screen.y - size.y) / 2 - SCREEN_MARGIN)};
    const Vec2 designed{designedAt.x, std::clamp(designedAt.y, -reach.y, reach.y)};
    float bestCost = weighAt(designed);
    if (bestCost <= 0) return designed;

    Vec2 best = designed;
    // Outwards from the designed height, so that of two heights that hide about as much the nearer one wins.
    // Of what is shown, a column of places sees only what lies across it. Each place is weighed as `Weigh` does, from
    // the boxes grown once for the whole search.
    std::vector<Grown> grown;
    std::ranges::transform(shown, std::back_inserter(grown), GrownOf);
    std::vector<Shown> across;
    std::vector<Grown> grownAcross;
    const auto tryColumn = [&](float x, float from) {
        across.clear();
        grownAcross.clear();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const Shown& each = shown[i];
            if (std::abs(each.box.Center().x - x) < (each.box.width + size.x) / 2 + kGap) {
                across.push_back(each);
                grownAcross.push_back(grown[i]);
            }
        }
        for (float distance = from; distance <= 2 * reach.y; distance += STEP) {
            for (const float y : {designed.y + distance, designed.y - distance}) {
                if (std::abs(y) > reach.y || (distance == 0 && y != designed.y)) continue;
                const Rect toast = Rect::FromCenter({x, y}, size);
                const Vec2 toastHigh = toast.Max();
                // Every part of the cost is at least 0, so a place whose sum so far already reaches the bar can only
                // lose: it is given up there.
                const float bar = bestCost - kSameCost;
                float hidden = 0;
                for (auto each = grownAcross.begin(); each != grownAcross.end() && hidden < bar; ++each) {
                    hidden += CostOf(toast, toastHigh, *each);
                }
                if (hidden >= bar) continue;
                const bool misplaced = besidePanes ? !LiesOffEveryPane(toast, across) : !LiesInOneFrame(toast, across);
                const float cost = hidden + (misplaced ? WeightOf(Kind::TitleBar) : 0);
                if (cost < bar) {
                    best = {x, y};
                    bestCost = cost;
                }
            }
        }
    };
    tryColumn(0, STEP);
    // Every height across the middle hides words, a button or a title, or lies across the edge of a frame: aside,
    // the nearer the better. Over the bare part of one frame the toast stays in the middle.
    const Rect middle = Rect::FromCenter(best, size);
    if (HidesWhatIsRead(middle, shown) || (besidePanes && !LiesOffEveryPane(middle, shown))) {
        for (float distance = SIDE_STEP; distance <= reach.x; distance += SIDE_STEP) {
            for (const float x : {distance, -distance}) tryColumn(x, 0);
        }
    }
    // A toast that has moved stays where it is while that is as good, rather than jump as popups fade and settle.
    const Vec2 now{std::clamp(current.x, -reach.x, reach.x), std::clamp(current.y, -reach.y, reach.y)};
    if (best != designed && now != designed && weighAt(now) <= bestCost + kSameCost) return now;
    return best;
}

std::vector<ToastPlace::Shown> ToastPlace::Collect(Ref<Node> toast, Ref<Node> tapped, bool withHud) {
    ShownFinder finder(toast, tapped);
    // The HUD's menu, when it is open, lies under the popups: its entries are buttons to be read and tapped. A toast
    // that makes way for it keeps off the stage's title and displays beside it too, and so does one over a popup that
    // leaves the HUD in sight, undimmed, as the upgrades do; a popup's dim or backdrop hides the HUD again. Over the
    // bare battle the toast keeps its place: the HUD is laid out around it.
    const Ref<UiManager> hud = UiManager::Instance;
    const bool menuOpen = hud && hud->MenuObj && hud->MenuObj->ActiveInHierarchy();
    if (hud && (menuOpen || !hud->PopupList.empty()) && hud->node->ActiveInHierarchy()) {
        if (withHud) finder.VisitHud(hud->node, hud->MenuObj);
        if (menuOpen) finder.Visit(hud->MenuObj);
    }
    for (const Ref<Node>& layer : {InGameUi::PopupLayer, InGameUi::TopLayer, InGameUi::SystemLayer}) {
        if (layer && layer->ActiveInHierarchy()) finder.Visit(layer);
    }
    return std::move(finder.shown);
}

std::vector<ToastPlace::Seen> ToastPlace::LookOfRow(const Ref<Node>& tapped) {
    std::vector<Seen> look;
    if (!IsPlainButton(tapped) || !tapped->Parent()) return look;
    const Rect tappedBox = tapped->Get<Widget>()->WorldBox();
    for (Node* each : tapped->Parent()->ChildrenInPlace()) {
        const Ref<Node> sibling(each);
        const Ref<Widget> widget = sibling->Get<Widget>();
        if (widget && widget->IsVisible() && InRowOf(sibling, widget->WorldBox(), tapped, tappedBox)) {
            AddLook(*sibling, look);
        }
    }
    return look;
}

void ToastPlace::OnCreate() {
    // Before the clicked button's own handler, which may change what the row shows.
    UiInput::OnAnyClick().Add(Ref(this), [this](const Ref<Node>& clicked) {
        this->clicked = clicked;
        lookAtClick = LookOfRow(clicked);
    });
}

bool ToastPlace::TappedRowChanged() const {
    return tapped && tapped == clicked && LookOfRow(tapped) != lookAtClick;
}

void ToastPlace::Raise() {
    raisedOver = UiManager::Instance ? UiManager::Instance->PopupList : std::vector<Ref<UIPopup>>();
    tapped = UiInput::Current().pressed;
    const Vec2 designed = Lanes::Offset(lane);
    node->SetLocalPosition({designed.x, designed.y, 0});
    // Where no picture is made, the place is found at the next look, as the late frames' is.
    if (FrameLoop::PicturesMade()) Place();
}

float ToastPlace::Place() {
    const Ref<UiElement> strip = UiElement::Of(node);
    if (!strip) return 0;
    const Vec3 at = node->Position();
    const Vec2 now{at.x, at.y};
    Vec2 size = strip->WorldBox().Size();
    const Vec2 screen = UiScreen::Size();
    const bool unmoved = last && last->centre == now && last->size == size && last->screen == screen;
    // The HUD in sight under a popup changes a little at every frame, its gauges, counters and feed: the toast looks
    // again for its place among them only now and then, and at once when anything else has changed. Until then the
    // HUD, the largest tree on the screen, is not even walked.
    if (unmoved && Time::Unscaled() < last->hudSeenUntil &&
        SameApartFromTheHud(last->shown, Collect(node, tapped, false))) {
        return last->cost;
    }
    std::vector<Shown> shown = Collect(node, tapped);
    if (unmoved && SameAroundTheToast(last->shown, shown, Rect::FromCenter(now, size))) {
        // Nothing has changed, or only the HUD away from the toast, as its counters and feed do: the toast hides what
        // it hid, and the wait for the HUD starts again, as a new placing would start it.
        last->shown = std::move(shown);
        last->hudSeenUntil = Time::Unscaled() + kHudSeenSeconds;
        return last->cost;
    }
    // What the screen shows has changed: the toast starts again from its own width, which the last placing may have
    // narrowed.
    if (wrapTo && last && last->narrowed) {
        wrapTo(std::numeric_limits<float>::infinity());
        size = strip->WorldBox().Size();
    }
    const float ownWidth = size.x;
    Vec2 centre = Centre(Lanes::Offset(lane), size, now, shown, screen);
    // Too wide for the frame under it, the toast takes the frame's width in more lines, but for a frame less than half
    // as wide as the toast, where its words would stack up.
    const Shown* frame = wrapTo ? FrameUnder(Rect::FromCenter(centre, size), shown) : nullptr;
    const float room = frame ? frame->box.width - 2 * kGap : 0;
    if (room < size.x && room >= size.x / 2) {
        wrapTo(room);
        size = strip->WorldBox().Size();
        centre = Centre(Lanes::Offset(lane), size, now, shown, screen);
    }
    // Still over what is read, the toast tries narrower widths on more lines, and takes the widest that finds room on
    // the field beside the windows, as beside a detail window; squeezed between the pieces of a window it would look
    // lost.
    if (HidesWhatIsRead(Rect::FromCenter(centre, size), shown)) {
        TryWidths(Narrower(ownWidth, size.x, false), size, centre, [&](Vec2 trial) -> std::optional<Vec2> {
            const Vec2 there = Centre(Lanes::Offset(lane), trial, now, shown, screen, true);
            const Rect box = Rect::FromCenter(there, trial);
            if (HidesWhatIsRead(box, shown) || !LiesOffEveryPane(box, shown)) return std::nullopt;
            return there;
        });
    }
    // Nowhere bare, the toast may lie over the row of buttons whose tap it answers: the player has just used them,
    // and reads the answer before the next tap. A row that the tap has changed, as a skill put in a slot changes the
    // slots, is what the player looks at now, and is read as the rest is.
    if (HidesWhatIsRead(Rect::FromCenter(centre, size), shown) && std::ranges::any_of(shown, &Shown::tapped) &&
        !TappedRowChanged()) {
        std::vector<Shown> untapped;
        Rect row;
        for (const Shown& each : shown) {
            if (!each.tapped) {
                untapped.push_back(each);
            } else if (each.kind == Kind::Button) {
                row = row.IsEmpty() ? each.box : row.Union(each.box);
            }
        }
        // Only over the row itself, across its middle: a toast wider than the row would hide what lies beside it.
        const Rect over = Rect::FromCenter(row.Center(), row.Size() + Vec2::One * (2 * kGap));
        TryWidths(Narrower(ownWidth, size.x, true), size, centre, [&](Vec2 trial) -> std::optional<Vec2> {
            const Rect box = Rect::FromCenter(row.Center(), trial);
            if (over.Intersection(box) != box || HidesWhatIsRead(box, untapped)) return std::nullopt;
            return row.Center();
        });
    }
    if (centre != Vec2(at.x, at.y)) node->SetPosition({centre.x, centre.y, at.z});
    const float cost = Weigh(Rect::FromCenter(centre, size), shown);
    last = Placed{shown, size, screen, centre, cost, size.x < ownWidth, Time::Unscaled() + kHudSeenSeconds};
    return cost;
}

std::vector<float> ToastPlace::Narrower(float ownWidth, float width, bool fromThisWidth) {
    std::vector<float> widths;
    if (fromThisWidth) widths.push_back(width);
    for (const float fraction : kNarrower) {
        if (ownWidth * fraction < width) widths.push_back(ownWidth * fraction);
    }
    return widths;
}

bool ToastPlace::TryWidths(std::span<const float> widths, Vec2& size, Vec2& centre,
                           const std::function<std::optional<Vec2>(Vec2)>& placeAt) {
    const Ref<UiElement> strip = UiElement::Of(node);
    const float hadWidth = size.x;
    for (const float width : widths) {
        if (width != hadWidth) {
            if (!wrapTo) continue;
            wrapTo(width);
        }
        const Vec2 trial = strip->WorldBox().Size();
        if (const std::optional<Vec2> there = placeAt(trial)) {
            size = trial;
            centre = *there;
            return true;
        }
    }
    if (strip->WorldBox().Size() != size) wrapTo(hadWidth + 1);
    return false;
}

bool ToastPlace::APopupOpenedSinceRaised() const {
    if (!UiManager::Instance) return false;
    return std::ranges::any_of(UiManager::Instance->PopupList, [this](const Ref<UIPopup>& popup) {
        return popup && std::ranges::find(raisedOver, popup) == raisedOver.end();
    });
}

void ToastPlace::OnLateFrame() {
    if (!IsShown(node)) return;
    const float hides = Place();
    if (hides > kSameCost && APopupOpenedSinceRaised()) node->SetActive(false);
}

}  // namespace vorlane
