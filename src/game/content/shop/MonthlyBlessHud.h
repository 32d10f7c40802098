#pragma once

#include <array>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class Label;

/// The buff pass's blessings on the HUD: beside the ad buffs' icons, three icons with the pass's days left while it
/// runs, and one kept for the goblin pass.
class MonthlyBlessHud : public Component {
public:
    static constexpr float SPACING = 46;
    static constexpr int COUNT = 4;
    static constexpr int GOBLIN_INDEX = 3;
    static constexpr std::array<const char*, COUNT> ICONS = {"stat_gold", "stat_stones", "stat_attack",
                                                             "hud_buff_goblin"};
    static constexpr double UPDATE_SEC = 1;

    /// Adds the component to the HUD once, when its ad buff icons are there.
    static void Ensure();

    /// The icons, for tests.
    const std::array<Ref<Node>, COUNT>& Icons() const { return _icons; }
    /// Updates the icons now.
    void Step();

private:
    void OnStart() override;
    void OnFrame() override;

    std::array<Ref<Node>, COUNT> _icons;
    std::array<Ref<Node>, COUNT> _fx;
    std::array<Ref<Label>, COUNT> _days;
    int _lastDays = -1;
    int _lastGoblinDays = -1;
    double _next = 0;
    bool _built = false;
};

}  // namespace vorlane
