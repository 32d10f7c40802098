#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// What a tuning value, or one of its fields, must be for the game to read it as meant.
enum class TuningShape {
    Any,
    Map,
    List,
    Switch,  ///< true or false
    Whole,
    Number,
    Text,
    Day,  ///< "yyyy-MM-dd"
};

struct TuningField {
    std::string_view name;
    TuningShape shape;
};

/// What the game's tables hold, for the readers that name their rows: an empty function takes every key of the right
/// form, as where no tables are at hand.
struct TuningKeys {
    std::function<bool(int key)> grantable;  ///< An item, costume, material or other good that the game can grant.
    std::function<bool(int key)> product;    ///< A shop product.
    std::function<bool(int key)> material;
    std::function<bool(int key)> attendance;             ///< A row of the attendance and timed events.
    std::function<bool(const std::string& key)> reward;  ///< A reward row.
};

/// One node under `config/` that the game reads: what it tunes, and the shape that its reader takes.
struct TuningNode {
    std::string_view path;
    std::string_view tunesEnglish;
    std::string_view tunesKorean;
    TuningShape shape = TuningShape::Map;
    /// Fields that, where present, must have their shape. Others are left to the reader.
    std::span<const TuningField> fields = {};
    /// A reader's own rules beyond the fields' shapes: the problems that it finds, none where it reads all as meant.
    std::vector<std::string> (*rules)(const Json& value) = nullptr;
    /// In place of `rules`, for a reader that names rows of the game's tables.
    std::vector<std::string> (*keyedRules)(const Json& value, const TuningKeys& keys) = nullptr;
};

/// Every node of the game's tuning, in the order the console lists them.
std::span<const TuningNode> TuningNodes();
/// The node that holds `path`, itself or a value within it; none for a path outside the game's tuning.
const TuningNode* TuningNodeOf(std::string_view path);
/// What keeps `value` from being read as meant, as sentences for the operator; empty when it is sound. Null, the
/// node taken away, is always sound: each reader has its fallback. A key that `keys` does not know is refused.
std::vector<std::string> CheckTuning(const TuningNode& node, const Json& value, const TuningKeys& keys = {});

/// The operator's extra hot time in `config/hotTimeExtra`, as the game reads it.
struct HotTimeExtraTuning {
    /// The first and last local day, as "yyyy-MM-dd".
    std::string startDay;
    std::string endDay;
    bool allDay = false;
    /// Minutes of the day, from and until.
    std::vector<std::pair<int, int>> windows;
    std::string titleKey;
};

