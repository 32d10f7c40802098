// The members page, with kick, promote or demote and the hand-over of the master's role, and the managers' page of
// join requests. A member's profile opens on a tap.
#include <algorithm>

#include "base/Clock.h"
#include "base/Format.h"
#include "game/app/server/ServerContext.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/UiManager.h"
#include "platform/cloud/Cloud.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// Any role other than "master" or "sub", an empty one included, ranks as a plain member.
int RoleRank(const std::string& role) {
    return role == "master" ? 3 : role == "sub" ? 2 : 1;
}

// Accepts a document whose values sit under "fields" as well as one that holds them at the top
// level. The result refers into doc, so a caller that needs the values for longer must copy them,
// as LoadMembers does.
const Json& Fields(const Json& doc) {
    return doc["fields"].IsObject() ? doc["fields"] : doc;
}

}  // namespace

// The shift by 3 sets where a week turns: days -3 to 3 give 0 and days 4 to 10 give 1. If day 0 is
// 1 January 1970, a Thursday, weeks begin on Monday. The result is compared with the stored
// "weekKey" and "bossWeek", so whatever writes those must use the same formula, or the week's
// figures read as 0.
std::int64_t UIGuild::WeekKey(std::int64_t day) {
    return FloorDiv(day + 3, std::int64_t{7});
}

// Reads one counter from the member's "days" object, which is keyed by the day number as decimal
// text. A missing object, day or field gives 0, so callers can't tell "no record" from a recorded
// zero.
std::int64_t UIGuild::DayRec(const Json& member, std::int64_t day, std::string_view field) {
    const Json& days = member["days"];
    if (!days.IsObject()) return 0;
    const Json& entry = days[std::to_string(day)];
    if (!entry.IsObject() || !entry.Has(field)) return 0;
    return GuildManager::ToLong(entry[field], 0);
}

// Either source is enough: "checkInDay" holds a single day, while the day records can answer for
// other days too. The default of -1 keeps a member without the field from matching a real day.
bool UIGuild::CheckedIn(const Json& member, std::int64_t day) {
    return GuildManager::ToLong(member["checkInDay"], -1) == day || DayRec(member, day, "ci") > 0;
}

// Takes the larger of the two sources instead of their sum, so tries noted in both aren't counted
// twice: a bossDayCount of 2 and a day record of 1 give 2, not 3.
std::int64_t UIGuild::BossCount(const Json& member, std::int64_t day) {
    // bossDayCount belongs to bossDay alone. For any other day it counts as 0 and only the day
    // record remains.
    const std::int64_t counted =
        GuildManager::ToLong(member["bossDay"], -1) == day ? GuildManager::ToLong(member["bossDayCount"], 0) : 0;
    return std::max(counted, DayRec(member, day, "boss"));
}

// The stored damage belongs to the week in "bossWeek", so a total left from another week reads as
// 0.
double UIGuild::BossWeekDmg(const Json& member, std::int64_t week) {
    return GuildManager::ToLong(member["bossWeek"], -1) == week ? GuildManager::ToDouble(member["bossWeekDmg"], 0) : 0;
}

// As with the boss damage, a contribution stored under another week counts as 0, which also keeps
// it from affecting the sort order.
std::int64_t UIGuild::WeekContribOf(const Json& member, std::int64_t week) {
    return GuildManager::ToLong(member["weekKey"], -1) == week ? GuildManager::ToLong(member["weekContrib"], 0) : 0;
}

// The boss part turns green from the first try, not when the tries are used up: 1 of 3 shows a
// green 1/3. The limit is raised to at least 1, so a bossPerDay of 0 gives 0/1. Damage is for the
// week that contains day, while the other two figures are for the day itself.
std::string UIGuild::ActLine(const Json& member, std::int64_t day, int bossPerDay) {
    const std::int64_t tries = BossCount(member, day);
    const std::string boss = std::string(tries > 0 ? "[7CFC7C]" : "[FF7C7C]") + std::to_string(tries) + "/" +
                             std::to_string(std::max(1, bossPerDay)) + "[-]";
    return Format(T("UI_Guild_ActRow", "출석{0} 보스{1} 피해{2}", "In{0} Boss{1} DMG{2}"),
                  CheckedIn(member, day) ? "[7CFC7C]✓[-]" : "[FF7C7C]✗[-]", boss,
                  Utility::ToPowerString(BossWeekDmg(member, WeekKey(day))));
}

// Role outranks contribution: a sub-master with 0 still stands above a member with 5000. Within a
// role, this week's higher contribution comes first, and the stable sort leaves ties in the order
// they arrived.
void UIGuild::SortMembers(std::vector<Json>& members, std::int64_t week) {
    std::ranges::stable_sort(members, [week](const Json& a, const Json& b) {
        const int ra = RoleRank(GuildManager::Str(a, "role")), rb = RoleRank(GuildManager::Str(b, "role"));
        if (ra != rb) return ra > rb;
        return WeekContribOf(a, week) > WeekContribOf(b, week);
    });
}

