#include "backend/net/Server.h"

#include <sys/resource.h>
#include <unistd.h>

#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <cerrno>
#include <deque>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "backend/Endpoint.h"
#include "backend/net/ReadAhead.h"

namespace vorlane::backend {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using Tcp = asio::ip::tcp;
using Error = beast::error_code;
using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

/// A socket is not read while this many of its requests, or this many bytes of them, wait for the backend.
constexpr size_t kMaxOpenRequests = 32;
constexpr size_t kMaxOpenRequestBytes = kMaxRequestBytes;
/// A peer that leaves this much unread is dropped.
constexpr size_t kMaxUnsentBytes = 4 * kMaxRequestBytes;
/// What the kernel holds of a socket that is not read. Left to itself it lets each buffer grow to megabytes, and a
/// few thousand devices that send faster than the backend takes their requests then fill the memory that all of the
/// machine's connections draw on: the kernel begins to drop packets, the database connection's among them, and the
/// node takes a tenth of what it otherwise would until the devices stop. A larger request still comes, a window at a
/// time.
constexpr int kSocketReceiveBytes = 128 << 10;
/// A device that reads lists is sent what waits for it in one list of at most this much, unless one message is larger.
constexpr size_t kMaxListBytes = 1 << 20;
/// Read buffers that grew beyond this are given back, so that an idle connection stays small.
constexpr size_t kKeptBufferBytes = 4096;
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);
/// How often the threads time how late they run what is due.
constexpr auto kPulse = std::chrono::milliseconds(20);
/// The threads are behind when they run a timer this late while the backend holds at least this many requests:
/// a device's message then waits about as long to be read, and its answer to be sent, beside its wait for the backend.
constexpr auto kBehindLag = std::chrono::milliseconds(100);
constexpr size_t kLeastOpenWhenBehind = 256;

class Connection;

/// What the connections of one server share.
class Host {
public:
    Host(Endpoint& endpoint, std::chrono::milliseconds patience, size_t mostOpen)
        : endpoint(endpoint), patience(patience), mostOpen(mostOpen) {}

    /// Returns false once the server is closing.
    bool Add(const std::shared_ptr<Connection>& connection) {
        const std::lock_guard lock(mutex);
        if (!closing) connections[connection.get()] = connection;
        return !closing;
    }

    void Remove(Connection* connection) {
        const std::lock_guard lock(mutex);
        connections.erase(connection);
    }

    void CloseAll();

    /// Takes a place for a request of `connection`, or, where the backend holds too many already, keeps the
    /// connection to be told when one is free: false then.
    bool Admit(const std::shared_ptr<Connection>& connection) {
        const std::lock_guard lock(mutex);
        // A closing server holds nothing more: the connection is about to close too.
        if (closing) return false;
        if (open < mostOpen) {
            ++open;
            return true;
        }
        waiting.push_back(connection);
        return false;
    }

    /// A request was answered: its place goes to the connection that has waited longest.
    void Release();

    /// The requests that wait for the backend.
    size_t Open() {
        const std::lock_guard lock(mutex);
        return open;
    }

    Endpoint& endpoint;
    const std::chrono::milliseconds patience;

private:
    /// The requests that wait for the backend, and how many may.
    size_t open = 0;
    const size_t mostOpen;
    /// Held here, since nothing else holds a connection that neither reads nor waits for an answer.
    std::deque<std::shared_ptr<Connection>> waiting;
    std::mutex mutex;
    std::unordered_map<Connection*, std::weak_ptr<Connection>> connections;
    bool closing = false;
};

/// An accepted socket. All its state is touched on its strand only.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Host& host, const asio::any_io_executor& strand)
        : host(host), strand(asio::prefer(strand, asio::execution::outstanding_work.tracked)) {}
    virtual ~Connection() { host.Remove(this); }

    /// Runs `work` on the strand, from any thread.
    void Post(std::function<void()> work) {
        asio::post(strand, [self = shared_from_this(), work = std::move(work)] { work(); });
    }

    virtual void Close() = 0;
    /// There is room again for a request of this connection, which waited for it: only a device's socket does.
    virtual void Resume() {}

