#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

namespace backend {
class Endpoint;
}

/// Passes what a link receives to the main thread.
class CloudInbox {
public:
    struct Delivery {
        std::vector<std::string> messages;
        /// Set, to the reason, when the link ended after these messages.
        std::optional<std::string> closed;
    };

    void Add(std::string message);
    void Close(std::string reason);

    /// Takes all that has come, waiting up to `patience` when nothing has.
    Delivery Take(std::chrono::milliseconds patience);

private:
    std::mutex mutex;
    std::condition_variable arrived;
    Delivery waiting;
    /// Whether `waiting` holds anything: a look without patience, made every frame, needs no lock while nothing came.
    std::atomic<bool> holds = false;
};

/// One connection to a backend, from the attempt to open it until it breaks or is destroyed.
class CloudLink {
public:
    virtual ~CloudLink() = default;

    /// Never blocks. Messages wait while the link is still opening.
    virtual void Send(std::string message) = 0;

    const std::shared_ptr<CloudInbox> inbox = std::make_shared<CloudInbox>();
};

/// Where a shared server is.
struct ServerAddress {
    bool secure = false;
    std::string host;  ///< A name or a number, without brackets.
    std::string port;

    /// Reads "http[s]://host[:port][/]".
    static std::optional<ServerAddress> Parse(std::string_view url);

    /// "host:port", as it stands in an address.
    std::string Authority() const;
    std::string Url() const { return (secure ? "https://" : "http://") + Authority(); }
};

/// `backend` must outlive the link.
std::unique_ptr<CloudLink> OpenEmbeddedLink(backend::Endpoint& backend);

/// A secure server must prove its name through `trustedCertificate`, or through the system's authorities when that
/// is empty.
std::unique_ptr<CloudLink> OpenSocketLink(const ServerAddress& server, const std::string& trustedCertificate);

}  // namespace vorlane
