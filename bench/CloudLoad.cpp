// Loads a server on loopback: many devices stay connected and listen, while new guests sign in and saves are
// uploaded at fixed rates. Requests go out on schedule whether or not earlier ones are answered (new guests wait for a
// place once 4,000 wait for their sign-in; an upload goes from a device that has none under way, as a game sends one at
// a time, and waits for one once all 2,000 have), and a latency counts from the scheduled moment, so a server that
// falls behind cannot hide it: an upload that a busy server refused at once counts apart, as refused, with its own
// latency: what it takes a second is then what it can, and each figure says what share of the offer it is: one near the
// whole offer shows the offer rather than what the form could take. Three forms run side by side in one run: one node
// on SQLite, one on PostgreSQL, and three on one PostgreSQL with the devices spread over them, as a balancer would. On
// the three, a write through one node is timed until a device listening through another hears of it.
//
//     CloudLoad [SECONDS [RATE_FACTOR [FORMS [nosync] [shared] [signins|uploads] [rounds=N]]]]
//
// FORMS: sqlite, postgres, nodes, several of them as postgres,nodes, or all for all three. Each form tells on the error
// stream when its load starts and ends, in Unix milliseconds, for whatever samples the processes meanwhile.
//
// With signins or uploads only that kind is offered, so that each form's figure for it is what it takes of that kind
// alone rather than its share of a mix, which a form that falls behind splits as its queues happen to.
//
// With rounds=N the forms are measured N times in turn, and each ratio is given as its median and its spread over the
// rounds: on a machine whose pace changes by a fifth from minute to minute, one round's ratio says little.
//
// With nosync neither SQLite nor the database waits for the disk, so that what the processors and the round trips
// allow shows on a machine whose disk other work keeps busy.
//
// On a machine of 12 cores or more, each node runs on two cores of its own, as on a machine of its own, and the
// database and the load generator on cores of their own, as an operator gives a database its machine and as the
// devices are elsewhere: else a node's backend thread, which sends its database connection work and wakes it, lost
// its core to that connection and waited while the database worked, and three nodes shared the cores that one had to
// itself. One node, on SQLite or PostgreSQL, runs on the first node's cores. With shared all of them share every core.
//
// The stores are made in the temporary folder, which must be on a real disk for the figures to mean anything; the
// database waits for the disk as SQLite does.

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <csignal>
#include <cstdio>
#include <deque>
#include <exception>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include "backend/ErrorCode.h"
#include "backend/Service.h"
#include "backend/net/Server.h"
#include "base/Encoding.h"
#include "base/Format.h"
#include "base/Random.h"
#include "support/PostgresCluster.h"

namespace {

using namespace vorlane;
namespace asio = boost::asio;
namespace beast = boost::beast;
using Tcp = asio::ip::tcp;
using Steady = std::chrono::steady_clock;

constexpr int kDevices = 2000;
constexpr double kSignInsPerSecond = 1000;
constexpr double kUploadsPerSecond = 300;
constexpr size_t kSaveBytes = 50 * 1024;
constexpr int kDeviceSendBytes = 64 << 10;
/// The load comes from this many threads, each with its share of the devices and of the rates, so that the load
/// generator is not what limits three nodes.
constexpr int kLoadThreads = 4;
/// New guests waiting for their sign-in at once, beyond which the next wait to connect: each holds a socket here and
/// one in the server, and a process may have 20,000 open files. Their latency counts from their time all the same.
constexpr size_t kMostGuestsAtOnce = 4000;
/// The share of what was offered above which a form's figure is what was offered rather than what it could take.
constexpr double kMostlyTaken = 0.8;

/// The wall clock in Unix milliseconds, as samplers of the processes read it.
int64_t UnixMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Check(beast::error_code error) {
    if (error) throw beast::system_error(error);
}

/// One connection, which lives until Close.
class Device : public std::enable_shared_from_this<Device> {
public:
    using OnReply = std::function<void(const Json& value)>;

    explicit Device(asio::io_context& context) : socket(context) {}

    /// Is told of each event of a listener.
    std::function<void(const Json& event)> onEvent;

    /// Connects under the sign-in of `other`, as the same player's second device.
    void JoinAs(const Device& other, const Tcp::endpoint& server, std::function<void()> joined) {
        uid = other.uid;
        token = other.token;
        Connect(server);
        Ask(Json::Object({{"op", "hello"}, {"protocol", 1}}), [joined](const Json&) { joined(); });
    }

    /// Takes the next version of the player's save, as the first step of an upload does.
    void TakeVersion(int64_t value, const OnReply& done) {
        Ask(Json::Object({{"op", "db.set"}, {"path", "saves/" + uid + "/sver"}, {"value", value}}), done);
    }
    void ListenToVersion(const OnReply& done) {
        Ask(Json::Object({{"op", "db.listen"}, {"listener", 0}, {"path", "saves/" + uid + "/sver"}}), done);
    }

