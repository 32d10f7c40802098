/*
 * Runs the backend service in the test process and checks it from three sides: messages submitted
 * for a peer, direct operator calls, and web requests answered through a callback. The suites on
 * the shared fixture run against SQLite, PostgreSQL or both, with options that the fixture
 * prepares. A message goes in as JSON text, and its peer turns the answer into a promise, a list
 * or counters that the test waits on. Services opened one after another on the fixture's stored
 * options share one store, while a service on fresh options starts with an empty one.
 */
#include "backend/Service.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "backend/ErrorCode.h"
#include "backend/protocol/Request.h"
#include "base/Clock.h"
#include "base/Encoding.h"
#include "base/Random.h"
#include "support/PostgresCluster.h"

namespace vorlane::backend {
namespace {

/// Takes the outcome of one message: its reply, or "dropped".
class OnePeer final : public Peer {
public:
    // A promise can be fulfilled once, so a peer of this class serves a single message; a second
    // answer would throw.
    void Reply(std::string text) override { outcome.set_value(Json::Parse(text).value()); }
    void Notify(std::string) override {}
    // Fulfils the same promise, so a caller waiting for a reply wakes up when the message is
    // dropped instead.
    void Drop() override { outcome.set_value("dropped"); }

    std::promise<Json> outcome;
};

/// Keeps every reply and event that it is sent, in order.
class Recorder final : public Peer {
public:
    // Replies and events go into one list, so a test also sees the order in which they came
    // relative to each other.
    void Reply(std::string text) override { Keep(std::move(text)); }
    void Notify(std::string text) override { Keep(std::move(text)); }
    void Drop() override {}

    /// What came since the last call; waits for at least `count` messages.
    std::vector<std::string> Take(size_t count = 0) {
        // The result of the wait is ignored on purpose: after ten seconds the call returns what
        // there is, and a missing message shows up as a mismatch, not as a hang. With a count of 0
        // the condition holds at once.
        std::unique_lock lock(mutex);
        arrived.wait_for(lock, std::chrono::seconds(10), [&] { return kept.size() >= count; });
        // Leaves the list empty, so a message that arrives later is seen by the next call.
        return std::exchange(kept, {});
    }

private:
    void Keep(std::string text) {
        // The messages may come from another thread than the one that waits in Take, hence the
        // lock.
        const std::lock_guard lock(mutex);
        kept.push_back(std::move(text));
        arrived.notify_all();
    }

    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> kept;
};

// Sends one message and blocks, without a time limit, until it is answered or dropped. The local
// pointer keeps the peer and its promise alive for the whole wait.
Json Ask(Service& service, std::string message) {
    const auto peer = std::make_shared<OnePeer>();
    auto outcome = peer->outcome.get_future();
    service.Submit(peer, std::move(message));
    return outcome.get();
}

// Also used on replies that succeeded: the tests compare the result with ErrorCode::None, so a
// reply without an error has to read as that code.
ErrorCode CodeOf(const Json& reply) {
    return static_cast<ErrorCode>(reply["error"]["code"].AsInt());
}

enum class StoreForm { Sqlite, Postgres };

class ServiceTest : public testing::TestWithParam<StoreForm> {
protected:
    // Runs after the test body, whose local services are closed by then, so no service still works
    // in the folder that is removed.
    ~ServiceTest() override { std::filesystem::remove_all(folder); }

    // The path is relative to the test's folder; missing parent folders are made and an existing
    // file is replaced. The stream is a temporary, so the text is flushed and the file closed when
    // the statement ends, before a service opened next can read it.
    void WriteResource(const std::string& path, std::string_view text) const {
        std::filesystem::create_directories((folder / path).parent_path());
        std::ofstream(folder / path) << text;
    }

    /// The options with a store of their own: in memory, or in a new schema.
    ServiceOptions Fresh(ServiceOptions options = {}) {
        // For SQLite the options stay as they were given. For PostgreSQL each call makes another
        // schema, so two services from two calls share no data.
        if (GetParam() == StoreForm::Postgres) {
            options.storeUrl = schemas.emplace_back(PostgresCluster::Shared()).Url();
        }
        return options;
    }

