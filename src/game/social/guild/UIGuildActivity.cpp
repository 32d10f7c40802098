// The managers' activity board of the members page: each member's last seven days of check-ins and boss tries, sorted
// by check-ins, boss tries or this week's damage, and filtered to those who did not take part fully today.
#include <algorithm>

#include "base/DateTime.h"
#include "base/Format.h"
#include "game/app/server/ServerContext.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

// A day number times this gives its start in milliseconds: 24 × 60 × 60 × 1000 = 86,400,000. The
// page counts whole days this way, so going back a day is a plain subtraction of one.
constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kKstOffsetMs = 32'400'000;
/// The smallest height of a board row's name, which holds the name and its summary on two lines.
constexpr float kNameHeight = 56;

/// The width of a board row's name, which ends where the day cells begin.
constexpr float kNameWidth = 136;

/// A board row's name takes the room left of the day cells, on two lines.
void FitBoardName(const Ref<Node>& row) {
    // A row without a "T1" label, or whose label has no UiElement, is left as it is.
    const Ref<Label> name = row->Find<Label>("T1");
    if (!name) return;
    const Ref<UiElement> box = UiElement::Of(name->node);
    if (!box) return;
    const Vec3 at = name->node->LocalPosition();
    // Just the vertical position is reset; x and z keep what the row layout gave them.
    name->node->SetLocalPosition({at.x, 0, at.z});
    name->SetMaxLines(2);
    // A height of 55 or less is raised to 56, and a taller box keeps its own height. The width is
    // set in either case, so the name stops where the cells start.
    box->SetSize(kNameWidth, box->Height() <= kNameHeight - 1 ? kNameHeight : box->Height());
}

// A null node, or one without a Button, is skipped, so callers need no check of their own.
void SetBtnLabel(const Ref<Node>& button, const std::string& text) {
    if (const Ref<Button> b = button ? button->Get<Button>() : nullptr) b->SetText(text);
}

void Show(const Ref<Node>& node, bool on) {
    if (node) node->SetActive(on);
}

}  // namespace

// The window includes today and the ACT_DAYS - 1 days before it: with seven days and today = 100
// it runs from 94 to 100. The damage is taken by today's week key instead, so it need not cover
// the same days as the two counts.
UIGuild::Activity UIGuild::ActivityOf(const Json& member, std::int64_t today) {
    Activity act;
    for (std::int64_t day = today - (ACT_DAYS - 1); day <= today; ++day) {
        if (CheckedIn(member, day)) ++act.checkIns;
        act.bossTries += BossCount(member, day);
    }
    act.weekDmg = BossWeekDmg(member, WeekKey(today));
    return act;
}

// Missing either half is enough: a member who checked in but has no boss try today still counts as
// inactive.
bool UIGuild::InactiveToday(const Json& member, std::int64_t today) {
    return !CheckedIn(member, today) || BossCount(member, today) == 0;
}

// The counts are worked out once per member and kept beside the document, so the comparisons of
// the sort don't walk the seven days again. The documents alone are returned, in board order, and
// the input list stays unchanged.
std::vector<Json> UIGuild::ActivityRows(const std::vector<Json>& members, std::int64_t today, int sort,
                                        bool onlyInactive) {
    struct Entry {
        Json member;
        Activity act;
    };
    std::vector<Entry> entries;
    for (const Json& m : members)
        if (!onlyInactive || InactiveToday(m, today)) entries.push_back({m, ActivityOf(m, today)});
    // Stability matters for ties: members with equal values keep the order they had in the input,
    // so a redraw of the same data doesn't shuffle them.
    std::ranges::stable_sort(entries, [sort](const Entry& a, const Entry& b) {
        if (sort == 2) return a.act.weekDmg > b.act.weekDmg;
        // The other count breaks ties. By check-ins, 7 days with 3 tries comes before 7 days with
        // 1, and both before 5 days with 9; by boss tries the order is 9, 3, 1. The cast on
        // checkIns gives both branches the same pair type, which the conditional needs.
        const auto key = [sort](const Activity& act) {
            return sort == 1 ? std::pair(act.bossTries, std::int64_t{act.checkIns})
                             : std::pair(std::int64_t{act.checkIns}, act.bossTries);
        };
        return key(a.act) > key(b.act);
    });
    std::vector<Json> rows;
    rows.reserve(entries.size());
    for (Entry& entry : entries) rows.push_back(std::move(entry.member));
    return rows;
}

