// The console's writes. Each runs with the caller's rights checked, checks what it is given, and writes through
// WriteRecorded, so that the history holds it and one undo puts it back.

#include <algorithm>

#include "backend/console/Console.h"
#include "backend/console/History.h"
#include "backend/console/TableKeys.h"
#include "backend/functions/SavedGame.h"
#include "backend/protocol/Values.h"
#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

// The LL suffix makes the whole product 64-bit. kMailLifeMs builds on it and comes to
// 2,592,000,000 ms, more than a 32-bit int holds.
constexpr int64_t kDayMs = 24LL * 3600 * 1000;
/// The game's days begin at midnight in UTC+9.
constexpr int64_t kDayOffsetMs = 9LL * 3600 * 1000;
// Personal mail always lasts this long; a server mail does so only when the form names no last
// day.
constexpr int64_t kMailLifeMs = 30 * kDayMs;
// Counted in bytes, not characters: a Korean syllable takes three bytes in UTF-8, so a Korean text
// may run to about 666 of them.
constexpr size_t kMostTextBytes = 2000;
constexpr int64_t kMostCount = 1'000'000'000;
// A thousand times this is 1e12, well inside int64_t, so the cast from double to milliseconds in
// MoveClock cannot overflow.
constexpr double kMostAdvanceSeconds = 1e9;

// A field that was not sent and one that holds only blanks both come out as an empty string, so no
// caller can tell them apart.
std::string Field(const Console::Visit& visit, const std::string& name) {
    const auto found = visit.form.find(name);
    return found == visit.form.end() ? std::string() : Trim(found->second);
}

// A browser leaves an unticked checkbox out of the form altogether, so the tick is read from there
// being a value. What the value says does not matter.
bool Checked(const Console::Visit& visit, const std::string& name) {
    return !Field(visit, name).empty();
}

// With needed left false an empty text is returned as it is, and the caller gives it a meaning:
// "gate" takes it as clearing the version, Languages as a language to leave out.
std::string Text(const Console::Visit& visit, const std::string& name, bool needed = false) {
    std::string text = Field(visit, name);
    if (needed && text.empty()) throw Refusal::Invalid(name + " is needed");
    if (text.size() > kMostTextBytes) throw Refusal::Invalid(name + " is too long");
    return text;
}

// An empty field counts as 0, the same as a typed 0. A caller that must have an amount therefore
// tests for 0 itself, as the coupon does, while others read 0 as "no limit".
int64_t Count(const Console::Visit& visit, const std::string& name) {
    const std::string text = Field(visit, name);
    if (text.empty()) return 0;
    const std::optional<int64_t> count = ParseInt64(text);
    if (!count || *count < 0 || *count > kMostCount) {
        throw Refusal::Invalid(Format("{0} is a whole number from 0 to {1}", name, kMostCount));
    }
    return *count;
}

// Most callers put the result into a Path as one segment, so it has to pass the key test before it
// gets there.
std::string Key(const Console::Visit& visit, const std::string& name) {
    std::string key = Field(visit, name);
    if (!IsPlainKey(key)) throw Refusal::Invalid(name + " is 1 to 64 letters, digits, '_' or '-'");
    return key;
}

/// The item of a coupon or a mail: a key of the game's tables where the server has them, else one of the right form.
std::string ItemKey(const Console::Visit& visit, const Services& services) {
    std::string key = Key(visit, "item");
    const std::optional<int> whole = ParseInt(key);
    if (!whole || *whole < 1) throw Refusal::Invalid("item is the key of an item, a whole number of 1 or more");
    // Without tables the pointer is null and the form check above is all that is done; with them
    // the item must also be one that can be granted.
    const TuningKeys* keys = GameTableKeys(services.resources);
    if (keys && !keys->grantable(*whole))
        throw Refusal::Invalid(Format("item: {0} is no item that the game can grant", key));
    // The text is returned, not the parsed number: the coupon uses it as a member name in its
    // items. RewardList, by contrast, writes its keys as numbers.
    return key;
}

