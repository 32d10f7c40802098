#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "arcade/FeatureTuning.h"
#include "base/OrderedMap.h"

namespace vorlane {

class Json;

namespace Tables {
struct Drops;
}

/// Multiplies the growth rewards of new and returning players on server 1, and of everyone during server 2's event.
///
/// Reward code passes each amount through Apply; nothing else knows the rules. Times are UTC epoch milliseconds.
class GrowthBoost {
public:
    /// Where a reward comes from. Stored in carry keys: never renumber.
    enum class Src {
        HuntExp = 0,
        HuntGold = 1,
        HuntStone = 2,
        HuntDrop = 3,
        Goblin = 4,
        Rest = 5,
        Dungeon = 6,
        Boss = 7,
        FastBattle = 8,
        DailyQuest = 9,
        Attendance = 10,
        Dispatch = 11
    };

    static constexpr const char* FB_PATH = "config_s2/growthBoost";
    static constexpr const char* FB_PATH_P = "config/newbieBoost";
    static constexpr const char* FB_REC = "growth_boost/";
    static constexpr const char* CARRY_KEY = "GB_Carry";
    static constexpr float MUL_MAX = 5.0F;
    static constexpr double DAY_MS = 86'400'000.0;
    static constexpr std::int64_t RETRO_SINCE_DEFAULT = NewbieBoostTuning::RETRO_SINCE_DEFAULT;
    static constexpr std::array<std::int64_t, 3> RETRO_TIER_SINCE_DEFAULT = NewbieBoostTuning::RETRO_TIER_SINCE_DEFAULT;
    static constexpr std::array<double, 3> RETRO_TIER_DAYS_DEFAULT = NewbieBoostTuning::RETRO_TIER_DAYS_DEFAULT;

    /// An interval [start, end) of epoch milliseconds.
    struct Interval {
        std::int64_t start = 0;
        std::int64_t end = 0;
    };
    /// A growth pack's extension: when it was bought and how long it lasts, in milliseconds.
    struct Ext {
        std::int64_t at = 0;
        std::int64_t duration = 0;

        bool operator==(const Ext&) const = default;
    };

    // ---- Queries ----

    static bool Active();
    static float CurMul();
    static float Mul(Src source);
    static float PersonalMul();
    static int Rev();
    static bool SrcOk(Src source);
    static bool DiaOk();
    /// Whether the key is never boosted.
    static bool Excluded(int key);
    static bool GoodsOnly(Src source);
    static bool Eligible(Src source, int key);

    // ---- Scaling ----

    static int Apply(Src source, int amount, int key);
    static std::int64_t Apply(Src source, std::int64_t amount, int key);
    /// What Apply would give, without counting it.
    static std::int64_t Preview(Src source, std::int64_t amount, int key);
    static void ApplyDict(Src source, OrderedMap<int, int>& rewards);
    /// Repeats a kill's drop groups until there are as many as the boost asks for.
    static void MultiplyDrops(std::vector<const Tables::Drops*>& drops);
    /// The boost of a rest that ends now.
    static float RestMul(int totalMin);

    // ---- Personal windows (server 1) ----

    static std::int64_t PersonalRemainMs();
    static bool PersonalIsExtOnly();
    static bool PersonalIsReturn();
    /// The retro window's start, or 0; `pending` when the account qualifies for one that has not started yet.
    static std::int64_t RetroStartMs(bool& pending);
    static double RetroDaysFor(std::int64_t created);
    static const std::vector<Interval>& ExtensionIntervals();

    // ---- Events and upkeep ----

    static void NoteLogin(double awaySec);
    static void Refresh();
    static void Tick();
    /// After a purchase that carries growth days: the record is read again at once, then often for a minute.
    static void OnPurchased(int bmKey);

    // ---- Time ----

    static std::int64_t NowMs();
    static std::int64_t CreatedMs();

    // ---- The server record (growth_boost/<uid>) ----

    static void RefreshServerRec();
    static bool SrecSettled(const std::string& uid);
    static void PushStart(const std::string& uid, const std::string& field, std::int64_t ms);
    static void LoadExtCache(const std::string& uid);
    static std::string ExtKey(const std::string& uid) { return "GB_Ext_" + uid; }
    static std::string ReturnsKey(const std::string& uid) { return "GB_Returns_" + uid; }
    /// The real-time interval between reads of the record, in seconds.
    static double ServerRecInterval();
    static void EditorSetServerRec(std::int64_t retroStart, std::int64_t returnStart, std::vector<Ext> ext);
    static void EditorClearServerRec();
    static std::string EditorDump();

    // ---- Tuning, apart for tests ----

    static void ApplyEvent(const Json& value);
    static void ApplyPersonal(const Json& value);
    static void ApplyServerRec(const Json& value);
    static void OnServerRecFailed(const std::string& message, bool cancelled);

private:
    static void RefreshPersonal();
    static void PersonalRefresh();
    static bool InWindow(std::int64_t ms);
    static void MarkStale();
};

}  // namespace vorlane
