#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class Component;
struct CloudCredential;
struct CloudUser;

/// Signs the player in to the cloud, and answers who is signed in. The one instance is `NetworkManager::authHelper`;
/// all state is the process's.
///
/// A device that has once signed in with Google or Apple never falls back to a new guest by itself, since that
/// guest's cloud save would not hold the player's progress.
class AuthHelper {
public:
    /// Takes true for success. It may be empty.
    using Outcome = std::function<void(bool)>;

    enum class AnonGate { Allow = 0, Block = 1, NotReady = 2 };

    static constexpr const char* EVER_SOCIAL_KEY = "EVER_SOCIAL_LINKED";
    static constexpr double INGAME_MISMATCH_WARN_COOLDOWN = 600;

    // ---- Signing in and out ----

    /// @param userChose the player has pressed the guest button, which the gate never refuses.
    void GuestLogin(const Outcome& callback, bool userChose = false);
    /// Links to a guest user where it can, and otherwise changes to the identity's own user.
    void GoogleLogin(const Outcome& callback);
    /// Links to a guest user. An identity that has its own user fails, unless this device has lost that very login.
    void AppleLogin(const Outcome& callback);
    /// Changes to the identity's own user, and never links.
    void AppleSignInOnly(const Outcome& callback);
    void LinkOrSignIn(const CloudCredential& cred, const Outcome& callback);
    void FirebaseLogin(const CloudCredential& fbCredential, const Outcome& callback);
    void SignOut();
    void DeleteUser(const Outcome& callback);
    /// Once a frame, for a provider that needs pumping. None does.
    void Update() {}

    // ---- Readiness ----

    static void EnsureFirebaseReady(const Outcome& done = {});
    static void MarkAuthReady() { AuthReady = true; }
    /// The same, only if somebody is signed in.
    static void MarkAuthReadyExternal() { AuthReady = AuthReady || IsLoggedIn(); }
    /// Runs `done` when the state is settled. The time-out settles it too.
    static void WaitAuthReady(Ref<Component> host, const std::function<void()>& done, float timeoutSec);
    /// Looks for a lost sign-in, at most every 30 seconds.
    static void TryRestoreSession(const Outcome& done);
    static void SetAccountUnverified(bool on, std::string_view why);

    /// It is known whether somebody is signed in.
    static inline bool AuthReady = false;
    /// The device's social account could not be confirmed, so this run leaves the cloud save alone.
    static inline bool AccountUnverified = false;
    /// The gate refused the last guest sign-in.
    static inline bool BlockedAnonCreate = false;
    /// The last Apple link was refused because that Apple account already has a user of its own.
    static inline bool LastAppleCredentialInUse = false;
    static inline const bool kKept =
        RunState::Keep(AuthReady, AccountUnverified, BlockedAnonCreate, LastAppleCredentialInUse);

    // ---- The user ----

    /// Null when nobody is signed in. Do not keep it.
    static const CloudUser* SafeCurrentUser();
    static bool IsLoggedIn() { return SafeCurrentUser() != nullptr; }
    /// Empty when nobody is signed in.
    static std::string CurrentUserId();
    /// The same, without a copy, for a comparison made at once: it lasts only until the next sign-in or sign-out.
    static std::string_view CurrentUserIdView();
    static bool IsAnonymous();
    static bool HasProvider(std::string_view providerId);
    static bool IsGoogleLinked();
    static bool IsAppleLinked();
    static bool IsSocialLinked() { return IsGoogleLinked() || IsAppleLinked(); }

    // ---- The device ----

    /// The device's sign-in method is Google or Apple.
    static bool UsesSocialPlatform();
    /// "Apple" if that is the device's sign-in method, else "Google".
    static std::string PlatformLabel();
    static bool WasSocialDevice();
    /// The device says Google or Apple, but its user has neither.
    static bool IsLoginPlatformMismatched();
    static void MarkEverSocialLinked();
    static void ClearEverSocialLinked();
    /// Whether a guest user may be made or kept.
    static AnonGate CheckAnonGate(bool userChose);
    static void WarnIfMismatchedInGame();

    // ---- Helpers ----

    /// An error and those nested in it, on one line.
    static std::string Flatten(const std::exception* ex);
    /// An unguessable nonce. Throws std::invalid_argument for a length below 1.
    static std::string GenerateRandomString(int length);
    static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);

private:
    static void HookAnalyticsUserId();
    static void OnUserChanged();
    static void CreateGuest(const Outcome& callback);

    static inline bool _firebaseReady = false;
    static inline bool _guestLoginInProgress = false;
    static inline double _lastRestoreTry = -999;
    static inline double s_lastInGameMismatchWarnAt = -9999;
    static inline const bool kPrivateKept =
        RunState::Keep(_firebaseReady, _guestLoginInProgress, _lastRestoreTry, s_lastInGameMismatchWarnAt);
};

}  // namespace vorlane
