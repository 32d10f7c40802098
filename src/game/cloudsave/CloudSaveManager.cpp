/*
 * Backs up the account as one JSON text in the platform's saved-game store and offers to restore
 * it. LoadFromCloudAndSync fetches the text and HandleCloudData compares its time with that of the
 * backup last restored. A newer backup goes through the popup to DeserializeGameData; otherwise
 * the current account is uploaded in its place. The store answers through callbacks, so the result
 * reaches the caller through an Outcome and not as a return value.
 */
#include "game/cloudsave/CloudSaveManager.h"

#include "base/Clock.h"
#include "base/JsonMapping.h"
#include "game/cloudsave/Upload.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "platform/SavedGameStore.h"

namespace vorlane {

using namespace cloudsave;

namespace {

/// The content of the saved game. An empty list text leaves that list of the account alone.
struct CloudSaveData {
    std::int64_t saveTimestamp = 0;  ///< Unix seconds.
    std::uint64_t Gold = 0;
    std::int64_t Dia = 0;
    std::int64_t PurifiedStone = 0;
    std::int64_t DungeonCoin = 0;
    std::int64_t MemoryPiece = 0;
    std::int64_t FlashbackOrb = 0;
    std::int64_t Mileage = 0;
    std::string NickName;
    int BestStage = 0;
    int GameStage = 0;
    std::uint64_t Exp = 0;
    int AttendanceCount = 0;
    int equippedCostume = 0;
    // Each list is a JSON text inside the outer JSON, so it is encoded on its own and decoded on
    // its own by DecodeList.
    std::string ItemListJson;
    std::string EquipListJson;
    std::string SkillListJson;
    std::string JoinDicJson;
    std::string MercenaryListJson;
    std::string PetListJson;

