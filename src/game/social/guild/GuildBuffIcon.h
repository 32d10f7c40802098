#pragma once

#include "game/battle/hud/PolledBuffIcon.h"

namespace vorlane {

/// Shows the guild's buff on the hero's buff bar, with its level, and what it gives on a tap.
class GuildBuffIcon : public PolledBuffIcon {
public:
    static constexpr const char* ICON = "guild_buff_icon";
    static constexpr double POLL_SEC = 1;
    static constexpr int DESC_KEY = -9102;

    GuildBuffIcon() : PolledBuffIcon(POLL_SEC) {}

    /// Adds the one instance to the HUD, when the battle scene starts.
    static void Ensure();
    /// The description of the buff at a level and its rates, as a tap shows it.
    static std::string DescText(int lv, double atkRate, double buffRate, double expRate);

    void ShowDesc();
    /// The level the slot shows, -1 before it was first shown.
    int ShownLevel() const { return _lv; }
    bool Shown() const { return _shown; }

private:
    void Poll() override;
    bool MakeSlot();
    void SetShown(bool shown);

    static inline Ref<GuildBuffIcon> _inst;

    Ref<BuffSlot> _slot;
    bool _shown = false;
    int _lv = -1;
};

}  // namespace vorlane
