/*
 * Sends web requests without blocking the caller and hands their responses back through the
 * connection. Send first lets faults, the offline check and scripted answers settle a request;
 * what remains becomes a Transfer, served by the embedded backend or by a thread of its own.
 * Either way the response arrives through a promise, and Update collects the finished ones and
 * posts their callbacks.
 */
#include "platform/cloud/HttpClient.h"

#include <future>
#include <thread>

#include "backend/Service.h"
#include "base/Strings.h"
#include "platform/cloud/CloudConnection.h"

namespace vorlane {
namespace {

using Promise = std::shared_ptr<std::promise<HttpResponse>>;

void ServeEmbedded(backend::Service& service, const HttpRequest& request, std::string target, Promise promise) {
    service.Serve({.method = request.method, .target = std::move(target), .body = request.body},
                  [promise](backend::WebResponse answer) {
                      HttpResponse response{.status = answer.status, .body = std::move(answer.body)};
                      // Header looks names up in lower case, so they have to be stored that way.
                      for (const auto& [name, value] : answer.headers) response.headers[ToLower(name)] = value;
                      promise->set_value(std::move(response));
                  });
}

}  // namespace

// One request under way. The thread is declared last and so destroyed first, which asks it to stop
// and joins it while the other members still exist.
struct HttpClient::Transfer {
    std::future<HttpResponse> response;
    HttpCallback done;
    double extraDelay = 0;
    std::jthread thread;
};

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    const auto found = headers.find(ToLower(name));
    return found == headers.end() ? std::nullopt : std::optional(found->second);
}

HttpClient::HttpClient(CloudConnection& connection) : connection(connection) {}

// Defined here, where Transfer is complete, as the header only declares it. Destruction waits for
// the threads of unfinished transfers, whose callbacks are then never posted.
HttpClient::~HttpClient() = default;

void HttpClient::Send(HttpRequest request, HttpCallback done) {
    // It captures by reference and so serves only within Send; what it posts holds copies.
    const auto fail = [&](double afterSeconds, const std::string& error) {
        connection.PostAfter(afterSeconds, [done, error] { done({.error = error}); });
    };
    CloudRecorder& recorder = connection.recorder;
    if (recorder.IsRecording()) {
        recorder.Record("http", request.url, Json::Object({{"method", request.method}, {"body", request.body}}));
    }
    const std::optional<CloudFault> fault = connection.faults.Take("http", request.url);
    if (fault && fault->effect == CloudFault::Effect::Fail) return fail(0, fault->message);
    // Whether the request or the reply is to be lost, nothing is sent: the caller gets a timeout
    // once the request's own time is over.
    if (fault && fault->effect != CloudFault::Effect::Delay) return fail(request.timeoutSeconds, "timed out");

    const std::string origin = connection.Origin();
    // The slash keeps an origin ending in port 80 from matching an address with port 8080.
    const bool isForBackend = request.url.starts_with(origin + '/');
    // Requests to other hosts need only a device that is not offline, not a started connection.
    if (connection.IsOffline() || (isForBackend && !connection.IsStarted())) return fail(0, "the device is offline");

    if (std::optional<CloudAnswer> scripted = recorder.TakeAnswer("http", request.url)) {
        if (scripted->code != backend::ErrorCode::None) return fail(fault ? fault->seconds : 0, scripted->message);
        HttpResponse page{.status = 200,
                          .body = scripted->value.IsText() ? scripted->value.AsText() : scripted->value.Dump()};
        connection.PostAfter(fault ? fault->seconds : 0, [done, page = std::move(page)] { done(page); });
        return;
    }

    const auto promise = std::make_shared<std::promise<HttpResponse>>();
    // A delay fault does not hold the request back; Update adds the delay once the response is
    // there.
    auto transfer = std::make_unique<Transfer>(Transfer{promise->get_future(), done, fault ? fault->seconds : 0});
    if (isForBackend && connection.Embedded()) {
        ServeEmbedded(*connection.Embedded(), request, request.url.substr(origin.size()), promise);
    } else {
        // The backend's own certificate must not replace the system's for other hosts.
        const std::string certificate = isForBackend ? connection.Options().trustedCertificate : "";
        // The thread gets copies and the promise but not `done`, which stays behind for Update.
        transfer->thread = std::jthread([promise, request = std::move(request), certificate](std::stop_token stop) {
            promise->set_value(PerformHttp(request, certificate, stop));
        });
    }
    transfers.push_back(std::move(transfer));
}

void HttpClient::Get(std::string url, double timeoutSeconds, HttpCallback done) {
    Send({.url = std::move(url), .timeoutSeconds = timeoutSeconds}, std::move(done));
}

void HttpClient::Head(std::string url, double timeoutSeconds, HttpCallback done) {
    Send({.url = std::move(url),
          .method = "HEAD",
          .headers = {{"Cache-Control", "no-cache"}},
          .timeoutSeconds = timeoutSeconds,
          .followRedirects = false},
         std::move(done));
}

void HttpClient::Update(bool wait) {
    std::erase_if(transfers, [&](const std::unique_ptr<Transfer>& transfer) {
        // With `wait` the check is skipped, and get() below blocks until the response is there.
        if (!wait && transfer->response.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        // A future gives its value only once, so the transfer is erased right after.
        connection.PostAfter(transfer->extraDelay,
                             [done = transfer->done, response = transfer->response.get()] { done(response); });
        return true;
    });
}

}  // namespace vorlane
