#pragma once

#include <string_view>

namespace vorlane {

class Session;

/// Carries out one line of a script, and prints its answer if it has one. Throws when the command fails.
void RunCommand(Session& session, std::string_view text);

}  // namespace vorlane