    /// Connects and signs in as a new guest.
    void Join(const Tcp::endpoint& server, std::function<void()> joined) {
        Ask(Json::Object({{"op", "auth.anonymous"}}), [this, joined](const Json& grant) {
            uid = grant["user"]["uid"].AsText();
            token = grant["token"].AsText();
            joined();
        });
        Connect(server);
    }

    void Connect(const Tcp::endpoint& server) {
        // What the devices' sockets hold unsent counts against the memory of this machine's connections, which the
        // servers' share; devices elsewhere would hold it on their own. Kept small, so that thousands of them sending
        // faster than a server takes it do not push the machine's connections into dropping packets.
        socket.next_layer().open(server.protocol());
        socket.next_layer().set_option(asio::socket_base::send_buffer_size(kDeviceSendBytes));
        socket.next_layer().async_connect(server, [this, self = shared_from_this()](beast::error_code error) {
            Check(error);
            socket.next_layer().set_option(Tcp::no_delay(true));
            socket.async_handshake("localhost", backend::kSocketPath, [this, self](beast::error_code error) {
                Check(error);
                open = true;
                Write();
                Read();
            });
        });
    }

    /// Follows what a running game follows.
    void Listen(const OnReply& done) {
        const std::string paths[] = {"config/combat", "config/bossFarm", "config/cloud",    "maintenance",
                                     "notice",        "blocked/" + uid,  "sessions/" + uid, "saves/" + uid + "/sver"};
        for (const std::string& path : paths) {
            const bool isLast = &path == std::end(paths) - 1;
            Ask(Json::Object({{"op", "db.listen"}, {"listener", lastId}, {"path", path}}), isLast ? done : nullptr);
        }
    }

    /// Uploads a save, after the one under way if any, as a game does: `done` hears whether the server took it or
    /// refused it as too busy, which a game would try again later, and how long after it went out.
    bool Uploading() const { return !uploads.empty(); }
    void Upload(const std::string& payload, std::function<void(bool taken, double sentMs)> done) {
        uploads.push_back({&payload, std::move(done)});
        if (uploads.size() == 1) SendUpload();
    }

    /// Reads the save's version as the server keeps it.
    void ReadVersion(const OnReply& done) {
        Ask(Json::Object({{"op", "db.read"}, {"path", "saves/" + uid + "/sver"}}), done);
    }

    /// The last version that the server acknowledged.
    int64_t Acknowledged() const { return version; }

    void Close() {
        open = false;
        socket.next_layer().close();
    }

private:
    struct Waiting {
        const std::string* payload;
        std::function<void(bool taken, double sentMs)> done;
        Steady::time_point sent;
    };

    void SendUpload() {
        uploads.front().sent = Steady::now();
        const int64_t sending = version + 1;
        const std::string wid = SecureRandom::Hex(16);
        const Json save = Json::Object({{"payload", wid + *uploads.front().payload},
                                        {"sver", sending},
                                        {"wid", wid},
                                        {"hash", wid},
                                        {"head", Concat(sending, '|', wid, '|', wid)},
                                        {"clientTs", sending},
                                        {"ts", Json::Object({{"$server", "time"}})},
                                        {"ver", "1.0"},
                                        {"summary", "{}"},
                                        {"resetEpoch", 0}});
        Ask(
            Json::Object({{"op", "db.update"}, {"path", "saves/" + uid}, {"children", save}}),
            [this, sending](const Json&) {
                version = sending;
                FinishUpload(true);
            },
            [this] { FinishUpload(false); });
    }

    void FinishUpload(bool taken) {
        const std::function<void(bool, double)> done = std::move(uploads.front().done);
        const double sentMs = std::chrono::duration<double, std::milli>(Steady::now() - uploads.front().sent).count();
        uploads.pop_front();
        if (!uploads.empty()) SendUpload();
        done(taken, sentMs);
    }

    /// `busy` hears a refusal as unavailable, which only a busy server's upload may meet.
    void Ask(Json message, OnReply done, std::function<void()> busy = nullptr) {
        if (busy) refusable[lastId + 1] = std::move(busy);
        waiting[++lastId] = std::move(done);
        unsent.push_back(message.Set("id", lastId).Set("token", token).Dump());
        if (open && unsent.size() == 1) Write();
    }

    void Write() {
        socket.async_write(asio::buffer(unsent.front()),
                           [this, self = shared_from_this()](beast::error_code error, size_t) {
                               Check(error);
                               unsent.pop_front();
                               if (!unsent.empty()) Write();
                           });
    }

