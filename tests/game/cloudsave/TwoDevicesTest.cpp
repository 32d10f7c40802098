// Two whole games, each a vorlane-drive of its own, against one vorlane-server. They run at real speed.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "base/Clock.h"
#include "base/Encoding.h"
#include "base/Format.h"
#include "base/Json.h"
#include "game/cloudsave/AccountSummary.h"
#include "game/cloudsave/CloudSave.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/foundation/save/LocalDataManager.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/cloud/HttpClient.h"
#include "support/ServerProcess.h"

namespace vorlane {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

constexpr const char* kFirstSignIn = R"(
until "Sign in with Google" 30
run 0.5
tap Login/GoogleLoginBtn
run 0.5
tap Window/Name
type player
tap Window/Password
type "a long password"
tap Window/Confirm
)";

constexpr const char* kMoveToServer2 = R"(
until "Select Server" 30
tap ServerBtn
until "Server 2" 10
run 0.3
tap Row1/EnterBtn
run 0.5
tap Window/LeftBtn
)";

constexpr const char* kEnter = "until \"Start Game\" 30\nenter\n";

/// Far more than the battle drops meanwhile.
constexpr int kGiftDiamonds = 3000;
constexpr const char* kGrantGift = "grant 2 3000";
/// A sword, which raises the power far beyond a first day's.
constexpr const char* kGrantSword = "grant 10805 1";
constexpr std::int64_t kSwordPower = 100'000;
constexpr const char* kUseCloud = "Use cloud data";
constexpr const char* kKeepDevice = "Keep this device's data";
/// The old device plays on until its notice, which comes once the new one has started and signed in: on a loaded
/// machine that start takes minutes, so the wait is for the notice and not for a time that the start fits in.
constexpr const char* kKickNotice = "until \"This account was signed in on another device\" 300";

/// One run of the game on a device, which stands still between commands.
class Game {
public:
    Game(const std::string& device, const ServerProcess& server) {
        const std::string command =
            Format("VORLANE_OPERATOR_TOKEN={0} exec '{1}/vorlane-drive' --no-render --data-dir '{2}' --server {3}",
                   ServerProcess::kOperatorToken, VORLANE_BIN_DIR, DataFolder::PathOf(device), server.Url());
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || (pid = fork()) < 0) {
            throw std::runtime_error("cannot start a process");
        }
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
            _exit(EXIT_FAILURE);
        }
        std::signal(SIGPIPE, SIG_IGN);
        close(in[0]);
        close(out[1]);
        commands = in[1];
        answers = out[0];
    }
    Game(const Game&) = delete;

    /// Quits as a player does.
    ~Game() {
        close(commands);
        int status = 0;
        waitpid(pid, &status, 0);
        close(answers);
        EXPECT_EQ(status, 0);
    }

    /// Returns at once.
    void Play(const std::string& script) const {
        const std::string lines = script + '\n';
        if (write(commands, lines.data(), lines.size()) < 0) throw std::runtime_error("the game has ended");
    }

    // These wait for everything that was asked before.
    Json Account() const { return Ask("account"); }
    bool HasTheGift() const { return Account()["diamonds"].AsInt() >= kGiftDiamonds; }
    /// Nothing that the first stages drop comes near its power.
    bool HasTheSword() const { return Account()["power"].AsInt64() >= kSwordPower; }
    std::string Screen() const { return Ask("widgets").Dump(); }
    /// The text of the frontmost visible label that contains `part`, or empty.
    std::string LabelWith(const std::string& part) const {
        std::string found;
        const Json sights = Ask("widgets");
        for (const Json& sight : sights.Items()) {
            if (sight["text"].AsText().find(part) != std::string::npos) found = sight["text"].AsText();
        }
        return found;
    }

