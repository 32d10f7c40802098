/*
 * Turns loosely typed JSON config nodes into typed tuning values, and replaces, clamps or drops
 * what does not fit. Where a problem list is given, each objection is appended as a sentence that
 * starts with the path of the value. The list does not steer the reading, so a call gives the same
 * result with it or without it. Small helpers hold the shared rules for finite numbers, whole
 * numbers and days. Only the crystal shard and newbie boost readers look at the previous tuning;
 * the others depend on the node alone.
 */
#include "arcade/FeatureTuning.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <string>
#include <type_traits>

#include "arcade/Tolerant.h"
#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

void Tell(std::vector<std::string>* problems, std::string_view where, std::string_view what) {
    if (problems) problems->push_back(std::string(where) + ": " + std::string(what));
}

/// A finite number, or its text.
std::optional<double> Finite(const Json& value) {
    if (value.IsNumber()) {
        const double number = value.AsDouble();
        return std::isfinite(number) ? std::optional(number) : std::nullopt;
    }
    if (value.IsText()) {
        double number = 0;
        const std::string text = Trim(value.AsText());
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // The whole trimmed text has to parse: " 2.5 " gives 2.5, while "2.5x" stops early at the
        // x and gives none. from_chars also takes "inf" and "nan", which the isfinite test turns
        // away.
        if (error == std::errc() && end == text.data() + text.size() && std::isfinite(number)) return number;
    }
    return std::nullopt;
}

/// A number or its text brought within its bounds; the fallback where it is absent or no number.
double Clamped(const Json& map, std::string_view key, double fallback, double low, double high,
               std::vector<std::string>* problems) {
    const Json& value = map[key];
    if (value.IsNull()) return fallback;
    const std::optional<double> number = Finite(value);
    if (!number) {
        Tell(problems, key, "it is a number");
        return fallback;
    }
    const double taken = std::clamp(*number, low, high);
    // The comparison is exact, so any change made by the clamp is told: with bounds 1 to 5, a 7
    // becomes 5 and gets a sentence. The fallback skips the clamp, so callers pass one already
    // within bounds.
    if (taken != *number)
        Tell(problems, key, Format("{0} is read as {1}: it is {2} to {3}", *number, taken, low, high));
    return taken;
}

/// 00:00 of a "yyyy-MM-dd" day at UTC+9, in epoch milliseconds.
std::optional<std::int64_t> KoreanMidnight(std::string_view text) {
    const std::optional<DateTime> day = DateTime::ParseExact(Trim(text), "yyyy-MM-dd");
    if (!day) return std::nullopt;
    constexpr std::int64_t kNineHoursMs = 9LL * 3600 * 1000;
    // The day is taken as midnight UTC and then moved back, because midnight at UTC+9 comes nine
    // hours earlier. For "1970-01-02" that is 86,400,000 - 32,400,000 = 54,000,000.
    return day->WithKind(DateTimeKind::Utc).ToUnixMs() - kNineHoursMs;
}

// Copies from a default-constructed tuning, so the defaults are written in one place. All three
// fields are set together because a half-read list may already have filled the vectors.
void DefaultTiers(NewbieBoostTuning& tuning) {
    const NewbieBoostTuning standing;
    tuning.tierSince = standing.tierSince;
    tuning.tierDays = standing.tierDays;
    tuning.tierSignature = standing.tierSignature;
}

void NoTiers(NewbieBoostTuning& tuning) {
    tuning.tierSince.clear();
    tuning.tierDays.clear();
    tuning.tierSignature = "off";
}

