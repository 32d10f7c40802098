/*
 * Reads one JSON node into a World7Tuning that starts from its defaults. ReadWorld7 walks the keys
 * through a Reader, whose number methods all end in Take: it checks the type, clamps into the
 * field and reports through Tell. A second Reader, made by Group, does the same for the nested
 * curse map and adds to the same problem list. Reading goes on past a bad value, so one call
 * gathers the problems of the whole node.
 */
#include "arcade/World7Tuning.h"

#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Numbers.h"

namespace vorlane {
namespace {

// Keeps a reference to the JSON it reads, so the document must outlive it, and its path, so that a
// nested problem reads as "curse/baseRate: ...".
class Reader {
public:
    Reader(const Json& map, std::string where, std::vector<std::string>* problems)
        : map(map), where(std::move(where)), problems(problems) {}

    /// Only a finite number counts: no text and no boolean.
    static std::optional<double> Number(const Json& v) {
        if (!v.IsNumber() || !std::isfinite(v.AsDouble())) return std::nullopt;
        return v.AsDouble();
    }
    /// Clamps the key's number into `field`, which stays as it is without one.
    void Num(std::string_view key, double min, double max, double& field) const {
        Take(map[key], Path(key), min, max, field);
    }
    bool Switch(std::string_view key) const {
        const Json& value = map[key];
        if (!value.IsNull() && !value.IsBool()) Tell(Path(key), "it is true or false: anything else leaves it on");
        return value.AsBool(true);
    }
    // Overwrites all seven chapters, so it has to run before Chapters for the same field. With
    // growthAll 3 and growth {"42": 5}, chapter 42 gets 5 and the others 3.
    void All(std::string_view key, double min, double max, World7Tuning::PerChapter& into) const {
        double all = 0;
        if (Take(map[key], Path(key), min, max, all)) into.values.fill(all);
    }
    /// From a list, or from a map by chapter number.
    void Chapters(std::string_view key, double min, double max, World7Tuning::PerChapter& into) const {
        const Json& value = map[key];
        if (value.IsNull()) return;
        if (!value.IsArray() && !value.IsObject()) {
            Tell(Path(key), "it is a list of the chapters' values, or a map by chapter");
            return;
        }
        // Entry 0 of a list is chapter 41, the same as key "41" of a map. A null entry keeps what
        // the field already holds, be it the default or the value from All.
        for (std::size_t i = 0; i < into.values.size(); ++i) {
            const std::string chapter = std::to_string(World7Tuning::FIRST_CHAPTER + i);
            const Json& entry = value.IsArray() ? value[i] : value[chapter];
            Take(entry, Format("{0}/{1}", Path(key), value.IsArray() ? std::to_string(i) : chapter), min, max,
                 into.values[i]);
        }
        const std::size_t read = value.IsArray() ? value.Size() : 0;
        if (read > into.values.size()) Tell(Path(key), "it has more than the world's seven chapters");
        for (const auto& [name, unused] : value.IsObject() ? value.Members() : std::span<const JsonMember>()) {
            const int number = std::atoi(name.c_str());
            // Converting the number back to text catches names that atoi accepts but the lookup
            // above never asks for: "041" and "41x" both parse as 41.
            if (std::to_string(number) != name || number < World7Tuning::FIRST_CHAPTER ||
                number >= World7Tuning::FIRST_CHAPTER + World7Tuning::CHAPTERS) {
                Tell(Path(key) + "/" + name, "it is no chapter of the world: 41 to 47");
            }
        }
    }
    const Json& operator[](std::string_view key) const { return map[key]; }
    Reader Group(std::string_view key) const {
        const Json& value = map[key];
        if (!value.IsNull() && !value.IsObject()) Tell(Path(key), "it is a map");
        return {value, Path(key), problems};
    }

private:
    // Returns whether the field was written, which is also so for a clamped number: a baseResist
    // of 1.2 is stored as 0.95 and reported. Null is passed over silently, and any other
    // non-number is reported with the field untouched.
    bool Take(const Json& value, const std::string& at, double min, double max, double& field) const {
        if (value.IsNull()) return false;
        const std::optional<double> number = Number(value);
        if (!number) {
            Tell(at, "it is a number, not its text");
            return false;
        }
        field = Clamp(*number, min, max);
        if (field != *number) Tell(at, Format("{0} is read as {1}: it is {2} to {3}", *number, field, min, max));
        return true;
    }
    std::string Path(std::string_view key) const {
        return where.empty() ? std::string(key) : where + "/" + std::string(key);
    }
    // Without a list the problems are dropped, and the values read are the same.
    void Tell(const std::string& at, std::string_view what) const {
        if (problems) problems->push_back(at + ": " + std::string(what));
    }

