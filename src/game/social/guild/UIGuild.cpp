/*
 * Runs the frame of the guild popup: opening and closing, tabs and pages, and the text and confirm
 * dialogs over them. OpenGuild checks that guilds are open and hands over to PopupOpen, which
 * subscribes to the manager's changes and asks it for fresh data. ShowTab picks the page and
 * starts its loads, while Redraw refreshes what is shown and moves to the first tab when the
 * player has joined or left a guild. Both rely on `_shownMember`, the membership that the tabs
 * were last drawn for.
 */
#include "game/social/guild/UIGuild.h"

#include "game/battle/session/GameManager.h"
#include "game/foundation/util/UiText.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildDailyNoti.h"
#include "game/social/guild/GuildIntro.h"
#include "game/social/guild/GuildManager.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/TextInput.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

struct TabText {
    const char* key;
    const char* korean;
    const char* english;
};

// Indexed by the TAB_ constants, so the order must match them. Requests comes last because ShowTab
// hides it from plain members by showing one tab fewer.
constexpr TabText kMemberTabs[] = {
    {"UI_Guild_Tab_Home", "홈", "Home"},
    {"UI_Guild_Tab_Members", "멤버", "Members"},
    {"UI_Guild_Tab_Boss", "길드 보스", "Guild Boss"},
    {"UI_Guild_Tab_Shop", "상점", "Shop"},
    {"UI_Guild_Tab_Chat", "채팅", "Chat"},
    {"UI_Guild_Tab_Requests", "가입 신청", "Requests"},
};
constexpr TabText kGuestTabs[] = {
    {"UI_Guild_Tab_Find", "길드 찾기", "Find Guild"},
    {"UI_Guild_Tab_Create", "길드 만들기", "Create Guild"},
    {"UI_Guild_Tab_Intro", "길드 안내", "Guild Guide"},
};

}  // namespace

bool UIGuild::IsShown() {
    return Instance && Instance->_open;
}

void UIGuild::ToastOverReload(const std::string& msg) {
    GuildManager::Toast(msg);
}

void UIGuild::CloseForBattle() {
    if (IsShown()) Instance->Close();
}

void UIGuild::OpenGuild(bool fromBattleReturn) {
    if (!GuildManager::Exists() || !GuildManager::Open()) {
        GuildManager::Toast(GuildManager::ResultText("disabled"));
        return;
    }
    // With no GameManager the mode counts as normal. In any other mode the popup opens only on the
    // return from a guild battle, and a refusal here is silent.
    const bool normal = !GameManager::Instance || GameManager::Instance->CurrentGameMode == GAME_MODE::NORMAL;
    if (!(fromBattleReturn || normal) || !Instance || !UiManager::Instance) return;
    Instance->_keepTabOnce = fromBattleReturn;
    UiManager::Instance->OpenPopup(Instance);
}

void UIGuild::PopupOpen() {
    _open = true;
    SetActiveChildObj(true);
    textPanelObj->SetActive(false);
    confirmObj->SetActive(false);
    joinTypeObj->SetActive(false);
    emblemObj->SetActive(false);
    // The last tab survives only a return from battle, and only for a member: a boss tab (2) stays
    // 2, while any other opening starts at 0. The flag is spent either way.
    if (!(_keepTabOnce && GuildManager::InGuild() && _tab > 0 && _tab < kTabSlots)) _tab = 0;
    _keepTabOnce = false;

    GuildManager* gm = GM();
    // Drops the handler of an earlier opening first, so that a second opening without a close does
    // not redraw twice per change.
    gm->OnChanged.Remove(_changed);
    const Ref<UIGuild> self(this);
    _changed = gm->OnChanged.Add(self, [self] { self->Redraw(); });
    const bool introDue = GuildIntro::ShouldShow();
    gm->Touch(
        [self, introDue] {
            // The answer may come after the popup was closed or replaced; it is then ignored.
            if (!IsShown() || self != Instance) return;
            if (GuildManager::InGuild()) GM()->Listen();
            // A player who went on to browse other guilds while waiting is not pulled back to his
            // tab.
            if (!self->_browse) self->ShowTab(self->_tab);
            if (introDue && GuildIntro::ConsumeFirst())
                self->ShowText(GuildIntro::Title(), GuildIntro::Body(*GM()), 10);
        },
        true, false);
    // Draws at once with the data at hand; the answer to Touch draws the tab again.
    ShowTab(_tab);
}

