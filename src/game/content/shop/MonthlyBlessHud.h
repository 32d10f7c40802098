#pragma once

#include <array>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class Label;

/// The buff pass's blessings on the HUD: beside the ad buffs' icons, three icons with the pass's days left while it
/// runs, and one kept for the goblin pass. It also counts down the running hot time under the HUD's hot-time buff, and
/// once the ads are removed the running ad buffs' timers read "Always".
class MonthlyBlessHud : public Component {
public:
    static constexpr float SPACING = 46;
    static constexpr int COUNT = 4;
    static constexpr int GOBLIN_INDEX = 3;
    static constexpr std::array<const char*, COUNT> ICONS = {"stat_gold", "stat_stones", "stat_attack",
                                                             "hud_buff_goblin"};
    static constexpr double UPDATE_SEC = 1;
    static constexpr float DESC_SEC = 3;

    /// Adds the component to the HUD once, when its ad buff icons are there.
    static void Ensure();

    /// The icons, for tests.
    const std::array<Ref<Node>, COUNT>& Icons() const { return _icons; }
    Ref<Node> HotTimeIcon() const { return _hotIcon; }
    /// Updates the icons now.
    void Step();
    /// A hot time's seconds left as the HUD counts them: minutes and seconds, or hours first from an hour on.
    static std::string HotTimeCountdown(int seconds);

private:
    void OnStart() override;
    void OnFrame() override;

    void FindHotTimeIcon();
    void UpdateHotTimeIcon();
    void ShowPermanentAdTimers();
    void ShowGoblinDesc();

    std::array<Ref<Node>, COUNT> _icons;
    std::array<Ref<Node>, COUNT> _fx;
    std::array<Ref<Label>, COUNT> _days;
    Ref<Node> _hotIcon;
    Ref<Label> _hotTimeTxt;
    int _lastDays = -1;
    int _lastGoblinDays = -1;
    double _next = 0;
    bool _built = false;
};

}  // namespace vorlane
