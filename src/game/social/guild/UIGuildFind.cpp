// The find page: the newest guilds, after those the player asked to join, in the order he chose, or the guild whose
// name he searched; a request to join, and a look at a guild's members. Members browse the other guilds here too.
#include <set>

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/app/server/ServerContext.h"
#include "game/content/hero/CharProfileSlot.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildEmblem.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "platform/cloud/Cloud.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/TextInput.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {

/// What a plain-list load fetched: the newest guilds, and the guilds the player asked to join.
struct UIGuild::ListFetch {
    // Empty until the list query has answered; a failed answer is stored too, and the draw then
    // shows the network error.
    std::optional<CloudResult> list;
    // One slot for each pending request, filled by index, so the rows follow the order of
    // MyRequests and not the order in which the answers arrive.
    std::vector<std::optional<CloudResult>> reqTasks;
    // Answers still due, the list query included. The page is drawn when this reaches 0.
    size_t waiting = 0;
};

void UIGuild::DrawFind() {
    LoadGuildList({});
}

// An empty or missing search field loads the plain list.
void UIGuild::OnClickSearch() {
    LoadGuildList(searchInput ? Trim(searchInput->Value()) : std::string());
}

// A press within the wait is ignored without a message. A press that counts runs the search again
// with whatever the field holds now, so it also picks up text typed since the last search.
void UIGuild::RefreshGuildList() {
    const double now = Time::Unscaled();
    if (now < _nextRefresh) return;
    _nextRefresh = now + kRefreshSpacing;
    OnClickSearch();
}

// Late answers ask this before they draw. Outside a guild, tab 0 is enough; a guild member must
// also be browsing, as tab 0 is otherwise not the find page for him.
bool UIGuild::FindView() const {
    return _tab == 0 && (!GuildManager::InGuild() || _browse);
}

std::string UIGuild::ListSortName(int sort) {
    switch (sort) {
        case 1: return T("UI_Guild_ListSortOld", "오래된 순", "Oldest");
        case 2: return T("UI_Guild_ListSortLv", "길드 레벨", "Guild Lv.");
        case 3: return T("UI_Guild_ListSortMembers", "인원", "Members");
        case 4: return T("UI_Guild_ListSortFree", "자유 가입만", "Open only");
        default: return T("UI_Guild_ListSortNew", "최근 생성", "Newest");
    }
}

// The first "from" entries are the player's requests and keep their places. Mode 0 leaves the
// fetched order, newest first. Mode 2 sorts by guild level, modes 3 and 4 by member count, highest
// first, with ties left newest first. Mode 1 gives every guild the value 0, so the reversed tie
// rule alone puts the oldest first. With from = 1, mode 2 and R, A, B, C, where A to C have levels
// 2, 5, 2, the result is R, B, A, C.
void UIGuild::SortGuildDocs(std::vector<Json>& docs, size_t from, int mode) {
    if (mode <= 0 || from >= docs.size()) return;
    struct Keyed {
        std::int64_t value;
        size_t at;
    };
    std::vector<Keyed> keyed;
    for (size_t i = from; i < docs.size(); ++i) {
        const Json& d = docs[i]["fields"];
        // Mode 4 drops approval guilds here, but a requested one stays, since the loop starts
        // after the pinned entries.
        if (mode == 4 && GuildManager::Str(d, "joinType") == "approve") continue;
        const std::int64_t value = mode == 1   ? 0
                                   : mode == 2 ? GuildManager::ToLong(d["lv"], 1)
                                               : GuildManager::ToLong(d["memberCount"], 0);
        keyed.push_back({value, i});
    }
    // No two entries share an index, so the tie rule settles every pair and a sort that is not
    // stable still gives one fixed result.
    std::ranges::sort(keyed, [mode](const Keyed& a, const Keyed& b) {
        if (a.value != b.value) return a.value > b.value;
        return mode == 1 ? a.at > b.at : a.at < b.at;
    });
    std::vector<Json> sorted(docs.begin(), docs.begin() + static_cast<long>(from));
    for (const Keyed& k : keyed) sorted.push_back(docs[k.at]);
    docs = std::move(sorted);
}