private:
    Json Ask(const std::string& command) const {
        Play(command);
        std::string line;
        for (char next = 0; read(answers, &next, 1) == 1 && next != '\n';) line += next;
        if (line.empty()) throw std::runtime_error("the game has ended");
        return Json::Parse(line).value();
    }

    pid_t pid = 0;
    int commands = -1;
    int answers = -1;
};

class TwoDevicesTest : public ::testing::Test {
protected:
    /// `a` earns something and plays on until `b`, a new device, has signed in.
    static void ExpectHandOver(const Game& a, const Game& b, const std::string& arrival) {
        a.Play(Concat(kEnter, kGrantGift));
        ASSERT_TRUE(a.HasTheGift());
        a.Play(kKickNotice);

        b.Play(arrival + kEnter);
        EXPECT_TRUE(b.HasTheGift());
        EXPECT_THAT(a.Screen(), ::testing::Not(HasSubstr("저장되지 않은")));
    }

    HttpResponse AsOperator(const std::string& method, const std::string& path, const std::string& body = {}) const {
        return PerformHttp({Concat(server.Url(), "/db/", path, ".json"),
                            method,
                            {{"Authorization", Concat("Bearer ", ServerProcess::kOperatorToken)}},
                            body});
    }
    Json Node(const std::string& path) const { return Json::Parse(AsOperator("GET", path).body).value(); }

    /// Sends the game to the background and back, which uploads, until the one cloud save holds. A press of the
    /// save button would be turned away while another upload is under way.
    void UploadUntil(const Game& game, const std::function<bool(const Json& node)>& holds) const {
        for (int round = 0; round < 40; ++round) {
            game.Play("pause\nrun 0.5\nresume\nrun 0.5");
            game.Account();
            const Json saves = Node("saves");
            if (saves.Size() == 1 && holds(saves.Members().front().value)) return;
        }
        ADD_FAILURE() << "the cloud save never came to hold";
    }
    static bool Any(const Json&) { return true; }
    static bool HoldsTheGift(const Json& node) {
        const auto snapshot = CloudSnapshot::Decode(CloudPayload::DecompressPayload(node["payload"].AsText()));
        return snapshot && snapshot->Long(LocalDataManager::KEY_DIA) >= kGiftDiamonds;
    }
    static bool HoldsTheSword(const Json& node) {
        const auto summary = AccountSummary::Decode(node["summary"].AsText());
        return summary && summary->power >= kSwordPower;
    }
    /// The one player's character on server 1.
    std::string Character() const { return Node("sessions").Members().front().key; }

    /// The devices and the server start empty, also after another test in the same process.
    static bool EmptyFolders() {
        std::error_code ignored;
        for (const char* folder : {"a", "b", "c", "server", "escape.json"}) {
            std::filesystem::remove_all(DataFolder::PathOf(folder), ignored);
        }
        return true;
    }

    bool emptied = EmptyFolders();
    ServerProcess server{DataFolder::PathOf("server"), 0,
                         ServerProcess::StoreFromSetting(DataFolder::PathOf("server"))};
};

struct Route {
    bool server2;
    bool packed;
};

class HandOverTest : public TwoDevicesTest, public ::testing::WithParamInterface<Route> {};

INSTANTIATE_TEST_SUITE_P(
    , HandOverTest, ::testing::Values(Route{false, false}, Route{false, true}, Route{true, false}, Route{true, true}),
    [](const auto& route) {
        return Concat(route.param.server2 ? "Server2" : "Server1", route.param.packed ? "Packed" : "Plain");
    });

TEST_P(HandOverTest, TheAccountMovesToANewDevice) {
    const auto [server2, packed] = GetParam();
    const std::string arrival =
        server2 ? Concat(kFirstSignIn, kMoveToServer2, "until \"Server 2 · Select\" 30\n") : kFirstSignIn;
    const Game a("a", server);
    const Game b("b", server);
    a.Play(Concat("set save_gz/enabled ", packed ? "true" : "false", arrival));
    ExpectHandOver(a, b, arrival);

    const Json saves = Node("saves");
    ASSERT_EQ(saves.Size(), 1U);
    for (const auto& [cid, save] : saves.Members()) {
        EXPECT_EQ(cid.ends_with("_s2"), server2);
        EXPECT_EQ(save["payload"].AsText().starts_with(CloudPayload::GZ_PREFIX), packed);
    }
}

