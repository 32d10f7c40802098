#pragma once

#include <optional>
#include <string>

#include "platform/cloud/CloudAuth.h"

namespace vorlane {

/// Who is signed in to one backend, kept in a file that only its owner can read.
class CloudSession {
public:
    /// Takes up the sign-in that `path` remembers. With an empty path nothing is remembered.
    void Load(std::string path);

    /// Takes the members that a sign-in, a link or a refresh answered with.
    void Adopt(const Json& grant);
    void Clear();

    const CloudUser* User() const { return user ? &*user : nullptr; }
    /// Empty when nobody is signed in.
    std::string Uid() const { return user ? user->uid : std::string(); }
    const std::string& RefreshToken() const { return refreshToken; }

    /// The short-lived token; empty when it has to be fetched.
    std::string token;

private:
    void Read(const Json& grant);

    std::string file;
    std::optional<CloudUser> user;
    std::string refreshToken;
};

}  // namespace vorlane
