#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "backend/console/Operators.h"

namespace vorlane::backend {

/// What a server's settings file holds: its options, by the name of the command line's option without the dashes,
/// and the named operators of its console.
///
///     # Lines of "name value"; blank lines and those that begin with # are skipped.
///     listen 127.0.0.1:8080
///     data-dir /var/lib/vorlane
///     operator mina admin scrypt:5f1c…:9a0e…
struct SettingsFile {
    std::map<std::string, std::string> options;
    std::vector<OperatorAccount> operators;
};

/// Reads the text of a settings file. `known` are the option names that it may hold. Throws std::invalid_argument
/// naming `source` and the line for anything it cannot take, the same option or operator twice among it.
SettingsFile ParseSettingsFile(std::string_view text, const std::set<std::string>& known, std::string_view source);
/// Reads the file. Throws std::invalid_argument when it cannot be read, or as ParseSettingsFile.
SettingsFile ReadSettingsFile(const std::filesystem::path& file, const std::set<std::string>& known);

/// Whether `name` may name an operator: 1 to 32 ASCII letters, digits, ".", "_" and "-", and not the token's name.
bool IsOperatorName(std::string_view name);

}  // namespace vorlane::backend