    const Json& map;
    std::string where;
    std::vector<std::string>* problems;
};

}  // namespace

World7Tuning ReadWorld7(const Json& value, std::vector<std::string>* problems) {
    World7Tuning t;
    const Reader map(value, "", problems);
    t.enabled = map.Switch("enabled");
    map.Num("baseResist", 0, 0.95, t.baseResist);
    map.All("growthAll", World7Tuning::GROWTH_MIN, World7Tuning::GROWTH_MAX, t.growth);
    map.Chapters("growth", World7Tuning::GROWTH_MIN, World7Tuning::GROWTH_MAX, t.growth);
    map.Num("atkBase", 0.01, 1e9, t.atkBase);
    // PerChapter::Compounded takes logarithms of its values, which a lower bound above 0 keeps
    // finite.
    map.All("atkGrowthAll", 0.01, 1e6, t.atkGrowth);
    map.Chapters("atkGrowth", 0.01, 1e6, t.atkGrowth);
    map.Chapters("atkFinalBoss", 0.01, 1e6, t.atkFinalBoss);
    map.Num("atkBoss", 0.0001, 1e6, t.atkBoss);
    map.Chapters("finalBossTaken", 0.0001, 1e6, t.finalBossTaken);
    map.Chapters("finalBossEnrage", 1, 100, t.finalBossEnrage);
    map.Num("enragePeriod", 1, 600, t.enragePeriod);
    map.Chapters("finalBossLastStand", 0, 0.9, t.lastStandPct);
    map.Chapters("finalBossLastStandMul", 0.000001, 1, t.lastStandMul);

    const Reader curse = map.Group("curse");
    World7Tuning::Curse& c = t.curse;
    c.enabled = curse.Switch("enabled");
    curse.Num("startChapter", World7Tuning::FIRST_CHAPTER, 9999, c.startChapter);
    curse.Num("baseRate", 0, World7Tuning::HIGHEST_CURSE_RATE, c.baseRate);
    curse.Num("perChapter", 0, World7Tuning::HIGHEST_CURSE_RATE, c.perChapter);
    curse.Num("capRate", 0, World7Tuning::HIGHEST_CURSE_RATE, c.capRate);
    curse.Num("takenMul", 0.1, 100, c.takenMul);
    curse.Num("aimExtra", 0, 100, c.aimExtra);
    std::set<int> keys;
    int index = 0;
    for (const Json& item : curse["keys"].Items()) {
        // What is no finite number becomes 0 and so fails the range check below, whose upper bound
        // keeps the key within an int.
        const double key = Reader::Number(item).value_or(0);
        if (key > 0 && key < std::numeric_limits<int>::max()) {
            keys.insert(TruncToInt(key));
        } else if (problems) {
            problems->push_back(Format("curse/keys/{0}: it is a monster's key, as a number", index));
        }
        // Counts refused entries too, so that a reported index is the position in the list.
        ++index;
    }
    // The keys read replace the default ones rather than join them; with no usable key the
    // defaults stay.
    if (!keys.empty()) c.keys = std::move(keys);
    return t;
}

}  // namespace vorlane
