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
    for (GuildRow& row : _rows) row.obj->SetActive(false);
    _rowGids.clear();
    const GuildManager* gm = GM();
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
        find.limit = kListRows;
    } else {
        find.filters = {{"nameKey", "==", GuildManager::NameKey(query)}};
    }
    const int load = ++_listLoad;
    const Ref<UIGuild> self(this);
    Cloud::Documents().Find(find, [self, load](const CloudResult& result) {
        if (!self || load != self->_listLoad || !IsShown() || GuildManager::InGuild() || self->_tab != TAB_FIND) return;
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
    size_t shown = 0;
    for (const Json& doc : docs.Items()) {
        if (shown >= _rows.size()) break;
        const std::string gid = doc["id"].AsText("");
        const Json& d = doc["data"].IsObject() ? doc["data"] : doc;
        if (gid.empty()) continue;
        GuildRow& row = _rows[shown++];
        _rowGids.push_back(gid);
        const int lv = static_cast<int>(GuildManager::ToLong(d["lv"], 1));
        const int minLevel = static_cast<int>(GuildManager::ToLong(d["minLevel"], 0));
        Set(row.nameTxt, StripChatMarkup(GuildManager::Str(d, "name")));
        std::string info = "Lv." + std::to_string(lv) + "  " +
                           Format("{0}/{1}", GuildManager::ToLong(d["memberCount"], 0), gm->MaxMembersAt(lv));
        if (minLevel >= 1) info += "  Lv." + std::to_string(minLevel) + "+";
        Set(row.infoTxt, info);
        const bool approve = GuildManager::Str(d, "joinType") == "approve";
        const std::string master = StripChatMarkup(GuildManager::Str(d, "masterNick"));
        const bool isRequested = std::ranges::find(requested, gid) != requested.end();
        std::string who = master.empty() ? std::string() : "★ " + master + "\n";
        who += isRequested ? T("UI_Guild_Requested", "신청 중", "Requested")
               : approve   ? T("UI_Guild_JoinApprove", "승인 가입", "Approval")
                           : T("UI_Guild_JoinFree", "자유 가입", "Open");
        Set(row.masterTxt, who);
        row.joinBtn->SetText(isRequested ? T("UI_Guild_CancelReq", "신청 취소", "Cancel")
                             : approve   ? T("UI_Guild_Apply", "가입 신청", "Apply")
                                         : T("UI_Guild_Join", "가입", "Join"));
        row.obj->SetActive(true);
    }
    emptyTxt->node->SetActive(shown == 0);
    Set(emptyTxt, shown == 0 ? T("UI_Guild_NoGuilds", "길드가 없습니다", "No guilds found") : std::string());
}

void UIGuild::OnClickJoin(int row) {
    if (_busy || row < 0 || row >= static_cast<int>(_rowGids.size())) return;
    const std::string gid = _rowGids[row];
    GuildManager* gm = GM();
    const Ref<UIGuild> self(this);
    const bool requested = std::ranges::find(gm->MyRequests, gid) != gm->MyRequests.end();
    _busy = true;
    if (requested) {
        gm->CancelRequest(gid, [self](const std::string& word) {
            self->_busy = false;
            GuildManager::Toast(word == "ok" ? T("UiMsg_Guild_037", "가입 신청을 취소했습니다", "Request canceled")
                                             : GuildManager::ResultText(word));
            if (IsShown() && !GuildManager::InGuild()) self->LoadGuildList(Trim(self->searchInput->Value()));
        });
        return;
    }
    gm->Join(gid, [self](const std::string& word) {
        self->_busy = false;
        GuildManager::Toast(word == "ok" ? T("UiMsg_Guild_Joined", "길드에 가입했습니다", "You joined the guild")
                                         : GuildManager::ResultText(word));
        if (!IsShown()) return;
        if (GuildManager::InGuild()) {
            self->ShowTab(TAB_HOME);
        } else {
            self->LoadGuildList(Trim(self->searchInput->Value()));
        }
    });
}

}  // namespace vorlane
