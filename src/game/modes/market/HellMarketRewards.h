#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arcade/MarketRewardsTuning.h"
#include "base/Event.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class ItemSlot;
class RemoteDocument;

namespace Tables {
struct Reward;
}

/// The market games' rewards: each has a row of the reward table, which `config/hellMarketRewards` may replace by one
/// reward, a few counts and switches beside them, and the set of three costumes that the roulette's box gives, whose
/// completion mails a reward once.
class HellMarketRewards {
public:
    static constexpr const char* FB_PATH = "config/hellMarketRewards";
    static constexpr float RETRY_SEC = 10.0f;
    /// From here on a quantity shows in the short power notation.
    static constexpr std::int64_t UNIT_TEXT_FROM = 100000000;

    /// Parallel lists of item keys and quantities.
    struct Rewards {
        std::vector<int> keys;
        std::vector<std::int64_t> qtys;
    };
    /// The same with quantities within the int32 range, as the bingo keeps them.
    struct Rewards32 {
        std::vector<int> keys;
        std::vector<int> qtys;
    };

    // ---- The document ----

    static void Boot();
    static void RequestSync();
    /// One value of the document; null when it is absent.
    static void OnChanged(const Json& value);
    static inline bool Ready = false;
    static Event<>& Changed();

    /// A map's member, or a list's item at that number; null otherwise.
    static const Json* Child(const Json* node, std::string_view name);
    /// Walks Child from the document's root; the root for no names.
    static const Json* Path(std::initializer_list<std::string_view> names);
    static bool TryLong(const Json* node, std::string_view field, std::int64_t& value);
    static bool TryDouble(const Json* node, std::string_view field, double& value);
    static int ClampInt(std::int64_t value);
    static std::vector<int> ToInt(const std::vector<std::int64_t>& values);

    // ---- Gold income ----

    static void SnapshotGoldRate();
    static double GoldRate();
    static double GoldMul();

    /// One reward node laid over a table row: see the rules in the source.
    static Rewards Resolve(const Json* node, const Tables::Reward* tb);
    static Rewards32 Resolve32(const Json* node, const Tables::Reward* tb);

    // ---- Roulette ----

    static int RouletteIndex(std::string_view rewardTbKey);
    static Rewards RouletteSlotL(std::string_view rewardTbKey);
    static Rewards32 RouletteSlot(std::string_view rewardTbKey);
    static int RouletteRate(std::string_view rewardTbKey);
    static bool IsBoxSlot(std::string_view rewardTbKey, int legacyTargetKey);
    static int BoxNeed(int legacy);
    static std::optional<std::vector<int>> BoxSeq();
    static bool BoxSeqActive() { return BoxSeq().has_value(); }
    static bool OwnsCostume(int key);
    static int BoxSeqNext();
    static void BoxSeqShow(int legacyDupDia, int& item, int& qty);
    static void BoxDup(int legacyDupDia, int& item, int& qty);
    static void BoxReward(int legacyCostumeKey, int& item, int& qty);

    // ---- Dice ----

    static Rewards DiceCell(int index0);
    static int DiceGoalLaps(int legacy);
    static Rewards DiceGoal(std::string_view tableKey);

    // ---- Bingo: line 0 a row, 1 a column, anything else a diagonal ----

    static Rewards32 BingoLine(int line, int n);
    static int BingoGoalLines(int n, int legacy);
    static Rewards32 BingoGoal(int n);

    // ---- Showing and granting ----

    static std::string QtyText(std::int64_t qty);
    static std::string QtyNum(std::int64_t qty);
    static void ShowOn(Ref<ItemSlot> slot, int key, std::int64_t qty);
    /// Huge goods amounts straight into the account, the rest through the reward grant.
    static void Grant(const std::vector<int>& keys, const std::vector<std::int64_t>& qtys);

    // ---- The costume set (HellMarketComplete.cpp) ----

    static constexpr std::array<int, 3> COMPLETE_SET = {810316, 810314, 810315};
    static constexpr const char* COMPLETE_FLAG = "Local_Sanguo3Complete";
    static constexpr const char* COMPLETE_MAIL_ID = "sanguo3_complete";
    static constexpr std::int64_t COMPLETE_DIA_DEFAULT = 300000;
    static constexpr std::int64_t COMPLETE_DIA_MAX = MarketRewardsTree::kCompleteDiaMax;
    static constexpr std::int64_t COMPLETE_END_DEFAULT = 1798729199000;
    struct Title {
        const char* lang;
        const char* title;
    };
    static const std::array<Title, 16> COMPLETE_TITLE;

    static std::array<int, 3> CompleteSet() { return COMPLETE_SET; }
    static bool CompleteOwns(int key) { return OwnsCostume(key); }
    static int CompleteOwnedCount();
    static bool CompleteClaimed();
    static void CompleteCfg(bool& on, std::int64_t& dia, std::int64_t& endMs);
    static std::int64_t CompleteDia();
    static std::int64_t CompleteEndMs();
    static bool CompleteVisible();
    static bool CompleteClaimable();
    static std::string CompleteName(int key);
    static std::string CompleteHowTo();
    static std::string CompleteRoulettePeriod();
    /// Mails the reward; the confirmation, or nothing when nothing was sent.
    static std::optional<std::string> ClaimComplete();

private:
    static inline std::optional<Json> _root;
    static inline double _goldRate = -1;
    static inline RemoteDocument* _ref = nullptr;
    static inline const bool kKept = RunState::Keep(Ready, _root, _goldRate, _ref);
};

}  // namespace vorlane
