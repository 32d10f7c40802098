/*
 * Performs one HTTP request with libcurl and blocks until it ends. PerformHttp sets up a handle,
 * and libcurl then calls OnHeader and OnBody to fill the response and OnProgress to ask whether to
 * stop. Any failure gives a response with only an error and status 0.
 */
#include <curl/curl.h>

#include "base/Numbers.h"
#include "base/Strings.h"
#include "platform/cloud/HttpClient.h"

namespace vorlane {
namespace {

// 32 << 20 is 33554432 bytes, or 32 MiB.
constexpr size_t kMaxBodyBytes = 32 << 20;
constexpr long kMaxRedirects = 5;
constexpr char kProtocols[] = "http,https";

size_t OnBody(char* data, size_t, size_t size, void* target) {
    std::string& body = static_cast<HttpResponse*>(target)->body;
    // Taking fewer bytes than offered makes libcurl abort the transfer, so an oversized body ends
    // as an error and not as a cut-off one.
    if (body.size() + size > kMaxBodyBytes) return 0;
    body.append(data, size);
    return size;
}

size_t OnHeader(char* data, size_t, size_t size, void* target) {
    auto& headers = static_cast<HttpResponse*>(target)->headers;
    const std::string_view line(data, size);
    if (line.starts_with("HTTP/")) {
        headers.clear();  // Those so far were a redirect's.
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        // Only the first colon divides: "Date: 10:30" is stored as "date" with "10:30". A repeated
        // name keeps its last value.
        headers[ToLower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
    }
    return size;
}

int OnProgress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Anything but 0 makes libcurl abort the transfer.
    return static_cast<std::stop_token*>(stop)->stop_requested() ? 1 : 0;
}

void SetMethod(CURL* curl, const HttpRequest& request) {
    if (request.method == "HEAD") {
        // Naming HEAD as a custom method would leave libcurl waiting for a body that never comes.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else if (request.method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // The explicit size lets the body contain zero bytes. libcurl does not copy the body, so
        // `request` must outlive the transfer.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }
}

void SetRoute(CURL* curl, const HttpRequest& request, const std::string& trustedCertificate) {
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kProtocols);
    // A redirect must not lead to another protocol, such as file.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // The socket to the server takes no proxy, so the probes must not either.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    if (!trustedCertificate.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, trustedCertificate.c_str());
}

}  // namespace

HttpResponse PerformHttp(const HttpRequest& request, const std::string& trustedCertificate, std::stop_token stop) {
    // A local static is initialised once, even when several threads arrive together.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (initialised != CURLE_OK || !handle) return {.error = "the HTTP library failed to start"};
    CURL* curl = handle.get();

    curl_slist* headerList = nullptr;
    for (const auto& [name, value] : request.headers)
        headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
    // libcurl keeps only a pointer to the list, which therefore has to live until the transfer is
    // over.
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(headerList, curl_slist_free_all);

    HttpResponse response;
    SetMethod(curl, request);
    SetRoute(curl, request, trustedCertificate);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    // The limit covers the whole transfer: 2.5 seconds become 2500. libcurl takes 0 as no limit.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(RoundToInt64(request.timeoutSeconds * 1000)));
    // Requests run on several threads, where libcurl must not use signals for its timeouts.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    // Without this libcurl never calls OnProgress, and a stop request would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);

    if (const CURLcode outcome = curl_easy_perform(curl); outcome != CURLE_OK)
        return {.error = curl_easy_strerror(outcome)};
    // libcurl writes a long through this pointer, so an int would be too small for it.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    return response;
}

}  // namespace vorlane
