#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace vorlane {

namespace backend {
class Service;
}

/// Says which backend a client talks to.
struct CloudOptions {
    /// "http://host:port" or "https://host:port" of a shared server. Empty runs the backend inside this process.
    std::string serverUrl;
    /// A PEM file to verify the server against in place of the system's authorities.
    std::string trustedCertificate;

    /// Holds the remembered sign-in and the embedded backend's store. Empty keeps both in memory.
    std::filesystem::path folder;
    /// The resource folder, from which the embedded backend takes its seed documents.
    std::filesystem::path resources;
    /// An embedded backend to share with other clients, in place of one of its own.
    std::shared_ptr<backend::Service> sharedBackend;

    /// Each update waits for the replies that are due, so that an answer always comes in the very next frame, however
    /// fast a virtual clock runs.
    bool lockstep = false;
};

}  // namespace vorlane
