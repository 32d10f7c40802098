#pragma once

#include <cstdint>
#include <string>

#include "arcade/EventTuning.h"
#include "base/Event.h"
#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class Json;

/// The remotely set sale windows of shop products: outside its window a product is hidden.
class ShopSaleConfig {
public:
    static constexpr const char* PATH = "config/shopSale";

    /// Epoch milliseconds of the trusted clock; 0 is no bound.
    using Period = SaleWindowTuning;

    /// Makes sure the ticker runs, then follows the node, once.
    static void Subscribe();
    static void Unsubscribe();
    static void Apply(const Json& node);

    static std::int64_t NowMs();
    static bool IsNotStarted(int bmKey);
    static bool IsExpired(int bmKey);
    static bool IsHidden(int bmKey);
    /// Whether the product is on a sale that will end.
    static bool HasOpenEnd(int bmKey);
    static std::int64_t RemainMs(int bmKey);
    static std::string FormatRemain(std::int64_t ms);
    static std::string RemainText(int bmKey);
    /// Raises Changed when a window has opened or closed since the last tick.
    static void Tick();
    static Event<>& Changed();

    static constinit inline bool Loaded = false;
    static inline const bool kKept = RunState::Keep(Loaded);
};

/// Ticks the sale windows once a second of real time, across scenes.
class ShopSaleTicker : public Component {
public:
    static inline Ref<ShopSaleTicker> Instance;

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    double _next = 0;
};

}  // namespace vorlane
