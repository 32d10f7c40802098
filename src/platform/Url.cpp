/*
 * Lets libcurl split a web address into its parts, and tells a loopback host from its text alone,
 * without a name lookup.
 */
#include "platform/Url.h"

#include <curl/curl.h>

#include <memory>

#include "base/Strings.h"

namespace vorlane {
namespace {

std::string PartOf(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    // A part the address lacks, such as a query, is an error to curl and becomes an empty string
    // here.
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return {};
    const std::unique_ptr<char, decltype(&curl_free)> owned(text, curl_free);
    return text;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    const bool isWeb = StartsWithIgnoreCase(text, "http://") || StartsWithIgnoreCase(text, "https://");
    // The text reaches curl as a C string, which would end at an embedded null and hide the rest.
    if (!isWeb || text.find('\0') != std::string_view::npos) return std::nullopt;

    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK) return std::nullopt;
    return Url{.scheme = ToLower(PartOf(url.get(), CURLUPART_SCHEME)),
               .host = ToLower(PartOf(url.get(), CURLUPART_HOST)),
               .path = PartOf(url.get(), CURLUPART_PATH),
               .query = PartOf(url.get(), CURLUPART_QUERY)};
}

bool Url::IsLoopback() const {
    const bool loopbackNumber = host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string::npos;
    return loopbackNumber || host == "localhost" || host == "[::1]";
}

}  // namespace vorlane