void UIGuild::NextListSort() {
    // Sorting applies to the plain list only, so the member view and search results ignore the
    // press.
    if (!_viewGid.empty() || !_findQuery.empty()) return;
    _listPosKey.reset();
    _listPos.clear();
    s_listSort = (s_listSort + 1) % LIST_SORT_COUNT;
    // Lets the next load sort the list already fetched instead of reading it again.
    _listReuse = true;
    LoadGuildList({});
}

void UIGuild::SetFindBar(bool memberView) {
    if (searchInput) searchInput->node->SetActive(!memberView);
    if (searchBtn) searchBtn->SetActive(!memberView);
    if (refreshBtn) refreshBtn->SetActive(!memberView);
    if (listSortBtn) {
        // Hidden for search results, in step with NextListSort, which does nothing there.
        listSortBtn->SetActive(!memberView && _findQuery.empty());
        if (const Ref<Button> button = listSortBtn->Get<Button>())
            button->SetText(Format(T("UI_Guild_SortBy", "정렬: {0}", "Sort: {0}"), ListSortName(s_listSort)));
    }
    if (backBtn) backBtn->SetActive(memberView);
}

// ShowGuildMembers leaves _findQuery alone, so the way back leads to the same search or to the
// plain list.
void UIGuild::BackToGuildList() {
    LoadGuildList(_findQuery);
}

// Clears the page and shows the loading text at once, then starts the reads; "done" merges and
// draws when the last one has answered. A search asks only for guilds with the matching name key.
// A plain load asks for the newest guilds and, one by one, for those with a pending request, since
// these may be too old to be among the newest.
void UIGuild::LoadGuildList(const std::string& query) {
    _viewGid.clear();
    // Must come before SetFindBar, which reads it to decide whether the sort button shows.
    _findQuery = query;
    SetFindBar(false);
    ClearRows();
    const GuildManager* gm = GM();
    Set(listHeadTxt, {});
    Set(findInfoTxt, GuildManager::InGuild() ? T("UI_Guild_BrowseHead", "다른 길드 둘러보기", "Browsing guilds")
                     : gm->MyRequests.empty()
                         ? std::string()
                         : Format(T("UI_Guild_MyRequests", "가입 신청 중 {0}곳", "{0} pending request(s)"),
                                  static_cast<int>(gm->MyRequests.size())));
    emptyTxt->node->SetActive(true);
    Set(emptyTxt, T("UI_Guild_Loading", "불러오는 중…", "Loading…"));

    // Each load takes a number, and an answer carrying an older one is dropped. If load 4 answers
    // after load 5 has begun, 4 differs from 5 and nothing is drawn over the newer page.
    const int load = ++_listLoad;
    const Ref<UIGuild> self(this);
    // The exchange clears the flag even when reuse turns out impossible, so it cannot affect a
    // later load. Only a list that was read successfully can be used again.
    const bool reuse =
        std::exchange(_listReuse, false) && query.empty() && _listTask && _listTask->list && _listTask->list->Ok();
    GuildManager::Processing(true);
    const auto done = [self, load](std::shared_ptr<ListFetch> fetch) {
        // Ends the Processing(true) of this load, so it comes before the early returns: an
        // outdated answer must end it too.
        GuildManager::Processing(false);
        if (!self || load != self->_listLoad || !IsShown() || !self->FindView() || !self->_viewGid.empty()) return;
        self->ClearRows();
        if (!fetch->list || !fetch->list->Ok()) {
            Set(self->emptyTxt, GuildManager::ResultText("network"));
            return;
        }
        // Only a plain list is kept for sorting again; a search leaves the last one in place.
        if (self->_findQuery.empty()) self->_listTask = fetch;
        std::vector<Json> docs;
        std::set<std::string> seen;
        // The first entry with an id wins. Requests are added first, so a guild that is also among
        // the newest keeps its pinned place: request X with newest Y, X, Z gives X, Y, Z and
        // pinned = 1.
        const auto add = [&](const Json& doc) {
            const std::string id = doc["id"].AsText("");
            if (id.empty() || !seen.insert(id).second) return;
            docs.push_back(doc);
        };
        // A request whose guild could not be read, or has no fields, is skipped without failing
        // the whole list.
        for (const std::optional<CloudResult>& read : fetch->reqTasks)
            if (read && read->Ok() && read->value["fields"].IsObject()) add(read->value);
        const size_t pinned = docs.size();
        for (const Json& doc : fetch->list->value.Items()) add(doc);
        if (self->_findQuery.empty()) SortGuildDocs(docs, pinned, s_listSort);
        self->DrawGuildList(docs);
    };
    // The same path as for a fresh answer, so the checks, the merge and the closing
    // Processing(false) apply here too.
    if (reuse) {
        done(_listTask);
        return;
    }

    auto fetch = std::make_shared<ListFetch>();
    DocumentQuery find{.collection = ServerContext::Fs("guilds")};
    if (query.empty()) {
        find.orderBy = "createdAt";
        find.descending = true;
        find.limit = kListLimit;
        fetch->reqTasks.resize(gm->MyRequests.size());
    } else {
        find.filters = {{"nameKey", "==", GuildManager::NameKey(query)}};
    }
    // Counted in full before the first read starts, so an answer that comes at once cannot bring
    // it to 0 early. Two requests make it 3.
    fetch->waiting = 1 + fetch->reqTasks.size();
    const auto oneDone = [fetch, done] {
        if (--fetch->waiting == 0) done(fetch);
    };
    if (query.empty()) {
        for (size_t i = 0; i < gm->MyRequests.size(); ++i) {
            const std::string gid = gm->MyRequests[i];
            Cloud::Documents().Get(ServerContext::Fs("guilds") + "/" + gid,
                                   [fetch, oneDone, i, gid](const CloudResult& r) {
                                       CloudResult read = r;
                                       // The single read yields bare fields without an id, so it
                                       // is wrapped in the shape the list entries have, and "done"
                                       // can treat both alike.
                                       if (read.Ok() && !read.value.IsNull())
                                           read.value = Json::Object({{"id", gid}, {"fields", r.value}});
                                       fetch->reqTasks[i] = std::move(read);
                                       oneDone();
                                   });
        }
    }
    Cloud::Documents().Find(find, [fetch, oneDone](const CloudResult& result) {
        fetch->list = result;
        oneDone();
    });
}

