/*
 * Starts vorlane-server as a child process and ends it again. The constructor forks, then waits on
 * a pipe for the server's first line of output, whose last word becomes the URL that Port takes
 * its number from. Stop and the destructor share `pid`, where 0 means that no child is left to
 * signal or wait for. StoreFromSetting makes arguments for the constructor and remembers one
 * schema for each data folder.
 */
#include "support/ServerProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <thread>

#include "support/PostgresCluster.h"

namespace vorlane {
namespace {

/// How long a server may take to stop before it is killed.
constexpr auto kStopSeconds = std::chrono::seconds(30);

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::string ReadLine(int descriptor) {
    std::string line;
    for (char next = 0; read(descriptor, &next, 1) == 1 && next != '\n';) line += next;
    return line;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& dataDir, int port, const std::vector<std::string>& extra) {
    std::vector<std::string> arguments = {VORLANE_BIN_DIR "/vorlane-server", "--data-dir", dataDir, "--listen",
                                          "127.0.0.1:" + std::to_string(port)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::vector<std::string> environment = {std::string("VORLANE_OPERATOR_TOKEN=") + kOperatorToken};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + '=' + value);
    }
    // The pointers lead into the strings, so both lists must be complete by now: a later push_back
    // could move the texts. They are also built before the fork, because an allocation in the
    // child could hang on a lock that another thread held.
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);

    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0 || (pid = fork()) < 0) throw std::runtime_error("cannot start a process");
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(output[1], STDOUT_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(EXIT_FAILURE);
    }

    // With the parent's copy of the write end closed, a child that dies before its greeting ends
    // the read, and ReadLine gives what came so far. Left open, the read would wait forever.
    close(output[1]);
    const std::string greeting = ReadLine(output[0]);
    close(output[0]);
    if (!greeting.starts_with("listening on ")) {
        // The destructor does not run for a constructor that throws, so the child is reaped here.
        Stop(SIGKILL);
        throw std::runtime_error("vorlane-server did not start");
    }
    url = greeting.substr(greeting.rfind(' ') + 1);
}

std::vector<std::string> ServerProcess::StoreFromSetting(const std::string& dataDir) {
    const char* setting = std::getenv("VORLANE_TEST_STORE");
    const std::string store = setting ? setting : "";
    if (store.empty() || store == "sqlite") return {};
    if (store != "postgresql") throw std::invalid_argument("VORLANE_TEST_STORE takes sqlite or postgresql");

    static PostgresCluster& cluster = PostgresCluster::Shared();
    // After the cluster, so that they go before it.
    static std::map<std::filesystem::path, PostgresCluster::Schema> schemas;
    const std::filesystem::path folder = std::filesystem::absolute(dataDir).lexically_normal();
    // A folder made just now has no data, so a schema left from an earlier folder of that path is
    // dropped, and try_emplace makes another. For a folder that was there, it finds the schema
    // already in use.
    if (std::filesystem::create_directories(folder)) schemas.erase(folder);
    return {"--store", schemas.try_emplace(folder, cluster).first->second.Url()};
}

ServerProcess::~ServerProcess() {
    // SIGCONT comes first because a suspended process would leave SIGTERM pending until the
    // deadline.
    if (pid == 0) return;
    // Stopped as an operator would, so that a sanitizer's report, which comes at the exit, fails the test.
    kill(pid, SIGCONT);
    EXPECT_EQ(Stop(SIGTERM), 0) << "vorlane-server did not stop cleanly";
}

int ServerProcess::Port() const {
    return std::stoi(url.substr(url.rfind(':') + 1));
}

int ServerProcess::Stop(int signal) {
    // kill with a pid of 0 would signal the tests' whole process group.
    if (pid == 0) throw std::logic_error("the server has stopped already");
    kill(pid, signal);
    int status = 0;
    for (auto deadline = std::chrono::steady_clock::now() + kStopSeconds; waitpid(pid, &status, WNOHANG) == 0;) {
        // A server killed here for being late was ended by a signal, so the result is -1.
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vorlane
