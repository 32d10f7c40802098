#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "arcade/FeatureTuning.h"
#include "base/DateTime.h"
#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class Label;
class Json;

/// While it is on, rank rewards are paid by mail on a schedule, every Monday or every day, instead of being claimed;
/// the operator's document also says what each band of places receives.
class RankingWeeklyGate {
public:
    static constexpr const char* FB_PATH = "config/rankingWeekly";
    static constexpr int kOpenEnd = RankingWeeklyTuning::kOpenEnd;
    static constexpr int kMulMax = RankingWeeklyTuning::kMulMax;

    using Tier = RankingWeeklyTuning::Tier;
    using BoardTier = RankingWeeklyTuning::BoardTier;

    static inline bool Enabled = false;
    static inline int Mul = 1;
    static inline bool Daily = false;
    static inline std::vector<Tier> Tiers;
    static inline std::map<std::string, std::vector<BoardTier>> BoardTiers;
    static inline bool _reading = false;
    static inline const bool kKept = RunState::Keep(Enabled, Mul, Daily, Tiers, BoardTiers, _reading);

    /// Reads the operator's document once; ignored while a read runs.
    static void Refresh();
    /// Applies a read document; a value that is no map switches the schedule off.
    static void Apply(const Json& document);
    /// Fills the rankings' reward panel for a tab; false when the popup is to use its own reward table.
    static bool FillRewardPanel(const std::vector<Ref<Label>>& ratingTxts, const std::vector<Ref<Label>>& amountTxts,
                                int tab);
    static bool FillRewardPanel(const std::vector<Ref<Label>>& ratingTxts, const std::vector<Ref<Label>>& amountTxts);
    /// The next payout strictly after `nowUtc`, at 00:10 UTC.
    static DateTime NextPayoutUtc(const DateTime& nowUtc);
    static std::string NoticeText();
    /// The board of a tab of the rankings, or none.
    static std::optional<std::string> BoardOfTab(int tab);
    static bool SameCounts(const std::vector<std::int64_t>& counts);
    static std::string RangeText(int from, int to, const std::string& unit);
    /// The amount that a band's first item shows.
    static std::string AmountText(const BoardTier& tier);

private:
    static void ShowIcon(const Ref<Label>& label, bool on);
    static void SetIcon(const Ref<Label>& label, int itemKey);
};

}  // namespace vorlane
