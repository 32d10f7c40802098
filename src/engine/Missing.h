#pragma once

#include <string>
#include <string_view>
#include <vector>

/// What the game needed and did not find: a sprite, a required resource, a text without a fallback.
/// A player's game logs each once and goes on; scripted runs fail on it. Main thread only.
namespace vorlane::Missing {

/// `Missing::Report("text", key)`
void Report(std::string_view kind, std::string_view name);

/// What has first been reported since the last call, each as `kind "name"`.
std::vector<std::string> Take();

}  // namespace vorlane::Missing
