/*
 * Runs the cloud server over real sockets, mostly as a process of its own, and checks what
 * devices, the operator and misbehaving peers see of it. Servers are killed, stopped, replaced and
 * moved to another store, and acknowledged data has to be there afterwards. Two clocks are in
 * play: a device's waits can run on a virtual clock that the test advances, while server processes
 * run in real time and are polled against a steady clock. Cases that hold for either store take it
 * as a parameter, and the others choose their store themselves.
 */
#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <thread>

#include "base/Encoding.h"
#include "base/Format.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "support/CloudTestbed.h"
#include "support/PostgresCluster.h"
#include "support/ServerProcess.h"

namespace vorlane {
namespace {

using namespace std::chrono_literals;

// A complete handshake, closed by its empty line, so the server answers it and then holds an open
// WebSocket whose client stays mute.
constexpr char kUpgrade[] =
    "GET /ws HTTP/1.1\r\nHost: a\r\nUpgrade: websocket\r\nConnection: upgrade\r\nSec-WebSocket-Version: 13\r\n"
    "Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\n\r\n";

/// A peer that sends some bytes and then nothing more.
class RawPeer {
public:
    RawPeer(const std::string& url, std::string_view bytes) {
        const auto port = static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1)));
        const sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // With MSG_NOSIGNAL, a connection that the server has already closed gives an error here
        // instead of a SIGPIPE, which would end the whole test program.
        send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    ~RawPeer() { close(descriptor); }

    /// Returns only once the server has closed the connection.
    std::string ReadToEnd() const {
        std::string received;
        // recv gives 1 for a byte, 0 at the end of the stream and -1 on an error. The last two
        // both end the loop, so a reset connection still yields the bytes that came before it.
        for (char next = 0; recv(descriptor, &next, 1, 0) == 1;) received += next;
        return received;
    }

private:
    // Opened before the constructor's body runs, which connects it. SOCK_CLOEXEC keeps programs
    // that the test starts from inheriting the socket and holding the connection open after this
    // peer has closed it.
    const int descriptor = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
};

// The token is a parameter so that a test can also send a wrong one and see it refused.
HttpResponse AsOperator(const std::string& method, const std::string& url, const std::string& body = {},
                        const std::string& token = ServerProcess::kOperatorToken) {
    return PerformHttp({url, method, {{"Authorization", "Bearer " + token}}, body});
}

/// Gives the path of a self-signed certificate, whose key is beside it with ".key" added.
std::string MakeCertificate(const std::string& name, const std::string& address) {
    const std::string file = DataFolder::PathOf(name);
    // The address goes in as a subject alternative name, where a client looks when it checks a
    // server reached by its IP. With -nodes the key is written without a passphrase. The tool's
    // own messages are discarded, so a failure shows only in the exit status.
    const std::string command = Format(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN={0} "
        "-addext subjectAltName=IP:{1} -out '{2}' -keyout '{2}.key' 2>/dev/null",
        name, address, file);
    EXPECT_EQ(std::system(command.c_str()), 0);
    return file;
}

/// A case that holds whatever the server keeps its store in: its own SQLite file, or a database of the shared cluster.
class SharedServerStoreTest : public testing::TestWithParam<bool> {
protected:
    bool OnPostgres() const { return GetParam(); }
    /// What the server's command line adds for the store.
    std::vector<std::string> StoreArguments() {
        return OnPostgres() ? std::vector<std::string>{"--store", Url()} : std::vector<std::string>{};
    }
    backend::ServiceOptions Options() { return {.storeUrl = OnPostgres() ? Url() : std::string()}; }

private:
    // The schema is made at the first call and kept, so every server of a test gets the same
    // database, and the SQLite cases never ask for the cluster. That is why the methods that call
    // this are not const.
    std::string Url() {
        if (!schema) schema.emplace(PostgresCluster::Shared());
        return schema->Url();
    }

