/*
 * Redeems coupon codes through a cloud function and turns the outcome into text for the player.
 * LooksLikeCode is a local check of the form that Redeem doesn't repeat. Redeem reports a short
 * result word through its callback, and ResultText maps that word to a localised message.
 */
#include "game/content/shop/CouponService.h"

#include <algorithm>
#include <string_view>

#include "base/Json.h"
#include "game/app/server/S2Guard.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/util/UiText.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

constexpr std::size_t kShortest = 6;
constexpr std::size_t kLongest = 24;

struct ResultMessage {
    std::string_view result;
    std::string_view key;
    std::string_view korean;
    std::string_view english;
};

// Words missing from this table, such as the "error" that Redeem reports for a failed call, end up
// at kRetryLater.
constexpr ResultMessage kMessages[] = {
    {"ok", "UI_Coupon_Result_Ok", "쿠폰 보상이 우편함으로 지급되었습니다.", "Coupon reward sent to your mailbox."},
    {"expired", "UI_Coupon_Result_Expired", "기간이 만료된 쿠폰입니다.", "This coupon has expired."},
    {"no_auth", "UI_Coupon_Result_NoAuth", "로그인 후 이용할 수 있습니다.", "Please sign in first."},
    {"already", "UI_Coupon_Result_Already", "이미 사용한 쿠폰입니다.", "Coupon already used."},
    {"exhausted", "UI_Coupon_Result_Exhausted", "쿠폰이 모두 소진되었습니다.", "This coupon is no longer available."},
    {"not_found", "UI_Coupon_Result_NotFound", "존재하지 않는 쿠폰 코드입니다.", "Invalid coupon code."},
    {"inactive", "UI_Coupon_Result_Inactive", "사용할 수 없는 쿠폰입니다.", "This coupon is not available."},
};
constexpr ResultMessage kRetryLater = {"", "UI_Coupon_Result_RetryLater",
                                       "쿠폰을 사용할 수 없습니다. 잠시 후 다시 시도해 주세요.",
                                       "Cannot use this coupon. Please try again later."};

// Written as plain ranges so the result doesn't depend on the locale, and bytes of Korean or other
// non-ASCII text are refused.
bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

// The length is in bytes, from 6 to 24 inclusive; spaces and dashes fail, so the text must be
// trimmed beforehand.
bool CouponService::LooksLikeCode(const std::string& text) {
    return text.size() >= kShortest && text.size() <= kLongest && std::ranges::all_of(text, IsAsciiLetterOrDigit);
}

void CouponService::Redeem(const std::string& code, const std::function<void(const std::string&)>& onResult) {
    // Taken before the token request, so the call carries the cid from the moment of redeeming
    // even if it changes while waiting.
    const std::string cid = S2Guard::CaptureCid();
    if (!AuthHelper::IsLoggedIn()) return onResult("no_auth");

    // The lambda copies code, cid and the callback, because the caller's references may be gone
    // when the token arrives.
    Cloud::Auth().GetIdToken([code, cid, onResult](const CloudResult& token) {
        // A failed token request doesn't stop here: an empty idToken is sent and the function's
        // answer decides the result.
        Json request = Json::Object({{"code", code}, {"idToken", token.Ok() ? token.value.ToText() : ""}});
        if (!cid.empty()) request.Set("cid", cid);
        Cloud::Functions().Call(FUNCTION, std::move(request), [onResult](const CloudResult& answer) {
            if (!answer.Ok()) return onResult("error");
            const Json& result = answer.value["result"];
            // An answer without a result is reported as "not_found".
            onResult(answer.value.IsObject() && !result.IsNull() ? result.ToText() : "not_found");
        });
    });
}

std::string CouponService::ResultText(const std::string& result) {
    const auto found = std::ranges::find(kMessages, result, &ResultMessage::result);
    const ResultMessage& message = found == std::end(kMessages) ? kRetryLater : *found;
    return UiText::Get(message.key, message.korean, message.english);
}

}  // namespace vorlane
