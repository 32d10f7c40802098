#pragma once

#include "engine/Component.h"

namespace vorlane {

class BuffSlot;

/// Keeps an icon on a buff bar for a state that is not a buff itself, from the HUD's node, by asking for that state
/// at intervals of unscaled time. One whose update fails stops for good.
class PolledBuffIcon : public Component {
protected:
    explicit PolledBuffIcon(double pollSeconds) : pollSeconds(pollSeconds) {}

    /// Shows or hides a slot of the hero's buff bar, a shown one first, and lays the bar out again.
    static void ShowOnHeroBar(const Ref<BuffSlot>& slot, bool shown);
    /// Lays the hero's buff bar out again.
    static void RepositionBar();
    /// Asks for the state on the next frame, for a change that is known to have come.
    void PollSoon() {
        _next = 0;
        WakeFrames();
    }

private:
    void OnFrame() override;
    virtual void Poll() = 0;

    double pollSeconds;
    double _next = 0;  ///< In unscaled time.
};

}  // namespace vorlane
