#pragma once

#include "engine/Component.h"

namespace vorlane {

class BuffSlot;

/// Keeps an icon on the hero's buff bar for the always-on skill-damage passive, which is not a buff itself.
class DarkMasteryBuffIcon : public Component {
public:
    static constexpr const char* ICON = "skilluse_f_001";
    static constexpr double POLL_SEC = 1;
    static constexpr int DESC_KEY = -9101;

    /// Adds the one instance to the HUD.
    static void Ensure();
    /// Lays the hero's buff bar out again.
    static void RepositionBar();

    void ShowDesc();

private:
    void OnFrame() override;
    void Poll();
    bool MakeSlot();
    void SetShown(bool shown);

    static inline Ref<DarkMasteryBuffIcon> _inst;

    Ref<BuffSlot> _slot;
    bool _shown = false;
    double _next = 0;
};

}  // namespace vorlane
