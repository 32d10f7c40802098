#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/CloudResult.h"

namespace vorlane {

class CloudConnection;

inline constexpr char kGoogleProviderId[] = "google";
inline constexpr char kAppleProviderId[] = "apple";

/// The signed-in account.
struct CloudUser {
    std::string uid;
    int64_t createdAtMs = 0;
    std::vector<std::string> providers;

    bool IsAnonymous() const { return providers.empty(); }
    bool HasProvider(std::string_view providerId) const;
};

/// An identity with a provider. The backend keeps these accounts itself, by name and password.
struct CloudCredential {
    std::string providerId;
    std::string name;      ///< 3 to 64 bytes; letter case does not count.
    std::string password;  ///< 8 to 256 bytes.
};

/// Sign-in. The user is remembered between runs, and is known before and without a connection.
class CloudAuth {
public:
    explicit CloudAuth(CloudConnection& connection) : connection(connection) {}

    /// Null when nobody is signed in. Valid until the next cloud update or sign-out.
    const CloudUser* CurrentUser() const;

    /// `changed` runs once after attaching, then whenever another user, or none, is signed in.
    CloudListener ListenToUser(std::function<void()> changed);

    /// Creates a guest user, unless a guest is signed in already.
    void SignInAnonymously(CloudCallback done);

    /// Signs in as the identity's user, who is created on first use. Errors: Unauthenticated "wrong_password",
    /// InvalidArgument "invalid_name" and "invalid_password".
    void SignIn(const CloudCredential& credential, CloudCallback done);

    /// Attaches the identity to the current user, whose id stays. AlreadyExists when the identity has a user.
    void Link(const CloudCredential& credential, CloudCallback done);

    /// Answers with the user's short-lived token as text. Requests carry it by themselves.
    void GetIdToken(CloudCallback done);

    /// Deletes the user with his characters, saves and nicknames, and signs out.
    void DeleteUser(CloudCallback done);

    /// Takes effect at once, also offline.
    void SignOut();

private:
    CloudConnection& connection;
};

}  // namespace vorlane
