#include <optional>

#include "base/Json.h"
#include "base/Random.h"
#include "base/RunState.h"
#include "engine/Errors.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/AccountWipe.h"
#include "game/foundation/save/ActionJournal.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/PreferenceCopy.h"
#include "game/foundation/save/SaveDamage.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/save/SaveHooks.h"
#include "game/foundation/save/SaveSync.h"
#include "game/foundation/util/Debug.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

using Store = LocalDataManager;

/// What a logout deletes besides the keys that the cloud save carries.
constexpr const char* kLogoutKeys[] = {Store::KEY_GOLD,
                                       Store::KEY_DIA,
                                       Store::KEY_STONE,
                                       Store::KEY_DCOIN,
                                       Store::KEY_MPIECE,
                                       Store::KEY_FORB,
                                       Store::KEY_MILEAGE,
                                       Store::KEY_STAGE,
                                       Store::KEY_BESTSTAGE,
                                       Store::KEY_EXP,
                                       Store::KEY_NICKNAME,
                                       Store::KEY_ATTENDANCE,
                                       Store::KEY_SKILLSETNUM,
                                       Store::KEY_EQUIP_COSTUME,
                                       Store::KEY_TITLE,
                                       Store::KEY_PROFILE_IMG,
                                       Store::KEY_PROFILE_SIDE,
                                       Store::KEY_ACCESS_TIME,
                                       Store::KEY_FAST_BATTLE,
                                       Store::KEY_IS_ATTENDANCE,
                                       Store::KEY_IS_SPECIAL_ATTENDANCE,
                                       Store::KEY_LAST_DAILY_RESET,
                                       "Local_LastMonthlyResetDate",
                                       Store::KEY_LAST_WEEKLY_RESET,
                                       Store::KEY_NEXT_WEEK_RESET,
                                       Store::KEY_NICK_CHANGED,
                                       Store::KEY_SPECIAL_ATTENDANCE,
                                       Store::KEY_USER_ID,
                                       "SkillSetNum",
                                       "ChallengeStage",
                                       "CloudSync_LocalTimestamp",
                                       Store::KEY_QUITTIME,
                                       "Local_IsNextStage",
                                       "GUID",
                                       "LOGIN_PLATFORM",
                                       "SOCIAL",
                                       "LoginType",
                                       "BM_ID",
                                       "MailID"};

/// The id of the last wipe, which its own flush carries. It says nothing of the account, and stays as the journal's
/// does.
constexpr const char* kWipeIdKey = "LocalSave_WipeId";
constexpr std::size_t kWipeIdBytes = 8;

struct Wipe {
    int depth = 0;
    /// The save files go at the end of the scope.
    bool filesGo = false;
    std::optional<Preferences::FlushHold> hold;
    /// This run's note is on the disk, until its preferences are.
    bool noteOnDisk = false;
};

Wipe& TheWipe() {
    static std::optional<Wipe> wipe;
    // A new run starts with no wipe open, whatever the last one left open: what it held back goes with that run.
    [[maybe_unused]] static const bool forgotten = RunState::OnNewRun([] {
        if (wipe && wipe->hold) wipe->hold->Release();
        wipe.reset();
    });
    if (!wipe) wipe.emplace();
    return *wipe;
}

FileStatus WriteNote(const std::string& text) {
    return ActionJournal::Write(AccountWipe::NotePath(), text);
}

bool DeleteNote() {
    return ActionJournal::Delete(AccountWipe::NotePath());
}

}  // namespace

// ---- The scope ----

bool AccountWipe::IsOpen() {
    return TheWipe().depth > 0;
}

void AccountWipe::Begin() {
    Wipe& wipe = TheWipe();
    if (wipe.depth++ > 0) return;
    wipe.hold.emplace();
}

void AccountWipe::End() {
    Wipe& wipe = TheWipe();
    if (wipe.depth == 0 || --wipe.depth > 0) return;
    Errors::Guard("landing a wipe", Land);
    wipe.hold.reset();
}

std::string AccountWipe::NotePath() {
    return DataFolder::PathOf("wipe.pending");
}