// Draws one row per guild. The button actions capture the id, name and join state as drawn, so
// they do not depend on the documents after this call returns.
void UIGuild::DrawGuildList(const std::vector<Json>& docs) {
    const GuildManager* gm = GM();
    const auto& requested = gm->MyRequests;
    const Ref<UIGuild> self(this);
    const std::string query = _findQuery;
    for (const Json& doc : docs) {
        const std::string gid = doc["id"].AsText("");
        // Accepts an entry with its data under "fields" as well as one that is itself the data.
        const Json& d = doc["fields"].IsObject() ? doc["fields"] : doc;
        if (gid.empty()) continue;
        Row& row = AddRow();
        const int lv = static_cast<int>(GuildManager::ToLong(d["lv"], 1));
        const int minLevel = static_cast<int>(GuildManager::ToLong(d["minLevel"], 0));
        const std::string name = StripChatMarkup(GuildManager::Str(d, "name"));
        SetRow(row, "T1", name);
        SetEmblem(row, GuildEmblem::Parse(d["emblem"]));
        SetRow(row, "T2", "Lv." + std::to_string(lv));
        // The member limit follows the guild's level. A minimum level is added only from 1 up, so
        // 10 appends "Lv.10+" and 0 nothing.
        std::string count = Format("{0}/{1}", GuildManager::ToLong(d["memberCount"], 0), gm->MaxMembersAt(lv));
        if (minLevel >= 1) count += "  Lv." + std::to_string(minLevel) + "+";
        SetRow(row, "T3", count);
        const bool approve = GuildManager::Str(d, "joinType") == "approve";
        const std::string master = UiText::Nickname(StripChatMarkup(GuildManager::Str(d, "masterNick")));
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
                   // Withdrawing a request goes ahead without a question; applying and joining ask
                   // first. Both end in OnClickJoin, which decides for itself whether to cancel or
                   // join.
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
        RowBtn(row, 1, T("UI_Guild_ViewMembers", "길드원 보기", "Members"), true,
               [self, gid, name] { self->ShowGuildMembers(gid, name); });
    }
    emptyTxt->node->SetActive(_rows.empty());
    Set(emptyTxt, _rows.empty()
                      ? T("UI_Guild_NoGuild", "길드가 없습니다. 직접 만들어 보세요!", "No guilds found. Create one!")
                      : std::string());
    Reposition();
}

