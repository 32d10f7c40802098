/*
 * Runs the cloud server from the command line, or does one of its side jobs: printing the help or
 * the version, hashing a secret, or moving a store. ReadSettings merges the arguments with the
 * settings file and checks them before anything is opened. ServeUntilStopped then builds the
 * service and the server and sleeps until a stop signal. Mistakes in the arguments travel as
 * std::invalid_argument and end with another exit code than failures do.
 */
#include <arpa/inet.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "backend/Service.h"
#include "backend/console/Operators.h"
#include "backend/console/SettingsFile.h"
#include "backend/net/Server.h"
#include "backend/store/Store.h"
#include "base/DateTime.h"
#include "base/Numbers.h"
#include "base/ProgramFolders.h"

namespace {

using namespace vorlane;

constexpr char kUsage[] =
    R"(Usage: vorlane-server --listen ADDRESS:PORT --data-dir DIR [--cert FILE --key FILE] [--now ISO-8601]
       vorlane-server --listen ADDRESS:PORT --store postgresql://USER@HOST:PORT/DATABASE [--cert FILE --key FILE]
       vorlane-server --config FILE [options]
       vorlane-server --data-dir DIR --move-to postgresql://USER@HOST:PORT/DATABASE
       vorlane-server --hash-secret < secret

Serves Vorlane's cloud services to many devices. Start the game with --server URL to use it.

  --listen ADDRESS:PORT  where to listen, as in 127.0.0.1:8080; port 0 picks a free one
  --data-dir DIR         where accounts and saves are kept, in one SQLite file
  --store URL            keep them in a PostgreSQL database instead, through libpq; any number of servers may share
                         one, and each device sees the same world whichever it reaches. The URL takes libpq's
                         parameters, as in ?sslmode=require; a password is better kept in PGPASSFILE than in it
  --move-to URL          copy everything of the stopped server in --data-dir into an empty PostgreSQL database,
                         then read both back and compare their counts and hashes
  --cert FILE            a PEM certificate chain: speak TLS only
  --key FILE             its private key
  --now ISO-8601         for tests and scripts: the server's clock starts at that time, as 2026-03-04T19:59:00Z,
                         and runs on at real speed; the operator moves it on by PUT /clock.json
  --config FILE          a settings file of lines "NAME VALUE": listen, data-dir, store, cert and key as above, and
                         "operator NAME ROLE HASH" for each operator of the console at /console/, ROLE being viewer,
                         operator or admin; an option on the command line wins over the file's
  --hash-secret          read an operator's secret from the standard input and print the HASH that the settings
                         file takes for it
  --help, --version

With VORLANE_OPERATOR_TOKEN set, requests that bear it can read and write /db/<path>.json, and the console
takes it as the secret of its admin "token". Under --now they
can also read /clock.json, and PUT {"now": "2026-03-09T04:00:00Z"} or {"advance": SECONDS} to it to move
the clock on; it never goes back.
)";

constexpr int kUsageError = 2;

// When `moveTo` is set, only the service's folder is filled in besides it, and the server's
// options keep their defaults.
struct Settings {
    backend::ServerOptions server;
    backend::ServiceOptions service;
    /// Where to move the store in the data folder, in place of serving.
    std::string moveTo;
};

void ReadListenAddress(const std::string& text, backend::ServerOptions& server) {
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8080"
    // gives port 8080 and "[::1]", which loses its brackets below.
    const size_t colon = text.rfind(':');
    // -1 stands for a missing colon or a port that is no number. The range check then refuses it
    // together with 65536 and above, while 0 passes.
    const int port = colon == std::string::npos ? -1 : ParseInt(text.substr(colon + 1)).value_or(-1);
    if (!std::in_range<uint16_t>(port)) throw std::invalid_argument("--listen takes ADDRESS:PORT");

    server.port = static_cast<uint16_t>(port);
    server.address = text.substr(0, colon);
    std::erase_if(server.address, [](char character) { return character == '[' || character == ']'; });

    // Large enough for either family. The parsed address itself is dropped; only whether it parses
    // counts, so an empty address or a name such as localhost is refused.
    in6_addr parsed{};
    const int family = server.address.find(':') == std::string::npos ? AF_INET : AF_INET6;
    if (inet_pton(family, server.address.c_str(), &parsed) != 1) {
        throw std::invalid_argument("--listen takes a numeric address, such as 127.0.0.1");
    }
}

/// The options that a settings file may hold, by their names there.
const std::set<std::string> kFileOptions = {"listen", "data-dir", "store", "cert", "key"};

