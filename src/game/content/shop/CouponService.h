#pragma once

#include <functional>
#include <string>

namespace vorlane {

/// Redeems coupon codes. The server checks the code, pays its reward by server mail once per account and answers one
/// result word; nothing changes on the device.
class CouponService {
public:
    static constexpr const char* FUNCTION = "redeemCoupon";

    /// 6 to 24 ASCII letters or digits, and nothing else.
    static bool LooksLikeCode(const std::string& text);
    /// Reports exactly one result word, on the main thread: "ok", "expired", "no_auth", "already", "exhausted",
    /// "not_found", "inactive", "error", or another word of the server's.
    static void Redeem(const std::string& code, const std::function<void(const std::string&)>& onResult);
    /// What to show for a result word.
    static std::string ResultText(const std::string& result);
};

}  // namespace vorlane
