#pragma once

#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "widgets/Click.h"

namespace vorlane {

class Panel;
class UIPopup;

/// Presses the game's buttons for automated play as a player would, with a visible finger, and watches the player's
/// own input so that the mode can give way to it.
///
/// A button is named by the handler its click calls (owner, handler name, argument): every click of the toolkit
/// carries that description, so any screen's buttons can be found without the screen knowing of this mode.
class AiTapper : public Component {
public:
    /// Raised when a tap must not go on: the player touched, the mode stopped, or the tap's window went away.
    class Interrupted : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    static inline std::string TargetName;  ///< What the finger is on, or the tap's label; empty while none shows.
    static inline std::string LastPath;    ///< The label of the last tap.
    static inline bool LastFallback = false;
    static inline int InputVersion = 0;  ///< The player's presses since the start; any change means new input.
    static inline double LastUserInputAt = 0;
    static inline bool _onOwnButton = false;  ///< The press held now went down on the mode's own button.
    static inline const bool kKept =
        RunState::Keep(TargetName, LastPath, LastFallback, InputVersion, LastUserInputAt, _onOwnButton);

    static constexpr const char* OVERLAY_NAME = "AiFingerOverlay";
    static constexpr float SCROLL_SECONDS = 0.35f;
    static constexpr float APPROACH_SECONDS = 0.4f;
    static constexpr float HOLD_SECONDS = 0.16f;
    static constexpr float REST_SECONDS = 0.6f;
    static constexpr float USABLE_ALPHA = 0.01f;

    /// The player touches the screen, or holds or has just pressed the mouse button.
    static bool Touching();
    /// A finger or button is down, other than one that went down on the mode's own button: the press that stops
    /// the mode is no take-over, so that a stopped step still winds down.
    static bool UserTouching() { return Touching() && !_onOwnButton; }

    /// Whether the popup is open; the item result popup by its own account, since it can show outside the list.
    static bool IsOpen(Ref<UIPopup> popup);

    /// The node whose click calls `method` of `owner` (with `argument` when one is given): inside the owner's popup
    /// first, usable or not, then anywhere. An unusable match is returned only when no usable one exists, so that a
    /// caller can tell a missing button (none) from one that cannot be pressed now.
    static Ref<Node> Find(Ref<Component> owner, std::string_view method, const ClickArgument& argument = {});
    /// The same search for a usable node only, which need not look through what is hidden.
    static Ref<Node> FindUsable(Ref<Component> owner, std::string_view method, const ClickArgument& argument = {});
    /// The same search over the given nodes' clicks; `inactive` receives the last unusable match.
    static Ref<Node> FindIn(const std::vector<Ref<Node>>& pool, Ref<Component> owner, std::string_view method,
                            const ClickArgument& argument, Ref<Node>& inactive);
    /// The owner's own node when it takes clicks itself through a handler named "OnClick".
    static Ref<Node> FindFallback(Ref<Component> owner, std::string_view method);
    /// The nodes of every component of the loaded screens, hidden ones included, in the order of their trees.
    static std::vector<Ref<Node>> SceneComponents();
    /// The nodes that take touches under `root`, or on every loaded screen, in tree order; hidden ones too with
    /// `Search::All`.
    static std::vector<Ref<Node>> Clickables(Ref<Node> root = nullptr, Search search = Search::All);
    /// A node by its trimmed name, under `root` or anywhere; a usable one first, else the last found.
    static Ref<Node> Named(std::string_view name, Ref<Node> root = nullptr);
    /// The first usable node under `root` whose trimmed name is the first of `names` that has one; empty if none.
    static Ref<Node> FirstUsableNamed(std::span<const std::string_view> names, Ref<Node> root);
    /// The node of a container that takes its clicks: itself, or its first descendant that does.
    static Ref<Node> ClickTarget(Ref<Node> container);
    static bool HasCollider(Ref<Node> target);
    /// Active, enabled, takes touches and is not faded out.
    static bool Usable(Ref<Node> target);

    /// Makes the overlay on the first call and shows it above every panel. False when no finger can be drawn.
    bool Show(Ref<Node> target);
    static Vec3 Center(Ref<Node> target);
    Vec3 FingerPosition(Ref<Node> target) const;
    void Hide();
    /// Hides the finger but keeps its target, so that Resume shows it again.
    void Suspend();
    void Resume();

    /// One simulated tap of `go`. When `go` cannot be pressed, runs `fallback` instead. `valid` is tested before and
    /// during the press; `satisfied`, when given, ends the tap as soon as it holds.
    Routine Tap(Ref<Node> go, std::string label, std::function<void()> fallback, std::function<bool()> valid,
                std::function<bool()> satisfied = {});
    /// Raises Interrupted when the tap must stop.
    static void Check(Ref<Node> go, const std::function<bool()>& valid, std::string_view label);
    static bool Done(const std::function<bool()>& satisfied) { return satisfied && satisfied(); }

    /// The finger, for tests and pictures; empty before the first tap.
    Ref<Node> Finger() const { return _finger; }
    Ref<Node> Overlay() const;

private:
    void OnFrame() override;
    void OnDestroy() override;
    /// Puts the finger's panel above every shown one.
    void RaiseOverlay();

    Ref<Panel> _panel;
    Ref<Node> _finger;
    bool _raiseAwaited = false;
};

}  // namespace vorlane
