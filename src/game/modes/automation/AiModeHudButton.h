#pragma once

#include <cstdint>
#include <optional>

#include "base/Event.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace vorlane {

class Label;
class Panel;
class TouchArea;
class Widget;

/// The HUD's button of automated play: it starts the mode through its options, stops it, shows what the mode is doing,
/// and stays above every popup while the mode is on, so that the player can always stop it.
class AiModeHudButton : public Component {
public:
    static constexpr const char* DOT_NAME = "RedDot";
    static constexpr const char* TEXT_NAME = "AiTxt";
    static constexpr const char* BADGE_NAME = "AiStateBadge";
    static constexpr float ON_WIDTH = 110;
    static constexpr float PANEL_REFRESH_SECONDS = 0.25f;
    /// Units kept between the button, moved aside, and the window it would cover.
    static constexpr float CLEAR_GAP = 8;

    static inline Ref<AiModeHudButton> Instance;

    void OnClick();
    void Apply(bool running);
    void ApplyVisible();

    Ref<Node> _dot;
    Ref<Label> _txt;
    int _txtW = 0;
    bool _shownRunning = false;
    Ref<Panel> _stopPanel;
    bool _madeStopPanel = false;
    /// What the borrowed panel held before, given back when the mode goes off.
    std::optional<int> _panelDepth, _panelOrder;
    Ref<Label> _stateBadge;
    /// The state and language that the badge's text was set for: it is looked up again only when they change.
    int _badgeState = -1;
    double _panelRefreshAt = 0;
    int _clickFrame = -1;
    Ref<Widget> _w;
    Ref<TouchArea> _col;
    int _vis = -1;
    /// Where the layout put the button, while it stands aside from a window.
    std::optional<Vec3> _home;
    /// The free place found last where nothing beside the window it would cover was free, and what it was found for.
    std::optional<Vec2> _freeShift;
    bool _freeCompact = false;  ///< Whether that place is for the button with its badge beside it.
    std::uint64_t _freeKey = 0;
    /// Where no picture is made, the button takes its depth and place only when something looks.
    bool _placeAwaited = false;

private:
    void OnCreate() override;
    void OnFrame() override;

    void MakeBadge();
    void ShowBadge(bool on);
    void KeepOnTop(bool on);
    /// Drawn above every window while the mode is on, the button would hide what lies under it (an entry of the menu,
    /// a cell of a window): it stands just below or above such a window, where there is room, and goes back after.
    void StayClear(bool on);
    /// The button's box with its caption and badge, by the texts that they print.
    std::optional<Rect> OwnBox() const;
    /// Puts the badge beside the button, or back under it.
    void Compact(bool on);
    /// Its depth above the windows and its place clear of them, as the mode's state asks.
    void Place();
};

}  // namespace vorlane