// self is non-null only for the player's own row, which then shows the local account's name
// instead of the one in the guild's document. MemberLevel follows the same rule.
std::string UIGuild::MemberNick(const Json& member, const AccountManager* self) {
    return UiText::Nickname(self ? self->NickName : StripChatMarkup(GuildManager::Str(member, "nick")));
}

std::int64_t UIGuild::MemberLevel(const Json& member, const AccountManager* self) {
    return self ? self->GetPlayerLevel() : GuildManager::ToLong(member["level"], 0);
}

// The master may act on anyone but himself. A sub-master may kick plain members, but not the
// master or another sub-master. Info is offered to everyone except a master, whose third button is
// used for the transfer. So a sub-master looking at another sub-master gets Info alone.
UIGuild::MemberActions UIGuild::ActionsFor(bool mine, const std::string& myRole, const std::string& rowRole) {
    const bool master = myRole == "master";
    const bool manager = master || myRole == "sub";
    const bool plain = rowRole != "master" && rowRole != "sub";
    return {.kick = !mine && manager && (master || plain),
            .role = !mine && master,
            .transfer = !mine && master,
            .info = !master};
}

void UIGuild::LoadMembers() {
    ClearRows();
    GuildManager* gm = GM();
    Set(emptyTxt, T("UI_Guild_Loading", "불러오는 중…", "Loading…"));
    emptyTxt->node->SetActive(true);
    // The headline must be written afresh on each load, because DrawMembers appends the day's
    // summary to whatever text is there. Without guild info it starts out empty.
    Set(listHeadTxt, gm->Info ? Format(T("UI_Guild_Members", "인원 {0}/{1}", "Members {0}/{1}"), gm->Info->memberCount,
                                       gm->MaxMembersAt(gm->Info->lv))
                              : std::string());
    LoadGuildList("members", TAB_MEMBERS, [](UIGuild& self, const CloudResult& result) {
        std::vector<Json> members;
        for (const Json& doc : result.value.Items()) {
            // A copy is taken because the uid may have to be filled in from the document's id. The
            // row buttons and the check for the player's own row depend on it.
            Json m = Fields(doc);
            if (!m.Has("uid")) m.Set("uid", doc["id"].AsText(""));
            members.push_back(std::move(m));
        }
        self.DrawMembers(std::move(members));
    });
}

// Shared by the members and requests pages. The caller clears the page and shows the loading text
// first; draw runs only for a successful answer that is still wanted, on rows already cleared.
void UIGuild::LoadGuildList(const std::string& list, int tab, std::function<void(UIGuild&, const CloudResult&)> draw) {
    const std::string gid = GM()->Gid;
    // Each request remembers its own number. If load 4 is still under way when load 5 starts, the
    // answer to 4 finds _pageLoad at 5 and is ignored, whichever arrives first.
    const int load = ++_pageLoad;
    const Ref<UIGuild> self(this);
    GuildManager::Processing(true);
    Cloud::Documents().Find({.collection = ServerContext::Fs("guilds") + "/" + gid + "/" + list},
                            [self, gid, load, tab, draw = std::move(draw)](const CloudResult& result) {
                                // Comes before every early return, so a dropped or failed answer
                                // still ends the processing state begun with its request.
                                GuildManager::Processing(false);
                                // An answer for another tab, an older load or a guild left meanwhile is dropped.
                                if (!self || !IsShown() || self->_tab != tab || load != self->_pageLoad ||
                                    !GuildManager::InGuild() || GM()->Gid != gid)
                                    return;
                                self->ClearRows();
                                if (!result.Ok()) {
                                    // The text alone is replaced, since both callers have already
                                    // made the label active.
                                    Set(self->emptyTxt, GuildManager::ResultText("network"));
                                    return;
                                }
                                draw(*self, result);
                            });
}