// The command line wins over the settings file, and the checks run on the merged values, so that a
// certificate in the file and a key on the command line make a valid pair.
Settings ReadSettings(const std::vector<std::string>& arguments) {
    // Holds each known option from the start, so that looking a name up also tells whether it
    // exists.
    std::map<std::string, std::string> values = {{"--listen", ""},  {"--data-dir", ""}, {"--store", ""},
                                                 {"--move-to", ""}, {"--cert", ""},     {"--key", ""},
                                                 {"--now", ""},     {"--config", ""}};
    std::set<std::string> given;
    // Arguments come in pairs of name and value, so an odd count leaves the last name without one.
    // An option given twice keeps its later value.
    for (size_t i = 0; i < arguments.size(); i += 2) {
        if (!values.contains(arguments[i])) throw std::invalid_argument("unknown option " + arguments[i]);
        if (i + 1 == arguments.size()) throw std::invalid_argument(arguments[i] + " needs a value");
        values[arguments[i]] = arguments[i + 1];
        // Remembered apart from the value, so that an option given as an empty text still wins
        // over the file's.
        given.insert(arguments[i]);
    }
    backend::SettingsFile file;
    if (!values["--config"].empty()) {
        file = backend::ReadSettingsFile(values["--config"], kFileOptions);
        for (const auto& [name, value] : file.options) {
            // The file writes names without dashes: its "listen" fills "--listen" unless the
            // command line gave that.
            if (!given.contains("--" + name)) values["--" + name] = value;
        }
    }
    // Taken after the merge so that they see the file's values. References into a std::map stay
    // good while other entries are read.
    const std::string& store = values["--store"];
    const std::string& moveTo = values["--move-to"];
    if (!store.empty() && !backend::IsPostgresUrl(store))
        throw std::invalid_argument("--store takes postgresql://USER@HOST:PORT/DATABASE");
    if (!moveTo.empty() && !backend::IsPostgresUrl(moveTo))
        throw std::invalid_argument("--move-to takes postgresql://USER@HOST:PORT/DATABASE");
    // A PostgreSQL store does without a folder, but a move copies out of one and always needs it.
    if (values["--data-dir"].empty() && (store.empty() || !moveTo.empty()))
        throw std::invalid_argument("--data-dir is missing");
    if (!store.empty() && !moveTo.empty()) throw std::invalid_argument("--move-to copies from --data-dir alone");
    if (values["--cert"].empty() != values["--key"].empty())
        throw std::invalid_argument("--cert and --key go together");

    Settings settings;
    settings.moveTo = moveTo;
    settings.service.folder = values["--data-dir"];
    settings.service.storeUrl = store;
    // A move serves nobody, so it returns before the listen address is required.
    if (!moveTo.empty()) return settings;

    ReadListenAddress(values["--listen"], settings.server);
    settings.server.certificateFile = values["--cert"];
    settings.server.keyFile = values["--key"];
    if (!values["--now"].empty()) {
        const std::optional<DateTime> start = DateTime::ParseUtc(values["--now"]);
        if (!start) throw std::invalid_argument("--now needs a time such as 2026-03-04T19:59:00Z");
        settings.service.settableClock = std::make_shared<backend::SettableClock>(start->ToUnixMs());
    }
    settings.service.resources = ResourceFolderOf();
    if (const char* token = std::getenv("VORLANE_OPERATOR_TOKEN")) settings.service.operatorToken = token;
    settings.service.operators = std::move(file.operators);
    // The certificate alone decides this, as the check above lets it through only with a key.
    settings.service.tls = !settings.server.certificateFile.empty();
    settings.service.shedUploadsAfter = backend::kShedUploadsAfter;
    return settings;
}

/// Each device holds a descriptor, and the usual limit is a thousand.
void AllowManyConnections() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    // A process may raise its soft limit up to the hard one without privileges. If that fails, the
    // server still starts, with the limit it has.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

void ServeUntilStopped(const Settings& settings) {
    // Blocked before any thread starts, so that only the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection that the other side has closed would otherwise end the whole
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    AllowManyConnections();

    // Built before the server that uses it, and so destroyed after it when the function returns.
    backend::Service service(settings.service);
    const backend::Server server(service, settings.server);
    std::printf("listening on %s\n", server.Url().c_str());
    // Output to a pipe is held back in a buffer, and a program waiting for this line would not see
    // it while the server runs.
    std::fflush(stdout);

    int received = 0;
    // Returns at SIGTERM or SIGINT. The function then ends normally, so both destructors run.
    sigwait(&stopSignals, &received);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // These flags take no value, so they are handled before ReadSettings, which expects pairs.
    // Help wins wherever it stands, while --hash-secret must be the only argument.
    if (std::ranges::count(arguments, "--help") > 0) {
        std::fputs(kUsage, stdout);
        return EXIT_SUCCESS;
    }
    if (arguments == std::vector<std::string>{"--hash-secret"}) {
        // A line of the standard input, so that the secret stays out of the shell's history and the process list.
        std::string secret;
        std::getline(std::cin, secret);
        if (secret.empty()) {
            std::fputs("vorlane-server: --hash-secret reads the secret from the standard input\n", stderr);
            return kUsageError;
        }
        std::puts(backend::HashSecret(secret).c_str());
        return EXIT_SUCCESS;
    }
    if (std::ranges::count(arguments, "--version") > 0) {
        std::puts("vorlane-server " VORLANE_VERSION);
        return EXIT_SUCCESS;
    }

    // std::invalid_argument is caught first because it is a std::exception too: a mistake in the
    // settings exits with 2 and points to the help, any other failure exits with EXIT_FAILURE.
    try {
        const Settings settings = ReadSettings(arguments);
        if (!settings.moveTo.empty()) {
            const backend::StoreMove move = backend::MoveStore(settings.service.folder, settings.moveTo);
            std::printf("moved %lld entries, sha256 %s\n", static_cast<long long>(move.entries), move.hash.c_str());
            return EXIT_SUCCESS;
        }
        ServeUntilStopped(settings);
        return EXIT_SUCCESS;
    } catch (const std::invalid_argument& mistake) {
        std::fprintf(stderr, "vorlane-server: %s (see --help)\n", mistake.what());
        return kUsageError;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vorlane-server: %s\n", failure.what());
        return EXIT_FAILURE;
    }
}