    // Belongs to the fixture and so outlives the servers and services, which are locals of the
    // test bodies.
    std::optional<PostgresCluster::Schema> schema;
};
INSTANTIATE_TEST_SUITE_P(, SharedServerStoreTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Postgres" : "Sqlite"; });

// The listener's values tell the story: null before the save exists, 1 when it is written, and 1
// again once the device has found the second server.
TEST(SharedServerTest, AnAcknowledgedWriteSurvivesAKillAndTheClientFindsItsWayBack) {
    VirtualClock clock;
    const std::string folder = DataFolder::PathOf("server");
    ServerProcess first(folder);
    TestDevice device;
    device.Start({.serverUrl = first.Url(), .lockstep = true});
    const std::string save = "saves/" + device.SignInAsGuest();
    Answers versions;
    const CloudListener listener = device.database.Listen(save + "/sver", versions.Callback());
    ASSERT_TRUE(device.Set(save, R"({"sver":1,"payload":"progress"})"_json).Ok());

    // SIGKILL cannot be caught, so the server has no chance to flush or close anything. What
    // survives was already stored when the write was acknowledged.
    first.Stop(SIGKILL);
    EXPECT_EQ(device.Read(save).code, CloudErrorCode::Unavailable);
    EXPECT_TRUE(device.auth.CurrentUser()) << "an outage signs nobody out";

    // The device knows only the first server's address, so the second must take the same port as
    // well as the same folder.
    ServerProcess second(folder, first.Port());
    EXPECT_THROW(ServerProcess{folder}, std::runtime_error) << "one server to a folder";
    clock.AdvanceSeconds(5);
    device.Update();
    EXPECT_EQ(versions.Values(), "[null,1,1]"_json);
    EXPECT_EQ(device.Read(save + "/payload").value, "progress");

    // A connection that never says a word stays open over the SIGTERM, and the server must still
    // end by itself with status 0.
    const RawPeer idle(second.Url(), "");
    EXPECT_EQ(second.Stop(SIGTERM), 0);
}

TEST(SharedServerTest, AServerKilledAmidCommitsThatShareAWaitForTheDiskLosesNoAcknowledgedWrite) {
    // On PostgreSQL a batch's commit also goes ahead while the next batch runs, so the kill falls between them too.
    for (const bool overPostgres : {false, true}) {
        SCOPED_TRACE(overPostgres ? "PostgreSQL" : "SQLite");
        VirtualClock clock;
        const std::string folder = DataFolder::PathOf(overPostgres ? "node" : "server");
        std::optional<PostgresCluster::Schema> schema;
        if (overPostgres) schema.emplace(PostgresCluster::Shared());
        const std::vector<std::string> store =
            schema ? std::vector<std::string>{"--store", schema->Url()} : std::vector<std::string>{};
        // Held in an optional so that the process object can be destroyed halfway through the
        // round, before its successor starts. Port 0 leaves the choice of a free port to the
        // system.
        std::optional<ServerProcess> killed(std::in_place, folder, 0, store);
        constexpr int kDevices = 24, kWrites = 20;
        // A deque does not move its elements when it grows at the end, so a started device stays
        // where it is.
        std::deque<TestDevice> devices;
        std::vector<std::string> uids;
        for (int i = 0; i < kDevices; ++i) {
            devices.emplace_back().Start({.serverUrl = killed->Url(), .lockstep = true});
            uids.push_back(devices.back().SignInAsGuest());
        }

        // Every device's writes are under way at once, so the server commits them in batches that share waits.
        std::vector<std::vector<int>> acknowledged(kDevices, std::vector<int>(kWrites, 0));
        int count = 0;
        for (int i = 0; i < kDevices; ++i) {
            for (int write = 0; write < kWrites; ++write) {
                // The indexes are captured by value, because the loops have moved on by the time
                // an answer arrives. The tallies are captured by reference and outlive the
                // devices' updates below.
                devices[i].database.Set(Format("saves_prev/{0}/w{1}", uids[i], write), write,
                                        [&, i, write](const CloudResult& result) {
                                            if (result.Ok()) acknowledged[i][write] = 1, ++count;
                                        });
            }
        }
        // Waits for a quarter of the 480 writes, which is 120, so that the kill can fall while
        // others are still under way. The limit is on the steady clock, because the virtual clock
        // stands still here.
        for (const auto deadline = std::chrono::steady_clock::now() + 60s;
             count < kDevices * kWrites / 4 && std::chrono::steady_clock::now() < deadline;) {
            for (TestDevice& device : devices) device.Update();
        }
        ASSERT_GE(count, kDevices * kWrites / 4) << "the writes were answered";
        killed->Stop(SIGKILL);
        killed.reset();
        // What each device was told before the kill, its callbacks run by now.
        for (TestDevice& device : devices) device.Update();
        // A copy, so that what is checked against the second server is fixed before that server
        // starts.
        const std::vector<std::vector<int>> told = acknowledged;

        // SQLite's store lies in the folder, which must therefore be the same one. PostgreSQL's
        // lies in the schema, so a node with a fresh folder has to find everything there.
        const ServerProcess second(overPostgres ? DataFolder::PathOf("second") : folder, 0, store);
        for (int i = 0; i < kDevices; ++i) {
            const HttpResponse read = AsOperator("GET", second.Url() + "/db/saves_prev/" + uids[i] + ".json");
            ASSERT_EQ(read.status, 200);
            const Json stored = Json::Parse(read.body).value_or(Json());
            for (int write = 0; write < kWrites; ++write) {
                // Checked in one direction only: a write that was stored just before the kill may
                // be present although its answer never reached the device.
                if (told[i][write]) EXPECT_EQ(stored[Format("w{0}", write)], write) << "device " << i;
            }
        }
    }
}

// Three nodes share one schema, each with a folder of its own: the one that is killed, one that
// stays up throughout, and one that takes over the dead node's port.
TEST(SharedServerTest, ANodeKilledOverPostgresLosesNoAcknowledgedWriteAndItsDevicesGoOnThroughAnother) {
    VirtualClock clock;
    const PostgresCluster::Schema schema(PostgresCluster::Shared());
    const std::vector<std::string> store = {"--store", schema.Url()};
    std::optional<ServerProcess> killed(std::in_place, DataFolder::PathOf("first"), 0, store);
    const int port = killed->Port();
    const ServerProcess other(DataFolder::PathOf("other"), 0, store);
    TestDevice device;
    device.Start({.serverUrl = killed->Url(), .lockstep = true});
    const std::string save = "saves/" + device.SignInAsGuest();
    Answers versions;
    const CloudListener listener = device.database.Listen(save + "/sver", versions.Callback());
    ASSERT_TRUE(device.Set(save, R"({"sver":1,"payload":"progress"})"_json).Ok());

    killed->Stop(SIGKILL);
    killed.reset();
    EXPECT_EQ(device.Read(save).code, CloudErrorCode::Unavailable);
    // Another node takes the address, as a balancer sends the device to one that is up.
    const ServerProcess replacement(DataFolder::PathOf("replacement"), port, store);
    clock.AdvanceSeconds(5);
    device.Update();
    EXPECT_TRUE(device.auth.CurrentUser()) << "the session holds at another node";
    EXPECT_EQ(versions.Values(), "[null,1,1]"_json);
    EXPECT_EQ(device.Read(save + "/payload").value, "progress");

    // The node that stayed up saw it all, and tells the device's listener of what it writes.
    EXPECT_EQ(AsOperator("GET", other.Url() + "/db/" + save + "/payload.json").body, "\"progress\"\n");
    EXPECT_EQ(AsOperator("PUT", other.Url() + "/db/" + save + "/sver.json", "2").status, 200);
    // The change is written at one node and heard through another, so it arrives in real time, at
    // no moment the test can know. The loop ends at the fourth value or after 30 seconds, and the
    // comparison below then decides.
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         versions.all.size() < 4 && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(5ms);
        device.Update();
    }
    EXPECT_EQ(versions.Values(), "[null,1,1,2]"_json);
}

