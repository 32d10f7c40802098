#include "game/modes/automation/AiTapper.h"

#include <algorithm>

#include "base/Format.h"
#include "engine/FrameLoop.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "game/content/missions/GuideArrowFx.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiModeHudButton.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "widgets/Button.h"
#include "widgets/Panel.h"
#include "widgets/ScrollView.h"
#include "widgets/TouchArea.h"
#include "widgets/UiInput.h"
#include "widgets/UiScreen.h"
#include "widgets/Widget.h"

namespace vorlane {
namespace {

/// The rise of a phase that lasts `duration` seconds, at `t`: slow at both ends.
float SmoothStep(float t, float duration) {
    const float u = std::clamp(duration > 0 ? t / duration : 1.0f, 0.0f, 1.0f);
    return 3 * u * u - 2 * u * u * u;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool ArgumentMatches(const Click& click, Ref<Node> source, const ClickArgument& wanted) {
    if (std::holds_alternative<std::monostate>(wanted)) return true;
    return click.Argument(source) == wanted;
}

/// Hides the finger however a tap ends: done, satisfied, interrupted or dropped with its step.
struct HideOnExit {
    Ref<AiTapper> tapper;
    ~HideOnExit() {
        if (tapper) tapper->Hide();
    }
};

}  // namespace

bool AiTapper::Touching() {
    return Input::TouchCount() > 0 || Input::PointerHeld() || Input::PointerPressed();
}

bool AiTapper::IsOpen(Ref<UIPopup> popup) {
    if (!popup) return false;
    if (const auto* result = dynamic_cast<const UIItemResultPopup*>(&*popup)) return result->IsShowing;
    return UiManager::Instance &&
           std::ranges::find(UiManager::Instance->PopupList, popup) != UiManager::Instance->PopupList.end();
}

namespace {

/// The press lands on the mode's own button, which stands above everything while the mode is on.
bool OnOwnButton(Vec2 pixels) {
    const Ref<AiModeHudButton> own = AiModeHudButton::Instance;
    if (!own || !AiDailyMode::Enabled) return false;
    const Ref<Node> hit = UiInput::HitTest(UiScreen::FromPixels(pixels));
    return hit && (hit == own->node || hit->IsWithin(own->node));
}

}  // namespace

void AiTapper::OnFrame() {
    bool pressed = false;
    bool moved = false;
    if (!Touching()) _onOwnButton = false;
    for (const InputEvent& event : Input::Events()) {
        switch (event.kind) {
            case InputEvent::Kind::PointerDown:
                // Not counted as the player's: it is his stop, and a stopped step winds down.
                _onOwnButton = OnOwnButton(event.position);
                if (!_onOwnButton) ++InputVersion;
                break;
            case InputEvent::Kind::KeyDown:
                if (!event.repeat) pressed = true;
                break;
            case InputEvent::Kind::Wheel: moved = true; break;
            default: break;
        }
    }
    if (pressed || moved) ++InputVersion;
    if (Touching() || pressed || moved) LastUserInputAt = Time::RealSinceStart();
}

void AiTapper::OnDestroy() {
    if (_panel) _panel->node->Destroy();
    _panel = nullptr;
    _finger = nullptr;
    TargetName.clear();
}

std::vector<Ref<Node>> AiTapper::SceneComponents() {
    std::vector<Ref<Node>> nodes;
    for (const Ref<UiRoot>& root : UiRoot::All()) {
        if (!root) continue;
        const std::vector<Ref<Node>> tree = root->node->Tree();
        nodes.insert(nodes.end(), tree.begin(), tree.end());
    }
    return nodes;
}

std::vector<Ref<Node>> AiTapper::Clickables(Ref<Node> root, Search search) {
    std::vector<Ref<Node>> nodes;
    const auto add = [&nodes, search](const Ref<Node>& top) {
        // Every press lands on a touch area: a node without one takes no click, whatever it is bound to.
        for (const Ref<TouchArea>& area : top->GetAllInChildren<TouchArea>(search)) nodes.push_back(area->node);
    };
    if (root) {
        add(root);
        return nodes;
    }
    for (const Ref<UiRoot>& each : UiRoot::All()) {
        if (each) add(each->node);
    }
    return nodes;
}

Ref<Node> AiTapper::FindIn(const std::vector<Ref<Node>>& pool, Ref<Component> owner, std::string_view method,
                           const ClickArgument& argument, Ref<Node>& inactive) {
    inactive = nullptr;
    if (!owner) return nullptr;
    for (const Ref<Node>& candidate : pool) {
        if (!candidate) continue;
        for (const auto& target : ClicksOf(candidate)) {
            if (target.click.owner != owner || target.click.handler != method) continue;
            if (!ArgumentMatches(target.click, candidate, argument)) continue;
            if (Usable(candidate)) return candidate;
            inactive = candidate;
        }
    }
    return nullptr;
}

namespace {

/// The nodes that take touches and have carried a click of `method` of `owner`, each once, in no order. Every press
/// lands on a touch area: a node without one takes no click, whatever it is bound to.
std::vector<Ref<Node>> Carriers(const Ref<Component>& owner, std::string_view method) {
    std::vector<Ref<Node>> nodes;
    for (const Ref<Component>& carrier : ClickIndex::Carriers(owner, method)) {
        const Ref<Node> node = carrier->node;
        if (!node || !node->Get<TouchArea>() || std::ranges::find(nodes, node) != nodes.end()) continue;
        nodes.push_back(node);
    }
    return nodes;
}

/// The sibling indices from the top of the node's tree down to it: in their order, a walk of the tree meets
/// the nodes, each before what lies below it.
std::vector<int> TreePlace(const Node& node) {
    std::vector<int> place;
    for (const Node* at = &node; at->Parent(); at = &*at->Parent()) place.push_back(at->SiblingIndex());
    std::ranges::reverse(place);
    return place;
}

/// Those of `nodes` that lie under `top` (or are it), in the order of a walk of its tree.
std::vector<Ref<Node>> InTreeOrder(const std::vector<Ref<Node>>& nodes, const Ref<Node>& top) {
    std::vector<std::pair<std::vector<int>, Ref<Node>>> placed;
    for (const Ref<Node>& node : nodes) {
        if (node->IsWithin(top)) placed.emplace_back(TreePlace(*node), node);
    }
    std::ranges::sort(placed, {}, &decltype(placed)::value_type::first);
    std::vector<Ref<Node>> ordered;
    ordered.reserve(placed.size());
    for (auto& [place, node] : placed) ordered.push_back(std::move(node));
    return ordered;
}

/// The carriers on every loaded screen, screen by screen, as a walk of all of them meets them.
std::vector<Ref<Node>> OnScreens(const std::vector<Ref<Node>>& carriers) {
    std::vector<Ref<Node>> pool;
    for (const Ref<UiRoot>& root : UiRoot::All()) {
        if (!root) continue;
        const std::vector<Ref<Node>> under = InTreeOrder(carriers, root->node);
        pool.insert(pool.end(), under.begin(), under.end());
    }
    return pool;
}

}  // namespace

Ref<Node> AiTapper::Find(Ref<Component> owner, std::string_view method, const ClickArgument& argument) {
    if (!owner) return nullptr;
    // Only the nodes that have carried such a click are looked at, in the order of a walk of their trees: the
    // first usable one wins, else the last that cannot be pressed now.
    const std::vector<Ref<Node>> carriers = Carriers(owner, method);
    Ref<Node> inactive;
    if (const Ref<UIPopup> popup = owner->node->GetInParents<UIPopup>()) {
        if (const Ref<Node> found = FindIn(InTreeOrder(carriers, popup->node), owner, method, argument, inactive)) {
            return found;
        }
        if (inactive) return inactive;
    }
    if (const Ref<Node> found = FindIn(OnScreens(carriers), owner, method, argument, inactive)) return found;
    if (inactive) return inactive;
    return FindFallback(owner, method);
}

Ref<Node> AiTapper::FindUsable(Ref<Component> owner, std::string_view method, const ClickArgument& argument) {
    if (!owner) return nullptr;
    const std::vector<Ref<Node>> carriers = Carriers(owner, method);
    Ref<Node> inactive;
    if (const Ref<UIPopup> popup = owner->node->GetInParents<UIPopup>()) {
        if (const Ref<Node> found = FindIn(InTreeOrder(carriers, popup->node), owner, method, argument, inactive)) {
            return found;
        }
    }
    if (const Ref<Node> found = FindIn(OnScreens(carriers), owner, method, argument, inactive)) return found;
    const Ref<Node> own = FindFallback(owner, method);
    return Usable(own) ? own : nullptr;
}

Ref<Node> AiTapper::FindFallback(Ref<Component> owner, std::string_view method) {
    if (owner && method == "OnClick" && HasCollider(owner->node)) return owner->node;
    return nullptr;
}

Ref<Node> AiTapper::FirstUsableNamed(std::span<const std::string_view> names, Ref<Node> root) {
    // One walk for all the names: the first usable node of each, and of those the one whose name comes first.
    std::vector<Ref<Node>> usable(names.size());
    for (const Ref<Node>& candidate : root->Tree()) {
        if (!candidate) continue;
        const auto found = std::ranges::find(names, Trimmed(candidate->Name()));
        if (found == names.end()) continue;
        Ref<Node>& first = usable[static_cast<std::size_t>(found - names.begin())];
        if (!first && Usable(candidate)) first = candidate;
    }
    const auto chosen = std::ranges::find_if(usable, [](const Ref<Node>& node) { return static_cast<bool>(node); });
    return chosen == usable.end() ? nullptr : *chosen;
}

Ref<Node> AiTapper::Named(std::string_view name, Ref<Node> root) {
    const std::vector<Ref<Node>> pool = root ? root->Tree() : SceneComponents();
    Ref<Node> last;
    for (const Ref<Node>& candidate : pool) {
        if (!candidate || Trimmed(candidate->Name()) != name) continue;
        if (Usable(candidate)) return candidate;
        last = candidate;
    }
    return last;
}

Ref<Node> AiTapper::ClickTarget(Ref<Node> container) {
    if (!container) return nullptr;
    if (HasCollider(container)) return container;
    for (const Ref<Node>& below : container->Tree()) {
        if (below != container && HasCollider(below)) return below;
    }
    return nullptr;
}

bool AiTapper::HasCollider(Ref<Node> target) {
    return target && (target->Get<TouchArea>() || target->Get<Button>());
}

bool AiTapper::Usable(Ref<Node> target) {
    if (!target || !target->ActiveInHierarchy()) return false;
    const Ref<Button> button = target->Get<Button>();
    if (button && !button->IsInteractable()) return false;
    const Ref<TouchArea> area = target->Get<TouchArea>();
    if (area ? !area->Enabled() : !button) return false;
    const Ref<Widget> widget = target->Get<Widget>();
    if (widget && !widget->Enabled()) return false;
    return FinalAlphaOf(target) > USABLE_ALPHA;
}

Ref<Node> AiTapper::Overlay() const {
    return _panel ? _panel->node : nullptr;
}

bool AiTapper::Show(Ref<Node> target) {
    if (!_panel) {
        const Ref<UiRoot> root = target ? target->GetInParents<UiRoot>() : nullptr;
        if (!root) return false;
        const Ref<Node> overlay = root->node->AddChild(OVERLAY_NAME);
        _panel = overlay->Add<Panel>();
        GuideArrowFx::InstallTemplate();
        _finger = Resources::Spawn(GuideArrowFx::FX_PATH, overlay);
        overlay->SetActive(false);
        FrameLoop::Sight().Add(Ref<AiTapper>(this), [this] {
            if (_raiseAwaited && _panel && _panel->node->ActiveSelf()) {
                _raiseAwaited = false;
                RaiseOverlay();
            }
        });
    }
    if (!_finger) return false;

    // How the finger lies among the panels only the eye sees, as it takes no touch: where no picture is made, the
    // walk of the shown panels waits for a look.
    if (FrameLoop::PicturesMade()) {
        _raiseAwaited = false;
        RaiseOverlay();
    } else {
        _raiseAwaited = true;
    }
    _panel->node->SetActive(true);
    return true;
}

void AiTapper::RaiseOverlay() {
    int depth = 0;
    int order = 0;
    for (const Ref<UiRoot>& root : UiRoot::All()) {
        if (!root) continue;
        for (const Ref<Panel>& panel : root->node->GetAllInChildren<Panel>(Search::ActiveOnly)) {
            if (panel == _panel) continue;
            depth = std::max(depth, panel->Depth());
            order = std::max(order, panel->SortingOrder());
        }
    }
    _panel->SetDepth(depth + 10);
    _panel->SetSortingOrder(order + 10);
}

Vec3 AiTapper::Center(Ref<Node> target) {
    if (!target) return {};
    if (const Ref<Widget> widget = target->Get<Widget>()) {
        const Vec2 center = widget->WorldBox().Center();
        return {center.x, center.y, target->Position().z};
    }
    return target->Position();
}

Vec3 AiTapper::FingerPosition(Ref<Node> target) const {
    if (!_panel) return {};
    const Vec3 local = _panel->node->PointToLocal(Center(target));
    return {local.x, local.y, 0};
}

void AiTapper::Hide() {
    TargetName.clear();
    if (_panel) _panel->node->SetActive(false);
}

void AiTapper::Suspend() {
    if (_panel) _panel->node->SetActive(false);
}

void AiTapper::Resume() {
    if (_panel && !TargetName.empty() && !_panel->node->ActiveSelf()) _panel->node->SetActive(true);
}

void AiTapper::Check(Ref<Node> go, const std::function<bool()>& valid, std::string_view label) {
    if (AiDailyMode::Stopping() || !valid() || !Usable(go) || Touching()) {
        throw Interrupted(Concat("사용자 조작/중지, 단계 건너뜀: ", label));
    }
}

Routine AiTapper::Tap(Ref<Node> go, std::string label, std::function<void()> fallback, std::function<bool()> valid,
                      std::function<bool()> satisfied) {
    if (AiDailyMode::Stopping() || !AiDailyMode::Running) co_return;
    if (Done(satisfied)) co_return;
    if (!valid()) throw Interrupted(Concat("창이 닫히거나 선택이 바뀜: ", label));
    if (Touching()) throw Interrupted(Concat("사용자 입력 중: ", label));

    TargetName = go ? go->Name() : label;
    LastPath = label;
    LastFallback = false;
    const HideOnExit hide{Ref<AiTapper>(this)};

    if (!Usable(go)) {
        LastFallback = true;
        if (!AiDailyMode::Stopping() && valid() && fallback && !Done(satisfied)) fallback();
        co_await RealSeconds(REST_SECONDS);
        co_return;
    }

    const bool drawn = Show(go);
    float t = 0;

    // Into view first, along the axes that its scroll view moves on.
    const Ref<ScrollView> view = go->GetInParents<ScrollView>();
    if (view && view->GetPanel() && view->GetPanel()->Clips()) {
        // How far to scroll reads where the button lies: where no picture is made, its place waits for a look.
        if (FrameLoop::EyeWorkWaits()) FrameLoop::PrepareSight();
        const Vec3 local = view->node->PointToLocal(Center(go));
        const Vec2 clipCenter = view->GetPanel()->ClipRegion().Center();
        const Vec2 offset{view->CanScrollHorizontally() ? clipCenter.x - local.x : 0,
                          view->CanScrollVertically() ? clipCenter.y - local.y : 0};
        const Vec2 start = view->Offset();
        while (t < SCROLL_SECONDS) {
            if (Done(satisfied)) co_return;
            Check(go, valid, label);
            view->SetOffset(start + offset * SmoothStep(t, SCROLL_SECONDS));
            co_await NextFrame();
            t += Time::UnscaledDelta();
        }
        view->ClampToBounds();
    }

    t = 0;
    const Vec3 from = drawn ? _finger->LocalPosition() : Vec3{};
    while (t < APPROACH_SECONDS) {
        if (Done(satisfied)) co_return;
        Check(go, valid, label);
        if (drawn) _finger->SetLocalPosition(from + (FingerPosition(go) - from) * SmoothStep(t, APPROACH_SECONDS));
        co_await NextFrame();
        t += Time::UnscaledDelta();
    }
    t = 0;
    while (t < HOLD_SECONDS) {
        if (Done(satisfied)) co_return;
        Check(go, valid, label);
        if (drawn) _finger->SetLocalPosition(FingerPosition(go));
        co_await NextFrame();
        t += Time::UnscaledDelta();
    }

    if (Done(satisfied)) co_return;
    Check(go, valid, label);
    UiInput::SendClick(go);
    co_await RealSeconds(REST_SECONDS);
}

}  // namespace vorlane
