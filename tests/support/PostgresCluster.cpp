#include "support/PostgresCluster.h"

#include <arpa/inet.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/Random.h"

namespace vorlane {
namespace {

constexpr char kUser[] = "vorlane";

/// Where initdb and pg_ctl are: on the PATH, or where pg_config says.
std::filesystem::path ProgramFolder() {
    static const std::filesystem::path folder = [] {
        if (std::system("command -v initdb >/dev/null 2>&1") == 0) return std::filesystem::path();
        std::unique_ptr<FILE, decltype(&pclose)> output(popen("pg_config --bindir", "r"), pclose);
        char line[4096] = {};
        if (!output || !std::fgets(line, sizeof line, output.get())) throw std::runtime_error("no PostgreSQL found");
        std::string text = line;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return std::filesystem::path(text);
    }();
    return folder;
}

/// The server refuses to run as root, so it runs as the system's postgres user, or nobody.
const passwd* ServerUser() {
    if (geteuid() != 0) return nullptr;
    if (const passwd* user = getpwnam("postgres")) return user;
    return getpwnam("nobody");
}

/// The last lines of a log, for a failure's message.
std::string LogEnd(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr std::size_t kShown = 2000;
    return text.size() > kShown ? text.substr(text.size() - kShown) : text;
}

/// Runs a program of the server's as its user, quietly, and throws unless it succeeds.
void RunAsServer(const std::string& program, std::vector<std::string> arguments, const std::filesystem::path& log) {
    const std::filesystem::path folder = ProgramFolder();
    arguments.insert(arguments.begin(), folder.empty() ? program : (folder / program).string());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    const passwd* user = ServerUser();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start " + program);
    if (pid == 0) {
        if (user && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) _exit(126);
        // Made by the server's user, in a folder of its own, which it can enter.
        if (chdir(log.parent_path().c_str()) != 0) _exit(126);
        if (FILE* out = std::fopen(log.c_str(), "a")) {
            dup2(fileno(out), STDOUT_FILENO);
            dup2(fileno(out), STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(program + " failed; the end of " + log.string() + ":\n" + LogEnd(log));
    }
}

int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t size = sizeof address;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(probe);
        throw std::runtime_error("no free port");
    }
    close(probe);
    return ntohs(address.sin_port);
}

struct Note {
    std::string url;
    std::filesystem::path folder;
};

Note ReadNote(const std::filesystem::path& note) {
    std::ifstream in(note);
    Note read;
    std::string folder;
    if (!std::getline(in, read.url) || !std::getline(in, folder)) {
        throw std::runtime_error("no PostgreSQL cluster is noted in " + note.string());
    }
    read.folder = folder;
    return read;
}

/// Settings of the cluster beyond the usual, for a measurement ("-c shared_preload_libraries=pg_stat_statements").
std::string MoreOptions() {
    const char* more = std::getenv("VORLANE_POSTGRES_OPTIONS");
    return more && *more ? std::string(" ") + more : std::string();
}

}  // namespace

void PostgresCluster::Start(const std::filesystem::path& note, bool durable) {
    if (std::filesystem::exists(note)) Stop(note);

    std::string pattern = (std::filesystem::temp_directory_path() / "vorlane-postgres-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for PostgreSQL");
    const std::filesystem::path folder = pattern;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    if (const passwd* user = ServerUser()) {
        if (chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0) throw std::runtime_error("cannot hand the folder");
    }
    const std::filesystem::path log = folder / "log";
    const std::string data = (folder / "data").string();
    RunAsServer("initdb", {"-D", data, "-U", kUser, "--auth=trust", "-E", "UTF8", "--no-sync", "--no-instructions"},
                log);

    // The port is free when it is chosen, but another process on the loopback can take it before the server binds
    // it (the tests beside this one open connections all the time), so a start that fails goes again on a new port.
    // Each failure leaves its lines in the log, whose end the last one shows.
    int port = 0;
    for (int attempt = 1;; ++attempt) {
        port = FreePort();
        // Durability is not what the tests are about, and fsync would only slow them. The log's settings are
        // those that docs/server.md gives an operator.
        const std::string options = "-p " + std::to_string(port) + " -k " + folder.string() +
                                    " -c listen_addresses=127.0.0.1 -c max_connections=500" +
                                    " -c max_pred_locks_per_transaction=1024 -c max_pred_locks_per_page=32" +
                                    " -c wal_buffers=64MB" + " -c max_wal_size=4GB -c wal_init_zero=off" +
                                    (durable ? "" : " -c fsync=off -c full_page_writes=off") + MoreOptions();
        try {
            RunAsServer("pg_ctl", {"-D", data, "-l", log.string(), "-w", "-t", "120", "-o", options, "start"}, log);
            break;
        } catch (const std::runtime_error&) {
            if (attempt == 3) throw;
        }
        // A server that was too slow to come up within the wait may be running still, and would hold the folder's
        // lock against the next try.
        try {
            RunAsServer("pg_ctl", {"-D", data, "-m", "immediate", "-w", "stop"}, log);
        } catch (const std::runtime_error&) {
            // None was running.
        }
    }

    std::ofstream(note) << "postgresql://" << kUser << "@127.0.0.1:" << port << "/postgres\n"
                        << folder.string() << '\n';
}

void PostgresCluster::Stop(const std::filesystem::path& note) {
    // None was started, or it was stopped already.
    if (!std::filesystem::exists(note)) return;
    const Note read = ReadNote(note);
    try {
        RunAsServer("pg_ctl", {"-D", (read.folder / "data").string(), "-m", "immediate", "-w", "stop"},
                    read.folder / "log");
    } catch (const std::runtime_error&) {
        // Already stopped.
    }
    std::filesystem::remove_all(read.folder);
    std::filesystem::remove(note);
}

PostgresCluster& PostgresCluster::Shared() {
    static PostgresCluster cluster = [] {
        const char* note = std::getenv("VORLANE_TEST_POSTGRES");
        if (note && *note) return PostgresCluster(note, false);
        const std::filesystem::path own =
            std::filesystem::temp_directory_path() / ("vorlane-postgres-" + SecureRandom::Hex(6) + ".note");
        Start(own);
        return PostgresCluster(own, true);
    }();
    return cluster;
}

PostgresCluster::PostgresCluster(std::filesystem::path note, bool owned)
    : note(std::move(note)), owned(owned), url(ReadNote(this->note).url) {}

PostgresCluster::~PostgresCluster() {
    if (owned) Stop(note);
}

namespace {

PGconn* ConnectTo(const std::string& url) {
    PGconn* const connection = PQconnectdb(url.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string why = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("cannot reach the test cluster: " + why);
    }
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    return connection;
}

std::string RunOn(PGconn* connection, const std::string& sql) {
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()), PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error(sql + ": " + PQresultErrorMessage(result.get()));
    }
    return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

}  // namespace

