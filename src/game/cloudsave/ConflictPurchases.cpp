// What the conflict dialog says about the purchases on each side.

#include "base/RunState.h"
#include "game/cloudsave/CloudConflictPay.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveFailGuard.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/util/UiText.h"
#include "platform/Files.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

// These four names are looked up both in the device's preferences and in the snapshot's string
// preferences, so the two sides are compared like for like.
constexpr const char* kResetEpochKey = "Local_IapResetEpoch";
constexpr const char* kNameKeyKey = "Local_LastPurchaseNameKey";
constexpr const char* kNameKey = "Local_LastPurchaseName";
constexpr const char* kTimeKey = "Local_LastPurchaseAt";

/// Nothing when it cannot be told what the device has bought.
std::optional<std::string> LocalPurchases(const std::string& path) {
    if (!Files::Exists(path)) {
        // A leftover ".tmp" or ".bak" without the file itself means that the purchases are
        // unknown, not that there are none. The caller then leaves both counts at 0; with no
        // leftover, the empty text is compared as a device that has bought nothing.
        const bool saveWasInterrupted = Files::Exists(path + ".tmp") || Files::Exists(path + ".bak");
        return saveWasInterrupted ? std::nullopt : std::optional<std::string>("");
    }
    // A text held by the guard takes precedence over the one on disk. An empty one is passed over
    // in favour of the file.
    const std::optional<std::string> unwritten = SaveFailGuard::TryGetLatest(path);
    return unwritten && !unwritten->empty() ? unwritten : Files::Read(path);
}

std::string TextOrEmpty(const std::string& key) {
    return UiText::Optional(key);
}

}  // namespace

void CloudSyncManager::PendingPayOnlyCounts(int& cloudOnly, int& localOnly) const {
    // Zeroed before the early returns, so 0 and 0 can also mean that no comparison was possible.
    cloudOnly = localOnly = 0;
    // A snapshot without files says nothing of what was bought in the cloud.
    if (!pendingCloudSnap || pendingCloudSnap->files.empty()) return;

    // Purchase records of different reset epochs have nothing to do with each other.
    const std::string cloudEpoch = pendingCloudSnap->strPrefs.ValueOr(kResetEpochKey);
    // A missing epoch counts as "0" on either side: a snapshot without one matches a device
    // without one, but not a device at "1", where both counts stay 0.
    if ((cloudEpoch.empty() ? "0" : cloudEpoch) != Preferences::GetString(kResetEpochKey, "0")) return;

    const std::string path = LocalDataManager::BoughtProductPath();
    if (const std::optional<std::string> local = LocalPurchases(path)) {
        // The snapshot keys its files by bare name, hence the cut from the full path.
        CloudConflictPay::Count(pendingCloudSnap->files.ValueOr(Files::NameOf(path)), *local, cloudOnly, localOnly);
    }
}

std::string CloudSyncManager::PendingCloudLastPurchaseText() const {
    if (!pendingCloudSnap) return {};
    const auto& prefs = pendingCloudSnap->strPrefs;
    return FormatPurchase(PurchaseName(prefs.ValueOr(kNameKeyKey), prefs.ValueOr(kNameKey)), prefs.ValueOr(kTimeKey));
}

std::string CloudSyncManager::LocalLastPurchaseText() {
    return FormatPurchase(PurchaseName(Preferences::GetString(kNameKeyKey), Preferences::GetString(kNameKey)),
                          Preferences::GetString(kTimeKey));
}

// Tries the text key first, then a key found through the saved name, and last the saved name as it
// stands, so the result is empty only when that is empty too.
std::string CloudSyncManager::PurchaseName(const std::string& nameKey, const std::string& savedName) {
    std::string name = TextOrEmpty(nameKey);
    if (name.empty()) name = TextOrEmpty(FindNameKeyByText(savedName));
    return name.empty() ? savedName : name;
}

std::string CloudSyncManager::FindNameKeyByText(const std::string& savedName) {
    if (savedName.empty()) return {};

    static std::unordered_map<std::string, std::string> _purchaseKeyCache;
    [[maybe_unused]] static const bool kept = RunState::Keep(_purchaseKeyCache);
    // The empty entry goes in before the search, so a name that matches no product is remembered
    // as well and the table is not scanned for it again.
    const auto [entry, isNew] = _purchaseKeyCache.try_emplace(savedName);
    if (!isNew) return entry->second;

    for (const Tables::BM& product : Tables::BM::data()) {
        const Tables::TextKey* text = Tables::TextKey::Get(product.BM_Name_Text);
        // The match is exact, and the first product in table order wins.
        if (text && (text->Description == savedName || text->Eng == savedName))
            return entry->second = product.BM_Name_Text;
    }
    return {};
}

// "A" and "B" give "A (B)". Without a time the name stands alone, and without a name the time is
// dropped.
std::string CloudSyncManager::FormatPurchase(const std::string& name, const std::string& at) {
    return name.empty() || at.empty() ? name : name + " (" + at + ")";
}

}  // namespace vorlane
