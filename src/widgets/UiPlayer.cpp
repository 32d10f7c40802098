#include "widgets/UiPlayer.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "base/Format.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "engine/FrameLoop.h"
#include "engine/Screen.h"
#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "widgets/Button.h"
#include "widgets/DrawOrder.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"
#include "widgets/UiInput.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

using Item = DrawOrder::Item;
using Kind = InputEvent::Kind;

constexpr int kDragFrames = 12;
constexpr float kRandomBackShare = 0.08f;
constexpr float kRandomDragShare = 0.12f;
/// Keeps a sum of frame lengths that falls just short from costing one frame more.
constexpr double kTimeTolerance = 1e-6;

Vec2 Flipped(Vec2 pixels) {
    return {pixels.x, Screen::Size().y - pixels.y};
}

Ref<Node> NodeOf(const Item& item) {
    return item.widget != nullptr ? item.widget->node : item.area->node;
}

/// The part of the item that its clip leaves, in the widgets' world.
Rect ShownBox(const Item& item) {
    if (item.area != nullptr) return item.area->WorldBox().Intersection(item.state.clip);
    const bool isGroup = item.widget->Size() == Vec2::Zero;
    return (isGroup ? WidgetBounds(item.widget->node, nullptr) : item.widget->WorldBox()).Intersection(item.state.clip);
}

std::string_view TextOf(const Item& item) {
    const auto* label = dynamic_cast<const Label*>(item.widget);
    return label != nullptr ? std::string_view(label->PlainText()) : std::string_view();
}

Rect PixelsOf(const Rect& world) {
    return Rect::FromCorners(UiPlayer::PixelOf(PointOf(world, Pivot::TopLeft)),
                             UiPlayer::PixelOf(PointOf(world, Pivot::BottomRight)));
}

/// Whether a sprite drawn after the item hides all of a part of the world.
bool IsCovered(std::span<const Item> items, const Item& item, const Rect& part) {
    const auto after = std::ranges::find_if(items, [&](const Item& other) { return &other == &item; });
    return std::any_of(after == items.end() ? after : after + 1, items.end(), [&](const Item& other) {
        const Rect cover =
            other.area == nullptr && dynamic_cast<const Sprite*>(other.widget) != nullptr ? ShownBox(other) : Rect{};
        return other.state.alpha > 0.5f && !cover.IsEmpty() && cover.Intersection(part) == part;
    });
}

std::optional<float> FontOf(const Item& item) {
    const auto* label = dynamic_cast<const Label*>(item.widget);
    if (label == nullptr) return std::nullopt;
    return static_cast<float>(label->FinalFontSize()) * std::abs(label->node->WorldScale().y);
}

/// Every widget and touch area of which some part is on the screen.
std::vector<Item> ShownItems() {
    // What waits for a look, where no picture is made, takes its place first.
    FrameLoop::PrepareSight();
    static DrawOrder order;
    std::vector<Item> shown;
    for (const Item& item : order.Collect()) {
        if (!ShownBox(item).IsEmpty()) shown.push_back(item);
    }
    return shown;
}

bool ReactsToTouch(const Item& item) {
    return item.area != nullptr && item.area->TakesTaps();
}

bool PathEndsWith(Ref<Node> node, std::string_view ending) {
    return ending.ends_with(node->Name()) && ('/' + node->Path()).ends_with('/' + std::string(ending));
}

/// The touch area of something else that lies over the item's centre, if any.
Ref<Node> CoverOf(std::span<const Item> items, std::size_t index) {
    const Ref<Node> target = NodeOf(items[index]);
    const Ref<Node> hit = UiInput::HitTest(ShownBox(items[index]).Center());
    if (!hit || target->IsWithin(hit) || (hit->IsWithin(target) && !target->Get<TouchArea>())) return nullptr;
    const auto isHit = [&](const Item& item) { return item.area != nullptr && item.area->node == hit; };
    return std::ranges::any_of(items.subspan(index), isHit) ? hit : nullptr;
}

/// Whether part of a touch area lies beyond an edge of the window that no view clips it at first: a view that
/// clips it there scrolls the rest into sight, the window's edge does not.
bool IsBeyondTheWindow(const Item& item, const Rect& window) {
    const Rect box = item.area->WorldBox();
    const Rect& clip = item.state.clip;
    const Vec2 low = window.Min(), high = window.Max();
    return (box.Min().x < low.x && clip.Min().x <= low.x) || (box.Min().y < low.y && clip.Min().y <= low.y) ||
           (box.Max().x > high.x && clip.Max().x >= high.x) || (box.Max().y > high.y && clip.Max().y >= high.y);
}

