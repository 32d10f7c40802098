#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class Json;
class Label;

/// The event that adds to the mileage of paid purchases, during its window, for every product or for listed ones.
class MileageEventConfig {
public:
    static constexpr const char* PATH = "config/mileageEvent";
    /// The smallest font size of a one-line bonus label.
    static constexpr int EVENT_FONT = 28;

    /// Follows the node, once; after a failed attempt the next call tries again.
    static void EnsureSubscribed();
    /// Applies one value of the node; null ends the event.
    static void Apply(const Json& node);

    static std::int64_t NowMs();
    static bool IsActive();
    /// The rate as a fraction while the event runs, else 0.
    static double Rate();
    static int RatePercent();
    /// The product's own rate, the event's, or 0 when the event leaves it out.
    static double RateFor(int bmKey, const std::string& pid);
    static int RatePercentFor(int bmKey, const std::string& pid);
    static int BonusOf(int baseQty, int bmKey, const std::string& pid);

    /// Adds the bonus to every mileage line of a purchase's rewards, and gives the bonus added.
    static int ApplyBonus(const std::vector<int>& keys, std::vector<int>& qtys, int bmKey, const std::string& pid);

    static std::string FormatShopMileage(int baseQty, int bmKey, const std::string& pid);
    /// The mileage label of a product card, laid out for the bonus where there is one.
    static void SetShopMileage(Ref<Label> label, int baseQty, int bmKey, const std::string& pid);
    static void RefreshShopIfOpen();

    static bool Loaded();

private:
    struct State {
        double rate = 0;
        std::int64_t startMs = 0;
        std::int64_t endMs = 0;
        std::optional<std::map<std::string, double>> products;
        bool loaded = false;
        bool subscribed = false;
    };
    static State& S();
};

}  // namespace vorlane
