#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace vorlane {

/// A running vorlane-server, which is killed with this object. Throws when it does not come up.
class ServerProcess {
public:
    static constexpr char kOperatorToken[] = "token-for-tests";

    /// Port 0 picks a free one. `extra` is appended to the command line.
    explicit ServerProcess(const std::string& dataDir, int port = 0, const std::vector<std::string>& extra = {});

    /// What to append so that the server keeps its store where VORLANE_TEST_STORE says: nothing for SQLite, the
    /// default, in the data folder; with `postgresql`, --store and a schema of the throw-away cluster that goes with
    /// the folder, as SQLite's file does: a new one for a folder that does not exist yet, which this makes, and the
    /// same one again for a server that starts over on the folder.
    static std::vector<std::string> StoreFromSetting(const std::string& dataDir);
    ServerProcess(const ServerProcess&) = delete;
    ~ServerProcess();

    const std::string& Url() const { return url; }
    int Port() const;
    pid_t Pid() const { return pid; }

    /// Sends the signal and gives the exit code, or -1 when the signal itself ended the process.
    int Stop(int signal);

private:
    pid_t pid = 0;
    std::string url;
};

}  // namespace vorlane
