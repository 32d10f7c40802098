#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::backend {

/// What a named operator may do at the console. Each role may do all that the ones before it may.
enum class Role { Viewer, Operator, Admin };

std::string_view RoleName(Role role);
std::optional<Role> RoleNamed(std::string_view name);

/// One person who runs the live game, as the server's settings file names him.
struct OperatorAccount {
    std::string name;
    Role role = Role::Viewer;
    /// The secret's slow hash, as HashSecret gives it: the settings file never holds a secret itself.
    std::string secretHash;
};

/// The name under which the bearer of the operator's token signs in and is recorded: he is an admin.
inline constexpr char kTokenOperator[] = "token";

/// "scrypt:<salt>:<hash>", in hexadecimal, with a fresh salt.
std::string HashSecret(std::string_view secret);
/// Whether `secret` is the one that `hash` was made from, in a time that tells nothing of either. False for a hash
/// of another form.
bool SecretMatchesHash(std::string_view secret, std::string_view hash);
/// Whether `hash` has the form that HashSecret gives.
bool IsSecretHash(std::string_view hash);

const OperatorAccount* FindOperator(const std::vector<OperatorAccount>& operators, std::string_view name);

}  // namespace vorlane::backend
