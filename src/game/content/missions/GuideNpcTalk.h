#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class ScreenAnchor;

class Button;
class Label;
class NpcBreathTexture;
class NpcTalkMouth;
class Panel;
class UIPopup;

/// The guide character's short talks over the battle HUD: an introduction, tips at some guide steps, a line when a
/// content opens, a word on some screens at the first stay, a greeting once the player has a name, and briefings on a
/// debt of resources taken back. Each is shown once per user. Triggers only queue talks; a runner of its own shows
/// one at a time when the game is quiet. As an instance, it is the overlay that types a talk out
/// (GuideNpcTalkOverlay.cpp).
class GuideNpcTalk : public Component {
public:
    enum class Kind { Guide = 0, Unlock = 1, Screen = 2 };

    /// A line's Korean and English fallback texts.
    using Line = std::pair<std::string, std::string>;

    /// One queued talk.
    struct Item {
        Kind kind = Kind::Guide;
        std::string id;  ///< The entry of the seen record.
        std::string textPrefix;
        std::vector<Line> lines;
        int guide = 0;        ///< The guide quest a Guide talk belongs to.
        std::string screen;   ///< The screen key of a Screen talk.
        float notBefore = 0;  ///< Unscaled seconds since start; 0 for at once.
        std::string uid;      ///< The user it was queued for.
        bool keep = false;    ///< A Guide talk that outlives guide-step changes.
        std::string debts;    ///< Put in place of "{debts}".
        std::string pct;      ///< Put in place of "{pct}".
    };

    /// One screen that talks at the first stay.
    struct Screen {
        std::vector<Line> lines;
        bool isNew = false;  ///< Talks to veterans too.
    };

    /// Off, no trigger queues a talk and the runner shows none. Tests and scripted runs start with it off.
    static constinit inline bool Enabled = true;
    static inline const bool kEnabledKept = RunState::Keep(Enabled);

    static constexpr const char* DEFAULT_NICK = "모험가";
    static constexpr const char* NICK_COLOR = "[71F33E]";
    static constexpr int GN_MAX_GUIDE = 60;
    static constexpr int SCREEN_MIN_GUIDE = 14;

    // ---- Triggers. Each swallows its own errors. ----

    /// The guide-mission tracker made that guide quest current.
    static void OnGuide(int guideKey);
    /// The content-opened banner shows these contents.
    static void OnUnlocked(const std::vector<std::string>& keys);
    /// An operator debt is open: `debts` is what remains to recover, `pct` the share returned at its end, or empty.
    static void OnDebtBriefing(const std::string& inc, const std::string& debts, bool hasReward,
                               const std::string& pct);
    static void OnDebtCleared(const std::string& inc, bool rewardReady);
    /// At application load: makes the runner.
    static void Boot();
    /// The sleep screen begins: a talk being shown leaves at once, to be shown again once the screen is free, and one
    /// fading out is gone.
    static void StepAsideForSleep();

    // ---- Queries ----

    /// A talk is on screen. Start-up popups wait while it is.
    static bool IsOpen();
    /// Finishes an open talk as its skip button does, and tells whether there was one.
    static bool ConsumeBack();
    static bool HasLines(int guideKey);
    static bool Named();
    static bool Veteran();
    static bool EarlyWindow();
    static int CurGuide();
    static std::string ScreenKey(Ref<UIPopup> popup);
    static bool ScreenOpen(std::string_view name);
    static bool CanShow(const Item& item);
    static bool StillValid(const Item* item);
    static bool Seen(std::string_view id);
    static void MarkSeen(std::string_view id);
    static bool IsDeferred(std::string_view key);
    static void AddDeferred(std::string_view key);
    /// The queue, front first.
    static const std::vector<Item>& Queue();

    // ---- The overlay (GuideNpcTalkOverlay.cpp) ----

    static void Show(const Item& item);
    /// The player's nickname in green, or the default name.
    static std::string CallName();

    /// A talk is shown and not fading out.
    bool IsShowing() const { return _hasCur && !_closing; }
    /// The talk shown, or null.
    const Item* Current() const { return _hasCur ? &_cur : nullptr; }

    void Begin(const Item& item);
    void StartLine(int i);
    void EndTyping();
    void OnTap();
    void Finish();
    void Abort(bool requeue);

    Ref<NpcBreathTexture> Body;
    Ref<NpcTalkMouth> Mouth;
    Ref<Label> NameLabel;
    Ref<Label> TextLabel;
    Ref<Label> SkipLabel;
    Ref<Node> NextHint;
    Ref<Node> TapArea;
    Ref<Button> SkipBtn;
    Ref<Panel> RootPanel;
    float CharDelay = 0.035f;
    float Fade = 0.25f;

private:
    /// Puts a talk back at the front of the queue, unless one of its id is queued.
    static void Requeue(const Item& item);
    static Ref<GuideNpcTalk>& Overlay();

    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;
    /// Lying, the portrait stands left of the words; upright, above them (GuideNpcTalkLayout.cpp).
    void Arrange();
    /// Upright, the talk stands on the dock: while the guide's arrow points into it, the talk rises above the arrow, so
    /// that the player sees where it leads while the guide speaks (GuideNpcTalkLayout.cpp).
    void KeepArrowInSight();
    void UpdateTyping(float now);
    void BuildLayout();  // GuideNpcTalkLayout.cpp
    void ShowText();

    std::vector<std::u32string> _lines;
    int _idx = 0;
    std::size_t _shown = 0;
    float _nextChar = 0;
    bool _typing = false;
    bool _closing = false;
    float _fadeT = 0;
    Item _cur;
    bool _hasCur = false;
    bool arrangedUpright = false;
    Ref<ScreenAnchor> footAnchor;
};

}  // namespace vorlane