TEST(SharedServerTest, ACommunityMovesFromSqliteToPostgresWhole) {
    const std::string folder = DataFolder::PathOf("server");
    const CloudCredential alice{kAppleProviderId, "alice", "correct horse"};
    // A save as the game sends it, which the database holds packed.
    const std::string payload = "GZ:" + Base64Encode(SecureRandom::Bytes(3000));
    std::string uid;
    {
        // This server lives only in the inner block, so it has ended and released the folder
        // before the move command opens it.
        const ServerProcess server(folder);
        TestDevice device;
        device.Start({.serverUrl = server.Url(), .lockstep = true});
        ASSERT_TRUE(device.SignIn(alice).Ok());
        uid = device.auth.CurrentUser()->uid;
        ASSERT_TRUE(device.Set("saves/" + uid, Json::Object({{"sver", 4}, {"payload", payload}})).Ok());
        ASSERT_EQ(AsOperator("PUT", server.Url() + "/docs/global_mails/a.json", R"({"gift":1})").status, 200);
    }

    const PostgresCluster::Schema schema(PostgresCluster::Shared());
    const auto move = [&] {
        const std::string command =
            Format("'{0}/vorlane-server' --data-dir '{1}' --move-to '{2}' 2>&1", VORLANE_BIN_DIR, folder, schema.Url());
        // The owning pointer closes the pipe if reading throws. On the normal path release() hands
        // the pipe to an explicit pclose, which gives the exit status; without the release it
        // would be closed twice.
        std::unique_ptr<FILE, decltype(&pclose)> output(popen(command.c_str(), "r"), pclose);
        std::string printed;
        for (char line[512]; std::fgets(line, sizeof line, output.get());) printed += line;
        const int status = pclose(output.release());
        // A command that died by a signal has no exit code and is reported as -1, so it cannot
        // pass for a success.
        return std::pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed);
    };
    const auto [moved, report] = move();
    EXPECT_EQ(moved, 0) << report;
    // The pattern must match the whole output, and the command's error stream is joined to it, so
    // a stray warning fails the test too.
    EXPECT_THAT(report, testing::MatchesRegex("moved [0-9]+ entries, sha256 [0-9a-f]{64}\n"));
    // The first move has filled the database, so the same command must now refuse rather than
    // write over it or mix two communities.
    const auto [again, refusal] = move();
    EXPECT_NE(again, 0);
    EXPECT_THAT(refusal, testing::HasSubstr("the database is not empty"));

    // A new folder, so the account, the save and the document can have come only from the
    // database.
    const ServerProcess server(DataFolder::PathOf("node"), 0, {"--store", schema.Url()});
    TestDevice device;
    device.Start({.serverUrl = server.Url(), .lockstep = true});
    ASSERT_TRUE(device.SignIn(alice).Ok()) << "the password's hash came along";
    EXPECT_EQ(device.auth.CurrentUser()->uid, uid);
    EXPECT_EQ(device.Read("saves/" + uid + "/payload").value, payload);
    EXPECT_EQ(device.Await([&](auto done) { device.documents.Get("global_mails/a", done); }).value["gift"], 1);
}