void UIGuild::DrawMembers(std::vector<Json> members) {
    GuildManager* gm = GM();
    const std::int64_t today = GuildManager::KstDay();
    const std::int64_t week = WeekKey(today);
    SortMembers(members, week);
    // Stored after sorting and before the view is chosen, so the kept list has the same order as
    // the rows.
    _actMembers = members;

    int checkedIn = 0, fought = 0;
    for (const Json& m : members) {
        if (CheckedIn(m, today)) ++checkedIn;
        if (BossCount(m, today) > 0) ++fought;
    }
    // Extends the headline set by LoadMembers. Calling this method twice without resetting that
    // text would show the summary twice.
    Set(listHeadTxt,
        listHeadTxt->Text() + "  ·  " +
            Format(T("UI_Guild_ActSummary", "오늘 출석 {0} · 보스 참여 {1}", "Today check-in {0} · boss {1}"),
                   checkedIn, fought));
    if (_actView) {
        DrawActivity();
        return;
    }

    const std::string me = ServerContext::Cid();
    const std::int64_t now = Clock::UnixMs();
    const Ref<UIGuild> self(this);
    for (const Json& m : members) {
        const std::string uid = GuildManager::Str(m, "uid");
        const std::string role = GuildManager::Str(m, "role");
        const std::int64_t power = GuildManager::ToLong(m["power"], 0);
        // The test for an empty uid keeps a member without one from passing as the player when the
        // local id is empty too.
        const bool mine = !uid.empty() && uid == me;
        // May still be null on the player's own row if no account exists, in which case the nick
        // and level come from the document.
        const AccountManager* myAccount = mine ? AccountManager::Existing().Get() : nullptr;
        const std::string nick = MemberNick(m, myAccount);
        Row& row = AddRow();
        std::string name = role == "master" ? "★ " : role == "sub" ? "☆ " : "";
        name += nick;
        if (mine) name += " (" + T("UI_Guild_Me", "나", "Me") + ")";
        SetRow(row, "T1", name);
        SetRow(row, "T2", "Lv." + std::to_string(MemberLevel(m, myAccount)));
        SetRow(row, "T3", Utility::PowerText(power));
        SetRow(row, "T4",
               Format(T("UI_Guild_RowContrib2", "{0:N0} · {1}", "{0:N0} · {1}"), WeekContribOf(m, week),
                      LastSeen(GuildManager::ToLong(m["lastSeenAt"], 0), now)) +
                   "\n" + ActLine(m, today, gm->BossEntryPerDay));
        RowIcon(row, "ContribIcon", true);

        const MemberActions can = ActionsFor(mine, gm->Role, role);
        // The handlers capture copies of uid and nick, because the member list is local to this
        // call and is gone by the time a button is pressed.
        RowBtn(row, 0, T("UI_Guild_Kick", "추방", "Kick"), can.kick, [self, uid, nick] {
            self->Ask(Format(T("UI_Guild_AskKick", "{0} 님을 추방할까요?", "Kick {0}?"), nick), [self, uid] {
                GM()->Kick(uid, [self](const std::string& word) {
                    // The list is reloaded whether or not the kick succeeded, so the rows return
                    // to the stored state. If the player has moved to another tab, only the toast
                    // appears.
                    if (IsShown() && self->_tab == TAB_MEMBERS && GuildManager::InGuild()) self->LoadMembers();
                    ToastOverReload(word == "ok" ? T("UiMsg_Guild_039", "추방했습니다", "Kicked")
                                                 : GuildManager::ResultText(word));
                });
            });
        });
        // The row's role at drawing time decides both the label and the request: a sub-master is
        // set to "member", anyone else to "sub".
        const bool sub = role == "sub";
        RowBtn(row, 1,
               sub ? T("UI_Guild_Demote", "부마 해제", "Demote") : T("UI_Guild_Promote", "부마스터", "Sub-master"),
               can.role, [self, uid, sub] {
                   GM()->SetRole(uid, sub ? "member" : "sub", [self](const std::string& word) {
                       if (IsShown() && self->_tab == TAB_MEMBERS && GuildManager::InGuild()) self->LoadMembers();
                       ToastOverReload(word == "ok" ? T("UiMsg_Guild_035", "변경했습니다", "Updated")
                                                    : GuildManager::ResultText(word));
                   });
               });
        if (can.transfer) {
            RowBtn(row, 2, T("UI_Guild_Transfer", "위임", "Transfer"), true, [self, uid, nick] {
                self->Ask(
                    Format(T("UI_Guild_AskTransfer", "{0} 님에게 길드 마스터를 위임할까요?\n나는 부마스터가 됩니다.",
                             "Transfer master to {0}?\nYou will become a sub-master."),
                           nick),
                    [self, uid] {
                        GM()->SetRole(uid, "master", [self](const std::string& word) {
                            // The hand-over changes the player's own role too, so the whole tab is
                            // opened again instead of just its list. There is no check of the
                            // current tab here: a player who has switched tabs meanwhile is
                            // brought back to the members.
                            if (IsShown() && GuildManager::InGuild()) self->ShowTab(TAB_MEMBERS);
                            ToastOverReload(word == "ok" ? T("UiMsg_Guild_035", "변경했습니다", "Updated")
                                                         : GuildManager::ResultText(word));
                        });
                    });
            });
        } else {
            RowBtn(row, 2, T("UI_Guild_MemberInfo", "정보", "Info"), can.info,
                   [self, uid, power] { self->OpenMemberInfo(uid, power); });
        }
        // The tap isn't bound to can.info, so a master, who has no Info button, can still open
        // profiles this way.
        row.tap = [self, uid, power] { self->OpenMemberInfo(uid, power); };
    }
    Set(emptyTxt, members.empty() ? T("UI_Guild_NoMembers", "보여 줄 길드원이 없습니다", "No members to show") : "");
    emptyTxt->node->SetActive(members.empty());
    Reposition();
}

