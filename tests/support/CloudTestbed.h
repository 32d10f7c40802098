#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/Service.h"
#include "backend/net/Server.h"
#include "base/Clock.h"
#include "platform/cloud/Cloud.h"
#include "support/JsonLiteral.h"
#include "support/PostgresCluster.h"

namespace vorlane {

/// A client whose requests wait for their answers.
class TestDevice : public CloudClient {
public:
    /// Makes a request through `ask`, settles, and gives its answer; the code is Unknown if none came.
    CloudResult Await(const std::function<void(CloudCallback)>& ask);

    /// Gives the new user's id.
    std::string SignInAsGuest();
    CloudResult SignIn(const CloudCredential& credential);
    CloudResult Read(const std::string& path);
    CloudResult Set(const std::string& path, const Json& value);
    CloudResult UpdateNode(const std::string& path, const Json& children);
    CloudResult Call(const std::string& function, const Json& data = {});
    HttpResponse Fetch(HttpRequest request);
};

/// Collects what a callback is told, which must not come after the collector is gone.
struct Answers {
    CloudCallback Callback() {
        return [this](const CloudResult& result) { all.push_back(result); };
    }
    /// The values so far, as a list.
    Json Values() const;

    std::vector<CloudResult> all;
};

/// Embedded and served on SQLite, and served on PostgreSQL, which is what several servers share.
enum class BackendForm { Embedded, Server, Postgres };

/// A seeded backend in any form, on a virtual clock, and any number of devices.
class CloudTestbed : public testing::TestWithParam<BackendForm> {
protected:
    CloudTestbed();

    /// A started device in lockstep. `folder` is where it remembers its sign-in, if anywhere.
    TestDevice& NewDevice(const std::string& folder = {});

    /// The store of the PostgreSQL form, which outlives the service.
    std::optional<PostgresCluster::Schema> schema;
    VirtualClock clock;
    std::shared_ptr<backend::Service> service;
    std::unique_ptr<backend::Server> server;

private:
    std::deque<TestDevice> devices;
};

/// The name of a form in a test's name.
std::string NameOfForm(const testing::TestParamInfo<BackendForm>& form);

/// Runs the tests of `Suite`, a CloudTestbed, against every form.
#define VORLANE_TEST_BOTH_BACKENDS(Suite) \
    INSTANTIATE_TEST_SUITE_P(             \
        , Suite, testing::Values(BackendForm::Embedded, BackendForm::Server, BackendForm::Postgres), NameOfForm)

}  // namespace vorlane
