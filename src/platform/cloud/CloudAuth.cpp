/*
 * Turns the sign-in calls into requests on the shared CloudConnection, which owns the session;
 * nothing about the user is stored here. Signing in replaces the session and revokes the one
 * before, while linking and deleting apply their reply only if the same user is still signed in.
 * In both cases the session changes before the caller's callback runs, so the callback already
 * sees the new user.
 */
#include "platform/cloud/CloudAuth.h"

#include <algorithm>

#include "platform/cloud/CloudConnection.h"

namespace vorlane {
namespace {

using Signed = CloudConnection::Signed;

Json MessageOf(const CloudCredential& credential) {
    return Json::Object(
        {{"provider", credential.providerId}, {"name", credential.name}, {"password", credential.password}});
}

/// The outcome without the tokens that the reply holds.
void Report(const CloudCallback& done, const CloudResult& result) {
    if (done) done({result.code, result.message});
}

// Reads the refresh token from the current session, so it has to run before SetSession replaces
// that session. The callback is empty: nobody learns whether the server took the request.
void RevokeSession(CloudConnection& connection) {
    if (!connection.Session().User()) return;
    connection.Request("auth.signOut", Json::Object({{"refreshToken", connection.Session().RefreshToken()}}), {},
                       Signed::No);
}

void RequestSignIn(CloudConnection& connection, const std::string& operation, Json message, CloudCallback done) {
    const auto onReply = [&connection, done = std::move(done)](const CloudResult& result) {
        // A failed sign-in leaves the previous user signed in, with his session unrevoked.
        if (result.Ok()) {
            RevokeSession(connection);
            connection.SetSession(result.value);
        }
        Report(done, result);
    };
    connection.Request(operation, std::move(message), onReply, Signed::No);
}

/// For a request whose answer is the user's new state, which no longer counts once another has signed in.
void RequestUserChange(CloudConnection& connection, const std::string& operation, Json message, CloudCallback done) {
    // The uid is taken when the request is made. If user A asks to link and B signs in before the
    // reply, A's callback still gets the outcome but B's session stays.
    const auto onReply = [&connection, uid = connection.Session().Uid(),
                          done = std::move(done)](const CloudResult& result) {
        if (result.Ok() && connection.Session().Uid() == uid) connection.SetSession(result.value);
        Report(done, result);
    };
    connection.Request(operation, std::move(message), onReply);
}

}  // namespace

bool CloudUser::HasProvider(std::string_view providerId) const {
    return std::ranges::count(providers, providerId) > 0;
}

const CloudUser* CloudAuth::CurrentUser() const {
    return connection.Session().User();
}

CloudListener CloudAuth::ListenToUser(std::function<void()> changed) {
    return connection.Listen({}, CloudConnection::kUserPath,
                             [changed = std::move(changed)](const CloudResult&) { changed(); });
}

void CloudAuth::SignInAnonymously(CloudCallback done) {
    // Only a guest is kept. A user with a provider is replaced by a new guest once the request
    // succeeds.
    if (CurrentUser() && CurrentUser()->IsAnonymous()) return connection.Answer(std::move(done), {});
    RequestSignIn(connection, "auth.anonymous", Json::Object(), std::move(done));
}

void CloudAuth::SignIn(const CloudCredential& credential, CloudCallback done) {
    RequestSignIn(connection, "auth.signIn", MessageOf(credential), std::move(done));
}

void CloudAuth::Link(const CloudCredential& credential, CloudCallback done) {
    RequestUserChange(connection, "auth.link", MessageOf(credential), std::move(done));
}

void CloudAuth::GetIdToken(CloudCallback done) {
    if (!CurrentUser()) return connection.Answer(std::move(done), {CloudErrorCode::Unauthenticated, "no_auth"});
    connection.Ping([this, done = std::move(done)](CloudResult result) {
        // Read when the reply comes, not when the call is made, because the token may have been
        // renewed in between.
        if (result.Ok()) result.value = connection.Session().token;
        if (done) done(result);
    });
}

void CloudAuth::DeleteUser(CloudCallback done) {
    RequestUserChange(connection, "auth.delete", Json::Object(), std::move(done));
}

void CloudAuth::SignOut() {
    RevokeSession(connection);
    // Does not wait for the reply to the revocation, so the user is gone locally even if that
    // request fails.
    connection.SetSession(nullptr);
}

}  // namespace vorlane
