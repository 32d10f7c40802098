#pragma once

#include <cstdint>
#include <string>

namespace vorlane {

/// Goods and tickets that the player owes.
class ClawbackDebt {
public:
    /// The debt kind of a ticket.
    static std::string Ticket(int ticketKey) { return "t" + std::to_string(ticketKey); }

    /// Repays a debt of that kind out of a gain and returns what is left of the gain.
    static std::int64_t PayFrom(const std::string& kind, std::int64_t gain);

    static int PayFromDurable(const std::string& kind, int gain);
    /// The amount held, or the debt in red when there is none.
    static std::string Display(const std::string& kind, std::int64_t have);
};

}  // namespace vorlane