/// A lock, or a part of one: the theme names the piece that holds a button shut so.
bool IsLock(const Ref<Node>& node) {
    for (Ref<Node> part = node; part; part = part->Parent()) {
        if (part->Name().starts_with("Lock")) return true;
        if (part->Get<TouchArea>() && part != node) return false;
    }
    return false;
}

bool CoversTheWindow(const TouchArea& area, const Rect& window) {
    return area.WorldBox().Intersection(window) == window;
}

/// Where a target can be pressed, or else why it cannot.
struct Aim {
    std::optional<Vec2> position;
    std::string problem;
    bool covered = false;
};

Aim AimAt(std::string_view target) {
    const std::vector<Item> items = ShownItems();
    Aim aim{.problem = Format("nothing visible is called \"{0}\"", target)};
    for (std::size_t index = items.size(); index-- > 0 && !target.empty();) {
        const Item& item = items[index];
        if (ReplaceAll(TextOf(item), "\n", " ") != target && !PathEndsWith(NodeOf(item), target)) continue;
        if (const Ref<Node> cover = CoverOf(items, index)) {
            if (!aim.position) aim.problem = Format("\"{0}\" is covered by {1}", target, cover->Path());
            aim.covered = true;
            continue;
        }
        // A match that takes the tap itself, or whose button does, is what is meant: a window's title often repeats
        // its main button's caption, and a label may share a name with a button elsewhere. A label that takes no tap
        // is pressed only where no match does, and then as a finger would, on whatever lies beneath it.
        const Vec2 center = ShownBox(item).Center();
        const Ref<Node> hit = UiInput::HitTest(center);
        const Ref<Node> node = NodeOf(item);
        if (hit && hit->Get<PointerListener>() && (node->IsWithin(hit) || hit->IsWithin(node))) {
            return {.position = UiPlayer::PixelOf(center)};
        }
        if (!aim.position) aim.position = UiPlayer::PixelOf(center);
    }
    return aim;
}

void PostPointer(Kind kind, Vec2 position) {
    Input::Post({.kind = kind, .position = Flipped(position)});
}

}  // namespace

UiPlayer::UiPlayer(std::function<void()> runFrame, FrameRun runFrames)
    : step(std::move(runFrame)), steps(std::move(runFrames)) {
    if (!step) step = [] { App::StepFrame(); };
    if (!steps) {
        steps = [this](const std::function<bool()>& another) {
            while (another()) step();
        };
    }
}

void UiPlayer::Run(double seconds) {
    double played = 0;
    steps([&] {
        if (played >= seconds - kTimeTolerance) return false;
        played += App::FrameSeconds();
        return true;
    });
}

bool UiPlayer::RunUntil(const std::function<bool()>& condition, double seconds) {
    for (double played = 0; !condition();) {
        if (played >= seconds - kTimeTolerance) return false;
        played += App::FrameSeconds();
        step();
    }
    return true;
}

void UiPlayer::Until(std::string_view text, double seconds) {
    if (RunUntil([text] { return Sees(text); }, seconds)) return;
    throw Failure(Format("no label showed \"{0}\" within {1} s", text, seconds));
}

std::vector<UiPlayer::Sight> UiPlayer::Look() {
    const std::vector<Item> items = ShownItems();
    std::vector<Sight> sights;
    const auto takesTaps = [&items](const Ref<Node>& node) {
        return std::ranges::any_of(items,
                                   [&](const Item& other) { return ReactsToTouch(other) && NodeOf(other) == node; });
    };
    // One unit to spare, as the screen's size in units is rounded.
    const Rect window = Rect::FromCenter(Vec2::Zero, UiScreen::Size() + Vec2::One);
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Item& item = items[index];
        const Ref<Node> node = NodeOf(item);
        // A label that takes taps itself is seen once, as the button that it is.
        if (!ReactsToTouch(item) && (TextOf(item).empty() || takesTaps(node))) continue;

        const auto caption = std::ranges::find_if(
            items, [&](const Item& other) { return NodeOf(other)->IsWithin(node) && !TextOf(other).empty(); });
        const auto ownText = std::ranges::find_if(
            items, [&](const Item& other) { return NodeOf(other) == node && !TextOf(other).empty(); });
        const Item& shown = ownText != items.end() ? *ownText : item;
        Sight sight{node, std::string(caption != items.end() ? TextOf(*caption) : ""), PixelsOf(ShownBox(item)),
                    ReactsToTouch(item), FontOf(shown)};
        if (sight.isButton) {
            // A backdrop that fills the window, behind a window's own buttons or a dialog's, covers on purpose, as
            // does a lock that holds a button shut until what opens it is done.
            const bool isBackdrop = CoversTheWindow(*item.area, window);
            const Ref<Node> cover = CoverOf(items, index);
            const bool isCovered = cover && !IsLock(cover) &&
                                   !(cover->Get<TouchArea>() && CoversTheWindow(*cover->Get<TouchArea>(), window));
            sight.outOfReach = !isBackdrop && (IsBeyondTheWindow(item, window) || isCovered);
            if (sight.outOfReach && isCovered) sight.coveredBy = cover;
        }
        if (const auto* label = dynamic_cast<const Label*>(shown.widget)) {
            // What a view that scrolls it leaves out is not seen, so the text is cut to the same clip as the box.
            const Rect printed = ConvertBox(label->PrintedBox(), label->node, nullptr).Intersection(shown.state.clip);
            sight.printed = PixelsOf(printed);
            sight.cut = label->IsCut();
            sight.covered = IsCovered(items, shown, printed);
        }
        sights.push_back(std::move(sight));
    }
    return sights;
}

