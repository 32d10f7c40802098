// From the device to a snapshot and back, and the summaries by which two saves are compared.

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "base/Clock.h"
#include "base/RunState.h"
#include "game/app/title/AuthHelper.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/cloudsave/SyncedPrefs.h"
#include "game/content/events/OpsOrder.h"
#include "game/content/smithy/ImmortalStats.h"
#include "game/content/stages/RestCalcTrace.h"
#include "game/content/stages/RestPreEntry.h"
#include "game/content/stages/UIRestReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"
#include "game/stats/power/PowerV2.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"
#include "platform/Preferences.h"

namespace vorlane {

using namespace cloudsave;

namespace {

using Store = LocalDataManager;

constexpr const char* kS2GrantedKey = "Local_S2GrantedTx";
/// The team power that the last summary with a hero measured. It belongs to the device's character, and is dropped
/// with its synced preferences.
constexpr const char* kLastTeamPowerKey = "CloudSync_LastTeamPower";

/// 1 January 2023. A save that claims to be older, or more than a day ahead, has a wrong time.
constexpr std::int64_t kEarliestSaveMs = 1'672'531'200'000;
constexpr std::int64_t kLatestSaveAheadMs = 86'400'000;

constexpr int kClearLevelLead = 30;
constexpr float kClearLevelRatio = 1.5F;
constexpr int kStageKeysPerWorld = 1'000'000;

bool IsListed(std::span<const std::string_view> keys, std::string_view key) {
    return std::ranges::find(keys, key) != keys.end();
}

void WarnUnlistedPrefs() {
    static constinit bool _warnedPrefs = false;
    [[maybe_unused]] static const bool kept = RunState::Keep(_warnedPrefs);
    if (!Debug::isDebugBuild() || std::exchange(_warnedPrefs, true)) return;

    for (const std::string_view key : WATCH_PREFS) {
        if (Preferences::HasKey(key) && !IsListed(STR_PREFS, key) && !IsListed(INT_PREFS, key)) {
            VORLANE_LOG_WARNING("[CloudSync] The preference {0} is in use but not synced", key);
        }
    }
}

void ApplyPreferences(const CloudSnapshot& snapshot) {
    // Only the listed keys travel. The device's own bookkeeping, such as its sign-in and its cloud marks, stays.
    for (const auto& [key, value] : snapshot.strPrefs) {
        if (IsListed(STR_PREFS, key)) Preferences::SetString(key, value);
    }
    for (const auto& [key, value] : snapshot.intPrefs) {
        if (IsListed(INT_PREFS, key)) Preferences::SetInt(key, value);
    }

    for (const std::string_view key : TOWER_PREFS) {
        if (!snapshot.intPrefs.contains(std::string(key))) Preferences::DeleteKey(key);
    }
    if (ServerContext::IsS2() && !snapshot.strPrefs.contains(kS2GrantedKey)) Preferences::DeleteKey(kS2GrantedKey);
}

/// 0 until the account's profile has been loaded.
int LevelOf(const AccountManager& account) {
    return account.Level > 0 ? account.GetPlayerLevel() : 0;
}

std::optional<std::string> NullIfEmpty(std::string text) {
    return text.empty() ? std::nullopt : std::optional(std::move(text));
}

AccountSummary StoredSummary(std::string nick, std::int64_t exp, int bestStage) {
    const int level = CloudSyncManager::LevelFromExp(SaturatingCast<std::uint64_t>(exp));
    return {.nick = std::move(nick), .level = level, .bestStage = bestStage};
}

}  // namespace

// ---- Snapshots ----

namespace {

/// What a snapshot last read of each save file, kept for as long as the file holds it: this process landed those bytes
/// there and the file stands as they landed (`Files::HoldsHashed`), which a status read tells once the file has
/// settled. A file changed, replaced or deleted since, by this process or another, is read again.
class EarlierReads {
public:
    std::optional<std::string> Read(const std::string& name) {
        const std::lock_guard lock(mutex);
        if (const auto found = byName.find(name);
            found != byName.end() && Files::HoldsHashed(name, found->second.text.size(), found->second.hash)) {
            return found->second.text;
        }
        std::optional<std::string> text = Files::Read(name);
        if (text) {
            byName.insert_or_assign(name, Kept{*text, std::hash<std::string_view>()(*text)});
        } else {
            byName.erase(name);
        }
        return text;
    }

private:
    struct Kept {
        std::string text;
        std::size_t hash = 0;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Kept> byName;
};

EarlierReads& TheEarlierReads() {
    static auto* reads = new EarlierReads();  // never destroyed: an upload can run during exit
    return *reads;
}

}  // namespace

CloudSnapshot CloudSyncManager::BuildSnapshot(std::int64_t ts) {
    CloudSnapshot snapshot = {.saveTimestamp = ts, .appVersion = Application::Version()};

    // A folder that cannot be read to its end would leave save files out unnoticed, and the cloud would lose them.
    FileStatus listed;
    const std::vector<std::string> names = Files::List("", "*.json", &listed);
    _snapReadFailures = listed ? 0 : 1;
    if (!listed) Debug::LogError("[CloudSync] 저장 폴더 목록 실패({0}): {1}", listed.KindName(), listed.message);
    for (const std::string& name : names) {
        if (std::optional<std::string> text = TheEarlierReads().Read(name)) {
            snapshot.files.emplace(name, std::move(*text));
        } else {
            ++_snapReadFailures;
        }
    }

    // Read together, under one look into the store: each listed key that holds a value, as its getter gives it.
    for (auto& [key, value] : Preferences::GetStrings(STR_PREFS)) {
        snapshot.strPrefs.emplace(std::string(key), std::move(value));
    }
    for (const auto& [key, value] : Preferences::GetInts(INT_PREFS)) snapshot.intPrefs.emplace(std::string(key), value);
    WarnUnlistedPrefs();
    return snapshot;
}

void CloudSyncManager::ApplySnapshot(const CloudSnapshot& snapshot) {
    SaveGate::Close();
    Store::InvalidateSaveHashCache();
    Store::DiscardSaveJournal();
    for (const auto& [name, text] : snapshot.files) {
        if (CloudSnapshot::IsSaveFileName(name)) Store::WriteTextAtomic(DataFolder::PathOf(name), text);
    }

    const std::string localImmortalStats = ImmortalStats::CaptureBeforeRestore();
    ApplyPreferences(snapshot);
    OpsOrder::OnSnapshotApplied(snapshot.strPrefs);
    ImmortalStats::MergeAfterRestore(localImmortalStats);
    // The power measured was that of the character that the save replaces.
    Preferences::DeleteKey(kLastTeamPowerKey);
    Preferences::Flush();
}

void CloudSyncManager::SetRestBaselineFromCloud(std::int64_t cloudTsMs) {
    const DateTime now = ServerClock::LocalNow();
    const bool isPlausible = cloudTsMs >= kEarliestSaveMs && cloudTsMs <= Clock::UnixMs() + kLatestSaveAheadMs;
    const DateTime baseline = isPlausible ? std::min(DateTime::FromUnixMs(cloudTsMs).ToLocalTime(), now) : now;

    Store::SaveLong(Store::KEY_QUITTIME, baseline.ToBinary());
    Store::RestBaselinePending = true;
    ServerClock::ResetRestSettled(baseline);

    const std::string pendingUid = Preferences::GetString(UIRestReward::KEY_PENDING_UID);
    if (pendingUid.empty() || pendingUid != AuthHelper::CurrentUserId()) {
        Preferences::DeleteKey(UIRestReward::KEY_PENDING_MIN);
        Preferences::DeleteKey(UIRestReward::KEY_PENDING_UID);
    }
    AccountManager::Instance()->pendingOfflineRestMin = 0;
    RestPreEntry::Clear();
    Preferences::Flush();
}

void CloudSyncManager::ClearAllSyncedPrefs() {
    for (const std::string_view key : STR_PREFS) Preferences::DeleteKey(key);
    for (const std::string_view key : INT_PREFS) Preferences::DeleteKey(key);
    Preferences::DeleteKey(kLastTeamPowerKey);
    ImmortalStats::Invalidate();
    StopSverWatch();
}

// ---- Summaries ----

AccountSummary CloudSyncManager::BuildAccountSummary() {
    // Without a hero, at the title, the power is the one that the last summary with a hero measured: a save written
    // there must not tell the server lists that the character has no power at all.
    std::int64_t power = Store::LoadLong(kLastTeamPowerKey);
    if (PlayerControl::Instance) {
        power = PlayerControl::Instance->BeforeTeamPower();
        if (power > 0) Store::SaveLong(kLastTeamPowerKey, power);
    }

    AccountSummary live = {.power = 0};
    if (const Ref<AccountManager> account = AccountManager::Existing()) {
        live = {.nick = account->NickName,
                .level = LevelOf(*account),
                .power = power,
                .bestStage = account->BestStage(),
                .pf = NullIfEmpty(PowerV2::LastTeamTag),
                .rest = NullIfEmpty(RestCalcTrace::Get())};
    }
    if (live.level > 0) return live;

    // At the title the account is not loaded yet, and has a name at most.
    AccountSummary stored = *SummaryFromLocalPrefs();
    stored.power = power;
    return stored.IsBlank() ? live : stored;
}

CloudSyncManager::SummaryPtr CloudSyncManager::SummaryFromLocalPrefs() {
    return std::make_shared<AccountSummary>(StoredSummary(Preferences::GetString(Store::KEY_NICKNAME),
                                                          Store::LoadLong(Store::KEY_EXP),
                                                          Preferences::GetInt(Store::KEY_BESTSTAGE)));
}

CloudSyncManager::SummaryPtr CloudSyncManager::SummaryFromPayload(const std::string& json) {
    const std::shared_ptr<const CloudSnapshot> snapshot = CloudSnapshot::Decode(json);
    if (!snapshot) return nullptr;
    return std::make_shared<AccountSummary>(StoredSummary(snapshot->strPrefs.ValueOr(Store::KEY_NICKNAME),
                                                          snapshot->Long(Store::KEY_EXP),
                                                          snapshot->intPrefs.ValueOr(Store::KEY_BESTSTAGE)));
}

CloudSyncManager::SummaryPtr CloudSyncManager::LocalSummaryForGate() {
    AccountSummary summary = *SummaryFromLocalPrefs();
    if (const Ref<AccountManager> account = AccountManager::Existing()) {
        summary.level = std::max(summary.level, LevelOf(*account));
        summary.bestStage = std::max(summary.bestStage, account->BestStage());
    }
    return std::make_shared<AccountSummary>(std::move(summary));
}

bool CloudSyncManager::IsCloudClearlyAhead(const AccountSummary* cloud, const AccountSummary* local) {
    if (!cloud) return false;

    if (local && local->level >= 1 && cloud->level >= 1) {
        if (cloud->level - local->level >= kClearLevelLead) return true;
        if (static_cast<float>(local->level) * kClearLevelRatio <= static_cast<float>(cloud->level)) return true;
    }

    if (cloud->bestStage < 1) return false;
    const int localStage = local ? local->bestStage : 0;
    const bool inLaterWorld = cloud->bestStage / kStageKeysPerWorld > localStage / kStageKeysPerWorld;
    return inLaterWorld || (localStage >= 1 && localStage < cloud->bestStage);
}

int CloudSyncManager::LevelFromExp(std::uint64_t exp) {
    // The conflict dialog and the overwrite question read levels at the title, while the tables may still be loading
    // on their worker: read the experience table now rather than show a level of 0.
    if (Tables::Exp::data().empty()) DataTableLoader::LoadTableByName("Exp");
    return AccountManager::LevelFromExpLinear(exp);
}

}  // namespace vorlane