    void Read() {
        socket.async_read(buffer, [this, self = shared_from_this()](beast::error_code error, size_t) {
            Check(error);
            const Json message = Json::Parse(beast::buffers_to_string(buffer.data())).value();
            buffer.clear();
            if (message.Has("error")) {
                const auto busy = refusable.extract(message["id"].AsInt());
                if (!busy || message["error"]["code"].AsInt() != static_cast<int>(backend::ErrorCode::Unavailable)) {
                    throw std::runtime_error(message.Dump());
                }
                waiting.erase(message["id"].AsInt());
                busy.mapped()();
                if (open) Read();
                return;
            }
            if (!message.Has("id")) {
                if (onEvent) onEvent(message);
                if (open) Read();
                return;
            }

            refusable.erase(message["id"].AsInt());
            const auto request = waiting.extract(message["id"].AsInt());
            if (request && request.mapped()) request.mapped()(message["value"]);
            if (open) Read();
        });
    }

    beast::websocket::stream<Tcp::socket, false> socket;
    beast::flat_buffer buffer;
    std::deque<std::string> unsent;
    std::map<int, OnReply> waiting;
    std::map<int, std::function<void()>> refusable;
    std::deque<Waiting> uploads;
    std::string uid;
    std::string token;
    int lastId = 0;
    int64_t version = 0;
    bool open = false;
};

/// What a form carried out a second, and its share of what was offered.
struct Taken {
    double rate = 0;
    double share = 0;
};

/// Starts an operation at a fixed rate, or once one of the `mostAtOnce` under way ends, and times each one from when
/// it was due.
class Load {
public:
    /// `done` tells whether the server took it, or refused it at once as too busy.
    using Operation = std::function<void(size_t number, std::function<void(bool taken)> done)>;

    Load(asio::io_context& context, Steady::time_point start, double perSecond, double seconds, Operation operation,
         size_t mostAtOnce = SIZE_MAX)
        : timer(context),
          perSecond(perSecond),
          total(static_cast<size_t>(perSecond * seconds)),
          mostAtOnce(mostAtOnce),
          operation(std::move(operation)),
          start(start) {
        Schedule(0);
    }

    bool Finished() const { return latencies.size() + refusals.size() == total; }

    /// What the loads, which started together, took a second together, beside what they offered, and their
    /// latencies.
    static Taken Report(const char* name, const std::vector<Load*>& loads) {
        std::vector<double> latencies;
        std::vector<double> refusals;
        Steady::time_point start = Steady::time_point::max();
        Steady::time_point end;
        double offered = 0;
        for (const Load* load : loads) {
            latencies.insert(latencies.end(), load->latencies.begin(), load->latencies.end());
            refusals.insert(refusals.end(), load->refusals.begin(), load->refusals.end());
            start = std::min(start, load->start);
            end = std::max(end, load->lastAnswer);
            offered += load->perSecond;
        }
        std::ranges::sort(latencies);
        std::ranges::sort(refusals);
        const size_t total = latencies.size();
        if (offered == 0) {
            std::printf("  %-9s none offered\n", name);
            return {};
        }
        if (total == 0) {
            std::printf("  %-9s none taken, %zu refused\n", name, refusals.size());
            return {};
        }
        const double rate = total / std::chrono::duration<double>(end - start).count();
        std::printf(
            "  %-9s %7.0f a second   median %6.1f ms   99%% %6.1f ms   worst %6.1f ms   (%.0f %% of %.0f offered)\n",
            name, rate, latencies[total / 2], latencies[total * 99 / 100], latencies.back(), 100 * rate / offered,
            offered);
        if (!refusals.empty()) {
            std::printf("            %zu refused as too busy (%.0f %%): median %.1f ms, 99%% %.1f ms, worst %.1f ms\n",
                        refusals.size(), 100.0 * refusals.size() / (total + refusals.size()),
                        refusals[refusals.size() / 2], refusals[refusals.size() * 99 / 100], refusals.back());
        }
        // How far behind its time the generator sent what was not held back: its own share of the cores.
        std::vector<double> lags;
        size_t held = 0;
        for (const Load* load : loads) {
            lags.insert(lags.end(), load->lags.begin(), load->lags.end());
            held += load->heldInAll;
        }
        std::ranges::sort(lags);
        if (!lags.empty()) {
            std::printf("            sent late by %.1f ms (median), %.1f ms (99%%); %zu held until others ended\n",
                        lags[lags.size() / 2], lags[lags.size() * 99 / 100], held);
        }
        return {rate, rate / offered};
    }

private:
    void Schedule(size_t number) {
        if (number == total) return;
        timer.expires_at(DueTime(number));
        timer.async_wait([this, next = number](beast::error_code) mutable {
            for (; next < total && DueTime(next) <= Steady::now(); ++next) {
                if (underWay < mostAtOnce) {
                    lags.push_back(std::chrono::duration<double, std::milli>(Steady::now() - DueTime(next)).count());
                    Start(next);
                } else {
                    held.push_back(next);
                    ++heldInAll;
                }
            }
            Schedule(next);
        });
    }

