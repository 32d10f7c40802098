#pragma once

#include <string>

namespace vorlane {

/// Reports game design events: progress, the flow of currencies, and purchases.
class GameAnalyticsManager {
public:
    enum class Progress { Start, Complete, Fail };

    /// Opens the session.
    static void Bootstrap();

    static void Design(const std::string& eventId);
    static void Design(const std::string& eventId, double value);
    /// @param p1 with the next two, the place in up to three levels.
    static void Progression(Progress status, const std::string& p1, const std::string& p2 = {},
                            const std::string& p3 = {});
    static void Resource(bool isSource, const std::string& currency, double amount, const std::string& itemType,
                         const std::string& itemId);
    /// @param amount in the currency's minor units.
    static void Business(const std::string& currencyCode, int amount, const std::string& itemType,
                         const std::string& itemId);
    static void Error(const std::string& message, bool critical = false);

    // The three custom dimensions.
    static void SetSegment(const std::string& segment);
    static void SetTier(const std::string& tier);
    static void SetDimension3(const std::string& value);
    /// Sets the first from the number of purchases, and the second from the best chapter.
    static void UpdateSegmentAndTier();
};

}  // namespace vorlane
