#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "base/JsonFields.h"
#include "engine/Ref.h"

namespace vorlane {

class Component;
class Json;
class Routine;

namespace Tables {
struct Reward;
}

/// The gifts and guidance of a new player's first days: a chest that opens in stages, the day's goal, a daily
/// introduction, the quit dialog's teaser and the day-2 guild recommendation.
///
/// Progress lives in its own save file, one record per signed-in user.
class FirstDays {
public:
    static constexpr double CHEST_HOURS = 20.0;
    static constexpr std::array<int, 2> CHEST_KEYS = {2, 3101};
    static constexpr std::array<std::array<int, 2>, 3> CHEST_STAGE_QTY = {{{5000, 10}, {10000, 20}, {30000, 50}}};
    static constexpr int GOAL_GUIDE = 50;
    static constexpr int GOAL_DIA_D1 = 20000;
    static constexpr int GOAL_DIA_D2 = 30000;
    static constexpr int ACTIVE_LAST_DAY = 7;
    static constexpr const char* FILE = "firstdays.json";

    /// The saved progress of one user.
    struct Data {
        int v = 1;
        std::string uid;
        double chestStart = 0;
        bool chestClaimed = false;
        int chestStage = 0;
        int goalDoneDay = 0;
        bool goalClaimed = false;
        int introDay = 0;
        bool guildPrompted = false;

        VORLANE_JSON_FIELDS(v, uid, chestStart, chestClaimed, chestStage, goalDoneDay, goalClaimed, introDay,
                            guildPrompted);
    };

    // ---- Record and file ----

    static Data& D();
    /// Writes the record; false when the write failed. A write that an open save batch defers counts as made.
    static bool Save();
    /// Drops what this run remembers of the record, as the end of the process does: the next read is the disk's.
    static void Forget();
    static std::string Uid();
    static std::string PathOf();

    // ---- Time and progress ----

    static double NowSec();
    static double CreatedSec();
    static int DayIndex();
    static int ChestStageCount();
    static double StageSec(int stage);
    static int StageOf(const Data& data);
    static std::array<int, 2> StageQty(int stage);
    /// Seconds until the current stage opens: 0 when it can be claimed, -1 when no chest is running.
    static double ChestRemain();
    /// When the new player's chest can next be opened; nothing while none is running.
    static std::optional<DateTime> ChestReadyLocal();
    static double ChestTotalSec();
    static int CurrentGuide();
    static int GoalProgress();
    static bool GoalDoneNow();
    static bool GoalVisible();
    static bool GoalClaimable();
    static int GoalReward();
    static bool GoalCarry();
    static bool Active();
    static bool GuildDay2Open();

    // ---- Actions ----

    static void Tick();
    static void ClaimAll();
    static void ClaimFromPopup() { ClaimAll(); }
    static void OpenPopup();
    static bool TryIntro();
    static bool Busy();

    // ---- The guild recommendation (social/guild/FirstDaysGuild.cpp) ----

    /// A guild that the player can join at once.
    struct Reco {
        std::string gid, name;
        int lv = 1, cnt = 0, max = 0;
    };
    /// Once on days 2 to 7, when guilds are open to a player without one: refreshes his guild state, then looks
    /// for guilds on `host` and recommends them as soon as the screen is quiet.
    static void TryGuildRecommend(Ref<Component> host);
    static Routine CoRecommend();
    static std::string GuildsCol();
    /// The guilds of a query that take the player at once, by members and then level, most first.
    static std::vector<Reco> Recommend(const Json& docs, int playerLevel);
    static void ShowRecommendation(const std::vector<Reco>& recos);
    /// One recommendation runs at a time; it ends when it has shown or was put off.
    static inline bool _guildBusy = false;

    // ---- Texts ----

    static std::string ItemName(int key);
    /// Empty for null.
    static std::string RewardText(const Tables::Reward* reward);
    static std::string ChestText();
    static std::string ChestRewardText() { return ChestText(); }
    static std::string Hms(double seconds);
    /// The reward of the next attendance day; may be null.
    static const Tables::Reward* TomorrowAttendanceReward();
    /// A line about tomorrow's gift for the quit dialog; may be empty.
    static std::string ExitTeaser();
};

}  // namespace vorlane
