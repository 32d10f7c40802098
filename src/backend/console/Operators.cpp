/*
 * Names the console's roles, finds operators by name, and makes and checks the hashes of their
 * secrets. HashSecret writes the scheme, the salt and the hash as one text, and SplitHash is the
 * one reader of that form, shared by the check of a secret and the check of a settings line.
 */
#include "backend/console/Operators.h"

#include <algorithm>

#include "backend/services/Accounts.h"
#include "base/Encoding.h"
#include "base/Random.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

constexpr std::string_view kHashScheme = "scrypt";
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashHexDigits = 64;

struct HashParts {
    std::string salt;
    std::string hash;
};

// Gives the salt as raw bytes and the hash as lower-case hexadecimal, so that a hash typed in
// capitals still compares equal. An empty salt, a wrong length or a digit that is not hexadecimal
// gives nothing.
std::optional<HashParts> SplitHash(std::string_view text) {
    const std::vector<std::string> parts = Split(text, ':');
    if (parts.size() != 3 || parts[0] != kHashScheme) return std::nullopt;
    const std::optional<std::string> salt = HexDecode(parts[1]);
    if (!salt || salt->empty() || parts[2].size() != kHashHexDigits || !HexDecode(parts[2])) return std::nullopt;
    return HashParts{*salt, ToLower(parts[2])};
}

}  // namespace

std::string_view RoleName(Role role) {
    switch (role) {
        case Role::Viewer: return "viewer";
        case Role::Operator: return "operator";
        case Role::Admin: return "admin";
    }
    // Reached only by a value outside the enum, which is named as the lowest role.
    return "viewer";
}

std::optional<Role> RoleNamed(std::string_view name) {
    for (const Role role : {Role::Viewer, Role::Operator, Role::Admin}) {
        if (RoleName(role) == name) return role;
    }
    return std::nullopt;
}

std::string HashSecret(std::string_view secret) {
    // The same slow hash as the players' passwords.
    const PasswordProof proof = PasswordProof::Compute(secret, SecureRandom::Bytes(kSaltBytes));
    return std::string(kHashScheme) + ':' + HexEncode(proof.salt) + ':' + proof.hash;
}

bool SecretMatchesHash(std::string_view secret, std::string_view hash) {
    const std::optional<HashParts> parts = SplitHash(hash);
    if (!parts) return false;
    // The hash can only be repeated with the salt it was made with, hence the stored one here and
    // not a fresh one.
    return SecretsMatch(PasswordProof::Compute(secret, parts->salt).hash, parts->hash);
}

bool IsSecretHash(std::string_view hash) {
    return SplitHash(hash).has_value();
}

// The pointer leads into the caller's vector and holds only until that vector changes or goes.
// Null when no name matches exactly.
const OperatorAccount* FindOperator(const std::vector<OperatorAccount>& operators, std::string_view name) {
    const auto found = std::ranges::find(operators, name, &OperatorAccount::name);
    return found == operators.end() ? nullptr : &*found;
}

}  // namespace vorlane::backend
