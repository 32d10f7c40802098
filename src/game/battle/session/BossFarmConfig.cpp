/*
 * Follows a remote document for the window's length and reward multiplier, and scales the rewards
 * of a single run. MarkEntry stores the run's own multiplier, which ApplyRunMul later spends, so a
 * remote change between the two calls does not touch a run already entered.
 */
#include "game/battle/session/BossFarmConfig.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "game/foundation/records/Enums.h"
#include "game/stats/tuning/RemoteDocument.h"

namespace vorlane {
namespace {

/// A multiplier up to this counts as none.
constexpr float kLeastMultiplier = 1.0001F;
// Float noise must not win an item: 1.1F times 10 is about 11.00000024, whose fraction lies below
// this and is not rolled.
constexpr double kLeastFraction = 0.000001;

// 3 items at 1.5 make 4.5, so 4 are certain and a fifth has an even chance.
int MultiplyByChance(int count, float mul) {
    const double exact = static_cast<double>(mul) * count;
    double whole = std::floor(exact);
    const double fraction = exact - whole;
    if (fraction > kLeastFraction && Random::NextDouble() < fraction) ++whole;
    return std::max(count, TruncToInt(whole));
}

}  // namespace

void BossFarmConfig::Boot() {
    RemoteDocument::Follow(FB_PATH, OnChanged, {.retrySeconds = RemoteDocument::RETRY_SEC});
}

void BossFarmConfig::OnChanged(const Json& node) {
    // The console checks an edit by the same reader.
    const BossFarmTuning tuning = ReadBossFarm(node);
    _durationSec = tuning.durationSec;
    _rewardMul = tuning.rewardMul;
    loaded = true;
}

std::string BossFarmConfig::MinutesText(int seconds) {
    return ToText(seconds / 60.0, "#,0.#");
}

std::string BossFarmConfig::MulText(float mul) {
    return ToText(mul, "#,0.#");
}

void BossFarmConfig::MarkEntry(float mul) {
    _runMul = std::isfinite(mul) && mul > kLeastMultiplier ? std::min(mul, MAX_REWARD_MUL) : 1;
}

float BossFarmConfig::ApplyRunMul(OrderedMap<int, int>& items) {
    // Reading resets the multiplier to 1, so a second call leaves its items unchanged.
    const float mul = std::exchange(_runMul, 1);
    if (mul <= kLeastMultiplier) return 1;

    for (auto& [key, count] : items) {
        if (key != static_cast<int>(GOODS_TYPE::DIA) && count >= 1) count = MultiplyByChance(count, mul);
    }
    return mul;
}

}  // namespace vorlane