class BothOfflineTest : public TwoDevicesTest, public ::testing::WithParamInterface<const char*> {
protected:
    /// The figures of one side, as the conflict dialog gives them. The device's power is known only once its
    /// account has been loaded.
    static std::vector<std::string> Figures(const Json& account, bool withPower) {
        std::vector<std::string> figures = {Format("Lv.{0}", account["level"].AsInt())};
        figures.push_back(withPower ? Format("Power {0:#,0}", account["power"].AsInt64()) : "Power -");
        return figures;
    }
};

INSTANTIATE_TEST_SUITE_P(, BothOfflineTest, ::testing::Values(kUseCloud, kKeepDevice),
                         [](const auto& choice) { return choice.param == kUseCloud ? "UseCloud" : "KeepDevice"; });

TEST_P(BothOfflineTest, TheConflictTellsBothSidesAndTheChoiceLasts) {
    Json onA;
    Json onB;
    {
        const Game a("a", server);
        a.Play(Concat(kFirstSignIn, kEnter));
        UploadUntil(a, Any);
        a.Play(Concat("offline\n", kGrantGift));
        onA = a.Account();
    }
    {
        const Game b("b", server);
        // Though `a` left without a word, a new device has nothing at stake and takes the cloud save unasked.
        b.Play(Concat(kFirstSignIn, kEnter, "offline\n", kGrantSword));
        ASSERT_TRUE(b.HasTheSword());
        ASSERT_FALSE(b.HasTheGift());
    }
    {
        const Game b("b", server);
        b.Play(kEnter);
        UploadUntil(b, HoldsTheSword);
        onB = b.Account();
    }

    const Game a("a", server);
    a.Play(Concat("until \"", kKeepDevice, "\" 30\nrun 0.5"));
    const std::string cloudColumn = a.LabelWith("Cloud (other device)");
    const std::string deviceColumn = a.LabelWith("This device");
    for (const std::string& figure : Figures(onB, true)) EXPECT_THAT(cloudColumn, HasSubstr(figure));
    for (const std::string& figure : Figures(onA, false)) EXPECT_THAT(deviceColumn, HasSubstr(figure));
    EXPECT_THAT(deviceColumn, HasSubstr("unsaved"));

    const bool keptDevice = GetParam() == kKeepDevice;
    a.Play(Concat("tap \"", GetParam(), "\"\n"));
    if (!keptDevice) a.Play("until \"Delete and use cloud\" 10\nrun 0.5\ntap \"Delete and use cloud\"");
    a.Play(kEnter);
    UploadUntil(a, keptDevice ? HoldsTheGift : HoldsTheSword);
    EXPECT_EQ(a.HasTheGift(), keptDevice);
    EXPECT_EQ(a.HasTheSword(), !keptDevice);
    a.Play(kKickNotice);

    const Game c("c", server);
    c.Play(Concat(kFirstSignIn, kEnter));
    EXPECT_EQ(c.HasTheGift(), keptDevice);
    EXPECT_EQ(c.HasTheSword(), !keptDevice);
}

