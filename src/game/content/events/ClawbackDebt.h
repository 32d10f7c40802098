#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/OrderedMap.h"

namespace vorlane {

/// Goods and tickets that the player owes after an operator's deduction, repaid out of later gains.
///
/// The table lives in a preference carried by the cloud snapshot; the statics are a cache of it, read again whenever
/// the stored text changes, so that a restore is picked up without notice.
class ClawbackDebt {
public:
    using Table = OrderedMap<std::string, std::int64_t>;

    static constexpr const char* PREF_KEY = "Local_ClawbackDebt";
    static constexpr const char* DIA = "g2";
    static constexpr const char* STONE = "g3";
    static constexpr const char* MILEAGE = "g8";

    /// The debt kind of a ticket.
    static std::string Ticket(int ticketKey) { return "t" + std::to_string(ticketKey); }
    /// The debt kind of a goods key that can be owed: diamonds, purified stone and mileage.
    static std::optional<std::string> GoodsKind(int goodsKey);

    /// The outstanding debt of a kind; 0 for none.
    static std::int64_t Get(const std::string& kind);
    static Table All();
    /// Set when the stored text could not be read; the table then counts as empty.
    static bool Corrupt();

    /// Repays a debt of that kind out of a gain and returns what is left of the gain.
    static std::int64_t PayFrom(const std::string& kind, std::int64_t gain);
    static int PayFrom(const std::string& kind, int gain);
    /// PayFrom, with the preferences flushed to storage when anything was repaid.
    static int PayFromDurable(const std::string& kind, int gain);

    static bool Add(const std::string& kind, std::int64_t n);
    /// Removes up to n of the debt; gives what was removed, or -1 when it could not be stored.
    static std::int64_t Forgive(const std::string& kind, std::int64_t n);
    /// Replaces the whole table; amounts below 1 are dropped. False when it could not be stored.
    static bool SetAll(const Table& table);

    /// The amount held, or the debt in red when there is none.
    static std::string Display(const std::string& kind, std::int64_t have);
    /// Forgets the cache: the next use reads the preference again.
    static void Invalidate();

private:
    static void Sync();
    static bool Save();
};

}  // namespace vorlane
