/*
 * Reads up to two scheduled events from one node, each held to the key range of its own track and,
 * where the caller supplies lookups, to the rows that the game has. Within an event the days are
 * read first, then the rows, then the rewards, because a reward is judged against the rows already
 * accepted. A fault in the days or rows drops that event but not the other one.
 */
#include "arcade/AttendanceTuning.h"

#include <algorithm>
#include <cmath>

#include "arcade/Tolerant.h"
#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

// Year first and zero-padded, so days written this way sort as plain text, which
// AttendanceEventTuning::Covers relies on.
constexpr const char* kDayPattern = "yyyy-MM-dd";

/// A whole number from a number or its text; none for a real with a fraction or anything else.
std::optional<int> RowKey(const Json& value) {
    // 11001.0 passes and 11001.5 does not, so no fraction is left for the conversion below to deal
    // with.
    if (value.IsDouble() && std::trunc(value.AsDouble()) != value.AsDouble()) return std::nullopt;
    if (value.IsText()) {
        const std::optional<int> key = ParseInt(Trim(value.AsText()));
        return key;
    }
    return Tolerant::Int(value);
}

struct Track {
    const char* name;
    int first;
    int last;
};

std::optional<AttendanceEventTuning> ReadEvent(const Json& value, const Track& track, const AttendanceRowsKnown& known,
                                               std::vector<std::string>* problems) {
    // Builds the full path from the track's name, as in "playTime/rows/2: ...".
    const auto tell = [&](const std::string& where, const std::string& what) {
        if (problems) problems->push_back(Format("{0}{1}: {2}", track.name, where, what));
    };
    if (value.IsNull()) return std::nullopt;
    if (!value.IsObject()) {
        tell("", "it is a map of startDay, endDay, rows and rewards");
        return std::nullopt;
    }
    const std::optional<DateTime> first = DateTime::ParseExact(Trim(value["startDay"].ToText()), kDayPattern);
    const std::optional<DateTime> last = DateTime::ParseExact(Trim(value["endDay"].ToText()), kDayPattern);
    if (!first || !last) {
        tell("", "startDay and endDay are both needed, as days like \"2026-03-04\"");
        return std::nullopt;
    }
    if (*last < *first) {
        tell("/endDay", "it comes before startDay");
        return std::nullopt;
    }
    // The days are written anew from the parsed dates, so stray spaces around the text do not
    // reach the comparison.
    AttendanceEventTuning event{.startDay = first->ToString(kDayPattern), .endDay = last->ToString(kDayPattern)};

    // A bad row clears this flag instead of returning, so that one pass reports all of them before
    // the event is dropped.
    bool sound = true;
    if (const Json& rows = value["rows"]; !rows.IsNull()) {
        if (!rows.IsArray()) {
            tell("/rows", "it is a list of the track's row keys");
            return std::nullopt;
        }
        int place = 0;
        for (const Json& item : rows.Items()) {
            const std::string where = Format("/rows/{0}", place++);
            const std::optional<int> key = RowKey(item);
            if (!key || *key < track.first || *key > track.last) {
                tell(where,
                     Format("{0} is not a row of this track, {1} to {2}", item.ToText(), track.first, track.last));
                sound = false;
            } else if (known.row && !known.row(*key)) {
                tell(where, Format("the game has no row {0}", *key));
                sound = false;
            } else if (std::ranges::find(event.rows, *key) != event.rows.end()) {
                tell(where, Format("row {0} is named twice", *key));
            } else {
                event.rows.push_back(*key);
            }
        }
        // An empty result would mean all rows of the track, the reverse of a list that names none,
        // so it is refused. The flag keeps this message away from lists whose rows were bad.
        if (sound && event.rows.empty()) {
            tell("/rows", "it names no row: leave it out for all of the track's rows");
            return std::nullopt;
        }
    }
    if (!sound) return std::nullopt;

    const Json& rewards = value["rewards"];
    if (!rewards.IsNull() && !rewards.IsObject()) tell("/rewards", "it is a map of row key to reward row");
    for (const JsonMember& member : rewards.Members()) {
        const std::string where = "/rewards/" + member.key;
        const std::optional<int> key = ParseInt(member.key);
        // With no rows listed, a known row in the track's range may have a reward; otherwise only
        // a listed one. For rows [11002], a reward under "11003" is refused.
        const bool runs = key && *key >= track.first && *key <= track.last &&
                          (event.rows.empty() ? !known.row || known.row(*key)
                                              : std::ranges::find(event.rows, *key) != event.rows.end());
        if (!runs) {
            tell(where, "it is not one of the event's rows");
            continue;
        }
        // A null counts as no entry, so the row pays its own reward.
        if (member.value.IsNull()) continue;
        const std::string reward = member.value.IsText() ? Trim(member.value.AsText()) : std::string();
        if (reward.empty()) {
            tell(where, "it is the key of a reward row, as text");
        } else if (known.reward && !known.reward(reward)) {
            tell(where, Format("the game has no reward row \"{0}\"", reward));
        } else {
            event.rewards[*key] = reward;
        }
    }
    // The order written in the node is dropped in favour of ascending keys.
    std::ranges::sort(event.rows);
    return event;
}

}  // namespace

AttendanceEventsTuning ReadAttendanceEvents(const Json& value, const AttendanceRowsKnown& known,
                                            std::vector<std::string>* problems) {
    using T = AttendanceEventsTuning;
    AttendanceEventsTuning read;
    if (!value.IsObject()) return read;
    read.attendance =
        ReadEvent(value["attendance"], {"attendance", T::kFirstAttendanceRow, T::kLastAttendanceRow}, known, problems);
    read.playTime =
        ReadEvent(value["playTime"], {"playTime", T::kFirstPlayTimeRow, T::kLastPlayTimeRow}, known, problems);
    // Other names change nothing in the result; they are reported so that a misspelled event does
    // not vanish silently.
    for (const JsonMember& member : value.Members()) {
        if (member.key != "attendance" && member.key != "playTime" && problems) {
            problems->push_back(member.key + ": the events are \"attendance\" and \"playTime\"");
        }
    }
    return read;
}

}  // namespace vorlane
