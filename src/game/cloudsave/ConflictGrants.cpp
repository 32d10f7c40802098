// What the conflict dialog says of the goods and the claimed server mails that the cloud save lacks.

#include <algorithm>
#include <array>

#include "base/Format.h"
#include "base/Json.h"
#include "base/Strings.h"
#include "game/cloudsave/CloudConflictLoss.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/social/arena/RankingManager.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

using Store = LocalDataManager;

/// A balance that the player would miss, and the least difference worth a word: below it the levels and the hours
/// already say as much.
struct Balance {
    int goodsKey;
    const char* preference;
    std::int64_t least;
    const char* korean;
    const char* english;
};

constexpr std::array<Balance, 7> kBalances = {{
    {1, Store::KEY_GOLD, 1'000'000, "골드", "Gold"},
    {2, Store::KEY_DIA, 100, "다이아", "Diamond"},
    {3, Store::KEY_STONE, 1'000, "정화석", "Purified Stone"},
    {4, Store::KEY_DCOIN, 100, "암흑 주화", "Dark Coin"},
    {6, Store::KEY_MPIECE, 10, "기억의 조각", "Memory Piece"},
    {7, Store::KEY_FORB, 10, "회상의 구슬", "Flashback Orb"},
    {8, Store::KEY_MILEAGE, 100, "마일리지", "Mileage"},
}};

/// The titles of the mails shown before the rest are only counted.
constexpr std::size_t kTitlesShown = 3;

std::string GoodsName(const Balance& balance) {
    if (Tables::Goods::data().empty()) DataTableLoader::LoadTableByName("Goods");
    const Tables::Goods* row = Tables::Goods::Get(balance.goodsKey);
    return UiText::Get(row ? row->GoodsName : "", balance.korean, balance.english);
}

std::string GoodsLost(const CloudSnapshot& cloud) {
    std::string parts;
    for (const Balance& balance : kBalances) {
        const std::int64_t lost = Store::LoadLong(balance.preference) - cloud.Long(balance.preference);
        if (lost < balance.least) continue;
        parts = CloudConflictLoss::JoinParts(parts, Concat(Format("{0:#,0}", lost), " ", GoodsName(balance)));
    }
    return parts;
}

/// The title that the device's mailbox shows for a mail, in the player's language where it has one.
std::string MailTitle(const Json& mails, const std::string& id) {
    for (const Json& mail : mails.Items()) {
        if (mail["_id"].ToText() != id) continue;
        // A server's title may name a text, as the mailbox shows it.
        return mail["title"].IsNull() ? std::string() : UiManager::GetTextOrLiteral(mail["title"].ToText());
    }
    return {};
}

std::string MailsLost(const CloudSnapshot& cloud) {
    const std::vector<std::string> inCloud =
        RankingManager::AppliedGrantIds(cloud.strPrefs.ValueOr(RankingManager::kAppliedGrantsKey));
    std::vector<std::string> lost;
    for (std::string& id : RankingManager::AppliedGrantIds(Preferences::GetString(RankingManager::kAppliedGrantsKey))) {
        if (std::ranges::find(inCloud, id) == inCloud.end() && std::ranges::find(lost, id) == lost.end()) {
            lost.push_back(std::move(id));
        }
    }
    if (lost.empty()) return {};

    const Json mails = Json::Parse(Preferences::GetString("Local_MailList")).value_or(Json());
    std::string titles;
    std::size_t named = 0;
    for (const std::string& id : lost) {
        const std::string title = MailTitle(mails, id);
        if (title.empty() || named == kTitlesShown) continue;
        titles += (named++ == 0 ? "" : ", ") + title;
    }
    if (named < lost.size() && named > 0) titles += ", …";
    const std::string format =
        UiText::Get("UiMsg_ConflictLoss_Mails", "수령한 우편 {0}통 {1}", "Mails claimed: {0} {1}");
    const std::string shown = titles.empty() ? std::string() : Concat("(", titles, ")");
    return Trim(Format(format, lost.size(), shown));
}

}  // namespace

std::string CloudSyncManager::PendingGrantsLostText() const {
    if (!pendingCloudSnap) return {};
    return CloudConflictLoss::JoinParts(GoodsLost(*pendingCloudSnap), MailsLost(*pendingCloudSnap));
}

}  // namespace vorlane
