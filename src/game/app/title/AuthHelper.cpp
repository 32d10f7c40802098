/*
 * Signs players in as guests or with Google or Apple, and answers questions about the current user
 * and the device's past. A provider's sign-in goes through AskForCredential, which checks
 * readiness and obtains an identity that is then linked to the guest or signed in with. A new
 * guest has to pass CheckAnonGate, so that a device which has lost its linked account is not
 * quietly given an empty one. The gate relies on AuthReady and on the mark that OnUserChanged
 * leaves in the preferences.
 */
#include "game/app/title/AuthHelper.h"

#include <stdexcept>
#include <typeinfo>

#include "base/Encoding.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Time.h"
#include "game/app/server/BlockGuardManager.h"
#include "game/app/title/LoginKeys.h"
#include "game/app/title/TitleManager.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/popups/UISystemPopup.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/SignInForm.h"
#include "platform/telemetry/Analytics.h"
#include "platform/telemetry/CrashReporter.h"

namespace vorlane {
namespace {

using Outcome = AuthHelper::Outcome;

constexpr double kRestoreGapSeconds = 30;
constexpr int kFlattenedLevels = 6;
constexpr std::size_t kNonceBatch = 16;
constexpr std::string_view kNonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";

/// Follows the signed-in user from the services' first readiness in a run.
CloudListener userHook;
// The listener is static and could outlast a run; unless it is emptied, HookAnalyticsUserId would
// take it for a live one and not listen again. The constant exists for its initialiser, which
// registers the reset.
const bool kHookForgotten = RunState::OnNewRun([] { userHook = {}; });

// Callbacks are optional, so answers go through here instead of calling an empty function, which
// would throw.
void Reply(const Outcome& callback, bool succeeded) {
    if (callback) callback(succeeded);
}

void ShowWrongPassword() {
    const std::string text =
        UiText::Title("Title_SignIn_WrongPassword", "비밀번호가 맞지 않습니다.", "That password is not right.");
    if (TitleManager::Instance) {
        TitleManager::Instance->PopSystemMsg(text, true);
    } else if (UISystem::Instance) {
        UISystem::Instance->SetMsg(text);
    }
}

/// Passes an answer on as yes or no, and logs a failure after `faulted`, or as `canceled`.
CloudCallback Reporting(const Outcome& callback, const char* faulted, const char* canceled) {
    // The two texts are captured as bare pointers and read when the answer comes, so they have to
    // be literals or live as long. A cancelled request is logged differently, but the caller hears
    // false for it as for a failure.
    return [=](const CloudResult& result) {
        if (result.Cancelled()) {
            Debug::LogError(canceled);
        } else if (!result.Ok()) {
            Debug::LogError("{0}{1}", faulted, result.message);
        }
        Reply(callback, result.Ok());
        // Afterwards, so that it is not replaced by what the caller says about the failure.
        if (result.message == "wrong_password") ShowWrongPassword();
    };
}

/// Asks the player for an identity with a provider. Without one, `callback` hears of the failure.
void AskForCredential(const char* providerId, const char* canceled, const Outcome& callback,
                      const std::function<void(const CloudCredential&)>& use) {
    // The answer may come after this function has returned, so the lambdas hold copies of
    // `callback` and `use`. `providerId` and `canceled` are copied only as pointers and must
    // outlive the request.
    AuthHelper::EnsureFirebaseReady([=](bool ready) {
        if (!ready) {
            Debug::LogError("[Auth] No {0} sign-in: the cloud services are not ready", providerId);
            Reply(callback, false);
            return;
        }
        SignInForm::Ask(providerId, [=](std::optional<CloudCredential> credential) {
            if (credential) {
                use(*credential);
            } else {
                Debug::LogError(canceled);
                Reply(callback, false);
            }
        });
    });
}

void ChangeToAppleUser(const CloudCredential& credential, const Outcome& callback) {
    Cloud::Auth().SignIn(credential,
                         Reporting(callback, "[Auth] AppleSignInOnly Faulted: ", "[Auth] AppleSignInOnly Canceled"));
}

void LinkApple(const CloudCredential& credential, const Outcome& callback) {
    Cloud::Auth().Link(credential, [=](const CloudResult& result) {
        // Tells the caller why a link failed: the identity already has a user. Success or another
        // error sets it back to false.
        AuthHelper::LastAppleCredentialInUse = result.code == CloudErrorCode::AlreadyExists;
        // On a device that has lost its login the identity always has a user, and the guest road is barred.
        if (result.code == CloudErrorCode::AlreadyExists && AuthHelper::WasSocialDevice()) {
            ChangeToAppleUser(credential, callback);
        } else {
            Reporting(callback, "[Auth] AppleLink Faulted: ", "[Auth] AppleLink Faulted: canceled")(result);
        }
    });
}

Routine AwaitAuth(std::function<void()> done, float timeoutSec) {
    for (float waited = 0; !AuthHelper::AuthReady && !AuthHelper::IsLoggedIn() && waited < timeoutSec;) {
        waited += Time::UnscaledDelta();
        co_await NextFrame();
    }
    // Reached after a timeout too. From here on a missing user is taken as the answer, and
    // CheckAnonGate says Allow or Block instead of NotReady.
    AuthHelper::MarkAuthReady();
    if (done) done();
}

void AppendErrorChain(std::string& text, const std::exception& error, int levelsLeft) {
    text += Concat(typeid(error).name(), ": ", error.what(), " || ");
    // The count includes the level just written, so a start of 6 gives at most six entries.
    if (levelsLeft <= 1) return;
    try {
        // Does nothing when no further exception is nested, which ends the chain.
        std::rethrow_if_nested(error);
    } catch (const std::exception& inner) {
        AppendErrorChain(text, inner, levelsLeft - 1);
    }
}

}  // namespace

// ---- Signing in and out ----

void AuthHelper::GuestLogin(const Outcome& callback, bool userChose) {
    BlockedAnonCreate = false;
    // A user who is already there is kept, not replaced. Readiness is marked first so that the
    // gate cannot answer NotReady. With Google stored as the platform and an anonymous user, the
    // gate says Block unless the player chose to be a guest: the callback hears false, though that
    // user stays signed in.
    const auto keepCurrentUser = [=] {
        MarkAuthReady();
        BlockedAnonCreate = CheckAnonGate(userChose) == AnonGate::Block;
        Reply(callback, !BlockedAnonCreate);
    };
    if (IsLoggedIn()) return keepCurrentUser();

    BlockedAnonCreate = CheckAnonGate(userChose) == AnonGate::Block;
    // NotReady passes at this point, since readiness may still come below. The second test keeps a
    // repeated call from creating another guest while the first is under way.
    if (BlockedAnonCreate || _guestLoginInProgress) return Reply(callback, false);

    EnsureFirebaseReady([=](bool ready) {
        if (!ready) {
            Debug::LogError("[Auth] No guest sign-in: the cloud services are not ready");
            Reply(callback, false);
        } else if (IsLoggedIn()) {
            // Asked again, because getting the services ready can turn up a user or set AuthReady.
            keepCurrentUser();
        } else if (CheckAnonGate(userChose) == AnonGate::Allow) {
            CreateGuest(callback);
        } else {
            // NotReady lands here as well as Block: as long as the earlier user may still appear,
            // no guest is made.
            BlockedAnonCreate = true;
            Reply(callback, false);
        }
    });
}

void AuthHelper::CreateGuest(const Outcome& callback) {
    _guestLoginInProgress = true;
    Cloud::Auth().SignInAnonymously([callback](const CloudResult& result) {
        // Cleared before the callback, so that a caller who tries again from there is not turned
        // away.
        _guestLoginInProgress = false;
        Reporting(callback, "GuestLogin Faulted : ", "GuestLogin Canceled")(result);
    });
}

void AuthHelper::GoogleLogin(const Outcome& callback) {
    AskForCredential(kGoogleProviderId, "GoogleSignIn Canceled", callback,
                     [this, callback](const CloudCredential& credential) { LinkOrSignIn(credential, callback); });
}

// A guest whose link fails normally stays a guest, and LastAppleCredentialInUse says whether the
// identity was taken. Only a device that was linked before goes on to sign in.
void AuthHelper::AppleLogin(const Outcome& callback) {
    AskForCredential(kAppleProviderId, "AppleLogin Canceled", callback, [callback](const CloudCredential& credential) {
        if (IsAnonymous()) {
            LinkApple(credential, callback);
        } else {
            Cloud::Auth().SignIn(credential, Reporting(callback, "AppleLogin Faulted: ", "AppleLogin Canceled"));
        }
    });
}

void AuthHelper::AppleSignInOnly(const Outcome& callback) {
    AskForCredential(kAppleProviderId, "[Auth] AppleSignInOnly Canceled", callback,
                     [callback](const CloudCredential& credential) { ChangeToAppleUser(credential, callback); });
}

// Linking comes first because it keeps the guest's user id. Any failed link, not just an identity
// in use, leads on to a sign-in that changes the user, so the caller has to compare the ids.
void AuthHelper::LinkOrSignIn(const CloudCredential& cred, const Outcome& callback) {
    if (!IsAnonymous()) return FirebaseLogin(cred, callback);

    Cloud::Auth().Link(cred, [this, cred, callback](const CloudResult& result) {
        if (result.Ok()) {
            Reply(callback, true);
        } else {
            FirebaseLogin(cred, callback);
        }
    });
}

void AuthHelper::FirebaseLogin(const CloudCredential& fbCredential, const Outcome& callback) {
    Cloud::Auth().SignIn(fbCredential, Reporting(callback, "FirebaseLogin Faulted : ", "FirebaseLogin Canceled"));
}

void AuthHelper::SignOut() {
    Cloud::Auth().SignOut();
}

void AuthHelper::DeleteUser(const Outcome& callback) {
    if (!IsLoggedIn()) return Reply(callback, false);
    Cloud::Auth().DeleteUser([callback](const CloudResult& result) { Reply(callback, result.Ok()); });
}

// ---- Readiness ----

void AuthHelper::EnsureFirebaseReady(const Outcome& done) {
    // Does not wait: if the services have not started, `done` hears false at once, and a later
    // call looks again. The listener is hooked on the first success only.
    if (!_firebaseReady && Cloud::Client().IsStarted()) {
        _firebaseReady = true;
        HookAnalyticsUserId();
    }
    Reply(done, _firebaseReady);
}

void AuthHelper::HookAnalyticsUserId() {
    if (!userHook) userHook = Cloud::Auth().ListenToUser(OnUserChanged);
    // A user who is signed in already is handled at once, without waiting for the listener, so
    // OnUserChanged may run twice for one user.
    if (IsLoggedIn()) OnUserChanged();
}

void AuthHelper::OnUserChanged() {
    MarkAuthReady();
    // A change to no user leaves the mark in place; that is how WasSocialDevice still knows of the
    // link after the login is gone.
    if (IsSocialLinked()) MarkEverSocialLinked();

    const std::string uid = CurrentUserId();
    // Without a user the id is empty. It is written all the same, so that the previous user's id
    // does not linger, but no watch is started for it.
    Analytics::SetUserProperty("user_id", uid);
    CrashReporter::SetCustomKey("user_id", uid);
    if (!uid.empty()) BlockGuardManager::Instance()->StartWatch(uid);
}

void AuthHelper::WaitAuthReady(Ref<Component> host, const std::function<void()>& done, float timeoutSec) {
    // Without a host nothing can run the wait, so `done` is called at once even though AuthReady
    // is still false.
    if (!AuthReady && host) {
        host->Start(AwaitAuth(done, timeoutSec));
    } else if (done) {
        done();
    }
}

void AuthHelper::TryRestoreSession(const Outcome& done) {
    if (IsLoggedIn()) return Reply(done, true);
    // After a try at 100 seconds, a call at 120 hears false straight away, and one at 130 tries
    // again.
    if (Time::RealSinceStart() - _lastRestoreTry < kRestoreGapSeconds) return Reply(done, false);

    _lastRestoreTry = Time::RealSinceStart();
    EnsureFirebaseReady([done](bool ready) { Reply(done, ready && IsLoggedIn()); });
}

void AuthHelper::SetAccountUnverified(bool on, std::string_view why) {
    if (on) VORLANE_LOG_WARNING("[Auth] The account is unverified: {0}", why);
    AccountUnverified = on;
}

// ---- The user ----

const CloudUser* AuthHelper::SafeCurrentUser() {
    return Cloud::Auth().CurrentUser();
}

std::string AuthHelper::CurrentUserId() {
    return std::string(CurrentUserIdView());
}

// The view points into the user's own string and must not be kept across a change of user;
// CurrentUserId gives a copy.
std::string_view AuthHelper::CurrentUserIdView() {
    const CloudUser* user = SafeCurrentUser();
    return user != nullptr ? std::string_view(user->uid) : std::string_view();
}

bool AuthHelper::IsAnonymous() {
    return IsLoggedIn() && SafeCurrentUser()->IsAnonymous();
}

bool AuthHelper::HasProvider(std::string_view providerId) {
    return IsLoggedIn() && SafeCurrentUser()->HasProvider(providerId);
}

bool AuthHelper::IsGoogleLinked() {
    return HasProvider(kGoogleProviderId);
}

bool AuthHelper::IsAppleLinked() {
    return HasProvider(kAppleProviderId);
}

// ---- The device ----

bool AuthHelper::UsesSocialPlatform() {
    const std::string platform = Preferences::GetString(LoginKeys::kPlatform);
    return platform == LoginKeys::kGoogle || platform == LoginKeys::kApple;
}

std::string AuthHelper::PlatformLabel() {
    // Everything but Apple reads as Google, an unset platform included, so the label means
    // something only when UsesSocialPlatform is true.
    return Preferences::GetString(LoginKeys::kPlatform) == LoginKeys::kApple ? "Apple" : "Google";
}

bool AuthHelper::WasSocialDevice() {
    // Either trace is enough: the platform stored at login, or the mark, which remains when the
    // stored platform changes.
    return UsesSocialPlatform() || Preferences::GetInt(EVER_SOCIAL_KEY) == 1;
}

bool AuthHelper::IsLoginPlatformMismatched() {
    // True when, say, Google is stored but the current user is a mere guest. With no user at all
    // it is false.
    return UsesSocialPlatform() && IsLoggedIn() && !IsSocialLinked();
}

void AuthHelper::MarkEverSocialLinked() {
    Preferences::SetInt(EVER_SOCIAL_KEY, 1);
    Preferences::Flush();
}

void AuthHelper::ClearEverSocialLinked() {
    Preferences::DeleteKey(EVER_SOCIAL_KEY);
    Preferences::Flush();
}

// The player's own choice passes even before readiness. Readiness is tested ahead of the device,
// because a session that is still loading looks just like a lost one.
AuthHelper::AnonGate AuthHelper::CheckAnonGate(bool userChose) {
    if (userChose) return AnonGate::Allow;
    if (!AuthReady) return AnonGate::NotReady;
    return WasSocialDevice() && !IsSocialLinked() ? AnonGate::Block : AnonGate::Allow;
}

void AuthHelper::WarnIfMismatchedInGame() {
    if (!IsLoginPlatformMismatched() || !UISystemPopup::Instance) return;
    if (Time::RealSinceStart() - s_lastInGameMismatchWarnAt < INGAME_MISMATCH_WARN_COOLDOWN) return;
    // Stamped only when the warning is really shown, so a call that finds no popup does not use up
    // the cooldown.
    s_lastInGameMismatchWarnAt = Time::RealSinceStart();

    const std::string warning = UiText::Title("Title_SignIn_LostInGame",
                                              "{0} 로그인이 해제되어 임시(게스트) 계정으로 진행 중입니다.\n\n"
                                              "지금부터의 플레이는 원래 계정에 저장되지 않습니다.\n"
                                              "확인을 누르면 재시작 후 {0} 계정으로 다시 로그인할 수 있습니다.",
                                              "Your {0} login was lost, and you are playing as a guest.\n\n"
                                              "What you play from now on is not saved to your own account.\n"
                                              "Confirm to restart and sign in with {0} again.");
    UISystemPopup::Instance->SetPopup(TitleManager::NoticeTitle(), Format(warning, PlatformLabel()),
                                      Utility::RestartApplication);
}

// ---- Helpers ----

std::string AuthHelper::Flatten(const std::exception* ex) {
    if (!ex) return "(null)";
    std::string text;
    AppendErrorChain(text, *ex, kFlattenedLevels);
    return text;
}

std::string AuthHelper::GenerateRandomString(int length) {
    if (length < 1) throw std::invalid_argument("Expected nonce to have positive length");

    std::string nonce;
    while (std::ssize(nonce) < length) {
        for (const char byte : SecureRandom::Bytes(kNonceBatch)) {
            // Made unsigned because a plain char may be signed, and byte 200 would then be -56.
            // The alphabet has 64 characters, so bytes from 64 up are dropped and each character
            // stays equally likely. About 4 bytes of a batch of 16 are used, and a length of 32
            // takes some 8 batches.
            const auto index = static_cast<unsigned char>(byte);
            if (index < kNonceAlphabet.size() && std::ssize(nonce) < length) nonce += kNonceAlphabet[index];
        }
    }
    return nonce;
}

std::string AuthHelper::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
    return Sha256Hex(rawNonce);
}

}  // namespace vorlane