    void Start(size_t number) {
        ++underWay;
        operation(number, [this, due = DueTime(number)](bool taken) {
            Record(due, taken);
            --underWay;
            if (held.empty()) return;
            const size_t next = held.front();
            held.pop_front();
            Start(next);
        });
    }

    Steady::time_point DueTime(size_t number) const {
        return start + std::chrono::nanoseconds(static_cast<int64_t>(1e9 * number / perSecond));
    }

    void Record(Steady::time_point due, bool taken) {
        const Steady::time_point now = Steady::now();
        const double latency = std::chrono::duration<double, std::milli>(now - due).count();
        if (!taken) return refusals.push_back(latency);
        lastAnswer = now;
        latencies.push_back(latency);
    }

    asio::steady_timer timer;
    const double perSecond;
    const size_t total;
    const size_t mostAtOnce;
    const Operation operation;
    size_t underWay = 0;
    /// Due, and waiting for one under way to end.
    std::deque<size_t> held;
    size_t heldInAll = 0;
    std::vector<double> lags;
    const Steady::time_point start;
    Steady::time_point lastAnswer;
    std::vector<double> latencies;
    std::vector<double> refusals;
};

/// Where each part of a run works: the nodes, the database and the load generator each on cores of their own, or all
/// on every core.
class Cores {
public:
    static constexpr int kNodes = 3;
    static constexpr int kPerNode = 2;

    explicit Cores(bool apart) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
        std::vector<int> cores;
        for (int core = 0; core < CPU_SETSIZE; ++core) {
            if (CPU_ISSET(core, &allowed)) cores.push_back(core);
        }
        const int count = static_cast<int>(cores.size());
        if (!apart || count < 12) return;
        // The database takes more of what the nodes leave than the generator, whose four threads wait on sockets.
        const int forDatabase = (count - kNodes * kPerNode) * 5 / 9;
        auto next = cores.begin();
        const auto take = [&](int size) {
            std::vector<int> taken(next, next + size);
            next += size;
            return taken;
        };
        database = take(forDatabase);
        for (int node = 0; node < kNodes; ++node) nodes.push_back(take(kPerNode));
        load.assign(next, cores.end());
    }

    bool Apart() const { return !nodes.empty(); }

    /// Keeps the calling thread, and the threads and processes that it makes from now on, on `cores`.
    static void Pin(const std::vector<int>& cores) {
        if (cores.empty()) return;
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const int core : cores) CPU_SET(core, &set);
        if (sched_setaffinity(0, sizeof set, &set) != 0) throw std::runtime_error("cannot keep to the cores");
    }

    static std::string Text(const std::vector<int>& cores) { return Format("{0}-{1}", cores.front(), cores.back()); }

    std::string Describe() const {
        if (!Apart()) return Format("every part of the run shares the {0} cores", std::thread::hardware_concurrency());
        std::string text = "each node on two cores of its own (";
        for (const auto& node : nodes) text += Text(node) + (&node == &nodes.back() ? "" : ", ");
        return text + "), the database on " + Text(database) + ", the load on " + Text(load);
    }

    std::vector<std::vector<int>> nodes;
    std::vector<int> database;
    std::vector<int> load;
};

/// The server, in a process of its own so that its memory can be told apart. On SQLite unless `store` names a
/// database. On `cores`, or wherever the generator runs when they are none.
class ForkedServer {
public:
    explicit ForkedServer(std::string store, bool durable, std::vector<int> cores)
        : store(std::move(store)), durable(durable), cores(std::move(cores)) {
        int channel[2];
        if (pipe(channel) != 0 || (pid = fork()) < 0) throw std::runtime_error("cannot start the server");
        if (pid == 0) Serve(channel[1]);
        close(channel[1]);
        if (read(channel[0], &port, sizeof port) != sizeof port) throw std::runtime_error("the server did not start");
    }

    ~ForkedServer() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::filesystem::remove_all(folder);
    }

    Tcp::endpoint Address() const { return {asio::ip::address_v4::loopback(), port}; }

    double PeakMemoryMb() const {
        std::ifstream status(Format("/proc/{0}/status", pid));
        double kilobytes = 0;
        for (std::string word; status >> word;) {
            if (word == "VmHWM:") status >> kilobytes;
        }
        return kilobytes / 1024;
    }

