#include "game/content/missions/GuideArrowRoom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/Time.h"
#include "game/content/missions/GuideArrowFx.h"
#include "game/ui/UIPopup.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr float kStep = 8;
/// How far the tap looks around its tip, in the arrow's units, each way.
constexpr float kTapSearch = 128;

Rect Moved(Rect box, Vec2 by) {
    box.x += by.x;
    box.y += by.y;
    return box;
}

/// `local` of a node scaled by `scale` about `at`, in the space that `at` is in.
Rect Placed(const Rect& local, Vec3 at, Vec3 scale) {
    const Vec2 low{at.x + local.x * std::abs(scale.x), at.y + local.y * std::abs(scale.y)};
    return {low.x, low.y, local.width * std::abs(scale.x), local.height * std::abs(scale.y)};
}

bool Inside(const Rect& box, const Rect& bounds) {
    constexpr float kTolerance = 0.5f;
    return box.x >= bounds.x - kTolerance && box.y >= bounds.y - kTolerance &&
           box.Max().x <= bounds.Max().x + kTolerance && box.Max().y <= bounds.Max().y + kTolerance;
}

bool HidesNone(const Rect& box, std::span<const Rect> words) {
    return std::ranges::none_of(words, [&box](const Rect& word) { return word.Overlaps(box); });
}

/// The world's units that one unit of `space` stands for, each way.
Vec2 WorldPerUnit(Ref<Node> space) {
    const Rect unit = ConvertBox({0, 0, 1, 1}, space, nullptr);
    return {unit.width, unit.height};
}

/// Offsets of `step` within the box, nearest to none first; ties keep the order of rows from the bottom.
std::vector<Vec2> Offsets(Vec2 low, Vec2 high, Vec2 weight) {
    std::vector<Vec2> offsets;
    for (float y = std::ceil(low.y / kStep) * kStep; y <= high.y; y += kStep) {
        for (float x = std::ceil(low.x / kStep) * kStep; x <= high.x; x += kStep) offsets.push_back({x, y});
    }
    const auto cost = [weight](Vec2 at) { return std::abs(at.x) * weight.x + std::abs(at.y) * weight.y; };
    std::ranges::stable_sort(offsets, {}, cost);
    return offsets;
}

/// The window that holds a node, or the screen's root outside any, and what of it the node's part hides: a part drawn
/// later, as the dungeon's floors over its lobby, hides what lies under it in the parts drawn before.
struct Surroundings {
    Ref<Node> root;
    Ref<Node> own;  ///< The root's child that holds the node.
    Rect ownBox;

    explicit Surroundings(Ref<Node> node) : root(node), own(node) {
        for (Ref<Node> at = node->Parent(); at; at = at->Parent()) {
            own = root;
            root = at;
            if (at->Get<UIPopup>()) break;
        }
        ownBox = WidgetBounds(own, nullptr);
    }

    /// Whether `piece`, with its box in the world, lies hidden under the node's part.
    bool Hides(Ref<Node> piece, const Rect& box) const {
        if (own == root || piece->IsWithin(own) || !Inside(box, ownBox)) return false;
        Ref<Node> branch = piece;
        while (branch->Parent() && branch->Parent() != root) branch = branch->Parent();
        return branch->SiblingIndex() < own->SiblingIndex();
    }
};

/// Whether `node` lies in a part that is faded out, or fading out, below `root`: its words are gone, as the dungeon's
/// floors are once the player steps back to the lobby. A part fading in is read as soon as it shows.
bool FadedOut(Ref<Node> node, Ref<Node> root) {
    for (Ref<Node> at = node; at && at != root; at = at->Parent()) {
        if (const Ref<TweenAlpha> fade = at->Get<TweenAlpha>(); fade && fade->IsPlaying()) {
            if (fade->to <= UiElement::kInvisibleAlpha) return true;
            continue;
        }
        const Ref<UiElement> element = UiElement::Of(at);
        if (element && element->Alpha() <= UiElement::kInvisibleAlpha) return true;
    }
    return false;
}

}  // namespace

std::vector<Rect> GuideArrowRoom::WordsAround(Ref<Node> node) {
    const Surroundings around(node);
    std::vector<Rect> words;
    for (const Ref<Label>& label : around.root->GetAllInChildren<Label>(Search::ActiveOnly)) {
        // Whatever its alpha: a window fading in is read as soon as it shows.
        if (label->node->IsWithin(node) || label->PlainText().empty() || !label->IsActiveAndEnabled() ||
            FadedOut(label->node, around.root)) {
            continue;
        }
        const Rect box = ConvertBox(label->PrintedBox(), label->node, nullptr);
        if (!around.Hides(label->node, box)) words.push_back(box);
    }
    return words;
}