bool UiPlayer::Sees(std::string_view text) {
    FrameLoop::PrepareSight();
    static DrawOrder order;
    return std::ranges::any_of(order.Collect(), [text](const Item& item) {
        return !TextOf(item).empty() && Contains(TextOf(item), text) && !ShownBox(item).IsEmpty();
    });
}

bool UiPlayer::CanTap(std::string_view target) {
    return AimAt(target).position.has_value();
}

bool UiPlayer::IsTargetCovered(std::string_view target) {
    const Aim aim = AimAt(target);
    return !aim.position && aim.covered;
}

void UiPlayer::Hold(std::string_view target, double seconds) {
    const Aim aim = AimAt(target);
    if (!aim.position) throw Failure(aim.problem);
    TapAt(*aim.position, seconds);
}

Vec2 UiPlayer::PixelOf(Vec2 world) {
    return Flipped(UiScreen::ToPixels(world));
}

void UiPlayer::TapAt(Vec2 position, double seconds) {
    PostPointer(Kind::PointerDown, position);
    step();
    Run(seconds);
    PostPointer(Kind::PointerUp, position);
    step();
}

void UiPlayer::Drag(Vec2 from, Vec2 to) {
    PostPointer(Kind::PointerDown, from);
    step();
    for (int frame = 1; frame <= kDragFrames; ++frame) {
        PostPointer(Kind::PointerMove, Vec2::Lerp(from, to, static_cast<float>(frame) / kDragFrames));
        step();
    }
    PostPointer(Kind::PointerUp, to);
    step();
}

void UiPlayer::Wheel(Vec2 position, float notches) {
    PostPointer(Kind::PointerMove, position);
    Input::Post({.kind = Kind::Wheel, .position = Flipped(position), .wheel = notches});
    step();
}

void UiPlayer::Type(std::string_view text) {
    const std::size_t lineEnd = text.find('\n');
    if (lineEnd != 0) {
        Input::Post({.kind = Kind::Text, .text = std::string(text.substr(0, lineEnd))});
        step();
    }
    if (lineEnd == std::string_view::npos) return;
    Press(Key::Return);
    if (lineEnd + 1 < text.size()) Type(text.substr(lineEnd + 1));
}

void UiPlayer::Press(Key key, bool shift) {
    for (const Kind kind : {Kind::KeyDown, Kind::KeyUp}) {
        Input::Post({.kind = kind, .key = key, .shift = shift});
        step();
    }
}

void UiPlayer::Back() {
    Press(Key::Back);
}

void UiPlayer::ActAtRandom(RandomStream& random, const std::function<bool(Ref<Node>)>& spares) {
    // A point in each area that takes taps, and then what each point would press, all from one look at the screen.
    std::vector<Ref<Node>> areas;
    std::vector<Vec2> points;
    for (const Item& item : ShownItems()) {
        if (!ReactsToTouch(item)) continue;
        const Rect box = ShownBox(item);
        areas.push_back(item.area->node);
        points.push_back(box.Min() + box.Size() * Vec2(random.Range(0.1f, 0.9f), random.Range(0.1f, 0.9f)));
    }
    const std::vector<Ref<Node>> hits = UiInput::HitTest(points);
    std::vector<Vec2> reachable;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (hits[i] == areas[i] && !spares(areas[i])) reachable.push_back(UiPlayer::PixelOf(points[i]));
    }

    const float choice = random.Value();
    if (reachable.empty() || choice < kRandomBackShare) return Back();
    const Vec2 start = reachable[random.Range(0, static_cast<int>(reachable.size()))];
    if (choice < kRandomBackShare + kRandomDragShare) {
        Drag(start, Screen::Size() * Vec2(random.Value(), random.Value()));
    } else {
        TapAt(start);
    }
}

}  // namespace vorlane