private:
    [[noreturn]] void Serve(int channel) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A session of its own, as a node on a machine of its own would be: the kernel shares the cores between
        // sessions before it shares them between their processes, so in the load generator's session three nodes
        // would get no more of them than one. The database's processes each have a session of their own too.
        setsid();
        Cores::Pin(cores);
        const auto resources = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../resources";
        backend::Service service({.folder = folder,
                                  .storeUrl = store,
                                  .resources = resources,
                                  .durable = durable,
                                  .shedUploadsAfter = backend::kShedUploadsAfter});
        const backend::Server server(service, {});
        port = static_cast<uint16_t>(std::stoi(server.Url().substr(server.Url().rfind(':') + 1)));
        if (write(channel, &port, sizeof port) != sizeof port) _exit(EXIT_FAILURE);
        while (true) pause();
    }

    const std::string store;
    const bool durable;
    const std::vector<int> cores;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorlane-load-" + SecureRandom::Hex(4));
    pid_t pid = 0;
    uint16_t port = 0;
};

using Servers = std::vector<std::unique_ptr<ForkedServer>>;

/// Each device on the next server, as a balancer spreads them.
std::vector<std::shared_ptr<Device>> ConnectDevices(asio::io_context& context, const Servers& servers, int count) {
    std::vector<std::shared_ptr<Device>> devices;
    int listening = 0;
    for (int i = 0; i < count; ++i) {
        Device* device = devices.emplace_back(std::make_shared<Device>(context)).get();
        device->Join(servers[i % servers.size()]->Address(),
                     [device, &listening] { device->Listen([&listening](const Json&) { ++listening; }); });
    }
    while (listening < count) context.run_one();
    return devices;
}

/// Times writes through the first server until a second device of the same player, listening through the second
/// server, hears them.
void TimeListenersAcrossNodes(asio::io_context& context, const Servers& servers) {
    constexpr int kWrites = 200;
    const auto writer = std::make_shared<Device>(context);
    const auto listener = std::make_shared<Device>(context);
    bool ready = false;
    writer->Join(servers[0]->Address(), [&] {
        listener->JoinAs(*writer, servers[1]->Address(),
                         [&] { listener->ListenToVersion([&](const Json&) { ready = true; }); });
    });
    while (!ready) context.run_one();

    std::vector<double> latencies;
    Steady::time_point sent;
    listener->onEvent = [&](const Json& event) {
        if (event["value"].IsNumber())
            latencies.push_back(std::chrono::duration<double, std::milli>(Steady::now() - sent).count());
    };
    asio::steady_timer pause(context);
    for (int write = 1; write <= kWrites; ++write) {
        const size_t heard = latencies.size();
        sent = Steady::now();
        writer->TakeVersion(write, nullptr);
        while (latencies.size() == heard) context.run_one();
        // Apart, so that each is timed alone.
        pause.expires_after(std::chrono::milliseconds(5));
        pause.async_wait([](beast::error_code) {});
        context.run_one();
    }
    std::ranges::sort(latencies);
    std::printf("  a write on one node heard through another: median %.1f ms, 99%% %.1f ms, worst %.1f ms\n",
                latencies[latencies.size() / 2], latencies[latencies.size() * 99 / 100], latencies.back());
    writer->Close();
    listener->Close();
}

struct Figures {
    Taken signIns;
    Taken uploads;
};

/// One thread's part of the load: its devices, and its share of the sign-ins and uploads.
struct Share {
    asio::io_context context;
    std::vector<std::shared_ptr<Device>> devices;
    std::optional<Load> signIns;
    std::optional<Load> uploads;
    /// Where the search for a device with no upload under way begins.
    size_t nextUploader = 0;
    /// How long after it went out each upload was answered, taken or refused.
    std::vector<double> takenSinceSent;
    std::vector<double> refusedSinceSent;
    /// When each server last answered a sign-in and an upload of this thread's.
    std::vector<Steady::time_point> signInEnds;
    std::vector<Steady::time_point> uploadEnds;
    /// What ended the thread early, thrown again once all have ended.
    std::exception_ptr failure;
};

/// How much of each kind a form is offered, as shares of the full rates.
struct Mix {
    double signIns = 1;
    double uploads = 1;
};