// Setting _viewGid marks the member view. It also makes a guild list still loading drop its
// answer, and lets this read tell whether its guild is still the one being viewed.
void UIGuild::ShowGuildMembers(const std::string& gid, const std::string& name) {
    _viewGid = gid;
    // The kept profiles belong to the guild viewed before.
    _memberInfo.clear();
    SetFindBar(true);
    ClearRows();
    Set(listHeadTxt, name);
    Set(findInfoTxt, {});
    emptyTxt->node->SetActive(true);
    Set(emptyTxt, T("UI_Guild_Loading", "불러오는 중…", "Loading…"));
    GuildManager::Processing(true);
    const Ref<UIGuild> self(this);
    Cloud::Documents().Find({.collection = ServerContext::Fs("guilds") + "/" + gid + "/members"},
                            [self, gid, name](const CloudResult& result) {
                                GuildManager::Processing(false);
                                if (!self || !IsShown() || !self->FindView() || self->_viewGid != gid) return;
                                self->ClearRows();
                                if (!result.Ok()) {
                                    Set(self->emptyTxt, GuildManager::ResultText("network"));
                                    return;
                                }
                                std::vector<Json> members;
                                for (const Json& doc : result.value.Items()) {
                                    Json m = doc["fields"].IsObject() ? doc["fields"] : Json::Object();
                                    // A member document without a uid takes its document id, which
                                    // the profile read and the info button need.
                                    if (!m.Has("uid")) m.Set("uid", doc["id"].AsText(""));
                                    members.push_back(std::move(m));
                                }
                                self->DrawGuildMembers(name, std::move(members));
                            });
}

void UIGuild::DrawGuildMembers(const std::string& name, std::vector<Json> members) {
    // Role comes before power: a sub with power 100 stands above a plain member with 900. Among
    // equals the fetched order stays, as the sort is stable.
    std::ranges::stable_sort(members, [](const Json& a, const Json& b) {
        const auto rank = [](const Json& m) {
            const std::string role = GuildManager::Str(m, "role");
            return role == "master" ? 3 : role == "sub" ? 2 : 1;
        };
        if (rank(a) != rank(b)) return rank(a) > rank(b);
        return GuildManager::ToLong(a["power"], 0) > GuildManager::ToLong(b["power"], 0);
    });
    Set(listHeadTxt, Format(T("UI_Guild_MembersOf", "{0} 길드원 ({1}명)", "{0} Members ({1})"), name,
                            static_cast<int>(members.size())));
    // Read once, so that all rows measure "last seen" from the same moment.
    const std::int64_t now = Clock::UnixMs();
    const Ref<UIGuild> self(this);
    const std::string gid = _viewGid;
    for (const Json& m : members) {
        const std::string uid = GuildManager::Str(m, "uid");
        const std::string role = GuildManager::Str(m, "role");
        const std::int64_t power = GuildManager::ToLong(m["power"], 0);
        Row& row = AddRow();
        // Member rows have no guild emblem, so the row's emblem is hidden.
        SetEmblem(row, std::nullopt);
        const Ref<CharProfileSlot> portrait = RowProfile(row);
        SetRow(row, "T1",
               std::string(role == "master" ? "[FFD27A]★[-] "
                           : role == "sub"  ? "☆ "
                                            : "") +
                   UiText::Nickname(StripChatMarkup(GuildManager::Str(m, "nick"))));
        SetRow(row, "T2", "Lv." + std::to_string(GuildManager::ToLong(m["level"], 0)));
        SetRow(row, "T3", Utility::PowerText(power));
        SetRow(row, "T4", LastSeen(GuildManager::ToLong(m["lastSeenAt"], 0), now));
        RowBtn(row, 0, T("UI_Guild_MemberInfo", "정보", "Info"), true,
               [self, uid, power] { self->OpenMemberInfo(uid, power); });
        row.tap = [self, uid, power] { self->OpenMemberInfo(uid, power); };
        // Without a uid or a ranking manager the row stays as drawn, only without its profile.
        if (uid.empty() || !RankingManager::Instance) continue;
        // The profiles come one by one; each is kept, so that "Info" then opens without reading again.
        RankingManager::Instance->FetchRankerDetail(
            uid, 0, power, nullptr, [self, gid, uid, portrait](const std::shared_ptr<RankerInfo>& info) {
                // A profile may arrive after the player has opened another guild; it must not
                // enter that guild's _memberInfo.
                if (!info || !self || self->_viewGid != gid) return;
                // Kept even when there is no picture to show, since the info view can still use
                // the rest.
                self->_memberInfo[uid] = info;
                if (portrait && info->xbase && !info->xbase->ProfileImage.empty())
                    portrait->SetRankProfile(info->xbase->ProfileImage, info->xbase->ProfileSideImage);
            });
    }
    emptyTxt->node->SetActive(members.empty());
    Set(emptyTxt, members.empty() ? T("UI_Guild_NoMembers", "보여 줄 길드원이 없습니다", "No members to show") : "");
    Reposition();
}

