#pragma once

#include <string>
#include <string_view>

namespace vorlane {

/// The store transactions whose products this device has granted, so that a receipt handed over twice pays once.
/// The set outlasts a logout: a receipt must not pay a second character either.
class GrantedTransactions {
public:
    static constexpr const char* kPreferenceKey = "IAP_GrantedTransactions";

    /// A store's receipt is a JSON object with the member "transactionId". Any other text has no id.
    static std::string IdOf(std::string_view receipt);

    /// An empty id is never contained, and never added.
    static bool Contains(const std::string& transactionId);
    static void Add(const std::string& transactionId);
};

}  // namespace vorlane
