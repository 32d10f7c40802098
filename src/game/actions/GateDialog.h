#pragma once

#include <functional>
#include <string>

#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class UIChoicePopup;

/// Asks the questions that decide which save survives, on the battle scene's choice dialog or else on the title's.
class GateDialog {
public:
    using Action = std::function<void()>;

    /// A button runs its action before the dialog closes, so a follow-up question has to wait this long.
    static constexpr float kCloseSeconds = 0.3F;
    /// How long after opening a question it is checked that no other has taken the shared dialog.
    static constexpr float kCheckSeconds = 0.5F;

    static std::string Title();
    /// Opens the dialog with its back key blocked. False when the scene has none.
    static bool OpenGateChoice(const std::string& title, const std::string& text, const Action& left,
                               const Action& right, const std::string& leftButton, const std::string& rightButton);
    /// The scene's dialog, shown or not.
    static Ref<UIChoicePopup> Popup();
    /// The dialog, if it is on screen or waiting for its turn.
    static Ref<UIChoicePopup> ShownChoicePopup();
    /// True as well when the scene has no dialog that could have gone away.
    static bool ConfirmPopupShown();

    /// Notes that the overwrite gate has just done something on screen.
    static void Touch();
    /// Marks the dialog's present showing as the overwrite gate's.
    static void TagGatePopup();
    static bool GatePopupStillMine();
    static bool WasTouchedLately();

private:
    static inline double _gateUiAt = -999;
    static inline const bool kRunKept = RunState::Keep(_gateUiAt);
};

}  // namespace vorlane
