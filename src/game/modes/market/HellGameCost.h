#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "arcade/ShopTuning.h"
#include "base/Event.h"
#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class Json;
class Node;
class RemoteDocument;

/// The price of one play and of five plays of each market game, and what it is paid in, as `config/hellMarketCost`
/// sets them. Without the document every game costs 1,000 and 5,000 dungeon coins.
class HellGameCost {
public:
    static constexpr const char* FB_PATH = "config/hellMarketCost";
    static constexpr const char* ROULETTE = "roulette";
    static constexpr const char* DICE = "dice";
    static constexpr const char* BINGO = "bingo";
    static constexpr int DEFAULT_CURRENCY = HellMarketCostTuning::DEFAULT_CURRENCY;
    static constexpr int DEFAULT_COST1 = HellMarketCostTuning::DEFAULT_COST1;
    static constexpr int DEFAULT_COST5 = HellMarketCostTuning::DEFAULT_COST5;
    static constexpr float RETRY_SEC = 10.0f;

    using Cost = HellMarketCostTuning::Cost;

    /// Follows the document for the rest of the run.
    static void Boot();
    /// Has the document's present value delivered once more.
    static void RequestSync();
    /// One value of the document; null when it is absent.
    static void OnChanged(const Json& value);

    static Cost Get(std::string_view game);
    static int Currency(std::string_view game);
    /// The one-play price below 5, the five-play price from 5 on.
    static int CostOf(std::string_view game, int count);
    static bool IsGoods(int key) { return key >= 1 && key <= 8; }
    /// How much of the game's currency the account holds.
    static std::int64_t Held(std::string_view game);
    static bool CanPay(std::string_view game, std::int64_t amount);
    /// Takes the amount from the account; true when paid, or when nothing was due. Goods are not saved here.
    static bool Pay(std::string_view game, std::int64_t amount);
    static std::string CurrencyName(std::string_view game);
    /// Writes the prices of the one-play and five-play buttons under `root`, red where the player is short.
    static void ApplyLabels(Ref<Node> root, std::string_view game);
    /// One line of every game's price, for a log.
    static std::string Describe();

    static inline bool Ready = false;
    static Event<>& Changed();

    /// The price rule: through single precision, limited to the int32 range, and 0 below 0.
    static int ClampCost(std::int64_t value);
    static bool IsKnownCurrency(std::int64_t key);

private:
    static inline std::map<std::string, Cost, std::less<>> _costs;
    static inline RemoteDocument* _ref = nullptr;
    static inline const bool kKept = RunState::Keep(Ready, _costs, _ref);
};

}  // namespace vorlane
