/*
 * Pays the rewards for cleared tower floors, either at once through GrantNow or by mail through
 * GrantPending. Both rest on one stored number, the highest floor already paid, which is first
 * raised to whatever the mailbox shows as sent. Collect then adds up the floors above it, and the
 * number moves forward so that no floor is paid twice. GrantNow handles small gaps; GrantPending
 * covers everything up to the best floor.
 */
#include "game/modes/tower/InfiniteTowerRewards.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>

#include "base/Format.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/tower/InfiniteTowerSave.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr double kLocalSaveEvery = 15;

// Accepts a number only if it fills the whole text: "200" passes, while "", "20a" and values too
// large for int give nothing.
std::optional<int> TowerParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool HasMail(const std::string& id) {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return false;
    return std::ranges::any_of(account->MailList, [&id](const auto& mail) { return mail && mail->_id == id; });
}

void StoreRecord(int floor) {
    // Flushed at once, so the record does not wait for a later save. Nothing here stops it from
    // going down; callers pass a higher floor.
    Preferences::SetInt(InfiniteTowerSave::KEY_REWARDED, floor);
    Preferences::Flush();
}

}  // namespace

int InfiniteTowerRewards::Rewarded() {
    return std::max(0, Preferences::GetInt(InfiniteTowerSave::KEY_REWARDED, 0));
}

int InfiniteTowerRewards::MailedUpTo() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return 0;
    int best = 0;
    for (const auto& mail : account->MailList) {
        if (!mail || !mail->_id.starts_with(MAIL_PREFIX)) continue;
        // The last piece of the id is the final floor covered, so an id ending in "101_200" yields
        // 200.
        const std::vector<std::string> parts = Split(mail->_id, '_');
        if (parts.size() < 4) continue;
        if (const std::optional<int> last = TowerParseInt(parts.back())) best = std::max(best, *last);
    }
    return best;
}

// Raises the record to match the mailbox, never lowers it. With a record of 0 and mail up to 200,
// floors 1 to 200 count as paid.
int InfiniteTowerRewards::SyncMailedRecord(int done) {
    const int mailed = MailedUpTo();
    if (done >= mailed) return done;
    StoreRecord(mailed);
    return mailed;
}

// Both ends are included, and keys[i] belongs to counts[i]. Amounts are summed over all floors
// before the cap at the int maximum.
void InfiniteTowerRewards::Collect(int from, int to, std::vector<int>& keys, std::vector<int>& counts) {
    keys.clear();
    counts.clear();
    TowerRemote::RewardMap sum;
    const TowerRemote::RewardRules& rules = TowerRemote::Current().rewards;
    for (int g = from; g <= to; ++g) rules.AddFloor(g, sum);
    for (const auto& [key, amount] : sum) {
        if (amount < 1 || !TowerRemote::IsKnownRewardKey(key)) continue;
        keys.push_back(key);
        counts.push_back(static_cast<int>(std::min<std::int64_t>(amount, std::numeric_limits<int>::max())));
    }
}

std::string InfiniteTowerRewards::FloorHead(int f) {
    const std::string head = Format(UiText::Get("UiMsg_Tower_FloorClear", "{0}층 돌파!", "Floor {0} cleared!"), f);
    // Tested before 10, since multiples of 50 also divide by 10: 150 gets stars, 120 only colour.
    if (f % 50 == 0) return "[ff8a1e][b]★ " + head + " ★[/b][-]";
    if (f % 10 == 0) return "[ffc81e][b]" + head + "[/b][-]";
    return head;
}

bool InfiniteTowerRewards::GrantNow(int f) {
    try {
        if (!TowerRemote::RewardOn()) return false;
        const int rec = SyncMailedRecord(Rewarded());
        // A gap above IMMEDIATE_MAX is left to GrantPending. A smaller one is paid whole,
        // including skipped floors.
        if (f <= rec || InfiniteTowerSave::BestFloor() < f || f - rec > IMMEDIATE_MAX || !GameManager::Instance) {
            return false;
        }

        std::vector<int> keys, counts;
        Collect(rec + 1, f, keys, counts);
        bool failed = false;
        if (!keys.empty()) {
            try {
                GameManager::GetRewardNoSendServer(keys, counts, false);
            } catch (const std::exception& error) {
                Debug::LogError(
                    Format("[Tower] 층 보상 즉시 지급 중 오류(기록은 유지 — 중복 방지) {0}층: {1}", f, error.what()));
                failed = true;
            }
        }
        // Kept even when the grant failed: a grant that may have gone half way is never repeated.
        StoreRecord(f);

        if (!keys.empty()) {
            try {
                GameManager::FlushRewardSideEffects();
            } catch (const std::exception&) {
            }
            // Limits full saves to one per 15 seconds, except on every tenth floor.
            if (Time::Unscaled() - _lastLocalSave >= kLocalSaveEvery || f % 10 == 0) {
                _lastLocalSave = Time::Unscaled();
                try {
                    if (const Ref<LocalDataManager> store = LocalDataManager::Existing()) store->SaveAll();
                } catch (const std::exception&) {
                }
            }
        }
        if (failed) return false;
        if (!keys.empty()) Toasts.push_back({FloorHead(f), keys, counts});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void InfiniteTowerRewards::GrantPending() {
    const int best = InfiniteTowerSave::BestFloor();
    int c = SyncMailedRecord(Rewarded());
    const Ref<AccountManager> account = AccountManager::Existing();
    if (c >= best || !account) return;

    const int start = c;
    int sent = 0;
    int done = c;
    while (c + 1 <= best) {
        const int from = c + 1;
        // Chunks end on hundreds or at the best floor: from a record of 142 with best 250, they
        // are 143 to 200 and 201 to 250.
        const int to = std::min(best, (c / 100) * 100 + 100);
        std::vector<int> keys, counts;
        Collect(from, to, keys, counts);
        if (!keys.empty()) {
            const std::string id = Format("{0}{1}_{2}", MAIL_PREFIX, from, to);
            account->AddLocalRewardMail(id, "UiMsg_Tower_MailTitle", keys, counts);
            // If the mail did not arrive, stop before recording, so that the next call tries these
            // floors again.
            if (!HasMail(id)) break;
            ++sent;
        }
        StoreRecord(to);
        done = to;
        c = to;
    }
    if (done > start) StoreRecord(done);
    if (sent >= 1 && UISystem::Instance) {
        UISystem::Instance->SetMsg(UiText::Get("UiMsg_Tower_MailSent", "무한의 탑 구간 보상이 우편함에 도착했습니다.",
                                               "Infinite Tower milestone rewards were sent to your mailbox."));
    }
}

std::string InfiniteTowerRewards::ItemName(int key) {
    return UiText::RewardName(key);
}

}  // namespace vorlane
