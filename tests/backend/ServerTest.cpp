#include "backend/net/Server.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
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

}  // namespace
}  // namespace vorlane::backend