TEST_P(SharedServerStoreTest, TheOperatorEditsNodesAndRunningGamesSeeIt) {
    const ServerProcess server(DataFolder::PathOf("server"), 0, StoreArguments());
    TestDevice device;
    device.Start({.serverUrl = server.Url(), .lockstep = true});
    Answers heard;
    const CloudListener listener = device.database.Listen("config/bossFarm/rewardMul", heard.Callback());
    // Lets the first value, 2, arrive before the operator writes anything. The list expected below
    // is then 2, 3 for the accepted PUT and null for the DELETE, and the 4 sent with a wrong token
    // never shows.
    device.Settle();

    const std::string url = server.Url() + "/db/config/bossFarm.json";
    EXPECT_EQ(AsOperator("PUT", url, R"({"rewardMul":4})", "a guess").status, 401);
    EXPECT_EQ(PerformHttp({url}).status, 401);
    EXPECT_EQ(AsOperator("PUT", url, "{broken").status, 400);
    EXPECT_EQ(AsOperator("POST", url, "1").status, 405);
    EXPECT_EQ(AsOperator("PUT", url, R"({"rewardMul":3})").status, 200);
    EXPECT_EQ(AsOperator("GET", url).body, "{\"rewardMul\":3}\n");
    EXPECT_EQ(AsOperator("DELETE", url).status, 200);
    device.Settle();
    EXPECT_EQ(heard.Values(), "[2,3,null]"_json);

    EXPECT_EQ(AsOperator("PUT", server.Url() + "/docs/global_mails/a.json", R"({"gift":1})").status, 200);
    device.SignInAsGuest();
    EXPECT_EQ(device.Await([&](auto done) { device.documents.Get("global_mails/a", done); }).value["gift"], 1);
    EXPECT_EQ(PerformHttp({server.Url() + "/health"}).status, 200);
}

