#pragma once

#include <optional>
#include <span>
#include <vector>

namespace vorlane {

/// The rounds of the season pass's progress tabs. A tab that has both tracks claimed starts again one round higher,
/// with goals further out, a premium product of its own and premium rewards rescaled to a fixed budget.
class PassRounds {
public:
    /// Later rounds reuse this round's premium product.
    static constexpr int SKU_MAX_ROUND = 4;
    static constexpr int RELEASE_MAX_ROUND = 10;
    /// From this round on the stage tab keeps the tiers already claimed, whatever its progress.
    static constexpr int W4_KEEP_CLAIMED_ROUND = 8;
    /// What the first quantities of one round's free and premium rewards add up to, from the second round on.
    static constexpr int ROUND_TOTAL_DIA = 300000;
    /// A goal that no progress reaches.
    static constexpr int UNREACHABLE = 2147483647;

    static int Get(int tab);
    static void Advance(int tab);

    /// The goal of a tier whose table goal is `needValue`, in the given round.
    static int EffectiveNeed(int tab, int needValue, int round);
    static bool HasNextRound(int tab, int nextRound);
    static int BmKeyForRound(int tab, int round);
    /// The premium quantity of a tier in a round; `baseQty` is the first quantity of its premium bundle.
    static int PremiumQty(int tab, int tierIndex, int baseQty, int round);
    /// The rescaled premium quantities of a tab's tiers, in tier order; none when the tables give no budget.
    static std::optional<std::span<const int>> GetScaledPremium(int tab);
    static bool KeepsClaimedCount(int tab);

    /// The largest table goal of a tab; 0 when it has none.
    static int MaxBaseNeed(int tab);
    /// The position of a stage in the ordered stage keys, or -1.
    static int StageIndexOf(int stageKey);
    /// How many stage positions one round of the stage tab moves its goals on.
    static int RoundStageSpan();
    static const std::vector<int>& OrderedStages();
};

}  // namespace vorlane
