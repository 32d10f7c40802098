// Two whole games, each a vorlane-drive of its own, against one vorlane-server. They run at real speed.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "base/Format.h"
#include "base/Json.h"
#include "platform/DataFolder.h"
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
constexpr const char* kSave = "tap Menu\nrun 0.5\ntap Save\nuntil \"has been saved\" 10\n";

/// Far more than the battle drops meanwhile.
constexpr int kGiftDiamonds = 3000;
constexpr const char* kGrantGift = "grant 2 3000";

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
    bool HasTheGift() const { return Ask("account")["diamonds"].AsInt() >= kGiftDiamonds; }
    std::string Screen() const { return Ask("widgets").Dump(); }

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
        a.Play("until \"다른 기기에서 이 계정으로\" 40");

        b.Play(arrival + kEnter);
        EXPECT_TRUE(b.HasTheGift());
        EXPECT_THAT(a.Screen(), ::testing::Not(HasSubstr("저장되지 않은")));
    }

    ServerProcess server{DataFolder::PathOf("server")};
};

TEST_F(TwoDevicesTest, TheAccountMovesToANewDeviceOnServer1) {
    const Game a("a", server);
    const Game b("b", server);
    a.Play(kFirstSignIn);
    ExpectHandOver(a, b, kFirstSignIn);
}

TEST_F(TwoDevicesTest, TheAccountMovesToANewDeviceOnServer2Unpacked) {
    const std::string arrival = Concat(kFirstSignIn, kMoveToServer2, "until \"Server 2 · Select\" 30\n");
    const Game a("a", server);
    const Game b("b", server);
    a.Play("set save_gz/enabled false" + arrival);
    ExpectHandOver(a, b, arrival);
}

TEST_F(TwoDevicesTest, ProgressOnBothIsPutToThePlayer) {
    {
        const Game a("a", server);
        a.Play(Concat(kFirstSignIn, kEnter, kSave, "offline\n", kGrantGift));
        ASSERT_TRUE(a.HasTheGift());

        const Game b("b", server);
        b.Play(Concat(kFirstSignIn, "until \"Use cloud data\" 30\nrun 0.5\ntap \"Use cloud data\"\n", kEnter, kSave));
        EXPECT_FALSE(b.HasTheGift());
    }

    const Game a("a", server);
    a.Play("until \"Keep this device\" 30\nrun 0.5");
    EXPECT_THAT(a.Screen(), AllOf(HasSubstr("Stage 1-1"), HasSubstr("Lv.1"), HasSubstr("saves)")));
    a.Play(Concat("tap \"Keep this device's data\"\n", kEnter, kSave));
    EXPECT_TRUE(a.HasTheGift());
    a.Play("until \"다른 기기에서 이 계정으로\" 40");

    const Game c("c", server);
    c.Play(Concat(kFirstSignIn, kEnter));
    EXPECT_TRUE(c.HasTheGift());
}

}  // namespace
}  // namespace vorlane