Figures Measure(const char* name, const Servers& servers, double seconds, double factor, Mix mix) {
    std::vector<std::unique_ptr<Share>> shares;
    for (int thread = 0; thread < kLoadThreads; ++thread) {
        shares.push_back(std::make_unique<Share>());
        shares.back()->devices = ConnectDevices(shares.back()->context, servers, kDevices / kLoadThreads);
    }
    const std::string payload = Base64Encode(SecureRandom::Bytes(kSaveBytes * 3 / 4));

    std::atomic<bool> failed = false;
    const Steady::time_point start = Steady::now();
    // On the error stream, so that a sampler beside the run can tell which form's load it sees.
    std::fprintf(stderr, "%s: the load starts at %lld ms\n", name, static_cast<long long>(UnixMs()));
    std::vector<std::jthread> threads;
    for (const auto& owned : shares) {
        threads.emplace_back([&, share = owned.get()] {
            share->signInEnds.assign(servers.size(), start);
            share->uploadEnds.assign(servers.size(), start);
            try {
                asio::io_context& context = share->context;
                share->signIns.emplace(
                    context, start, kSignInsPerSecond * factor * mix.signIns / kLoadThreads, seconds,
                    [&](size_t number, std::function<void(bool)> done) {
                        const auto guest = std::make_shared<Device>(context);
                        const size_t server = number % servers.size();
                        guest->Join(servers[server]->Address(), [guest = guest.get(), done, share, server] {
                            guest->Close();
                            share->signInEnds[server] = Steady::now();
                            done(true);
                        });
                    },
                    kMostGuestsAtOnce / kLoadThreads);
                share->uploads.emplace(
                    context, start, kUploadsPerSecond * factor * mix.uploads / kLoadThreads, seconds,
                    [&](size_t, std::function<void(bool)> done) {
                        // The next device with no upload under way, as many devices that each
                        // save now and then would send them; one of them is free, since no
                        // more are under way than there are devices. ConnectDevices put the
                        // thread's device i on server i % servers.
                        size_t device = share->nextUploader;
                        while (share->devices[device]->Uploading()) {
                            device = (device + 1) % share->devices.size();
                        }
                        share->nextUploader = (device + 1) % share->devices.size();
                        const size_t server = device % servers.size();
                        share->devices[device]->Upload(payload, [done, share, server](bool taken, double sentMs) {
                            if (taken) share->uploadEnds[server] = Steady::now();
                            (taken ? share->takenSinceSent : share->refusedSinceSent).push_back(sentMs);
                            done(taken);
                        });
                    },
                    share->devices.size());
                while (!failed && (!share->signIns->Finished() || !share->uploads->Finished())) {
                    context.run_one_for(std::chrono::milliseconds(100));
                }
            } catch (...) {
                share->failure = std::current_exception();
                failed = true;
            }
        });
    }
    threads.clear();
    std::fprintf(stderr, "%s: the load ends at %lld ms\n", name, static_cast<long long>(UnixMs()));
    for (const auto& share : shares) {
        if (share->failure) std::rethrow_exception(share->failure);
    }

    std::printf("%s: %d devices connected and listening, for %.0f s, the load from %d threads\n", name, kDevices,
                seconds, kLoadThreads);
    std::vector<Load*> signIns;
    std::vector<Load*> uploads;
    for (const auto& share : shares) {
        signIns.push_back(&*share->signIns);
        uploads.push_back(&*share->uploads);
    }
    const Figures figures{Load::Report("sign-ins", signIns), Load::Report("uploads", uploads)};
    // Counted from the scheduled moment, an upload also waits for a device with none under way; from when it went
    // out, what the server took and what it refused.
    for (const auto& [what, times] :
         {std::pair("taken", &Share::takenSinceSent), std::pair("refused", &Share::refusedSinceSent)}) {
        std::vector<double> all;
        for (const auto& share : shares) all.insert(all.end(), (*share.*times).begin(), (*share.*times).end());
        if (all.empty()) continue;
        std::ranges::sort(all);
        std::printf("            %s, from when it went out: median %.1f ms, 99%% %.1f ms\n", what, all[all.size() / 2],
                    all[all.size() * 99 / 100]);
    }
    // The form's figures count until its last answer, so that the node that ends last bounds them all: each server
    // gets its share of the sign-ins and uploads, as a balancer that spreads them evenly would give it.
    if (servers.size() > 1) {
        std::printf("  each node's last sign-in and upload answered, in seconds after the start:");
        for (size_t server = 0; server < servers.size(); ++server) {
            Steady::time_point signIn = start;
            Steady::time_point upload = start;
            for (const auto& share : shares) {
                signIn = std::max(signIn, share->signInEnds[server]);
                upload = std::max(upload, share->uploadEnds[server]);
            }
            std::printf(" %.1f and %.1f%s", std::chrono::duration<double>(signIn - start).count(),
                        std::chrono::duration<double>(upload - start).count(),
                        server + 1 == servers.size() ? "\n" : ";");
        }
    }
    double memory = 0;
    for (const auto& server : servers) memory = std::max(memory, server->PeakMemoryMb());
    std::printf("  a server's peak memory: %.0f MB\n", memory);
    // Every upload that a server acknowledged is there, refused ones or not between them.
    if (mix.uploads > 0) {
        size_t devices = 0;
        size_t lost = 0;
        for (const auto& share : shares) {
            size_t read = 0;
            for (const auto& device : share->devices) {
                device->ReadVersion([&, device = device.get()](const Json& stored) {
                    ++read;
                    if ((stored.IsNumber() ? stored.AsInt64() : 0) < device->Acknowledged()) ++lost;
                });
            }
            while (read < share->devices.size()) share->context.run_one();
            devices += read;
        }
        std::printf("  acknowledged uploads held: %s of %zu devices\n", lost == 0 ? "all" : "NOT all", devices);
        if (lost > 0) std::printf("  LOST: %zu devices' last acknowledged upload\n", lost);
    }
    if (servers.size() > 1) TimeListenersAcrossNodes(shares.front()->context, servers);
    for (const auto& share : shares) {
        for (const auto& device : share->devices) device->Close();
    }
    return figures;
}