// Fills `tierSince` and `tierDays` as parallel vectors, one slot in each per tier, with a
// signature to match. One broken tier discards the whole list in favour of the standing tiers,
// whereas days out of range are merely clamped and told.
void ReadTiers(const Json& value, NewbieBoostTuning& tuning, std::vector<std::string>* problems) {
    if (value.IsNull()) return DefaultTiers(tuning);
    if (value.IsArray() || value.IsObject()) {
        if (value.Size() == 0) return NoTiers(tuning);
        tuning.tierSince.clear();
        tuning.tierDays.clear();
        std::vector<std::string> pairs;
        for (const auto& [index, entry] : value.Children()) {
            if (entry.IsNull()) continue;
            const std::string where = "retroTiers/" + index;
            if (!entry.IsObject() || entry["since"].IsNull() || entry["days"].IsNull()) {
                Tell(problems, where, "a tier is a since and a number of days: the standing tiers are read");
                return DefaultTiers(tuning);
            }
            std::optional<std::int64_t> since;
            if (entry["since"].IsText()) {
                since = KoreanMidnight(entry["since"].AsText());
            } else if (const auto number = Finite(entry["since"])) {
                since = TruncToInt64(*number);
            }
            const std::optional<double> days = Finite(entry["days"]);
            if (!since || !days) {
                Tell(problems, where,
                     "since is a day as \"2026-03-04\" or Unix milliseconds, and days a number: the standing tiers "
                     "are read");
                return DefaultTiers(tuning);
            }
            tuning.tierSince.push_back(*since);
            tuning.tierDays.push_back(std::clamp(*days, 0.0, 365.0));
            if (tuning.tierDays.back() != *days) Tell(problems, where, "days are 0 to 365");
            // The signature is made from the clamped days, so 400 and 365 give the same pair and
            // do not look like a change of tiers.
            pairs.push_back(Concat(*since, ':', tuning.tierDays.back()));
        }
        // A list holding nothing but nulls comes here with no pairs. It gives the standing tiers,
        // unlike a list of size 0, which switches the tiers off.
        if (pairs.empty()) return DefaultTiers(tuning);
        tuning.tierSignature = Join(pairs, ",");
        return;
    }
    const std::string text = ToLower(Trim(value.ToText()));
    if (text == "off" || text == "false" || text == "0" || text.empty()) return NoTiers(tuning);
    Tell(problems, "retroTiers", "it is a list of tiers, or \"off\": the standing tiers are read");
    DefaultTiers(tuning);
}

