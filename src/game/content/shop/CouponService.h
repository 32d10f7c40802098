#pragma once

#include <functional>
#include <string>

namespace vorlane {

/// Redeems coupon codes.
class CouponService {
public:
    static bool LooksLikeCode(const std::string& text);
    static void Redeem(const std::string& code, const std::function<void(const std::string&)>& onResult);
    static std::string ResultText(const std::string& result);
};

}  // namespace vorlane
