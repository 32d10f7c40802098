// The create page: a player without a guild founds one and becomes its master.
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "base/Unicode.h"
#include "game/foundation/account/AccountManager.h"
#include "game/social/guild/GuildEmblem.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "widgets/TextInput.h"

namespace vorlane {

// Fills the create page from _approve, _createEmblem and the manager's cost, and founds the guild
// once the player has confirmed. The two join buttons only set _approve and redraw. DoCreate
// checks the name and the diamonds, then asks. _busy is set in the confirmed action, not before
// the question, so declining leaves the page usable, and the answer to Create clears it.
void UIGuild::OnClickJoinFree() {
    _approve = false;
    RedrawCreate();
}

void UIGuild::OnClickJoinApprove() {
    _approve = true;
    RedrawCreate();
}

void UIGuild::RedrawCreate() {
    const GuildManager* gm = GM();
    joinFreeOn->SetActive(!_approve);
    joinApproveOn->SetActive(_approve);
    createEmblem->Set(_createEmblem);
    Set(createCostTxt, Format("{0:N0}", gm->CreateCost));
    Set(createInfoTxt, Format(T("UI_Guild_CreateInfo", "길드 이름 2~12자 · 최대 {0}명\n생성 비용은 다이아로 차감됩니다",
                                "Name 2-12 chars · Up to {0} members\nThe creation cost is paid in diamonds"),
                              gm->MaxMembers));
    const AccountManager* account = AccountManager::Existing().Get();
    // DoCreate repeats this test, since the balance may have changed after the page was drawn.
    Gray(createBtn, !account || account->Dia < gm->CreateCost);
}

void UIGuild::DoCreate() {
    if (_busy) return;
    GuildManager* gm = GM();
    const std::string name = Trim(nameInput->Value());
    // Spaces around the name do not count, and the length is in UTF-16 units: " A " has length 1
    // and is refused.
    if (Utf16Length(name) < 2) {
        GuildManager::Toast(GuildManager::ResultText("invalid"));
        return;
    }
    const AccountManager* account = AccountManager::Existing().Get();
    if (!account || account->Dia < gm->CreateCost) {
        GuildManager::Toast(GuildManager::ResultText("dia"));
        return;
    }
    // Empty or unreadable input counts as 0, and a negative level is raised to 0 when it is passed
    // on.
    const int minLevel = ParseInt(Trim(minLevelInput->Value())).value_or(0);
    const Ref<UIGuild> self(this);
    // The name and minimum level are fixed when the question is asked; the notice, join mode and
    // emblem are read when it is confirmed.
    Ask(Format(T("UI_Guild_AskCreate", "다이아 {0:N0}개로 '{1}' 길드를 만들까요?",
                 "Create guild '{1}' for {0:N0} diamonds?"),
               gm->CreateCost, name),
        [self, name, minLevel] {
            self->_busy = true;
            const std::vector<int> emblem(self->_createEmblem.begin(), self->_createEmblem.end());
            GM()->Create(name, self->noticeInput->Value(), self->_approve, std::max(0, minLevel), &emblem,
                         [self](const std::string& word) {
                             if (self) self->_busy = false;
                             GuildManager::Toast(word == "ok"
                                                     ? T("UiMsg_Guild_036", "길드를 만들었습니다!", "Guild created!")
                                                     : GuildManager::ResultText(word));
                             // The toast appears even if the page is gone, but moving to the home
                             // tab needs it alive and on screen.
                             if (word == "ok" && self && IsShown()) self->ShowTab(TAB_HOME);
                         });
        });
}

}  // namespace vorlane
