#pragma once

namespace vorlane {

/// The rounds of the season pass's progress tabs.
class PassRounds {
public:
    /// Later rounds reuse this round's premium product.
    static constexpr int SKU_MAX_ROUND = 4;
    static constexpr int RELEASE_MAX_ROUND = 10;

    static int Get(int tab);
    static void Advance(int tab);
    static int EffectiveNeed(int tab, int needValue, int round);
    static bool HasNextRound(int tab, int nextRound);
    static int BmKeyForRound(int tab, int round);
    static bool KeepsClaimedCount(int tab);
};

}  // namespace vorlane