/// A whole number as the rankings read one: a number (cut to a whole), or the whole number that a text begins with.
std::optional<std::int64_t> LeadingWhole(const Json& value) {
    if (value.IsInteger()) return value.AsInt64();
    if (value.IsDouble()) return SaturatingCast<std::int64_t>(value.AsDouble());
    if (!value.IsText()) return std::nullopt;
    try {
        // stoll skips leading white space and stops at the first character that does not fit:
        // "12abc" gives 12 and "1.9" gives 1. It throws where no number leads or the number
        // exceeds 64 bits, and both cases become none.
        return std::stoll(value.AsText());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// As LeadingWhole, told where the value is present and not a whole number as written.
std::optional<std::int64_t> TierWhole(const Json& value, const std::string& where, std::vector<std::string>* problems) {
    const std::optional<std::int64_t> whole = LeadingWhole(value);
    // Three cases are told: nothing could be read, the text holds more than a whole number, or the
    // double has a fraction. The last two still return a value, so 3.5 is told and read as 3. An
    // absent value returns none in silence, and the caller picks the default.
    if (!value.IsNull() && (!whole || (value.IsText() && !ParseInt64(Trim(value.AsText()))) ||
                            (value.IsDouble() && value.AsDouble() != std::trunc(value.AsDouble())))) {
        Tell(problems, where, whole ? Format("it is read as {0}", *whole) : std::string("it is a whole number"));
    }
    return whole;
}

// Reads one band of a board, or none where no item is usable. A bad item is skipped while the rest
// of the band stays. `keys` and `counts` are parallel: both parts of a pair are read before either
// is pushed, so their indexes keep matching.
std::optional<RankingWeeklyTuning::BoardTier> BoardTierOf(const Json& map, const std::string& where,
                                                          std::vector<std::string>* problems) {
    if (!map.IsObject() || !map["items"].IsArray()) {
        Tell(problems, where, "a band is a map with a list of items");
        return std::nullopt;
    }
    RankingWeeklyTuning::BoardTier tier;
    tier.from = SaturatingCast<int>(TierWhole(map["from"], where + "/from", problems).value_or(0));
    if (map.Has("to")) {
        tier.to =
            SaturatingCast<int>(TierWhole(map["to"], where + "/to", problems).value_or(RankingWeeklyTuning::kOpenEnd));
    }
    int index = 0;
    for (const Json& pair : map["items"].Items()) {
        // The index advances for skipped items too, so the path names the item's position in the
        // node and not in the result.
        const std::string at = Format("{0}/items/{1}", where, index++);
        const auto key = pair.IsArray() && pair.Size() >= 2 ? TierWhole(pair[0], at, problems) : std::nullopt;
        const auto count = pair.IsArray() && pair.Size() >= 2 ? TierWhole(pair[1], at, problems) : std::nullopt;
        if (!key || !count) {
            Tell(problems, at, "an item is [key, count]");
            continue;
        }
        tier.keys.push_back(SaturatingCast<int>(*key));
        tier.counts.push_back(*count);
    }
    if (tier.keys.empty()) {
        Tell(problems, where, "a band needs an item");
        return std::nullopt;
    }
    return tier;
}

}  // namespace

RankingWeeklyTuning ReadRankingWeekly(const Json& value, std::vector<std::string>* problems) {
    RankingWeeklyTuning tuning;
    if (!value.IsObject()) return tuning;
    const Json& enabled = value["enabled"];
    tuning.enabled = enabled.IsBool() && enabled.AsBool();
    if (!enabled.IsNull() && !enabled.IsBool()) Tell(problems, "enabled", "it is true or false: anything else is off");
    const std::int64_t mul = TierWhole(value["mul"], "mul", problems).value_or(1);
    // The cast saturates before the clamp, so a number beyond int ends at an edge of the range and
    // does not wrap into it. A 99 gives 30 and a 0 gives 1.
    tuning.mul = std::clamp(SaturatingCast<int>(mul), 1, RankingWeeklyTuning::kMulMax);
    if (value.Has("mul") && tuning.mul != mul) {
        Tell(problems, "mul",
             Format("{0} is read as {1}: it is 1 to {2}", mul, tuning.mul, RankingWeeklyTuning::kMulMax));
    }
    const Json& cycle = value["cycle"];
    tuning.daily = cycle.IsText() && EqualsIgnoreCase(cycle.AsText(), "day");
    if (!cycle.IsNull() && !tuning.daily && !(cycle.IsText() && EqualsIgnoreCase(cycle.AsText(), "week"))) {
        Tell(problems, "cycle", "it is \"day\" or \"week\": anything else is weekly");
    }
    const Json& boards = value["boardTiers"];
    if (!boards.IsNull() && !boards.IsObject()) Tell(problems, "boardTiers", "it is a map of board to bands");
    for (const auto& [board, bands] : boards.Members()) {
        std::vector<RankingWeeklyTuning::BoardTier> tiers;
        const std::string where = "boardTiers/" + board;
        if (!bands.IsArray() && !bands.IsObject()) Tell(problems, where, "it is a list of bands");
        for (const auto& [index, band] : bands.Children()) {
            if (auto tier = BoardTierOf(band, where + "/" + index, problems)) tiers.push_back(std::move(*tier));
        }
        if (!tiers.empty()) tuning.boardTiers.emplace_back(board, std::move(tiers));
    }
    const Json& tiers = value["tiers"];
    if (!tiers.IsNull() && !tiers.IsArray()) Tell(problems, "tiers", "it is a list of bands");
    int index = 0;
    for (const Json& item : tiers.Items()) {
        const std::string where = Format("tiers/{0}", index++);
        if (!item.IsObject() || !item.Has("from") || !item.Has("dia")) {
            Tell(problems, where, "a band needs a from and a dia");
            continue;
        }
        const auto from = TierWhole(item["from"], where + "/from", problems);
        const auto dia = TierWhole(item["dia"], where + "/dia", problems);
        if (!from || !dia) continue;
        RankingWeeklyTuning::Tier tier{SaturatingCast<int>(*from), RankingWeeklyTuning::kOpenEnd, *dia};
        if (item.Has("to")) {
            tier.to = SaturatingCast<int>(
                TierWhole(item["to"], where + "/to", problems).value_or(RankingWeeklyTuning::kOpenEnd));
        }
        tuning.tiers.push_back(tier);
    }
    return tuning;
}

// Works on the value's text, so true and "TRUE" pass the same test. Nothing is trimmed and numbers
// do not count: a 1 is told and reads as false.
bool ReadWingArenaShare(const Json& value, std::vector<std::string>* problems) {
    const std::string text = ToLower(value.IsNull() ? std::string() : value.ToText());
    if (!value.IsNull() && text != "true" && text != "false") {
        Tell(problems, "arenaShare", "it is true or false: anything else keeps the wing off the arena's profile");
    }
    return text == "true";
}

void CheckWing(const Json& value, std::vector<std::string>* problems) {
    if (!value.IsObject()) {
        Tell(problems, "config/wing", "it is a map with arenaShare");
        return;
    }
    // The result is dropped: the call is made for its sentences.
    ReadWingArenaShare(value["arenaShare"], problems);
}

std::optional<std::string> ReadWebShopUrl(const Json& url, std::vector<std::string>* problems) {
    if (url.IsNull()) return std::nullopt;
    const std::string text = url.IsText() ? url.AsText() : std::string();
    // The lower-case copy serves the scheme test alone. The address is returned as written, since
    // the path of a URL can depend on letter case.
    const std::string lower = ToLower(text);
    if ((lower.starts_with("https://") || lower.starts_with("http://")) &&
        text.find_first_of(" \t\r\n") == std::string::npos) {
        return text;
    }
    Tell(problems, "url", "it is an http or https address: anything else leaves the game's own shop");
    return std::nullopt;
}

bool ReadServerSwitch(const Json& value, std::vector<std::string>* problems, std::string_view where) {
    const bool on = value.AsBool() || value.AsDouble() != 0 || EqualsIgnoreCase(value.AsText(), "true");
    if (!value.IsNull() && !value.IsBool() && !value.IsNumber() &&
        !(value.IsText() && (EqualsIgnoreCase(value.AsText(), "true") || EqualsIgnoreCase(value.AsText(), "false")))) {
        Tell(problems, where, "it is true or false: anything else is off");
    }
    return on;
}

// Accepts dot-separated whole numbers, so "1.2.3" and "7" pass while "1.2b" is told. The check
// affects the sentence alone: the text is returned as written in each case.
std::string ReadServerMinVersion(const Json& value, std::vector<std::string>* problems) {
    const std::string& text = value.AsText();
    const bool version = !text.empty() && std::ranges::all_of(Split(text, '.'), [](const std::string& part) {
        return ParseInt64(part).has_value();
    });
    if (!value.IsNull() && !version) Tell(problems, "minVersion", "it is a version as text, as \"1.2.3\"");
    return text;
}

ServersTuning ReadServers(const Json& value, std::vector<std::string>* problems) {
    ServersTuning tuning;
    for (const auto& [key, server] : value.Members()) {
        if (key != "s1" && key != "s2") {
            Tell(problems, key, "the servers are s1 and s2");
            continue;
        }
        ServerTuning& read = key == "s1" ? tuning.s1 : tuning.s2;
        if (!server.IsObject()) {
            Tell(problems, key, "it is a map of the server's settings");
            continue;
        }
        const Json& name = server["name"];
        read.name = name.AsText();
        if (!name.IsNull() && !name.IsText()) Tell(problems, key + "/name", "it is a text");
        read.recommendNew = ReadServerSwitch(server["recommendNew"], problems, key + "/recommendNew");
        // The version reader names its value as just "minVersion", so its sentences are caught
        // here and passed on with the server in front, as "s1: minVersion: ...".
        std::vector<std::string> versionProblems;
        read.minVersion = ReadServerMinVersion(server["minVersion"], &versionProblems);
        for (const std::string& problem : versionProblems) Tell(problems, key, problem);
        if (key == "s2") {
            read.open = ReadServerSwitch(server["open"], problems, "s2/open");
            const Json& testers = server["qa"];
            if (!testers.IsNull() && !testers.IsObject()) Tell(problems, "s2/qa", "it is a map of account to true");
            for (const auto& [uid, on] : testers.Members()) {
                if (ReadServerSwitch(on, problems, "s2/qa/" + uid)) read.testers.push_back(uid);
            }
        }
    }
    return tuning;
}

// Starts from a copy of `kept` and overwrites what the node gives. A group that is no map (battle,
// rest or quick) leaves the kept values of its fields, but inside a group that is present a
// missing field reads as 0. So an empty battle map gives a rate, min and max of 0 and a tickSec
// raised to 5.
CrystalShardTuning ReadCrystalShard(const Json& value, const CrystalShardTuning& kept,
                                    std::vector<std::string>* problems) {
    CrystalShardTuning tuning = kept;
    // The window is cleared before anything is read, so a node that is no map, or a start or end
    // that cannot be read, leaves 0 there and not the kept time.
    tuning.startMs = tuning.endMs = 0;
    if (!value.IsObject()) return tuning;
    const auto whole = [problems](const Json& group, const std::string& where, std::string_view key, auto& field) {
        const Json& node = group[key];
        std::optional<std::int64_t> read;
        if (node.IsNull()) {
            read = 0;
        } else if (node.IsNumber()) {
            read = node.AsInt64();
        } else if (node.IsText()) {
            read = ParseInt64(node.AsText());
        }
        if (read) {
            field = static_cast<std::remove_reference_t<decltype(field)>>(*read);
        } else {
            Tell(problems, where + std::string(key), "it is a whole number");
        }
    };
    const auto real = [problems](const Json& group, const std::string& where, std::string_view key, float& field) {
        const Json& node = group[key];
        std::optional<double> read;
        if (node.IsNull()) {
            read = 0;
        } else if (node.IsNumber()) {
            read = node.AsDouble();
        } else if (node.IsText()) {
            read = ParseDouble(node.AsText());
        }
        if (read) {
            field = static_cast<float>(*read);
        } else {
            Tell(problems, where + std::string(key), "it is a number");
        }
    };
    whole(value, "", "start", tuning.startMs);
    whole(value, "", "end", tuning.endMs);
    if (tuning.startMs > 0 && tuning.endMs > 0 && tuning.endMs < tuning.startMs) {
        Tell(problems, "end", "it ends before it starts");
    }
    if (const Json& battle = value["battle"]; battle.IsObject()) {
        real(battle, "battle/", "tickSec", tuning.tickSec);
        if (tuning.tickSec < CrystalShardTuning::LEAST_TICK_SEC) {
            Tell(problems, "battle/tickSec", "it is read as 5: a drop comes at most every 5 s");
        }
        tuning.tickSec = std::max(CrystalShardTuning::LEAST_TICK_SEC, tuning.tickSec);
        real(battle, "battle/", "rate", tuning.rate);
        // Written as a negation so that NaN, which fails both comparisons, is told as well.
        if (!(tuning.rate >= 0 && tuning.rate <= 1)) Tell(problems, "battle/rate", "it is a chance from 0 to 1");
        tuning.rate = Clamp01(tuning.rate);
        whole(battle, "battle/", "min", tuning.min);
        whole(battle, "battle/", "max", tuning.max);
        if (tuning.max < tuning.min) Tell(problems, "battle/max", "it is read as min: it is at least min");
        // Needs both fields read first. With min 4 and max 2, max becomes 4, so the range from min
        // to max is not inverted.
        tuning.max = std::max(tuning.max, tuning.min);
    }
    if (const Json& rest = value["rest"]; rest.IsObject()) {
        real(rest, "rest/", "perHour", tuning.restPerHour);
        whole(rest, "rest/", "cap", tuning.restCap);
    }
    if (const Json& quick = value["quick"]; quick.IsObject()) whole(quick, "quick/", "perRun", tuning.quickPerRun);
    return tuning;
}

// Absent numbers take the fixed defaults given here and not the kept ones: with no `mul` the
// result is 2, even if `kept` had 4. The switches alone look at `kept`.
std::optional<NewbieBoostTuning> ReadNewbieBoost(const Json& value, const NewbieBoostTuning& kept,
                                                 std::vector<std::string>* problems) {
    NewbieBoostTuning tuning;
    if (!value.IsObject()) return tuning;
    bool switchesRead = true;
    // A switch has three ways to fall back: a missing key keeps the present value, null takes
    // `nullValue`, and an unreadable one also clears `switchesRead`. Null turns `enabled` on, but
    // leaves `drops` and `dia` as they were.
    const auto readSwitch = [&](std::string_view key, bool keptValue, bool nullValue) {
        if (!value.Has(key)) return keptValue;
        if (value[key].IsNull()) return nullValue;
        if (const std::optional<bool> on = Tolerant::Switch(value[key])) return *on;
        Tell(problems, key, "it is true, false, \"1\" or \"0\": the boost keeps what it had");
        switchesRead = false;
        return keptValue;
    };
    tuning.enabled = readSwitch("enabled", kept.enabled, true);
    tuning.drops = readSwitch("drops", kept.drops, kept.drops);
    tuning.dia = readSwitch("dia", kept.dia, kept.dia);
    tuning.mul = Clamped(value, "mul", 2, 1, 5, problems);
    tuning.newDays = Clamped(value, "newDays", 7, 0, 365, problems);
    tuning.awayDays = Clamped(value, "returnAwayDays", 7, 0, 3650, problems);
    tuning.returnDays = Clamped(value, "returnDays", 3, 0, 365, problems);
    // Below 2^53, so each whole millisecond up to it is exact in the double that Clamped works
    // with.
    constexpr double kLatest = 9e15;
    tuning.retroSince = TruncToInt64(Clamped(
        value, "retroSince", static_cast<double>(NewbieBoostTuning::RETRO_SINCE_DEFAULT), 0, kLatest, problems));
    tuning.retroDays = Clamped(value, "retroDays", 7, 0, 365, problems);
    ReadTiers(value["retroTiers"], tuning, problems);
    tuning.extMaxDays = Clamped(value, "extMaxDays", 30, 0, 365, problems);
    // Tested last and not at the failed switch, so one run also tells of the problems in the other
    // fields.
    if (!switchesRead) return std::nullopt;
    return tuning;
}

}  // namespace vorlane