// The server sends what waits for a device in one list, which the device takes message by message, staying connected.
TEST(SharedServerTest, ADeviceTakesTheMessagesOfAListInTurn) {
    const ServerProcess server(DataFolder::PathOf("server"));
    TestDevice device;
    device.Start({.serverUrl = server.Url(), .lockstep = true});
    device.Settle();
    Answers connected;
    // Listens only after the device has settled, so the first value is true. A dropped connection
    // would add further values to the list.
    const CloudListener connection = device.database.Listen(CloudDatabase::kConnectedPath, connected.Callback());
    // Sized at once, so that no element moves after its callback has been handed out.
    std::vector<Answers> heard(3);
    std::vector<CloudListener> listeners;
    for (size_t i = 0; i < heard.size(); ++i) {
        listeners.push_back(device.database.Listen(Format("config/trio/{0}", i), heard[i].Callback()));
    }
    device.Settle();

    // An array's indexes serve as path segments, so this single write changes config/trio/0, 1 and
    // 2 and gives each of the three listeners a message.
    EXPECT_EQ(AsOperator("PUT", server.Url() + "/db/config/trio.json", R"(["a","b","c"])").status, 200);
    device.Settle();
    EXPECT_EQ(heard[0].Values(), R"([null,"a"])"_json);
    EXPECT_EQ(heard[1].Values(), R"([null,"b"])"_json);
    EXPECT_EQ(heard[2].Values(), R"([null,"c"])"_json);
    EXPECT_EQ(connected.Values(), "[true]"_json) << "never dropped the connection";
}

TEST(SharedServerTest, TheStoreHoldsNoPasswordAndIsItsOwnersAlone) {
    const std::string folder = DataFolder::PathOf("server");
    const ServerProcess server(folder);
    TestDevice device;
    device.Start({.serverUrl = server.Url(), .lockstep = true});
    ASSERT_TRUE(device.SignIn({kAppleProviderId, "alice", "correct horse"}).Ok());

    using std::filesystem::perms;
    // Goes over whatever the running server has put in its folder, so files that a store keeps
    // beside its database are covered as well.
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        // Keeps only the bits of the group and of others: 0600 leaves nothing and passes, while
        // 0640 leaves 0040 and fails.
        EXPECT_EQ(file.status().permissions() & (perms::group_all | perms::others_all), perms::none) << file;
        EXPECT_FALSE(Contains(Files::Read(file.path()).value(), "correct horse"));
    }
}

TEST_P(SharedServerStoreTest, ASaveIsItsPlayersAloneAndTakesOnlyItsNextVersion) {
    const ServerProcess server(DataFolder::PathOf("server"), 0, StoreArguments());
    TestDevice mine;
    TestDevice theirs;
    mine.Start({.serverUrl = server.Url(), .lockstep = true});
    theirs.Start({.serverUrl = server.Url(), .lockstep = true});
    const std::string uid = mine.SignInAsGuest();
    theirs.SignInAsGuest();
    const std::string save = "saves/" + uid;
    ASSERT_TRUE(mine.UpdateNode(save, R"({"payload":"mine","sver":1,"wid":"a"})"_json).Ok());
    ASSERT_TRUE(mine.Set("sessions/" + uid, R"({"sessionId":"a"})"_json).Ok());

    // Reading, writing and deleting are each tried. For the save, version 2 would be the right
    // next one, so the refusal comes from who is asking and not from a stale number.
    for (const std::string& node : {save, "saves_prev/" + uid, "saves_archive/gen1/" + uid, "sessions/" + uid}) {
        EXPECT_TRUE(theirs.Read(node).Refused()) << node;
        EXPECT_TRUE(theirs.Set(node, R"({"sver":2,"wid":"b"})"_json).Refused()) << node;
        EXPECT_TRUE(theirs.Set(node, nullptr).Refused()) << node;
    }
    EXPECT_TRUE(theirs.UpdateNode(save, R"({"payload":"theirs","sver":2,"wid":"b"})"_json).Refused());
    // An update at the root that names the save by its path must meet the same rule as one made at
    // the save itself.
    EXPECT_TRUE(theirs.UpdateNode("", Json::Object({{save + "/payload", "theirs"}})).Refused());

    // The stored version is 1, so only 2 would be taken: 0 and 1 are behind it, and 3 skips one.
    for (const int stale : {0, 1, 3}) {
        EXPECT_TRUE(mine.UpdateNode(save, Json::Object({{"payload", "old"}, {"sver", stale}, {"wid", "c"}})).Refused())
            << stale;
    }
    EXPECT_EQ(mine.Read(save + "/payload").value, "mine");
    EXPECT_EQ(mine.Read("sessions/" + uid + "/sessionId").value, "a");
}