/// The start of a local day given as "2026-03-04", in Unix milliseconds; none for an empty field.
std::optional<int64_t> DayOf(const Console::Visit& visit, const std::string& name) {
    const std::string text = Field(visit, name);
    if (text.empty()) return std::nullopt;
    const std::optional<DateTime> day = DateTime::ParseExact(text, "yyyy-MM-dd");
    if (!day) throw Refusal::Invalid(name + " is a day, as 2026-03-04");
    // The day is read as midnight UTC and then moved back nine hours, since UTC+9 reaches its
    // midnight earlier. "2026-03-04" is 1,772,582,400,000 as UTC and comes out as
    // 1,772,550,000,000, which is 15:00 UTC on 3 March.
    return day->Date().WithKind(DateTimeKind::Utc).ToUnixMs() - kDayOffsetMs;
}

/// "12:00-14:00, 20:00-21:00" as minutes of the day.
Json Windows(const std::string& text) {
    // The example above gives [[720, 840], [1200, 1260]]. An empty text gives an empty array,
    // which ActOnLive then leaves out of the value.
    Json windows = Json::Array();
    for (const std::string& part : Split(text, ',', EmptyParts::Skip)) {
        const std::vector<std::string> ends = Split(Trim(part), '-');
        const auto minute = [](const std::string& time) -> std::optional<int> {
            const std::vector<std::string> clock = Split(Trim(time), ':');
            if (clock.size() != 2) return std::nullopt;
            const std::optional<int> hours = ParseInt(clock[0]);
            const std::optional<int> minutes = ParseInt(clock[1]);
            // Hour 24 is let through so that a window can run to the end of the day: "22:00-24:00"
            // becomes [1320, 1440].
            if (!hours || !minutes || *hours < 0 || *hours > 24 || *minutes < 0 || *minutes > 59) return std::nullopt;
            return *hours * 60 + *minutes;
        };
        // The size is tested before either end is indexed. A part with no dash, or with more than
        // one, leaves both ends empty and is refused below.
        const std::optional<int> from = ends.size() == 2 ? minute(ends[0]) : std::nullopt;
        const std::optional<int> until = ends.size() == 2 ? minute(ends[1]) : std::nullopt;
        if (!from || !until) throw Refusal::Invalid("a window is HH:MM-HH:MM, as 12:00-14:00");
        windows.Push(Json::Array({*from, *until}));
    }
    return windows;
}

/// A code that players type: 6 to 24 letters and digits, as the coupon's function takes.
std::string CouponCode(const Console::Visit& visit) {
    std::string code = Field(visit, "code");
    // The ranges are spelled out in ASCII, so the answer does not hang on the locale and the bytes
    // of a Korean letter fail. Case is kept as typed.
    const bool fits = code.size() >= 6 && code.size() <= 24 && std::ranges::all_of(code, [](char c) {
                          return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
                      });
    if (!fits) throw Refusal::Invalid("a code is 6 to 24 letters and digits");
    return code;
}

// A language without text is left out, not stored as an empty string. Callers can thus ask
// Has("en") to demand English, and the result may be an empty object when neither field is filled.
Json Languages(const Console::Visit& visit, const std::string& english, const std::string& korean) {
    Json texts = Json::Object();
    if (const std::string text = Text(visit, english); !text.empty()) texts.Set("en", text);
    if (const std::string text = Text(visit, korean); !text.empty()) texts.Set("ko", text);
    return texts;
}

// The time keeps ids of one prefix roughly in order of creation, and the random tail keeps apart
// two that are made in the same millisecond.
std::string NewId(const std::string& prefix, int64_t now) {
    return prefix + std::to_string(now) + "_" + SecureRandom::Hex(3);
}

/// The last moment of a local day given as "2026-03-04", which the events count as theirs; none for an empty field.
std::optional<int64_t> DayEndOf(const Console::Visit& visit, const std::string& name) {
    const std::optional<int64_t> day = DayOf(visit, name);
    if (!day) return std::nullopt;
    // This end is inclusive: "2026-03-04" gives 1,772,636,399,999. Coupons and server mails
    // instead store the first moment after their last day, 1,772,636,400,000, so the two forms
    // must not be mixed.
    return *day + kDayMs - 1;
}

