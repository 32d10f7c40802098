/*
 * Keeps in memory the count and limit last passed to Note for each opponent id, valid for one
 * UTC+9 day and one character. Reads and writes of the map go through RollDay first, so old
 * entries are dropped at the next use and not by a timer. Note creates or replaces an entry,
 * AddCompleted raises one that is already there, and Forget removes one. Known reads an entry for
 * KnownLimited and RemainLine, while LimitMsg only formats the numbers it is given.
 */
#include "game/social/arena/ArenaChallengeLimit.h"

#include <algorithm>
#include <map>

#include "base/RunState.h"
#include "game/app/server/ServerContext.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"

namespace vorlane {
namespace {

constexpr double kDayOffsetHours = 9;
// Shown by LimitMsg when the limit it is given is below 1.
constexpr int kDefaultLimit = 2;

struct Entry {
    int count = 0;
    int limit = 0;
};

struct State {
    std::map<std::string, Entry> _known;
    std::string _day;
    std::string _acct;
};

State& Limits() {
    static State state;
    // The static initialiser registers the reset once, on the first call. The lambda needs no
    // capture because the state is static too.
    static const bool kept = RunState::OnNewRun([] { state = {}; });
    (void)kept;
    return state;
}

}  // namespace

std::string ArenaChallengeLimit::Today() {
    // The shift comes before formatting: 15:30 UTC gives 00:30 of the next day, so the date string
    // is already the next one.
    return ServerClock::UtcNow().AddHours(kDayOffsetHours).ToString("yyyy-MM-dd");
}

void ArenaChallengeLimit::RollDay() {
    const std::string day = Today();
    const std::string account = ServerContext::Cid();
    State& state = Limits();
    if (day == state._day && account == state._acct) return;
    // The map is left out of the initialiser, so this assignment also empties it.
    state = {._day = day, ._acct = account};
}

bool ArenaChallengeLimit::IsRealEnemy(const std::string& pid) {
    if (pid.empty() || pid.starts_with("NPC_") || pid.starts_with("ARENA_PRACTICE_")) return false;
    const Ref<AccountManager> account = AccountManager::Existing();
    // Without an account manager the player's own id cannot be compared, and any remaining id
    // counts as real.
    return !account || pid != account->UserID;
}

void ArenaChallengeLimit::Note(const std::string& pid, int count, int limit) {
    // Unusable numbers leave an earlier entry as it was. Stored limits are therefore at least 1.
    if (limit <= 0 || count < 0 || pid.empty()) return;
    RollDay();
    Limits()._known[pid] = {count, limit};
}

void ArenaChallengeLimit::AddCompleted(const std::string& pid) {
    if (pid.empty()) return;
    RollDay();
    // An unknown opponent gets no entry, because there would be no limit to go with the count.
    if (const auto entry = Limits()._known.find(pid); entry != Limits()._known.end()) ++entry->second.count;
}

void ArenaChallengeLimit::Forget(const std::string& pid) {
    if (pid.empty()) return;
    RollDay();
    Limits()._known.erase(pid);
}

bool ArenaChallengeLimit::Known(const std::string& pid, int& count, int& limit) {
    // Cleared first, so a caller that gets false reads 0 and 0.
    count = limit = 0;
    if (pid.empty()) return false;
    RollDay();
    const auto entry = Limits()._known.find(pid);
    if (entry == Limits()._known.end()) return false;
    count = entry->second.count;
    limit = entry->second.limit;
    return true;
}

bool ArenaChallengeLimit::KnownLimited(const std::string& pid, int& count, int& limit) {
    return Known(pid, count, limit) && count >= limit;
}

std::string ArenaChallengeLimit::LimitMsg(int count, int limit) {
    // With count 1 and limit 3 the text shows 3/3, with 5 and 3 it shows 5/3, and with 0 and 0 it
    // shows 2/2.
    const int shownLimit = limit >= 1 ? limit : kDefaultLimit;
    // The count shown never falls below the limit that refused.
    return Utility::FmtSafe(
        UiText::Get(
            "UI_Arena_ChallengeLimit",
            "오늘 이 상대와는 더 대전할 수 없습니다. (지정 대전 {0}/{1})\n다른 상대에게 도전하거나 매칭을 이용해 "
            "주세요.",
            "You can't challenge this opponent again today. (Challenges {0}/{1})\nChallenge someone else or "
            "use matching."),
        std::max(count, shownLimit), shownLimit);
}

std::string ArenaChallengeLimit::RemainLine(const std::string& pid) {
    int count = 0;
    int limit = 0;
    if (!IsRealEnemy(pid) || !Known(pid, count, limit)) return {};
    // Starts with a line break so that it can be appended straight to another text.
    return "\n" + Utility::FmtSafe(UiText::Get("UI_Arena_ChallengeRemain", "(오늘 이 상대와 지정 대전 {0}/{1})",
                                               "(Challenges vs this opponent today {0}/{1})"),
                                   count, limit);
}

}  // namespace vorlane
