/*
 * Keeps each named backup as one JSON record, with its bytes in Base64 beside the description and
 * played time. The disk work is done inside the call itself, and only the answer is posted to the
 * main thread. Loading and committing share one check, so neither touches a file until Activate
 * and then Authenticate have been called and sign-in was not refused.
 */
#include "platform/SavedGameStore.h"

#include <utility>

#include "base/Encoding.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "engine/Tasks.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

constexpr const char* kFolder = "savedgames";

bool activated = false;
bool authenticated = false;
const bool kKept = RunState::Keep(activated, authenticated);

// The type identity keeps the answer out of template deduction: the callback alone fixes the type,
// and a std::nullopt converts to it.
template <class Answer>
void AnswerLater(std::function<void(Answer)> done, std::type_identity_t<Answer> answer) {
    if (done) MainThread::Post([done = std::move(done), answer = std::move(answer)] { done(answer); });
}

// The name becomes part of a path, hence the check on it as well as on the sign-in.
bool MayUse(const std::string& name) {
    return authenticated && Files::IsPlainName(name);
}

std::string PathOf(const std::string& name) {
    return std::string(kFolder) + "/" + name + ".sav";
}

/// The stored record; an empty one for a game never committed.
std::optional<Json> LoadRecord(const std::string& name) {
    if (!MayUse(name)) return std::nullopt;
    FileStatus status;
    const std::optional<std::string> text = Files::Read(PathOf(name), &status);
    // A missing file is a valid empty game, while any other read failure or unparsable text gives
    // no record.
    if (status.error == FileError::NotFound) return Json::Object();
    return text ? Json::Parse(*text) : std::nullopt;
}

}  // namespace

SavedGameStore::Script& SavedGameStore::Scripted() {
    static Script script;
    [[maybe_unused]] static const bool kept = RunState::Keep(script);
    return script;
}

void SavedGameStore::Activate() {
    activated = true;
}

bool SavedGameStore::IsAuthenticated() {
    return authenticated;
}

void SavedGameStore::Authenticate(std::function<void(bool)> done) {
    // A refused attempt also ends an earlier sign-in.
    authenticated = activated && !Scripted().refuseSignIn;
    AnswerLater(std::move(done), authenticated);
}

void SavedGameStore::Open(const std::string& name, std::function<void(std::optional<SavedGame>)> done) {
    std::optional<SavedGame> game;
    if (const std::optional<Json> record = LoadRecord(name)) {
        game = {name, (*record)["description"].AsText(), TimeSpan::FromTicks((*record)["playedTicks"].AsInt64())};
    }
    AnswerLater(std::move(done), std::move(game));
}

void SavedGameStore::Read(const SavedGame& game, std::function<void(std::optional<std::string>)> done) {
    const std::optional<Json> record = LoadRecord(game.name);
    AnswerLater(std::move(done), record ? Base64Decode((*record)["data"].AsText()) : std::nullopt);
}

void SavedGameStore::Commit(const SavedGame& game, const std::string& bytes, std::function<void(bool)> done) {
    const Json record = Json::Object(
        {{"description", game.description}, {"playedTicks", game.playedTime.Ticks()}, {"data", Base64Encode(bytes)}});
    // Stops at the first failure, so a refused name does not even create the folder.
    const bool stored =
        MayUse(game.name) && Files::CreateDirectory(kFolder) && Files::WriteAtomic(PathOf(game.name), record.Dump());
    AnswerLater(std::move(done), stored);
}

}  // namespace vorlane