TEST_P(SharedServerStoreTest, TheClientVerifiesTheCertificateAndItsName) {
    const std::string good = MakeCertificate("good", "127.0.0.1");
    const std::string misnamed = MakeCertificate("misnamed", "127.0.0.2");
    const struct {
        std::string served;
        std::string trusted;
        bool accepted;
    } cases[] = {{good, good, true}, {good, "", false}, {good, misnamed, false}, {misnamed, misnamed, false}};

    backend::Service service(Options());
    for (const auto& [served, trusted, accepted] : cases) {
        const backend::Server server(service, {.certificateFile = served, .keyFile = served + ".key"});
        TestDevice device;
        device.Start({.serverUrl = server.Url(), .trustedCertificate = trusted, .lockstep = true});
        // The database connection and the plain HTTP request are tried separately, and both must
        // come to the same verdict.
        EXPECT_EQ(device.Read("notice").Ok(), accepted) << served << " against " << trusted;
        EXPECT_EQ(device.Fetch({device.Url("/health")}).Ok(), accepted) << served << " against " << trusted;
    }
}

TEST_P(SharedServerStoreTest, BadAndSilentPeersAreDroppedAndHoldUpNobody) {
    backend::Service service(Options());
    // With a single thread, the peer that stops in the middle of its request line would block
    // every later one if the server waited for it. The answers below show that it does not.
    const backend::Server patient(service, {.threads = 1});
    const RawPeer waitedFor(patient.Url(), "GET /hea");
    EXPECT_TRUE(RawPeer(patient.Url(), "nonsense\r\n\r\n").ReadToEnd().starts_with("HTTP/1.1 400"));
    // Announces a large body but sends none of it, so the 413 has to come from the header alone.
    const RawPeer oversized(patient.Url(), "PUT /db/a.json HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n");
    EXPECT_TRUE(oversized.ReadToEnd().starts_with("HTTP/1.1 413"));
    EXPECT_EQ(PerformHttp({patient.Url() + "/health"}).status, 200);

    // All three peers connect before the first is read to its end, so their waits run side by
    // side. The first two are closed without a byte, and the third gets its handshake answered
    // before it is dropped.
    const backend::Server impatient(service, {.patience = 300ms});
    const RawPeer silent(impatient.Url(), "");
    const RawPeer slow(impatient.Url(), "GET /hea");
    const RawPeer deaf(impatient.Url(), kUpgrade);
    EXPECT_EQ(silent.ReadToEnd(), "");
    EXPECT_EQ(slow.ReadToEnd(), "");
    EXPECT_TRUE(deaf.ReadToEnd().starts_with("HTTP/1.1 101"));
}

TEST_P(SharedServerStoreTest, AServerThatNeverAnswersEndsInTheDeadline) {
    VirtualClock clock;
    const ServerProcess server(DataFolder::PathOf("server"), 0, StoreArguments());
    TestDevice device;
    device.Start({.serverUrl = server.Url()});
    // Proves that the connection works before the server is stopped, so the later failure is one
    // of silence and not of connecting.
    ASSERT_TRUE(device.Read("notice").Ok());

    // A stopped process keeps its sockets open, so the device sees no disconnect as it would after
    // a kill, only an answer that does not come.
    kill(server.Pid(), SIGSTOP);
    // The signal takes effect in its own time. Waiting until the process has really stopped keeps
    // it from answering the read below.
    waitid(P_PID, static_cast<id_t>(server.Pid()), nullptr, WSTOPPED);
    Answers answers;
    device.database.Read("notice", answers.Callback());
    // The deadline is passed on the virtual clock, so the test does not sleep through it. The read
    // must then be answered exactly once, and the device gives up the connection.
    clock.AdvanceSeconds(31);
    device.Update();
    ASSERT_EQ(answers.all.size(), 1u);
    EXPECT_EQ(answers.all[0].code, CloudErrorCode::DeadlineExceeded);
    EXPECT_FALSE(device.IsConnected());
}

}  // namespace
}  // namespace vorlane
