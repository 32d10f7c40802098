/*
 * Turns remote JSON documents for events, the shop, the cloud guards and other live settings into
 * typed records. Each reader that takes a list of problems wraps it in a Told, which adds lines of
 * the form "where: what" and does nothing when the list is null. Reading goes on after a problem:
 * the value falls to a default, a bound or the value kept from before, or its entry is dropped.
 * Readers that return an optional give none when the document as a whole must not be used. The
 * readers share no state, so their order does not matter; the helpers in the unnamed namespace
 * carry the number, time and reward rules that several of them use.
 */
#include "arcade/EventTuning.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "arcade/Tolerant.h"
#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"

namespace vorlane {
namespace {

// Reads a number only when it fills the whole text. std::from_chars skips no blanks and takes no
// leading plus, so "12a", " 12", "+12" and an empty text all give none. For a double it also takes
// "inf" and "nan", which callers that need a finite number must refuse themselves.
template <class T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Cuts fractions off toward zero: 1.9 and "1.9" both give 1. The text is not trimmed, so blanks
// around a number make it none.
std::optional<std::int64_t> WholeOf(const Json& value) {
    if (value.IsInteger()) return value.AsInt64();
    if (value.IsDouble()) return TruncToInt64(value.AsDouble());
    const std::string text = value.ToText();
    // The integer reading goes first because a double cannot hold every whole number above 2^53.
    // The second reading serves texts such as "1e3", where the integer parse stops at the "e" and
    // the double gives 1000.
    if (const auto whole = Whole<std::int64_t>(text)) return whole;
    if (const auto real = Whole<double>(text)) return TruncToInt64(*real);
    return std::nullopt;
}

/// "false" in any letter case, as a switch or its text.
bool SaysFalse(const Json& value) {
    // An absent key is null and says nothing, so an entry without the switch counts as enabled.
    return !value.IsNull() && ToLower(value.ToText()) == "false";
}

// The strict counterpart for options that are off by default: an absent key, 1 or "yes" does not
// turn one on.
bool SaysTrue(const Json& value) {
    return !value.IsNull() && ToLower(value.ToText()) == "true";
}

/// Collects the problems of one reading, each named by where it is.
class Told {
public:
    // The list is borrowed, not owned, and must outlive this object. Null is allowed and makes
    // every report a no-op, so readers report without checking.
    explicit Told(std::vector<std::string>* problems) : problems(problems) {}

