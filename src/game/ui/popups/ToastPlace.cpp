#include "game/ui/popups/ToastPlace.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/FrameLoop.h"
#include "engine/Time.h"
#include "game/ui/InGameUi.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/Windows.h"
#include "game/ui/hud/BannerRoom.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/Widget.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// Between the toast and the screen's edge.
constexpr float kScreenMargin = 8;
/// A cover over the whole screen at least this dark hides what lies behind it.
constexpr float kHidingAlpha = 0.5f;
/// A button taller than this that holds words is a card or a row of a list rather than a plain button.
constexpr float kPlainButtonHeight = 80;
/// A button with words no larger than this each way is an item's cell, whose picture is read with its words.
constexpr float kCellSide = 128;
/// Between a toast and a guide's banner that it rises above.
constexpr float kBannerGap = 6;
/// Over a window, between the toast and the words it keeps off, and the least where no room leaves that.
constexpr float kRoomGap = 4;
constexpr float kLeastRoomGap = 1;
/// The widths that a toast over a window may wrap to where its lane leaves no room: as wide as a toast grows, and
/// no narrower than a short word's line.
constexpr float kWidestWrap = 900;
constexpr float kNarrowestWrap = 200;
/// Between the widths that it tries.
constexpr float kWrapStep = 20;

bool IsShown(const Ref<Node>& node) {
    const Ref<UiElement> element = node ? UiElement::Of(node) : nullptr;
    return element && element->IsVisible();
}

Rect ScreenBox() {
    const Vec2 half = UiScreen::Size() / 2;
    return Rect::FromCorners(-half, half);
}

/// Where a label's words lie: a box of several lines holds a short text at one side.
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

/// Whether a label with words lies under `node`.
bool HoldsWords(const Node& node) {
    for (const Node* child : node.ChildrenInPlace()) {
        const Ref<Label> label = child->Get<Label>();
        if ((label && child->ActiveSelf() && !label->PlainText().empty()) || HoldsWords(*child)) return true;
    }
    return false;
}

/// Whether `node`, a button that holds no words of its own, covers a card, as a locked card's lock does: the card's
/// words show through it, and the card is read by them as it is without the cover.
bool CoversACard(const Ref<Node>& node, const Rect& box) {
    const Ref<Node> card = node->Parent();
    if (!card || box.height <= kPlainButtonHeight || HoldsWords(*node)) return false;
    const Ref<UiElement> element = UiElement::Of(card);
    if (!card->Get<Button>() || !element || !HoldsWords(*card)) return false;
    const Rect cardBox = element->WorldBox();
    return cardBox.height > kPlainButtonHeight && cardBox.Intersection(box) == box;
}

/// The bar of the full-screen windows' frame: their title bar, with the title and the currencies.
bool IsFullScreenBar(const Ref<Node>& node) {
    const Ref<UIFullPopup> frame = UIFullPopup::Instance;
    return frame && frame->TopMenu && node->Parent() == frame->TopMenu.Get() && node->Name() == "Bar";
}

/// Adds what `node` and its children show to be read, within `clip`: what a clipping panel, such as a scrolled list,
/// cuts off is out of sight.
void AddRead(const Ref<Node>& node, const Rect& screen, Rect clip, std::vector<Rect>& read, bool wholeCells) {
    if (!node->ActiveSelf()) return;
    if (node->Get<GuidePointer>()) {
        // What the guide points at is read whole, card or button, and so is its arrow with the tap beside it.
        if (const Ref<UiElement> target = UiElement::Of(node->Parent())) read.push_back(target->WorldBox());
        read.push_back(WidgetBounds(node, nullptr));
        return;
    }
    if (const Ref<Panel> panel = node->Get<Panel>(); panel && panel->Clips()) {
        clip = clip.Intersection(panel->WorldBox());
        if (clip.IsEmpty()) return;
    }
    const auto add = [&](const Rect& box) {
        if (const Rect seen = box.Intersection(clip); !seen.IsEmpty()) read.push_back(seen);
    };
    if (const Ref<Widget> widget = node->Get<Widget>(); widget && widget->IsVisible()) {
        const Rect box = widget->WorldBox();
        if (box.Intersection(screen) == screen) {
            // A cover over the whole screen, such as a dialog's dim, is no button to read; a dark one hides what lies
            // behind it.
            if (node->Get<Sprite>() && widget->Alpha() * widget->Opacity() >= kHidingAlpha) read.clear();
        } else {
            if (node->Get<Framed>()) {
                // A frame hides what lies wholly behind it.
                std::erase_if(read, [&box](const Rect& each) { return box.Intersection(each) == each; });
            }
            if (IsFullScreenBar(node)) {
                add(box);
            } else if (node->Get<WindowFrame>()) {
                const float bar = Theme::kTitleBarHeight * box.height / std::max(widget->Height(), 1.0f);
                add({box.x, box.Max().y - bar, box.width, bar});
            }
            if (node->Get<Button>() && !node->Get<Framed>()) {
                // A card or a row of a list is read by the words that it holds, which follow; its bare parts may be
                // covered, and so may a cover over it. A plain button is read whole.
                if ((box.height <= kPlainButtonHeight || !HoldsWords(*node) ||
                     (wholeCells && box.width <= kCellSide && box.height <= kCellSide)) &&
                    !CoversACard(node, box)) {
                    add(box);
                }
            } else if (const Ref<Label> label = node->Get<Label>(); label && !label->PlainText().empty()) {
                add(PrintedBox(*label, box));
            }
        }
    }
    for (Node* child : node->ChildrenInPlace()) AddRead(Ref<Node>(child), screen, clip, read, wholeCells);
}