protected:
    using Completion = std::function<void(Error, size_t)>;

    /// Every operation completes through this one type, which keeps the templates' instances few.
    Completion Then(std::function<void(Error)> next) {
        return [self = shared_from_this(), next = std::move(next)](Error error, size_t) { next(error); };
    }

    Host& host;

private:
    /// Counts as work, so the server's threads outlive every connection that the backend still holds.
    asio::any_io_executor strand;
};

void Host::Release() {
    std::shared_ptr<Connection> next;
    {
        const std::lock_guard lock(mutex);
        --open;
        if (!waiting.empty()) {
            next = std::move(waiting.front());
            waiting.pop_front();
            ++open;
        }
    }
    if (next) next->Post([target = next.get()] { target->Resume(); });
}

void Host::CloseAll() {
    std::vector<std::shared_ptr<Connection>> open;
    // Let go of outside the lock: a connection's end releases its places.
    std::deque<std::shared_ptr<Connection>> waited;
    {
        const std::lock_guard lock(mutex);
        closing = true;
        waited.swap(waiting);
        for (const auto& [key, connection] : connections) open.push_back(connection.lock());
    }
    for (const auto& connection : open) {
        if (connection) connection->Post([target = connection.get()] { target->Close(); });
    }
}

/// A device's WebSocket: messages go to the endpoint, replies and events come back.
template <class Stream>
class SocketConnection final : public Connection, public Peer {
public:
    SocketConnection(Host& host, Stream&& stream) : Connection(host, stream.get_executor()), socket(std::move(stream)) {
        Error error;
        const Tcp::endpoint remote = beast::get_lowest_layer(socket).socket().remote_endpoint(error);
        if (!error) address = remote.address().to_string();
    }

    ~SocketConnection() override {
        // Requests that the backend never answered, as when it ended first.
        for (size_t unanswered = openRequests.size(); unanswered > 0; --unanswered) host.Release();
    }

    std::string Address() const override { return address; }

    void Accept(const http::request<http::string_body>& upgrade) {
        beast::get_lowest_layer(socket).expires_never();
        socket.set_option(websocket::stream_base::timeout{host.patience, host.patience, true});
        socket.read_message_max(kMaxRequestBytes);
        socket.auto_fragment(false);
        socket.async_accept(upgrade, [this, self = shared_from_this()](Error error) { error ? Close() : Read(); });
    }

    void Reply(std::string text) override {
        Post([this, text = std::move(text)]() mutable {
            openRequests.pop_front();
            host.Release();
            Enqueue(std::move(text));
            Read();
        });
    }

    void Notify(std::string text) override {
        Post([this, text = std::move(text)]() mutable { Enqueue(std::move(text)); });
    }

    void Send(std::vector<Outgoing> messages) override {
        Post([this, messages = std::move(messages)]() mutable {
            bool replied = false;
            for (Outgoing& message : messages) {
                if (message.isReply) openRequests.pop_front(), host.Release(), replied = true;
                Enqueue(std::move(message.text));
            }
            if (replied) Read();
        });
    }

    void TakeLists() override {
        Post([this] { takesLists = true; });
    }

    void Drop() override {
        Post([this] { Close(); });
    }

    void Close() override {
        if (std::exchange(closed, true)) return;
        // The idle timer would otherwise hold the server's threads until it fires.
        socket.set_option(
            websocket::stream_base::timeout{websocket::stream_base::none(), websocket::stream_base::none(), false});
        beast::get_lowest_layer(socket).close();
        host.endpoint.Disconnect(AsPeer());
    }

private:
    std::shared_ptr<Peer> AsPeer() { return {shared_from_this(), this}; }

