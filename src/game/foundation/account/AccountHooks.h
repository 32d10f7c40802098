#pragma once

#include <cstdint>
#include <span>

namespace vorlane {

/// One change of a currency's balance, as its listeners hear it once the balance has moved.
struct GoodsChange {
    int goodsKey = 0;
    std::int64_t amount = 0;  ///< What the filters left of the change.
    std::int64_t before = 0;
    std::int64_t after = 0;
};

/// What features do as the account's holdings change, so that the account names none of them. A change runs through
/// the filters in their order, each of which sees the old balance and may change the amount (a debt takes its share
/// of a gain), then the balance moves and the listeners hear it. The lists are in src/game/AccountHooks.cpp, where a
/// feature adds its own; their order is part of the rules.
class AccountHooks {
public:
    using GoodsFilter = std::int64_t (*)(int goodsKey, std::int64_t amount);
    using GoodsListener = void (*)(const GoodsChange& change);
    using TicketFilter = int (*)(int ticketKey, int count);
    using TicketSpent = void (*)(int ticketKey, int spent);
    using MaterialAdded = void (*)(int materialKey, int count);

    static std::span<const GoodsFilter> GoodsFilters();
    static std::span<const GoodsListener> GoodsListeners();
    /// Run on a gain of tickets before it is counted.
    static std::span<const TicketFilter> TicketGainFilters();
    static std::span<const TicketSpent> TicketSpentListeners();
    /// Told once the material is counted and saved.
    static std::span<const MaterialAdded> MaterialAddedListeners();
};

}  // namespace vorlane
