#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vorlane {

/// Drives a new player's first days once a second and shows them on the HUD's row of timed offers.
///
/// The programme ticks, introduces itself and recommends a guild whether or not there is a row to show its icon in.
class FirstDaysHud : public Component {
public:
    static constexpr double INTRO_DELAY_SEC = 600.0;

    static void Ensure();

    void OnStart() override;
    void OnFrame() override;

    /// The text of the icon's label for the programme's state.
    static std::string LabelText();

private:
    void Step();

    static inline Ref<FirstDaysHud> _inst;
    double _next = 0;
    double _introAfter = 0;
};

}  // namespace vorlane