// The month and day are not padded: day 20,000 gives "10/4", for 4 October 2024.
std::string UIGuild::DayLabel(std::int64_t day) {
    // Day d of UTC+9 begins at the instant d x 86,400,000 - 32,400,000 ms; nine hours later by the clock there it
    // is midnight UTC of the same date.
    const DateTime date = DateTime::FromUnixMs((day * kDayMs - kKstOffsetMs) + kKstOffsetMs);
    return std::to_string(date.Month()) + "/" + std::to_string(date.Day());
}

// Sorting by check-ins gives a one-line cell with the mark alone. The boss and damage orders add a
// second line with that day's tries, grey at zero and green above it.
std::string UIGuild::DayCell(const Json& member, std::int64_t day, int sort) {
    std::string cell = CheckedIn(member, day) ? "[7CFC7C]✓[-]" : "[FF7C7C]✗[-]";
    if (sort == 1 || sort == 2) {
        const std::int64_t tries = BossCount(member, day);
        cell += "\n" + std::string(tries > 0 ? "[7CFC7C]" : "[9A9A9A]") +
                Format(T("UI_Guild_ActCell", "보스 {0}", "Boss {0}"), tries) + "[-]";
    }
    return cell;
}

// Values other than 0 and 1 read as damage, which matches the three orders that OnClickActSort
// steps through.
std::string UIGuild::ActSortName(int sort) {
    if (sort == 0) return T("UI_Guild_SortCheckIn", "출석", "Check-in");
    if (sort == 1) return T("UI_Guild_SortBoss", "보스", "Boss");
    return T("UI_Guild_SortDmg", "피해", "DMG");
}

// The buttons' visibility follows from the tab, the role and _actView, so this has to run after
// any of them changes. The manager check applies to the opening button; the other three depend on
// the board being open.
void UIGuild::SetActBar() {
    const bool members = GuildManager::InGuild() && _tab == TAB_MEMBERS;
    const GuildManager* gm = GM();
    Show(activityBtn, members && gm && gm->IsManager() && !_actView);
    Show(actBackBtn, members && _actView);
    Show(actSortBtn, members && _actView);
    Show(actFilterBtn, members && _actView);
    SetBtnLabel(actSortBtn, Format(T("UI_Guild_SortBy", "정렬: {0}", "Sort: {0}"), ActSortName(_actSort)));
    const std::string filter = T("UI_Guild_OnlyInactive", "오늘 미참여만", "Inactive today");
    SetBtnLabel(actFilterBtn, _actOnlyInactive ? "[7CFC7C]" + filter + "[-]" : filter);
}

void UIGuild::OnClickActivity() {
    // The flag is set before SetActBar, which reads it to swap the opening button for the board's
    // own three.
    _actView = true;
    SetActBar();
    DrawActivity();
}

void UIGuild::OnClickActBack() {
    _actView = false;
    SetActBar();
    LoadMembers();
}

void UIGuild::OnClickActSort() {
    // The order steps 0, 1, 2 and back to 0. The board is redrawn from the members already held,
    // with no new request here.
    _actSort = (_actSort + 1) % 3;
    DrawActivity();
}

void UIGuild::OnClickActFilter() {
    _actOnlyInactive = !_actOnlyInactive;
    DrawActivity();
}