    // A new member needs an entry here, a value in SerializeGameData and a step that writes it
    // back on restore, or it will not survive the round trip.
    VORLANE_JSON_FIELDS(saveTimestamp, Gold, Dia, PurifiedStone, DungeonCoin, MemoryPiece, FlashbackOrb, Mileage,
                        NickName, BestStage, GameStage, Exp, AttendanceCount, equippedCostume, ItemListJson,
                        EquipListJson, SkillListJson, JoinDicJson, MercenaryListJson, PetListJson);
};

// A failed parse and an empty inner optional both end as nullopt, so callers have one case to
// check.
std::optional<CloudSaveData> Decode(const std::string& json) {
    return FromJsonText<std::optional<CloudSaveData>>(json).value_or(std::nullopt);
}

/// What one of the account's lists is to become. Nothing when the text is unreadable.
template <class List>
std::optional<List> DecodeList(const std::string& json, const List& current) {
    // An empty text yields a copy of the current list, so assigning the result later changes
    // nothing. An unreadable text yields nullopt, which makes DeserializeGameData give up.
    return json.empty() ? current : FromJsonText<List>(json);
}

void ApplyValues(const CloudSaveData& data, AccountManager& account) {
    account.Gold = data.Gold;
    account.Dia = data.Dia;
    account.PurifiedStone = data.PurifiedStone;
    account.DungeonCoin = data.DungeonCoin;
    account.MemoryPiece = data.MemoryPiece;
    account.FlashbackOrb = data.FlashbackOrb;
    account.Mileage = data.Mileage;
    // An empty name in the backup keeps the current one, whereas the numbers are overwritten even
    // by 0.
    if (!data.NickName.empty()) account.NickName = data.NickName;

    // Both stage values pass through MigrateStageKey on the way in, because the backup holds them
    // as they were when it was written.
    account.GameStage = AccountManager::MigrateStageKey(data.GameStage);
    account.Exp = data.Exp;
    account.AttendanceCount = data.AttendanceCount;
    account.equippedCostume = data.equippedCostume;
    // The backup has no level of its own, so it is worked out again here, after Exp has been
    // replaced.
    account.Level = account.GetPlayerLevel();
    account.SetBestStage(AccountManager::MigrateStageKey(data.BestStage));
}

// Takes the list by value, so the null records are erased from a copy and the decoded list stays
// as it is.
template <class Record>
RecordList<Record> WithoutNulls(RecordList<Record> records) {
    std::erase(records, nullptr);
    return records;
}

std::string TitleTextOr(std::string_view key, const char* fallback) {
    const std::string text = Utility::GetTitleText(key);
    return text.empty() ? fallback : text;
}

}  // namespace

// ---- The flow ----

bool CloudSaveManager::IsAvailable() {
    return SavedGameStore::IsAuthenticated();
}

// Does nothing while the store's user is signed out. The "GOOGLE" route goes through
// AuthenticateGooglePlay, which activates the store before the load starts.
void CloudSaveManager::OnLoginComplete(const std::string& loginPlatform) {
    if (!IsAvailable()) return;
    if (loginPlatform == "GOOGLE") {
        AuthenticateGooglePlay(Bind([this] { LoadFromCloudAndSync(); }));
    } else {
        LoadFromCloudAndSync();
    }
}

void CloudSaveManager::LoadFromCloudAndSync(const Outcome& onComplete) {
    LoadFromGooglePlay(Bind([this, onComplete](const std::string& json) { HandleCloudData(json, onComplete); }));
}

void CloudSaveManager::HandleCloudData(const std::string& json, const Outcome& onComplete) {
    const std::optional<CloudSaveData> backup = Decode(json);
    // With no stored time the default "0" makes a backup with any positive time count as newer.
    const std::optional<std::int64_t> restoredAt = ParseInt64(Preferences::GetString(LOCAL_TIMESTAMP_KEY, "0"));
    // An unreadable backup or stored time ends the flow here, so nothing is uploaded over the
    // backup.
    if (!backup || !restoredAt) return Tell(onComplete, false);

    // Equal times mean that this backup was already restored: 1000 against 1000 uploads the
    // account, while a backup of 1001 is offered. The false that follows means "not restored" and
    // does not stand for an error.
    if (*restoredAt >= backup->saveTimestamp) {
        SaveToCloud();
        return Tell(onComplete, false);
    }

    // The popup may answer after this method has returned, so the lambda holds copies of the text,
    // the callback and the time.
    const auto restore = [json, onComplete, savedAt = backup->saveTimestamp] {
        if (!DeserializeGameData(json)) return Tell(onComplete, false);
        // The time is noted only after the restore has worked. Were it noted earlier, a failed
        // restore would not be offered again.
        LocalDataManager::SaveLong(LOCAL_TIMESTAMP_KEY, savedAt);
        Preferences::Flush();
        Tell(onComplete, true);
    };
    ShowRestorePopup(restore, [onComplete] { Tell(onComplete, false); });
}

void CloudSaveManager::ShowRestorePopup(const Callback& restore, const Callback& keep) {
    // Without a UISystem there is no popup to ask with, and the backup is restored at once.
    if (!UISystem::Instance) return restore();
    UISystem::Instance->OpenChoicePopup(
        TitleTextOr("CloudSave_RestoreTitle", "클라우드 저장 발견"),
        TitleTextOr("CloudSave_RestoreDesc", "더 최신 저장 데이터가 클라우드에 있습니다. 복원하시겠습니까?"), restore,
        keep, UiText::Title("CloudSave_Restore", "복원", "Restore"), UiText::Title("CloudSave_Keep", "유지", "Keep"));
}

void CloudSaveManager::SaveToCloud() {
    if (IsAvailable()) SaveToGooglePlay(SerializeGameData());
}

// ---- The record ----

std::string CloudSaveManager::SerializeGameData() {
    const AccountManager& account = *AccountManager::Instance();
    // The initializers must keep the order in which CloudSaveData declares its members, as C++
    // demands. The time is in seconds, the unit in which HandleCloudData compares it.
    return ToJsonText(CloudSaveData{.saveTimestamp = Clock::UtcNow().ToUnixSeconds(),
                                    .Gold = account.Gold,
                                    .Dia = account.Dia,
                                    .PurifiedStone = account.PurifiedStone,
                                    .DungeonCoin = account.DungeonCoin,
                                    .MemoryPiece = account.MemoryPiece,
                                    .FlashbackOrb = account.FlashbackOrb,
                                    .Mileage = account.Mileage,
                                    .NickName = account.NickName,
                                    .BestStage = account.BestStage(),
                                    .GameStage = account.GameStage,
                                    .Exp = account.Exp,
                                    .AttendanceCount = account.AttendanceCount,
                                    .equippedCostume = account.equippedCostume,
                                    .ItemListJson = ToJsonText(account.ItemList),
                                    .EquipListJson = ToJsonText(account.EquipList),
                                    .SkillListJson = ToJsonText(account.SkillInfoList),
                                    .JoinDicJson = ToJsonText(account.joinDictionary),
                                    .MercenaryListJson = ToJsonText(account.MercenaryList),
                                    .PetListJson = ToJsonText(account.PetList)});
}

bool CloudSaveManager::DeserializeGameData(const std::string& json) {
    const std::optional<CloudSaveData> data = Decode(json);
    if (!data) return false;

    AccountManager& account = *AccountManager::Instance();
    // The lists are all decoded into locals before the account is touched. Assigning them one by
    // one while decoding could leave a half-restored account when a later list is unreadable.
    const auto items = DecodeList(data->ItemListJson, account.ItemList);
    const auto equips = DecodeList(data->EquipListJson, account.EquipList);
    const auto skills = DecodeList(data->SkillListJson, account.SkillInfoList);
    const auto presets = DecodeList(data->JoinDicJson, account.joinDictionary);
    const auto mercenaries = DecodeList(data->MercenaryListJson, account.MercenaryList);
    const auto pets = DecodeList(data->PetListJson, account.PetList);
    if (!items || !equips || !skills || !presets || !mercenaries || !pets) return false;

    ApplyValues(*data, account);
    account.ItemList = WithoutNulls(*items);
    account.EquipList = *equips;
    account.SkillInfoList = WithoutNulls(*skills);
    account.joinDictionary = *presets;
    account.MercenaryList = WithoutNulls(*mercenaries);
    account.PetList = WithoutNulls(*pets);
    // Has to follow the assignments above, since it works on the restored account, and to precede
    // SaveAll, so that its result is what gets saved.
    WingCostume::TrimLegacySlots(account);

    LocalDataManager::Instance()->SaveAll();
    return true;
}

// ---- The store ----

void CloudSaveManager::EnsureGpgsActivated() {
    // std::exchange sets the flag and returns its old value, so only the first call activates the
    // store.
    if (!std::exchange(_gpgsActivated, true)) SavedGameStore::Activate();
}

void CloudSaveManager::AuthenticateGooglePlay(const Callback& onSignedIn) {
    EnsureGpgsActivated();
    // A user who is already signed in gets the callback at once, before this method returns;
    // otherwise it comes from the store's answer.
    if (SavedGameStore::IsAuthenticated()) return onSignedIn();
    SavedGameStore::Authenticate([onSignedIn](bool succeeded) {
        if (succeeded) onSignedIn();
    });
}

void CloudSaveManager::SaveToGooglePlay(const std::string& json) {
    // The lambda keeps its own copy of the text, since the store may answer after the caller's
    // string is gone. If the game cannot be opened, the upload is dropped.
    SavedGameStore::Open(SAVE_FILENAME, [json](std::optional<SavedGame> game) {
        if (!game) return;
        game->playedTime = TimeSpan::FromSeconds(1);
        game->description = "Vorlane save " + Clock::UtcNow().ToString();
        SavedGameStore::Commit(*game, json);
    });
}

void CloudSaveManager::LoadFromGooglePlay(const std::function<void(const std::string&)>& onLoaded) {
    SavedGameStore::Open(SAVE_FILENAME, [onLoaded](std::optional<SavedGame> game) {
        // A game that cannot be opened and one that cannot be read both arrive as an empty text,
        // which is not valid JSON and so ends in HandleCloudData as "not restored".
        if (!game) return onLoaded("");
        SavedGameStore::Read(*game, [onLoaded](std::optional<std::string> bytes) { onLoaded(bytes.value_or("")); });
    });
}

}  // namespace vorlane