std::vector<Rect> GuideArrowRoom::ButtonsAround(Ref<Node> node, Ref<Node> target) {
    const Surroundings around(node);
    std::vector<Rect> buttons;
    for (const Ref<Button>& button : around.root->GetAllInChildren<Button>(Search::ActiveOnly)) {
        // The target, and what holds it, are what the tap is for; a button on it, as a card's reward, is not.
        if (target->IsWithin(button->node) || button->node->IsWithin(node)) continue;
        const Ref<UiElement> element = UiElement::Of(button->node);
        if (!element || !element->IsActiveAndEnabled()) continue;
        // A catcher of taps across the whole screen lies behind the rest on purpose.
        const Rect box = element->WorldBox();
        if (!Inside(UiScreen::Box(), box) && !around.Hides(button->node, box)) buttons.push_back(box);
    }
    return buttons;
}

void GuideArrowRoom::Aim(Vec3 tapTip, Ref<Node> tapTarget, Vec3 leastScale, Vec3 largestScale) {
    // Whoever moved the arrow since, or put it under another target, gave it a new place.
    if (!hasGiven || node->LocalPosition() != placed || node->Parent() != givenUnder) {
        given = node->LocalPosition();
        givenUnder = node->Parent();
        hasGiven = true;
    }
    tip = tapTip;
    tapOn = tapTarget;
    least = leastScale;
    largest = largestScale;
    Settle();
}

Rect GuideArrowRoom::BodyFrom(Side side) {
    switch (side) {
        case Side::Above: return kBody;
        case Side::Below: return {kBody.x, -kBody.Max().y, kBody.width, kBody.height};
        case Side::Right: return {kBody.y, kBody.x, kBody.height, kBody.width};
        case Side::Left: return {-kBody.Max().y, kBody.x, kBody.height, kBody.width};
    }
    return kBody;
}

float GuideArrowRoom::TurnFrom(Side side) {
    switch (side) {
        case Side::Above: return 0;
        case Side::Below: return 180;
        case Side::Right: return -90;
        case Side::Left: return 90;
    }
    return 0;
}

GuideArrowRoom::Placing GuideArrowRoom::ArrowPlace(std::span<const Rect> words) const {
    const Ref<Node> parent = node->Parent();
    // The target is the arrow's parent, or, where the arrow hangs on a bare anchor in its target, as the HUD's do, the
    // nearest above it that has a box.
    Ref<Node> owner = parent;
    while (owner && !UiElement::Of(owner)) owner = owner->Parent();
    if (!owner) return {given};
    const Rect edge = ConvertBox(UiElement::Of(owner)->LocalBox(), owner, parent);
    const Vec2 perUnit = WorldPerUnit(parent);
    const auto bodyAt = [&](Side from, Vec3 at) {
        return ConvertBox(Placed(BodyFrom(from), at, largest), parent, nullptr);
    };
    // Along the target's top edge, as far as its corners less a step, or up off it; sideways first, as an arrow lifted
    // points at the target from further away.
    const Rect body = bodyAt(Side::Above, given);
    const float room = std::max(0.0f, edge.width / 2 - kStep);
    const Vec2 low{std::min(0.0f, edge.Center().x - room - given.x), 0};
    const Vec2 high{std::max(0.0f, edge.Center().x + room - given.x), kArrowLift};
    for (const Vec2 by : Offsets(low, high, {1, 3})) {
        if (HidesNone(Moved(body, {by.x * perUnit.x, by.y * perUnit.y}), words)) {
            return {{given.x + by.x, given.y + by.y, given.z}};
        }
    }
    // Beside the target, at its middle or nearer its top or its foot, or off it; else below it. There the arrow lies
    // over no other button either, which it would seem to point at.
    std::vector<Rect> kept(words.begin(), words.end());
    const std::vector<Rect> others = ButtonsAround(node, owner);
    kept.insert(kept.end(), others.begin(), others.end());
    const float rise = edge.height / 2;
    struct Way {
        Side from;
        Vec3 tip;
        Vec2 low;
        Vec2 high;
        Vec2 weight;
    };
    const std::array<Way, 3> ways{{
        {Side::Right, {edge.Max().x, edge.Center().y, given.z}, {0, -rise}, {kArrowLift, rise}, {3, 1}},
        {Side::Left, {edge.Min().x, edge.Center().y, given.z}, {-kArrowLift, -rise}, {0, rise}, {3, 1}},
        {Side::Below, {given.x, edge.Min().y, given.z}, {low.x, -kArrowLift}, {high.x, 0}, {1, 3}},
    }};
    const Rect screenBox = UiScreen::Box();
    for (const Way& way : ways) {
        for (const Vec2 by : Offsets(way.low, way.high, way.weight)) {
            const Vec3 at{way.tip.x + by.x, way.tip.y + by.y, way.tip.z};
            const Rect box = bodyAt(way.from, at);
            if (Inside(box, screenBox) && HidesNone(box, kept)) return {at, way.from};
        }
    }
    return {given};
}

