#pragma once

#include <boost/asio/compose.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <cstddef>
#include <utility>

namespace vorlane::backend {

/// A stream that reads from the one below it as much as has arrived, up to `kReadAheadBytes`, and hands it out as
/// asked. The WebSocket layer asks for a frame's header and then for its payload, and a device sends its save in
/// frames of 4 KB: read each as asked, a 50 KB upload took some twenty reads of the socket, each a call into the
/// kernel and a turn of the reactor, where reading what has arrived takes a few. The first read after
/// `LetGoIfEmpty`, which waits for a device's next message, goes straight to where it was asked, so that an idle
/// connection holds no room of its own; the reads after it read ahead, until the room is let go again.
template <class Next>
class ReadAhead {
public:
    using next_layer_type = Next;
    using executor_type = typename Next::executor_type;

    static constexpr size_t kReadAheadBytes = 16 << 10;

    template <class... Arguments>
    explicit ReadAhead(Arguments&&... arguments) : next(std::forward<Arguments>(arguments)...) {}

    Next& next_layer() noexcept { return next; }
    const Next& next_layer() const noexcept { return next; }
    executor_type get_executor() noexcept { return next.get_executor(); }

    /// Gives back the room of what was read ahead, once all of it was handed out: the next read waits for the
    /// peer without it.
    void LetGoIfEmpty() {
        if (ahead.size() != 0) return;
        if (ahead.capacity() > 0) ahead.shrink_to_fit();
        idle = true;
    }

    /// What was read and not yet handed out.
    size_t Held() const { return ahead.size(); }

    template <class Buffers, class Token>
    auto async_read_some(const Buffers& buffers, Token&& token) {
        return boost::asio::async_compose<Token, void(boost::beast::error_code, size_t)>(
            ReadOp<Buffers>{*this, buffers}, token, next);
    }

    template <class Buffers, class Token>
    auto async_write_some(const Buffers& buffers, Token&& token) {
        return next.async_write_some(buffers, std::forward<Token>(token));
    }

private:
    template <class Buffers>
    struct ReadOp {
        ReadAhead& stream;
        Buffers buffers;
        enum class Step { Start, Direct, Read, Handed } step = Step::Start;

        template <class Self>
        void operator()(Self& self, boost::beast::error_code error = {}, size_t read = 0) {
            switch (step) {
                case Step::Start:
                    if (boost::asio::buffer_size(buffers) == 0) {
                        step = Step::Handed;
                        return boost::asio::post(stream.next.get_executor(), std::move(self));
                    }
                    if (stream.ahead.size() > 0) {
                        // Handed out later, never within the call that asked for it.
                        step = Step::Handed;
                        return boost::asio::post(stream.next.get_executor(), std::move(self));
                    }
                    if (std::exchange(stream.idle, false)) {
                        step = Step::Direct;
                        return stream.next.async_read_some(buffers, std::move(self));
                    }
                    step = Step::Read;
                    return stream.next.async_read_some(stream.ahead.prepare(kReadAheadBytes), std::move(self));
                case Step::Direct: return self.complete(error, read);
                case Step::Read:
                    stream.ahead.commit(read);
                    if (stream.ahead.size() == 0) return self.complete(error, 0);
                    break;
                case Step::Handed: break;
            }
            const size_t copied = boost::asio::buffer_copy(buffers, stream.ahead.data());
            stream.ahead.consume(copied);
            self.complete({}, copied);
        }
    };

    Next next;
    boost::beast::flat_buffer ahead;
    bool idle = true;
};

// The WebSocket's closing handshake ends the stream below.
template <class Next>
void teardown(boost::beast::role_type role, ReadAhead<Next>& stream, boost::beast::error_code& error) {
    using boost::beast::websocket::teardown;
    teardown(role, stream.next_layer(), error);
}

template <class Next, class Handler>
void async_teardown(boost::beast::role_type role, ReadAhead<Next>& stream, Handler&& handler) {
    using boost::beast::websocket::async_teardown;
    async_teardown(role, stream.next_layer(), std::forward<Handler>(handler));
}

}  // namespace vorlane::backend