void UIGuild::LoadRequests() {
    ClearRows();
    Set(listHeadTxt, {});
    Set(emptyTxt, T("UI_Guild_Loading", "불러오는 중…", "Loading…"));
    emptyTxt->node->SetActive(true);
    LoadGuildList("requests", TAB_REQUESTS, [](UIGuild& page, const CloudResult& result) {
        const Ref<UIGuild> self(&page);
        // The page arrives as a plain reference, while the buttons outlive this call, so they hold
        // a Ref through reload instead.
        const auto reload = [self] {
            if (IsShown() && self->_tab == TAB_REQUESTS && GuildManager::InGuild()) self->LoadRequests();
        };
        int count = 0;
        for (const Json& doc : result.value.Items()) {
            const std::string id = doc["id"].AsText("");
            // Accept and Reject both need the id. An entry without one gets no row and isn't
            // counted, so a list of nothing but such entries shows the "No requests" text.
            if (id.empty()) continue;
            const Json& d = Fields(doc);
            Row& row = self->AddRow();
            ++count;
            SetRow(row, "T1", UiText::Nickname(StripChatMarkup(GuildManager::Str(d, "nick"))));
            SetRow(row, "T2", "Lv." + std::to_string(GuildManager::ToLong(d["level"], 0)));
            SetRow(row, "T3", Utility::PowerText(GuildManager::ToLong(d["power"], 0)));
            SetRow(row, "T4", {});
            RowBtn(row, 0, T("UI_Guild_Accept", "수락", "Accept"), true, [id, reload] {
                GM()->HandleRequest(id, true, [reload](const std::string& word) {
                    reload();
                    ToastOverReload(word == "ok" ? T("UiMsg_Guild_040", "가입을 수락했습니다", "Accepted")
                                                 : GuildManager::ResultText(word));
                });
            });
            RowBtn(row, 1, T("UI_Guild_Reject", "거절", "Reject"), true, [id, reload] {
                GM()->HandleRequest(id, false, [reload](const std::string& word) {
                    reload();
                    // Success is mapped to "rejected" to pick its message; a failure word is
                    // passed on unchanged.
                    ToastOverReload(GuildManager::ResultText(word == "ok" ? "rejected" : word));
                });
            });
        }
        self->emptyTxt->node->SetActive(count == 0);
        Set(self->emptyTxt, count == 0 ? T("UI_Guild_NoRequest", "가입 신청이 없습니다", "No requests") : "");
        self->Reposition();
    });
}

// A profile already in _memberInfo is shown at once, without a new request, so it may be older
// than the row's figures. A failed fetch isn't stored, and the next tap tries again.
void UIGuild::OpenMemberInfo(const std::string& uid, std::int64_t power) {
    if (const auto known = _memberInfo.find(uid); known != _memberInfo.end()) {
        ShowRanker(known->second);
        return;
    }
    // Must stay ahead of Processing(true): returning after it would leave the processing state on
    // with no answer to end it.
    if (!RankingManager::Instance || uid.empty()) return;
    const Ref<UIGuild> self(this);
    GuildManager::Processing(true);
    RankingManager::Instance->FetchRankerDetail(
        uid, 0, power, nullptr, [self, uid](const std::shared_ptr<RankerInfo>& info) {
            GuildManager::Processing(false);
            if (!info) {
                GuildManager::Toast(
                    T("UiMsg_Guild_NoProfile", "정보를 불러오지 못했습니다", "Could not load the profile"));
                return;
            }
            // Only storing the profile needs the page; the popup opens even if the page is gone by
            // then.
            if (self) self->_memberInfo[uid] = info;
            ShowRanker(info);
        });
}

void UIGuild::ShowRanker(const std::shared_ptr<RankerInfo>& info) {
    // Does nothing, without a message, if either part of the profile or one of the two UI objects
    // is missing.
    if (!info || !info->xbase || !info->xprofile || !UIRankerInfo::Instance || !UiManager::Instance) return;
    UiManager::Instance->OpenPopup(UIRankerInfo::Instance);
    UIRankerInfo::Instance->SetRankerInfo(info);
}

}  // namespace vorlane
