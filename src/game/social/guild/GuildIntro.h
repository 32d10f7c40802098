#pragma once

#include <string>

namespace vorlane {

class GuildManager;

/// The guide to guilds that a player sees the first time he opens the guild popup, and from its guide tab.
class GuildIntro {
public:
    static bool ShouldShow();
    /// True the first time only, and marks it seen.
    static bool ConsumeFirst();
    static std::string Title();
    static std::string Body(const GuildManager& manager);
};

}  // namespace vorlane
