// Sweeping a boss floor, and the record of the floors that may be swept.

#include "game/content/stages/UIBoss.h"

#include "base/Format.h"

#include "base/ScopeGuard.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/stages/DungeonSweep.h"
#include "game/content/stages/EntryTickets.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

// The record is one text of dungeon keys joined by commas.
constexpr const char* kClearedKey = "BossClearedKeys";
constexpr double kAnswerSeconds = 10;

/// Shared with the answers, which may come after the sweep has given up on them.
struct Tally {
    // Amounts by item key, summed over the answers so far.
    OrderedMap<int, int> total;
    int finished = 0;
};

void ToastNotCleared() {
    UISystem::Toast("UI_Boss_Sweep_NotCleared");
}

}  // namespace

// Reads the record in its stored order, passing over parts that are not numbers and keys already
// seen: "12,x,12,7" gives 12 and 7.
std::vector<int> UIBoss::ClearedBossSet() {
    std::vector<int> keys;
    for (const std::string& part : Split(Preferences::GetString(kClearedKey), ',')) {
        const std::optional<int> key = ParseInt(part);
        if (key && std::ranges::count(keys, *key) == 0) keys.push_back(*key);
    }
    return keys;
}

// A key already present costs no write. Otherwise the whole record is written anew and flushed at
// once.
void UIBoss::MarkBossCleared(int dungeonKey) {
    std::vector<int> keys = ClearedBossSet();
    if (std::ranges::count(keys, dungeonKey) > 0) return;
    keys.push_back(dungeonKey);
    Preferences::SetString(kClearedKey, Join(keys, ","));
    Preferences::Flush();
}

// A floor counts as cleared by the player's score on the board or by the saved record. The score
// is looked up under BossChallengeType, so the row has to be the floor that board stands for. With
// a first ClearTime of 60, a score of 60 is enough and 59 is not; a score of 0 never counts.
bool UIBoss::IsBossCleared(const Tables::Dungeon* row) const {
    if (!row) return false;
    const std::shared_ptr<RankerInfo>* own = BossChallengeMyInfoDic.Find(BossChallengeType);
    const std::int64_t score = own && *own ? (*own)->score : 0;
    if (score > 0 && !row->ClearTime.empty() && score >= row->ClearTime.front()) return true;
    return std::ranges::count(ClearedBossSet(), row->key) > 0;
}

bool UIBoss::AnyFloorCleared() const {
    const std::vector<int> cleared = ClearedBossSet();
    for (int tab = 0; tab < TabCount(); ++tab) {
        for (int floor = 0; floor < kFloorsPerBoss; ++floor) {
            const Tables::Dungeon* row = FloorRow(tab, floor);
            if (!row) continue;
            if (std::ranges::count(cleared, row->key) > 0) return true;
            // The board is worked out from tab and floor rather than from the current choice.
            // Floors count from 1 and tabs from 0, so the first tab's floor 1 is BOSS_1_1 itself;
            // the boards must stay consecutive in the enum.
            const auto board =
                static_cast<RANKING_TYPE>(ToInt(RANKING_TYPE::BOSS_1_1) + kFloorsPerBoss * tab + row->Floor - 1);
            const std::shared_ptr<RankerInfo>* own = BossChallengeMyInfoDic.Find(board);
            const std::int64_t score = own && *own ? (*own)->score : 0;
            if (score > 0 && !row->ClearTime.empty() && score >= row->ClearTime.front()) return true;
        }
    }
    return false;
}

// At least 1 even without tickets, so that the range from 1 to this maximum is never turned round.
int UIBoss::MaxSweepCount() {
    return std::max(EntryTickets::OfBoss(), 1);
}

void UIBoss::SetSweepCount(int count) {
    _sweepCount = Clamp(count, 1, MaxSweepCount());
    sweepCountTxt->SetText(ToText(_sweepCount));
}

void UIBoss::OnClickSweep() {
    if (!CurrentDungeonTb) return UISystem::Toast("UI_Cannot_Enter_Alert");
    if (!IsBossCleared(CurrentDungeonTb)) return ToastNotCleared();
    if (_sweeping) return;
    if (EntryTickets::OfBoss() < 1) return UISystem::Instance->SetMsg(NoTicketMsg());
    // The answers come at once, so the whole sweep runs here, and its spent tickets and its rewards land together.
    const auto whole = SaveTransaction::Scope();
    // The count is clamped again, as tickets may have been spent since it was chosen.
    Start(Sweep(CurrentDungeonTb, Clamp(_sweepCount, 1, MaxSweepCount())));
    // The experience is kept in the profile, which no grant saves by itself.
    LocalDataManager::Instance()->SaveCharacterProfile();
}

Routine UIBoss::Sweep(const Tables::Dungeon* row, int count) {
    _sweeping = true;
    // Clears the flag on every way out of the routine, so a sweep that ends early does not block
    // the next one.
    const ScopeGuard release([this] { _sweeping = false; });

    const auto tally = std::make_shared<Tally>();
    // Sweeps go one at a time: a ticket is spent and saved, one clear is requested, and its answer
    // is awaited before the next.
    for (int asked = 1; asked <= count && EntryTickets::SpendBossTicket(); ++asked) {
        LocalDataManager::Instance()->SaveTickets();
        NetworkManager::Instance()->BossChallengeClear(row->key, 1, [tally](const NetworkManager::RewardMap& items) {
            for (const auto& [key, amount] : items) tally->total[key] = SaturatingAdd(tally->total[key], amount);
            ++tally->finished;
        });
        const double deadline = Time::Unscaled() + kAnswerSeconds;
        co_await Until([=] { return tally->finished == asked || Time::Unscaled() >= deadline; });
        // An answer that misses its deadline ends the sweep, but the earlier ones are still paid.
        // If the third of five stays out, finished is 2 and two sweeps are rewarded.
        if (tally->finished != asked) break;
    }

    tally->total.empty() ? ToastNotCleared() : PaySweeps(*row, tally->total, tally->finished);
    RefreshTicketUI();
    RefreshSweepCountUI();
}

void UIBoss::PaySweeps(const Tables::Dungeon& row, const OrderedMap<int, int>& total, int sweeps) {
    DungeonSweep::GrantItems(total);
    if (const Tables::Reward* reward = Tables::Reward::Get(ValueAt(row.ClearReward, 0)); reward && reward->Exp > 0) {
        // Widened before multiplying, so a large product does not overflow an int: 3,000,000 times
        // 1,000 is already beyond it.
        DungeonSweep::GrantExp(GrowthBoost::Apply(GrowthBoost::Src::Boss, std::int64_t{reward->Exp} * sweeps, 0));
    }

    const Ref<UIItemResultPopup> popup = UIItemResultPopup::Instance;
    for (const auto& [key, amount] : total) popup->AddItem(key, amount);
    popup->SetText(UiManager::GetText("Ui_Clear"), UiManager::GetText("Ui_Dungeon_Clear_Reward"),
                   Format("{0} x{1}", UiManager::GetText("UI_Boss_Sweep"), sweeps));
    UiManager::Instance->OpenPopupStack(popup);
}

}  // namespace vorlane
