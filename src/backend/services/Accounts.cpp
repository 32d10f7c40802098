/*
 * Keeps users, identities and refresh tokens as records of one store, and hands out signed tokens
 * that are checked by their signature. Signing in looks up the identity, creates and links a user
 * when there is none, and then opens a session, which stores a refresh token and trades it at once
 * for a signed one. All signatures rest on the key that the constructor loads or makes. Methods
 * that write several records open no transaction themselves.
 */
#include "backend/services/Accounts.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "backend/protocol/Refusal.h"
#include "backend/store/Store.h"
#include "base/Encoding.h"
#include "base/Numbers.h"
#include "base/Random.h"

namespace vorlane::backend {
namespace {

constexpr char kSigningKeyKey[] = "secret/signing";
// Serves as the length of the signing key, the password hash, the random part of a refresh token
// and the signature. SHA-256 fixes the last at 32 bytes, and a smaller value would let HMAC write
// past its buffer.
constexpr size_t kSecretBytes = 32;
constexpr size_t kSaltBytes = 16;
constexpr size_t kUidBytes = 12;
/// The most tokens remembered as well signed; beyond them all are forgotten, and each is checked again at its next use.
constexpr size_t kMaxSignedTokens = 1 << 16;

// Stored hashes depend on these.
constexpr uint64_t kScryptCost = 1 << 15;
constexpr uint64_t kScryptBlockSize = 8;
constexpr uint64_t kScryptLanes = 1;
// scrypt needs about 128 * cost * block size bytes, here 128 * 32768 * 8 = 32 MiB. Doubling the
// cost takes slightly more than this limit of 64 MiB, and the hash would then fail.
constexpr uint64_t kScryptMaxMemory = 64 << 20;

std::string UserKey(std::string_view uid) {
    return "user/" + std::string(uid);
}

std::string IdentityKey(const std::string& provider, const std::string& name) {
    return "identity/" + provider + '/' + name;
}

/// Both kinds of token begin with the user's id and a dot.
std::string UidOf(std::string_view token) {
    return std::string(token.substr(0, token.find('.')));
}

// The closing dot keeps the range to one user: without it, a scan for "ab" would also take in the
// tokens of "abc".
std::string RefreshPrefix(const std::string& uid) {
    return "refresh/" + uid + '.';
}

std::string RefreshKey(std::string_view refreshToken) {
    return RefreshPrefix(UidOf(refreshToken)) + Sha256Hex(refreshToken);
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* WritableBytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

}  // namespace

// Hashing first gives both sides the same length, which CRYPTO_memcmp needs, so texts of different
// lengths can be compared too.
bool SecretsMatch(std::string_view a, std::string_view b) {
    const std::string digestA = Sha256(a);
    const std::string digestB = Sha256(b);
    return CRYPTO_memcmp(digestA.data(), digestB.data(), digestA.size()) == 0;
}

PasswordProof PasswordProof::Compute(std::string_view password, std::string salt) {
    std::string hash(kSecretBytes, '\0');
    if (EVP_PBE_scrypt(password.data(), password.size(), Bytes(salt), salt.size(), kScryptCost, kScryptBlockSize,
                       kScryptLanes, kScryptMaxMemory, WritableBytes(hash), hash.size()) != 1) {
        throw std::runtime_error("scrypt failed");
    }
    return {std::move(salt), HexEncode(hash)};
}

Accounts::Accounts(Store& store) : store(store) {
    // Every process that shares the store signs with the first one's key, so a token is good at any of them.
    RetryConflicts([&] {
        store.Transact([&] {
            // Each attempt begins with what the store holds, so a key made in an attempt that lost
            // to another process is replaced by the winner's.
            signingKey = store.Get(kSigningKeyKey).value_or("");
            if (!signingKey.empty()) return;
            signingKey = SecureRandom::Bytes(kSecretBytes);
            store.Put(kSigningKeyKey, signingKey);
        });
    });
}

std::string Accounts::Authenticate(std::string_view token, int64_t now) const {
    // "<uid>.<expiry>.<signature>"
    const std::string_view claim = token.substr(0, token.rfind('.'));
    // Remembering a token spares only the signature check. Its expiry and its user are looked at
    // on every call, so a remembered token still runs out and a deleted user is refused.
    if (!signedTokens.contains(std::string(token))) {
        // A token without a dot is all claim, and the size test then stops before substr would
        // start past its end.
        const bool isSigned = claim.size() < token.size() && SecretsMatch(token.substr(claim.size() + 1), Sign(claim));
        if (!isSigned) throw Refusal(ErrorCode::Unauthenticated, "token_invalid");
        if (signedTokens.size() >= kMaxSignedTokens) signedTokens.clear();
        signedTokens.emplace(token);
    }

    std::string uid = UidOf(claim);
    // The signature vouches that Refresh wrote the claim, so the number is there. A token made at
    // 1000 has the expiry 3601000 and is refused from that millisecond on.
    if (now >= ParseInt64(claim.substr(uid.size() + 1)).value()) {
        throw Refusal(ErrorCode::Unauthenticated, "token_expired");
    }
    if (!store.Get(UserKey(uid))) throw Refusal(ErrorCode::Unauthenticated, "token_invalid");
    return uid;
}

std::string Accounts::ForeseeAuthenticate(std::string_view token, int64_t now, Foreseen& foreseen) const {
    // As Authenticate checks it, without the tokens found good, which are the backend thread's.
    const std::string_view claim = token.substr(0, token.rfind('.'));
    if (claim.size() >= token.size() || !SecretsMatch(token.substr(claim.size() + 1), Sign(claim))) return {};
    std::string uid = UidOf(claim);
    const std::optional<int64_t> expiry = ParseInt64(claim.substr(std::min(uid.size() + 1, claim.size())));
    if (!expiry || now >= *expiry) return {};
    foreseen.keys.push_back(UserKey(uid));
    return uid;
}

// A fresh salt is not stored here, so the proof has to bring along the salt it was computed with;
// Link then saves both.
std::string Accounts::SaltFor(const Credential& credential) const {
    return Load(IdentityKey(credential.provider, credential.name))["salt"].AsText(SecureRandom::Hex(kSaltBytes));
}

Json Accounts::SignInAnonymously(int64_t now) {
    return OpenSession(CreateUser(now), now);
}

Json Accounts::SignIn(const Credential& credential, const PasswordProof& proof, int64_t now) {
    const Json identity = Load(IdentityKey(credential.provider, credential.name));
    if (identity.IsNull()) {
        const std::string uid = CreateUser(now);
        Link(uid, credential, proof);
        return OpenSession(uid, now);
    }
    if (!SecretsMatch(identity["hash"].AsText(), proof.hash))
        throw Refusal(ErrorCode::Unauthenticated, "wrong_password");
    return OpenSession(identity["uid"].AsText(), now);
}

Json Accounts::Link(const std::string& uid, const Credential& credential, const PasswordProof& proof) {
    const std::string identityKey = IdentityKey(credential.provider, credential.name);
    if (store.Get(identityKey)) throw Refusal(ErrorCode::AlreadyExists, "credential_in_use");
    Json user = Load(UserKey(uid));
    if (user["identities"].Has(credential.provider)) throw Refusal(ErrorCode::FailedPrecondition, "provider_linked");

    user.Slot("identities").Set(credential.provider, credential.name);
    // The two records point at each other: sign-in goes from the identity to the user, and Delete
    // from the user to the identities. Writing one without the other would break one of these
    // ways.
    store.Put(UserKey(uid), user.Dump());
    store.Put(identityKey, Json::Object({{"uid", uid}, {"salt", proof.salt}, {"hash", proof.hash}}).Dump());
    return Json::Object({{"user", Describe(uid)}});
}

Json Accounts::Refresh(const std::string& refreshToken, int64_t now) const {
    if (!store.Get(RefreshKey(refreshToken))) throw Refusal(ErrorCode::Unauthenticated, "signed_out");

    const std::string uid = UidOf(refreshToken);
    const std::string claim = uid + '.' + std::to_string(now + kTokenLifeMs);
    return Json::Object(
        {{"user", Describe(uid)}, {"token", claim + '.' + Sign(claim)}, {"refreshToken", refreshToken}});
}

// Ends this one session. Signed tokens already handed out do not depend on the record and last
// until they expire.
void Accounts::SignOut(std::string_view refreshToken) {
    store.Erase(RefreshKey(refreshToken));
}

void Accounts::Delete(const std::string& uid) {
    // Read first, since this record tells which identity records belong to the user.
    const Json user = Load(UserKey(uid));
    for (const auto& [provider, name] : user["identities"].Members()) store.Erase(IdentityKey(provider, name.AsText()));
    store.Erase(KeyRange::WithPrefix(RefreshPrefix(uid)));
    store.Erase(UserKey(uid));
}

Json Accounts::Load(const std::string& key) const {
    const std::optional<std::string> text = store.Get(key);
    return text ? Json::Parse(*text).value() : Json();
}

std::string Accounts::CreateUser(int64_t now) {
    std::string uid = SecureRandom::Hex(kUidBytes);
    store.Put(UserKey(uid), Json::Object({{"createdAt", now}}).Dump());
    return uid;
}

bool Accounts::IsAnonymous(const std::string& uid) const {
    return Load(UserKey(uid))["identities"].Size() == 0;
}

Json Accounts::Describe(const std::string& uid) const {
    const Json user = Load(UserKey(uid));
    Json providers = Json::Array();
    for (const JsonMember& identity : user["identities"].Members()) providers.Push(identity.key);
    return Json::Object({{"uid", uid}, {"createdAt", user["createdAt"]}, {"providers", providers}});
}

Json Accounts::Summary(const std::string& uid) const {
    const Json user = Load(UserKey(uid));
    if (!user.IsObject()) return nullptr;
    Json summary = Describe(uid);
    summary.Set("names", user["identities"].IsObject() ? user["identities"] : Json::Object());
    // Each device that signed in keeps a refresh token, made when it signed in.
    int64_t devices = 0;
    int64_t lastSignIn = 0;
    store.Scan(KeyRange::WithPrefix(RefreshPrefix(uid)), Store::Direction::Forward,
               [&](std::string_view, std::string_view madeAt) {
                   ++devices;
                   // Keys sort by hash, not by time, so the whole range must be seen to find the
                   // latest. Refresh leaves the time as it was, so this is the last sign-in and
                   // not the last use.
                   lastSignIn = std::max(lastSignIn, ParseInt64(madeAt).value_or(0));
                   return true;
               });
    summary.Set("devices", devices);
    summary.Set("lastSignIn", lastSignIn);
    return summary;
}

Json Accounts::OpenSession(const std::string& uid, int64_t now) {
    const std::string refreshToken = uid + '.' + SecureRandom::Hex(kSecretBytes);
    // Must be stored before Refresh, which refuses a token without a record.
    store.Put(RefreshKey(refreshToken), std::to_string(now));
    return Refresh(refreshToken, now);
}

std::string Accounts::Sign(std::string_view claim) const {
    std::string signature(kSecretBytes, '\0');
    if (!HMAC(EVP_sha256(), signingKey.data(), static_cast<int>(signingKey.size()), Bytes(claim), claim.size(),
              WritableBytes(signature), nullptr)) {
        throw std::runtime_error("signing failed");
    }
    return HexEncode(signature);
}

}  // namespace vorlane::backend
