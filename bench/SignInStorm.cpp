// A player's sign-in while hostile connections hammer the server with wrong passwords. The player signs in first on a
// quiet server, then again while 100 connections from another address each loop wrong-password sign-ins, every one
// with as many requests open as the server lets it have, and the two times are printed side by side.
//
//     SignInStorm [HOSTILE_CONNECTIONS [SECONDS]]
//
// The player comes from 127.0.0.2 and the hostile connections from 127.0.0.1, both on loopback.

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/Endpoint.h"
#include "backend/Service.h"
#include "backend/net/Server.h"
#include "base/Json.h"
#include "base/Random.h"

namespace {

using namespace vorlane;
namespace asio = boost::asio;
namespace beast = boost::beast;
using Tcp = asio::ip::tcp;
using Steady = std::chrono::steady_clock;

constexpr int kOpenPerHostile = 4;
constexpr int kPlayerSignIns = 10;
constexpr char kPassword[] = "correct horse battery";

std::string SignInMessage(int id, const std::string& name, const std::string& password) {
    return Json::Object(
               {{"id", id}, {"op", "auth.signIn"}, {"provider", "google"}, {"name", name}, {"password", password}})
        .Dump();
}

/// What the hostile connections heard, by the error's message.
struct Tally {
    std::mutex mutex;
    std::map<std::string, long> replies;

    void Add(const std::string& kind) {
        const std::lock_guard lock(mutex);
        ++replies[kind];
    }
};

/// One hostile connection: it makes its account, then only ever asks with a wrong password.
class Hostile : public std::enable_shared_from_this<Hostile> {
public:
    Hostile(asio::io_context& context, Tally& tally, std::atomic<bool>& hammering, int number)
        : socket(context), tally(tally), hammering(hammering), name("hostile" + std::to_string(number)) {}

    void Start(const Tcp::endpoint& server) {
        socket.next_layer().async_connect(server, [this, self = shared_from_this()](beast::error_code error) {
            if (error) return;
            socket.async_handshake("localhost", backend::kSocketPath, [this, self](beast::error_code error) {
                if (error) return;
                Send(SignInMessage(++lastId, name, kPassword));
                Read();
            });
        });
    }

    bool Made() const { return made; }

    void Close() {
        beast::error_code ignored;
        socket.next_layer().close(ignored);
    }

private:
    void Send(std::string message) {
        unsent.push_back(std::move(message));
        if (unsent.size() == 1) Write();
    }

    void Write() {
        socket.async_write(asio::buffer(unsent.front()),
                           [this, self = shared_from_this()](beast::error_code error, size_t) {
                               if (error) return;
                               unsent.erase(unsent.begin());
                               if (!unsent.empty()) Write();
                           });
    }

    void Hammer() {
        while (open < kOpenPerHostile) {
            ++open;
            Send(SignInMessage(++lastId, name, "wrong password"));
        }
    }

    void Read() {
        socket.async_read(buffer, [this, self = shared_from_this()](beast::error_code error, size_t) {
            if (error) return;
            const Json reply = Json::Parse(beast::buffers_to_string(buffer.data())).value_or(Json());
            buffer.clear();
            if (!made) {
                made = !reply.Has("error");
                if (!made) Send(SignInMessage(++lastId, name, kPassword));
            } else {
                --open;
                tally.Add(reply["error"]["message"].AsText("signed in"));
            }
            if (made && hammering) Hammer();
            Read();
        });
    }

