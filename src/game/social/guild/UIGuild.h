#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/Json.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Label;
class TextInput;
class TabStrip;
class GuildManager;

/// The guild popup: the find and create pages for a player without a guild, the guild's own pages for a member.
class UIGuild : public UIPopup {
public:
    static inline Ref<UIGuild> Instance;

    // Member tabs.
    static constexpr int TAB_HOME = 0, TAB_MEMBERS = 1, TAB_BOSS = 2, TAB_SHOP = 3, TAB_CHAT = 4, TAB_REQUESTS = 5;
    // Tabs without a guild.
    static constexpr int TAB_FIND = 0, TAB_CREATE = 1, TAB_INTRO = 2;
    static constexpr int kTabSlots = 6;

    /// Whether the popup exists and is shown.
    static bool IsShown();
    /// Closes the popup before a guild battle, when it is open.
    static void CloseForBattle();
    static void OpenGuild() { OpenGuild(false); }
    /// Opens the popup, on the tab it last showed when coming back from a guild battle.
    static void OpenGuild(bool fromBattleReturn);

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;
    void Close();

    void ShowTab(int tab);
    void Redraw();
    void ShowText(const std::string& title, const std::string& body, float spacing);
    void Ask(const std::string& message, std::function<void()> action);

    static void Set(Ref<Label> label, const std::string& text);
    static void Gray(Ref<Node> button, bool off);
    static std::string T(std::string_view key, std::string_view korean, std::string_view english);
    static GuildManager* GM();

    int CurrentTab() const { return _tab; }
    bool ShownForMember() const { return _shownMember; }

    // Frame (UIGuildLayout.cpp).
    Ref<Label> titleTxt;
    Ref<TabStrip> tabs;
    Ref<Node> pageFind, pageCreate, pageHome, pageList;
    // Find page (UIGuildFind.cpp).
    Ref<TextInput> searchInput;
    Ref<Label> findInfoTxt, emptyTxt;
    /// The rows of the guild list, as many as the page shows.
    struct GuildRow {
        Ref<Node> obj;
        Ref<Label> nameTxt, infoTxt, masterTxt;
        Ref<Button> joinBtn;
    };
    std::vector<GuildRow> _rows;
    std::vector<std::string> _rowGids;
    static constexpr int kListRows = 4;
    // Create page (UIGuildCreate.cpp).
    Ref<TextInput> nameInput, noticeInput, minLevelInput;
    Ref<Node> joinFreeBtn, joinApproveBtn, joinFreeOn, joinApproveOn, createBtn;
    Ref<Label> createCostTxt, createInfoTxt;
    // Home page (UIGuildHome.cpp).
    Ref<Label> guildNameTxt, guildLvTxt, membersTxt, masterTxt, noticeTxt, buffTxt, coinTxt, contribTxt;
    Ref<Node> leaveBtn;
    // Text panel and confirm dialog.
    Ref<Node> textPanelObj, confirmObj;
    Ref<Label> textPanelTitle, textPanelTxt, confirmTxt;

private:
    void BuildLayout() override;  // UIGuildLayout.cpp

    void SetPage(Ref<Node> page);
    void OnClickTab(int index);
    void OnClickConfirmOk();
    void OnClickConfirmCancel();
    void OnClickTextClose();
    void OnClickClose();

    // Find page (UIGuildFind.cpp).
    void DrawFind();
    void OnClickSearch();
    void LoadGuildList(const std::string& query);
    void DrawGuildList(const Json& docs);
    void OnClickJoin(int row);
    int _listLoad = 0;
    // Create page (UIGuildCreate.cpp).
    void RedrawCreate();
    void OnClickJoinFree();
    void OnClickJoinApprove();
    void DoCreate();
    // Home page (UIGuildHome.cpp).
    void RedrawHome();
    void AskLeave();

    std::string IntroText() const;

    int _tab = 0;
    bool _shownMember = false;
    bool _approve = false;
    bool _busy = false;
    bool _keepTabOnce = false;
    std::function<void()> _confirmAct;
    std::array<int, 4> _createEmblem{0, 0, 0, 1};
    HandlerId _changed = 0;
    bool _open = false;
};

}  // namespace vorlane