/// The guide's banners that are out, each with the way it still slides in, and the power's banner while it shows.
std::vector<Rect> ShownBanners() {
    std::vector<Rect> banners;
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return banners;
    for (const Ref<Tween>& slide : {hud->GuideQuestInfoTweenPos, hud->GuideQuestCompleteObjTweenPos}) {
        if (!slide || !IsShown(slide->node)) continue;
        Rect banner = UiElement::Of(slide->node)->WorldBox();
        // Sliding in, it comes down by its own height.
        if (slide->IsPlaying())
            banner = banner.Union({banner.x, banner.y - banner.height, banner.width, banner.height});
        banners.push_back(banner);
    }
    if (IsShown(hud->TeamPowerObj)) banners.push_back(UiElement::Of(hud->TeamPowerObj)->WorldBox());
    return banners;
}

/// Upright the guide's banners and the power's banner may take the room just above the chat that the bare battle's
/// toast lane takes too: a toast that would lie on one that is out, or sliding in, rises above it, so that neither
/// hides the other's words.
Vec2 ClearOfTheBanners(Vec2 centre, Vec2 size) {
    if (!UiManager::Instance || !UiScreen::IsPortrait()) return centre;
    const std::vector<Rect> banners = ShownBanners();
    // Rising off one may bring it onto another above.
    for (size_t pass = 0; pass <= banners.size(); ++pass) {
        bool moved = false;
        for (const Rect& banner : banners) {
            if (!Rect::FromCenter(centre, size).Overlaps(banner)) continue;
            centre.y = banner.Max().y + kBannerGap + size.y / 2;
            moved = true;
        }
        if (!moved) break;
    }
    const float reach = std::max(0.0f, (UiScreen::Size().y - size.y) / 2 - kScreenMargin);
    return {centre.x, std::min(centre.y, reach)};
}

}  // namespace

Lane ToastPlace::LaneOver(Lane bare) {
    return Over(bare).lane;
}

ToastPlace::Where ToastPlace::Over(Lane bare) {
    if (UISystem::Instance && IsShown(UISystem::Instance->InformationPopupObj)) return {Lane::ToastOverDialog};
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return {bare};
    // A dialog in front takes the toast. Else the frontmost window with a full-screen frame of its own gives the lane,
    // for the windows that it opens over itself too, as the smithy's windows open the bag beside them; without one,
    // the frontmost window does.
    const WindowTraits* front = nullptr;
    bool windowOpen = false;
    for (auto popup = hud->PopupList.rbegin(); popup != hud->PopupList.rend(); ++popup) {
        if (!*popup || !(*popup)->node->ActiveInHierarchy()) continue;
        const WindowTraits* traits = Windows::TraitsOf(*popup);
        if (traits && traits->overlay && !windowOpen) return {Lane::ToastOverDialog};
        windowOpen = true;
        if (!traits) continue;
        if (!front) front = traits;
        if (traits->frame != FULL_POPUP_TYPE::NONE && !traits->overlay) {
            front = traits;
            break;
        }
    }
    std::optional<ToastLanes> lanes = front ? front->toastLanes : std::nullopt;
    if (front && front->toastLanesNow) {
        if (const std::optional<ToastLanes> now = front->toastLanesNow()) lanes = now;
    }
    if (lanes) {
        const Ref<Node> within = lanes->within && IsShown(lanes->within) ? lanes->within : nullptr;
        return {UiScreen::IsPortrait() ? lanes->tall : lanes->wide, within};
    }
    if (windowOpen) return {Lane::ToastOverWindow};
    if (hud->MenuObj && hud->MenuObj->ActiveInHierarchy()) return {Lane::ToastOverMenu};
    return {bare};
}