/// Whether `form` is among the forms asked for: a comma-separated list, or empty for all.
bool IsAsked(std::string_view forms, std::string_view form) {
    if (forms.empty()) return true;
    for (size_t begin = 0; begin <= forms.size();) {
        const size_t end = std::min(forms.find(',', begin), forms.size());
        if (forms.substr(begin, end - begin) == form) return true;
        begin = end + 1;
    }
    return false;
}

/// One form's rate against another's, or zero for a kind that was not offered.
double Ratio(Taken form, Taken against) {
    return against.rate == 0 ? 0 : form.rate / against.rate;
}

/// The forms' ratios of one round, each present only where both of its forms were measured and the kind offered.
struct Ratios {
    std::optional<double> signInsOfSqlite;
    std::optional<double> uploadsOfSqlite;
    std::optional<double> signInsOfOne;
    std::optional<double> uploadsOfOne;
};

/// Measures each form asked for, side by side, and compares them.
Ratios MeasureRound(double seconds, double factor, Mix mix, const std::string& only, bool durable, const Cores& cores) {
    const auto nodeCores = [&](int node) { return cores.Apart() ? cores.nodes[node] : std::vector<int>(); };
    std::map<std::string, Figures> figures;
    if (IsAsked(only, "sqlite")) {
        Servers servers;
        servers.push_back(std::make_unique<ForkedServer>(std::string(), durable, nodeCores(0)));
        figures["sqlite"] = Measure("one node on SQLite", servers, seconds, factor, mix);
    }
    if (IsAsked(only, "postgres")) {
        const PostgresCluster::Schema schema(PostgresCluster::Shared());
        Servers servers;
        servers.push_back(std::make_unique<ForkedServer>(schema.Url(), durable, nodeCores(0)));
        figures["postgres"] = Measure("one node on PostgreSQL", servers, seconds, factor, mix);
    }
    if (IsAsked(only, "nodes")) {
        const PostgresCluster::Schema schema(PostgresCluster::Shared());
        Servers servers;
        for (int node = 0; node < Cores::kNodes; ++node) {
            servers.push_back(std::make_unique<ForkedServer>(schema.Url(), durable, nodeCores(node)));
        }
        figures["nodes"] = Measure("three nodes on one PostgreSQL", servers, seconds, factor, mix);
    }
    Ratios ratios;
    if (figures.contains("postgres") && figures.contains("sqlite")) {
        std::printf("one PostgreSQL node against one SQLite node:");
        if (figures["sqlite"].signIns.rate > 0) {
            ratios.signInsOfSqlite = Ratio(figures["postgres"].signIns, figures["sqlite"].signIns);
            std::printf(" sign-ins %.0f %%", 100 * *ratios.signInsOfSqlite);
        }
        if (figures["sqlite"].uploads.rate > 0) {
            ratios.uploadsOfSqlite = Ratio(figures["postgres"].uploads, figures["sqlite"].uploads);
            std::printf(" uploads %.0f %%", 100 * *ratios.uploadsOfSqlite);
        }
        std::printf("\n");
    }
    if (figures.contains("postgres") && figures.contains("nodes")) {
        const Figures& one = figures["postgres"];
        const Figures& three = figures["nodes"];
        std::printf("three nodes against one:");
        if (one.signIns.rate > 0) {
            ratios.signInsOfOne = Ratio(three.signIns, one.signIns);
            std::printf(" sign-ins %.2f times", *ratios.signInsOfOne);
        }
        if (one.uploads.rate > 0) {
            ratios.uploadsOfOne = Ratio(three.uploads, one.uploads);
            std::printf(" uploads %.2f times", *ratios.uploadsOfOne);
        }
        std::printf("\n");
        // A form that takes nearly all that is offered shows the offer, not what it could take: the ratio is then
        // at most what the offer allows.
        for (const auto& [what, taken, ofOne] :
             {std::tuple("sign-ins", three.signIns, one.signIns), std::tuple("uploads", three.uploads, one.uploads)}) {
            if (taken.share < kMostlyTaken || ofOne.rate == 0) continue;
            std::printf("  three nodes took %.0f %% of the %s offered: the offer bounds their ratio to %.2f at most\n",
                        100 * taken.share, what, taken.rate / taken.share / ofOne.rate);
        }
    }
    return ratios;
}

