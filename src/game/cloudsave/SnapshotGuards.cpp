#include "game/cloudsave/SnapshotGuards.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/cloudsave/CloudSnapshot.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/util/Debug.h"

namespace vorlane {

namespace {

using Store = LocalDataManager;

constexpr const char* kItemsFile = "items.json";
constexpr const char* kSkillsFile = "skills.json";
constexpr const char* kEquipsFile = "equips.json";
constexpr const char* kTicketsFile = "ticketdic.json";

// Nobody gets this far without finding an item.
constexpr std::int64_t kProgressedGold = 1'000'000;
constexpr std::int64_t kProgressedDia = 5'000;
constexpr std::int64_t kProgressedExp = 50'000;

bool HoldsRecords(const CloudSnapshot& snapshot, const char* file) {
    const std::string* text = snapshot.files.Find(file);
    return text && Contains(*text, "{");
}

/// The tickets that a ticket file's text holds, or -1 where it holds none that can be read.
int SumOfTickets(std::string_view text) {
    using TicketMap = OrderedMap<int, std::vector<std::optional<TicketData>>>;
    const std::optional<TicketMap> tickets = FromJsonText<std::optional<TicketMap>>(text).value_or(std::nullopt);
    if (!tickets) return -1;

    int sum = 0;
    for (const auto& [kind, list] : *tickets) {
        for (const std::optional<TicketData>& ticket : list) {
            if (ticket) sum = SaturatingAdd(sum, std::max(ticket->TicketCount, 0));
        }
    }
    return sum;
}

}  // namespace

bool SnapshotGuards::IsSnapshotMeaningless(const CloudSnapshot& snapshot) {
    if (snapshot.files.contains(kItemsFile) || snapshot.files.contains(kSkillsFile)) return false;
    return snapshot.Long(Store::KEY_EXP) < 1 && snapshot.Long(Store::KEY_GOLD) < 1 &&
           snapshot.Long(Store::KEY_DIA) < 1 && snapshot.intPrefs.ValueOr(Store::KEY_BESTSTAGE) < 1 &&
           snapshot.intPrefs.ValueOr(Store::KEY_STAGE) < 1;
}

bool SnapshotGuards::IsSnapshotHybridSuspicious(const CloudSnapshot& snapshot) {
    if (!snapshot.files.contains(kItemsFile)) return false;
    if (HoldsRecords(snapshot, kItemsFile) || HoldsRecords(snapshot, kEquipsFile)) return false;
    return snapshot.Long(Store::KEY_GOLD) >= kProgressedGold || snapshot.Long(Store::KEY_DIA) >= kProgressedDia ||
           snapshot.Long(Store::KEY_EXP) >= kProgressedExp;
}

bool SnapshotGuards::IsTicketCollapseSuspicious(const CloudSnapshot& snapshot) {
    if (snapshot.files.ValueOr(kTicketsFile).empty() || TicketSumOf(snapshot) >= 0) return false;
    Debug::LogError("[CloudSync] ticketdic.json 손상본 업로드 시도 — 차단(클라우드 오염 방지)");
    return true;
}

int SnapshotGuards::TicketSumOf(const CloudSnapshot& snapshot) {
    // An upload asks before it goes and again once it has landed, and the tickets seldom change from one upload to
    // the next: the sum of the last text read stands while the text does.
    struct LastSum {
        std::mutex mutex;
        std::optional<std::pair<std::string, int>> of;
    };
    static auto* last = new LastSum();  // never destroyed: an upload can run during exit
    const std::string* text = snapshot.files.Find(kTicketsFile);
    const std::string_view read = text ? std::string_view(*text) : std::string_view();
    {
        const std::scoped_lock lock(last->mutex);
        if (last->of && last->of->first == read) return last->of->second;
    }
    const int sum = SumOfTickets(read);
    const std::scoped_lock lock(last->mutex);
    last->of.emplace(std::string(read), sum);
    return sum;
}

}  // namespace vorlane