    beast::websocket::stream<Tcp::socket, false> socket;
    beast::flat_buffer buffer;
    std::vector<std::string> unsent;
    Tally& tally;
    std::atomic<bool>& hammering;
    const std::string name;
    int lastId = 0;
    int open = 0;
    bool made = false;
};

struct SignInTime {
    double ms = 0;
    int tries = 0;
};

/// A real player's sign-in on a connection of its own: connect, greet, sign in, trying again while refused.
SignInTime PlayerSignsIn(const Tcp::endpoint& server) {
    asio::io_context context;
    beast::websocket::stream<Tcp::socket, false> socket(context);
    const Steady::time_point start = Steady::now();
    socket.next_layer().open(Tcp::v4());
    socket.next_layer().bind({asio::ip::make_address("127.0.0.2"), 0});
    socket.next_layer().connect(server);
    socket.handshake("localhost", backend::kSocketPath);
    socket.write(asio::buffer(Json::Object({{"id", 1}, {"op", "hello"}, {"protocol", 1}}).Dump()));
    beast::flat_buffer buffer;
    socket.read(buffer);
    for (int tries = 1;; ++tries) {
        buffer.clear();
        socket.write(asio::buffer(SignInMessage(tries + 1, "player", kPassword)));
        socket.read(buffer);
        const Json reply = Json::Parse(beast::buffers_to_string(buffer.data())).value_or(Json());
        if (!reply.Has("error")) {
            const double ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
            socket.close(beast::websocket::close_code::normal);
            return {ms, tries};
        }
        if (tries > 1000) throw std::runtime_error("the player never got in: " + reply.Dump());
    }
}

std::vector<SignInTime> PlayerSignsInRepeatedly(const Tcp::endpoint& server, int times) {
    std::vector<SignInTime> found;
    for (int i = 0; i < times; ++i) {
        found.push_back(PlayerSignsIn(server));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return found;
}

double Median(std::vector<SignInTime> times) {
    std::ranges::sort(times, {}, &SignInTime::ms);
    return times[times.size() / 2].ms;
}

double Worst(const std::vector<SignInTime>& times) {
    return std::ranges::max(times, {}, &SignInTime::ms).ms;
}

int MostTries(const std::vector<SignInTime>& times) {
    return std::ranges::max(times, {}, &SignInTime::tries).tries;
}

}  // namespace

int main(int argc, char** argv) {
    const int hostiles = argc > 1 ? std::stoi(argv[1]) : 100;
    const double seconds = argc > 2 ? std::stod(argv[2]) : 20;

    rlimit descriptors{};
    getrlimit(RLIMIT_NOFILE, &descriptors);
    descriptors.rlim_cur = descriptors.rlim_max;
    setrlimit(RLIMIT_NOFILE, &descriptors);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorlane-storm-" + SecureRandom::Hex(4));
    {
        backend::Service service({.folder = folder});
        const backend::Server server(service, {.patience = std::chrono::seconds(2)});
        const std::string url = server.Url();
        const Tcp::endpoint address(asio::ip::make_address("127.0.0.1"),
                                    static_cast<uint16_t>(std::stoi(url.substr(url.rfind(':') + 1))));

        PlayerSignsIn(address);  // makes the account
        const std::vector<SignInTime> quiet = PlayerSignsInRepeatedly(address, 5);

        asio::io_context context;
        Tally tally;
        std::atomic<bool> hammering = true;
        std::vector<std::shared_ptr<Hostile>> connections;
        for (int i = 0; i < hostiles; ++i) {
            connections.push_back(std::make_shared<Hostile>(context, tally, hammering, i));
            connections.back()->Start(address);
        }
        std::thread hostileThread([&] { context.run(); });
        std::this_thread::sleep_for(std::chrono::seconds(2));

        const Steady::time_point stormStart = Steady::now();
        std::vector<SignInTime> stormy;
        while (std::chrono::duration<double>(Steady::now() - stormStart).count() < seconds ||
               stormy.size() < kPlayerSignIns) {
            stormy.push_back(PlayerSignsIn(address));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        const double stormSeconds = std::chrono::duration<double>(Steady::now() - stormStart).count();
        hammering = false;
        asio::post(context, [&] {
            for (const auto& connection : connections) connection->Close();
        });
        hostileThread.join();

        const long made = std::ranges::count_if(connections, &Hostile::Made);
        std::printf("%d hostile connections (%ld with their accounts made), %.0f s of wrong passwords\n", hostiles,
                    made, stormSeconds);
        {
            const std::lock_guard lock(tally.mutex);
            for (const auto& [kind, count] : tally.replies) {
                std::printf("  %-28s %8ld replies, %8.0f a second\n", kind.c_str(), count, count / stormSeconds);
            }
        }
        std::printf("player's sign-in, quiet:  median %7.1f ms   worst %7.1f ms   (%zu sign-ins, most tries %d)\n",
                    Median(quiet), Worst(quiet), quiet.size(), MostTries(quiet));
        std::printf("player's sign-in, storm:  median %7.1f ms   worst %7.1f ms   (%zu sign-ins, most tries %d)\n",
                    Median(stormy), Worst(stormy), stormy.size(), MostTries(stormy));
        std::printf("storm / quiet:            median %7.2f      worst %7.2f\n", Median(stormy) / Median(quiet),
                    Worst(stormy) / Worst(quiet));
        std::fflush(stdout);
        // Taking the server down waits for every hostile connection to be closed on its side, which can take long
        // after a storm; the figures are out, so the program ends here.
        std::filesystem::remove_all(folder);
        std::_Exit(EXIT_SUCCESS);
    }
    std::filesystem::remove_all(folder);
}