/// The median of the rounds' values of one ratio, with the least and the most, where every round has it.
void PrintSpread(const char* what, const std::vector<std::optional<double>>& rounds, double scale, const char* unit) {
    std::vector<double> values;
    for (const std::optional<double>& value : rounds) {
        if (value) values.push_back(*value * scale);
    }
    if (values.size() != rounds.size()) return;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    std::printf("  %s: median %.2f%s, from %.2f to %.2f\n", what, median, unit, values.front(), values.back());
}

/// Measures the forms `rounds` times in turn, so that a change of the machine's pace over the run falls on every
/// form alike, and gives each ratio's median and spread over the rounds.
void Report(double seconds, double factor, Mix mix, const std::string& only, bool durable, const Cores& cores,
            int rounds) {
    std::vector<Ratios> measured;
    for (int round = 1; round <= rounds; ++round) {
        if (rounds > 1) std::printf("round %d of %d\n", round, rounds);
        measured.push_back(MeasureRound(seconds, factor, mix, only, durable, cores));
    }
    if (rounds == 1) return;
    const auto all = [&](std::optional<double> Ratios::* ratio) {
        std::vector<std::optional<double>> values;
        for (const Ratios& round : measured) values.push_back(round.*ratio);
        return values;
    };
    std::printf("over %d rounds:\n", rounds);
    PrintSpread("one PostgreSQL node's sign-ins against one SQLite node's", all(&Ratios::signInsOfSqlite), 100, " %");
    PrintSpread("one PostgreSQL node's uploads against one SQLite node's", all(&Ratios::uploadsOfSqlite), 100, " %");
    PrintSpread("three nodes' sign-ins against one's", all(&Ratios::signInsOfOne), 1, " times");
    PrintSpread("three nodes' uploads against one's", all(&Ratios::uploadsOfOne), 1, " times");
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::stod(argv[1]) : 10;
    const double factor = argc > 2 ? std::stod(argv[2]) : 1;
    const std::string only = argc > 3 && std::string_view(argv[3]) != "all" ? argv[3] : "";
    bool durable = true;
    bool apart = true;
    int rounds = 1;
    Mix mix;
    for (int word = 4; word < argc; ++word) {
        const std::string_view said = argv[word];
        if (said.starts_with("rounds=")) rounds = std::max(1, std::stoi(std::string(said.substr(7))));
        durable = durable && said != "nosync";
        apart = apart && said != "shared";
        if (said == "signins") mix.uploads = 0;
        if (said == "uploads") mix.signIns = 0;
    }
    const Cores cores(apart);
    // Each form's figures show as soon as they are measured.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // Each guest that waits for its sign-in holds a socket in the generator and one in the server: a server that
    // falls seconds behind a high rate has tens of thousands. A process that may raise its bound does.
    rlimit descriptors{};
    getrlimit(RLIMIT_NOFILE, &descriptors);
    descriptors.rlim_cur = descriptors.rlim_max;
    const rlimit raised{.rlim_cur = 1 << 20, .rlim_max = 1 << 20};
    if (descriptors.rlim_max >= raised.rlim_max || setrlimit(RLIMIT_NOFILE, &raised) != 0) {
        setrlimit(RLIMIT_NOFILE, &descriptors);
    }

    const std::filesystem::path note =
        std::filesystem::temp_directory_path() / ("vorlane-load-" + SecureRandom::Hex(4) + ".note");
    std::printf("%s\n", cores.Describe().c_str());
    const bool usesPostgres = IsAsked(only, "postgres") || IsAsked(only, "nodes");
    try {
        // The database's processes keep to the cores of the thread that starts it.
        Cores::Pin(cores.database);
        if (usesPostgres) {
            PostgresCluster::Start(note, durable);
            setenv("VORLANE_TEST_POSTGRES", note.c_str(), 1);
        }
        Cores::Pin(cores.load);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "CloudLoad: %s\n", failure.what());
        if (usesPostgres) PostgresCluster::Stop(note);
        return EXIT_FAILURE;
    }
    // A device's failure ends the run, and the database goes with it.
    try {
        Report(seconds, factor, mix, only, durable, cores, rounds);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "CloudLoad: %s\n", failure.what());
        if (usesPostgres) PostgresCluster::Stop(note);
        return EXIT_FAILURE;
    }
    if (usesPostgres) PostgresCluster::Stop(note);
}
