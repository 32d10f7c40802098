#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "engine/Ref.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class ObjectControl;

/// The 30-day passes: dated ones that run until an expiry day, and daily ones that mail their items once a local day
/// for a number of days. Keeps them in "monthlypass.json".
class MonthlyPassManager {
public:
    enum class Kind { Buff = 0, Goblin = 1, Daily = 2 };

    struct Def {
        int bmKey = 0;
        const char* pid = "";
        Kind kind = Kind::Buff;
    };

    /// The state of one pass the player ever bought.
    struct Entry {
        int bm = 0;
        /// For a dated pass, "yyyyMMdd" of the first day on which it no longer runs.
        std::string exp;
        /// For a daily pass, the mails still to come.
        int left = 0;
        /// For a daily pass, "yyyyMMdd" of the latest mail or of the purchase.
        std::string last;
    };

    static constexpr int BUFF_BM = 800202;
    static constexpr int GOBLIN_BM = 800203;
    static constexpr int GOBLIN2_BM = 800206;
    static constexpr int SUPPLY_BM = 800204;
    static constexpr int ENHANCE_BM = 800205;
    /// In this order the daily mails are sent.
    static constexpr std::array<Def, 5> Defs = {{{BUFF_BM, "monthly_buff_30d_1", Kind::Buff},
                                                 {GOBLIN_BM, "monthly_goblin_30d_1", Kind::Goblin},
                                                 {GOBLIN2_BM, "monthly_goblin_30d_2", Kind::Goblin},
                                                 {SUPPLY_BM, "monthly_supply_30d_1", Kind::Daily},
                                                 {ENHANCE_BM, "monthly_enhance_30d_1", Kind::Daily}}};

    static constexpr int DAYS = 30;
    static constexpr double BUFF_GOLD = 1.0;
    static constexpr double BUFF_STONE = 1.0;
    static constexpr double BUFF_ATTACK = 0.2;
    static constexpr float GOBLIN_TIMER_MUL = 0.5F;
    /// The goblin passes sell, but report no days and leave the goblin's timer alone.
    static constexpr bool GOBLIN_EFFECT_DISABLED = true;
    static constexpr const char* FILE_NAME = "monthlypass.json";
    static constexpr const char* MAIL_TITLE_KEY = "UI_Mail_MonthlyPay_Title";
    static constexpr const char* GRANTED_TEXT_KEY = "UI_MPass_DailyGranted";

    static bool IsPass(int bmKey);
    static bool IsMonthlyPass(int bmKey);
    static const Def* Find(int bmKey);

    /// Never negative; 0 outside the table and on any error.
    static int RemainingDays(int bmKey);
    static bool IsActive(int bmKey);

    /// Records one purchase; ignores a product that is not a pass.
    static void OnPurchased(int bmKey);
    /// Sends the daily mails due today.
    static void GrantDailyIfDue();

    /// The fraction that the buff pass adds to a stat of an actor.
    static double Percent(BUFF_STAT stat, Ref<ObjectControl> target);
    /// The stats to which Percent can give anything: the buffs' sums ask it only of these.
    static constexpr bool Raises(BUFF_STAT stat) {
        return stat == BUFF_STAT::ATTACK || stat == BUFF_STAT::GOLD || stat == BUFF_STAT::GET_PURIFICATION_STONE;
    }
    static float GoblinTimerMul();

    /// Whether the state in memory is on the disk as well.
    static bool Save();
    static void ReloadFromDisk();
    static std::string FilePath();
    static std::string Today();
    static std::optional<DateTime> TryParseDay(std::string_view text);
    /// The lines of a pass's rewards that come every day.
    static void CollectDailyItems(int bmKey, std::vector<int>& keys, std::vector<int>& counts);
    static void ShowDailyGrantedToast(int bmKey);
    static void RefreshCache();

    /// The state of a pass; none when it was never bought.
    static std::optional<Entry> EntryOf(int bmKey);
    /// The mail's title key: the product's name, or the general title.
    static std::string MailTitle(int bmKey);
};

}  // namespace vorlane