/// An event's tiers, one a line: its need (or amount), then pairs of item key and count, as "100 2 50".
struct TierLine {
    // A usage event stores this as "need", a spend event as "krw".
    int64_t need = 0;
    // Pairs of item key and count in the order typed. Unlike the item from ItemKey, these keys are
    // not looked up in the game's tables while the line is parsed.
    std::vector<std::pair<int64_t, int64_t>> items;
};
std::vector<TierLine> TierLines(const Console::Visit& visit, const std::string& name, std::string_view what) {
    std::vector<TierLine> tiers;
    // The raw form value is taken instead of Field, so the size limit counts the blanks around the
    // text too; each line is trimmed on its own below.
    const auto found = visit.form.find(name);
    const std::string text = found == visit.form.end() ? std::string() : found->second;
    if (text.size() > kMostTextBytes) throw Refusal::Invalid(name + " is too long");
    for (std::string line : Split(text, '\n', EmptyParts::Skip)) {
        // The loop holds its own copy of the line, so it can be edited here. "100, 2, 50" then
        // reads the same as "100 2 50".
        std::ranges::replace(line, ',', ' ');
        // A textarea sends its line breaks as CRLF, so a line that looks blank may still hold a
        // '\r' and would get past EmptyParts::Skip.
        if (Trim(line).empty()) continue;
        std::vector<int64_t> numbers;
        bool sound = true;
        for (const std::string& word : Split(Trim(line), ' ', EmptyParts::Skip)) {
            const std::optional<int64_t> number = ParseInt64(Trim(word));
            // Once one word fails, sound stays false for the rest of the line. The order matters:
            // number is tested before it is dereferenced. Zero is refused for needs, keys and
            // counts alike.
            sound = sound && number && *number >= 1 && *number <= kMostCount;
            if (sound) numbers.push_back(*number);
        }
        // One need plus whole pairs is an odd number of values, three at the least. "100 2 50 3
        // 10" passes with five; "100 2" and "100 2 50 3" are refused.
        if (!sound || numbers.size() < 3 || numbers.size() % 2 == 0) {
            throw Refusal::Invalid(Format("a tier is a line of {0}, then item key and count, as \"100 2 50\"", what));
        }
        TierLine tier{.need = numbers[0]};
        // For "100 2 50 3 10" the index goes 1, 3 and the items are (2, 50) and (3, 10).
        for (size_t i = 1; i + 1 < numbers.size(); i += 2) tier.items.emplace_back(numbers[i], numbers[i + 1]);
        tiers.push_back(std::move(tier));
    }
    if (tiers.empty()) throw Refusal::Invalid("an event needs at least one tier");
    return tiers;
}

// The tier "100 2 50" gives [{"key": 2, "count": 50}]; the need is left to the caller, which
// stores it under a name of its own.
Json RewardList(const TierLine& tier) {
    Json items = Json::Array();
    for (const auto& [key, count] : tier.items) items.Push(Json::Object({{"key", key}, {"count", count}}));
    return items;
}

/// An event's window from the form's first and last day, both needed, in the game's days.
std::pair<int64_t, int64_t> EventWindow(const Console::Visit& visit) {
    const std::optional<int64_t> start = DayOf(visit, "start");
    const std::optional<int64_t> end = DayEndOf(visit, "end");
    if (!start || !end) throw Refusal::Invalid("an event needs its first and last day");
    // The same day in both fields is allowed: the end then lies 86,399,999 ms after the start.
    if (*end < *start) throw Refusal::Invalid("the event's last day comes before its first");
    return {*start, *end};
}
}  // namespace

// Works only where the server was given a clock that can be set; elsewhere clock is null and the
// request is refused before the form is read.
void Console::MoveClock(const Visit& visit) {
    if (!clock) throw Refusal(ErrorCode::NotFound, "the server's clock is real: start it with --now to set it");
    const std::optional<double> seconds = ParseDouble(Field(visit, "advance"));
    // The test is written as a negated range so that NaN is refused too: every comparison with NaN
    // is false, and a plain "< 0 or >= most" would let it pass.
    if (!seconds || !(*seconds >= 0 && *seconds < kMostAdvanceSeconds)) {
        throw Refusal::Invalid("the clock moves on by seconds, 0 or more");
    }
    // Counted from the visit's own time, the same value that is recorded as the old one. 1.5
    // seconds adds 1500 ms, and a fraction of a millisecond is dropped.
    const int64_t to = visit.now + static_cast<int64_t>(*seconds * 1000);
    // Recorded first: a move that the history could not hold is not made.
    RecordClockMove(services, Who(visit), visit.now, to);
    clock->MoveTo(to);
}

