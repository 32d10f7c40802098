#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/stages/RestPreEntry.h"
#include "game/content/stages/UIRestReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveGate.h"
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

}  // namespace

void LocalDataManager::DeleteAllSaveFiles() {
    SaveGate::Close();
    InvalidateSaveHashCache();
    // A restore or an action that is still to be finished belonged to the data that goes. They go before the files:
    // a kill in between would leave a journal that the next start puts back into the emptied folder.
    DiscardSaveJournal();
    CloudSyncManager::DiscardRestoreJournal();
    // A journal that could only be marked finished has its mark on the disk before the files go.
    if (Files::Exists(SaveJournalPath())) FlushPreferences();
    for (const char* pattern : {"*.json", "*.json.tmp", "*.json.bak", "*.json.bak.new"}) {
        for (const std::string& name : Files::List("", pattern)) Files::Delete(PathOf(name));
    }
}

void LocalDataManager::DeleteAllLocalData() {
    SaveDeferral::Cancel();
    isDataDeleted = true;
    Preferences::DeleteAll();
    DeleteAllSaveFiles();
    Preferences::Flush();
}

void LocalDataManager::ClearLocalForLogout() {
    SaveDeferral::Cancel();
    Preferences::DeleteKey(UIRestReward::KEY_PENDING_MIN);
    RestPreEntry::Clear();
    AuthHelper::ClearEverSocialLinked();
    DeleteAllSaveFiles();

    const Ref<CloudSyncManager> cloudSave = CloudSyncManager::Instance();
    cloudSave->ClearLocalTimestamp();
    cloudSave->MarkForceRestoreNextLogin();
    for (const char* key : kLogoutKeys) Preferences::DeleteKey(key);
    cloudSave->ClearAllSyncedPrefs();

    AccountManager::Instance()->MailList.clear();
    isDataDeleted = false;
    Preferences::Flush();
}

}  // namespace vorlane