Vec2 ToastPlace::CentreIn(Lane lane, Vec2 size) {
    const LanePlace place = Lanes::Of(lane);
    const Vec2 screen = UiScreen::Size();
    // The toast's edge that faces the lane's lies at the lane's place: a toast of more lines grows away from it.
    const Vec2 side = FractionOf(place.edge) - Vec2(0.5f, 0.5f);
    const Vec2 centre = side * screen + Lanes::Offset(lane) - side * size;
    const Vec2 reach{std::max(0.0f, (screen.x - size.x) / 2 - kScreenMargin),
                     std::max(0.0f, (screen.y - size.y) / 2 - kScreenMargin)};
    return {std::clamp(centre.x, -reach.x, reach.x), std::clamp(centre.y, -reach.y, reach.y)};
}

std::vector<Rect> ToastPlace::ReadOf(std::span<const Ref<Node>> backToFront, bool wholeCells) {
    std::vector<Rect> read;
    for (const Ref<Node>& root : backToFront) {
        if (root && root->ActiveInHierarchy()) AddRead(root, ScreenBox(), ScreenBox(), read, wholeCells);
    }
    return read;
}

std::vector<Rect> ToastPlace::ReadOnScreen(bool wholeCells) {
    std::vector<Ref<Node>> shown;
    if (const Ref<UiManager> hud = UiManager::Instance; hud && hud->MenuObj && hud->MenuObj->ActiveInHierarchy()) {
        shown.push_back(hud->MenuObj);
    }
    // The popups and their full-screen frame, in the order in which they are drawn.
    shown.push_back(InGameUi::PopupLayer);
    if (UISystem::Instance) shown.push_back(UISystem::Instance->InformationPopupObj);
    return ReadOf(shown, wholeCells);
}

void ToastPlace::Wake() {
    RestLateFrames(false);
}

void ToastPlace::Raise() {
    Wake();
    raisedOver = UiManager::Instance ? UiManager::Instance->PopupList : std::vector<Ref<UIPopup>>();
    placed = false;
    // Where no picture is made, the place is found at the next look, as the late frames' is.
    if (FrameLoop::PicturesMade()) Place();
}

void ToastPlace::Place() {
    const Ref<UiElement> strip = UiElement::Of(node);
    if (!strip) return;
    const Where over = Over(lane);
    const Lane now = over.lane;
    const Vec2 screen = UiScreen::Size();
    if (placed && now == placedIn && screen == placedOn) {
        // Over a window a banner that comes out later moves the toast to room that it leaves free, and so does what
        // the window comes to show under it, as a page it turns to or the guide's arrow.
        if (now != lane) {
            const Rect box = strip->WorldBox();
            const auto under = [&box](const std::vector<Rect>& shown) {
                return std::ranges::any_of(shown, [&box](const Rect& each) { return each.Overlaps(box); });
            };
            const std::vector<Rect> banners = ShownBanners();
            // Once for each change of the banners or of what is read: where no room is free it stays.
            bool again = banners != bannersPlacedBeside && under(banners);
            if (!again && Time::Unscaled() >= nextLookAtTheWindow) {
                nextLookAtTheWindow = Time::Unscaled() + kSecondsBetweenLooks;
                std::vector<Rect> read = ReadOnScreen(true);
                again = read != readPlacedBeside && under(read);
            }
            if (!again) return;
            placed = false;
            Place();
            return;
        }
        // Over the bare battle a banner that comes out later lifts the toast off its words.
        const Vec2 size = strip->WorldBox().Size();
        const Vec2 at{node->Position().x, node->Position().y};
        const Vec2 clear = ClearOfTheBanners(at, size);
        if (clear != at) node->SetPosition({clear.x, clear.y, node->Position().z});
        return;
    }
    const float width = Lanes::Of(now).width;
    if (wrapTo) wrapTo(width > 0 ? width : std::numeric_limits<float>::infinity());
    const Vec2 size = strip->WorldBox().Size();
    Vec2 centre = CentreIn(now, size);
    if (now == lane) {
        centre = ClearOfTheBanners(centre, size);
    } else {
        const Rect bounds = over.within ? UiElement::Of(over.within)->WorldBox() : Rect{};
        // An item's cell shows its picture as well as its count: the toast keeps off it whole.
        readPlacedBeside = ReadOnScreen(true);
        bannersPlacedBeside = ShownBanners();
        centre =
            ClearOfWhatIsRead(centre, width, now == Lane::ToastOverMenu, bounds, readPlacedBeside, bannersPlacedBeside);
        nextLookAtTheWindow = Time::Unscaled() + kSecondsBetweenLooks;
    }
    node->SetPosition({centre.x, centre.y, node->Position().z});
    placedIn = now;
    placedOn = screen;
    placed = true;
}

