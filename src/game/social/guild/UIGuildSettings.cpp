// The managers' settings of their guild: its name (the master's), its notice, and how players join it.
#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/foundation/account/AccountManager.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "widgets/Label.h"
#include "widgets/TextInput.h"

namespace vorlane {
namespace {

// The shared answer handler for the notice and the join settings: "ok" gets the success text, any
// other word goes through ResultText.
void ToastUpdated(const std::string& word) {
    GuildManager::Toast(word == "ok" ? UIGuild::T("UiMsg_Guild_035", "변경했습니다", "Updated")
                                     : GuildManager::ResultText(word));
}

}  // namespace

// Opens the shared confirm box with its text field. Clearing _confirmAct keeps the action of an
// earlier plain question from staying beside the new input action. Without the box or its field
// nothing happens.
void UIGuild::AskInput(const std::string& message, const std::string& initial,
                       std::function<void(const std::string&)> action, int limit) {
    if (!confirmObj || !confirmInput) return;
    _confirmAct = nullptr;
    _confirmInputAct = std::move(action);
    confirmInput->node->SetActive(true);
    confirmInput->characterLimit = limit;
    confirmInput->SetValue(initial);
    Set(confirmTxt, message);
    confirmObj->SetActive(true);
    try {
        // Focus comes last and its exceptions are swallowed, so a failure to focus still leaves
        // the box open and usable.
        confirmInput->SetFocus(true);
    } catch (const std::exception&) {
    }
}

// Rank is checked when the box opens; name and diamonds are checked when the text is submitted,
// because both can change while the box is open.
void UIGuild::AskRename() {
    const GuildManager* gm = GM();
    if (!gm->IsMaster()) return;
    const Ref<UIGuild> self(this);
    AskInput(
        Format(T("UI_Guild_AskRename", "새 길드 이름을 입력하세요 (2~12자)\n변경하면 다이아 {0:N0}개가 소모됩니다",
                 "Enter a new guild name (2-12 characters)\nRenaming costs {0:N0} diamonds"),
               gm->RenameCost),
        gm->Info ? gm->Info->name : std::string(),
        [self](const std::string& typed) {
            const std::string name = Trim(typed);
            // A blank name ends quietly, before any message or cost.
            if (name.empty()) return;
            GuildManager* gm = GM();
            if (gm->Info && name == gm->Info->name) {
                GuildManager::Toast(GuildManager::ResultText("same"));
                return;
            }
            const AccountManager* account = AccountManager::Existing().Get();
            // A missing account is answered in the same way as too few diamonds.
            if (!account || account->Dia < gm->RenameCost) {
                GuildManager::Toast(GuildManager::ResultText("dia"));
                return;
            }
            gm->Rename(name, [self](const std::string& word) {
                GuildManager::Toast(word == "ok"
                                        ? T("UiMsg_Guild_Renamed", "길드 이름을 변경했습니다", "Guild name changed")
                                        : GuildManager::ResultText(word));
                // The answer may arrive after the player has changed tab, closed the page or left
                // the guild, so home is redrawn only if it is still what is shown.
                if (word == "ok" && self && IsShown() && self->_tab == TAB_HOME && GuildManager::InGuild())
                    self->RedrawHome();
            });
        },
        24);
}

// Passes null and -1 for the join type and level, the same values ApplyJoinType passes for a field
// that did not change.
void UIGuild::AskNotice() {
    const GuildManager* gm = GM();
    if (!gm->IsManager()) return;
    AskInput(
        T("UI_Guild_EditNotice", "길드 공지를 입력하세요 (60자)", "Enter guild notice (60 chars)"),
        gm->Info ? gm->Info->notice : std::string(),
        [](const std::string& typed) { GM()->UpdateInfo(&typed, nullptr, -1, ToastUpdated); }, 60);
}

// Loads the current settings into the box. Any join type other than "approve" reads as "free", and
// a negative minimum level shows as 0.
void UIGuild::AskJoinType() {
    const GuildManager* gm = GM();
    if (!gm->IsManager()) return;
    _joinTypeSel = gm->Info && gm->Info->joinType == "approve" ? "approve" : "free";
    joinTypeObj->SetActive(true);
    joinTypeMinLvInput->SetValue(std::to_string(gm->Info ? std::max(0, gm->Info->minLevel) : 0));
    RedrawJoinType();
}

// Both marks follow _joinTypeSel, so the click handlers change only that and redraw.
void UIGuild::RedrawJoinType() {
    joinTypeFreeOn->SetActive(_joinTypeSel == "free");
    joinTypeApproveOn->SetActive(_joinTypeSel == "approve");
}

void UIGuild::OnClickJoinTypeFree() {
    _joinTypeSel = "free";
    RedrawJoinType();
}

void UIGuild::OnClickJoinTypeApprove() {
    _joinTypeSel = "approve";
    RedrawJoinType();
}

// Nothing has been sent by this point, and AskJoinType reloads the selection at the next opening.
void UIGuild::OnClickJoinTypeCancel() {
    joinTypeObj->SetActive(false);
}

// Compares the choice with the guild's settings, read by the same rules as in AskJoinType, and
// sends only what differs. Going from free with level 10 to free with level 15 sends null and 15.
void UIGuild::ApplyJoinType() {
    joinTypeObj->SetActive(false);
    const GuildManager* gm = GM();
    const std::string current = gm->Info && gm->Info->joinType == "approve" ? "approve" : "free";
    const int oldMin = gm->Info ? std::max(0, gm->Info->minLevel) : 0;
    // Blank or unreadable text counts as 0, and so does a negative number.
    const int newMin =
        joinTypeMinLvInput ? std::max(0, ParseInt(Trim(joinTypeMinLvInput->Value())).value_or(0)) : oldMin;
    if (_joinTypeSel == current && newMin == oldMin) return;
    const std::string joinType = _joinTypeSel;
    GM()->UpdateInfo(nullptr, joinType != current ? &joinType : nullptr, newMin != oldMin ? newMin : -1, ToastUpdated);
}

}  // namespace vorlane
