#pragma once

#include <string>

namespace vorlane {

/// Tells the server of each growth pack bought, which lengthens the buyer's double growth in their own record. A
/// report that does not get through waits in the preferences and is sent again.
class GrowthPackRecord {
public:
    static constexpr const char* FUNCTION = "recordGrowthPack";
    /// The reports still to send: "key:transaction" entries joined by "|".
    static constexpr const char* PENDING_KEY = "Local_GrowthPackPending";

    /// After a growth pack's grant: notes the purchase and sends it.
    static void OnGranted(int bmKey, const std::string& receipt);
    /// Sends every waiting report that is not on its way already.
    static void SendPending();
    static bool HasPending();
};

}  // namespace vorlane
