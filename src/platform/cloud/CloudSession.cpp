/*
 * Holds the sign-in in memory and mirrors the user and the refresh token to a file. Load and Adopt
 * both fill the members through Read, and Clear empties them and deletes the file.
 */
#include "platform/cloud/CloudSession.h"

#include "base/Log.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

void Report(const FileStatus& status) {
    if (!status) Log::Error("[Cloud] The sign-in could not be stored: {0}", status.message);
}

}  // namespace

void CloudSession::Load(std::string path) {
    *this = {};
    file = std::move(path);
    if (file.empty()) return;

    const Json stored = Json::Parse(Files::Read(file).value_or("")).value_or(Json());
    // Without both texts the session stays signed out. The file holds no short-lived token, so one
    // has to be fetched after loading.
    if (stored["user"]["uid"].IsText() && stored["refreshToken"].IsText()) Read(stored);
}

void CloudSession::Adopt(const Json& grant) {
    Read(grant);
    if (file.empty()) return;

    // The member is written, not the grant's own, since a grant may leave the refresh token out.
    const std::string text = Json::Object({{"user", grant["user"]}, {"refreshToken", refreshToken}}).Dump();
    if (Files::Read(file) != text) Report(Files::WriteAtomic(file, text));
}

void CloudSession::Clear() {
    user.reset();
    token.clear();
    refreshToken.clear();
    if (!file.empty()) Report(Files::Delete(file));
}

void CloudSession::Read(const Json& grant) {
    user = CloudUser{grant["user"]["uid"].AsText(), grant["user"]["createdAt"].AsInt64()};
    for (const Json& provider : grant["user"]["providers"].Items()) user->providers.push_back(provider.AsText());
    // A token missing from the grant keeps its present value.
    token = grant["token"].AsText(token);
    refreshToken = grant["refreshToken"].AsText(refreshToken);
}

}  // namespace vorlane
