#pragma once

#include <array>
#include <map>
#include <string>

#include "base/Json.h"
#include "engine/Component.h"

namespace vorlane {

class Button;
class Label;
class TitleManager;

/// The title's server button, and the list behind it from which the player moves to the other server.
class UIServerSelect : public Component {
public:
    static constexpr float GATE_TIMEOUT = 8;
    /// Where the status line stands in the window: in the empty list, or under its rows.
    static constexpr float kListMiddleY = 84;
    static constexpr float kStatusUnderRowsY = -76;

    /// Shows the button to a player who is on server 2, or to whom it is open.
    static void OnTitleReady(Ref<TitleManager> tm);
    static void Show(Ref<TitleManager> tm);

    void OnClickServerBtn();
    void Close();
    /// The back key closes the list while it is open. Gives whether the key was taken.
    static bool CloseOnBack();
    /// @param idx the row, which is the server's id less one.
    void OnClickEnter(int idx);

private:
    struct Row {
        Ref<Node> root;
        Ref<Label> nameTxt;
        Ref<Label> badgeTxt;
        Ref<Label> infoTxt;
        Ref<Label> currentTxt;
        Ref<Button> enterBtn;
        Ref<Label> enterTxt;
    };

    static Routine Gate(Ref<TitleManager> tm);

    // UIServerSelectLayout.cpp
    void BuildLayout();
    Row BuildRow(Ref<Node> window, int idx);

    void RefreshServerButton();
    void OnListed(bool ok, const Json& reply);
    void FillRows();
    static void FillRow(const Row& row, int serverId, const Json& entry);
    /// Hides the rows, and says why.
    void ShowOnlyStatus(const std::string& status);
    void StartSwitch(int target, bool hasChar, bool departureHasCloud);
    void SetBusy(bool busy);

    static inline Ref<UIServerSelect> _inst;

    Ref<TitleManager> _tm;
    int _req = 0;                  ///< The latest request for the list; answers to others are dropped.
    std::map<int, Json> _servers;  ///< That list, by server id.
    bool _busy = false;            ///< A move is under way.

    Ref<Button> serverBtn;
    Ref<Label> serverBtnTxt;
    Ref<Node> popup;
    Ref<Label> titleTxt;
    Ref<Label> statusTxt;
    Ref<Label> noticeTxt;
    Ref<Button> closeBtn;
    Ref<Label> closeTxt;
    std::array<Row, 2> rows;
};

}  // namespace vorlane
