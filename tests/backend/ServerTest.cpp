#include "backend/net/Server.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "backend/Service.h"
#include "base/Json.h"

namespace vorlane::backend {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;

/// A device's socket, read frame by frame.
class Socket {
public:
    explicit Socket(const std::string& url) {
        const std::string port = url.substr(url.rfind(':') + 1);
        asio::connect(socket.next_layer(), asio::ip::tcp::resolver(context).resolve("127.0.0.1", port));
        socket.handshake("127.0.0.1", kSocketPath);
    }

    void Send(const std::string& message) { socket.write(asio::buffer(message)); }
    /// Bytes as they go onto the connection, frames of the WebSocket or pieces of them.
    void SendBytes(std::string_view bytes) { asio::write(socket.next_layer(), asio::buffer(bytes)); }

    std::string Frame() {
        beast::flat_buffer buffer;
        socket.read(buffer);
        return beast::buffers_to_string(buffer.data());
    }

private:
    asio::io_context context;
    beast::websocket::stream<asio::ip::tcp::socket> socket{context};
};

// One write that three listeners of a device follow: the device hears the three events and the reply in their order.
// Told that it reads lists, the server sends what waits for it in one list; otherwise each message goes alone.
TEST(ServerTest, WhatWaitsForADeviceThatReadsListsGoesInOneList) {
    for (const bool lists : {true, false}) {
        Service service({});
        const Server server(service, {});
        Socket device(server.Url());
        device.Send(
            Json::Object({{"id", 1}, {"op", "hello"}, {"protocol", kProtocolVersion}, {"lists", lists}}).Dump());
        EXPECT_TRUE(Json::Parse(device.Frame()).value().Has("value"));
        for (const int listener : {2, 3, 4}) {
            const std::string path = "config/trio/" + std::to_string(listener);
            device.Send(
                Json::Object({{"id", listener}, {"op", "db.listen"}, {"listener", listener}, {"path", path}}).Dump());
            EXPECT_EQ(device.Frame(), R"({"id":)" + std::to_string(listener) + R"(,"value":null})");
        }
        service.OperatorSet("config/trio", Json::Parse(R"({"2":"a","3":"b","4":"c"})").value());

        std::vector<std::string> heard;
        bool listed = false;
        while (heard.size() < 3) {
            const Json frame = Json::Parse(device.Frame()).value();
            if (!frame.IsArray()) {
                heard.push_back(frame.Dump());
                continue;
            }
            listed = true;
            for (const Json& message : frame.Items()) heard.push_back(message.Dump());
        }
        EXPECT_EQ(listed, lists);
        EXPECT_EQ(heard, (std::vector<std::string>{R"({"listener":2,"value":"a"})", R"({"listener":3,"value":"b"})",
                                                   R"({"listener":4,"value":"c"})"}))
            << (lists ? "with lists" : "without");
    }
}

/// A text message as a device's frames of at most `frameBytes` each, masked by a key of zeros, which leaves the bytes
/// as they are.
std::string Frames(std::string_view message, size_t frameBytes) {
    std::string bytes;
    for (size_t at = 0; at == 0 || at < message.size(); at += frameBytes) {
        const std::string_view part = message.substr(at, frameBytes);
        const bool last = at + frameBytes >= message.size();
        bytes.push_back(static_cast<char>((last ? 0x80 : 0x00) | (at == 0 ? 0x1 : 0x0)));
        if (part.size() < 126) {
            bytes.push_back(static_cast<char>(0x80 | part.size()));
        } else if (part.size() <= 0xffff) {
            bytes.push_back(static_cast<char>(0x80 | 126));
            bytes.push_back(static_cast<char>(part.size() >> 8));
            bytes.push_back(static_cast<char>(part.size() & 0xff));
        } else {
            bytes.push_back(static_cast<char>(0x80 | 127));
            for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(part.size() >> shift));
        }
        bytes.append(4, '\0');
        bytes.append(part);
    }
    return bytes;
}

/// An endpoint that answers each message with the message itself.
class EchoEndpoint final : public Endpoint {
public:
    void Submit(std::shared_ptr<Peer> peer, std::string message) override { peer->Reply(std::move(message)); }
    void Disconnect(std::shared_ptr<Peer>) override {}
    void Serve(WebRequest, std::function<void(WebResponse)> done) override { done({}); }
};

