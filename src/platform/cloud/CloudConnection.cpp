/*
 * Runs the link to a backend, which is either a remote server or a service inside this process.
 * Pump opens the link when one is due, takes in what has arrived and expires old requests, while
 * outcomes for callers are queued until Deliver runs them. A new link counts as connected only
 * once its hello is answered; then the listeners are attached and the waiting requests sent.
 * Disconnect drops the link, fails the requests under way and sets the time of the next attempt.
 */
#include "platform/cloud/CloudConnection.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "backend/Service.h"
#include "base/Clock.h"
#include "base/Encoding.h"
#include "base/Log.h"
#include "engine/Errors.h"
#include "platform/Files.h"
#include "platform/cloud/CloudDatabase.h"

namespace vorlane {
namespace {

using namespace std::chrono_literals;

/// A name that never resolves: requests for it are answered inside the process.
constexpr char kEmbeddedOrigin[] = "http://embedded.invalid";
constexpr size_t kOriginHashDigits = 12;

/// The wait before reconnecting grows by a second with each failure, up to this.
constexpr int kMaxRetrySeconds = 15;
constexpr auto kLockstepPatience = 20s;
constexpr auto kStopPatience = 2s;

}  // namespace

void CloudConnection::Start(CloudOptions startOptions) {
    if (IsStarted()) Stop();
    options = std::move(startOptions);
    try {
        OpenBackend();
    } catch (const std::exception& failure) {
        // Both `backend` and `server` are empty after a failure, so IsStarted stays false and Pump
        // does not connect. The remembered sign-in is still loaded below.
        Log::Error("[Cloud] Staying offline: {0}", failure.what());
    }

    // One sign-in for each backend, so that no server is ever shown another's token.
    const std::string name = "sign-in-" + Sha256Hex(Origin()).substr(0, kOriginHashDigits);
    session.Load(options.folder.empty() ? "" : (options.folder / name).string());
    if (session.User()) Announce(kUserPath);
    retryAt = 0;
}

void CloudConnection::OpenBackend() {
    if (!options.folder.empty()) {
        const FileStatus made = Files::CreateDirectory(options.folder.string());
        if (!made) throw std::runtime_error(made.message);
    }

    if (!options.serverUrl.empty()) {
        server = ServerAddress::Parse(options.serverUrl);
        if (!server) throw std::runtime_error("the server's address is not of the form http[s]://host[:port]");
    } else if (options.sharedBackend) {
        // Moved, so that `options` keeps no second reference and the reset in Stop really lets go
        // of the backend.
        backend = std::move(options.sharedBackend);
    } else {
        // A run in lockstep is a test's, whose files are thrown away.
        backend = std::make_shared<backend::Service>(backend::ServiceOptions{
            .folder = options.folder, .resources = options.resources, .durable = !options.lockstep});
    }
}

void CloudConnection::Stop() {
    const auto giveUpAt = std::chrono::steady_clock::now() + kStopPatience;
    while (AwaitsReply() && std::chrono::steady_clock::now() < giveUpAt) Receive(50ms);

    // This queues an Unavailable answer for each request left, so the callback queues have to be
    // emptied after it, or callers would hear of the stop.
    Disconnect("the client has stopped");
    backend.reset();
    server.reset();
    // Moved out first: a dying callback may detach a listener, which queues more.
    std::exchange(callbacks, {});
    std::exchange(laterCallbacks, {});
}

void CloudConnection::Forget() {
    if (IsStarted()) Stop();
    session.Load("");
    faults.Clear();
    recorder.Clear();
    SetOffline(false);
}

std::string CloudConnection::Origin() const {
    return server ? server->Url() : kEmbeddedOrigin;
}

void CloudConnection::SetOffline(bool value) {
    offline = value;
    if (offline) Disconnect("the device is offline");
    // Has to follow Disconnect, which sets a wait of its own. With it cleared, the first Pump
    // after coming back online connects at once.
    retryAt = 0;
}

void CloudConnection::Pump(bool wait) {
    const bool mayConnect = IsStarted() && !offline && !link;
    // A waiting request cuts the retry wait short: with 3 seconds to wait after a third failure, a
    // request made after 1 second connects on the next Pump.
    if (mayConnect && (!requests.empty() || Clock::MonotonicSeconds() >= retryAt)) Connect();

    if (link) Receive(0ms);
    const auto giveUpAt = std::chrono::steady_clock::now() + kLockstepPatience;
    while (wait && AwaitsReply()) {
        Receive(100ms);
        // Disconnecting fails the requests under way, which keeps an unresponsive server from
        // holding the loop for good.
        if (std::chrono::steady_clock::now() > giveUpAt) Disconnect("the server does not answer");
    }
    ExpireRequests();
}

void CloudConnection::Connect() {
    link = server ? OpenSocketLink(*server, options.trustedCertificate) : OpenEmbeddedLink(*backend);
    // Marked internal so that Disconnect discards it unanswered. An answer would reach OnGreeted
    // as a failure, which would disconnect again and lengthen the retry wait.
    Enqueue("hello", {.message = Json::Object({{"protocol", backend::kProtocolVersion}, {"lists", true}}),
                      .done = [this](const CloudResult& result) { OnGreeted(result); },
                      .internal = true});
}

void CloudConnection::OnGreeted(const CloudResult& result) {
    if (!result.Ok()) return Disconnect(result.message);

    connected = true;
    failedAttempts = 0;
    // What to add to the local clock to get the server's: a server time of 5000 against a local
    // 4200 gives 800.
    serverTimeOffsetMs = result.value["serverTime"].AsInt64() - Clock::UnixMs();
    Announce(CloudDatabase::kServerTimeOffsetPath);
    Announce(CloudDatabase::kConnectedPath);
    AttachAll();
    SendWaiting();
}

void CloudConnection::Disconnect(const std::string& reason) {
    // Comes before the lines that change `link` and `failedAttempts`, which it tests. A server
    // that stays away is logged once, not on every retry, until a greeting resets the count.
    if (link && server && failedAttempts == 0) Log::Info("[Cloud] No connection to {0}: {1}", Origin(), reason);
    link.reset();
    renewingToken = false;
    // The first failure waits 1 second, the second 2, and the fifteenth and later ones 15. Losing
    // a link that had been greeted starts again at 1.
    failedAttempts = std::min(failedAttempts + 1, kMaxRetrySeconds);
    retryAt = Clock::MonotonicSeconds() + failedAttempts;

    if (std::exchange(connected, false)) Announce(CloudDatabase::kConnectedPath);
    OutdateAttachments();
    // Requests that were not sent yet fail along with the sent ones; none is carried over to the
    // next link.
    for (auto& [id, request] : std::exchange(requests, {})) {
        if (!request.internal) Answer(std::move(request.done), {CloudErrorCode::Unavailable, reason});
    }
}

void CloudConnection::Receive(std::chrono::milliseconds patience) {
    const CloudInbox::Delivery delivery = link->inbox->Take(patience);
    for (const std::string& text : delivery.messages) {
        std::optional<Json> message = Json::Parse(text);
        if (!message) return Disconnect("the server sent something unreadable");

        // A server that was told that lists are read may send several messages as one list; an older one never does.
        if (!message->IsArray()) {
            Take(*message);
        } else {
            for (Json& item : message->Items()) {
                Take(item);
                // Handling a message can drop the link, as a refused hello does. The rest of the
                // delivery belonged to that link and is skipped.
                if (!link) return;
            }
        }
        if (!link) return;
    }
    // Handled last, so that replies which arrived before the link closed still reach their
    // requests.
    if (delivery.closed) Disconnect(*delivery.closed);
}

void CloudConnection::Take(Json& message) {
    if (message.Has("listener")) {
        OnEvent(message);
    } else {
        OnReply(message);
    }
}

void CloudConnection::Post(std::function<void()> callback) {
    callbacks.push_back(std::move(callback));
}

void CloudConnection::PostAfter(double seconds, std::function<void()> callback) {
    // A multimap keeps callbacks that are due at the same moment, in the order they were added.
    laterCallbacks.emplace(Clock::MonotonicSeconds() + seconds, std::move(callback));
}

void CloudConnection::Answer(CloudCallback done, CloudResult result) {
    if (done) Post([done = std::move(done), result = std::move(result)] { done(result); });
}

bool CloudConnection::Deliver() {
    while (!laterCallbacks.empty() && laterCallbacks.begin()->first <= Clock::MonotonicSeconds()) {
        Post(std::move(laterCallbacks.extract(laterCallbacks.begin()).mapped()));
    }
    // The queue is swapped for an empty one before the loop, because a callback that posts another
    // would otherwise grow the vector being walked.
    const std::vector<std::function<void()>> due = std::exchange(callbacks, {});
    for (const auto& callback : due) Errors::Guard("a cloud callback", callback);
    return !due.empty();
}

}  // namespace vorlane
