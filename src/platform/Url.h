#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

/// An http or https address, taken apart.
struct Url {
    /// Lower case.
    std::string scheme;
    /// Lower case; an IPv6 address keeps its brackets.
    std::string host;
    /// From its first slash, still percent-encoded.
    std::string path;
    /// Without the question mark, still percent-encoded.
    std::string query;

    /// Empty for any other scheme and for a malformed address.
    static std::optional<Url> Parse(std::string_view text);

    /// Whether the host is this machine.
    bool IsLoopback() const;
};

}  // namespace vorlane