/// Reads the node: none where it gives no hot time. `problems`, where given, gets what of it is left unread.
std::optional<HotTimeExtraTuning> ReadHotTimeExtra(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/bossFarm`: how long the boss farm's window lasts, and what it multiplies a run's rewards by.
struct BossFarmTuning {
    static constexpr int kDefaultDurationSec = 300;
    static constexpr int kMinDurationSec = 60;
    static constexpr int kMaxDurationSec = 1800;
    static constexpr float kDefaultRewardMul = 2;
    static constexpr float kMaxRewardMul = 5;

    int durationSec = kDefaultDurationSec;
    float rewardMul = kDefaultRewardMul;
};
/// What is absent or malformed gets its default, and a value beyond its bounds the bound.
BossFarmTuning ReadBossFarm(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/pip`: the battle in a small window.
struct PipTuning {
    static constexpr int kDefaultInterval = 2;
    static constexpr int kLongestInterval = 6;

    bool enabled = false;
    bool autoEnter = true;
    bool hideUi = true;
    bool mute = true;
    /// Frames drawn once in so many.
    int renderInterval = kDefaultInterval;
};
PipTuning ReadPip(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/skillReset`: the share of what a skill cost that a reset refunds, 0 to 1; none where any value is
/// malformed, which leaves the rate as it was.
std::optional<double> ReadSkillResetRate(const Json& value, double fallback,
                                         std::vector<std::string>* problems = nullptr);

/// `config/golden`: whether a summon may turn golden, and its chance; none where any value is malformed, which
/// leaves both as they were.
struct GoldenTuning {
    bool enabled = false;
    double rate = 0;
};
std::optional<GoldenTuning> ReadGolden(const Json& value, double fallbackRate,
                                       std::vector<std::string>* problems = nullptr);

/// `config/unsocketFree`: a window in which taking a gem out of its socket is free; off where any value is malformed.
struct UnsocketFreeTuning {
    bool enabled = false;
    std::int64_t startMs = 0;  ///< 0 for none.
    std::int64_t endMs = 0;
};
UnsocketFreeTuning ReadUnsocketFree(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/collectionBonus`: the collections' bonus to attack and health, in percent per step of each kind.
struct CollectionBonusTuning {
    static constexpr double DEF_KNOW = 0.005;
    static constexpr double DEF_ENH = 0.001;
    static constexpr double DEF_TITLE = 0.015;
    static constexpr double DEF_MEM = 0.008;
    static constexpr double DEF_TRUTH = 0.01;
    static constexpr double DEF_CAP = 10;

    bool on = false;
    double kKnow = DEF_KNOW;  ///< Percent per registered knowledge entry, 0 to 1.
    double kEnh = DEF_ENH;    ///< Percent per enhancement level.
    double kTitle = DEF_TITLE;
    double kMem = DEF_MEM;
    double kTruth = DEF_TRUTH;
    bool arena = false;    ///< Also in arena battles and ranking snapshots.
    bool dmg = true;       ///< On attack.
    bool hp = true;        ///< On maximum health.
    double cap = DEF_CAP;  ///< Percent, 0 to 100; 0 is no cap.
};
/// What is absent or malformed gets its default, and a value beyond its bounds the bound; anything but a map is all
/// defaults.
CollectionBonusTuning ReadCollectionBonus(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/mythicOpen`: how far mythic crafting opens, and its rates by grade.
struct MythicOpenTuning {
    static constexpr int BASE_MAX_GRADE = 7;
    static constexpr int TOP_MYTHIC_GRADE = 9;
    static constexpr int TOP_ITEM_GRADE = 11;

    int maxGrade = BASE_MAX_GRADE;  ///< 7 to 9.
    bool shop = false;
    bool shopT8 = false;
    bool enchantPick = false;
    /// Percent by item grade, 1 to 11, each 0 to 100.
    std::map<int, float> craftRate;
};
MythicOpenTuning ReadMythicOpen(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/reforge`: the jewel reforge's switch, window and count. A window or count that cannot be read leaves
/// nothing of the node in force; a switch that cannot be read is off.
struct ReforgeTuning {
    bool _enabled = false;
    std::int64_t _startMs = 0;  ///< 0 for none.
    std::int64_t _endMs = 0;
    int _needCount = 0;  ///< 0 for the table's.
    bool _gemMerge = true;
};
ReforgeTuning ReadReforge(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/skillCraft`: whether skill crafting is open, and to which grade; none where any value is malformed, which
/// leaves both as they were.
struct SkillCraftTuning {
    static constexpr bool DEFAULT_OPEN = false;
    static constexpr int DEFAULT_MAX_GRADE = 5;
    static constexpr int MIN_GRADE = 2;
    static constexpr int MAX_GRADE = 9;

    bool open = DEFAULT_OPEN;
    int maxGrade = DEFAULT_MAX_GRADE;  ///< 2 to 9.
};
std::optional<SkillCraftTuning> ReadSkillCraft(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/skillCoef`: skills' damage coefficients by skill key, over the table's. A coefficient is a number (not its
/// text) above 0 up to 1,000,000; any other is left out, which keeps the table's.
inline constexpr float kMostSkillCoefficient = 1'000'000;
std::map<int, float> ReadSkillCoefficients(const Json& value, std::vector<std::string>* problems = nullptr);

}  // namespace vorlane
