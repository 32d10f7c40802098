#pragma once

#include <functional>
#include <string>

#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Label;
class ProgressBar;
class WindowFrame;

/// The new player's gifts: the chest's stage and the day's goal, with a claim.
class UIFirstDaysPopup : public UIPopup {
public:
    static inline Ref<UIFirstDaysPopup> Instance;

    /// One card of the gift page.
    struct Card {
        Ref<Node> root;
        Ref<Label> headTxt, lineTxt, statusTxt, barTxt;
        Ref<ProgressBar> barFill;
    };

    /// Opens the gift page; false when it could not open.
    static bool ShowGift();

    void PopupOpen() override;
    void PopupClose() override;
    void OnFrame() override;

    void OnClickLeft();
    void OnClickRight();
    void OnClickClose();

    /// Breaks a status line once, at " · ", after "! " or before " (".
    static std::string Wrap2(const std::string& text);

    Ref<WindowFrame> window;
    Ref<Label> subTxt;
    Card chestCard, goalCard;
    Ref<Button> leftBtn, rightBtn, singleBtn;

private:
    void BuildLayout() override;  // UIFirstDaysPopupLayout.cpp
    void RefreshGift();
    void SetButtons(const std::string& left, const std::string& right, std::function<void()> onLeft,
                    std::function<void()> onRight);
    void Press(bool left);

    std::function<void()> _left, _right;
    double _next = 0;
};

}  // namespace vorlane
