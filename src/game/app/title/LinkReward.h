#pragma once

#include <string>

namespace vorlane {

/// The diamonds that are mailed, once for each character, for linking the account to Google or Apple.
class LinkReward {
public:
    static constexpr int DIA = 50000;

    /// After a successful link. Gives the text to show, or nothing when no reward was mailed.
    static std::string Grant();
};

/// The same on server 2, whose character is rewarded too when the account was linked on server 1.
class S2LinkReward {
public:
    /// The preference that says so. It travels with the character's cloud save.
    static constexpr const char* FLAG = "Local_S2LinkReward";

    static bool GrantOnce();
    /// GrantOnce, if the account is linked.
    static bool GrantIfNeeded();
    static std::string GrantFromLink();
};

}  // namespace vorlane