// However a device's messages are cut into frames, and however their bytes arrive (several messages at once, a
// message in many small pieces, one far larger than what the server reads at once), each reaches the backend whole,
// once and in its order.
TEST(ServerTest, EachMessageReachesTheBackendWholeHoweverItsFramesAndBytesArrive) {
    EchoEndpoint endpoint;
    const Server server(endpoint, {});
    Socket device(server.Url());
    const auto text = [](char letter, size_t size) {
        std::string made = R"({"id":")";
        for (size_t at = 0; made.size() + 2 < size; ++at) made.push_back(static_cast<char>(letter + at % 23));
        return made + R"("})";
    };
    const std::vector<std::string> messages = {text('a', 200'000), text('b', 40),     text('c', 5'000),
                                               text('d', 50'000),  text('e', 70'000), text('f', 3)};
    // The first three at once, the first in frames of 4 KB as the game sends them; the fourth in one frame, a few
    // bytes at a time; the fifth in frames of 1 KB, its bytes in pieces that end mid-header; the last alone.
    device.SendBytes(Frames(messages[0], 4096) + Frames(messages[1], 4096) + Frames(messages[2], 1000));
    const std::string slow = Frames(messages[3], messages[3].size());
    for (size_t at = 0; at < slow.size(); at += 4'999) {
        device.SendBytes(std::string_view(slow).substr(at, 4'999));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string cut = Frames(messages[4], 1024);
    for (size_t at = 0; at < cut.size(); at += 1031) device.SendBytes(std::string_view(cut).substr(at, 1031));
    device.SendBytes(Frames(messages[5], 4096));
    for (const std::string& message : messages) {
        const std::string heard = device.Frame();
        ASSERT_EQ(heard.size(), message.size());
        EXPECT_EQ(heard, message);
    }
}

/// An endpoint that answers what it is given only when the test says so, and counts what waits for it.
class HeldEndpoint final : public Endpoint {
public:
    void Submit(std::shared_ptr<Peer> peer, std::string message) override {
        const Json read = Json::Parse(message).value();
        // Holds up the server's thread that hands it over, as a thread starved of the cores would be.
        if (read.Has("stall")) std::this_thread::sleep_for(std::chrono::milliseconds(read["stall"].AsInt()));
        const std::lock_guard lock(mutex);
        waiting.emplace_back(std::move(peer), read["id"].AsInt());
        most = std::max(most, waiting.size());
        arrived.notify_all();
    }
    void Disconnect(std::shared_ptr<Peer> peer) override {
        const std::lock_guard lock(mutex);
        std::erase_if(waiting, [&](const auto& request) { return request.first == peer; });
    }
    void Serve(WebRequest, std::function<void(WebResponse)> done) override { done({}); }
    /// Refuses, as it arrives, a message that asks to be.
    std::optional<std::string> RefusalAtOnce(std::string_view message) const override {
        const Json read = Json::Parse(message).value();
        if (!read["refuse"].AsBool()) return std::nullopt;
        return Json::Object({{"id", read["id"].AsInt()}, {"error", Json::Object({{"code", 15}})}}).Dump();
    }

    /// Answers the request that has waited longest, once at least `held` (one or more) wait: a test that answered each
    /// as it came could keep up with a server that reads slowly, and never see the backend full.
    bool AnswerNextOnceHolding(size_t held) {
        std::unique_lock lock(mutex);
        if (!arrived.wait_for(lock, std::chrono::seconds(30), [&] { return waiting.size() >= held; })) return false;
        const auto [peer, id] = std::move(waiting.front());
        waiting.pop_front();
        lock.unlock();
        peer->Reply(Json::Object({{"id", id}, {"value", nullptr}}).Dump());
        return true;
    }

    bool HoldsAtLeast(size_t held) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(30), [&] { return waiting.size() >= held; });
    }

    size_t Most() {
        const std::lock_guard lock(mutex);
        return most;
    }

    void NoteTransportBehind(bool behind) override {
        const std::lock_guard lock(mutex);
        told.push_back(behind);
        arrived.notify_all();
    }

    size_t TimesTold() {
        const std::lock_guard lock(mutex);
        return told.size();
    }

    /// Waits until the server has told the backend that its threads are behind, or that they are not, `behind`.
    bool ToldBehind(bool behind) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(30), [&] { return !told.empty() && told.back() == behind; });
    }

private:
    std::vector<bool> told;
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::pair<std::shared_ptr<Peer>, int64_t>> waiting;
    size_t most = 0;
};

/// An endpoint that notes the priority of the thread that hands it each request.
class NicenessEndpoint final : public Endpoint {
public:
    explicit NicenessEndpoint(bool boundByBackendThread) : bound(boundByBackendThread) {}

    void Submit(std::shared_ptr<Peer> peer, std::string message) override {
        const int niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        peer->Reply(Json::Object({{"id", Json::Parse(message).value()["id"].AsInt()}, {"value", niceness}}).Dump());
    }
    void Disconnect(std::shared_ptr<Peer>) override {}
    void Serve(WebRequest, std::function<void(WebResponse)> done) override { done({}); }
    bool BoundByBackendThread() const override { return bound; }

private:
    const bool bound;
};

// Where the backend's thread bounds the endpoint, the server's threads run at a lower priority than the process's,
// so that they do not decode requests on the cores that it needs; otherwise at the same. A service whose store
// waits for the disk at each commit, as SQLite's does, is not so bound.
TEST(ServerTest, ItsThreadsGiveWayToABackendThreadThatBoundsTheEndpoint) {
    const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    for (const bool bound : {true, false}) {
        NicenessEndpoint endpoint(bound);
        const Server server(endpoint, {});
        for (int request = 1; request <= 4; ++request) {
            Socket device(server.Url());
            device.Send(Json::Object({{"id", request}}).Dump());
            EXPECT_EQ(Json::Parse(device.Frame()).value()["value"].AsInt(), bound ? std::min(own + 5, 19) : own)
                << (bound ? "bound" : "not bound");
        }
    }
    EXPECT_FALSE(Service({}).BoundByBackendThread());
}

