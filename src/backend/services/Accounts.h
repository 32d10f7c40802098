#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "backend/protocol/Request.h"

namespace vorlane::backend {

class Store;
struct Foreseen;

/// A password after the slow hash, which is computed away from the backend's thread.
struct PasswordProof {
    std::string salt;
    std::string hash;

    static PasswordProof Compute(std::string_view password, std::string salt);
};

/// Users, their identities and their tokens.
///
/// A device keeps a refresh token, of which the store has only a hash, and trades it for short-lived signed tokens.
/// The methods that sign in answer {"user": {"uid", "createdAt", "providers"}, "token", "refreshToken"}.
class Accounts {
public:
    static constexpr int64_t kTokenLifeMs = 60 * 60 * 1000;

    /// Makes this installation's signing key on first use.
    explicit Accounts(Store& store);

    /// The user that a token stands for. Throws a Refusal when it is forged, has expired or its user is gone.
    std::string Authenticate(std::string_view token, int64_t now) const;

    /// The user of a token that this installation signed and that has not expired, and what Authenticate reads of
    /// him, added to `foreseen`; empty for any other token. It reads nothing of the store, and any thread may call it.
    std::string ForeseeAuthenticate(std::string_view token, int64_t now, Foreseen& foreseen) const;

    /// The salt to hash the credential's password with: the identity's own, or a fresh one.
    std::string SaltFor(const Credential& credential) const;

    Json SignInAnonymously(int64_t now);
    /// Creates the identity and its user on first use.
    Json SignIn(const Credential& credential, const PasswordProof& proof, int64_t now);
    /// Answers {"user"}.
    Json Link(const std::string& uid, const Credential& credential, const PasswordProof& proof);
    Json Refresh(const std::string& refreshToken, int64_t now) const;
    void SignOut(std::string_view refreshToken);
    void Delete(const std::string& uid);
    /// What an operator sees of a user: {"uid", "createdAt", "providers", "names" by provider, "devices", the devices
    /// signed in, and "lastSignIn"}; null for no such user. Nothing of it is a secret.
    Json Summary(const std::string& uid) const;
    /// Whether the user has no sign-in but the device's: a guest.
    bool IsAnonymous(const std::string& uid) const;

private:
    Json Load(const std::string& key) const;
    std::string CreateUser(int64_t now);
    Json Describe(const std::string& uid) const;
    Json OpenSession(const std::string& uid, int64_t now);
    std::string Sign(std::string_view claim) const;

    Store& store;
    std::string signingKey;
    /// Tokens whose signature was found good: a device shows the same one at every call for an hour, and the key
    /// that signed it never changes.
    mutable std::unordered_set<std::string> signedTokens;
};

/// Compares secrets in a time that tells nothing about them.
bool SecretsMatch(std::string_view a, std::string_view b);

}  // namespace vorlane::backend