void Console::ActOnPlayer(const Visit& visit, std::string_view action) {
    // The field may hold a character's id, made of the account's uid, an underscore and more.
    // Blocks and recovery orders go to the account, while mail goes to the id as given.
    const std::string cid = Key(visit, "uid");
    // "abc_2" gives "abc". Without an underscore find returns npos and substr keeps the whole
    // text.
    const std::string uid = cid.substr(0, cid.find('_'));
    // Asked before any branch runs, so that an unknown account gets no block, order or mail
    // written under its name.
    if (services.accounts.Summary(uid).IsNull()) throw Refusal(ErrorCode::NotFound, "no such player");

    if (action == "block") {
        const std::string reason = Text(visit, "reason", true);
        Write(visit, Area::Tree, Path("blocked") / uid,
              Json::Object({{"reason", reason}, {"by", Who(visit)}, {"at", visit.now}}), "block");
    } else if (action == "unblock") {
        // Null is written over the whole record, so the reason and the name of who blocked go with
        // it.
        Write(visit, Area::Tree, Path("blocked") / uid, nullptr, "unblock");
    } else if (action == "recovery") {
        const std::string type = Field(visit, "type");
        if (type != "deduct" && type != "forgive" && type != "grant") {
            throw Refusal::Invalid("an order is deduct, forgive or grant");
        }
        const std::string incident = Key(visit, "incident");
        const std::string item = Key(visit, "item");
        // The size test keeps a bare "t" out. What follows the "t" is not compared with the game's
        // tables here.
        const bool knownKind = item == "g2" || item == "g3" || item == "g8" || (item.size() > 1 && item[0] == 't');
        if (!knownKind)
            throw Refusal::Invalid("the item is g2 (diamonds), g3 (purified stone), g8 (mileage) or t<key>");
        const int64_t amount = Count(visit, "amount");
        // To forgive with an amount of 0 is allowed; the other two kinds would do nothing without
        // one.
        if (amount == 0 && type != "forgive") throw Refusal::Invalid("a deduction or a grant needs an amount");

        // The whole node is one write, so that one undo takes the order back with its number.
        Json recovery = services.tree.Read(Path("recovery") / uid);
        if (!recovery.IsObject()) recovery = Json::Object();
        // The number goes up by one with each order and also names it: after seq 4 the next order
        // is "o5" with q 5.
        const int64_t seq = recovery["seq"].AsInt64() + 1;
        const Json amounts = Json::Object({{item, amount}});
        recovery.Set("seq", seq);
        // The earlier orders are carried over, since the write below replaces the whole node and
        // would otherwise drop them.
        Json orders = recovery["orders"].IsObject() ? recovery["orders"] : Json::Object();
        orders.Set("o" + std::to_string(seq), Json::Object({{"q", seq},
                                                            {"t", type},
                                                            {"inc", incident},
                                                            {"en", Text(visit, "en")},
                                                            {"ko", Text(visit, "ko")},
                                                            {"items", amounts},
                                                            {"baseAmt", amounts}}));
        recovery.Set("orders", orders);
        // The note comes out as "recovery deduct", "recovery forgive" or "recovery grant", and
        // kTexts in ConsoleHtml.cpp has a Korean line for each. A new kind needs its line there
        // too.
        Write(visit, Area::Tree, Path("recovery") / uid, recovery, "recovery " + type);
    } else if (action == "mail") {
        // The game shows a server mail's title in the player's language, from "titleLoc", else in English.
        const Json titles = Languages(visit, "title_en", "title_ko");
        if (!titles.Has("en")) throw Refusal::Invalid("a mail needs its title in English");
        const int64_t count = Count(visit, "count");
        const std::string mailId = NewId("op_", visit.now);
        Json fields = Json::Object({{"_id", mailId},
                                    {"type", "reward"},
                                    {"title", titles["en"]},
                                    {"titleLoc", titles},
                                    {"createdAt", MakeTime(visit.now)},
                                    {"expireAt", MakeTime(visit.now + kMailLifeMs)}});
        // ItemKey is called only when there is something to give, so a mail of words alone may
        // leave the item field empty.
        if (count > 0) {
            const std::string item = ItemKey(visit, services);
            fields.Set("items",
                       Json::Object({{"list", Json::Array({Json::Object({{"key", item}, {"count", count}})})}}));
        } else {
            // A mail without goods is shown for what it says.
            fields.Set("info", true);
        }
        Write(visit, Area::Documents, Path("mailbox") / cid / "mails" / mailId, fields, "mail");
    } else {
        throw Refusal(ErrorCode::NotFound, "no such action");
    }
}

