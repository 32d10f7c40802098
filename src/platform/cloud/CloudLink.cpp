/*
 * Carries messages to a backend and collects what comes back in an inbox, from which the receiver
 * takes it in batches. The embedded link submits to an Endpoint in this process, whose replies,
 * notifications and drop reach the inbox through an InboxPeer. One mutex guards the waiting
 * delivery, and an atomic flag beside it lets an impatient look return without locking. Addresses
 * of shared servers are parsed and put together here too.
 */
#include "platform/cloud/CloudLink.h"

#include <charconv>
#include <utility>

#include "backend/Endpoint.h"

namespace vorlane {
namespace {

class InboxPeer final : public backend::Peer {
public:
    explicit InboxPeer(std::shared_ptr<CloudInbox> inbox) : inbox(std::move(inbox)) {}

    void Reply(std::string text) override { inbox->Add(std::move(text)); }
    void Notify(std::string text) override { inbox->Add(std::move(text)); }
    void Drop() override { inbox->Close("the backend's store failed"); }

private:
    // Shared with the link, so a peer that outlives the link still has an inbox to write to.
    std::shared_ptr<CloudInbox> inbox;
};

class EmbeddedLink final : public CloudLink {
public:
    explicit EmbeddedLink(backend::Endpoint& backend) : backend(backend) {}
    ~EmbeddedLink() override { backend.Disconnect(peer); }

    void Send(std::string message) override { backend.Submit(peer, std::move(message)); }

private:
    backend::Endpoint& backend;
    // `inbox` belongs to the base class and is therefore already built when this initializer uses
    // it.
    const std::shared_ptr<backend::Peer> peer = std::make_shared<InboxPeer>(inbox);
};

bool IsPort(std::string_view text) {
    // The 16-bit type makes the parse fail for 65536 and above; comparing `end` refuses trailing
    // text such as "80x".
    uint16_t port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc() && end == text.data() + text.size() && port != 0;
}

}  // namespace

void CloudInbox::Add(std::string message) {
    const std::lock_guard lock(mutex);
    waiting.messages.push_back(std::move(message));
    holds.store(true, std::memory_order_release);
    arrived.notify_one();
}

void CloudInbox::Close(std::string reason) {
    const std::lock_guard lock(mutex);
    // The first reason stands until Take carries it off; a later Close does not replace it.
    if (!waiting.closed) waiting.closed = std::move(reason);
    holds.store(true, std::memory_order_release);
    arrived.notify_one();
}

CloudInbox::Delivery CloudInbox::Take(std::chrono::milliseconds patience) {
    // What is added after this look is taken by the next, as it would be had it come just after the lock.
    if (patience.count() <= 0 && !holds.load(std::memory_order_acquire)) return {};
    std::unique_lock lock(mutex);
    if (patience.count() > 0) {
        // The condition is checked before sleeping and after each wake-up, so messages already
        // there are not waited for, and a closing without messages ends the wait too.
        arrived.wait_for(lock, patience, [this] { return !waiting.messages.empty() || waiting.closed; });
    }
    // Cleared under the same lock that empties `waiting`. Outside it, an Add in between could have
    // its flag wiped and its message overlooked by looks without patience.
    holds.store(false, std::memory_order_relaxed);
    return std::exchange(waiting, {});
}

std::optional<ServerAddress> ServerAddress::Parse(std::string_view url) {
    ServerAddress address;
    address.secure = url.starts_with("https://");
    if (!address.secure && !url.starts_with("http://")) return std::nullopt;

    std::string_view host = url.substr(url.find("//") + 2);
    if (host.ends_with('/')) host.remove_suffix(1);

    address.port = address.secure ? "443" : "80";
    // "[::1]" ends in a bracket, so its last colon is not taken for a port's, while "[::1]:8080"
    // splits into "[::1]" and "8080".
    if (const size_t colon = host.rfind(':'); colon != std::string_view::npos && !host.ends_with(']')) {
        address.port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    address.host = host;

    const bool valid = !host.empty() && host.find_first_of("/?#@[] ") == std::string_view::npos && IsPort(address.port);
    return valid ? std::optional(address) : std::nullopt;
}

std::string ServerAddress::Authority() const {
    // Puts back the brackets that Parse took off: host "::1" with port "443" gives "[::1]:443".
    return (host.find(':') == std::string::npos ? host : "[" + host + "]") + ":" + port;
}

std::unique_ptr<CloudLink> OpenEmbeddedLink(backend::Endpoint& backend) {
    return std::make_unique<EmbeddedLink>(backend);
}

}  // namespace vorlane
