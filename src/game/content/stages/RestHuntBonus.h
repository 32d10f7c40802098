#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "base/OrderedMap.h"
#include "engine/Component.h"

namespace vorlane {

/// Samples the gold and stones that hunting on the stage field brings in, and raises a rest's reward to a share of
/// that. It also keeps the full amounts of goods, which a reward map cuts to 32 bits.
class RestHuntBonus : public Component {
public:
    using Amounts = OrderedMap<int, std::int64_t>;

    static constexpr const char* K_GOLD = "RestHunt_GoldPerMin";
    static constexpr const char* K_STONE = "RestHunt_StonePerMin";
    static constexpr const char* K_SEC = "RestHunt_SampleSec";
    static constexpr const char* K_OWNER = "RestHunt_Owner";

    static constexpr int KEY_GOLD = 1;
    static constexpr int KEY_STONE = 3;
    static constexpr std::array<int, 2> ExtraKeys{KEY_GOLD, KEY_STONE};

    // The share of the hunting rate that a rest is worth.
    static constexpr float RATE_BASE = 0.35f;
    static constexpr float RATE_DOUBLE = 0.7f;
    static constexpr float MAX_RATIO = 0.9f;

    // ---- The sample ----

    /// Attaches the component that counts the time to the session.
    static void Ensure();
    // Both take the amount before the growth boost.
    static void AddGold(std::int64_t v);
    static void AddStone(std::int64_t v);

    static bool HasSample();
    // 0 without a sample.
    static double GoldPerMin();
    static double StonePerMin();

    static float Ratio(bool doubled);
    /// What a rest of that length is worth by the sample; 0 for other goods than gold and stones.
    static std::int64_t Target(int goodsKey, int totalMin, bool doubled);

    // ---- The full amounts of the reward being prepared ----

    static void ResetUncapped();
    /// Ignores anything but goods.
    static void NoteUncapped(int key, std::int64_t amount);
    static void ScaleUncapped(double mul, const std::function<bool(int)>& skip = {});
    static std::int64_t Uncapped(int key, std::int64_t fallback);

    /// What the player gets of a key for which the reward map holds `tableAmount`.
    static std::int64_t Shown(int goodsKey, std::int64_t tableAmount, int totalMin, bool doubled);
    /// The goods that are due beyond the reward map.
    static Amounts ComputeExtras(const OrderedMap<int, int>& tableRewards, int totalMin, bool doubled);
    static void GrantExtras(const Amounts& extras);

    /// Tells of the talent that raises the reward; empty without it.
    static std::string DeepRestSuffix();

private:
    void OnFrame() override;
    void OnAppPause(bool paused) override;

    static inline Ref<RestHuntBonus> _inst;
};

}  // namespace vorlane
