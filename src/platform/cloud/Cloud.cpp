#include "platform/cloud/Cloud.h"

#include <cstdlib>
#include <stdexcept>

#include "backend/Service.h"
#include "base/Clock.h"
#include "base/RunState.h"
#include "engine/FrameLoop.h"
#include "engine/Resources.h"
#include "engine/app/App.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/cloud/CloudConnection.h"

namespace vorlane {
namespace {

/// A folder of its own keeps the sign-in and the store out of the wipes and uploads of the save files.
constexpr char kCloudFolder[] = "cloud";

backend::Service& RequireEmbedded(const CloudConnection& connection) {
    if (!connection.Embedded()) throw std::runtime_error("the backend does not run in this process");
    return *connection.Embedded();
}

}  // namespace

CloudClient::CloudClient()
    : connection(std::make_shared<CloudConnection>()),
      auth(*connection),
      database(*connection),
      documents(*connection),
      functions(*connection),
      http(*connection) {}

CloudClient::~CloudClient() = default;

void CloudClient::Start(CloudOptions options) {
    connection->Start(std::move(options));
}

bool CloudClient::IsStarted() const {
    return connection->IsStarted();
}

void CloudClient::Stop() {
    connection->Stop();
}

void CloudClient::Forget() {
    connection->Forget();
}

void CloudClient::Update() {
    connection->Pump(connection->Options().lockstep);
    http.Update(connection->Options().lockstep);
    connection->Deliver();
}

void CloudClient::Settle() {
    do {
        // Events caused by other devices may still be on their way.
        if (IsConnected()) connection->Ping({});
        connection->Pump(true);
        http.Update(true);
    } while (connection->Deliver());
}

bool CloudClient::IsConnected() const {
    return connection->IsConnected();
}

void CloudClient::SetOffline(bool offline) {
    connection->SetOffline(offline);
}

bool CloudClient::IsOffline() const {
    return connection->IsOffline();
}

std::string CloudClient::Url(std::string_view path) const {
    return connection->Origin().append(path.starts_with('/') ? "" : "/").append(path);
}

bool CloudClient::IsEmbedded() const {
    return connection->Options().serverUrl.empty();
}

void CloudClient::OperatorSet(const std::string& path, const Json& value) {
    RequireEmbedded(*connection).OperatorSet(path, value);
}

Json CloudClient::OperatorGet(const std::string& path) {
    return RequireEmbedded(*connection).OperatorGet(path);
}

void CloudClient::OperatorSetDocument(const std::string& path, const Json& fields) {
    RequireEmbedded(*connection).OperatorSetDocument(path, fields);
}

Json CloudClient::OperatorGetDocument(const std::string& path) {
    return RequireEmbedded(*connection).OperatorGetDocument(path);
}

CloudFaults& CloudClient::Faults() {
    return connection->faults;
}

CloudRecorder& CloudClient::Recorder() {
    return connection->recorder;
}

void Cloud::Open() {
    const char* certificate = std::getenv("VORLANE_SERVER_CERT");
    Client().Start({.serverUrl = Application::Options().serverUrl,
                    .trustedCertificate = certificate ? certificate : "",
                    .folder = DataFolder::PathOf(kCloudFolder),
                    .resources = Resources::Folder(),
                    .lockstep = Clock::Virtual() != nullptr});
    // The client and the frame's work last for the process: a later opening, as each new run in it makes, adds no
    // second poll, which would answer a request made during the frame within that frame instead of the next one.
    [[maybe_unused]] static const bool polled = [] {
        FrameLoop::Add(FramePhase::Poll, [] { Client().Update(); });
        return true;
    }();
    App::OnShutdown([] { Client().Stop(); });
}

CloudClient& Cloud::Client() {
    static CloudClient client;
    [[maybe_unused]] static const bool forgotten = RunState::OnNewRun([] { client.Forget(); });
    return client;
}

}  // namespace vorlane