// Each branch builds its value from the form and ends in a single Write. Bad input throws before
// that, so a refused form leaves the stored data as it was.
void Console::ActOnLive(const Visit& visit, std::string_view action) {
    if (action == "hottime") {
        const std::string first = Field(visit, "startDay");
        const std::string last = Field(visit, "endDay");
        // Both days empty means that the hot time is taken off. With just one of them empty the
        // value still goes on to be judged.
        if (first.empty() && last.empty()) {
            Write(visit, Area::Tree, Path("config/hotTimeExtra"), nullptr, "hot time");
            return;
        }
        Json value = Json::Object({{"startDay", first}, {"endDay", last}});
        if (Checked(visit, "allDay")) value.Set("allDay", true);
        const Json windows = Windows(Field(visit, "windows"));
        if (windows.Size() > 0) value.Set("windows", windows);
        // The game's own reader judges it, in WriteRecorded.
        Write(visit, Area::Tree, Path("config/hotTimeExtra"), value, "hot time");
    } else if (action == "coupon") {
        const std::string code = CouponCode(visit);
        const int64_t count = Count(visit, "count");
        // Count gives 0 for an empty field as well, so this also catches a form without a count.
        if (count == 0) throw Refusal::Invalid("a coupon gives at least one of its item");
        const std::string item = ItemKey(visit, services);
        Json coupon = Json::Object({{"items", Json::Object({{item, count}})}, {"title", "UI_Coupon_MailTitle"}});
        // A limit of 0 is not stored at all; the coupon then has no maxUses.
        if (const int64_t limit = Count(visit, "limit"); limit > 0) coupon.Set("maxUses", limit);
        if (const std::optional<int64_t> start = DayOf(visit, "start")) coupon.Set("start", *start);
        // The end is the midnight after the last day, so that the last day counts in full.
        if (const std::optional<int64_t> end = DayOf(visit, "end")) coupon.Set("end", *end + kDayMs);
        Write(visit, Area::Tree, Path("coupons") / code, coupon, "coupon");
    } else if (action == "mail") {
        const Json titles = Languages(visit, "title_en", "title_ko");
        if (!titles.Has("en")) throw Refusal::Invalid("a server mail needs its title in English");
        const int64_t count = Count(visit, "count");
        if (count == 0) throw Refusal::Invalid("a server mail gives at least one of its item");
        const std::string item = ItemKey(visit, services);
        // Without a first day the mail starts at once, and without a last day it ends thirty days
        // after its start, not after today.
        const int64_t start = DayOf(visit, "start").value_or(visit.now);
        const std::optional<int64_t> last = DayOf(visit, "end");
        const int64_t end = last ? *last + kDayMs : start + kMailLifeMs;
        // Equal days pass, as the end lies a full day after the start. A last day already gone by
        // is refused here when no first day is given.
        if (end <= start) throw Refusal::Invalid("the mail's last day comes before its first");
        const std::string server = Field(visit, "server");
        if (!server.empty() && server != "1" && server != "2")
            throw Refusal::Invalid("a server mail goes to 1, 2 or both");
        const std::string mailId = NewId("g_op_", visit.now);
        // The start and the expiry are plain Unix milliseconds here, and only createdAt goes
        // through MakeTime. The mail to one player stores its expiry through MakeTime instead.
        Json mail = Json::Object(
            {{"_id", mailId},
             {"type", "reward"},
             {"title", titles["en"]},
             {"titleLoc", titles},
             {"items", Json::Object({{"list", Json::Array({Json::Object({{"key", item}, {"count", count}})})}})},
             {"createdAt", MakeTime(visit.now)},
             {"startAt", start},
             {"expireAt", end}});
        // The game takes a mail that names a server on that server's characters alone.
        if (!server.empty()) mail.Set("server", server == "2" ? 2 : 1);
        Write(visit, Area::Documents, Path("global_mails") / mailId, mail,
              server.empty() ? "server mail" : "server mail to server " + server);
    } else if (action == "notice") {
        const std::string id = Key(visit, "id");
        const Json titles = Languages(visit, "title_en", "title_ko");
        if (!titles.Has("en")) throw Refusal::Invalid("a notice needs its title in English");
        // The id names the notice, so posting under an id already in use replaces its title, body
        // and date.
        Write(visit, Area::Tree, Path("web_notices") / id,
              Json::Object({{"date", visit.now}, {"title", titles}, {"body", Languages(visit, "body_en", "body_ko")}}),
              "notice");
    } else if (action == "maintenance") {
        // Read first and changed in place, because minVersion, which "gate" writes, lives in the
        // same node and must outlast a change of the message.
        Json maintenance = services.tree.Read(Path("maintenance"));
        if (!maintenance.IsObject()) maintenance = Json::Object();
        maintenance.Set("active", Checked(visit, "active"));
        maintenance.Set("kick", Checked(visit, "kick"));
        maintenance.Set("message", Languages(visit, "en", "ko"));
        Write(visit, Area::Tree, Path("maintenance"), maintenance, "maintenance");
    } else if (action == "gate") {
        const std::string version = Text(visit, "minVersion");
        // An empty field writes null to this one member, which lifts the forced update and leaves
        // the rest of the maintenance node alone.
        Write(visit, Area::Tree, Path("maintenance/minVersion"), version.empty() ? Json() : Json(version),
              "forced update");
    } else if (action == "server2") {
        // Members that this form does not know are kept, as the write puts the whole node back.
        Json second = services.tree.Read(Path("config/servers/s2"));
        if (!second.IsObject()) second = Json::Object();
        second.Set("open", Checked(visit, "open"));
        if (const std::string version = Text(visit, "minVersion"); !version.empty()) {
            second.Set("minVersion", version);
        } else {
            second.Erase("minVersion");
        }
        Write(visit, Area::Tree, Path("config/servers/s2"), second, "second server");
    } else if (action == "usage" || action == "spend") {
        // One event of the usage or the spend rewards; the game's reader judges the whole node in WriteRecorded.
        const bool usage = action == "usage";
        const std::string id = Key(visit, "id");
        const Path path = usage ? Path("config/usageRewards/events") / id : Path("config/spendRewards/events") / id;
        const std::string note = usage ? "usage event" : "spend event";
        // Handled before the other fields are read, so that an event can be removed with its id
        // alone.
        if (Checked(visit, "remove")) {
            Write(visit, Area::Tree, path, nullptr, note);
            return;
        }
        const Json names = Languages(visit, "name_en", "name_ko");
        if (!names.Has("en")) throw Refusal::Invalid("an event needs its name in English");
        const auto [start, end] = EventWindow(visit);
        Json event = Json::Object({{"name", names}, {"start", start}, {"end", end}});
        const std::vector<TierLine> lines = TierLines(visit, "tiers", usage ? "need" : "amount in KRW");
        if (usage) {
            Json keys = Json::Array();
            // "g2, t1" gives ["g2", "t1"]; each key is trimmed, as the blank after a comma would
            // otherwise become part of it.
            for (const std::string& key : Split(Field(visit, "keys"), ',', EmptyParts::Skip)) keys.Push(Trim(key));
            Json tiers = Json::Object();
            for (size_t i = 0; i < lines.size(); ++i) {
                // The names follow the order of the lines, "t1", "t2" and so on, so putting a line
                // in between renames the tiers after it. Spend tiers are a plain array instead.
                tiers.Set(Format("t{0}", i + 1),
                          Json::Object({{"need", lines[i].need}, {"items", RewardList(lines[i])}}));
            }
            Json cat = Json::Object({{"name", names}, {"keys", keys}, {"tiers", tiers}});
            if (const int64_t most = Count(visit, "max"); most > 0) cat.Set("max", most);
            // The event is written with this one category, so saving under an id in use replaces
            // all the categories stored there.
            event.Set("cats", Json::Object({{Key(visit, "cat"), cat}}));
        } else {
            Json tiers = Json::Array();
            for (const TierLine& line : lines) {
                tiers.Push(Json::Object({{"krw", line.need}, {"items", RewardList(line)}}));
            }
            event.Set("tiers", tiers);
            // Only the unticked box leaves a trace: hud is stored as false or not at all.
            if (!Checked(visit, "hud")) event.Set("hud", false);
        }
        Write(visit, Area::Tree, path, event, note);
    } else if (action == "attendance") {
        // The whole node, so that the game's own reader judges it with the tables in WriteRecorded.
        Write(visit, Area::Tree, Path("config/attendanceEvents"), EditedAttendanceEvents(visit),
              "attendance and play-time events");
    } else if (action == "popups") {
        const std::string text = Field(visit, "value");
        std::string error;
        // An empty text is a null value, not a failure: the optional is filled either way, and it
        // is empty only when parsing fails.
        const std::optional<Json> value = text.empty() ? Json() : Json::Parse(text, &error);
        if (!value) throw Refusal::Invalid("event_popups is not JSON: " + error);
        Write(visit, Area::Tree, Path("event_popups"), *value, "event popups");
    } else {
        throw Refusal(ErrorCode::NotFound, "no such action");
    }
}

