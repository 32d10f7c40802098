#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace vorlane::backend {

class Endpoint;

struct ServerOptions {
    std::string address = "127.0.0.1";
    uint16_t port = 0;  ///< 0 picks a free one.

    /// PEM files. With them the port speaks only TLS.
    std::string certificateFile;
    std::string keyFile;

    /// How long a peer may take over a handshake, a web request or its response, and how long a socket may stay
    /// silent although it was pinged.
    std::chrono::milliseconds patience = std::chrono::seconds(30);
    /// How many requests of all devices may wait for the backend, or for their answers to go, at once. Beyond them no
    /// socket is read, so that a flood waits in the devices' sockets rather than decoded in the server's memory.
    /// Counted with the answers that wait for the disk, so a bound much lower leaves a busy backend short of work.
    size_t mostOpenRequests = 8192;
    int threads = 2;
};

/// Carries an endpoint's traffic over HTTP and WebSocket, on threads of its own, for as long as it lives.
class Server {
public:
    /// Throws std::runtime_error when the address cannot be bound or the certificate not be used.
    Server(Endpoint& endpoint, const ServerOptions& options);
    /// Closes the port and every connection, and waits until the endpoint has let go of them.
    ~Server();

    /// The address for clients, as in "http://127.0.0.1:8080".
    std::string Url() const;

private:
    class Listener;

    std::unique_ptr<Listener> listener;
};

}  // namespace vorlane::backend