void AccountWipe::Land() {
    Wipe& wipe = TheWipe();
    if (!std::exchange(wipe.filesGo, false)) return;

    // The note holds the preferences as the wipe leaves them, its id among them.
    const std::string id = SecureRandom::Hex(kWipeIdBytes);
    Preferences::SetString(kWipeIdKey, id);
    const FileStatus noted = WriteNote(Json::Object({{"wipe", id}, {"prefs", CopyOfPreferences()}}).Dump());
    if (!noted) {
        // Wiped all the same, as the player asked; only a kill before the flush would now leave it half done.
        Debug::LogError("[LocalData] 초기화 기록을 쓰지 못함 — 기록 없이 지움. {0}: {1}", noted.KindName(),
                        noted.message);
        // An older note must not read as unfinished once this wipe's id is flushed.
        if (Files::Exists(NotePath())) DeleteNote();
    }
    wipe.noteOnDisk = static_cast<bool>(noted);
    DeleteSaveFilesNow();
    wipe.hold.reset();
    Settle();
}

void AccountWipe::Settle() {
    Wipe& wipe = TheWipe();
    if (!wipe.noteOnDisk || IsOpen() || Preferences::HasUnflushedChanges()) return;
    // One that stays is harmless: the preferences on the disk carry its id now.
    if (DeleteNote()) wipe.noteOnDisk = false;
}

void AccountWipe::FinishInterrupted() {
    const std::string path = NotePath();
    // A note that a kill cut short while it was written came before anything of its wipe.
    ActionJournal::DropCutShort(path);
    if (!Files::Exists(path)) return;

    FileStatus read;
    const std::optional<std::string> text = Files::ReadRetrying(path, &read);
    const std::optional<Json> note = text ? Json::Parse(*text) : std::nullopt;
    if (!note || !note->IsObject() || !(*note)["wipe"].IsText() || !(*note)["prefs"].IsObject()) {
        Debug::LogError("[LocalData] 초기화 기록을 읽지 못함 — 적용하지 않고 폐기. {0}",
                        text ? std::string("damaged") : read.message);
        DeleteNote();
        return;
    }

    TheWipe().noteOnDisk = true;
    // Only the wipe's own flush, after its last file went, gives the preferences its id.
    if (Preferences::GetString(kWipeIdKey) != (*note)["wipe"].AsText()) {
        VORLANE_LOG("[LocalData] 중단된 초기화를 마저 함");
        // Held, as at the wipe: a flush before the last file went would make the wipe look whole.
        const Preferences::FlushHold whole;
        PutPreferences((*note)["prefs"]);
        DeleteSaveFilesNow();
    }
    Settle();
}

void AccountWipe::DeleteSaveFilesNow() {
    // A restore or an action that is still to be finished belonged to the data that goes. They go before the files:
    // a kill in between would leave a journal that the next start puts back into the emptied folder. One that could
    // only be marked finished has its mark flushed with the wipe's preferences, and till then the note stands for it.
    LocalDataManager::DiscardSaveJournal();
    SaveSync::DiscardRestoreJournal();
    for (const char* pattern : {"*.json", "*.json.tmp", "*.json.bak", "*.json.bak.new", "*.json.copy"}) {
        for (const std::string& name : Files::List("", pattern)) Files::Delete(DataFolder::PathOf(name));
    }
}

// ---- Wipes ----

void LocalDataManager::DeleteAllSaveFiles() {
    const auto whole = AccountWipe::Scope();
    SaveGate::Close();
    InvalidateSaveHashCache();
    SaveDamage::ClearList();
    TheWipe().filesGo = true;
}

void LocalDataManager::DeleteAllLocalData() {
    const auto whole = AccountWipe::Scope();
    SaveDeferral::Cancel();
    isDataDeleted = true;
    Preferences::DeleteAll();
    DeleteAllSaveFiles();
}

void LocalDataManager::ClearLocalForLogout() {
    const auto whole = AccountWipe::Scope();
    SaveDeferral::Cancel();
    for (const SaveHooks::Step step : SaveHooks::LogoutWipes()) step();
    DeleteAllSaveFiles();

    SaveSync::ForgetLocalMarks();
    for (const char* key : kLogoutKeys) Preferences::DeleteKey(key);
    SaveSync::ClearSyncedPrefs();

    AccountManager::Instance()->MailList.clear();
    isDataDeleted = false;
}

}  // namespace vorlane