// Everything is rebuilt from _actMembers: the old rows go first, then come a heading row and one
// row per member that passes the filter. Outside a guild or the members tab it returns before
// touching the rows.
void UIGuild::DrawActivity() {
    if (!GuildManager::InGuild() || _tab != TAB_MEMBERS) return;
    SetActBar();
    ClearRows();
    GuildManager* gm = GM();
    // The day is read once per draw, so the filter, the headings and the cells agree even if
    // midnight passes meanwhile.
    const std::int64_t today = GuildManager::KstDay();
    const std::vector<Json> members = ActivityRows(_actMembers, today, _actSort, _actOnlyInactive);

    Row& head = AddRow();
    SetRow(head, "T1", T("UI_Guild_Last7", "최근 7일", "Last 7 days"));
    FitBoardName(head.obj);
    for (std::string_view child : {"T2", "T3", "T4"}) SetRow(head, child, {});
    RowIcon(head, "ContribIcon", false);
    // The oldest day is on the left: with seven days and today = 100, column 0 is 94 and column 6
    // is 100. The member rows below use the same sum, which keeps each cell under its date.
    for (int i = 0; i < ACT_DAYS; ++i) SetCell(head, i, DayLabel(today - (ACT_DAYS - 1) + i));

    const std::string me = ServerContext::Cid();
    const Ref<UIGuild> self(this);
    int drawn = 0;
    for (const Json& m : members) {
        const std::string uid = GuildManager::Str(m, "uid");
        const std::string role = GuildManager::Str(m, "role");
        // The local account is passed for the player's own row alone. The check for an empty uid
        // keeps a member without an id from matching an empty own id.
        const std::string nick = MemberNick(m, !uid.empty() && uid == me ? AccountManager::Existing().Get() : nullptr);
        // ActivityRows hands back just the documents, so the counts for the summary are worked out
        // again here.
        const Activity act = ActivityOf(m, today);
        std::string summary;
        if (_actSort == 0) {
            summary = ActSortName(0) + " " + std::to_string(act.checkIns) + "/" + std::to_string(ACT_DAYS);
        } else if (_actSort == 1) {
            summary = Format(T("UI_Guild_ActCell", "보스 {0}", "Boss {0}"), act.bossTries);
        } else {
            summary = ActSortName(2) + " " + Utility::ToPowerString(act.weekDmg);
        }
        Row& row = AddRow();
        ++drawn;
        const std::string star = role == "master" ? "★ " : role == "sub" ? "☆ " : "";
        SetRow(row, "T1", star + nick + "\n[C8C8C8]" + summary + "[-]");
        FitBoardName(row.obj);
        for (std::string_view child : {"T2", "T3", "T4"}) SetRow(row, child, {});
        RowIcon(row, "ContribIcon", false);
        for (int i = 0; i < ACT_DAYS; ++i) SetCell(row, i, DayCell(m, today - (ACT_DAYS - 1) + i, _actSort));

        const bool mine = !uid.empty() && uid == me;
        // The button keeps its own copies of uid and nick, because the member list it is built
        // from is local to this draw and gone by the time of the click. The kick itself waits for
        // the answer to the question.
        RowBtn(row, 0, T("UI_Guild_Kick", "추방", "Kick"), ActionsFor(mine, gm->Role, role).kick, [self, uid, nick] {
            self->Ask(Format(T("UI_Guild_AskKick", "{0} 님을 추방할까요?", "Kick {0}?"), nick), [self, uid] {
                GM()->Kick(uid, [self](const std::string& word) {
                    // The answer may come after the player has left the page, so the reload
                    // depends on what is shown now, while the result is announced either way.
                    if (self && IsShown() && self->_tab == TAB_MEMBERS && GuildManager::InGuild()) self->LoadMembers();
                    ToastOverReload(word == "ok" ? T("UiMsg_Guild_039", "추방했습니다", "Kicked")
                                                 : GuildManager::ResultText(word));
                });
            });
        });
        // On the board the one button sits at the row's end, where the third one of the member rows is.
        if (const Ref<Node> kick = row.obj->Find("B1")) {
            if (const Ref<Node> third = row.obj->Find("B3")) kick->SetLocalPosition(third->LocalPosition());
        }
    }
    const bool none = drawn == 0;
    Set(emptyTxt, none ? T("UI_Guild_NoInactive", "오늘 미참여 길드원이 없습니다", "Everyone participated today") : "");
    emptyTxt->node->SetActive(none);
    Reposition();
}

}  // namespace vorlane