    // Must stay declared before the stored options, whose initializer calls Fresh and so adds the
    // first schema; front() is therefore the schema of those options. A deque does not move its
    // elements when it grows at the end, so earlier schemas stay where they are.
    std::deque<PostgresCluster::Schema> schemas;
    // The random part keeps test processes that run at the same time out of each other's files.
    // Declared before the stored options because they take their paths from it.
    const std::filesystem::path folder = testing::TempDir() + "vorlane-" + SecureRandom::Hex(8);
    /// A store that outlives each service.
    const ServiceOptions stored = Fresh({.folder = folder / "store", .resources = folder, .durable = false});
};

// Becomes the last part of a test's name, as in "ServiceTest.MalformedMessagesAreRefused/Sqlite".
// GoogleTest takes only letters, digits and underscores here, and the names must differ within a
// suite.
std::string NameOfStore(const testing::TestParamInfo<StoreForm>& form) {
    return form.param == StoreForm::Postgres ? "Postgres" : "Sqlite";
}

INSTANTIATE_TEST_SUITE_P(, ServiceTest, testing::Values(StoreForm::Sqlite, StoreForm::Postgres), NameOfStore);

/// What only the file of SQLite does.
class SqliteServiceTest : public ServiceTest {};
// A derived suite inherits the helpers but not the parameters, so it needs an instantiation of its
// own. The tests of the base suite are not run again under it.
INSTANTIATE_TEST_SUITE_P(, SqliteServiceTest, testing::Values(StoreForm::Sqlite), NameOfStore);

/// What only a database of its own does.
class PostgresServiceTest : public ServiceTest {};
INSTANTIATE_TEST_SUITE_P(, PostgresServiceTest, testing::Values(StoreForm::Postgres), NameOfStore);

// One service gets all the messages in turn, so it also has to go on answering after each bad one.
TEST_P(ServiceTest, MalformedMessagesAreRefused) {
    // Forty balanced levels are valid JSON, unlike the hundred thousand opening brackets below, so
    // here it is the depth that is tested.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // Some of these need a closer look. In the update, "a" contains "a/b", yet "a-b" sorts between
    // them, so comparing just neighbouring keys would miss the overlap. 18446744073709551616 is
    // 2^64, one above the largest unsigned 64-bit number, and -9223372036854775809 is one below
    // the least signed one; the latter sits behind a string with an escaped quote, so the check
    // has to follow strings correctly to find it.
    const std::string messages[] = {
        "",
        "[]",
        std::string(100'000, '['),
        R"({"op":"auth.anonymous"})",
        R"({"id":1,"op":"explode"})",
        R"({"id":1,"op":"db.read","path":7})",
        R"({"id":1,"op":"db.read","path":"config//a"})",
        R"({"id":1,"op":"db.read","path":"config/a\u0000b"})",
        R"({"id":1,"op":"db.set","path":"a"})",
        R"({"id":1,"op":"db.set","path":"a","value":)" + deep + "}",
        R"({"id":1,"op":"db.update","path":"","children":{"a":1,"a-b":1,"a/b":2}})",
        R"({"id":1,"op":"doc.get","path":"user_profiles"})",
        R"({"id":1,"op":"doc.find","path":"a","filters":[{"field":"b","is":"~"}]})",
        R"({"id":1,"op":"auth.signIn","provider":"other","name":"alice","password":"correct horse"})",
        R"({"id":1,"op":"db.set","path":"a","value":18446744073709551616})",
        R"({"id":1,"op":"db.set","path":"a","value":{"b":["x\"",-9223372036854775809]}})",
    };
    Service service(Fresh());
    for (const std::string& message : messages) {
        // The text is cut to 100 characters so that a failure does not print the longest message
        // in full.
        EXPECT_EQ(CodeOf(Ask(service, message)), ErrorCode::InvalidArgument) << message.substr(0, 100);
    }
}

TEST_P(ServiceTest, TokensCannotBeForgedOrCarriedToAnotherInstallation) {
    Service service(Fresh());
    // A second empty store stands for another installation; a token issued by the first service
    // must mean nothing to it.
    Service other(Fresh());
    // Every call signs in a new guest, so the token and the victim's uid below belong to two
    // different users.
    const auto signIn = [&] { return Ask(service, R"({"id":1,"op":"auth.anonymous"})")["value"]; };
    const std::string token = signIn()["token"].AsText();
    const std::string victim = signIn()["user"]["uid"].AsText();
    const auto hello = [](Service& target, const std::string& with) {
        return CodeOf(Ask(target, Json::Object({{"id", 1}, {"op", "hello"}, {"protocol", 1}, {"token", with}}).Dump()));
    };

    // Shows that the unaltered token is good, so the refusals that follow come from the other
    // installation or from the changes to the token.
    EXPECT_EQ(hello(service, token), ErrorCode::None);
    EXPECT_EQ(hello(other, token), ErrorCode::Unauthenticated);
    // The first forgery puts the victim's uid over the start of a valid token and keeps the rest
    // of it, the next two have no valid remainder, and the last adds one character to a valid
    // token.
    for (const std::string& forged : {victim + token.substr(victim.size()), victim, victim + "..", token + '0'}) {
        EXPECT_EQ(hello(service, forged), ErrorCode::Unauthenticated) << forged;
    }
}