void UIGuild::PopupClose() {
    if (GuildManager* gm = GM()) {
        gm->OnChanged.Remove(_changed);
        gm->StopListen();
    }
    StopChat();
    _changed = 0;
    _open = false;
    SetActiveChildObj(false);
}

void UIGuild::Close() {
    if (UiManager::Instance) UiManager::Instance->ClosePopup(Ref<UIPopup>(this));
}

void UIGuild::OnClickClose() {
    Close();
}

// Each press closes one layer, and only with no dialog open does the popup itself get it. The
// cancel handlers are called instead of just hiding the nodes, so that the confirm dialog also
// forgets its waiting action.
void UIGuild::OnTouchBack() {
    if (emblemObj->ActiveSelf()) {
        OnClickEmblemCancel();
        return;
    }
    if (joinTypeObj->ActiveSelf()) {
        OnClickJoinTypeCancel();
        return;
    }
    if (confirmObj->ActiveSelf()) {
        OnClickConfirmCancel();
        return;
    }
    if (textPanelObj->ActiveSelf()) {
        OnClickTextClose();
        return;
    }
    UIPopup::OnTouchBack();
}

void UIGuild::OnClickTab(int index) {
    ShowTab(index);
}

void UIGuild::ShowTab(int tab) {
    const bool member = GuildManager::InGuild();
    if (!member && tab == TAB_INTRO) {
        // For a player without a guild the guide is a text and not a page: the strip's light goes
        // back to the current tab and the text opens over it.
        tabBtns->Select(_tab);
        ShowText(GuildIntro::Title(), GuildIntro::Body(*GM()), 10);
        return;
    }
    _browse = false;
    // Must be set before the Redraw below, which would otherwise see a changed membership and jump
    // to tab 0.
    _shownMember = member;
    const int count = member ? (GM()->IsManager() ? 6 : 5) : 3;
    // Six tabs for a manager, five for a member, three without a guild. An index outside falls
    // back to 0: a plain member who asks for the requests (5) lands on the home tab.
    _tab = tab < count && tab >= 0 ? tab : 0;

    for (int i = 0; i < tabBtns->Count(); ++i) {
        const Ref<Button> button = tabBtns->Tab(i);
        button->node->SetActive(i < count);
        if (i >= count) continue;
        const TabText& text = member ? kMemberTabs[i] : kGuestTabs[i];
        button->SetText(T(text.key, text.korean, text.english));
    }
    tabBtns->Select(_tab);
    PlaceBrowseTab(member, count);

    Ref<Node> page;
    if (member) {
        page = _tab == TAB_HOME ? pageHome : _tab == TAB_BOSS ? pageBoss : _tab == TAB_CHAT ? pageChat : pageList;
        if (page == pageList) ClearRows();
    } else {
        page = _tab == TAB_CREATE ? pageCreate : pageList;
    }
    SetPage(page);
    pageFind->SetActive(!member && _tab == TAB_FIND);
    SetFindBar(false);
    // The board stays up when the members tab is shown again, and goes with any other tab.
    if (!(member && _tab == TAB_MEMBERS)) _actView = false;
    // Comes after SetPage, which hides the activity page every time.
    pageActivity->SetActive(member && _tab == TAB_MEMBERS);
    SetActBar();
    Redraw();
    if (!member && _tab == TAB_FIND) DrawFind();
    if (member && _tab == TAB_MEMBERS) LoadMembers();
    if (member && _tab == TAB_REQUESTS) LoadRequests();
    if (member && _tab == TAB_SHOP) DrawShop();
    if (member && _tab == TAB_CHAT) {
        // The chat runs only while its tab is shown; each other tab stops it.
        StartChat();
    } else {
        StopChat();
    }
    if (member && _tab == TAB_BOSS) {
        RedrawBoss();
        LoadBossRank();
    }
    GuildDailyNoti::ApplyTabs(*this);
}

