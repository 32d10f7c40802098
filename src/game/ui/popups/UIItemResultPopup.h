#pragma once

#include <functional>
#include <string_view>

#include "game/ui/popups/RewardPopup.h"

namespace vorlane {

class Label;
class Widget;

/// Shows what the player has received. Add the items, then call SetText, then open it through the manager.
class UIItemResultPopup : public RewardPopup {
public:
    static inline Ref<UIItemResultPopup> Instance;

    /// As AddItem, for a reward that arrived as pieces.
    void AddItemAsPiece(int key, std::int64_t count = 1);
    /// Finished texts. The system line also tells how many rewards did not fit.
    void SetText(std::string_view title, std::string_view result, std::string_view system);

    void PopupOpen() override;
    void PopupClose() override;
    /// Closes only this popup: it often shows over a full-screen one, which the back key would otherwise close.
    void OnTouchBack() override;

    std::function<void()> callback;  ///< Runs once, at the end of the frame in which the popup closes.
    bool IsShowing = false;

    Ref<Label> TitleTxt;
    Ref<Label> ResultTxt;
    Ref<Label> SystemTxt;
    Ref<Widget> GridWidget;

private:
    // UIItemResultPopupLayout.cpp
    void BuildLayout() override;
    void SizeForItems();
    void ApplyAnchors();

    /// The window was sized while nothing looked: its anchors follow at the next look.
    bool anchorsAwaited = false;

    Routine CallBackAtFrameEnd();
};

}  // namespace vorlane
