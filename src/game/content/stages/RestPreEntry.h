#pragma once

#include <string>

namespace vorlane {

class AccountManager;

/// Keeps the rest minutes of a start that did not reach the game.
class RestPreEntry {
public:
    static void Merge(AccountManager& account, int capMin, const std::string& ownerId);
    static void Clear();
};

}  // namespace vorlane