void GuideArrowRoom::Turn(Side to) {
    if (to == side) return;
    const Ref<Node> icon = node->Find("Icon");
    const float by = TurnFrom(to) - TurnFrom(side);
    side = to;
    if (!icon) return;
    icon->SetLocalEulerAngles({0, 0, TurnFrom(to)});
    // The icon bobs along the arrow, away from its tip and back.
    const auto turned = [by](Vec3 at) {
        const double radians = by * std::numbers::pi / 180;
        const auto cosine = static_cast<float>(std::round(std::cos(radians)));
        const auto sine = static_cast<float>(std::round(std::sin(radians)));
        return Vec3{at.x * cosine - at.y * sine, at.x * sine + at.y * cosine, at.z};
    };
    if (const Ref<TweenPosition> bob = icon->Get<TweenPosition>()) {
        bob->from = turned(bob->from);
        bob->to = turned(bob->to);
    }
    icon->SetLocalPosition(turned(icon->LocalPosition()));
}

Vec3 GuideArrowRoom::TapPlace(std::span<const Rect> words) const {
    // The finger presses on what a tap there would press: the card that holds a title, the button itself.
    Ref<Node> on = tapOn;
    for (Ref<Node> at = node->Parent(); !on && at; at = at->Parent()) {
        if (at->Get<Button>()) on = at;
    }
    if (!on) on = node->Parent();
    const Ref<UiElement> target = UiElement::Of(on);
    if (!target) return tip;
    const Rect near = ConvertBox(target->LocalBox(), on, nullptr);
    const Ref<Node> parent = node->Parent();
    const Vec3 at = node->LocalPosition();
    // Nor is the arrow's own body, nor another button, which a finger shown on it would seem to ask for.
    std::vector<Rect> kept(words.begin(), words.end());
    const std::vector<Rect> others = ButtonsAround(node, on);
    kept.insert(kept.end(), others.begin(), others.end());
    kept.push_back(ConvertBox(Placed(BodyFrom(side), at, largest), parent, nullptr));
    const Rect screenBox = UiScreen::Box();
    // The tap lies in the arrow, which pulses: it comes nearer and grows with the arrow's scale, and takes the room
    // between its places at the least scale and the largest.
    const auto tapAt = [&](Vec3 from, Vec3 scale) {
        const Vec3 centre{at.x + from.x * std::abs(scale.x), at.y + from.y * std::abs(scale.y), 0};
        return std::pair{ConvertBox(Placed(kTap, centre, scale), parent, nullptr),
                         ConvertBox({centre.x, centre.y, 0, 0}, parent, nullptr).Min()};
    };
    // Where it finds no room, an arrow turned aside leaves the tap where it lay with the arrow in its given place,
    // and looks for room from there; one lifted or moved along its target takes it along, unless it would take it
    // over a word that it hid none of where it lay.
    const Vec3 stayed{tip.x + (given.x - at.x) / std::max(std::abs(least.x), 0.01f),
                      tip.y + (given.y - at.y) / std::max(std::abs(least.y), 0.01f), tip.z};
    const Vec3 start = side == Side::Above ? tip : stayed;
    for (const Vec2 by : Offsets({-kTapSearch, -kTapSearch}, {kTapSearch, kTapSearch}, {1, 1})) {
        const Vec3 candidate{start.x + by.x, start.y + by.y, start.z};
        const auto [small, smallCentre] = tapAt(candidate, least);
        const auto [large, largeCentre] = tapAt(candidate, largest);
        if (!near.Contains(smallCentre) || !near.Contains(largeCentre)) continue;
        const Rect box = small.Union(large);
        if (!Inside(box, screenBox)) continue;
        if (HidesNone(box, kept)) return candidate;
    }
    for (const Vec3 fallback : {start, side == Side::Above ? stayed : tip}) {
        if (HidesNone(tapAt(fallback, least).first.Union(tapAt(fallback, largest).first), words)) return fallback;
    }
    return start;
}

void GuideArrowRoom::Settle() {
    if (!hasGiven || !node->Parent()) return;
    next = Time::Unscaled() + kSecondsBetweenLooks;
    screen = UiScreen::Size();
    const std::vector<Rect> words = WordsAround(node);
    const Placing placing = ArrowPlace(words);
    placed = placing.at;
    if (node->LocalPosition() != placed) node->SetLocalPosition(placed);
    Turn(placing.side);
    const Ref<Node> fx = node->Find(GuideArrowFx::FX_NAME);
    if (!fx || !fx->ActiveSelf()) return;
    const Vec3 tap = TapPlace(words);
    if (const Ref<GuideArrowFx::TapFollow> follow = fx->Get<GuideArrowFx::TapFollow>(); follow && follow->target) {
        const Vec2 perUnit = WorldPerUnit(node);
        follow->offset = {(tap.x - tip.x) * perUnit.x, (tap.y - tip.y) * perUnit.y, 0};
    } else if (fx->LocalPosition() != tap) {
        fx->SetLocalPosition(tap);
    }
}

void GuideArrowRoom::OnLateFrame() {
    // The words around move with the screen's shape, the language and what the window shows.
    if (Time::Unscaled() < next && UiScreen::Size() == screen) return;
    Settle();
}

}  // namespace vorlane