    bool BackendIsBehind() const {
        return openRequests.size() >= kMaxOpenRequests ||
               std::accumulate(openRequests.begin(), openRequests.end(), size_t{0}) >= kMaxOpenRequestBytes;
    }

    void Resume() override {
        waitingForRoom = false;
        if (closed) {
            host.Release();
            return;
        }
        SubmitRead();
        Read();
    }

    void Read() {
        if (closed || reading || waitingForRoom || BackendIsBehind()) return;
        reading = true;
        socket.async_read(buffer, Then([this](Error error) { OnMessage(error); }));
    }

    void OnMessage(Error error) {
        reading = false;
        if (error || closed) return Close();
        // A device sends one request at a time: what was read ahead is all in the message, and the room goes back
        // before the message waits for the backend.
        socket.next_layer().LetGoIfEmpty();
        // An upload that a busy backend refuses is answered here, as it is read: it takes no place, so it waits for
        // none, and its text is neither copied nor decoded.
        const auto read = buffer.cdata();
        if (std::optional<std::string> refusal =
                host.endpoint.RefusalAtOnce(std::string_view(static_cast<const char*>(read.data()), read.size()))) {
            ClearBuffer();
            Enqueue(std::move(*refusal));
            return Read();
        }
        // The message waits here, and the socket is not read meanwhile, until the backend has room for it.
        if (!host.Admit(shared_from_this())) {
            waitingForRoom = true;
            return;
        }
        SubmitRead();
        Read();
    }

    /// Gives the backend the message that was read, which holds a place of the host's.
    void SubmitRead() {
        openRequests.push_back(buffer.size());
        host.endpoint.Submit(AsPeer(), beast::buffers_to_string(buffer.data()));
        ClearBuffer();
    }

    void ClearBuffer() {
        buffer.clear();
        if (buffer.capacity() > kKeptBufferBytes) buffer.shrink_to_fit();
    }

    void Enqueue(std::string text) {
        if (closed) return;
        if (unsentBytes > kMaxUnsentBytes) return Close();
        unsentBytes += text.size();
        unsent.push_back(std::move(text));
        if (!writing) Write();
    }

    /// Writes the first message that waits, or, to a device that reads lists, as many as fit in one list.
    void Write() {
        size_t count = 1;
        size_t bytes = unsent.front().size();
        while (takesLists && count < unsent.size() && bytes + unsent[count].size() + count + 2 <= kMaxListBytes) {
            bytes += unsent[count++].size();
        }
        if (count == 1) {
            sending = std::move(unsent.front());
        } else {
            sending.clear();
            sending.reserve(bytes + count + 1);
            for (size_t i = 0; i < count; ++i) sending.append(1, i == 0 ? '[' : ',').append(unsent[i]);
            sending.push_back(']');
        }
        unsent.erase(unsent.begin(), unsent.begin() + static_cast<std::ptrdiff_t>(count));
        writing = true;
        socket.async_write(asio::const_buffer(asio::buffer(sending)), Then([this, bytes](Error error) {
                               writing = false;
                               if (error) return Close();
                               unsentBytes -= bytes;
                               if (!unsent.empty()) Write();
                           }));
    }

    websocket::stream<ReadAhead<Stream>, false> socket;
    std::string address;
    beast::flat_buffer buffer;
    std::deque<size_t> openRequests;  ///< Their sizes.
    std::deque<std::string> unsent;
    /// What is being written, and whether a write is under way.
    std::string sending;
    bool writing = false;
    size_t unsentBytes = 0;
    bool takesLists = false;
    bool reading = false;
    bool closed = false;
    /// Whether the message that was read waits for a place.
    bool waitingForRoom = false;
};

/// A connection that speaks HTTP, until it ends or becomes a WebSocket.
template <class Stream>
class WebConnection final : public Connection {
public:
    WebConnection(Host& host, Stream&& accepted)
        : Connection(host, accepted.get_executor()), stream(std::move(accepted)) {}

