/*
 * Keeps a WebSocket to the server, plain or over TLS, on a thread of its own. The steps run in a
 * chain, each started when the one before completes: Resolve, connect, Secure, Upgrade, then Read
 * over and over. Send may be called from another thread, as it only posts the message to the
 * socket's thread, where `unsent` queues it for Write. Any error is thrown out of its handler and
 * ends in Run, which closes the inbox with the reason.
 */
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <optional>
#include <thread>

#include "backend/Endpoint.h"
#include "platform/cloud/CloudLink.h"

namespace vorlane {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;
using Error = beast::error_code;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

constexpr auto kOpenTimeout = std::chrono::seconds(5);
/// The server is pinged after half of this, and given up when it stays silent for the other half.
constexpr auto kSilenceTimeout = std::chrono::seconds(30);
// A longer message from the server fails the read and so ends the link.
constexpr size_t kMaxMessageBytes = 4 * backend::kMaxRequestBytes;

/// A WebSocket with a thread of its own, on which all its state is touched.
template <class Stream>
class SocketLink final : public CloudLink {
public:
    SocketLink(ServerAddress server, std::string trustedCertificate)
        : server(std::move(server)), trustedCertificate(std::move(trustedCertificate)) {
        // Started in the constructor's body, when every member that Run uses has been built.
        thread = std::thread([this] { Run(); });
    }

    ~SocketLink() override {
        // The thread must have left the context before the members go. Messages still unsent are
        // dropped.
        context.stop();
        thread.join();
    }

    void Send(std::string message) override {
        asio::post(context, [this, message = std::move(message)]() mutable {
            unsent.push_back(std::move(message));
            // A message stays in the queue while it is written, so a size of 1 means that no write
            // is under way. A second message makes it 2 and waits for the first one's completion.
            // Before `open` is set, messages only gather.
            if (open && unsent.size() == 1) Write();
        });
    }

private:
    static constexpr bool kSecure = std::is_same_v<Stream, TlsStream>;

    void Run() {
        try {
            MakeSocket();
            Resolve();
            // Handlers run inside this call, so what they throw lands in the catch below. A stop
            // from the destructor makes it return normally, and the inbox is not closed.
            context.run();
        } catch (const std::exception& failure) {
            inbox->Close(failure.what());
        }
    }

    /// A completion that goes on with `next`. An error is thrown, to end the link in Run.
    static std::function<void(Error)> Then(std::function<void()> next) {
        return [next = std::move(next)](Error error) {
            if (error) throw beast::system_error(error);
            next();
        };
    }

    void MakeSocket() {
        if constexpr (kSecure) {
            // Set up on the link's thread, so that an unreadable certificate file closes the inbox
            // like any other failure.
            tls.emplace(asio::ssl::context::tls_client);
            SSL_CTX_set_min_proto_version(tls->native_handle(), TLS1_2_VERSION);
            if (trustedCertificate.empty()) {
                tls->set_default_verify_paths();
            } else {
                tls->load_verify_file(trustedCertificate);
            }
            tls->set_verify_mode(asio::ssl::verify_peer);
            // A valid certificate is not enough: it must also be made out to this host.
            tls->set_verify_callback(asio::ssl::host_name_verification(server.host));
            socket.emplace(context, *tls);
            // Tells the server which host is meant, so that one serving several names can pick the
            // right certificate.
            SSL_set_tlsext_host_name(socket->next_layer().native_handle(), server.host.c_str());
        } else {
            socket.emplace(context);
        }
    }

    void Resolve() {
        resolver.async_resolve(server.host, server.port, [this](Error error, const Tcp::resolver::results_type& found) {
            if (error) throw beast::system_error(error);
            // The five seconds begin after the name lookup and cover connecting and the TLS
            // handshake together.
            beast::get_lowest_layer(*socket).expires_after(kOpenTimeout);
            beast::get_lowest_layer(*socket).async_connect(
                found, [next = Then([this] { Secure(); })](Error error, const Tcp::endpoint&) { next(error); });
        });
    }

    void Secure() {
        // Small messages go out at once instead of being held back to be joined with later ones.
        beast::get_lowest_layer(*socket).socket().set_option(Tcp::no_delay(true));
        if constexpr (kSecure) {
            socket->next_layer().async_handshake(asio::ssl::stream_base::client, Then([this] { Upgrade(); }));
        } else {
            Upgrade();
        }
    }

    void Upgrade() {
        // From here the WebSocket's own timeouts apply, and the stream's timer must not run beside
        // them.
        beast::get_lowest_layer(*socket).expires_never();
        socket->set_option(websocket::stream_base::timeout{kOpenTimeout, kSilenceTimeout, true});
        socket->read_message_max(kMaxMessageBytes);
        socket->async_handshake(server.Authority(), backend::kSocketPath, Then([this] {
                                    open = true;
                                    // Messages sent before the handshake was done have started no
                                    // write, so the first is started here.
                                    if (!unsent.empty()) Write();
                                    Read();
                                }));
    }

    void Read() {
        socket->async_read(buffer, [this](Error error, size_t) {
            if (error) throw beast::system_error(error);
            inbox->Add(beast::buffers_to_string(buffer.data()));
            // The next read appends to the buffer, so without this each message would begin with
            // the ones before it.
            buffer.clear();
            Read();
        });
    }

    void Write() {
        // The text is not copied and must stay in place until completion; adding to the end of a
        // deque does not move its other elements.
        socket->async_write(asio::buffer(unsent.front()), [this](Error error, size_t) {
            if (error) throw beast::system_error(error);
            unsent.pop_front();
            if (!unsent.empty()) Write();
        });
    }

    const ServerAddress server;
    const std::string trustedCertificate;

    // Operations that are still pending die with the context and refer to these, so they come before it.
    beast::flat_buffer buffer;
    // Once `open` is set, the front entry is the one being written.
    std::deque<std::string> unsent;
    std::optional<asio::ssl::context> tls;

    asio::io_context context;
    // The resolver and the socket are built on the context, so they come after it and are
    // destroyed before it.
    Tcp::resolver resolver{context};
    std::optional<websocket::stream<Stream, false>> socket;
    bool open = false;
    std::thread thread;
};

}  // namespace

std::unique_ptr<CloudLink> OpenSocketLink(const ServerAddress& server, const std::string& trustedCertificate) {
    // The choice is made once, here: the two kinds of stream are separate classes behind
    // CloudLink.
    if (server.secure) return std::make_unique<SocketLink<TlsStream>>(server, trustedCertificate);
    return std::make_unique<SocketLink<beast::tcp_stream>>(server, trustedCertificate);
}

}  // namespace vorlane