// Returns the node as it should be after the edit and writes nothing itself; ActOnLive writes the
// result. The event that the form does not name is carried over unchanged.
Json Console::EditedAttendanceEvents(const Visit& visit) const {
    Json node = services.tree.Read(Path("config/attendanceEvents"));
    if (!node.IsObject()) node = Json::Object();
    const std::string event = Field(visit, "event");
    if (event != "attendance" && event != "playTime") throw Refusal::Invalid("the event is attendance or playTime");
    if (Checked(visit, "remove")) {
        node.Erase(event);
        // Once the last event is gone the result is null, not an empty object, so that no bare
        // node stays behind.
        return node.Size() > 0 ? node : Json();
    }
    const std::string first = Field(visit, "startDay");
    const std::string last = Field(visit, "endDay");
    if (first.empty() || last.empty()) throw Refusal::Invalid("an event needs its first and its last day");
    Json value = Json::Object({{"startDay", first}, {"endDay", last}});
    // Keys as typed: the reader names any that is no row of the track.
    Json rows = Json::Array();
    std::string typed = Field(visit, "rows");
    std::ranges::replace(typed, ',', ' ');
    for (const std::string& key : Split(typed, ' ', EmptyParts::Skip)) {
        const std::optional<int> whole = ParseInt(key);
        // "11001, 11002" gives [11001, 11002] as numbers; a word that is no number is kept as a
        // string.
        rows.Push(whole ? Json(*whole) : Json(key));
    }
    // An empty field leaves rows out, which the form explains as all rows of the track.
    if (rows.Size() > 0) value.Set("rows", rows);
    Json rewards = Json::Object();
    for (const std::string& line : Split(Field(visit, "rewards"), '\n', EmptyParts::Skip)) {
        std::string spaced = Trim(line);
        std::ranges::replace(spaced, ',', ' ');
        std::ranges::replace(spaced, '\t', ' ');
        const std::vector<std::string> parts = Split(spaced, ' ', EmptyParts::Skip);
        if (parts.empty()) continue;
        // The count is tested first, so that parts[0] is there. The line "11003 Attendance_11005"
        // sets "11003" to "Attendance_11005".
        if (parts.size() != 2 || !IsPlainKey(parts[0])) {
            throw Refusal::Invalid("a reward line is a row key and a reward row, as 11003 Attendance_11005");
        }
        rewards.Set(parts[0], parts[1]);
    }
    if (rewards.Size() > 0) value.Set("rewards", rewards);
    // The event's value is built anew from the form, so rows or rewards left empty this time are
    // dropped from what was stored.
    node.Set(event, value);
    return node;
}

void Console::ActOnTuning(const Visit& visit) {
    const std::string path = Field(visit, "path");
    // This prefix keeps the free path editor away from the rest of the tree, such as blocked
    // players, coupons or the recovery orders.
    if (!path.starts_with("config/")) throw Refusal::Invalid("the console tunes what is under config/");
    const auto found = visit.form.find("value");
    const std::string text = found == visit.form.end() ? std::string() : found->second;
    std::string error;
    // Blank text stands for null and empties the setting; only text that fails to parse leaves the
    // optional empty.
    const std::optional<Json> value = IsBlank(text) ? Json() : Json::Parse(text, &error);
    if (!value) throw Refusal::Invalid(path + " is not JSON: " + error);
    Write(visit, Area::Tree, Path(path), *value);
}

}  // namespace vorlane::backend
