#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/CloudFaults.h"
#include "platform/cloud/CloudLink.h"
#include "platform/cloud/CloudOptions.h"
#include "platform/cloud/CloudRecorder.h"
#include "platform/cloud/CloudSession.h"

namespace vorlane {

/// The machinery under CloudClient's services: the link and its renewal, the requests under way, the listeners and
/// the queue of callbacks. Only Deliver runs a caller's callback, so nothing else here can be re-entered.
class CloudConnection : public std::enable_shared_from_this<CloudConnection> {
public:
    static constexpr double kRequestSeconds = 30;
    /// A node that the client keeps itself, like those of CloudDatabase: the signed-in user's id.
    static constexpr char kUserPath[] = ".info/user";

    /// Whether a request is made in the signed-in user's name.
    enum class Signed { Yes, No };

    // ---- Life: CloudConnection.cpp ----

    void Start(CloudOptions options);
    void Stop();
    bool IsStarted() const { return backend || server; }
    /// Leaves it as a new run of the game in the same process finds it: stopped, with nobody signed in in memory, no
    /// faults, nothing recorded or scripted, and on the network. The files stay.
    void Forget();

    /// Keeps the link up and takes in what it received. With `wait`, until every request has its reply.
    void Pump(bool wait);
    /// Runs the callbacks that are due, and tells whether there were any. Those that they queue wait for the next call.
    bool Deliver();

    void SetOffline(bool offline);
    bool IsOffline() const { return offline; }
    bool IsConnected() const { return connected; }
    int64_t ServerTimeOffsetMs() const { return serverTimeOffsetMs; }

    const CloudOptions& Options() const { return options; }
    /// Null unless the backend runs in this process.
    backend::Service* Embedded() const { return backend.get(); }
    /// What the addresses of the backend's pages begin with.
    std::string Origin() const;

    void Post(std::function<void()> callback);
    void PostAfter(double seconds, std::function<void()> callback);
    void Answer(CloudCallback done, CloudResult result);

    // ---- Requests: CloudRequests.cpp ----

    /// `message` is the map of the operation's own members.
    void Request(const std::string& operation, Json message, CloudCallback done, Signed isSigned = Signed::Yes);
    /// Asks for nothing. Its reply comes after every event so far, and with a valid token in the session.
    void Ping(CloudCallback done);

    const CloudSession& Session() const { return session; }
    /// Takes what a sign-in or a link answered; null signs out.
    void SetSession(const Json& grant);

    // ---- Listeners: CloudListeners.cpp ----

    CloudListener Listen(std::string operation, std::string path, CloudCallback changed, bool childrenOnly = false);

    CloudFaults faults;
    CloudRecorder recorder;

private:
    struct Pending {
        Json message;
        CloudCallback done;
        double deadline = 0;
        std::string uid;  ///< In whose name it was made.
        /// Part of opening the link: sent ahead of the others and answered at once.
        bool internal = false;
        bool sent = false;
        bool tokenWasRenewed = false;
    };

    struct Subscription {
        std::string operation;
        std::string path;
        CloudCallback changed;
        /// Raised by each attachment and each loss of the link, which outdate the reply to the attachment before.
        int serial = 0;
        /// The server sends the children that changed, which are applied to `value`, the whole node as last known.
        bool childrenOnly = false;
        Json value;

        bool IsLocal() const { return path.starts_with(".info/"); }
    };

    void OpenBackend();
    void Connect();
    void OnGreeted(const CloudResult& result);
    void Disconnect(const std::string& reason);
    void Receive(std::chrono::milliseconds patience);
    /// One reply or event.
    void Take(Json& message);

    void Enqueue(const std::string& operation, Pending request);
    void SendWaiting();
    void RenewToken();
    void OnReply(Json& reply);
    void Finish(int64_t id, CloudResult result);
    bool AwaitsReply() const;
    void ExpireRequests();

    void Attach(int64_t id);
    void AttachAll();
    void OutdateAttachments();
    void Unlisten(int64_t id);
    void OnEvent(Json& event);
    void Announce(std::string_view localPath);
    Json LocalValue(std::string_view path) const;
    void Tell(int64_t id, const CloudResult& result);

    CloudOptions options;
    std::shared_ptr<backend::Service> backend;
    std::optional<ServerAddress> server;
    std::unique_ptr<CloudLink> link;
    CloudSession session;

    bool offline = false;
    bool connected = false;
    bool renewingToken = false;
    int failedAttempts = 0;
    double retryAt = 0;
    int64_t serverTimeOffsetMs = 0;

    int64_t lastId = 0;  ///< Of requests and listeners alike.
    std::map<int64_t, Pending> requests;
    std::map<int64_t, std::shared_ptr<Subscription>> subscriptions;
    std::vector<std::function<void()>> callbacks;
    std::multimap<double, std::function<void()>> laterCallbacks;
};

}  // namespace vorlane
