#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

class Label;

/// Shown when the hero falls on the stage field. It offers ways to grow stronger, closes by itself, and restarts the
/// stage when it closes.
class UIDeathPanel : public UIPopup {
public:
    static inline Ref<UIDeathPanel> Instance;

    void PopupOpen() override;
    void PopupClose() override;
    void ManagerClosePopup() override;

    void OnClickUpgrade();
    void OnClickSummon();
    void OnClickFactory();
    void OnClickContinue();
    /// Closes the popups that would be in the way of another. Tells whether none is left.
    bool CloseOthers();
    /// Calls off the pending close and restart, for a caller that restarts the stage itself.
    void CancelRestart();

private:
    void BuildLayout() override;  // UIDeathPanelLayout.cpp

    void ShowLocation();
    void ShowTip();
    bool MayStayOpen(Ref<UIPopup> popup) const;
    void OpenAbove(Ref<UIPopup> popup);
    Routine AutoCloseAfterDelay();
    static Routine WaitAndRestartStage();

    Ref<Label> StageTxt;
    Ref<Label> TipText;
    RoutineHandle autoClose;
    RoutineHandle restart;
};

}  // namespace vorlane
