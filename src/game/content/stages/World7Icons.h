#pragma once

#include "game/battle/hud/PolledBuffIcon.h"

namespace vorlane {

/// Keeps an icon of the seventh world's rules up to date.
class World7Icons : public PolledBuffIcon {
public:
    static constexpr double POLL_SEC = 0.25;

protected:
    World7Icons() : PolledBuffIcon(POLL_SEC) {}
};

/// Shows on the hero's buff bar how much the curse cuts the party's damage.
class World7CurseIcon : public World7Icons {
public:
    static constexpr const char* ICON = "Option036_i";
    static constexpr const char* ICON_FALLBACK = "skilluse_f_001";

    static void Ensure();

private:
    void Poll() override;
    bool MakeSlot();

    Ref<BuffSlot> _slot;
    bool _shown = false;
};

/// Shows a final boss's enrage and last stand on its buff bar.
class World7BossIcons : public World7Icons {
public:
    static constexpr int KEY_ENRAGE = -9201;
    static constexpr int KEY_LASTSTAND = -9202;

    static void Ensure();
    /// With one decimal at most, and none from 10 up.
    static std::string FormatMul(double m);

private:
    struct Entry {
        const char* name;
        const char* texPath;
        const char* nameKey;
        const char* descKey;
        int descId;
        Ref<BuffSlot> slot = nullptr;
        bool shown = false;
        std::string descArg = {};
    };

    void Poll() override;
    /// Shows the entry with that text, or hides it for none. Tells whether the bar has changed.
    bool Apply(Entry& entry, const std::string& text, std::string descArg, Ref<Node> holder);
    void MakeSlot(Entry& entry, Ref<Node> holder);
    void ShowDesc(int descId);

    Entry _enrage{"World7BossEnrage", "UI/World7/w7_enrage", "UI_W7_Enrage_n", "UI_W7_Enrage_d", KEY_ENRAGE};
    Entry _stand{"World7BossLastStand", "UI/World7/w7_laststand", "UI_W7_LastStand_n", "UI_W7_LastStand_d",
                 KEY_LASTSTAND};
};

}  // namespace vorlane