TEST_F(TwoDevicesTest, AConflictNamesTheClaimedMailAndTheDiamondsThatTheCloudSaveLacks) {
    {
        const Game a("a", server);
        a.Play(Concat(kFirstSignIn, kEnter));
        UploadUntil(a, Any);
        // A mail of the server's reaches the mailbox, and is claimed once the network is gone.
        a.Play(R"(set docs/mailbox/$uid/mails/gift {"title": "UI_MAIL", "items": [{"key": 2, "count": 77777}]})");
        a.Play("open UIMail\nrun 3\noffline\ntap ClaimAll\nrun 3");
        ASSERT_GE(a.Account()["diamonds"].AsInt(), 77'777);
    }
    {
        // The other device reaches the cloud first, without the mail's diamonds.
        const Game b("b", server);
        b.Play(Concat(kFirstSignIn, kEnter, "offline\n", kGrantSword));
    }
    {
        const Game b("b", server);
        b.Play(kEnter);
        UploadUntil(b, HoldsTheSword);
    }

    const Game a("a", server);
    a.Play(Concat("until \"", kKeepDevice, "\" 30\nrun 0.5"));
    const std::string lost = a.LabelWith("Not in the cloud save");
    EXPECT_THAT(lost, AllOf(HasSubstr(" Diamond"), HasSubstr("Mails claimed: 1 (Mail)")));
    a.Play(Concat("tap \"", kKeepDevice, "\"\n"));
    a.Play(kEnter);
    // The claim, which waited on the device, reaches the server once it is back, so that no device is paid again.
    const std::string mail = Concat(server.Url(), "/docs/mailbox/", Character(), "/mails/gift.json");
    const auto claimed = [&mail] {
        const HttpResponse answer =
            PerformHttp({mail, "GET", {{"Authorization", Concat("Bearer ", ServerProcess::kOperatorToken)}}, {}});
        const std::optional<Json> fields = Json::Parse(answer.body);
        return fields && (*fields)["status"] == Json(1);
    };
    for (int round = 0; round < 60 && !claimed(); ++round) {
        a.Play("run 0.5");
        a.Account();
    }
    EXPECT_TRUE(claimed());
    EXPECT_GE(a.Account()["diamonds"].AsInt(), 77'777);
}

TEST_F(TwoDevicesTest, AGameThatQuitsLeavesItsLatestSaveAndItsWordForTheNextDevice) {
    // Each quits at once after its last gain, so only the quit's own upload can carry it.
    const auto expectWordLeft = [this] {
        const Json session = Node("sessions/" + Character());
        EXPECT_EQ(session["flush"].AsText(), session["sessionId"].AsText());
    };
    {
        const Game a("a", server);
        a.Play(Concat(kFirstSignIn, kEnter, "run 5\n", kGrantGift));
        ASSERT_TRUE(a.HasTheGift());
    }
    expectWordLeft();
    {
        const Game b("b", server);
        b.Play(Concat(kFirstSignIn, kEnter, "run 5\n", kGrantSword));
        ASSERT_TRUE(b.HasTheGift());
        ASSERT_TRUE(b.HasTheSword());
    }
    expectWordLeft();

    // `a` has a save of its own at stake, and takes the newer one unasked only on `b`'s word.
    const Game a("a", server);
    a.Play(Concat(kEnter, "run 3"));
    EXPECT_THAT(a.Screen(), ::testing::Not(HasSubstr(kKeepDevice)));
    EXPECT_TRUE(a.HasTheSword());
    EXPECT_TRUE(a.HasTheGift());
}

TEST_F(TwoDevicesTest, ASaveWithADamagedTicketFileStaysOnItsDeviceUntilTheCloudRestoresIt) {
    {
        const Game a("a", server);
        a.Play(Concat(kFirstSignIn, kEnter, kGrantGift));
        UploadUntil(a, HoldsTheGift);
        ASSERT_TRUE(a.HasTheGift());
    }
    const std::string cid = Character();
    const Json saved = Node("saves/" + cid);
    for (const char* file : {"/ticketdic.json", "/ticketdic.json.bak", "/ticketdic.json.copy"}) {
        ASSERT_TRUE(Files::Write(DataFolder::PathOf("a") + file, "{\"Tickets\": [{\"TicketCount\""));
    }

    const Game a("a", server);
    a.Play("until \"Restore from Server\" 30\nrun 5");
    EXPECT_EQ(Node("saves/" + cid), saved) << "the damaged save went up";
    a.Play(Concat("tap \"Restore from Server\"\n", kEnter));
    EXPECT_TRUE(a.HasTheGift());
}

TEST_F(TwoDevicesTest, AHalfLoadedSaveStaysOnItsDevice) {
    {
        const Game a("a", server);
        a.Play(Concat(kFirstSignIn, kEnter, kGrantSword));
        UploadUntil(a, HoldsTheSword);
    }
    const std::string cid = Character();
    // The gear is lost, as when its files did not load.
    for (const char* file : {"/items.json", "/items.json.bak"}) Files::Write(DataFolder::PathOf("a") + file, "[]");
    for (const char* file : {"/equips.json", "/equips.json.bak", "/equips.json.copy"}) {
        Files::Delete(DataFolder::PathOf("a") + file);
    }

    const Game a("a", server);
    a.Play(Concat(kEnter, "grant 1 1000000\npause\nrun 1\nresume\nrun 3\npause\nrun 1\nresume\nrun 3"));
    ASSERT_GE(a.Account()["gold"].AsInt64(), 1'000'000);
    // What the sign-in uploaded before the riches came may go up; the riches without the gear may not. An item that
    // drops meanwhile makes the bag a bag again, and then the save may go up.
    const auto cloud = CloudSnapshot::Decode(CloudPayload::DecompressPayload(Node("saves/" + cid)["payload"].AsText()));
    ASSERT_TRUE(cloud);
    if (cloud->Long(LocalDataManager::KEY_GOLD) >= 1'000'000) {
        EXPECT_THAT(cloud->files.ValueOr("items.json"), HasSubstr("{")) << "the riches went up without the gear";
    }
}

TEST_F(TwoDevicesTest, ACloudSaveThatIsNoSaveChangesNothingOnTheDevice) {
    constexpr std::int64_t kRichGold = 777'777'777;
    Json before;
    {
        const Game a("a", server);
        a.Play(Concat(kFirstSignIn, kEnter, kGrantGift));
        UploadUntil(a, HoldsTheGift);
        before = a.Account();
    }
    const std::string cid = Character();
    const Json good = Node("saves/" + cid);
    // Each would make the player rich, were it taken.
    CloudSnapshot rich = *CloudSnapshot::Decode(CloudPayload::DecompressPayload(good["payload"].AsText()));
    rich.strPrefs[LocalDataManager::KEY_GOLD] = std::to_string(kRichGold);
    const std::string json = rich.Encode();
    std::string escaping = json;
    escaping.replace(escaping.find("\"files\":{") + 9, 0, R"("../escape.json":"{}",)");
    const std::string bomb =
        Concat(CloudPayload::GZ_PREFIX, Base64Encode(Gzip(json + std::string(CloudPayload::kMaxUnpackedBytes, ' '))));

    std::int64_t version = good["sver"].AsInt64();
    for (const std::string& payload : {escaping, json.substr(0, json.size() / 2), bomb}) {
        const std::string wid = CloudPayload::NewId();
        Json node = good;
        node.Set("payload", payload).Set("sver", ++version).Set("wid", wid).Set("hash", CloudPayload::Hash(payload));
        node.Set("head", Concat(version, '|', wid, '|', CloudPayload::Hash(payload))).Set("ts", Clock::UnixMs());
        ASSERT_EQ(AsOperator("PUT", "saves/" + cid, node.Dump()).status, 200);

        const Game a("a", server);
        a.Play(kEnter);
        const Json after = a.Account();
        EXPECT_LT(after["gold"].AsInt64(), kRichGold) << payload.substr(0, 20);
        for (const char* figure : {"gold", "diamonds", "items", "bestStage"}) {
            EXPECT_GE(after[figure].AsInt64(), before[figure].AsInt64()) << figure << " " << payload.substr(0, 20);
        }
    }
    EXPECT_FALSE(Files::Exists(DataFolder::PathOf("escape.json")));
}

}  // namespace
}  // namespace vorlane
