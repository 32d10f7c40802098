#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class CloudConnection;

struct HttpRequest {
    std::string url;  ///< Only http and https.
    std::string method = "GET";
    std::map<std::string, std::string> headers;
    std::string body;
    double timeoutSeconds = 10;
    bool followRedirects = true;
};

struct HttpResponse {
    int status = 0;                              ///< 0 when no answer came.
    std::string error;                           ///< Why no answer came.
    std::map<std::string, std::string> headers;  ///< By lower-case name.
    std::string body;

    /// The host answered, with whatever status.
    bool Answered() const { return status != 0; }
    bool Ok() const { return status >= 200 && status < 300; }
    /// The trimmed value; `name` may be in any letter case.
    std::optional<std::string> Header(std::string_view name) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

/// Web requests in the background, answered on the main thread. Addresses made by CloudClient::Url reach the backend
/// in both of its forms.
class HttpClient {
public:
    explicit HttpClient(CloudConnection& connection);
    ~HttpClient();

    void Send(HttpRequest request, HttpCallback done);
    void Get(std::string url, double timeoutSeconds, HttpCallback done);
    /// A probe: it bypasses caches and follows no redirect.
    void Head(std::string url, double timeoutSeconds, HttpCallback done);

    /// For CloudClient: hands finished requests to the connection for delivery. With `wait`, all of them.
    void Update(bool wait);

private:
    struct Transfer;

    CloudConnection& connection;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

/// Performs a request on the calling thread. `trustedCertificate` names a PEM file to trust in place of the system's.
HttpResponse PerformHttp(const HttpRequest& request, const std::string& trustedCertificate = {},
                         std::stop_token stop = {});

}  // namespace vorlane
