// The console's pages. Each reads the store as it is and writes nothing.

#include <algorithm>
#include <cmath>

#include "arcade/AttendanceTuning.h"
#include "arcade/EventTuning.h"
#include "arcade/GuildCalendar.h"
#include "arcade/MiniGameEvent.h"
#include "arcade/TuningShapes.h"
#include "backend/console/Console.h"
#include "backend/console/ConsoleHtml.h"
#include "backend/console/History.h"
#include "backend/console/TableKeys.h"
#include "backend/functions/SavedGame.h"
#include "backend/functions/arcade/MiniGames.h"
#include "backend/functions/arena/Arena.h"
#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Strings.h"
#include "base/Unicode.h"

namespace vorlane::backend {
namespace {

using namespace console_html;

// Caps each document query it is passed to, not a whole result. A player search can list more than
// 50 uids, because the members of several guilds add up; the calendar shows at most 50 server
// mails.
constexpr size_t kMostFound = 50;
/// The longest text that a search of the players compares: far beyond any name, within what the indexes compare.
constexpr size_t kMostSearchBytes = 128;
// Limits both the entries of the history page and the redemptions listed on a coupon's page. The
// coupon page also tells how many it left out.
constexpr size_t kHistoryShown = 200;
// Today is the first column, so the last one is today plus 27 days.
constexpr int kCalendarDays = 28;
/// The game's days begin at midnight in UTC+9.
constexpr int64_t kDayOffsetMs = 9LL * 3600 * 1000;
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
// A node unseen for longer than these three minutes is marked as gone. StatusPage removes its
// record at sixty times this, 180 minutes.
constexpr int64_t kGoneAfterMs = 3 * 60 * 1000;
// Serves twice: as the limit of the score queries and as the cut in BoardTable, which is needed
// again there because some boards merge several sources.
constexpr int kBoardRows = 50;
// One path for the schedule, the attendance section and the link to its tuning page.
// AttendanceSection dereferences what TuningNodeOf returns for it without a test, so it must stay
// the path of a known tuning node.
constexpr char kAttendanceEvents[] = "config/attendanceEvents";

// Takes plain text and escapes it. A cell that holds markup, such as a link, a difference or an
// undo form, has to be written out by the caller instead, or its tags would show as text.
std::string Cell(std::string_view text) {
    return "<td>" + Escape(text) + "</td>";
}

/// A store's path for a cell of a narrow column: a long one wraps after a slash, not inside a name.
std::string PathHtml(std::string_view path) {
    // Characters are escaped one at a time so that the break added after a slash stays markup. The
    // result is therefore HTML already: passing it to Cell or Escape would show the break as text.
    std::string html;
    for (const char character : path) {
        html += Escape(std::string_view(&character, 1));
        if (character == '/') html += "<wbr>";
    }
    return html;
}

// The keys are the English wording, looked up in the visit's language and then escaped. Their
// number has to match the cells of the rows below, and the column spans of the rows that say a
// table is empty.
std::string Heads(const Console::Visit& visit, std::initializer_list<std::string_view> keys) {
    std::string row = "<tr>";
    for (const std::string_view key : keys) row += "<th>" + Escape(Text(visit, key)) + "</th>";
    return row + "</tr>";
}

// A missing value and an empty one look alike here. Where the difference matters, as for the edit
// on the tuning page, the caller asks the query itself whether the name is there.
std::string Asked(const Console::Visit& visit, const std::string& name) {
    const auto found = visit.query.find(name);
    return found == visit.query.end() ? std::string() : found->second;
}

/// A short form of a value for a table's cell.
std::string Brief(const Json& value, size_t most = 80) {
    // Null becomes a dash and a text is shown without quotes; anything else is shown as its JSON.
    if (value.IsNull()) return "-";
    std::string text = value.IsText() ? value.AsText() : value.Dump();
    // The length counts bytes, and the ellipsis comes on top of it: with the default of 80, a dump
    // of 81 bytes keeps its first 80 and gains the ellipsis.
    if (text.size() > most) text = text.substr(0, most) + "…";
    return text;
}

/// A moment that the operators wrote in any of the forms that the game reads: Unix milliseconds or seconds, a
/// document's time, or ISO text.
std::optional<int64_t> MomentOf(const Json& value) {
    // A document's time is taken as milliseconds as it stands. It is tested before the plain
    // number, so the guess between seconds and milliseconds below never touches it.
    if (value.IsObject() && value["$time"].IsNumber()) return value["$time"].AsInt64();
    if (value.IsNumber()) {
        const double number = value.AsDouble();
        // Zero and negative numbers count as no moment, so callers fall back to an open start or
        // end. The test for finite numbers must precede the cast, which has no defined result for
        // infinity or NaN.
        if (!std::isfinite(number) || number <= 0) return std::nullopt;
        // Numbers below 1e11 are taken as seconds: 1772618400 becomes 1772618400000, while
        // 1772618400000 is kept. Read as seconds the limit lies beyond the year 5000, and read as
        // milliseconds it lies in 1973, so present dates in either unit fall on the right side.
        return static_cast<int64_t>(number < 1e11 ? number * 1000 : number);
    }
    if (value.IsText()) {
        // Text that does not parse falls through to the end and gives no moment, the same as a
        // missing field.
        if (const std::optional<DateTime> time = DateTime::ParseUtc(value.AsText())) return time->ToUnixMs();
    }
    return std::nullopt;
}

// The start of the UTC+9 day that holds the moment, itself given as Unix milliseconds. For
// 2026-03-04 10:00 UTC, which is 19:00 in UTC+9, it gives 2026-03-03 15:00 UTC; for 16:00 UTC,
// already the next day there, it gives 2026-03-04 15:00 UTC.
int64_t DayStart(int64_t unixMs) {
    const int64_t local = unixMs + kDayOffsetMs;
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again. Without that, a moment before 1970 would be rounded up to the following
    // midnight instead of down.
    return local - ((local % kDayMs) + kDayMs) % kDayMs - kDayOffsetMs;
}

// One row of the calendar: a label and a half-open span in Unix milliseconds. A from of 0 means
// that no start is known, and an until of INT64_MAX that no end is.
struct Scheduled {
    std::string what;
    int64_t from = 0;
    int64_t until = 0;  ///< Exclusive.
};

// Adds a window for each member of an object, labelled with the given word and the member's key.
// The names of the two time fields are parameters, and their values may take any form that
// MomentOf reads.
void AddWindows(std::vector<Scheduled>& into, const std::string& label, const Json& items, const char* start,
                const char* end) {
    for (const JsonMember& item : items.Members()) {
        const std::optional<int64_t> from = MomentOf(item.value[start]);
        const std::optional<int64_t> until = MomentOf(item.value[end]);
        // One known end is enough: the other is left open. An item with neither is skipped, since
        // it would otherwise run across the whole calendar.
        if (from || until) into.push_back({label + " " + item.key, from.value_or(0), until.value_or(INT64_MAX)});
    }
}

// Gathers windows from the tuning nodes, the coupons, the maintenance node and the server mails.
// They come in the order of their sources, not of time, and include past and far ones; Calendar
// does the clipping.
std::vector<Scheduled> Schedule(const Services& services) {
    std::vector<Scheduled> all;
    const Json hotTime = services.tree.Read(Path("config/hotTimeExtra"));
    if (const std::optional<HotTimeExtraTuning> tuning = ReadHotTimeExtra(hotTime)) {
        // Both days are dereferenced below without a test, which relies on ReadHotTimeExtra giving
        // a tuning only where its days have this form.
        const std::optional<DateTime> first = DateTime::ParseExact(tuning->startDay, "yyyy-MM-dd");
        const std::optional<DateTime> last = DateTime::ParseExact(tuning->endDay, "yyyy-MM-dd");
        // The date is read as midnight UTC and moved back nine hours to midnight in UTC+9:
        // 2026-03-04 starts at 2026-03-03 15:00 UTC.
        const int64_t from = first->Date().WithKind(DateTimeKind::Utc).ToUnixMs() - kDayOffsetMs;
        // The last day still counts, so the exclusive end is the midnight after it. A last day of
        // 2026-03-04 ends at 2026-03-04 15:00 UTC, and equal first and last days give a span of
        // exactly 24 hours.
        const int64_t until = last->Date().WithKind(DateTimeKind::Utc).ToUnixMs() - kDayOffsetMs + kDayMs;
        all.push_back({"hot time", from, until});
    }
    const AttendanceEventsTuning attendance = ReadAttendanceEvents(services.tree.Read(Path(kAttendanceEvents)));
    // The pairs hold pointers to the two optionals, so neither tuning is copied and one loop
    // serves both. That is why the body dereferences twice: once for the pointer, once for the
    // optional.
    for (const auto& [what, event] :
         {std::pair{"attendance event", &attendance.attendance}, std::pair{"play-time event", &attendance.playTime}}) {
        if (!*event) continue;
        const std::optional<DateTime> first = DateTime::ParseExact((*event)->startDay, "yyyy-MM-dd");
        const std::optional<DateTime> last = DateTime::ParseExact((*event)->endDay, "yyyy-MM-dd");
        // The same conversion as for the hot time: midnight in UTC+9 at the start, and the
        // midnight after the last day as the exclusive end.
        all.push_back({what, first->Date().WithKind(DateTimeKind::Utc).ToUnixMs() - kDayOffsetMs,
                       last->Date().WithKind(DateTimeKind::Utc).ToUnixMs() - kDayOffsetMs + kDayMs});
    }
    AddWindows(all, "usage", services.tree.Read(Path("config/usageRewards/events")), "start", "end");
    AddWindows(all, "spend", services.tree.Read(Path("config/spendRewards/events")), "start", "end");
    // The debt events are the members of the node itself, while the usage and spend events lie one
    // level down, under their nodes' events.
    AddWindows(all, "debt", services.tree.Read(Path("config/debtRewards")), "start", "end");
    AddWindows(all, "coupon", services.tree.Read(Path("coupons")), "start", "end");
    // Each of these nodes is a single event with its own start and end. Wrapping it in an object
    // under its own name lets AddWindows treat it as a list of one and use that name in the label.
    for (const char* event : {"coinBoost", "mileageEvent", "shellEvent", "reforge"}) {
        const Json node = services.tree.Read(Path("config") / event);
        AddWindows(all, "", Json::Object({{event, node}}), "start", "end");
    }
    const Json maintenance = services.tree.Read(Path("maintenance"));
    // Maintenance appears only where at least one of its times is a number. One that is merely
    // switched on, without times, gets no row; with one time given, the other side is left open.
    if (maintenance.IsObject() && (maintenance["startAt"].IsNumber() || maintenance["endAt"].IsNumber())) {
        all.push_back({"maintenance", MomentOf(maintenance["startAt"]).value_or(0),
                       MomentOf(maintenance["endAt"]).value_or(INT64_MAX)});
    }
    const Json mails = services.documents.Find(Path("global_mails"), {.limit = kMostFound});
    for (const Json& mail : mails.Items()) {
        const Json& fields = mail["fields"];
        std::string what = "mail " + mail["id"].AsText("");
        if (fields["server"].IsNumber()) what += Format(" (s{0})", fields["server"].AsInt64());
        // Unlike the items of AddWindows, a mail with neither time is kept: its span runs from 0
        // to INT64_MAX, so it is marked on every day of the calendar.
        all.push_back(
            {what, MomentOf(fields["startAt"]).value_or(0), MomentOf(fields["expireAt"]).value_or(INT64_MAX)});
    }
    return all;
}

// Draws one flat run of elements: an empty corner and 28 day heads, then for each item a label and
// 28 cells. No element wraps a row, so a row is known by its 29 entries alone, and one more or
// fewer would shift everything after it.
std::string Calendar(const Console::Visit& visit, const Services& services) {
    const int64_t today = DayStart(visit.now);
    std::string html = "<div class=\"calendar\" id=\"calendar\"><div></div>";
    for (int day = 0; day < kCalendarDays; ++day) {
        // The column's start is midnight in UTC+9, which is 15:00 UTC of the day before. Adding
        // the nine hours back makes the date print as the game's day; without it each head would
        // show the previous date.
        const DateTime shown = DateTime::FromUnixMs(today + day * kDayMs + kDayOffsetMs);
        html += Format("<div class=\"day{0}\">{1}</div>", day == 0 ? " today" : "", shown.ToString("M/d"));
    }
    const std::vector<Scheduled> items = Schedule(services);
    // Set only by items that are drawn, so the line about an empty schedule also appears when
    // windows exist but all lie outside these 28 days.
    bool any = false;
    for (const Scheduled& item : items) {
        // Since the end is exclusive, an item that ended exactly at today's midnight is dropped,
        // and so is one that begins exactly when the last column ends.
        if (item.until <= today || item.from >= today + kCalendarDays * kDayMs) continue;
        any = true;
        html += "<div title=\"" + Escape(item.what) + "\">" + Escape(item.what) + "</div>";
        for (int day = 0; day < kCalendarDays; ++day) {
            const int64_t from = today + day * kDayMs;
            // A day is marked if the window touches any part of it. One from 23:30 to 00:30 marks
            // two days; one that ends exactly at midnight leaves the next day blank.
            const bool on = item.from < from + kDayMs && item.until > from;
            html += on ? "<div class=\"on\"></div>" : "<div></div>";
        }
    }
    html += "</div>";
    if (!any) html += "<p class=\"dim\">" + Escape(Text(visit, "Nothing is scheduled.")) + "</p>";
    return html;
}

// Null is written as the word, so that an unset value does not leave an empty box. The dump is
// escaped because stored texts may hold characters that a pre element would still read as markup.
std::string ValueBlock(const Json& value) {
    return "<pre>" + Escape(value.IsNull() ? "null" : value.DumpPretty()) + "</pre>";
}

/// The uids that a search names: one by uid, those of a nickname, and the members of a guild.
std::vector<std::string> FindPlayers(const Services& services, const std::string& wanted) {
    // The order of finding is the order shown: the exact uid, the holder of the claimed name,
    // profiles with that very nickname, then guild members.
    std::vector<std::string> found;
    // Several lookups can reach the same player, so repeats are dropped here and the first place
    // is kept. Empty ids are dropped too, which lets callers pass the fallback of a missing field
    // without testing it.
    const auto add = [&found](std::string cid) {
        if (!cid.empty() && std::ranges::find(found, cid) == found.end()) found.push_back(std::move(cid));
    };
    const Path profiles("user_profiles");
    // With nothing asked for, the page lists up to 50 profiles in the order in which the store
    // returns them.
    if (wanted.empty()) {
        const Json listed = services.documents.Find(profiles, {.limit = kMostFound});
        for (const Json& profile : listed.Items()) {
            add(profile["id"].AsText(""));
        }
        return found;
    }
    // Asked before the text is joined to a path or looked up as an account; the short circuit
    // below skips both lookups for a text that is no plain key.
    const bool plainKey = IsPlainKey(wanted);
    // Either record is enough: an account without a profile is found by its uid, and so is a
    // profile without an account.
    if (plainKey &&
        (!services.accounts.Summary(wanted).IsNull() || !services.documents.Get(profiles / wanted).IsNull())) {
        add(wanted);
    }
    // Longer than any name: it names nobody, and the indexes compare no text so long.
    if (wanted.size() > kMostSearchBytes) return found;
    // A claimed name, however it is written, where it makes a key at all (a control character does not).
    const std::string claimKey = LookAlikeKey(wanted);
    // CheckKey reports by throwing. Catching the refusal here means that a text which makes no key
    // merely has no claimed name, and the search goes on with the nickname and guild lookups
    // instead of failing the page.
    const bool claimable = [&claimKey] {
        try {
            Path::CheckKey(claimKey);
            return true;
        } catch (const Refusal&) {
            return false;
        }
    }();
    // The node under nicknames holds the owner's id as text. An unclaimed name gives the empty
    // fallback, which add ignores.
    if (claimable) add(services.tree.Read(Path("nicknames") / claimKey).AsText(""));
    // This compares the nickname exactly as typed, beside the look-alike match above, and can
    // return several profiles with the same name.
    const Json byName = services.documents.Find(
        profiles, {.filters = {{"nickname", Query::Comparison::Equal, Json(wanted)}}, .limit = kMostFound});
    for (const Json& profile : byName.Items()) add(profile["id"].AsText(""));
    const std::string guildKey = NameSearchKey(wanted);
    // The length is tested again because this key is derived from the text and need not be as
    // long. An empty key names no guild, so the search ends there.
    if (guildKey.empty() || guildKey.size() > kMostSearchBytes) return found;
    // Guilds are kept in two places, at the root and under servers/s2, and both are searched. Each
    // gives at most five guilds of the name with at most 50 members each, so this step adds no
    // more than 500 uids.
    for (const char* scope : {"", "servers/s2/"}) {
        const Path guilds(std::string(scope) + "guilds");
        const Json named = services.documents.Find(
            guilds, {.filters = {{"nameKey", Query::Comparison::Equal, Json(guildKey)}}, .limit = 5});
        for (const Json& guild : named.Items()) {
            const Path members = guilds / guild["id"].AsText("") / "members";
            const Json joined = services.documents.Find(members, {.limit = kMostFound});
            for (const Json& member : joined.Items()) {
                add(member["id"].AsText(""));
            }
        }
    }
    return found;
}

// One line of a board before places are given. BoardTable assigns the place while it draws, since
// it depends on the sorting and on the blocked rows above.
struct BoardRow {
    std::string name;
    double score = 0;
    bool standIn = false;
    bool blocked = false;
};

/// The rows in the order given, or by their scores, the highest first.
std::string BoardTable(const Console::Visit& visit, std::string_view id, std::string_view title,
                       std::vector<BoardRow> rows, bool byScore = true) {
    if (byScore) std::ranges::stable_sort(rows, std::greater<>(), &BoardRow::score);
    // The cut follows the sort, so that merged sources compete for the 50 rows. Blocked rows use
    // up rows here although they get no place.
    if (rows.size() > static_cast<size_t>(kBoardRows)) rows.resize(kBoardRows);
    std::string html = "<h2>" + Escape(title) + "</h2><table id=\"" + Escape(id) + "\">" +
                       Heads(visit, {"Place", "Nickname", "Score"});
    int place = 0;
    for (const BoardRow& row : rows) {
        std::string name = row.name;
        if (row.standIn) name += " (" + std::string(Text(visit, "stand-in")) + ")";
        if (row.blocked) name += " (" + std::string(Text(visit, "Blocked")) + ")";
        // The counter moves on only for rows that are not blocked: with scores 900, 800 (blocked)
        // and 700, the places read 1, a dash and 2. The score has grouped thousands and at most
        // two decimals, so 1234567.5 shows as 1,234,567.5.
        html += "<tr>" + Cell(row.blocked ? "-" : std::to_string(++place)) + Cell(name) +
                Cell(Format("{0:#,0.##}", row.score)) + "</tr>";
    }
    if (rows.empty()) html += "<tr><td colspan=\"3\">" + Escape(Text(visit, "No entries.")) + "</td></tr>";
    return html + "</table>";
}

/// Whether the server checks the keys of an edit against the game's tables, said as it is.
std::string TableKeysNote(const Console::Visit& visit, const Services& services) {
    // GameTableKeys gives null where the tables are missing. The same test decides in the previews
    // whether CheckTuning gets the real keys or an empty set, so this note and the checks agree.
    return "<p class=\"dim\" id=\"table-keys\">" +
           Escape(Text(visit, GameTableKeys(services.resources)
                                  ? "The game's tables are at hand: a row, reward, item, product or material key that "
                                    "they lack is refused."
                                  : "This server has no game tables: keys are checked by their form alone, not by "
                                    "what the game knows.")) +
           "</p>";
}

/// A field of the form as it was sent, so that a refused or previewed edit stays in the form.
std::string Sent(const Console::Visit& visit, const std::string& name) {
    // Looks in the posted form, not in the query that Asked reads. A browser leaves out an
    // unticked checkbox, so that comes back empty, which is also how the checkboxes here are drawn
    // unticked.
    const auto found = visit.form.find(name);
    return found == visit.form.end() ? std::string() : found->second;
}

/// The scheduled attendance and play-time events as the game reads them, an edit's difference, and the form.
std::string AttendanceSection(const Console::Visit& visit, const Services& services) {
    const TuningKeys* keys = GameTableKeys(services.resources);
    // The raw node is kept beside its parsed reading: the table shows what the game makes of it,
    // while the difference below compares the stored JSON itself.
    const Json current = services.tree.Read(Path(kAttendanceEvents));
    std::string html =
        "<h2 id=\"attendance\">" + Escape(Text(visit, "Attendance and play-time events")) + "</h2><p class=\"dim\">" +
        Escape(Text(visit,
                    "On its days an event shows the rows it names, each with its reward row, in place of all the "
                    "shipped rows of its track. The days and the claims stay the track's own: the attendance event "
                    "counts the special attendance's days, and a play-time step keeps its row's minutes.")) +
        "</p>" + TableKeysNote(visit, services) + "<table id=\"attendance-events\">" +
        Heads(visit, {"Event", "From", "Until", "Rows", "Rewards"});
    const AttendanceEventsTuning read = ReadAttendanceEvents(current);
    for (const auto& [what, event] :
         {std::pair{"attendance event", &read.attendance}, std::pair{"play-time event", &read.playTime}}) {
        // An event that is not set still gets a row, so both tracks are always listed. The note
        // spans the four columns after the name.
        if (!*event) {
            html += "<tr>" + Cell(Text(visit, what)) + "<td colspan=\"4\">" + Escape(Text(visit, "Not scheduled.")) +
                    "</td></tr>";
            continue;
        }
        std::vector<std::string> rows, rewards;
        for (const int row : (*event)->rows) rows.push_back(std::to_string(row));
        // Each reward pairs a row with its reward row, as in 11001→7. An empty list of rows means
        // the whole track, and an empty list of rewards means the track's own, so both are spelled
        // out below instead of left blank.
        for (const auto& [row, reward] : (*event)->rewards) rewards.push_back(Format("{0}→{1}", row, reward));
        html += "<tr>" + Cell(Text(visit, what)) + Cell((*event)->startDay) + Cell((*event)->endDay) +
                Cell(rows.empty() ? std::string(Text(visit, "all of the track's")) : Join(rows, ", ")) +
                Cell(rewards.empty() ? std::string(Text(visit, "the track's own")) : Join(rewards, ", ")) + "</tr>";
    }
    html += "</table>";

    // The edit arrives in the query as JSON that was already put together, not as the form's
    // single fields. This block appears only when it is there, while the form underneath is
    // refilled from what was posted.
    if (const auto edit = visit.query.find("attendance-edit"); edit != visit.query.end()) {
        // Text that does not parse is treated as null, so it is compared as if the whole node were
        // taken away.
        const Json edited = Json::Parse(edit->second).value_or(nullptr);
        html += "<h2>" + Escape(Text(visit, "The difference")) + "</h2><div id=\"attendance-difference\">";
        // Problems are listed above the difference and do not hide it. Without the game's tables
        // an empty set of keys is passed, and the keys are then checked by form alone.
        for (const std::string& problem :
             CheckTuning(*TuningNodeOf(kAttendanceEvents), edited, keys ? *keys : TuningKeys{})) {
            html += "<p class=\"notice error\">" + Escape(problem) + "</p>";
        }
        html +=
            edited == current ? "<p>" + Escape(Text(visit, "Nothing changes.")) + "</p>" : DiffHtml(current, edited);
        html += "</div>";
    }
    // The fields are refilled from the posted form, not from the stored events, so a preview or a
    // refusal does not cost the operator the typing. The rewards are plain lines, so the text
    // area's JSON marking is switched off for them.
    const std::string fields =
        Select(Text(visit, "Event"), "event",
               {{"attendance", Text(visit, "Attendance event (special attendance, rows 11001-12000)")},
                {"playTime", Text(visit, "Play-time event (rows 30001-40000)")}},
               Sent(visit, "event")) +
        Input(Text(visit, "First day"), "startDay", Sent(visit, "startDay"), "date") +
        Input(Text(visit, "Last day"), "endDay", Sent(visit, "endDay"), "date") +
        Input(Text(visit, "Rows that run (keys, comma between; empty for all)"), "rows", Sent(visit, "rows")) +
        TextArea(Text(visit, "Rewards, one a line: row key, reward row"), "rewards", Sent(visit, "rewards"), 3, false) +
        Input(Text(visit, "Take it away"), "remove", Sent(visit, "remove"), "checkbox");
    // One form, two buttons: the difference, or the write.
    html += Format(
        "<form class=\"write\" method=\"post\" action=\"/console/live/attendance\" id=\"attendance-form\">"
        "<input type=\"hidden\" name=\"csrf\" value=\"{0}\"><input type=\"hidden\" name=\"back\" value=\"{1}\">{2}"
        "<button type=\"submit\" name=\"action\" value=\"preview\" id=\"attendance-preview\">{3}</button>"
        "<button type=\"submit\" name=\"action\" value=\"save\" id=\"attendance-save\">{4}</button></form>",
        Escape(visit.session ? visit.session->csrf : ""), Escape("/console/live"), fields,
        Escape(Text(visit, "Show the difference")), Escape(Text(visit, "Save")));
    return html;
}

/// The usage or the spend events as the game reads them, and a form for one of them.
std::string EventSection(const Console::Visit& visit, const Services& services, bool usage) {
    // This word is part of the table's id, the form's id and the address the form posts to,
    // /console/live/usage or /console/live/spend. Changing it changes where the write goes.
    const std::string kind = usage ? "usage" : "spend";
    std::string html = "<h2>" + Escape(Text(visit, usage ? "Usage events" : "Spend events")) + "</h2><table id=\"" +
                       kind + "-events\">" + Heads(visit, {"Event id", "Name", "From", "Until", "Tiers"});
    // Draws one event for either kind. The name falls back from the visit's language to English
    // and then to nothing, and a time of zero or less shows as a dash.
    const auto row = [&](const std::string& id, const OrderedMap<std::string, std::string>& name, int64_t from,
                         int64_t until, const std::string& tiers) {
        const std::string* shown = name.Find(visit.language);
        if (!shown) shown = name.Find("en");
        html += "<tr>" + Cell(id) + Cell(shown ? *shown : "") + Cell(from > 0 ? TimeText(from) : "-") +
                Cell(until > 0 ? TimeText(until) : "-") + Cell(tiers) + "</tr>";
    };
    size_t shown = 0;
    if (usage) {
        for (const UsageEventTuning& event : ReadUsageEvents(services.tree.Read(Path("config/usageRewards/events")))) {
            std::string tiers;
            for (const UsageCategoryTuning& cat : event.cats) {
                // Categories and tiers are strung together in one cell. Category c1 counting g2,
                // with 5 of item 2 at a need of 100, reads: c1 (g2): 100→2×5.
                tiers += cat.id + " (" + Join(cat.keys, ", ") + "):";
                for (const UsageTierTuning& tier : cat.tiers) {
                    tiers += Format(" {0}→", tier.need);
                    for (const EventReward& item : tier.items) tiers += Format("{0}×{1} ", item.key, item.count);
                }
            }
            row(event.id, event.name, event.start, event.end, tiers);
            ++shown;
        }
    } else {
        // ReadSpendEvents takes the whole spendRewards node, whereas ReadUsageEvents above takes
        // the events below its node. The two paths are not interchangeable.
        for (const SpendEventTuning& event : ReadSpendEvents(services.tree.Read(Path("config/spendRewards")))) {
            std::string tiers;
            for (const SpendTierTuning& tier : event.tiers) {
                tiers += Format("{0}→", tier.krw);
                for (const auto& [key, count] : tier.items) tiers += Format("{0}×{1} ", key, count);
            }
            row(event.id, event.name, event.start, event.end, tiers);
            ++shown;
        }
    }
    if (shown == 0) html += "<tr><td colspan=\"5\">" + Escape(Text(visit, "No entries.")) + "</td></tr>";
    html += "</table>";

    // This form starts with blank or default fields and does not show a stored event for editing;
    // the table above is where the present values can be read.
    std::string fields = Input(Text(visit, "Event id"), "id") + Input(Text(visit, "Name in English"), "name_en") +
                         Input(Text(visit, "Name in Korean"), "name_ko") +
                         Input(Text(visit, "First day"), "start", "", "date") +
                         Input(Text(visit, "Last day"), "end", "", "date");
    if (usage) {
        // The form has fields for a single category, filled in as c1 and g2. The tiers are lines
        // of plain text, hence the false that turns off the JSON marking.
        fields += Input(Text(visit, "Category id"), "cat", "c1") +
                  Input(Text(visit, "Counters (g2, t1…, comma between)"), "keys", "g2") +
                  Input(Text(visit, "Most counted (0 for none)"), "max", "0", "number") +
                  TextArea(Text(visit, "Tiers, one a line: need, item key, count"), "tiers", "", 3, false);
    } else {
        fields += TextArea(Text(visit, "Tiers, one a line: amount in KRW, item key, count"), "tiers", "", 3, false) +
                  Input(Text(visit, "Shown on the HUD"), "hud", "1", "checkbox");
    }
    fields += Input(Text(visit, "Take it away"), "remove", "", "checkbox");
    return html + WriteForm(visit, "/console/live/" + kind, fields, "Save", kind + "-form");
}

}  // namespace

// Written out by hand instead of through WriteForm, because that puts a session's token into the
// form and there is no session before signing in.
std::string Console::SignInPage(const Visit& visit) const {
    const std::string body = Format(
        "<div class=\"signin\"><form class=\"write\" method=\"post\" action=\"/console/signin\" id=\"signin\">"
        "{0}{1}<button type=\"submit\">{2}</button></form></div>",
        Input(Text(visit, "Name"), "name"), Input(Text(visit, "Secret"), "secret", "", "password"),
        Escape(Text(visit, "Sign in")));
    return Frame(visit, "Sign in", body);
}

// Lists the nodes that have a record in the store, not just the one that answers. By the age of
// its record a node is shown plainly, shown as gone, or removed. The clock's form follows,
// depending on the role and on whether this server has a clock that can be moved.
std::string Console::StatusPage(const Visit& visit) {
    // Stands before the listing, so that whatever it notes for this moment is already in the
    // records read below.
    NoteNode(visit.now);
    std::string body = "<h2>" + Escape(Text(visit, "Nodes")) + "</h2><table id=\"nodes\">" +
                       Heads(visit, {"Node", "Store", "Started", "Last seen", "Requests a second", "Devices connected",
                                     "Players signed in"});
    const Path nodes = Path(kConsoleNode) / "nodes";
    for (const std::string& id : services.tree.ChildKeys(nodes)) {
        const Json node = services.tree.Read(nodes / id);
        const int64_t seen = node["seenAt"].AsInt64();
        // With the page drawn at 12:00, a node seen at 11:58 is listed as it is, one seen at 11:50
        // is marked gone, and one seen at 08:59 is past the three hours and has its record
        // deleted.
        if (seen < visit.now - 60 * kGoneAfterMs) {
            // Long gone: a node that stopped is forgotten after an hour.
            services.tree.Write(nodes / id, nullptr);
            continue;
        }
        std::string name = id;
        if (id == nodeId) name += " (" + std::string(Text(visit, "this node")) + ")";
        if (seen < visit.now - kGoneAfterMs) name += " (" + std::string(Text(visit, "gone")) + ")";
        body += "<tr>" + Cell(name) + Cell(node["store"].AsText("")) + Cell(TimeText(node["startedAt"].AsInt64())) +
                Cell(TimeText(seen)) + Cell(Format("{0:0.0}", node["requestsPerSecond"].AsDouble())) +
                Cell(std::to_string(node["devices"].AsInt64())) + Cell(std::to_string(node["signedIn"].AsInt64())) +
                "</tr>";
    }
    // The time is formatted here to the second, where TimeText stops at the minute, so that a
    // small move of the clock can be seen.
    body += "</table><h2>" + Escape(Text(visit, "Server clock")) + "</h2><p id=\"clock\">" +
            Escape(DateTime::FromUnixMs(visit.now).ToString("yyyy-MM-dd HH:mm:ss")) + " UTC</p>";
    // The roles are compared by order, so this covers every role below Admin. Without a clock
    // object the last branch applies to everyone, whatever the role.
    if (clock && visit.session && visit.session->role < Role::Admin) {
        // The server takes a move of the clock from an admin alone: the others are told so, not offered a form that
        // would only be refused.
        body += "<p class=\"dim\" id=\"clock-admin\">" + Escape(Text(visit, "Only an admin moves the clock.")) + "</p>";
    } else if (clock) {
        body += WriteForm(visit, "/console/clock", Input(Text(visit, "Move the clock on by seconds"), "advance", "60"),
                          "Move on", "clock-form");
    } else {
        body += "<p class=\"dim\">" + Escape(Text(visit, "The clock is the machine's own.")) + "</p>";
    }
    return Frame(visit, "Status", body);
}

// The search is a GET form, so the text stands in the address and the page can be reloaded or
// linked without writing anything.
std::string Console::PlayersPage(const Visit& visit) {
    const std::string wanted = Trim(Asked(visit, "q"));
    std::string body = Format(
        "<form class=\"find\" method=\"get\" action=\"/console/players\" id=\"find\">{0}<button type=\"submit\">{1}"
        "</button></form>",
        Input(Text(visit, "Find by nickname, uid or guild"), "q", wanted), Escape(Text(visit, "Find")));
    const std::vector<std::string> found = FindPlayers(services, wanted);
    if (found.empty()) return Frame(visit, "Players", body + "<p>" + Escape(Text(visit, "No player found.")) + "</p>");

    body += "<table id=\"players\">" + Heads(visit, {"Player", "Nickname", "Power", "Last sign-in", "Blocked"});
    for (const std::string& cid : found) {
        const Json profile = services.documents.Get(Path("user_profiles") / cid);
        // The uid is the part before the first underscore: abc_s2 gives abc. Without an underscore
        // find returns npos, and substr then keeps the whole id.
        const std::string uid = cid.substr(0, cid.find('_'));
        const Json account = services.accounts.Summary(uid);
        // The account and the block hang on the uid, the profile on the full id. Characters that
        // share a uid therefore show the same block, and any value under blocked counts, whatever
        // it holds.
        const bool blocked = !services.tree.Read(Path("blocked") / uid).IsNull();
        body += Format("<tr><td><a href=\"{0}\">{1}</a></td>", Escape(Href("/console/player", {{"uid", cid}})),
                       Escape(cid)) +
                Cell(profile["nickname"].AsText("")) + Cell(Brief(profile["power"])) +
                Cell(TimeText(account["lastSignIn"].AsInt64())) + Cell(blocked ? Text(visit, "Blocked") : "") + "</tr>";
    }
    return Frame(visit, "Players", body + "</table>");
}

// Shows one character. The query's uid holds the full id, from which the uid is cut: profile, save
// and session are read by the full id, while account, block and recovery are read by the uid.
std::string Console::PlayerPage(const Visit& visit) {
    const std::string cid = Asked(visit, "uid");
    // Tested before the value from the address is joined to any path of the store.
    if (!IsPlainKey(cid)) throw Refusal(ErrorCode::NotFound, "no such player");
    const std::string uid = cid.substr(0, cid.find('_'));
    const Json account = services.accounts.Summary(uid);
    const Json profile = services.documents.Get(Path("user_profiles") / cid);
    // One of the two is enough for a page: the rows below fall back to a dash or another source
    // where the other record is missing.
    if (account.IsNull() && profile.IsNull()) throw Refusal(ErrorCode::NotFound, "no such player");

    // What the device's last upload tells: its summary, and the goods and stages among its preferences.
    const std::optional<Json> save = SavedGame::Load(services.tree, cid);
    const Json saveNode = services.tree.Read(Path("saves") / cid);
    // The summary is stored as JSON inside a text, so it is parsed on its own. A missing or broken
    // one becomes null, and the fields read from it then take their fallbacks.
    const Json summary = Json::Parse(saveNode["summary"].AsText("null")).value_or(nullptr);
    // Looks a preference up among the numbers first and the texts second, and gives a dash where
    // there is no save or neither has the key.
    const auto pref = [&](const char* key) {
        if (!save) return std::string("-");
        for (const char* kind : {"intPrefs", "strPrefs"}) {
            if ((*save)[kind].Has(key)) return Brief((*save)[kind][key]);
        }
        return std::string("-");
    };
    std::string body = "<h2>" + Escape(Text(visit, "Summary")) + "</h2><table id=\"summary\">";
    const auto row = [&body, &visit](std::string_view key, const std::string& value) {
        body += "<tr><th>" + Escape(Text(visit, key)) + "</th>" + Cell(value) + "</tr>";
    };
    row("Player", cid);
    // The profile's nickname comes first and the save's is the fallback. For the power below it is
    // the other way round: the uploaded summary wins where it has one.
    row("Nickname", profile["nickname"].AsText(summary["nick"].AsText("-")));
    row("Level", Brief(summary["level"]));
    row("Stage", Format("{0} · {1} {2}", pref("Local_GameStage"), Text(visit, "best"), pref("Local_BestStage")));
    row("Power", Brief(summary.Has("power") ? summary["power"] : profile["power"]));
    row("Goods", Format("{0} {1} · {2} {3}", Text(visit, "gold"), pref("Local_Gold"), Text(visit, "diamonds"),
                        pref("Local_Dia")));
    row("Last sign-in", TimeText(account["lastSignIn"].AsInt64()));
    const Json session = services.tree.Read(Path("sessions") / cid);
    row("Devices", Format("{0} · {1}", Brief(account["devices"]), session["device"].AsText("-")));
    const Json blocked = services.tree.Read(Path("blocked") / uid);
    // The label itself tells the state. A blocked player's row also shows a short form of the
    // stored block.
    row(blocked.IsNull() ? "Not blocked" : "Blocked", blocked.IsNull() ? "" : Brief(blocked));
    body += "</table><h2>" + Escape(Text(visit, "Saves")) + "</h2><table id=\"saves\">" +
            Heads(visit, {"Path", "When", "Level", "Value"});
    // Used for the live save and for the earlier copies alike. The level comes from the summary
    // stored in that very node, so each row tells its own.
    const auto saveRow = [&](const std::string& path, const Json& node) {
        const Json told = Json::Parse(node["summary"].AsText("null")).value_or(nullptr);
        // The rolling copies keep the game's version alone: the save's own version is the live node's and a
        // take-over's archive's.
        std::string version =
            node.Has("sver") ? Format("sver {0}", Brief(node["sver"])) : std::string(Text(visit, "no save version"));
        // The game's version is added only where it is recorded. A node with sver 12 and ver 1.4.0
        // reads: sver 12 · 1.4.0.
        if (const std::string game = node["ver"].AsText(""); !game.empty()) version += " · " + game;
        body += "<tr>" + Cell(path) + Cell(TimeText(node["ts"].AsInt64())) + Cell(Brief(told["level"])) +
                Cell(version) + "</tr>";
    };
    if (saveNode.IsObject()) saveRow("saves/" + cid, saveNode);
    const Json previous = services.tree.Read(Path("saves_prev") / cid);
    for (const JsonMember& earlier : previous.Members()) {
        saveRow("saves_prev/" + cid + "/" + earlier.key, earlier.value);
    }
    body += "</table>";

    const std::string action = "/console/player/";
    body += "<h2>" + Escape(Text(visit, blocked.IsNull() ? "Block" : "Unblock")) + "</h2>";
    // Each form on this page carries this hidden field. It is named uid but holds the full id,
    // with any part after the underscore, so the receiving side knows which character was shown.
    const std::string who = "<input type=\"hidden\" name=\"uid\" value=\"" + Escape(cid) + "\">";
    // Only the form that fits the present state is offered, and the heading above follows the same
    // test on the value read earlier.
    body += blocked.IsNull() ? WriteForm(visit, action + "block", who + Input(Text(visit, "Reason"), "reason"), "Block",
                                         "block-form")
                             : WriteForm(visit, action + "unblock", who + Input(Text(visit, "Reason"), "reason"),
                                         "Unblock", "unblock-form");

    body += "<h2>" + Escape(Text(visit, "Recovery order")) + "</h2>";
    body += WriteForm(visit, action + "recovery",
                      who +
                          Select(Text(visit, "Kind"), "type",
                                 {{"deduct", Text(visit, "deduct")},
                                  {"forgive", Text(visit, "forgive")},
                                  {"grant", Text(visit, "grant")}}) +
                          Input(Text(visit, "Incident"), "incident") + Input(Text(visit, "Item"), "item", "g2") +
                          Input(Text(visit, "Amount"), "amount", "0", "number") +
                          Input(Text(visit, "Text in English"), "en") + Input(Text(visit, "Text in Korean"), "ko"),
                      "Send the order", "recovery-form");
    // Read by uid, not by the full id, so characters that share a uid show the same orders here.
    const Json recovery = services.tree.Read(Path("recovery") / uid);
    if (!recovery.IsNull()) body += ValueBlock(recovery);

    body += "<h2>" + Escape(Text(visit, "Mail to this player")) + "</h2>";
    body += WriteForm(
        visit, action + "mail",
        who + Input(Text(visit, "Title in English"), "title_en") + Input(Text(visit, "Title in Korean"), "title_ko") +
            Input(Text(visit, "Item key"), "item", "2") + Input(Text(visit, "Count"), "count", "0", "number"),
        "Send", "mail-form");
    return Frame(visit, "Player", body);
}

// Puts the live settings on one page, each with a form that posts to its own address below
// /console/live/. Settings kept in one node are mostly filled in from the store; forms that add
// something, such as coupons, mails and notices, start from defaults.
std::string Console::LivePage(const Visit& visit) {
    std::string body =
        "<h2>" + Escape(Text(visit, "Calendar of the coming weeks")) + "</h2>" + Calendar(visit, services);
    const std::string action = "/console/live/";

    body += "<h2>" + Escape(Text(visit, "Hot time")) + "</h2>";
    const Json hotTime = services.tree.Read(Path("config/hotTimeExtra"));
    // The days and the all-day mark are filled in from the stored node, while the windows start
    // empty. The node is printed in full below the form, so the present windows can be read there.
    body += WriteForm(visit, action + "hottime",
                      Input(Text(visit, "First day"), "startDay", hotTime["startDay"].AsText(""), "date") +
                          Input(Text(visit, "Last day"), "endDay", hotTime["endDay"].AsText(""), "date") +
                          Input(Text(visit, "All day"), "allDay", hotTime["allDay"].AsBool() ? "1" : "", "checkbox") +
                          Input(Text(visit, "Windows (HH:MM-HH:MM, comma between)"), "windows"),
                      "Schedule", "hottime-form");
    if (!hotTime.IsNull()) body += ValueBlock(hotTime);

    body += EventSection(visit, services, true) + EventSection(visit, services, false);
    body += AttendanceSection(visit, services);

    body += "<h2>" + Escape(Text(visit, "Coupons")) + "</h2>";
    body += WriteForm(visit, action + "coupon",
                      Input(Text(visit, "Code"), "code") + Input(Text(visit, "Item key"), "item", "2") +
                          Input(Text(visit, "Count"), "count", "100", "number") +
                          Input(Text(visit, "Limit of redemptions (0 for none)"), "limit", "0", "number") +
                          Input(Text(visit, "First day"), "start", "", "date") +
                          Input(Text(visit, "Last day"), "end", "", "date"),
                      "Create", "coupon-form");
    body += "<table id=\"coupons\">" + Heads(visit, {"Code", "Value", "Redemptions"});
    const Json coupons = services.tree.Read(Path("coupons"));
    for (const JsonMember& coupon : coupons.Members()) {
        // The count is a node of its own, separate from the coupon and from the list of who
        // redeemed it, and costs one read for each coupon listed.
        const int64_t uses = services.tree.Read(Path("coupon_uses") / coupon.key).AsInt64();
        body +=
            "<tr>" + Cell(coupon.key) + Cell(Brief(coupon.value, 120)) +
            Format("<td><a href=\"{0}\">{1}</a></td>", Escape(Href("/console/coupon", {{"code", coupon.key}})), uses) +
            "</tr>";
    }
    body += "</table>";

    body += "<h2>" + Escape(Text(visit, "Server mail")) + "</h2>";
    // The empty choice stands for everyone and comes first; the others send the server's number.
    body += WriteForm(
        visit, action + "mail",
        Select(Text(visit, "To"), "server",
               {{"", Text(visit, "everyone")}, {"1", Text(visit, "server 1")}, {"2", Text(visit, "server 2")}}) +
            Input(Text(visit, "Title in English"), "title_en") + Input(Text(visit, "Title in Korean"), "title_ko") +
            Input(Text(visit, "Item key"), "item", "2") + Input(Text(visit, "Count"), "count", "100", "number") +
            Input(Text(visit, "First day"), "start", "", "date") + Input(Text(visit, "Last day"), "end", "", "date"),
        "Send", "globalmail-form");

    body += "<h2>" + Escape(Text(visit, "Web notices")) + "</h2>";
    body += WriteForm(visit, action + "notice",
                      Input(Text(visit, "Notice id"), "id") + Input(Text(visit, "Title in English"), "title_en") +
                          Input(Text(visit, "Title in Korean"), "title_ko") +
                          Input(Text(visit, "Body in English"), "body_en") +
                          Input(Text(visit, "Body in Korean"), "body_ko"),
                      "Post", "notice-form");

    // Read once for two forms: the lowest version of the forced update lies in this same node,
    // although it posts to an address of its own.
    const Json maintenance = services.tree.Read(Path("maintenance"));
    body += "<h2>" + Escape(Text(visit, "Maintenance")) + "</h2>";
    body += WriteForm(
        visit, action + "maintenance",
        Input(Text(visit, "Active"), "active", maintenance["active"].AsBool() ? "1" : "", "checkbox") +
            Input(Text(visit, "Stop the battle"), "kick", maintenance["kick"].AsBool() ? "1" : "", "checkbox") +
            Input(Text(visit, "Message in English"), "en", maintenance["message"]["en"].AsText("")) +
            Input(Text(visit, "Message in Korean"), "ko", maintenance["message"]["ko"].AsText("")),
        "Save", "maintenance-form");
    body += "<h2>" + Escape(Text(visit, "Forced update")) + "</h2>";
    body += WriteForm(visit, action + "gate",
                      Input(Text(visit, "Lowest version"), "minVersion", maintenance["minVersion"].AsText("")), "Save",
                      "gate-form");

    const Json second = services.tree.Read(Path("config/servers/s2"));
    body += "<h2>" + Escape(Text(visit, "The second server")) + "</h2>";
    body += WriteForm(visit, action + "server2",
                      Input(Text(visit, "Open"), "open", second["open"].AsBool() ? "1" : "", "checkbox") +
                          Input(Text(visit, "Lowest version"), "minVersion", second["minVersion"].AsText("")),
                      "Save", "server2-form");

    body += "<h2>" + Escape(Text(visit, "Event popups")) + "</h2>";
    body += WriteForm(visit, action + "popups",
                      TextArea("event_popups", "value", services.tree.Read(Path("event_popups")).DumpPretty(), 6),
                      "Save", "popups-form");
    body += "<p class=\"dim\">" + Escape(Text(visit, "Events")) + ": ";
    // These lead to the raw editor. A path has to be exactly that of a tuning node, because
    // TuningPage shows its list for any other.
    for (const char* path : {kAttendanceEvents, "config/usageRewards", "config/spendRewards", "config/debtRewards",
                             "config/coinBoost", "config/mileageEvent", "config/shellEvent", "config/firstDays"}) {
        body += Format("<a href=\"{0}\">{1}</a> ", Escape(Href("/console/tuning", {{"path", path}})), path);
    }
    return Frame(visit, "Live operations", body + "</p>");
}

// Shows a coupon, its count and its newest redemptions, each linked to the character that took it.
std::string Console::CouponPage(const Visit& visit) {
    const std::string code = Asked(visit, "code");
    if (!IsPlainKey(code)) throw Refusal(ErrorCode::NotFound, "no such coupon");
    const Json coupon = services.tree.Read(Path("coupons") / code);
    const Json redeemed = services.tree.Read(Path("coupon_redemptions") / code);
    // A coupon that was removed can still be looked at while redemptions of it remain; only when
    // both are missing is it not found.
    if (coupon.IsNull() && redeemed.IsNull()) throw Refusal(ErrorCode::NotFound, "no such coupon");

    // One redemption, flattened from the store's node so that it can be sorted by time.
    struct Redemption {
        int64_t at = 0;
        std::string uid;
        std::string cid;
    };
    std::vector<Redemption> all;
    for (const JsonMember& one : redeemed.Members()) {
        // The entries are keyed by uid, so an account appears at most once. Where no character was
        // recorded, the uid stands in for it in the link and the profile lookup.
        all.push_back({one.value["at"].AsInt64(), one.key, one.value["cid"].AsText(one.key)});
    }
    // Newest first, and sorted before the cut, so that the 200 rows shown are the latest.
    std::ranges::sort(all, std::greater<>(), &Redemption::at);
    // The total is the stored counter, not the length of the list, and is read separately from it.
    const int64_t uses = services.tree.Read(Path("coupon_uses") / code).AsInt64();
    std::string body =
        Format("<p><code>{0}</code> · {1} {2}</p>", Escape(code), Escape(Text(visit, "Redemptions")), uses) +
        ValueBlock(coupon) + "<table id=\"redemptions\">" + Heads(visit, {"When", "Player", "Character"});
    // Profiles are read only for the rows that are shown, so a widely used coupon costs at most
    // 200 of these reads.
    for (size_t i = 0; i < all.size() && i < kHistoryShown; ++i) {
        const Redemption& one = all[i];
        const Json profile = services.documents.Get(Path("user_profiles") / one.cid);
        std::string who = one.cid;
        if (const std::string name = profile["nickname"].AsText(""); !name.empty()) who += " · " + name;
        body += "<tr>" + Cell(TimeText(one.at)) + Cell(one.uid) +
                Format("<td><a href=\"{0}\">{1}</a></td>", Escape(Href("/console/player", {{"uid", one.cid}})),
                       Escape(who)) +
                "</tr>";
    }
    if (all.empty()) body += "<tr><td colspan=\"3\">" + Escape(Text(visit, "No entries.")) + "</td></tr>";
    if (all.size() > kHistoryShown) {
        // Counts what the list holds beyond the limit: 250 redemptions show 200 rows and a last
        // line with 50.
        body += Format("<tr><td colspan=\"3\" class=\"dim\">{0} {1}</td></tr>", all.size() - kHistoryShown,
                       Escape(Text(visit, "more")));
    }
    return Frame(visit, "Coupon", body + "</table>");
}

// Has two faces: without an exact node path it lists the tuning nodes, and with one it shows that
// node's editor, with the difference above the form when an edit came along.
std::string Console::TuningPage(const Visit& visit) {
    const std::string chosen = Asked(visit, "path");
    const TuningNode* node = chosen.empty() ? nullptr : TuningNodeOf(chosen);
    // The path must match in full. A missing path, an unknown one, or one for which TuningNodeOf
    // answers with a node of another path all lead to the list.
    if (!node || node->path != chosen) {
        std::string body =
            TableKeysNote(visit, services) + "<table id=\"tuning\">" + Heads(visit, {"Path", "What it tunes", "Value"});
        for (const TuningNode& each : TuningNodes()) {
            const Json value = services.tree.Read(Path(each.path));
            body += Format("<tr><td><a href=\"{0}\">{1}</a></td>",
                           Escape(Href("/console/tuning", {{"path", std::string(each.path)}})), Escape(each.path)) +
                    Cell(visit.language == "ko" ? each.tunesKorean : each.tunesEnglish) +
                    Cell(value.IsNull() ? std::string(Text(visit, "unset")) : Brief(value)) + "</tr>";
        }
        return Frame(visit, "Tuning", body + "</table>");
    }

    const Json current = services.tree.Read(Path(node->path));
    // An edit in the query takes precedence over the stored value, so the operator's text survives
    // a preview. The test is for its presence, because an emptied box is an edit too and must not
    // bring the stored value back.
    const std::string shown =
        visit.query.contains("edit") ? Asked(visit, "edit") : (current.IsNull() ? "" : current.DumpPretty());
    std::string body = Format("<p><code>{0}</code> · {1}</p>", Escape(node->path),
                              Escape(visit.language == "ko" ? node->tunesKorean : node->tunesEnglish)) +
                       TableKeysNote(visit, services);
    if (visit.query.contains("edit")) {
        std::string error;
        // A blank box means null, which is the node taken away, and is no error. Only text that
        // fails to parse leaves the optional empty, with the reason in error.
        const std::optional<Json> edited = IsBlank(shown) ? Json() : Json::Parse(shown, &error);
        body += "<h2>" + Escape(Text(visit, "The difference")) + "</h2><div id=\"difference\">";
        if (!edited) {
            body += "<p class=\"notice error\">" + Escape("not JSON: " + error) + "</p>";
        } else {
            const TuningKeys* keys = GameTableKeys(services.resources);
            // The checks run on the parsed value, and their findings are shown together with the
            // difference, so the operator sees both at once.
            const std::vector<std::string> problems = CheckTuning(*node, *edited, keys ? *keys : TuningKeys{});
            for (const std::string& problem : problems) body += "<p class=\"notice error\">" + Escape(problem) + "</p>";
            // Values are compared, not texts: changing only the spacing or indentation counts as
            // no change, and so does a blank box for a node that is unset.
            body += *edited == current ? "<p>" + Escape(Text(visit, "Nothing changes.")) + "</p>"
                                       : DiffHtml(current, *edited);
        }
        body += "</div>";
    }
    const std::string fields = "<input type=\"hidden\" name=\"path\" value=\"" + Escape(node->path) + "\">" +
                               TextArea(Text(visit, "Value"), "value", shown, 16);
    // One form, two buttons: the difference, or the write.
    body += Format(
        "<form class=\"write\" method=\"post\" action=\"/console/tuning\" id=\"tuning-form\">"
        "<input type=\"hidden\" name=\"csrf\" value=\"{0}\"><input type=\"hidden\" name=\"back\" value=\"{1}\">{2}"
        "<button type=\"submit\" name=\"action\" value=\"preview\" id=\"preview\">{3}</button>"
        "<button type=\"submit\" name=\"action\" value=\"save\" id=\"save\">{4}</button></form>",
        Escape(visit.session->csrf), Escape(Href("/console/tuning", {{"path", std::string(node->path)}})), fields,
        Escape(Text(visit, "Show the difference")), Escape(Text(visit, "Save")));
    return Frame(visit, "Tuning", body);
}

std::string Console::BoardsPage(const Visit& visit) {
    // Each board as players see it: the stand-ins among the players by score, a blocked player marked and given no
    // place.
    const auto blocked = [this](const std::string& cid) {
        // Blocks are kept by uid, so the part from the first underscore on is cut off before the
        // lookup.
        return !services.tree.Read(Path("blocked") / cid.substr(0, cid.find('_'))).IsNull();
    };
    const auto scored = [&](const Json& entries, const char* nameField, const char* scoreField, bool standIns) {
        std::vector<BoardRow> rows;
        for (const Json& entry : entries.Items()) {
            const std::string cid = entry["id"].AsText("");
            const Json& fields = entry["fields"];
            rows.push_back(
                {fields[nameField].AsText(cid), fields[scoreField].AsDouble(), standIns, !standIns && blocked(cid)});
        }
        return rows;
    };
    // Shared by the arena, the rankings and the mini-games, which all keep their points in score.
    // The descending order matters together with the limit: it makes the 50 fetched rows the
    // highest ones.
    const backend::Query top{.orderBy = "score", .descending = true, .limit = kBoardRows};
    std::string body;
    for (const int server : {1, 2}) {
        std::vector<BoardRow> rows =
            scored(services.documents.Find(arena::ArenaScores(server, visit.now), top), "nickname", "score", false);
        if (server == 1) {
            const std::vector<BoardRow> standIns =
                scored(services.documents.Find(Path("arena_npcs"), top), "nickname", "score", true);
            rows.insert(rows.end(), standIns.begin(), standIns.end());
        }
        body +=
            BoardTable(visit, Format("arena-{0}", server),
                       Format("{0} · {1}", Text(visit, "Arena"), Text(visit, server == 1 ? "server 1" : "server 2")),
                       std::move(rows));
    }
    // The name of the quarter is part of the board's key, as in world_POWER_ followed by it, so a
    // new quarter reads a different board. These rankings are read for server 1.
    const std::string quarter = arena::QuarterSeason(visit.now);
    for (const auto& [board, title] : {std::pair{"POWER", "Power"}, {"STAGE", "Stage"}, {"LEVEL", "Level"}}) {
        const Json entries = services.documents.Find(arena::Scores(1, Format("world_{0}_{1}", board, quarter)), top);
        body += BoardTable(visit, Format("world-{0}", ToLower(board)),
                           Format("{0} · {1}", Text(visit, "Rankings"), Text(visit, title)),
                           scored(entries, "nickname", "score", false));
    }

    // The guilds of this week that dealt damage, in the boss's order (stages cleared, then damage), each with the
    // damage dealt: the order's key packs the week into it, and is no score to read.
    std::vector<BoardRow> guilds;
    const std::int64_t week = GuildCalendar::KstWeek(GuildCalendar::KstDay(visit.now));
    const Json bosses =
        services.documents.Find(Path("guilds"), {.orderBy = "bossRank", .descending = true, .limit = 20});
    for (const Json& guild : bosses.Items()) {
        const Json& fields = guild["fields"];
        // Guilds whose last boss fight was in another week keep their old figures in the store, so
        // they are left out here by the week's number. The limit of 20 applies before this test,
        // so fewer may remain.
        if (!fields["bossWeek"].IsNumber() || fields["bossWeek"].AsInt64() != week) continue;
        const double damage = fields["bossDmg"].IsNumber() ? fields["bossDmg"].AsDouble() : 0;
        if (damage > 0) guilds.push_back({fields["name"].AsText(guild["id"].AsText("")), damage, false, false});
    }
    // The false keeps the order of the query. A guild with more stages cleared but less damage
    // must stay above one with more damage, and sorting by the number shown would turn them round.
    body += BoardTable(visit, "guild-boss", Text(visit, "Guild boss"), std::move(guilds), false);

    std::vector<BoardRow> rift;
    // Gathers the rows from all slots of both nodes into one board. Rows are not joined by player,
    // so someone listed in several slots can appear several times.
    for (const char* node : {"crystalRankWeek", "crystalRankDow"}) {
        const Json slots = services.tree.Read(Path(node));
        for (const JsonMember& slot : slots.Members()) {
            for (const Json& row : slot.value["rows"].Items()) {
                const std::string cid = row["u"].AsText("");
                rift.push_back({row["n"].AsText(cid), row["s"].AsDouble(), false, blocked(cid)});
            }
        }
    }
    body += BoardTable(visit, "rift", Text(visit, "Rift"), std::move(rift));

    // The boards follow the configuration: one for each game of the event it names, and none where
    // it lists no games.
    const MiniGameEvent::Config event = minigames::ReadConfig(services);
    for (const auto& [game, unused] : event.games) {
        const Json entries = services.documents.Find(minigames::EventBoard(event.eventId, game), top);
        body += BoardTable(visit, "minigame-" + game, Format("{0} · {1}", Text(visit, "Mini-games"), game),
                           scored(entries, "nickname", "score", false));
    }
    return Frame(visit, "Boards", body);
}

// Lists the latest changes, at most 200, each with its difference and either a button to undo it
// or the reason why there is none.
std::string Console::HistoryPage(const Visit& visit) {
    const std::vector<HistoryEntry> entries = RecentHistory(services, kHistoryShown);
    if (entries.empty()) return Frame(visit, "History", "<p>" + Escape(Text(visit, "No changes yet.")) + "</p>");
    std::string body = "<table id=\"history\">" + Heads(visit, {"When", "Who", "What", "The difference", ""});
    for (const HistoryEntry& entry : entries) {
        // The prefix tells which store the path belongs to, db/ for the tree and docs/ for the
        // documents. A fixed entry shows its path as recorded, without a prefix.
        std::string what =
            PathHtml(entry.fixed ? entry.path : (entry.area == Area::Tree ? "db/" : "docs/") + entry.path);
        // The path is markup by now, so the note is escaped by itself before it is added; escaping
        // the sum would spoil the breaks in the path.
        if (!entry.note.empty()) what += Escape(" · " + std::string(Text(visit, entry.note)));
        std::string undo;
        // The order of the tests matters: an entry that can never be undone says so first, then
        // one already undone. Only what is left gets a button, and only for Operator and above;
        // for others the cell stays empty.
        if (entry.fixed) {
            undo = "<span class=\"dim\">" + Escape(Text(visit, "cannot be undone")) + "</span>";
        } else if (!entry.undoneBy.empty()) {
            undo = "<span class=\"dim\">" + Escape(Text(visit, "undone")) + "</span>";
        } else if (visit.session && visit.session->role >= Role::Operator) {
            undo = WriteForm(visit, "/console/history/undo",
                             "<input type=\"hidden\" name=\"id\" value=\"" + Escape(entry.id) + "\">", "Undo",
                             "undo-" + entry.id);
        }
        // The path, the difference and the undo form are already HTML and go straight into their
        // cells, while the time and the name go through Cell to be escaped.
        body += Format("<tr data-id=\"{0}\">", Escape(entry.id)) + Cell(TimeText(entry.at)) + Cell(entry.who) + "<td>" +
                what + "</td><td>" + DiffHtml(entry.before, entry.after) + "</td><td>" + undo + "</td></tr>";
    }
    return Frame(visit, "History", body + "</table>");
}

}  // namespace vorlane::backend
