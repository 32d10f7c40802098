#pragma once

#include <functional>
#include <string_view>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Label;

/// The modal system message with one button. It takes finished texts, and opens itself in its turn.
class UISystemPopup : public UIPopup {
public:
    using Action = std::function<void()>;

    static constexpr int BODY_LARGE_HEIGHT = 300;
    static constexpr int EVENT_BODY_FONT = 28;

    static inline Ref<UISystemPopup> Instance;

    /// The back key closes it without the action.
    void SetPopup(std::string_view categoryStr, std::string_view descriptionStr, Action action = nullptr);
    void SetPopupLargeBody(std::string_view categoryStr, std::string_view descriptionStr, Action action = nullptr);
    /// For a notice whose button restarts or quits the stopped game: that button is the only way out, so the back
    /// key is ignored and no ordinary message takes its place.
    void SetFinalPopup(std::string_view categoryStr, std::string_view descriptionStr, Action action);

    void OnClickConfirm();

    void PopupOpen() override { FadeIn(); }
    void PopupClose() override;
    void OnTouchBack() override;

    Ref<Label> TitleTxt;
    Ref<Label> CategoryTxt;
    Ref<Label> DescriptionTxt;

private:
    // UISystemPopupLayout.cpp
    void BuildLayout() override;
    void SetBodyEnlarged(bool enlarged);

    void Show(std::string_view categoryStr, std::string_view descriptionStr, Action action);

    Action confirmAction;
    bool isFinal = false;
};

}  // namespace vorlane