    void Start() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            StartTimeLimit();
            stream->async_handshake(asio::ssl::stream_base::server, [this, self = shared_from_this()](Error error) {
                if (!error) Read();
            });
        } else {
            Read();
        }
    }

    void Close() override {
        if (stream) beast::get_lowest_layer(*stream).close();
    }

private:
    void StartTimeLimit() { beast::get_lowest_layer(*stream).expires_after(host.patience); }

    void Read() {
        parser.emplace();
        parser->body_limit(kMaxRequestBytes);
        StartTimeLimit();
        http::async_read(*stream, buffer, *parser,
                         Then([this](Error error) { error ? OnBadRequest(error) : OnRequest(); }));
    }

    void OnBadRequest(Error error) {
        const bool peerIsGone = error == http::error::end_of_stream || error == http::error::partial_message ||
                                error.category() != make_error_code(http::error::end_of_stream).category();
        if (peerIsGone) return;

        const bool tooLarge = error == http::error::body_limit || error == http::error::header_limit;
        Write(tooLarge ? WebResponse{413, {}, "request too large\n"} : WebResponse{400, {}, "malformed request\n"},
              false);
    }

    void OnRequest() {
        auto request = parser->release();
        if (websocket::is_upgrade(request) && request.target() == kSocketPath) {
            const auto socket = std::make_shared<SocketConnection<Stream>>(host, std::move(*stream));
            stream.reset();
            if (host.Add(socket)) socket->Accept(request);
            return;
        }

        Error error;
        const Tcp::endpoint remote = beast::get_lowest_layer(*stream).socket().remote_endpoint(error);
        host.endpoint.Serve({.method = std::string(request.method_string()),
                             .target = std::string(request.target()),
                             .authorization = std::string(request[http::field::authorization]),
                             .body = std::move(request.body()),
                             .cookie = std::string(request[http::field::cookie]),
                             .origin = std::string(request[http::field::origin]),
                             .host = std::string(request[http::field::host]),
                             .csrfToken = std::string(request["X-CSRF-Token"]),
                             .address = error ? std::string() : remote.address().to_string()},
                            [this, self = shared_from_this(), keepAlive = request.keep_alive()](WebResponse answer) {
                                Post([this, answer = std::move(answer), keepAlive] { Write(answer, keepAlive); });
                            });
    }

    void Write(const WebResponse& answer, bool keepAlive) {
        response = {};
        response.result(static_cast<unsigned>(answer.status));
        for (const auto& [name, value] : answer.headers) response.set(name, value);
        response.keep_alive(keepAlive);
        response.body() = answer.body;
        // The answer to HEAD names the length of the body that it leaves out.
        if (!response.has_content_length()) response.prepare_payload();

        StartTimeLimit();
        http::async_write(*stream, response, Then([this, keepAlive](Error error) {
            if (!error && keepAlive) Read();
        }));
    }

    std::optional<Stream> stream;  ///< Empty once a WebSocket has taken it over.
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    http::response<http::string_body> response;
};

}  // namespace

namespace {

/// How much lower a thread of the transport asks for the cores than the backend's thread, where that bounds the
/// endpoint: at 5 the kernel gives the backend's thread about three times the time of either of them while they all
/// want it. Offered more uploads than it takes, a PostgreSQL node's backend thread waited for a core 38-41 % of the
/// time while these threads decoded requests far ahead of it, and took a fifth fewer.
constexpr int kGiveWayNiceness = 5;

/// Lowers the calling thread's priority alone, where the system lets it.
void GiveWay() {
    const auto self = static_cast<id_t>(gettid());
    errno = 0;
    const int niceness = getpriority(PRIO_PROCESS, self);
    if (errno == 0) setpriority(PRIO_PROCESS, self, niceness + kGiveWayNiceness);
}

}  // namespace

