#pragma once

// What the load programs share: devices that speak the wire protocol on loopback, a server in a process of its own,
// and the figures of a burst.

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "backend/Service.h"
#include "backend/net/Server.h"
#include "base/Format.h"
#include "base/Random.h"
#include "base/Strings.h"

namespace load {

using namespace vorlane;
namespace asio = boost::asio;
namespace beast = boost::beast;
using Tcp = asio::ip::tcp;
using Steady = std::chrono::steady_clock;

inline void Check(beast::error_code error) {
    if (error) throw beast::system_error(error);
}

inline double Ms(Steady::time_point from) {
    return std::chrono::duration<double, std::milli>(Steady::now() - from).count();
}

inline void Report(const char* name, std::vector<double> latencies) {
    std::ranges::sort(latencies);
    std::printf("%-12s %5zu   median %6.1f ms   99%% %6.1f ms   worst %6.1f ms\n", name, latencies.size(),
                latencies[latencies.size() / 2], latencies[latencies.size() * 99 / 100], latencies.back());
}

/// One connection, which lives until Close.
class Device : public std::enable_shared_from_this<Device> {
public:
    using OnReply = std::function<void(const Json& value)>;

    explicit Device(asio::io_context& context) : socket(context) {}

    /// Connects and signs in as a new guest.
    void Join(const Tcp::endpoint& server, std::function<void()> joined) {
        // As the game does: it reads what waits for it in one list.
        Ask(Json::Object({{"op", "hello"}, {"protocol", backend::kProtocolVersion}, {"lists", true}}), {});
        Ask(Json::Object({{"op", "auth.anonymous"}}), [this, joined](const Json& grant) {
            uid = grant["user"]["uid"].AsText();
            token = grant["token"].AsText();
            joined();
        });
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

    /// Any request; `done` gets the reply's value.
    void Send(Json message, OnReply done) { Ask(std::move(message), std::move(done)); }

    const std::string& Uid() const { return uid; }
    /// Where its handlers run, and where it is to be asked once its context runs on another thread.
    asio::any_io_executor Executor() { return socket.get_executor(); }

    void Close() {
        open = false;
        socket.next_layer().close();
    }

private:
    void Ask(Json message, OnReply done) {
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
            if (message.IsArray()) {
                for (const Json& item : message.Items()) Take(item);
            } else {
                Take(message);
            }
            if (open) Read();
        });
    }

    void Take(const Json& message) {
        if (message.Has("error")) throw std::runtime_error(message.Dump());
        if (!message.Has("id")) {
            if (notified) notified(message);
            return;
        }
        const auto request = waiting.extract(message["id"].AsInt());
        if (request && request.mapped()) request.mapped()(message["value"]);
    }

    beast::websocket::stream<Tcp::socket, false> socket;
    beast::flat_buffer buffer;
    std::deque<std::string> unsent;
    std::map<int, OnReply> waiting;
    std::string uid;

public:
    /// Every change that a listener of the device is told.
    std::function<void(const Json&)> notified;

private:
    std::string token;
    int lastId = 0;
    bool open = false;
};

/// The server, in a process of its own so that its memory can be told apart.
class ForkedServer {
public:
    /// `prepare` sets the new service up before it serves; `clock` is its clock, the device's when empty.
    explicit ForkedServer(std::function<void(backend::Service&)> prepare, std::function<int64_t()> clock = {})
        : prepare(std::move(prepare)), clock(std::move(clock)) {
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

    /// Processor seconds that each of its threads has used so far, by thread id: to the nanosecond where the kernel
    /// tells it so, else in its clock ticks.
    std::map<int, double> ThreadSeconds() const {
        std::map<int, double> seconds;
        for (const auto& task : std::filesystem::directory_iterator(Format("/proc/{0}/task", pid))) {
            const int thread = std::stoi(task.path().filename().string());
            if (std::ifstream schedule(task.path() / "schedstat"); schedule) {
                double nanoseconds = 0;
                if (schedule >> nanoseconds) {
                    seconds[thread] = nanoseconds / 1e9;
                    continue;
                }
            }
            std::ifstream stat(task.path() / "stat");
            const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
            // The fields after the name, which ends at the last parenthesis: the 14th and 15th are user and system.
            std::istringstream fields(text.substr(text.rfind(')') + 2));
            const std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
            if (field.size() < 13) continue;
            seconds[thread] = static_cast<double>(std::stoll(field[11]) + std::stoll(field[12])) /
                              static_cast<double>(sysconf(_SC_CLK_TCK));
        }
        return seconds;
    }

private:
    [[noreturn]] void Serve(int channel) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const auto resources = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../resources";
        backend::Service service({.folder = folder, .resources = resources, .clock = clock});
        prepare(service);
        const backend::Server server(service, {});
        port = static_cast<uint16_t>(std::stoi(server.Url().substr(server.Url().rfind(':') + 1)));
        if (write(channel, &port, sizeof port) != sizeof port) _exit(EXIT_FAILURE);
        while (true) pause();
    }

    std::function<void(backend::Service&)> prepare;
    std::function<int64_t()> clock;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorlane-load-" + SecureRandom::Hex(4));
    pid_t pid = 0;
    uint16_t port = 0;
};

inline Json Call(const std::string& name, Json data) {
    return Json::Object({{"op", "call"}, {"name", name}, {"data", std::move(data)}});
}

/// Runs the context until `count` reaches `target`.
inline void Await(asio::io_context& context, const int& count, int target) {
    while (count < target) context.run_one();
}

}  // namespace load
