#pragma once

#include <functional>
#include <string>

namespace vorlane {

/// Who is signed in to the cloud.
class AuthHelper {
public:
    /// The signed-in user's id, or empty.
    static std::string CurrentUserId();

    static void ClearEverSocialLinked();

    /// The device was once linked to an account that could not be restored in this run.
    static inline bool AccountUnverified = false;

    void Update();
    void DeleteUser(const std::function<void(bool)>& onDone);
    void SignOut();
    static void TryRestoreSession(const std::function<void(bool)>& onDone);
    static void WarnIfMismatchedInGame();
    static bool IsLoggedIn();
};

}  // namespace vorlane
