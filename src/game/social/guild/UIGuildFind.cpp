// The find page: the newest guilds, or the one whose name is searched, and a request to join.
#include "base/Format.h"
#include "base/Strings.h"
#include "game/app/server/ServerContext.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "platform/cloud/Cloud.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/TextInput.h"

namespace vorlane {

void UIGuild::DrawFind() {
    LoadGuildList({});
}

void UIGuild::OnClickSearch() {
    LoadGuildList(Trim(searchInput->Value()));
}

void UIGuild::LoadGuildList(const std::string& query) {
    ClearRows();
    _viewGid.clear();
    _findQuery = query;
    const GuildManager* gm = GM();
    Set(listHeadTxt, {});
    Set(findInfoTxt, gm->MyRequests.empty()
                         ? std::string()
                         : Format(T("UI_Guild_MyRequests", "가입 신청 중 {0}곳", "{0} pending request(s)"),
                                  static_cast<int>(gm->MyRequests.size())));
    emptyTxt->node->SetActive(true);
    Set(emptyTxt, T("UI_Guild_Loading", "불러오는 중…", "Loading…"));

    DocumentQuery find{.collection = ServerContext::Fs("guilds")};
    if (query.empty()) {
        find.orderBy = "createdAt";
        find.descending = true;
        find.limit = kListLimit;
    } else {
        find.filters = {{"nameKey", "==", GuildManager::NameKey(query)}};
    }
    const int load = ++_listLoad;
    const Ref<UIGuild> self(this);
    GuildManager::Processing(true);
    Cloud::Documents().Find(find, [self, load](const CloudResult& result) {
        GuildManager::Processing(false);
        if (!self || load != self->_listLoad || !IsShown() || GuildManager::InGuild() || self->_tab != TAB_FIND) return;
        self->ClearRows();
        if (!result.Ok()) {
            Set(self->emptyTxt, GuildManager::ResultText("network"));
            return;
        }
        self->DrawGuildList(result.value);
    });
}

void UIGuild::DrawGuildList(const Json& docs) {
    const GuildManager* gm = GM();
    const auto& requested = gm->MyRequests;
    const Ref<UIGuild> self(this);
    for (const Json& doc : docs.Items()) {
        const std::string gid = doc["id"].AsText("");
        const Json& d = doc["fields"].IsObject() ? doc["fields"] : doc;
        if (gid.empty()) continue;
        Row& row = AddRow();
        const int lv = static_cast<int>(GuildManager::ToLong(d["lv"], 1));
        const int minLevel = static_cast<int>(GuildManager::ToLong(d["minLevel"], 0));
        const std::string name = StripChatMarkup(GuildManager::Str(d, "name"));
        SetRow(row, "T1", name);
        SetRow(row, "T2", "Lv." + std::to_string(lv));
        std::string count = Format("{0}/{1}", GuildManager::ToLong(d["memberCount"], 0), gm->MaxMembersAt(lv));
        if (minLevel >= 1) count += "  Lv." + std::to_string(minLevel) + "+";
        SetRow(row, "T3", count);
        const bool approve = GuildManager::Str(d, "joinType") == "approve";
        const std::string master = StripChatMarkup(GuildManager::Str(d, "masterNick"));
        const bool isRequested = std::ranges::find(requested, gid) != requested.end();
        std::string who = master.empty() ? std::string() : "★ " + master + "\n";
        if (isRequested)
            who +=
                "[FFD27A]" + T("UI_Guild_Requested", "신청 중", "Requested") + "[-]" + (master.empty() ? "\n" : " · ");
        who +=
            approve ? T("UI_Guild_JoinApprove", "승인 가입", "Approval") : T("UI_Guild_JoinFree", "자유 가입", "Open");
        SetRow(row, "T4", who);
        RowBtn(row, 0,
               isRequested ? T("UI_Guild_CancelReq", "신청 취소", "Cancel")
               : approve   ? T("UI_Guild_Apply", "가입 신청", "Apply")
                           : T("UI_Guild_Join", "가입", "Join"),
               !GuildManager::InGuild(), [self, gid, name, approve, isRequested] {
                   if (isRequested) {
                       self->OnClickJoin(gid);
                       return;
                   }
                   self->Ask(approve ? Format(T("UI_Guild_AskApply", "{0} 길드에 가입 신청을 보낼까요?",
                                                "Send a join request to {0}?"),
                                              name)
                                     : Format(T("UI_Guild_AskJoin", "{0} 길드에 가입할까요?", "Join {0}?"), name),
                             [self, gid] { self->OnClickJoin(gid); });
               });
    }
    emptyTxt->node->SetActive(_rows.empty());
    Set(emptyTxt, _rows.empty()
                      ? T("UI_Guild_NoGuild", "길드가 없습니다. 직접 만들어 보세요!", "No guilds found. Create one!")
                      : std::string());
    Reposition();
}

void UIGuild::OnClickJoin(const std::string& gid) {
    if (_busy) return;
    GuildManager* gm = GM();
    const Ref<UIGuild> self(this);
    const bool requested = std::ranges::find(gm->MyRequests, gid) != gm->MyRequests.end();
    const std::string query = _findQuery;
    _busy = true;
    if (requested) {
        gm->CancelRequest(gid, [self, query](const std::string& word) {
            self->_busy = false;
            GuildManager::Toast(word == "ok" ? T("UiMsg_Guild_037", "신청을 취소했습니다", "Request canceled")
                                             : GuildManager::ResultText(word));
            if (IsShown() && !GuildManager::InGuild()) self->LoadGuildList(query);
        });
        return;
    }
    gm->Join(gid, [self, query](const std::string& word) {
        self->_busy = false;
        GuildManager::Toast(word == "ok" ? T("UiMsg_Guild_038", "길드에 가입했습니다!", "Joined the guild!")
                                         : GuildManager::ResultText(word));
        if (!IsShown()) return;
        if (GuildManager::InGuild()) {
            self->ShowTab(TAB_HOME);
        } else {
            self->LoadGuildList(query);
        }
    });
}

}  // namespace vorlane