// Devices that send far more than the backend may hold at once: the server stops reading their sockets while it holds
// that many, and every request is answered once, in each device's order. A server that closes while devices wait for
// room ends.
TEST(ServerTest, RequestsBeyondWhatTheBackendHoldsWaitInTheSocketsAndAreAllAnswered) {
    constexpr int kDevices = 6;
    constexpr int kEach = 10;
    constexpr size_t kMostOpen = 4;
    HeldEndpoint endpoint;
    std::optional<Server> server(std::in_place, endpoint, ServerOptions{.mostOpenRequests = kMostOpen});
    std::vector<std::unique_ptr<Socket>> devices;
    for (int device = 0; device < kDevices; ++device) devices.push_back(std::make_unique<Socket>(server->Url()));
    for (const auto& device : devices) {
        for (int request = 1; request <= kEach; ++request) device->Send(Json::Object({{"id", request}}).Dump());
    }
    // Each answer waits until the server has filled the backend again, so that it is seen full however slowly it
    // reads, and that it never holds more.
    constexpr int kAll = kDevices * kEach;
    for (int answered = 0; answered < kAll; ++answered) {
        ASSERT_TRUE(endpoint.AnswerNextOnceHolding(std::min(kMostOpen, static_cast<size_t>(kAll - answered))))
            << answered << " answered, " << endpoint.Most() << " held at most";
    }
    for (const auto& device : devices) {
        for (int request = 1; request <= kEach; ++request) {
            EXPECT_EQ(Json::Parse(device->Frame()).value()["id"].AsInt(), request);
        }
    }
    EXPECT_EQ(endpoint.Most(), kMostOpen);

    for (const auto& device : devices) {
        for (int request = 1; request <= kEach; ++request) device->Send(Json::Object({{"id", request}}).Dump());
    }
    server.reset();
}

TEST(ServerTest, AMessageThatTheBackendRefusesAsItArrivesIsAnsweredAtOnceWhileTheBackendIsFull) {
    HeldEndpoint endpoint;
    std::optional<Server> server(std::in_place, endpoint, ServerOptions{.mostOpenRequests = 1});
    Socket first(server->Url());
    Socket second(server->Url());
    // The backend holds the first device's request, and has room for no other.
    first.Send(R"({"id":1})");
    ASSERT_TRUE(endpoint.HoldsAtLeast(1));
    first.Send(R"({"id":2})");
    second.Send(R"({"id":3,"refuse":true})");
    second.Send(R"({"id":4})");
    // The refusal took no place, and waited for none, while the requests after it wait for the one held.
    const Json refused = Json::Parse(second.Frame()).value();
    EXPECT_EQ(refused["id"].AsInt(), 3);
    EXPECT_EQ(refused["error"]["code"].AsInt(), 15);
    for (int answered = 0; answered < 3; ++answered) ASSERT_TRUE(endpoint.AnswerNextOnceHolding(1));
    EXPECT_EQ(Json::Parse(first.Frame()).value()["id"].AsInt(), 1);
    EXPECT_EQ(Json::Parse(first.Frame()).value()["id"].AsInt(), 2);
    EXPECT_EQ(Json::Parse(second.Frame()).value()["id"].AsInt(), 4);
    EXPECT_EQ(endpoint.Most(), 1U);
    server.reset();
}

// With both of its threads held up while the backend holds many requests, the server tells the backend that it is
// behind; once they run on time again and the requests are answered, that it is not. Held up with few requests held,
// it does not say so.
TEST(ServerTest, ItTellsTheBackendWhenItsThreadsAreBehindWithManyRequestsHeld) {
    HeldEndpoint endpoint;
    std::optional<Server> server(std::in_place, endpoint, ServerOptions{});
    std::vector<std::unique_ptr<Socket>> devices;
    for (int device = 0; device < 10; ++device) devices.push_back(std::make_unique<Socket>(server->Url()));
    const auto stallBothThreads = [&](int id) {
        for (const int device : {0, 1}) {
            devices[device]->Send(Json::Object({{"id", id}, {"stall", 400}}).Dump());
        }
    };
    stallBothThreads(1);
    ASSERT_TRUE(endpoint.HoldsAtLeast(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(endpoint.TimesTold(), 0U) << "told with two requests held";

    constexpr int kEach = 28;
    for (const auto& device : devices) {
        for (int request = 2; request <= kEach; ++request) device->Send(Json::Object({{"id", request}}).Dump());
    }
    constexpr size_t kHeld = 2 + 10 * (kEach - 1);
    ASSERT_TRUE(endpoint.HoldsAtLeast(kHeld));
    stallBothThreads(100);
    EXPECT_TRUE(endpoint.ToldBehind(true));
    for (size_t answered = 0; answered < kHeld + 2; ++answered) ASSERT_TRUE(endpoint.AnswerNextOnceHolding(1));
    EXPECT_TRUE(endpoint.ToldBehind(false));
    server.reset();
}

}  // namespace
}  // namespace vorlane::backend
