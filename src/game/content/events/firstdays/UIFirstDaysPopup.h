#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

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

    /// One recommended guild of the guild page.
    struct GuildRow {
        Ref<Node> root, star;
        Ref<Label> nameTxt, infoTxt;
    };

    /// Opens the gift page; false when it could not open.
    static bool ShowGift();
    /// Opens the guild page with up to three guilds (name, level, members, cap); `onJoin` joins the first, and may be
    /// empty. False when it could not open.
    static bool ShowGuild(const std::vector<std::array<std::string, 4>>& rows, std::function<void()> onJoin,
                          std::function<void()> onBrowse);

    void PopupOpen() override;
    void PopupClose() override;
    void OnOpenFrame() override;

    void OnClickLeft();
    void OnClickRight();
    void OnClickClose();

    /// Breaks a status line once, at " · ", after "! " or before " (".
    static std::string Wrap2(const std::string& text);

    Ref<WindowFrame> window;
    Ref<Label> subTxt;
    Card chestCard, goalCard;
    Ref<Node> giftPage, guildPage;
    std::array<Ref<Label>, 3> benefitTxt;
    Ref<Label> recoHeadTxt, noneTxt;
    std::array<GuildRow, 3> rows;
    Ref<Button> leftBtn, rightBtn, singleBtn;

private:
    void BuildLayout() override;  // UIFirstDaysPopupLayout.cpp
    void RefreshGift();
    void FillGuild(const std::vector<std::array<std::string, 4>>& guilds, std::function<void()> onJoin,
                   std::function<void()> onBrowse);
    bool Open();
    bool _isGift = true;
    void SetButtons(const std::string& left, const std::string& right, std::function<void()> onLeft,
                    std::function<void()> onRight);
    void Press(bool left);

    std::function<void()> _left, _right;
    double _next = 0;
};

}  // namespace vorlane
