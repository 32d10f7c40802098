#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Json.h"

namespace vorlane {

/// The arena's tuning as the game and the server's arena functions both read it: the damage scales and flow rules of
/// `config/arena`, the standing rewards of `config/arenaRewards`, the daily reward of `config/arenaDaily` and the day's
/// first win of `config/arenaFirstWin`. Each reader takes what the feature always took, and `problems`, where given,
/// gets a sentence for each value that it leaves out or reads as other than written, which the console refuses.

/// One line of a reward: an item key and a count, both 1 or more.
struct ArenaRewardLine {
    int key = 0;
    std::int64_t count = 0;
};

/// The places `from` to `to` (both 1-based, inclusive), and what they are paid. A tier with no line pays nothing.
struct ArenaRankTier {
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::vector<ArenaRewardLine> items;
};
/// The items of the first tier that a place falls in; none when it falls in none.
const std::vector<ArenaRewardLine>* ArenaTierItems(const std::vector<ArenaRankTier>& tiers, std::int64_t place);

/// `config/arena`: the flow rules of an arena battle (its `flow` block), each default where absent or unread.
struct ArenaFlowTuning {
    static constexpr float DEF_FLOOR_AUTO = 0.3f;
    static constexpr float DEF_FLOOR_SKILL = 0.5f;
    static constexpr float RESIST_CAP = 0.8f;
    static constexpr float LEAST_DEF_FLOOR = 0.01f;
    static constexpr float MOST_RESIST_CAP = 0.99f;

    bool regen = true;      ///< The heroes' heals are scaled like damage.
    bool roundOnce = true;  ///< Scaled numbers are rounded by chance, not cut off.
    bool oneShotBoth = true;
    bool convPerm = true;
    bool debuffMul = true;
    bool convLive = true;
    bool guildBuff = false;  ///< The guild's buff counts in the arena.
    bool petMercCcImmune = true;
    float defFloorAuto = DEF_FLOOR_AUTO;    ///< 0.01 to 1, a number only.
    float defFloorSkill = DEF_FLOOR_SKILL;  ///< 0.01 to 1.
    float resistCap = RESIST_CAP;           ///< 0 to 0.99.
    float damageScale = 0;                  ///< 0 for none; up to 10.
};

/// The multipliers of one kind of attacker, each above 0 up to 100 and given as a number.
struct ArenaSourceScales {
    float attack = 1;
    float skill = 1;

    float For(bool isSkill) const { return isSkill ? skill : attack; }
};

struct ArenaTuning {
    static constexpr float SCALE_MAX = 10;
    static constexpr float SRC_MAX = 100;
    static constexpr int DEFAULT_CHALLENGE_LIMIT = 3;
    static constexpr int MOST_CHALLENGE_LIMIT = 100;

    /// Above 0 up to 10; `damageScale` and the test accounts' may be text, `damageScaleV2` only a number.
    std::optional<float> scale;
    std::optional<float> scaleV2;
    std::optional<float> qaScale;
    std::set<std::string> qaUids;  ///< The test accounts, which get `qaScale`.
    bool mercSkillDmg = false;
    ArenaSourceScales hero;
    ArenaSourceScales mercenary;
    ArenaSourceScales pet;
    ArenaFlowTuning flow;
    /// Challenges of one opponent a day, 1 to 100 (more is 100), as a number or its text.
    int challengeLimit = DEFAULT_CHALLENGE_LIMIT;
};
/// Anything but a map is all defaults.
ArenaTuning ReadArena(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/arenaRewards`: the standing rewards of the week's board, and whether each day pays the standing too.
struct ArenaRewardsTuning {
    bool daily = false;  ///< `mode` "daily" in any letter case; anything else is weekly.
    std::vector<ArenaRankTier> ranks;
};
/// The standing table where the node is no map with a list of `ranks`.
ArenaRewardsTuning ReadArenaRewards(const Json& value, std::vector<std::string>* problems = nullptr);
ArenaRewardsTuning StandingArenaRewards();

/// `config/arenaDaily`: the daily reward of a ranked player on server 1.
struct ArenaDailyTuning {
    static constexpr int DEFAULT_MIN_RANKED = 10;

    bool enabled = false;    ///< On only as true.
    bool weeklyOff = false;  ///< `weeklySeasonPayout` false: the week's payout is off while the daily one runs.
    int minRanked = DEFAULT_MIN_RANKED;  ///< Players the board needs before it pays, a number only.
    std::vector<ArenaRankTier> ranks;    ///< The standing daily tiers where `ranks` is no list.
};
ArenaDailyTuning ReadArenaDaily(const Json& value, std::vector<std::string>* problems = nullptr);

/// `config/arenaFirstWin`: the reward of the day's first arena win.
struct ArenaFirstWinTuning {
    /// On unless it says false (a switch, 0, or "false" in any case); none where it is absent or unread.
    std::optional<bool> enabled;
    /// Item key to count, each 1 or more, as numbers or their text; empty for the standing 1,000 diamonds.
    std::vector<ArenaRewardLine> items;
};
ArenaFirstWinTuning ReadArenaFirstWin(const Json& value, std::vector<std::string>* problems = nullptr);
/// What the day's first win pays: the node's items, else 1,000 diamonds.
std::vector<ArenaRewardLine> ArenaFirstWinItems(const ArenaFirstWinTuning& tuning);

}  // namespace vorlane