TEST_P(ServiceTest, SeedsFollowTheirFilesButNeverUndoTheOperator) {
    // Gives three nodes the same seed, so that what differs between them later comes from what the
    // operator did: nothing to "kept", a change to "edited", a removal of "deleted".
    const auto writeSeeds = [&](std::string_view text) {
        for (const std::string name : {"kept", "edited", "deleted"})
            WriteResource("Seed/config/" + name + ".json", text);
    };
    writeSeeds(R"({"b":1,"a":1})");
    {
        // The block closes this service before the files change; the next one opens the same store
        // and meets the new seeds as it starts.
        Service service(stored);
        service.OperatorSet("config/edited/a", 5);
        // Setting null removes the node.
        service.OperatorSet("config/deleted", nullptr);
        // Written before a seed for this path exists, to show that a seed added later does not
        // replace it.
        service.OperatorSet("config/early", "the operator's");
    }
    writeSeeds(R"({"a":2})");
    // Two new seeds: "early" finds the operator's value in its place, "added" finds nothing there
    // and is taken.
    WriteResource("Seed/config/early.json", "1");
    WriteResource("Seed/config/added.json", "1");
    // "kept" follows its file, so b is gone and a is 2. "edited" stays entirely as the operator
    // left it: a is 5, and b is still there although the new seed lacks it. "deleted" does not
    // come back.
    EXPECT_EQ(Service(stored).OperatorGet("config").Dump(),
              R"({"added":1,"early":"the operator's","edited":{"a":5,"b":1},"kept":{"a":2}})");

    // A seed of null takes back what the seeds wrote, and only that.
    writeSeeds("null");
    // "kept" disappears because its value came from the seeds alone. "added" stays, as its own
    // file still holds 1.
    EXPECT_EQ(Service(stored).OperatorGet("config").Dump(),
              R"({"added":1,"early":"the operator's","edited":{"a":5,"b":1}})");
}

TEST_P(SqliteServiceTest, AWriteThatTheDiskRefusesIsNotAcknowledged) {
    WriteResource("Seed/notice.json", "1");
    // Opened while the disk still takes writes, so the store exists and the notice is seeded as 1
    // before the limit falls.
    Service service(stored);

    // A write beyond the file size limit raises SIGXFSZ, which ends the process by default. Once
    // it is ignored, the write fails with an error that the service can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit drops to zero. The hard limit stays, because a process without
    // privileges could not raise it again afterwards.
    const rlimit full{0, usual.rlim_max};
    // The limit holds for the whole process, the test's own files included, so it spans just the
    // two operations under test, and the outcome is examined after it is lifted.
    setrlimit(RLIMIT_FSIZE, &full);
    const Json outcome = Ask(service, R"({"id":1,"op":"auth.anonymous"})");
    EXPECT_THROW(service.OperatorSet("notice", 2), std::runtime_error);
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_EQ(CodeOf(outcome), ErrorCode::Unavailable) << outcome.Dump();
    // The failed write must not show in what is read back either: the notice is still the seeded
    // 1. The write of 3 that follows shows that the same service recovers without being opened
    // again.
    EXPECT_EQ(service.OperatorGet("notice"), 1);
    service.OperatorSet("notice", 3);
    EXPECT_EQ(service.OperatorGet("notice"), 3);
}

TEST_P(PostgresServiceTest, ADatabaseThatGoesAwayFailsRequestsClearlyAndServesAgainOnItsReturn) {
    WriteResource("Seed/notice.json", "1");
    Service service(stored);
    const Json guest = Ask(service, R"({"id":1,"op":"auth.anonymous"})")["value"];
    const std::string uid = guest["user"]["uid"].AsText();
    // Uses the token from before the outage throughout, so the last write also tests whether that
    // session is still good.
    const auto write = [&](int64_t id, const Json& children) {
        return Ask(service, Json::Object({{"id", id},
                                          {"op", "db.update"},
                                          {"token", guest["token"]},
                                          {"path", "saves/" + uid},
                                          {"children", children}})
                                .Dump());
    };
    // Asserted, since the checks after the outage compare against the values that this write
    // leaves behind.
    ASSERT_EQ(CodeOf(write(2, Json::Object({{"sver", 1}, {"a", 1}, {"b", 1}}))), ErrorCode::None);

    // The first schema is the one behind the stored options, which this service uses.
    schemas.front().CutOff();
    // Several writes, so that requests after the first failure are covered too. Each carries its
    // own id as the value: had the one with id 4 landed, a and b would read 4 later.
    for (int64_t id = 3; id < 6; ++id) {
        const Json outcome = write(id, Json::Object({{"a", id}, {"b", id}}));
        EXPECT_EQ(CodeOf(outcome), ErrorCode::Unavailable) << outcome.Dump();
        // A failed request is still answered under its own id, so a client can match the error to
        // what it sent.
        EXPECT_EQ(outcome["id"], id);
    }
    EXPECT_THROW(service.OperatorSet("notice", 2), std::runtime_error);
    const Json signIn = Ask(service, R"({"id":7,"op":"auth.anonymous"})");
    EXPECT_EQ(CodeOf(signIn), ErrorCode::Unavailable) << signIn.Dump();

    schemas.front().Restore();
    // Reads right after the return, on the same service object; the operator's failed write of 2
    // has left the seeded 1.
    EXPECT_EQ(service.OperatorGet("notice"), 1);
    EXPECT_EQ(service.OperatorGet("saves/" + uid).Dump(), R"({"a":1,"b":1,"sver":1})")
        << "nothing of a failed write landed";
    EXPECT_EQ(CodeOf(write(8, Json::Object({{"a", 8}, {"b", 8}}))), ErrorCode::None)
        << "the session outlives the outage";
    // An update merges its children into the node: a and b change to 8, while sver, which it does
    // not name, stays 1.
    EXPECT_EQ(service.OperatorGet("saves/" + uid).Dump(), R"({"a":8,"b":8,"sver":1})");
}

// The save's rule compares a long payload by its bytes before and after a write: one that changes is told from one
// that stays, also where it is only written again as it was.
TEST_P(ServiceTest, TheSaveRuleTellsALongPayloadThatChangesFromOneThatStays) {
    Service service(Fresh());
    const Json guest = Ask(service, R"({"id":1,"op":"auth.anonymous"})")["value"];
    const std::string uid = guest["user"]["uid"].AsText();
    int64_t id = 1;
    // Returns the error code alone. The id goes up with each call and has no bearing on the rule.
    const auto write = [&](const Json& children) {
        return CodeOf(Ask(service, Json::Object({{"id", ++id},
                                                 {"op", "db.update"},
                                                 {"token", guest["token"]},
                                                 {"path", "saves/" + uid},
                                                 {"children", children}})
                                       .Dump()));
    };
    // The two payloads have the same length and differ in a single byte at 15,000, so a comparison
    // of lengths or of a shorter prefix would take them for equal.
    const std::string first(20'000, 'A');
    std::string second = first;
    second[15'000] = 'B';
    ASSERT_EQ(write(Json::Object({{"sver", 1}, {"wid", "w1"}, {"payload", first}})), ErrorCode::None);
    // A step of the version alone passes; with a payload that changed, it is no such step.
    EXPECT_EQ(write(Json::Object({{"sver", 2}, {"payload", second}})), ErrorCode::PermissionDenied);
    EXPECT_EQ(write(Json::Object({{"sver", 2}, {"payload", first}})), ErrorCode::None);
    // At the same version, a new payload is taken.
    EXPECT_EQ(write(Json::Object({{"sver", 2}, {"payload", second}})), ErrorCode::None);
    // The second payload is stored by now, so going back to the first is a change, even though the
    // node has held it before.
    EXPECT_EQ(write(Json::Object({{"sver", 3}, {"payload", first}})), ErrorCode::PermissionDenied);
    // The payload stays the same here, but a new child comes along with the step from 2 to 3, so
    // it is no longer a step of the version alone.
    EXPECT_EQ(write(Json::Object({{"sver", 3}, {"payload", second}, {"note", "x"}})), ErrorCode::PermissionDenied);
    // A payload that the update leaves out counts as unchanged, so this step passes just as one
    // that repeats it does.
    EXPECT_EQ(write(Json::Object({{"sver", 3}})), ErrorCode::None);
    // The stored payload is the one from the last write that was taken with a payload; the refused
    // writes left no trace in it.
    EXPECT_EQ(service.OperatorGet("saves/" + uid + "/payload").AsText(), second);
    EXPECT_EQ(service.OperatorGet("saves/" + uid + "/sver"), 3);
}

TEST_P(ServiceTest, EachPathOfAnUpdateMeetsTheRuleOfItsOwnNode) {
    // The paths of one update that share their first keys meet one rule; those that part where a rule looks, their own.
    Service service(Fresh());
    const Json guest = Ask(service, R"({"id":1,"op":"auth.anonymous"})")["value"];
    const std::string uid = guest["user"]["uid"].AsText();
    const std::string other = "someone-else";
    int64_t id = 1;
    // The update starts at the root, so each child's name is a full path, such as
    // "saves/<uid>/sver", and a single request can reach into several nodes with different rules.
    const auto update = [&](const std::vector<std::pair<std::string, Json>>& children) {
        Json members = Json::Object();
        for (const auto& [path, value] : children) members.Slot(path) = value;
        return CodeOf(
            Ask(service,
                Json::Object(
                    {{"id", ++id}, {"op", "db.update"}, {"token", guest["token"]}, {"path", ""}, {"children", members}})
                    .Dump()));
    };
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Json>> children;
    };
    // Each pair mixes a path that the guest may write with one that he may not. Both orders occur,
    // so a verdict reached for the first path must not be carried over to the second where the
    // paths part.
    const Case refused[] = {
        {"his own save, then another's", {{"saves/" + uid + "/sver", 1}, {"saves/" + other + "/sver", 1}}},
        {"his own save, then one of its own rule", {{"saves/" + uid + "/sver", 1}, {"saves/demo_review/sver", 1}}},
        {"his own log, then another's", {{"mileage_log/" + uid + "/e1", 1}, {"mileage_log/" + other + "/e1", 1}}},
        {"another's save, then his own", {{"saves/" + other + "/sver", 1}, {"saves/" + uid + "/sver", 1}}},
    };
    for (const Case& test : refused) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(update(test.children), ErrorCode::PermissionDenied);
        // An update is refused whole: the part that would have been allowed is not written either.
        // This also leaves the store empty for the next case.
        EXPECT_TRUE(service.OperatorGet("saves/" + uid).IsNull());
        EXPECT_TRUE(service.OperatorGet("mileage_log/" + uid).IsNull());
    }
    // Two paths that differ in their first key and are both the guest's own, so both rules have to
    // agree.
    EXPECT_EQ(update({{"saves/" + uid + "/sver", 1}, {"saves_prev/" + uid + "/sver", 1}}), ErrorCode::None);
    EXPECT_EQ(service.OperatorGet("saves/" + uid + "/sver"), 1);
    // Here the paths part below the uid, at the entry, and both may be written.
    EXPECT_EQ(update({{"mileage_log/" + uid + "/e1", 1}, {"mileage_log/" + uid + "/e2", 1}}), ErrorCode::None);
}

// A chat node of fifty lines changes a line at a time: its listeners of children are sent that line, not the node.
TEST_P(ServiceTest, AListenerOfChildrenIsSentOnlyTheChildrenThatChanged) {
    Service service(Fresh());
    // Takes the value as JSON text, so "null" removes a node and a string needs its own quotes.
    const auto set = [&](const std::string& path, std::string_view value) {
        service.OperatorSet(path, Json::Parse(value).value());
    };
    set("config/chat", R"({"a":1,"b":2})");
    const auto peer = std::make_shared<Recorder>();
    // The same peer listens twice on one path, once for children and once for the whole value, so
    // each change shows both forms side by side. The listener's number tells the events apart.
    service.Submit(peer, R"({"id":1,"op":"db.listen","listener":3,"path":"config/chat","children":true})");
    service.Submit(peer, R"({"id":2,"op":"db.listen","listener":4,"path":"config/chat"})");
    EXPECT_THAT(peer->Take(2),
                testing::ElementsAre(R"({"id":1,"value":{"a":1,"b":2}})", R"({"id":2,"value":{"a":1,"b":2}})"));

    // Each step starts from the state that the last one left. Setting "b/deep" to 5 turns b from
    // the number 2 into a map, and the children's listener gets the whole new b, named by the key
    // directly below the listened path. Setting the same 5 again changes nothing, so no event is
    // expected.
    const struct {
        std::string path, value;
        std::vector<std::string> heard;
    } steps[] = {
        {"config/chat/c",
         "3",
         {R"({"listener":3,"children":{"c":3}})", R"({"listener":4,"value":{"a":1,"b":2,"c":3}})"}},
        {"config/chat/a",
         "null",
         {R"({"listener":3,"children":{"a":null}})", R"({"listener":4,"value":{"b":2,"c":3}})"}},
        {"config/chat/b/deep",
         "5",
         {R"({"listener":3,"children":{"b":{"deep":5}}})", R"({"listener":4,"value":{"b":{"deep":5},"c":3}})"}},
        {"config/chat/b/deep", "5", {}},
        // A value without children is sent whole, and so is the first map after it.
        {"config/chat", R"("flat")", {R"({"listener":3,"value":"flat"})", R"({"listener":4,"value":"flat"})"}},
        {"config/chat", R"({"x":1})", {R"({"listener":3,"value":{"x":1}})", R"({"listener":4,"value":{"x":1}})"}},
        {"config/chat/y", "2", {R"({"listener":3,"children":{"y":2}})", R"({"listener":4,"value":{"x":1,"y":2}})"}},
        {"config/chat", "null", {R"({"listener":3,"children":{"x":null,"y":null}})", R"({"listener":4,"value":null})"}},
    };
    for (const auto& [path, value, heard] : steps) {
        set(path, value);
        // The order between the two listeners is left open. A step that expects nothing does not
        // wait; an event that came late would be caught by the next step as one too many.
        EXPECT_THAT(peer->Take(heard.size()), testing::UnorderedElementsAreArray(heard)) << path << " = " << value;
    }
}

TEST_P(ServiceTest, TheOperatorsNumbersKeepTheirKindAndHisSchemeAnyCase) {
    Service service(Fresh({.operatorToken = "secret"}));
    // The callback holds the local promise by reference, so the lambda has to wait for the answer
    // before it returns.
    const auto serve = [&](const std::string& method, const std::string& authorization, const std::string& body = {}) {
        std::promise<WebResponse> response;
        service.Serve({method, "/db/n.json", authorization, body},
                      [&](WebResponse answer) { response.set_value(std::move(answer)); });
        return response.get_future().get();
    };
    // The scheme is accepted in any case and with more than one space after it. The body is 2^64 -
    // 1, the largest unsigned 64-bit number.
    for (const char* scheme : {"Bearer secret", "bearer secret", "BEARER  secret"}) {
        EXPECT_EQ(serve("PUT", scheme, "18446744073709551615").status, 200) << scheme;
    }
    // All digits come back. Read as a double, the number would have been rounded up to 2^64.
    EXPECT_EQ(serve("GET", "Bearer secret").body, "18446744073709551615\n");
    // The token is right in both requests; what fails is the other scheme, and then the missing
    // space.
    EXPECT_EQ(serve("GET", "Basic secret").status, 401);
    EXPECT_EQ(serve("GET", "Bearersecret").status, 401);

    // The digits in quotes are text and have no range; the bare number after them is 2^64, one too
    // large for a whole number.
    const WebResponse tooLarge =
        serve("PUT", "Bearer secret", R"({"s":"18446744073709551616","n":18446744073709551616})");
    EXPECT_EQ(tooLarge.status, 400);
    EXPECT_THAT(tooLarge.body, testing::HasSubstr("whole number is out of range"));
    // The exponent or the decimal point makes the last two reals, so the limit for whole numbers
    // does not apply. Both are the double 2^64, which is why they come back written alike.
    EXPECT_EQ(
        serve("PUT", "Bearer secret", "[-9223372036854775808, 1.8446744073709552e19, 18446744073709551616.0]").status,
        200)
        << "the least whole number and reals of any size are kept";
    EXPECT_EQ(serve("GET", "Bearer secret").body,
              "[-9223372036854775808,18446744073709551616.0,18446744073709551616.0]\n");
}

TEST_P(SqliteServiceTest, TheOperatorMovesASettableClockOnButNeverBack) {
    VirtualClock device;  // Holds real time still between the steps.
    const int64_t start = DateTime::ParseUtc("2026-03-04T19:59:00Z")->ToUnixMs();
    Service service(Fresh({.operatorToken = "secret", .settableClock = std::make_shared<SettableClock>(start)}));
    const auto serve = [&](const std::string& method, const std::string& body = {},
                           const std::string& authorization = "Bearer secret") {
        std::promise<WebResponse> response;
        service.Serve({method, "/clock.json", authorization, body},
                      [&](WebResponse answer) { response.set_value(std::move(answer)); });
        return response.get_future().get();
    };
    // The clock is read in two ways: here from the operator's page, below from the greeting that a
    // client gets. Both have to follow the same setting.
    const auto shown = [&] { return Json::Parse(serve("GET").body).value()["now"].AsInt64(); };
    const auto greeted = [&] {
        return Ask(service, R"({"id":1,"op":"hello","protocol":1})")["value"]["serverTime"].AsInt64();
    };

    const WebResponse first = serve("GET");
    EXPECT_EQ(first.body, R"({"now":)" + std::to_string(start) +
                              R"(,"utc":"2026-03-04T19:59:00Z"})"
                              "\n");
    EXPECT_EQ(first.headers.at("Date"), "Wed, 04 Mar 2026 19:59:00 GMT") << "the trusted clock's probes follow it";
    EXPECT_EQ(greeted(), start);

    // The advance is given in seconds while the times are in milliseconds: 120 moves the clock by
    // 120,000.
    EXPECT_EQ(serve("PUT", R"({"advance": 120})").status, 200);
    EXPECT_EQ(greeted(), start + 120'000);
    // Five seconds of the device's time are added to the 120 set by hand, which gives 125,000 ms
    // after the start.
    device.AdvanceSeconds(5);
    EXPECT_EQ(shown(), start + 125'000) << "it runs on from where it was set";
    EXPECT_EQ(serve("PUT", R"({"now": "2026-03-09T04:00:00Z"})").body,
              R"({"now":1773028800000,"utc":"2026-03-09T04:00:00Z"})"
              "\n");
    // A moment can also be given as a number of milliseconds; this one is a minute after the last.
    EXPECT_EQ(serve("PUT", R"({"now": 1773028860000})").status, 200);
    EXPECT_EQ(shown(), 1'773'028'860'000);

    // The first is a valid moment, but a minute before the present one, so it would turn the clock
    // back. The others are a negative step, a text that is no time, an object without a known
    // member, and a value that is no object.
    for (const char* wrong : {R"({"now": 1773028800000})", R"({"advance": -1})", R"({"now": "soon"})", "{}", "[1]"}) {
        EXPECT_EQ(serve("PUT", wrong).status, 400) << wrong;
    }
    EXPECT_EQ(serve("PUT", R"({"advance": 60})", "Bearer guess").status, 401);
    EXPECT_EQ(serve("DELETE").status, 405);
    EXPECT_EQ(shown(), 1'773'028'860'000) << "nothing refused moved it";

    // Built without a settable clock, so the page does not exist even for a request with the right
    // token.
    Service real(Fresh({.operatorToken = "secret"}));
    std::promise<WebResponse> response;
    real.Serve({"GET", "/clock.json", "Bearer secret"},
               [&](WebResponse answer) { response.set_value(std::move(answer)); });
    EXPECT_EQ(response.get_future().get().status, 404) << "a real clock is not to be set";
}

TEST_P(ServiceTest, AWriteOverTwoMegabytesIsRefusedWhole) {
    Service service(Fresh());
    const Json guest = Ask(service, R"({"id":1,"op":"auth.anonymous"})");
    const std::string token = guest["value"]["token"].AsText();
    const std::string uid = guest["value"]["user"]["uid"].AsText();
    // Splits the bytes between two children, each far below the limit, so it is their sum that has
    // to be counted.
    const auto update = [&](size_t bytes) {
        return Json::Object({{"id", 2},
                             {"op", "db.update"},
                             {"token", token},
                             {"path", "saves/" + uid},
                             {"children",
                              Json::Object({{"a", std::string(bytes / 2, 'x')}, {"b", std::string(bytes / 2, 'y')}})}})
            .Dump();
    };
    EXPECT_EQ(CodeOf(Ask(service, update(kMaxNodeBytes + 100))), ErrorCode::ResourceExhausted);
    // The 100 bytes below the limit leave room for the names of the children. The check says just
    // that the size is no reason to refuse; the rule for saves may still refuse the update for
    // another.
    EXPECT_NE(CodeOf(Ask(service, update(kMaxNodeBytes - 100))), ErrorCode::ResourceExhausted);
}

/// A device that uploads its save as a game does, one upload after another, each the next version once the last was
/// taken, and the same again once one was refused as too busy.
class Uploader final : public Peer, public std::enable_shared_from_this<Uploader> {
public:
    Uploader(Service& service, std::string token, std::string uid)
        : service(service), token(std::move(token)), uid(std::move(uid)) {}

    // May run on the thread that is inside Submit or on another one.
    void Reply(std::string text) override {
        const std::lock_guard lock(mutex);
        reply = Json::Parse(text).value();
        // True when the answer came before Submit returned, which is how the test tells a refusal
        // on the spot from one after a wait.
        answeredInSubmit = submitting;
        answered.notify_all();
    }
    void Notify(std::string) override {}
    void Drop() override {}

    // Sends one save and waits for its answer, so a device has at most one upload under way.
    void Upload(const std::string& payload) {
        // The version grows only when an upload is taken, so the call after a refusal offers the
        // same version again.
        const int64_t next = taken + 1;
        // New for every upload and put in front of the payload, so no two payloads are alike and
        // the stored save shows which upload it came from.
        const std::string wid = SecureRandom::Hex(8);
        const Json save = Json::Object({{"payload", wid + payload},
                                        {"sver", next},
                                        {"wid", wid},
                                        {"hash", wid},
                                        {"head", std::to_string(next) + "|" + wid + "|" + wid},
                                        {"ts", Json::Object({{"$server", "time"}})},
                                        {"ver", "1.0"},
                                        {"summary", "{}"}});
        // Clears the last answer and sets the flag before submitting, since the new answer may
        // come at any moment from then on.
        std::unique_lock lock(mutex);
        reply = Json();
        submitting = true;
        // Must be released before Submit: a refusal can call Reply on this same thread, which
        // would then lock a mutex that it already holds.
        lock.unlock();
        service.Submit(
            shared_from_this(),
            Json::Object(
                {{"id", next}, {"op", "db.update"}, {"token", token}, {"path", "saves/" + uid}, {"children", save}})
                .Dump());
        lock.lock();
        submitting = false;
        // The condition is checked before sleeping, so an answer that came during Submit is not
        // missed.
        answered.wait(lock, [&] { return !reply.IsNull(); });
        EXPECT_EQ(reply["id"].AsInt64(), next);
        if (!reply.Has("error")) {
            taken = next;
            takenWid = wid;
        } else if (CodeOf(reply) == ErrorCode::Unavailable) {
            ++refused;
            refusedAtOnce += answeredInSubmit ? 1 : 0;
        } else {
            // Being too busy is the one refusal that is expected; any other error fails the test.
            ADD_FAILURE() << reply.Dump();
        }
    }

    Service& service;
    const std::string token;
    const std::string uid;
    // Versions start at 1 and go up by one, so this is both the last version taken and the number
    // of uploads taken.
    int64_t taken = 0;
    std::string takenWid;
    int refused = 0;
    int refusedAtOnce = 0;

private:
    std::mutex mutex;
    std::condition_variable answered;
    Json reply;
    bool submitting = false;
    bool answeredInSubmit = false;
};

TEST_P(ServiceTest, ABusyNodeRefusesUploadsAtOnceAndKeepsEveryOneThatItTook) {
    ServiceOptions options = Fresh({.durable = false});
    // A bound of one millisecond, so that a short queue is enough to have uploads refused.
    options.shedUploadsAfter = std::chrono::milliseconds(1);
    Service service(options);
    // Devices at once, each with a 50 KB save, a few times as many as the backend takes within the bound.
    constexpr int kDevices = 16;
    constexpr int kUploadsEach = 60;
    // 36,864 random bytes become 49,152 characters in Base64, which is four for every three.
    const std::string payload = Base64Encode(SecureRandom::Bytes(36 * 1024));
    std::vector<std::shared_ptr<Uploader>> devices;
    for (int device = 0; device < kDevices; ++device) {
        // Every device is a guest of its own and writes its own save, so the devices compete for
        // the backend but not for a version.
        const Json guest = Ask(service, R"({"id":1,"op":"auth.anonymous"})")["value"];
        devices.push_back(std::make_shared<Uploader>(service, guest["token"].AsText(), guest["user"]["uid"].AsText()));
    }
    int refused = 0;
    // Rounds until one is refused: on a quiet, quick machine a round can pass with nothing waiting out the bound, and
    // each round costs about 50 ms, so many of them are needed only where none sheds.
    for (int round = 0; round < 60 && refused == 0; ++round) {
        std::vector<std::jthread> threads;
        for (const auto& device : devices) {
            // The loop variable is a reference that ends with its iteration, so each thread takes
            // a copy of the plain pointer; the vector keeps the devices alive.
            threads.emplace_back([&, device = device.get()] {
                for (int upload = 0; upload < kUploadsEach; ++upload) device->Upload(payload);
            });
        }
        // Destroying the threads joins them, so from here on the counters of the devices can be
        // read without a lock.
        threads.clear();
        refused = 0;
        for (const auto& device : devices) refused += device->refused;
    }
    EXPECT_GT(refused, 0) << "nothing was refused";

    int taken = 0;
    for (const auto& device : devices) {
        SCOPED_TRACE(device->uid);
        taken += static_cast<int>(device->taken);
        // Refused while it was submitted, not after a wait for the backend.
        EXPECT_EQ(device->refusedAtOnce, device->refused);
        // The last upload that the server took is the save that it keeps.
        const Json stored =
            Ask(service,
                Json::Object({{"id", 9}, {"op", "db.read"}, {"token", device->token}, {"path", "saves/" + device->uid}})
                    .Dump())["value"];
        // An upload that was reported as taken must be in the store, and one that was refused must
        // not have replaced it.
        EXPECT_EQ(stored["sver"].AsInt64(), device->taken);
        EXPECT_EQ(stored["wid"].AsText(), device->takenWid);
    }
    EXPECT_GT(taken, 0);
}

// A transport whose threads are behind with many requests held tells the backend so: uploads are then refused at once
// however short the backend's own queue, and nothing else is; once it has caught up, uploads are taken again.
TEST_P(ServiceTest, UploadsAreRefusedWhileTheTransportIsBehindAndTakenOnceItCaughtUp) {
    ServiceOptions options = Fresh({.durable = false});
    // The uploads here go one at a time, each waiting for its answer, so the bound leaves the
    // refusals to the transport's signal.
    options.shedUploadsAfter = std::chrono::milliseconds(250);
    Service service(options);
    const Json guest = Ask(service, R"({"id":1,"op":"auth.anonymous"})")["value"];
    const std::string token = guest["token"].AsText();
    const std::string uid = guest["user"]["uid"].AsText();
    // Sets the version alone, at a path below the save; that is already enough to count as an
    // upload.
    const auto upload = [&](int64_t version) {
        return Ask(service, Json::Object({{"id", version},
                                          {"op", "db.set"},
                                          {"token", token},
                                          {"path", "saves/" + uid + "/sver"},
                                          {"value", version}})
                                .Dump());
    };
    const auto read = [&] {
        return Ask(
            service,
            Json::Object({{"id", 9}, {"op", "db.read"}, {"token", token}, {"path", "saves/" + uid + "/sver"}}).Dump());
    };
    EXPECT_FALSE(upload(1).Has("error"));
    service.NoteTransportBehind(true);
    const std::string message =
        Json::Object({{"id", 2}, {"op", "db.set"}, {"token", token}, {"path", "saves/" + uid + "/sver"}, {"value", 2}})
            .Dump();
    // Gives the text of a complete reply without submitting the message, or nothing when the
    // message is to go on as usual.
    const std::optional<std::string> refusal = service.RefusalAtOnce(message);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(CodeOf(Json::Parse(*refusal).value()), ErrorCode::Unavailable);
    EXPECT_EQ(CodeOf(upload(2)), ErrorCode::Unavailable) << "submitted without asking first";
    EXPECT_EQ(read()["value"].AsInt64(), 1) << "a read is not refused, and the refused upload wrote nothing";
    service.NoteTransportBehind(false);
    // The very same message is no longer refused: the answer depends on the present state, not on
    // the text alone.
    EXPECT_FALSE(service.RefusalAtOnce(message));
    EXPECT_FALSE(upload(2).Has("error"));
    EXPECT_EQ(read()["value"].AsInt64(), 2);
}

// The function yields the message's id for a write at or below "saves/<key>", and nothing for
// everything else.
TEST(GlanceTest, TellsAnUploadOfASaveAndNothingElse) {
    // The strings hold quotes, braces and backslashes, and an array is nested in an object, so
    // counting braces without following strings and escapes would find the wrong end of the value.
    const std::string save =
        R"("children":{"payload":"GZ:AAAA\"}{","hash":"a\\","head":"b\\\"c}","sver":3,"summary":{"a":[1,{"b":"}"}]}})";
    struct Case {
        std::string message;
        std::optional<int64_t> id;
    };
    const Case cases[] = {
        {R"({"op":"db.update","path":"saves/u1",)" + save + R"(,"id":7,"token":"t"})", 7},
        {R"({ "id" : 8 , "op" : "db.set" , "path" : "/saves/u1/sver/" , "value" : 4 })", 8},
        {R"({"id":9,"op":"db.swap","path":"saves/u1/sver","expected":3,"value":4})", 9},
        {R"({"id":1,"op":"db.read","path":"saves/u1"})", std::nullopt},
        {R"({"id":1,"op":"db.update","path":"",)" + save + "}", std::nullopt},
        {R"({"id":1,"op":"db.update","path":"saves_prev/u1",)" + save + "}", std::nullopt},
        {R"({"id":1,"op":"db.set","path":"saves","value":1})", std::nullopt},
        {R"({"id":1,"op":"db.set","path":"saves/.u","value":1})", std::nullopt},
        {R"({"id":1,"op":"db.set","path":"sav\u0065s/u1","value":1})", std::nullopt},
        {R"({"id":"1","op":"db.set","path":"saves/u1","value":1})", std::nullopt},
        {R"({"op":"db.set","path":"saves/u1","value":1})", std::nullopt},
        {R"({"id":1,"op":"db.set","path":"saves/u1","value":)", std::nullopt},
        {R"({"id":1,"op":"db.set","path":"saves/u1","value":"open)", std::nullopt},
        {R"({"id":1,"op":"db.set","path":"saves/u1","value":"open\"})", std::nullopt},
        {R"({"id":1,"op":"db.set","path":"saves/u1","value":"open\\\"})", std::nullopt},
        {std::string(100'000, '['), std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& test : cases) EXPECT_EQ(GlanceAtUpload(test.message), test.id) << test.message.substr(0, 100);
}

TEST_P(ServiceTest, WrongPasswordsForOneNameHoldOffItsNextSignIns) {
    // The service reads the time through a reference to this variable, so the test moves it by
    // hand; it is declared first in order to outlive the service.
    int64_t now = 1'000'000;
    Service service(Fresh({.clock = [&] { return now; }}));
    const auto signIn = [&](const std::string& name, const std::string& password) {
        const Json reply =
            Ask(service,
                Json::Object(
                    {{"id", 1}, {"op", "auth.signIn"}, {"provider", "google"}, {"name", name}, {"password", password}})
                    .Dump());
        return reply.Has("error") ? reply["error"]["message"].AsText() : "ok";
    };
    // The store is new, so the first sign-in under a name also fixes its password.
    EXPECT_EQ(signIn("alice", "correct horse"), "ok");
    EXPECT_EQ(signIn("bob", "battery staple"), "ok");
    for (int failure = 0; failure < 4; ++failure)
        EXPECT_EQ(signIn("alice", "a wrong guess"), "wrong_password") << failure;
    // Even the right password is turned away while the wait lasts.
    EXPECT_EQ(signIn("alice", "correct horse"), "too_many_failures") << "the fourth failure holds off the next try";
    EXPECT_EQ(signIn("bob", "battery staple"), "ok") << "another name is not held off";

    // One second after the fourth failure a try is let through again; being wrong, it counts as
    // the fifth and sets a wait of two seconds.
    now += 1000;
    EXPECT_EQ(signIn("alice", "another wrong guess"), "wrong_password");
    // At 1,999 ms the wait still holds, and one millisecond later it is over. The try that was
    // turned away in between did not prolong it.
    now += 1999;
    EXPECT_EQ(signIn("alice", "correct horse"), "too_many_failures") << "each failure doubles the wait";
    now += 1;
    EXPECT_EQ(signIn("alice", "correct horse"), "ok");
    EXPECT_EQ(signIn("alice", "a wrong guess"), "wrong_password");
    // Had the five earlier failures still counted, the single wrong guess before this line would
    // have brought on another wait.
    EXPECT_EQ(signIn("alice", "correct horse"), "ok") << "a sign-in clears the count";
}

TEST_P(ServiceTest, TheRatesPageShowsSharesOfTheTablesWeights) {
    WriteResource("Seed/notice.json", "1");
    // The weights add up to 8, so they show as 6/8 = 75%, 2/8 = 25%, and a dash in place of the
    // zero. The row for 11007 is headed 7.
    WriteResource("ScriptTables/DataTables/Gacha.json", R"({"value":{"11007":{"Type":2,"ItemRate":[6,2,0]}}})");
    Service service(stored);

    const auto page = [&](const std::string& target) {
        std::promise<WebResponse> response;
        // Sent without any authorization: the page is open to everyone.
        service.Serve({"GET", target}, [&](WebResponse answer) { response.set_value(std::move(answer)); });
        return response.get_future().get().body;
    };
    EXPECT_THAT(page("/summonRates"), testing::HasSubstr("<th>7</th><td>75%</td><td>25%</td><td>-</td>"));

    // In the player's language alone: Korean, or English for every other.
    using testing::AllOf, testing::HasSubstr, testing::Not;
    // Each matcher also demands that the words of the other language are absent, so a page that
    // showed both would fail.
    const auto english = AllOf(HasSubstr("Armour"), HasSubstr("Grade 2"), Not(HasSubstr("방어구")));
    const auto korean =
        AllOf(HasSubstr("방어구"), HasSubstr("2등급"), Not(HasSubstr("Armour")), Not(HasSubstr("Grade")));
    EXPECT_THAT(page("/summonRates"), english);
    EXPECT_THAT(page("/summonRates?lang=en"), english);
    EXPECT_THAT(page("/summonRates?lang=ja"), english);
    EXPECT_THAT(page("/summonRates?lang=ko"), korean);
    // Another parameter after the language must not hide it.
    EXPECT_THAT(page("/summonRates?lang=ko&v=1"), korean);
}

}  // namespace
}  // namespace vorlane::backend