PostgresCluster::Session::Session(const PostgresCluster& cluster) : connection(ConnectTo(cluster.Url())) {}

PostgresCluster::Session::~Session() {
    PQfinish(connection);
}

std::string PostgresCluster::Session::Run(const std::string& sql) const {
    return RunOn(connection, sql);
}

std::string PostgresCluster::Run(const std::string& sql) const {
    const std::unique_ptr<PGconn, decltype(&PQfinish)> connection(ConnectTo(url), PQfinish);
    return RunOn(connection.get(), sql);
}

PostgresCluster::Schema::Schema(PostgresCluster& cluster) : cluster(cluster), name("test_" + SecureRandom::Hex(8)) {
    const std::string& admin = cluster.Url();
    url = "postgresql://" + name + '@' + admin.substr(admin.find('@') + 1) + "?options=-csearch_path%3D" + name;
    cluster.Run("CREATE ROLE " + name + " LOGIN; CREATE SCHEMA " + name + " AUTHORIZATION " + name);
}

PostgresCluster::Schema::~Schema() {
    if (kept) return;
    try {
        cluster.Run("DROP SCHEMA " + name + " CASCADE; DROP ROLE " + name);
    } catch (const std::runtime_error&) {
        // The cluster went away with the test; it is thrown away anyway.
    }
}

void PostgresCluster::Schema::CutOff() const {
    cluster.Run("ALTER ROLE " + name +
                " NOLOGIN; SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE " + "usename = '" +
                name + "'");
}

void PostgresCluster::Schema::Restore() const {
    cluster.Run("ALTER ROLE " + name + " LOGIN");
}

}  // namespace vorlane
