#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/CloudDocuments.h"
#include "platform/cloud/CloudFaults.h"
#include "platform/cloud/CloudFunctions.h"
#include "platform/cloud/CloudOptions.h"
#include "platform/cloud/CloudRecorder.h"
#include "platform/cloud/HttpClient.h"

namespace vorlane {

/// One device's link to the cloud services. Main thread only.
///
/// It connects and reconnects by itself. Every request is answered exactly once and is never repeated behind the
/// caller's back: it fails with Unavailable when there is no connection to be had, and with DeadlineExceeded when
/// no reply comes in 30 seconds.
class CloudClient {
    std::shared_ptr<CloudConnection> connection;

public:
    CloudClient();
    ~CloudClient();

    /// Until this is called the client is offline. It stays so, with a line in the log, when the server's address is
    /// malformed or the embedded backend's store cannot be opened.
    void Start(CloudOptions options);
    bool IsStarted() const;

    /// Gives the requests under way a moment to arrive, then disconnects. No callback runs.
    void Stop();
    /// Stops it, and drops the sign-in that it holds in memory, its faults, what it recorded and the offline switch, as
    /// a new run of the game in the same process expects. The files stay.
    void Forget();

    /// Delivers the answers that have come. Once a frame.
    void Update();

    /// Updates until nothing is under way, including what the callbacks ask for in turn. For tests.
    void Settle();

    bool IsConnected() const;

    /// Cuts or restores the device's network, for web requests too.
    void SetOffline(bool offline);
    bool IsOffline() const;

    /// The address of one of the backend's pages, such as "/notice/latest.json" or "/generate_204".
    std::string Url(std::string_view path) const;
    /// The backend runs inside this process, so its pages are open to `http` but not to a browser.
    bool IsEmbedded() const;

    /// Writes or reads any node of the embedded backend as its operator, and waits for it. Throws on failure.
    void OperatorSet(const std::string& path, const Json& value);
    Json OperatorGet(const std::string& path);
    void OperatorSetDocument(const std::string& path, const Json& fields);
    Json OperatorGetDocument(const std::string& path);

    CloudFaults& Faults();
    /// What the device asked of the cloud, and answers in the server's place; for tests.
    CloudRecorder& Recorder();

    CloudAuth auth;
    CloudDatabase database;
    CloudDocuments documents;
    CloudFunctions functions;
    HttpClient http;
};

/// The game's one client.
class Cloud {
public:
    /// Starts the client as the launch options say, in the data folder, and ties it to the frame loop and the
    /// application's shutdown. On a virtual clock it runs in lockstep. Call it once, before the first frame.
    static void Open();

    static CloudClient& Client();

    static CloudAuth& Auth() { return Client().auth; }
    static CloudDatabase& Database() { return Client().database; }
    static CloudDocuments& Documents() { return Client().documents; }
    static CloudFunctions& Functions() { return Client().functions; }
    static HttpClient& Http() { return Client().http; }
    static CloudFaults& Faults() { return Client().Faults(); }
    static CloudRecorder& Recorder() { return Client().Recorder(); }
    static std::string Url(std::string_view path) { return Client().Url(path); }
};

}  // namespace vorlane
