#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::backend {

inline constexpr int kProtocolVersion = 1;
inline constexpr char kSocketPath[] = "/ws";
/// The largest request, over either transport.
inline constexpr size_t kMaxRequestBytes = 8 << 20;
/// What a device may write in one request, to one node or the children of one. A save, the largest thing that a
/// device stores, is a small part of it.
inline constexpr size_t kMaxNodeBytes = 2 << 20;

struct WebRequest {
    std::string method;
    std::string target;  ///< Path and query.
    std::string authorization;
    std::string body;
    std::string cookie;
    /// The site of the page that made the request, as a browser names it, and the host that it was sent to.
    std::string origin;
    std::string host;
    /// The `X-CSRF-Token` header: the console's session token, from a script.
    std::string csrfToken;
    /// Where the request comes from, which shares the sign-ins' threads with the others from there.
    std::string address;
};

struct WebResponse {
    int status = 200;
    std::map<std::string, std::string> headers;
    std::string body;
};

/// A message for a device: the answer to one of its requests, or an event of one of its listeners.
struct Outgoing {
    std::string text;
    bool isReply = false;
};

/// The way back to one connected device. Called on the backend's threads, so it must not block.
class Peer {
public:
    virtual ~Peer() = default;

    /// The one answer to a submitted message.
    virtual void Reply(std::string text) = 0;
    /// A change that one of the device's listeners follows.
    virtual void Notify(std::string text) = 0;
    /// What one commit has for the device, in order: a connection may pass it on in one go.
    virtual void Send(std::vector<Outgoing> messages) {
        for (Outgoing& message : messages) {
            if (message.isReply) {
                Reply(std::move(message.text));
            } else {
                Notify(std::move(message.text));
            }
        }
    }
    /// The device has said that it reads a list of messages as those messages one after another, so that what waits
    /// for it may go in one.
    virtual void TakeLists() {}
    /// The backend has given the connection up.
    virtual void Drop() = 0;
    /// Where the connection comes from, which shares what it may ask of the backend with the others from there. Empty
    /// inside the game.
    virtual std::string Address() const { return {}; }
};

/// The backend as a transport sees it. Any thread may call; none is made to wait.
class Endpoint {
public:
    virtual ~Endpoint() = default;

    virtual void Submit(std::shared_ptr<Peer> peer, std::string message) = 0;
    /// The answer to a message that the backend refuses as it arrives, without decoding or holding it, where it does:
    /// an upload while the backend is busy. A transport may ask before it gives the message a place, and send the
    /// answer itself in place of submitting it.
    virtual std::optional<std::string> RefusalAtOnce(std::string_view /*message*/) const { return std::nullopt; }
    /// Whether the transport's threads are behind while it holds many requests: the devices' messages then wait
    /// unread in their sockets, where the backend's own queue does not show them, and a busy backend refuses what it
    /// would refuse when behind itself.
    virtual void NoteTransportBehind(bool /*behind*/) {}
    /// Forgets the peer's listeners, after the messages that it has submitted.
    virtual void Disconnect(std::shared_ptr<Peer> peer) = 0;
    /// `done` runs on one of the backend's threads.
    virtual void Serve(WebRequest request, std::function<void(WebResponse)> done) = 0;
    /// Whether the backend's one thread is what bounds it once it is offered more than it takes, so that a
    /// transport's threads should give way to it for the cores: they would otherwise decode requests far ahead of it
    /// on the cores it needs.
    virtual bool BoundByBackendThread() const { return false; }
};

}  // namespace vorlane::backend