Vec2 ToastPlace::ClearOfWhatIsRead(Vec2 centre, float laneWidth, bool overTheHud, const Rect& within,
                                   std::vector<Rect> read, const std::vector<Rect>& banners) {
    const Ref<UiElement> strip = UiElement::Of(node);
    read.insert(read.end(), banners.begin(), banners.end());
    // Beside the open menu the HUD shows.
    if (const Ref<UiManager> hud = UiManager::Instance; hud && overTheHud) {
        const std::vector<Rect> shown = BannerRoom::Obstacles(*hud);
        read.insert(read.end(), shown.begin(), shown.end());
    }
    if (BannerRoom::Clear(read, Rect::FromCenter(centre, strip->WorldBox().Size()), 0)) return centre;

    // A window's words lie where they will in each language, and a long message takes lines enough to reach them: the
    // toast takes the room nearest its lane that hides none of them, at the lane's width, else at whichever other
    // width, from a short word's line to the widest toast, leaves room nearest. A toast that speaks of a panel looks
    // for room within the panel alone.
    const Rect screen = ScreenBox();
    Rect inside{screen.x + kScreenMargin, screen.y + kScreenMargin, screen.width - 2 * kScreenMargin,
                screen.height - 2 * kScreenMargin};
    if (!within.IsEmpty()) inside = inside.Intersection(within);
    const float lane = laneWidth > 0 ? laneWidth : kWidestWrap;
    std::vector<float> widths = {lane};
    for (float width = kNarrowestWrap; width <= kWidestWrap; width += kWrapStep) widths.push_back(width);
    struct Room {
        float width;
        Rect box;
    };
    // Where the words leave no room at the gap that sets a toast apart, it may come as near them as a hair.
    for (const float gap : {kRoomGap, kLeastRoomGap}) {
        std::optional<Room> nearest;
        // Several widths wrap the words alike: each size is looked for once.
        std::vector<Vec2> tried;
        for (const float width : widths) {
            if (wrapTo) wrapTo(width);
            const Vec2 size = strip->WorldBox().Size();
            if (std::ranges::find(tried, size) != tried.end()) continue;
            tried.push_back(size);
            const std::optional<Rect> room = BannerRoom::Nearest(read, inside, centre, size, gap);
            if (!room) continue;
            if (width == lane) return room->Center();
            if (!nearest || Vec2::Distance(room->Center(), centre) < Vec2::Distance(nearest->box.Center(), centre)) {
                nearest = Room{width, *room};
            }
        }
        if (nearest) {
            if (wrapTo) wrapTo(nearest->width);
            return nearest->box.Center();
        }
    }
    // Where no room is free anywhere the toast keeps its lane.
    if (wrapTo) wrapTo(lane);
    return centre;
}

std::vector<Ref<UIPopup>> ToastPlace::OpenedSinceRaised() const {
    std::vector<Ref<UIPopup>> opened;
    if (!UiManager::Instance) return opened;
    for (const Ref<UIPopup>& popup : UiManager::Instance->PopupList) {
        if (popup && std::ranges::find(raisedOver, popup) == raisedOver.end()) opened.push_back(popup);
    }
    return opened;
}

void ToastPlace::OnLateFrame() {
    if (!IsShown(node)) {
        // A strip that has faded out shows nothing until it is raised or shown again, which wakes it: its late frames
        // rest meanwhile. One hidden by what it lies in alone keeps looking, as it shows again when that does.
        const Ref<UiElement> strip = UiElement::Of(node);
        if (strip && strip->Alpha() <= UiElement::kInvisibleAlpha) RestLateFrames(true);
        return;
    }
    Place();
    // A popup opened over the toast since it was raised: where the toast would hide any of it, it goes.
    const Rect box = UiElement::Of(node)->WorldBox();
    for (const Ref<UIPopup>& popup : OpenedSinceRaised()) {
        const std::vector<Rect> read = ReadOf(std::span(&popup->node, 1));
        if (std::ranges::any_of(read, [&box](const Rect& each) { return each.Overlaps(box); })) {
            node->SetActive(false);
            return;
        }
    }
}

}  // namespace vorlane
