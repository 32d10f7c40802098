#pragma once

#include "game/battle/hud/PolledBuffIcon.h"

namespace vorlane {

/// Keeps an icon on the hero's buff bar for the always-on skill-damage passive, which is not a buff itself.
class DarkMasteryBuffIcon : public PolledBuffIcon {
public:
    static constexpr const char* ICON = "skilluse_f_001";
    static constexpr double POLL_SEC = 1;
    static constexpr int DESC_KEY = -9101;

    DarkMasteryBuffIcon() : PolledBuffIcon(POLL_SEC) {}

    /// Adds the one instance to the HUD.
    static void Ensure();
    /// Shows the passive's new bonus on the next frame, not at the next poll: a level-up or a reset changes it.
    static void Refresh();
    /// The guild's buff icon lays the bar out through this one too.
    using PolledBuffIcon::RepositionBar;

    void ShowDesc();

private:
    void Poll() override;
    bool MakeSlot();
    void SetShown(bool shown);

    static inline Ref<DarkMasteryBuffIcon> _inst;

    Ref<BuffSlot> _slot;
    bool _shown = false;
};

}  // namespace vorlane
