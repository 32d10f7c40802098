/*
 * Turns the callback-based cloud clients into plain calls for tests. Each request of a TestDevice
 * is started, settled and then returned as a value, mostly through Await. CloudTestbed chooses the
 * backend from the test's parameter and gives all its devices the same service, so that what one
 * writes another can read.
 */
#include "support/CloudTestbed.h"

namespace vorlane {

CloudResult TestDevice::Await(const std::function<void(CloudCallback)>& ask) {
    // Shared with the callback, so that an answer arriving after the return still has somewhere to
    // go. A request that is never answered gives this error.
    const auto answer = std::make_shared<CloudResult>(CloudResult{CloudErrorCode::Unknown, "no answer"});
    ask([answer](const CloudResult& result) { *answer = result; });
    Settle();
    return *answer;
}

std::string TestDevice::SignInAsGuest() {
    const CloudResult result = Await([&](auto done) { auth.SignInAnonymously(done); });
    // Throws, because fixtures call this in member initialisers, where a fatal assertion, which
    // returns from a void function, cannot be used.
    if (!result.Ok()) throw std::runtime_error("the guest sign-in failed: " + result.message);
    return auth.CurrentUser()->uid;
}

CloudResult TestDevice::SignIn(const CloudCredential& credential) {
    return Await([&](auto done) { auth.SignIn(credential, done); });
}

CloudResult TestDevice::Read(const std::string& path) {
    return Await([&](auto done) { database.Read(path, done); });
}

CloudResult TestDevice::Set(const std::string& path, const Json& value) {
    return Await([&](auto done) { database.Set(path, value, done); });
}

CloudResult TestDevice::UpdateNode(const std::string& path, const Json& children) {
    return Await([&](auto done) { database.Update(path, children, done); });
}

CloudResult TestDevice::Call(const std::string& function, const Json& data) {
    return Await([&](auto done) { functions.Call(function, data, done); });
}

HttpResponse TestDevice::Fetch(HttpRequest request) {
    // Without an answer the caller gets a default-constructed response.
    const auto answer = std::make_shared<HttpResponse>();
    http.Send(std::move(request), [answer](const HttpResponse& response) { *answer = response; });
    Settle();
    return *answer;
}

Json Answers::Values() const {
    Json values = Json::Array();
    // Keeps the order of arrival in the list, and failed results add their value too.
    for (const CloudResult& result : all) values.Push(result.value);
    return values;
}

std::string NameOfForm(const testing::TestParamInfo<BackendForm>& form) {
    switch (form.param) {
        case BackendForm::Embedded: return "Embedded";
        case BackendForm::Server: return "Server";
        case BackendForm::Postgres: return "Postgres";
    }
    return "Unknown";
}

CloudTestbed::CloudTestbed() {
    // The schema has to exist before the service, which is opened with its URL.
    if (GetParam() == BackendForm::Postgres) schema.emplace(PostgresCluster::Shared());
    service = std::make_shared<backend::Service>(
        backend::ServiceOptions{.storeUrl = schema ? schema->Url() : "", .resources = VORLANE_BIN_DIR "/../resources"});
    // Server and Postgres both put a server in front of the service, while Embedded runs without
    // one.
    if (GetParam() != BackendForm::Embedded) {
        server = std::make_unique<backend::Server>(*service, backend::ServerOptions{});
    }
}

TestDevice& CloudTestbed::NewDevice(const std::string& folder) {
    // Fixtures hold this reference for the whole test, so the container must not move its devices
    // when another is added.
    TestDevice& device = devices.emplace_back();
    device.Start(
        {.serverUrl = server ? server->Url() : "", .folder = folder, .sharedBackend = service, .lockstep = true});
    return device;
}

Json operator""_json(const char* text, size_t size) {
    return Json::Parse({text, size}).value();
}

}  // namespace vorlane
