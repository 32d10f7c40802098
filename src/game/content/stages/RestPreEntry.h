#pragma once

#include <string>

namespace vorlane {

class AccountManager;

/// Keeps the rest minutes of a start that ended before the rest popup took them over.
class RestPreEntry {
public:
    static constexpr const char* KEY_MIN = "Local_RestPreEntryMin";
    static constexpr const char* KEY_UID = "Local_RestPreEntryUid";
    static constexpr const char* KEY_RUN = "Local_RestPreEntryRun";

    /// Adds what an earlier run has left to the account's pending minutes, and stores the sum.
    /// @param capMin none when below 1.
    static void Merge(AccountManager& account, int capMin, const std::string& ownerId);
    static void Clear();
    /// Tells this process from earlier ones.
    static const std::string& RunId();
};

}  // namespace vorlane