class Server::Listener {
public:
    Listener(Endpoint& endpoint, const ServerOptions& options)
        : host(endpoint, options.patience, options.mostOpenRequests) {
        if (!options.certificateFile.empty()) LoadCertificate(options);

        const Tcp::endpoint wanted(asio::ip::make_address(options.address), options.port);
        acceptor.open(wanted.protocol());
        acceptor.set_option(Tcp::acceptor::reuse_address(true));
        // Set before listening, so that each accepted socket has it from its first packet.
        acceptor.set_option(asio::socket_base::receive_buffer_size(kSocketReceiveBytes));
        acceptor.bind(wanted);
        acceptor.listen();
        bound = acceptor.local_endpoint();

        Accept();
        Pulse();
        const bool giveWay = endpoint.BoundByBackendThread();
        for (int i = 0; i < options.threads; ++i) {
            threads.emplace_back([this, giveWay] {
                if (giveWay) GiveWay();
                context.run();
            });
        }
    }

    ~Listener() {
        asio::post(acceptor.get_executor(), [this] {
            acceptor.close();
            pulse.cancel();
            host.CloseAll();
        });
        for (std::thread& thread : threads) thread.join();
    }

    std::string Url() const {
        const std::string address = bound.address().to_string();
        return (tls ? "https://" : "http://") + (bound.address().is_v6() ? "[" + address + "]" : address) + ":" +
               std::to_string(bound.port());
    }

private:
    void LoadCertificate(const ServerOptions& options) {
        tls.emplace(asio::ssl::context::tls_server);
        SSL_CTX_set_min_proto_version(tls->native_handle(), TLS1_2_VERSION);
        tls->use_certificate_chain_file(options.certificateFile);
        tls->use_private_key_file(options.keyFile, asio::ssl::context::pem);
    }

    void Accept() {
        if (!acceptor.is_open()) return;
        acceptor.async_accept(asio::any_io_executor(asio::make_strand(context)),
                              [this](Error error, Tcp::socket socket) {
                                  if (error) return AcceptLater();
                                  socket.set_option(Tcp::no_delay(true), error);
                                  if (tls) {
                                      Open(TlsStream(std::move(socket), *tls));
                                  } else {
                                      Open(PlainStream(std::move(socket)));
                                  }
                                  Accept();
                              });
    }

    /// Tells the backend whether the threads are behind, from how late they ran a timer that was due: as late as they
    /// read what the devices sent meanwhile.
    void Pulse() {
        pulse.expires_after(kPulse);
        pulse.async_wait([this](Error error) {
            if (error || !acceptor.is_open()) return;
            const bool isBehind =
                std::chrono::steady_clock::now() - pulse.expiry() >= kBehindLag && host.Open() >= kLeastOpenWhenBehind;
            if (isBehind != std::exchange(behind, isBehind)) host.endpoint.NoteTransportBehind(isBehind);
            Pulse();
        });
    }

    /// Out of descriptors, accepting again at once would only spin.
    void AcceptLater() {
        if (!acceptor.is_open()) return;
        retry.expires_after(kAcceptRetry);
        retry.async_wait([this](Error) { Accept(); });
    }

    template <class Stream>
    void Open(Stream stream) {
        const auto connection = std::make_shared<WebConnection<Stream>>(host, std::move(stream));
        if (host.Add(connection)) connection->Post([target = connection.get()] { target->Start(); });
    }

    Host host;
    std::optional<asio::ssl::context> tls;
    asio::io_context context;
    Tcp::acceptor acceptor{asio::make_strand(context)};
    asio::steady_timer retry{acceptor.get_executor()};
    asio::steady_timer pulse{acceptor.get_executor()};
    /// What the backend was told last; touched on the acceptor's strand only.
    bool behind = false;
    Tcp::endpoint bound;
    std::vector<std::thread> threads;
};

Server::Server(Endpoint& endpoint, const ServerOptions& options)
    : listener(std::make_unique<Listener>(endpoint, options)) {}

Server::~Server() = default;

std::string Server::Url() const {
    return listener->Url();
}

}  // namespace vorlane::backend