void UIGuild::SetBrowseOn(bool on) {
    if (!browseTabBtn) return;
    if (const Ref<Node> lit = browseTabBtn->Find("On")) lit->SetActive(on);
    // Browsing is not one of the numbered tabs, so -1 is passed in place of a tab's index.
    if (on) tabBtns->Select(-1);
}

// Lets a guild member see the find page. _tab = 0 and _browse must both be set before the load,
// because its answer is drawn only while FindView holds.
void UIGuild::BrowseGuilds() {
    if (!GuildManager::InGuild()) return;
    _tab = 0;
    _actView = false;
    StopChat();
    SetBrowseOn(true);
    _browse = true;
    SetPage(pageList);
    pageFind->SetActive(true);
    SetActBar();
    LoadGuildList({});
}

// Cancels or joins according to MyRequests at the time of the press, not according to how the row
// was drawn. _busy blocks a second press until the answer or the dropped callback clears it.
void UIGuild::OnClickJoin(const std::string& gid) {
    if (_busy) return;
    GuildManager* gm = GM();
    const Ref<UIGuild> self(this);
    const bool requested = std::ranges::find(gm->MyRequests, gid) != gm->MyRequests.end();
    // Copied now, so the reload after the answer repeats the search that was showing when the
    // button was pressed.
    const std::string query = _findQuery;
    _busy = true;
    // An answer dropped with a server context that is gone must not leave the page busy for good.
    const auto dropped = [self] {
        if (self) self->_busy = false;
    };
    if (requested) {
        gm->CancelRequest(
            gid,
            [self, query](const std::string& word) {
                if (self) self->_busy = false;
                // If the player has become a guild member meanwhile, the list is not loaded again.
                if (self && IsShown() && !GuildManager::InGuild()) self->LoadGuildList(query);
                ToastOverReload(word == "ok" ? T("UiMsg_Guild_037", "신청을 취소했습니다", "Request canceled")
                                             : GuildManager::ResultText(word));
            },
            dropped);
        return;
    }
    gm->Join(
        gid,
        [self, query](const std::string& word) {
            if (self) self->_busy = false;
            // Membership, not the answer word, picks the page. A player now in a guild goes to the
            // home tab; otherwise the list is loaded again, so its rows show his requests as they
            // now stand.
            if (self && IsShown() && GuildManager::InGuild()) {
                self->ShowTab(TAB_HOME);
            } else if (self && IsShown()) {
                self->LoadGuildList(query);
            }
            ToastOverReload(word == "ok" ? T("UiMsg_Guild_038", "길드에 가입했습니다!", "Joined the guild!")
                                         : GuildManager::ResultText(word));
        },
        dropped);
}

}  // namespace vorlane