void UIGuild::Redraw() {
    if (!_open) return;
    const bool member = GuildManager::InGuild();
    if (member != _shownMember) {
        // Updated before ShowTab, which calls Redraw again; that inner call then finds no change
        // and does the drawing, so this one returns.
        _shownMember = member;
        if (member) {
            GM()->Listen();
        } else {
            GM()->StopListen();
        }
        ShowTab(0);
        return;
    }
    if (member && _tab == TAB_HOME) RedrawHome();
    if (member && _tab == TAB_BOSS && !_rankView) RedrawBoss();
    if (!member && _tab == TAB_CREATE) RedrawCreate();
    const GuildManager* gm = GM();
    Set(titleTxt, member && gm->Info ? gm->Info->name : T("UI_Guild_Title", "길드", "Guild"));
}

// Shows one page and hides the rest. The activity and ranking pages are hidden even when passed
// in, so a caller that wants one must show it afterwards.
void UIGuild::SetPage(Ref<Node> page) {
    for (const Ref<Node>& each : {pageFind, pageCreate, pageHome, pageList, pageBoss, pageChat})
        each->SetActive(each == page);
    pageActivity->SetActive(false);
    pageRank->SetActive(false);
    _rankView = false;
}

void UIGuild::OnClickRankBack() {
    ShowTab(TAB_BOSS);
}

void UIGuild::ShowText(const std::string& title, const std::string& body, float spacing) {
    // Gives the body the whole panel again, in case the buff table was shown last.
    FitTextPanel(false);
    textPanelTxt->SetLineSpacing(spacing);
    Set(textPanelTitle, title);
    Set(textPanelTxt, body);
    textPanelObj->SetActive(true);
}

void UIGuild::OnClickTextClose() {
    textPanelObj->SetActive(false);
}

void UIGuild::Ask(const std::string& message, std::function<void()> action) {
    _confirmAct = std::move(action);
    // Dropped so that an earlier question with a text field cannot run its action on this OK. A
    // new question replaces one that is still unanswered.
    _confirmInputAct = nullptr;
    confirmInput->node->SetActive(false);
    Set(confirmTxt, message);
    confirmObj->SetActive(true);
}

void UIGuild::OnClickConfirmOk() {
    // Actions are taken out, and the dialog is closed, before either runs: an action may call Ask
    // again, and its new question must be neither cleared nor hidden. The typed text is read early
    // for the same reason.
    std::function<void()> action = std::move(_confirmAct);
    std::function<void(const std::string&)> withText = std::move(_confirmInputAct);
    const std::string typed = confirmInput->Value();
    // A moved-from std::function has an unspecified content, so both fields are emptied
    // explicitly.
    _confirmAct = nullptr;
    _confirmInputAct = nullptr;
    confirmObj->SetActive(false);
    if (action) action();
    if (withText) withText(typed);
}

void UIGuild::OnClickConfirmCancel() {
    _confirmAct = nullptr;
    _confirmInputAct = nullptr;
    confirmObj->SetActive(false);
}

void UIGuild::Set(Ref<Label> label, const std::string& text) {
    if (label) label->SetText(text);
}

// A null node, or one without a Button, is passed over.
void UIGuild::Gray(Ref<Node> button, bool off) {
    if (const Ref<Button> b = button ? button->Get<Button>() : nullptr) b->SetGreyed(off);
}

std::string UIGuild::T(std::string_view key, std::string_view korean, std::string_view english) {
    return UiText::Get(key, korean, english);
}

// Borrowed, and possibly null: PopupClose tests it, while the opening path counts on OpenGuild
// having checked that the manager exists.
GuildManager* UIGuild::GM() {
    return GuildManager::Instance().Get();
}

}  // namespace vorlane