    void operator()(const std::string& where, std::string_view what) const {
        if (problems) problems->push_back(where + ": " + std::string(what));
    }
    /// A whole number, told where it was written as none.
    std::int64_t Number(const Json& value, const std::string& where, std::string_view name) const {
        // Has to begin as true, because EventWhole only ever sets it to false.
        bool written = true;
        // An absent value gives 0 and is not told; an unreadable one gives 0 and is. Callers that
        // need 1 or more can therefore test the number alone.
        const std::int64_t number = EventWhole(value, &written);
        if (!written) (*this)(where, Format("{0} is not a number", name));
        return number;
    }
    /// An event's window, told where it ends before it begins.
    void Window(std::int64_t start, std::int64_t end, const std::string& where) const {
        // Only tells: the window is stored as written. A bound of 0 counts as not set and is not
        // compared, and an end equal to the start passes.
        if (start > 0 && end > 0 && end < start) (*this)(where, "it ends before it starts");
    }

private:
    std::vector<std::string>* problems;
};

// Every reward returned has a key from 1 to the largest int and a count of at least 1. Bad lines
// are left out one by one, so the result may be empty, which the callers check.
std::vector<EventReward> Rewards(const Json& node, const std::string& where, const Told& tell) {
    std::vector<EventReward> rewards;
    for (const auto& [index, line] : node.Children()) {
        const std::string at = where + "/" + index;
        const std::int64_t key = tell.Number(line["key"], at, "key");
        const std::int64_t count = tell.Number(line["count"], at, "count");
        // The range is tested on the 64-bit key, before the cast below. Otherwise 4294967297 would
        // be cut to 32 bits and pass as item 1. An absent or unreadable key arrives here as 0 and
        // is refused too.
        if (key < 1 || key > std::numeric_limits<int>::max() || count < 1) {
            tell(at, "a reward is an item key and a count, both 1 or more");
            continue;
        }
        rewards.push_back({static_cast<int>(key), count});
    }
    return rewards;
}

/// A finite number, or its text.
std::optional<double> Finite(const Json& value) {
    std::optional<double> number;
    if (value.IsNumber()) {
        number = value.AsDouble();
    } else if (value.IsText()) {
        // Trimmed first, since the parse accepts no blanks around the number.
        number = Whole<double>(Trim(value.AsText()));
    }
    // The parse takes "inf" and "nan" as numbers, so the result still has to be tested before it
    // is clamped or cut to an integer.
    return number && std::isfinite(*number) ? number : std::nullopt;
}

/// Epoch milliseconds from a number or a date-time text (UTC without an offset); none when it gives no positive time.
std::optional<std::int64_t> TimeOf(const Json& value) {
    // Stays 0 for a switch, a list or a map, and so ends as none below.
    std::int64_t ms = 0;
    if (value.IsNumber()) {
        ms = TruncToInt64(value.AsDouble());
    } else if (value.IsText()) {
        // A text is tried as a date first, and as a plain count of milliseconds only when it is no
        // date.
        if (const auto when = DateTime::ParseUtc(Trim(value.AsText()))) {
            ms = when->ToUnixMs();
        } else if (const auto number = Finite(value)) {
            ms = TruncToInt64(*number);
        }
    }
    return ms > 0 ? std::optional(ms) : std::nullopt;
}

/// A multiplier within its bounds, to one decimal with halves to the even digit; told where that is not as written.
double Multiplier(double number, double most, const std::string& name, const Told& tell) {
    // Needs a finite number and a `most` of at least 1, as std::clamp requires ordered bounds.
    // With a `most` of 10, 0.5 gives 1, 2.25 gives 2.2, 2.75 gives 2.8 and 12 gives 10.
    const double taken = RoundHalfEven(std::clamp(number, 1.0, most), 1);
    if (taken != number) tell(name, Format("{0} is read as {1}: it is 1 to {2}, to one decimal", number, taken, most));
    return taken;
}

// Keeps the low 32 bits instead of limiting the value: 4294967297 gives 1, and 2147483648 gives
// the lowest int, which is negative.
int Whole32(std::int64_t value) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

}  // namespace

// Null is 0 and counts as written. `written` may be null; it is set to false on failure and never
// to true, so the caller must initialise it, and one flag can gather the result of several reads.
std::int64_t EventWhole(const Json& value, bool* written) {
    if (value.IsNull()) return 0;
    const std::optional<std::int64_t> whole = WholeOf(value);
    if (!whole && written) *written = false;
    return whole.value_or(0);
}

// A map or list gives one name for each child, under the child's key, and skips null texts. A
// plain value becomes the single "ko" name, and null gives an empty map.
OrderedMap<std::string, std::string> EventName(const Json& value) {
    OrderedMap<std::string, std::string> name;
    if (value.IsObject() || value.IsArray()) {
        for (const auto& [language, text] : value.Children()) {
            if (!text.IsNull()) name[language] = text.ToText();
        }
    } else if (!value.IsNull()) {
        name["ko"] = value.ToText();
    }
    return name;
}

bool IsUsageCounterKey(const std::string& text) {
    // Two characters at least, so there is a letter and one digit, and the access to the first
    // character below is within the text.
    if (text.size() < 2 || text.size() > 8) return false;
    // Letter case counts: "g7" and "t1234567" pass, while "G7", "g" and "g12345678" do not.
    if (text[0] != 'g' && text[0] != 't' && text[0] != 'm' && text[0] != 'j') return false;
    return std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Takes the map of events itself and builds from the inside out: rewards make a tier, tiers and
// counters make a category, and categories make an event. A level left without content is dropped
// and told, and that moves upward: when the only tier of the only category is bad, the category
// and then the event go as well.
std::vector<UsageEventTuning> ReadUsageEvents(const Json& events, std::vector<std::string>* problems) {
    const Told tell(problems);
    std::vector<UsageEventTuning> read;
    for (const auto& [eventId, node] : events.Children()) {
        // Tested before anything else is read, so a disabled event may be half written without a
        // problem being told.
        if (SaysFalse(node["enabled"])) continue;
        const std::string where = "events/" + eventId;
        // Designated initialisers run in their written order, so the problems come out in the
        // order start, end, claimEnd.
        UsageEventTuning event{.id = eventId,
                               .name = EventName(node["name"]),
                               .start = tell.Number(node["start"], where, "start"),
                               .end = tell.Number(node["end"], where, "end"),
                               .claimEnd = tell.Number(node["claimEnd"], where, "claimEnd")};
        tell.Window(event.start, event.end, where);
        for (const auto& [catId, catNode] : node["cats"].Children()) {
            const std::string at = where + "/cats/" + catId;
            UsageCategoryTuning cat{
                .id = catId, .name = EventName(catNode["name"]), .max = tell.Number(catNode["max"], at, "max")};
            for (const auto& [unused, key] : catNode["keys"].Children()) {
                // A bad counter costs only itself; the category lives on with the others. Good
                // ones keep their order in the document, and repeats stay in.
                if (IsUsageCounterKey(key.ToText())) {
                    cat.keys.push_back(key.ToText());
                } else {
                    tell(at, Format("\"{0}\" is not a counter: g, t, m or j and one to seven digits", key.ToText()));
                }
            }
            for (const auto& [tierId, tierNode] : catNode["tiers"].Children()) {
                const std::string tierAt = at + "/tiers/" + tierId;
                UsageTierTuning tier{.id = tierId,
                                     .need = tell.Number(tierNode["need"], tierAt, "need"),
                                     .items = Rewards(tierNode["items"], tierAt + "/items", tell)};
                // An absent or unreadable need is 0 here, so the one test covers missing, bad,
                // zero and negative needs.
                if (tier.need >= 1 && !tier.items.empty()) {
                    cat.tiers.push_back(std::move(tier));
                } else {
                    tell(tierAt, "a tier needs a need of 1 or more and a reward");
                }
            }
            // Tiers leave in rising order of need whatever order the document has them in. The
            // sort is stable, so equal needs keep the document's order.
            std::ranges::stable_sort(cat.tiers, {}, &UsageTierTuning::need);
            if (!cat.keys.empty() && !cat.tiers.empty()) {
                event.cats.push_back(std::move(cat));
            } else {
                tell(at, "a category needs a counter and a tier");
            }
        }
        // `event` is moved from in this branch, so later code must not read it; the messages use
        // `where`, which is a copy.
        if (!event.cats.empty()) {
            read.push_back(std::move(event));
        } else {
            tell(where, "an event needs a category");
        }
    }
    // Earliest start first. An event without a start has 0 and so comes before the dated ones.
    std::ranges::stable_sort(read, {}, &UsageEventTuning::start);
    return read;
}

// Returns at most one reward for an id, in document order rather than by start. One bad reward
// line costs only that line; an incident is dropped when it has neither rewards nor a share of the
// repaid amount.
std::vector<DebtRewardTuning> ReadDebtRewards(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    std::vector<DebtRewardTuning> read;
    for (const auto& [incidentId, node] : value.Children()) {
        if (SaysFalse(node["enabled"])) continue;
        // The document's top level is the map of incidents, so the id alone is the place and no
        // "events/" goes before it.
        const std::string& where = incidentId;
        DebtRewardTuning reward{.id = incidentId,
                                .name = EventName(node["name"]),
                                .start = tell.Number(node["start"], where, "start"),
                                .end = tell.Number(node["end"], where, "end"),
                                .rewards = Rewards(node["rewards"], where + "/rewards", tell),
                                .includeNoDebt = SaysTrue(node["includeNoDebt"]),
                                .excludeForgivenOnly = SaysTrue(node["excludeForgivenOnly"])};
        tell.Window(reward.start, reward.end, where);
        // An absent share leaves the record's own default. A text is parsed without trimming, so
        // it has to be the bare number.
        if (const Json& share = node["repaidPct"]; !share.IsNull()) {
            const std::optional<double> pct =
                share.IsNumber() ? std::optional(share.AsDouble()) : Whole<double>(share.ToText());
            // Bounded to a percentage: 150 is taken as 100 and -5 as 0, both told. A share that is
            // no number is stored as 0.
            const double taken = std::clamp(pct.value_or(0.0), 0.0, 100.0);
            if (!pct) {
                tell(where, "repaidPct is not a number");
            } else if (taken != *pct) {
                tell(where, Format("repaidPct is read as {0}: it is 0 to 100", taken));
            }
            reward.repaidPct = taken;
        }
        // A list that is present takes the place of the default exclusions instead of adding to
        // them, so an empty list means no exclusions.
        if (const Json& exclude = node["pctExclude"]; !exclude.IsNull()) {
            reward.pctExclude.clear();
            for (const auto& [unused, kind] : exclude.Children()) {
                if (!kind.IsNull()) reward.pctExclude.push_back(kind.ToText());
            }
        }
        // Either one is enough: an incident may give fixed rewards, a share of what was repaid, or
        // both.
        if (reward.rewards.empty() && !(reward.repaidPct > 0)) {
            tell(where, "it rewards nothing: it needs rewards or a repaidPct above 0");
            continue;
        }
        // An id that comes again replaces the earlier record and keeps its place in the order. A
        // later one that was refused above never gets this far, so the earlier stays.
        const auto same = std::ranges::find(read, incidentId, &DebtRewardTuning::id);
        if (same != read.end()) {
            *same = std::move(reward);
        } else {
            read.push_back(std::move(reward));
        }
    }
    return read;
}

// Takes the whole document and looks under "events" itself, unlike ReadUsageEvents, which is
// handed that map.
std::vector<SpendEventTuning> ReadSpendEvents(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    std::vector<SpendEventTuning> read;
    for (const auto& [id, node] : value["events"].Children()) {
        if (SaysFalse(node["enabled"])) continue;
        const std::string where = "events/" + id;
        SpendEventTuning event{.id = id,
                               .start = tell.Number(node["start"], where, "start"),
                               .end = tell.Number(node["end"], where, "end"),
                               .hud = !SaysFalse(node["hud"])};
        tell.Window(event.start, event.end, where);
        // Only a map is read as names by language here. A list is taken as one plain value, where
        // EventName would read its entries.
        const Json& name = node["name"];
        if (name.IsObject()) {
            for (const auto& [language, text] : name.Members()) {
                if (!text.IsNull()) event.name[language] = text.ToText();
            }
        } else if (!name.IsNull()) {
            event.name["ko"] = name.ToText();
        }
        for (const auto& [index, tierNode] : node["tiers"].Children()) {
            const std::string at = where + "/tiers/" + index;
            SpendTierTuning tier{.krw = tell.Number(tierNode["krw"], at, "krw")};
            for (const auto& [line, item] : tierNode["items"].Children()) {
                const std::string itemAt = at + "/items/" + line;
                // Checked before the key and count are looked up, so an item that is no map gives
                // one problem instead of several.
                if (!item.IsObject()) {
                    tell(itemAt, "a reward is a map of key and count");
                    continue;
                }
                // Cut to 32 bits before it is tested, so it is the cut value that has to be 1 or
                // more.
                const int key = Whole32(tell.Number(item["key"], itemAt, "key"));
                const int count = Whole32(tell.Number(item["count"], itemAt, "count"));
                if (key < 1) {
                    tell(itemAt, "a reward's key is 1 or more");
                    continue;
                }
                // A count below 1, an absent one included, is raised to 1 and the item kept.
                // Rewards, by contrast, drops such a line.
                if (count < 1) tell(itemAt, "the count is read as 1");
                tier.items.emplace_back(key, std::max(count, 1));
            }
            if (tier.krw >= 1 && !tier.items.empty()) {
                event.tiers.push_back(std::move(tier));
            } else {
                tell(at, "a tier needs an amount (krw) of 1 or more and a reward");
            }
        }
        // Rising by amount, with equal amounts in document order.
        std::ranges::stable_sort(event.tiers, {}, &SpendTierTuning::krw);
        if (!event.tiers.empty()) {
            read.push_back(std::move(event));
        } else {
            tell(where, "an event needs a tier");
        }
    }
    // Earliest start first, and events without a start before the others.
    std::ranges::stable_sort(read, {}, &SpendEventTuning::start);
    return read;
}

// None tells the caller not to take this document. A value that is no map gives none without a
// problem; a broken switch, or a broken value in an event that is on, gives none with one.
std::optional<CoinBoostTuning> ReadCoinBoost(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    if (!value.IsObject()) return std::nullopt;
    CoinBoostTuning tuning;
    if (const Json* on = value.Find("on")) {
        // Read before the rest because the verdict at the end depends on it. When the switch
        // itself cannot be read, there is no telling whether the document turns the event off, so
        // it is refused at once.
        const std::optional<bool> flag = Tolerant::Switch(*on);
        if (!flag) {
            tell("on", "it is true or false");
            return std::nullopt;
        }
        tuning.on = *flag;
    }
    // Set instead of returning at the first bad value, so that one reading names all the bad
    // values and the switch is weighed only at the end.
    bool malformed = false;
    // An absent time keeps the record's default. A time that is present but gives nothing positive
    // marks the document as malformed.
    const auto readTime = [&](const char* key, std::int64_t& into) {
        const Json& node = value[key];
        if (node.IsNull()) return;
        if (const std::optional<std::int64_t> ms = TimeOf(node)) {
            into = *ms;
        } else {
            tell(key, "it is a time: Unix milliseconds, or as \"2026-03-04T10:00:00Z\"");
            malformed = true;
        }
    };
    readTime("start", tuning.start);
    readTime("end", tuning.end);
    if (const Json* mul = value.Find("mul")) {
        if (const std::optional<double> number = Finite(*mul)) {
            // A multiplier outside its bounds is corrected and told, but does not make the
            // document malformed; only one that is no number does.
            tuning.mul = Multiplier(*number, CoinBoostTuning::kMostMul, "mul", tell);
        } else {
            tell("mul", "it is a number");
            malformed = true;
        }
    }
    // Each pair ties a key to the field it fills, so a new switch needs just one more pair. The
    // pointers lead into `tuning`, which must stay in place during the loop.
    for (auto [key, flag] :
         {std::pair{"s2", &tuning.s2}, std::pair{"arena", &tuning.arena}, std::pair{"hunt", &tuning.hunt},
          std::pair{"rest", &tuning.rest}, std::pair{"hud", &tuning.hud}}) {
        const Json* node = value.Find(key);
        if (!node) continue;
        if (const std::optional<bool> read = Tolerant::Switch(*node)) {
            *flag = *read;
        } else {
            tell(key, "it is true or false");
            malformed = true;
        }
    }
    // Told, but not malformed: the record is still returned with the window as it was read. A
    // start of 0 and an end equal to the start fail this test too.
    if (tuning.on && !(tuning.start > 0 && tuning.start < tuning.end)) {
        tell("start", "an event that is on needs a start before its end");
    }
    // A broken update never replaces a running event, but one that switches the event off is taken.
    if (malformed && tuning.on) return std::nullopt;
    return tuning;
}

// Null has no number either, so it is told and gives none. A readable number always gives a
// result: 0.5 is taken as 1 and 12 as 10.
std::optional<double> ReadCoinBoxChance(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    const std::optional<double> number = Finite(value);
    if (!number) {
        tell("config/coinBoxChance", "it is a number, 1 to 10");
        return std::nullopt;
    }
    return Multiplier(*number, 10.0, "config/coinBoxChance", tell);
}

std::optional<MileageEventTuning> ReadMileageEvent(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    if (!value.IsObject()) return std::nullopt;
    MileageEventTuning tuning;
    // Runs the given tolerant reader on one key and hands back its optional. An absent key and an
    // unreadable one both come back empty, but only the second is told; the callers turn both into
    // 0.
    const auto number = [&](const char* key, auto read) {
        const Json& node = value[key];
        const auto got = read(node);
        if (!node.IsNull() && !got) tell(key, "it is a number");
        return got;
    };
    tuning.rate = number("rate", Tolerant::Double).value_or(0);
    tuning.startMs = number("start", Tolerant::Int64).value_or(0);
    tuning.endMs = number("end", Tolerant::Int64).value_or(0);
    tell.Window(tuning.startMs, tuning.endMs, "end");
    // Without the key the record's own default list stays. With it the list is replaced, even by
    // an empty one.
    if (value.Has("products")) {
        const Json& products = value["products"];
        std::map<std::string, double> read;
        if (products.IsObject()) {
            for (const auto& [key, own] : products.Members()) {
                // Only a real number within (0, 10] is a rate of the product's own; anything else is the event's.
                const bool ownRate =
                    own.IsDouble() && own.AsDouble() > 0 && own.AsDouble() <= MileageEventTuning::kMostOwnRate;
                // Zero means the event's rate and is a proper value, so it is not told. In full:
                // 0.5 is stored as 0.5, 0 as 0, and both a whole 1 and 12.5 as 0 with a problem.
                const bool eventRate = own.IsNumber() && own.AsDouble() == 0;
                if (!ownRate && !eventRate) {
                    tell("products/" + std::string(key),
                         "its own rate is a number with a point above 0 up to 10, as 0.5, or 0 "
                         "for the event's");
                }
                // The product is entered even when its rate was refused, so a bad rate costs only
                // the rate and the product stays in the event.
                read[std::string(key)] = ownRate ? own.AsDouble() : 0;
            }
        } else if (products.IsArray()) {
            // A plain list has no rates of its own, so each product gets the 0 that stands for the
            // event's rate.
            for (const Json& item : products.Items()) {
                if (!item.IsNull()) read[item.ToText()] = 0;
            }
        } else if (!products.IsNull()) {
            tell("products", "it is a list of products, or a map of product to its own rate");
        }
        tuning.products = std::move(read);
    }
    return tuning;
}

// The two values differ in weight: an unreadable slice refuses the whole document, while an
// unreadable manual time only leaves that field unset. An absent slice keeps the default.
std::optional<GcTuningRead> ReadGcTuning(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    GcTuningRead read;
    if (value.Has("sliceMs")) {
        const std::optional<double> slice = Tolerant::Double(value["sliceMs"]);
        if (!slice) {
            tell("sliceMs", "it is a number of milliseconds");
            return std::nullopt;
        }
        read.sliceMs = TruncToInt(*slice);
    }
    const Json& manual = value["manualMs"];
    if (const std::optional<double> ms = Tolerant::Double(manual)) {
        // Cut to a whole number first and bounded after: 7.9 gives 7 and -3 gives 0. The
        // comparison below is with the number as written, so a lost fraction is told as well.
        read.manualMs = std::clamp(TruncToInt(*ms), 0, GcTuningRead::kLongestManualMs);
        if (*read.manualMs != *ms) tell("manualMs", Format("{0} is read as {1}: it is 0 to 12", *ms, *read.manualMs));
    } else if (!manual.IsNull()) {
        tell("manualMs", "it is a number of milliseconds");
    }
    return read;
}

// Off unless the text is exactly "true" in any letter case. Blanks are not trimmed, and an absent
// value is off.
bool ReadCloudSwitchOn(const Json& value) {
    return EqualsIgnoreCase(value.ToText(), "true");
}

// The reverse default: on unless the text is "false", so an absent or misspelt value keeps it on.
bool ReadStallRealign(const Json& value) {
    return !EqualsIgnoreCase(value.ToText(), "false");
}

// Three outcomes: a readable number is bounded, a number that cannot be used gives 0, which means
// never, and anything else gives the default. "90.5" gives 90 and "-4" gives 0, both told.
int ReadStallStopMinutes(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    const std::string text = Trim(value.ToText());
    if (const std::optional<double> minutes = ParseDouble(text)) {
        const int taken = std::clamp(TruncToInt(*minutes), 0, CloudGuardTuning::kMostStopMinutes);
        if (taken != *minutes) tell("stallStopMin", Format("{0} is read as {1}: it is 0 to 720 minutes", text, taken));
        return taken;
    }
    // A number out of range, an infinity or "nan" switches the stop off; anything else is no number at all.
    double number = 0;
    // On a number too large, such as "1e999", from_chars still moves `end` past all of it but
    // leaves `number` at 0. That is why the test below needs the error code as well as isfinite.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // An empty text would pass the first half, as its end is also its beginning, so it is excluded
    // by name.
    const bool isNumber = end == text.data() + text.size() && !text.empty();
    if (isNumber && (error == std::errc::result_out_of_range || !std::isfinite(number))) {
        tell("stallStopMin", Format("{0} is read as 0, never: it is 0 to 720 minutes", text));
        return 0;
    }
    // An absent value takes the default without a problem.
    if (!value.IsNull()) tell("stallStopMin", "it is a number of minutes, 0 to 720");
    return CloudGuardTuning::kDefaultStopMinutes;
}

// The switches are checked and read in separate steps: the lambda only tells, and the value comes
// from the two functions above. Their defaults differ, so a misspelt s1Atomic is off while a
// misspelt stallRealign is on.
CloudGuardTuning ReadCloudGuards(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    const auto switchLike = [&](const char* key) {
        const Json& node = value[key];
        const std::string text = ToLower(node.ToText());
        if (!node.IsNull() && text != "true" && text != "false") tell(key, "it is true or false");
    };
    switchLike("s1Atomic");
    switchLike("stallRealign");
    return {.s1Atomic = ReadCloudSwitchOn(value["s1Atomic"]),
            .stallRealign = ReadStallRealign(value["stallRealign"]),
            .stallStopMin = ReadStallStopMinutes(value["stallStopMin"], problems)};
}

// True means closed, and every doubtful case ends there: an absent value, a list, a map or an
// unknown word. Only a clear "false", "0", "off" or "no" opens the market.
bool ReadHellMarketDisabled(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    if (value.IsBool()) return value.AsBool();
    if (value.IsNull()) return true;
    if (value.IsArray() || value.IsObject()) {
        tell("config/hellMarketDisabled", "it is true or false: anything else closes the market");
        return true;
    }
    const std::string text = ToLower(Trim(value.ToText()));
    const bool open = text == "false" || text == "0" || text == "off" || text == "no";
    // The closing words are listed only to keep a proper "true" from being told; they do not
    // change the result.
    if (!open && text != "true" && text != "1" && text != "on" && text != "yes") {
        tell("config/hellMarketDisabled", "it is true or false: anything else closes the market");
    }
    return !open;
}

// Accepts three shapes: a list of keys, a map of key to flag, and a text of keys parted by commas.
// A single number goes the way of the text. Repeated keys fall together in the set.
std::set<int> ReadShopBlock(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    std::set<int> keys;
    const auto add = [&](std::string_view text) {
        const std::string_view trimmed = TrimView(text);
        // Whole and positive only: " 12 " is key 12, while "1.5", "0" and "+5" are told and block
        // nothing.
        if (const std::optional<int> key = Whole<int>(trimmed); key && *key > 0) {
            keys.insert(*key);
        } else {
            tell(Format("\"{0}\"", text), "it is not a product's key");
        }
    };
    if (value.IsArray()) {
        for (const Json& item : value.Items()) {
            if (!item.IsNull()) add(item.ToText());
        }
    } else if (value.IsObject()) {
        // A flag that does not read as a switch still blocks.
        for (const auto& [key, flag] : value.Members()) {
            const std::optional<bool> blocks = Tolerant::Bool(flag);
            if (!blocks) tell(std::string(key), "it is true or false: anything else blocks it");
            // Only a flag that reads as false leaves the product out.
            if (blocks.value_or(true)) add(key);
        }
    } else if (!value.IsNull()) {
        // Has to be a named variable, because the pieces are views into it and would dangle over a
        // temporary.
        const std::string text = value.ToText();
        for (const std::string_view piece : SplitViews(text, ',')) add(piece);
    }
    return keys;
}

std::map<int, SaleWindowTuning> ReadShopSale(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    std::map<int, SaleWindowTuning> windows;
    for (const auto& [keyText, window] : value.Children()) {
        const std::optional<int> key = Whole<int>(TrimView(keyText));
        if (!key) {
            tell(keyText, "it is not a product's key");
            continue;
        }
        // Absent gives 0. An unreadable time is told and also gives 0, so the product keeps its
        // entry with that bound unset. Fractions are refused here, not cut off.
        const auto moment = [&](const char* name) {
            const Json& node = window[name];
            const std::optional<std::int64_t> ms = Whole<std::int64_t>(TrimView(node.ToText()));
            if (!node.IsNull() && !ms) tell(keyText, Format("{0} is Unix milliseconds, whole", name));
            return ms.value_or(0);
        };
        const SaleWindowTuning read{.start = moment("start"), .end = moment("end")};
        tell.Window(read.start, read.end, keyText);
        // Keys are compared as numbers, so "5" and " 5" are the same product and the later one
        // wins.
        windows[*key] = read;
    }
    return windows;
}

// A limit out of range is left out and not moved to the nearest bound, so the product has no
// entry: 0 and 1001 are both dropped.
std::map<int, int> ReadShopLimits(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    std::map<int, int> read;
    if (!value.IsObject()) {
        if (!value.IsNull()) tell("config/shopLimit", "it is a map of product key to limit");
        return read;
    }
    for (const auto& [keyText, limitValue] : value.Members()) {
        const std::optional<int> key = Whole<int>(TrimView(keyText));
        if (!key || *key <= 0) {
            tell(std::string(keyText), "it is not a product's key");
            continue;
        }
        // Refused whatever its limit is, so an entry for this product never reaches the result.
        if (*key == ShopLimitTuning::kMileageStoneProduct) {
            tell(std::string(keyText), "the mileage stone's limit is its own");
            continue;
        }
        const std::optional<int> limit = Tolerant::Int(limitValue);
        if (!limit || *limit < 1 || *limit > ShopLimitTuning::kMostLimit) {
            tell(std::string(keyText), "a limit is a whole number from 1 to 1000");
            continue;
        }
        read[*key] = *limit;
    }
    return read;
}

// Always returns a full record: a value that cannot be used falls to 0, off or its default, and
// the rest is still read.
HalloweenTuning ReadHalloween(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    // A whole number from a number or a numeric text, fractions cut off; 0 for anything else.
    const auto millis = [&](const char* key) -> std::int64_t {
        const Json& node = value[key];
        if (node.IsInteger()) return node.AsInt64();
        if (node.IsDouble()) return TruncToInt64(node.AsDouble());
        if (node.IsText()) {
            if (const auto number = ParseDouble(node.AsText())) return TruncToInt64(*number);
        }
        if (!node.IsNull()) tell(key, "it is a number");
        return 0;
    };
    HalloweenTuning read;
    const Json& enabled = value["enabled"];
    const std::string switchText = ToLower(enabled.ToText());
    // Only "true" in any letter case turns it on. Other words are told and leave it off.
    read._enabled = switchText == "true";
    if (!enabled.IsNull() && !read._enabled && switchText != "false") tell("enabled", "it is true or false");
    read._start = millis("start");
    read._end = millis("end");
    tell.Window(read._start, read._end, "end");
    const std::int64_t perMap = millis("perMap");
    // Bounded in 64 bits before the cast, so a huge number ends at the maximum instead of
    // wrapping. Anything below 1, and so an absent or unreadable value, takes the default.
    read._perMap = perMap < 1 ? HalloweenTuning::DEFAULT_PER_MAP
                              : static_cast<int>(std::min<std::int64_t>(perMap, HalloweenTuning::MAX_PER_MAP));
    // An absent key reads as 0, which differs from the default just taken, so its presence has to
    // be tested to keep that case quiet.
    if (value.Has("perMap") && read._perMap != perMap) {
        tell("perMap", Format("it is read as {0}: 1 to {1}", read._perMap, HalloweenTuning::MAX_PER_MAP));
    }
    const std::optional<double> scale = value["scale"].IsNull() ? std::nullopt : ParseDouble(value["scale"].ToText());
    // Both bounds are themselves excluded. A scale outside them takes the default, not the nearest
    // bound.
    const bool scaleTaken = scale && *scale > HalloweenTuning::SCALE_LEAST && *scale < HalloweenTuning::SCALE_MOST;
    read._scale = scaleTaken ? static_cast<float>(*scale) : HalloweenTuning::DEFAULT_SCALE;
    if (!value["scale"].IsNull() && !scaleTaken) tell("scale", "it is a number above 0.2 and below 5");
    std::vector<std::string> props;
    for (const JsonMember& child : value["props"].Children()) {
        std::string name = child.value.ToText();
        if (!name.empty()) props.push_back(std::move(name));
    }
    // An empty list, or one of empty names only, keeps the built-in props, so the document can
    // replace them but not clear them.
    if (!props.empty()) read._props = std::move(props);
    return read;
}

// `kept` is a copy of the values in force and serves as the fallback for each key. An absent or
// unreadable key leaves its own value as it was, and a document that is no map leaves them all.
FirstDaysTuning ReadFirstDays(const Json& value, FirstDaysTuning kept, std::vector<std::string>* problems) {
    const Told tell(problems);
    if (!value.IsObject()) return kept;
    const auto number = [](const Json& node) -> std::optional<double> {
        if (node.IsNumber()) return node.AsDouble();
        if (!node.IsText()) return std::nullopt;
        const std::optional<double> read = Whole<double>(Trim(node.AsText()));
        return read && std::isfinite(*read) ? read : std::nullopt;
    };
    // Needs a clear yes or no. Any other text is told and gives the fallback, so a typing error
    // does not flip the switch.
    const auto flag = [&](const char* key, bool fallback) {
        const Json* node = value.Find(key);
        if (!node) return fallback;
        if (node->IsBool()) return node->AsBool();
        const std::string text = ToLower(Trim(node->ToText()));
        if (text == "true" || text == "1") return true;
        if (text == "false" || text == "0") return false;
        tell(key, "it is true or false");
        return fallback;
    };
    const auto real = [&](const char* key, float fallback, float least, float most) {
        const Json* node = value.Find(key);
        if (!node) return fallback;
        const std::optional<double> read = number(*node);
        if (!read) {
            tell(key, "it is a number");
            return fallback;
        }
        const float taken = std::clamp(static_cast<float>(*read), least, most);
        if (taken != *read) tell(key, Format("{0} is read as {1}: it is {2} to {3}", *read, taken, least, most));
        return taken;
    };
    kept.prologueAuto = flag("prologueAuto", kept.prologueAuto);
    kept.restMulDay1 = real("restMulDay1", kept.restMulDay1, 0, 4);
    kept.push2h = flag("push2h", kept.push2h);
    const float hour = real("pushDay2Hour", static_cast<float>(kept.pushDay2Hour), 0, 23);
    // The bounds came first, in `real`, and the fraction is cut here: 9.5 gives 9 and is told
    // below, and 30 has already become 23.
    kept.pushDay2Hour = std::clamp(static_cast<int>(std::trunc(hour)), 0, 23);
    if (kept.pushDay2Hour != hour) tell("pushDay2Hour", "it is a whole hour");
    if (const Json* chest = value.Find("chestHours")) {
        std::vector<double> hours;
        std::string text = chest->ToText();
        // Turns commas into blanks so that one split serves both "2,4,20" and "2 4 20"; empty
        // parts, as after a comma and a blank, are skipped.
        std::ranges::replace(text, ',', ' ');
        for (const std::string& part : Split(text, ' ', EmptyParts::Skip)) {
            // Wrapped in a Json so that each part goes through the same finite-number rule as the
            // other keys.
            if (const std::optional<double> read = number(Json(part)); read && *read > 0) {
                hours.push_back(*read);
            } else {
                tell("chestHours", Format("\"{0}\" is not a number of hours above 0", part));
            }
        }
        // Counts the good parts only: "2, x, 20" is taken as 2 and 20. With none left, or more
        // than three, the earlier hours stay.
        if (!hours.empty() && hours.size() <= 3) {
            kept.chestHours = std::move(hours);
        } else {
            tell("chestHours", "it is one to three numbers of hours, as \"2, 4, 20\"");
        }
    }
    return kept;
}

// Starts from the defaults, not from earlier values, so a key left out of the document goes back
// to its default.
WingCollectionTuning ReadWingCollection(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    WingCollectionTuning read;
    if (!value.IsObject()) return read;
    if (const Json& on = value["on"]; !on.IsNull()) {
        const std::string text = ToLower(Trim(on.ToText()));
        // A real switch is taken as it is; otherwise only "1" and "true" turn it on.
        read.on = on.IsBool() ? on.AsBool() : text == "1" || text == "true";
        if (!on.IsBool() && text != "1" && text != "true" && text != "0" && text != "false") {
            tell("on", "it is true or false: anything else is off");
        }
    }
    if (const Json& dia = value["dia"]; !dia.IsNull()) {
        const std::optional<std::int64_t> amount = Tolerant::Int64(dia);
        // Zero or less is refused and leaves the default, while too much is lowered to the maximum
        // below.
        if (!amount || *amount <= 0) {
            tell("dia", "it is a number of diamonds above 0");
        } else {
            read.dia = std::min(*amount, WingCollectionTuning::DIA_MAX);
            if (read.dia != *amount) tell("dia", Format("{0} is read as {1}", *amount, read.dia));
        }
    }
    if (const Json& end = value["endMs"]; !end.IsNull()) {
        const std::optional<std::int64_t> ms = Tolerant::Int64(end);
        // Outside the range the default end stays; the time is not moved to a bound.
        if (ms && *ms >= 1 && *ms <= WingCollectionTuning::MAX_UNIX_MS) {
            read.endMs = *ms;
        } else {
            tell("endMs", "it is a time in Unix milliseconds");
        }
    }
    return read;
}

// Starts from `kept`, but not for the window: settings that are left out live on, while the
// event's times have to be given anew in each document.
ShellEventRead ReadShellEvent(const Json& value, const ShellEventTuning& kept, std::vector<std::string>* problems) {
    const Told tell(problems);
    ShellEventRead read{.tuning = kept};
    ShellEventTuning& t = read.tuning;
    // Cleared before the test for a map, so a removed or broken document also leaves the event
    // without a window.
    t._startMs = 0;
    t._endMs = 0;
    if (!value.IsObject()) return read;
    // Lets the caller tell a document with no times in it from a value that was no map.
    read.isMap = true;
    const auto time = [&](const char* key) {
        const Json& node = value[key];
        const std::optional<std::int64_t> ms = Tolerant::Int64(node);
        if (!node.IsNull() && !ms) tell(key, "it is a time in Unix milliseconds");
        return ms.value_or(0);
    };
    t._startMs = time("start");
    t._endMs = time("end");
    tell.Window(t._startMs, t._endMs, "end");
    // Three outcomes: an absent key leaves the field unset, a readable one is taken, and an
    // unreadable one gives the default key.
    if (const Json& key = value["materialKey"]; !key.IsNull()) {
        const std::optional<int> wanted = Tolerant::Int(key);
        if (!wanted) tell("materialKey", "it is a material's key");
        read.materialKey = wanted.value_or(ShellEventTuning::DEFAULT_MATERIAL_KEY);
    }
    // A key of a present sub-object: missing reads as 0, unreadable keeps what was there.
    const auto field = [&](const Json& object, const std::string& where, std::string_view key, auto& into) {
        using Field = std::remove_reference_t<decltype(into)>;
        const Json& node = object[key];
        // Zero and not the kept value: a sub-object that is present speaks for all its keys.
        if (node.IsNull()) {
            into = Field{};
            return;
        }
        std::optional<Field> number;
        // The type of the target field picks the reader, so one lambda fills both the whole and
        // the real fields.
        if constexpr (std::is_same_v<Field, int>) {
            number = Tolerant::Int(node);
        } else {
            number = Tolerant::Float(node);
        }
        if (number) {
            into = *number;
        } else {
            tell(where + "/" + std::string(key), "it is a number");
        }
    };
    // The bounds below are applied after all four fields are in, since the last one compares two
    // of them. A "battle" that is absent or no map keeps all the earlier values.
    if (const Json& battle = value["battle"]; battle.IsObject()) {
        field(battle, "battle", "tickSec", t._tickSec);
        field(battle, "battle", "rate", t._rate);
        field(battle, "battle", "min", t._min);
        field(battle, "battle", "max", t._max);
        if (t._tickSec < ShellEventTuning::LEAST_TICK_SEC)
            tell("battle/tickSec", "it is read as 5: a drop comes at most every 5 s");
        // Also catches a missing tickSec, which `field` has just set to 0.
        t._tickSec = std::max(t._tickSec, ShellEventTuning::LEAST_TICK_SEC);
        if (t._rate < 0 || t._rate > 1) tell("battle/rate", "it is a chance from 0 to 1");
        t._rate = std::clamp(t._rate, 0.0f, 1.0f);
        if (t._max < t._min) tell("battle/max", "it is read as min: it is at least min");
        // Raised to min so that the range is never upside down: with min 3 and max left out, max
        // goes from 0 to 3.
        t._max = std::max(t._max, t._min);
    }
    if (const Json& rest = value["rest"]; rest.IsObject()) {
        field(rest, "rest", "perHour", t._restPerHour);
        field(rest, "rest", "cap", t._restCap);
    }
    if (const Json& quick = value["quick"]; quick.IsObject()) field(quick, "quick", "perRun", t._quickPerRun);
    if (const Json& roulette = value["roulette"]; roulette.IsObject()) {
        field(roulette, "roulette", "cost1", t._cost1);
        field(roulette, "roulette", "cost10", t._cost10);
        if (t._cost1 < 0 || t._cost10 < 0) tell("roulette", "a cost is 0 or more");
        // Kept from going below 0, so that a roll cannot have a negative price.
        t._cost1 = std::max(t._cost1, 0);
        t._cost10 = std::max(t._cost10, 0);
    }
    return read;
}

// Stays on in every doubtful case; only "false", "0", "off" or "no", or a real false, turns it
// off.
bool ReadChatFilterOn(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    if (value.IsNull()) return true;
    if (value.IsBool()) return value.AsBool();
    const std::string text = ToLower(Trim(value.ToText()));
    const bool off = text == "false" || text == "0" || text == "off" || text == "no";
    if (!off && text != "true" && text != "1" && text != "on" && text != "yes") {
        tell("config/chatFilterEnabled", "it is true or false: anything else keeps the filter on");
    }
    return !off;
}

bool ReadRankingAllVisible(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    if (!value.IsNull() && !value.IsBool()) tell("visible", "it is true or false: anything else hides it");
    // Only a real true shows it: the text "true" is told and hides it, as does an absent value.
    return value.IsBool() && value.AsBool();
}

bool ReadGrowthPointOpen(const Json& value, std::vector<std::string>* problems) {
    const Told tell(problems);
    if (!value.IsNull() && !value.IsBool()) tell("enabled", "it is true or false: anything else opens them");
    // The fallback is true, so an absent value opens them. Only a real false closes them; the text
    // "false" is told and counts as open.
    return value.AsBool(true);
}

}  // namespace vorlane
