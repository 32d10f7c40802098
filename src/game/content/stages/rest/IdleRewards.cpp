/*
 * Turns a stage row's reward columns into lines of key, count and percent, and rolls a line into
 * an amount for a number of minutes. Amounts gather in a map from reward key to count, where they
 * can be summed and scaled before being granted in one call. The remaining functions write amounts
 * as text, fill reward cells and fill and open the result popup. Nothing is stored here: state
 * lives in the caller's map and in the managers.
 */
#include "game/content/stages/rest/IdleRewards.h"

#include "base/Format.h"
#include "base/Random.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/RewardRow.h"
#include "game/ui/popups/UIItemResultPopup.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane::IdleRewards {
namespace {

std::vector<Line> LinesOf(const std::vector<int>& keys, const std::vector<int>& counts,
                          const std::vector<int>& percents) {
    std::vector<Line> lines;
    // The keys alone decide how many lines there are; the other two columns are read at the same
    // index.
    for (std::size_t i = 0; i < keys.size(); ++i) lines.push_back({keys[i], ValueAt(counts, i), ValueAt(percents, i)});
    return lines;
}

}  // namespace

// An uncertain line draws once for each minute, and each lucky minute pays the full count: with a
// count of 3, 12 lucky minutes out of 60 give 36.
std::int64_t Line::Roll(int minutes) const {
    if (IsCertain()) return count * minutes;
    int luckyMinutes = 0;
    for (int minute = 0; minute < minutes; ++minute) luckyMinutes += Random::Range(0, 100) < percent ? 1 : 0;
    return count * luckyMinutes;
}

bool IsHunting() {
    return GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::NORMAL;
}

// Returns null, after logging the key, when the best stage has no row, so callers must check it.
const Tables::Stage* BestStageRow() {
    const int key = AccountManager::Instance()->BestStage();
    const Tables::Stage* row = Tables::Stage::Get(key);
    if (!row) Debug::LogError("Stagekey : {0} Stage Table is Null", key);
    return row;
}

std::vector<Line> RestLines(const Tables::Stage& stage) {
    return LinesOf(stage.RestReward, stage.RestRewardCount, stage.RestRewardRate);
}

std::vector<Line> FastBattleLines(const Tables::Stage& stage) {
    return LinesOf(stage.Fast_Battle_Reward, stage.Fast_Battle_Reward_Count, stage.Fast_Battle_Reward_Count_Rate);
}

void Add(Map& rewards, int key, std::int64_t count) {
    // A zero or negative count creates no entry. The sum saturates before it is clamped, so it
    // can't wrap round.
    if (count > 0) rewards[key] = GameManager::ClampRewardCount(SaturatingAdd(count, rewards.ValueOr(key)));
}

// Without a `skip` every entry is scaled. Fractions are dropped: 3 at a factor of 1.5 becomes 4.
void Scale(Map& rewards, double factor, bool (*skip)(int key)) {
    for (auto& [key, count] : rewards) {
        if (!skip || !skip(key)) count = GameManager::ClampRewardCount(TruncToInt64(factor * count));
    }
}

void Grant(const Map& rewards, const std::string& source) {
    std::vector<int> keys;
    std::vector<int> counts;
    for (const auto& [key, count] : rewards) {
        keys.push_back(key);
        counts.push_back(count);
    }
    GameManager::GetReward(keys, counts, source);
}

std::string AmountText(std::int64_t amount) {
    return Format("{0:#,0}", amount);
}

std::string RangeText(std::int64_t least, std::int64_t most) {
    return Format("{0:#,0}~{1:#,0}", least, most);
}

void AddCell(Ref<RewardRow> row, int key, std::string_view amountText) {
    const Ref<ItemSlot> cell = row->Add(key);
    if (!cell) return;
    cell->AddCaption();
    // The slot gets a fixed count of 1, since the amount shown is the text, which may also be a
    // range such as 1,200~3,400.
    cell->SetSlotInfo(key, 1, amountText);
    cell->ItemText->SetColor(Color::White);
    cell->ItemText->SetMaxLines(1);
    // As wide as the cells' pitch: two long amounts side by side meet but never overlap.
    cell->ItemText->SetWidth(PREVIEW_CELL);
}

void AddToResult(int key, std::int64_t count) {
    if (count > 0) UIItemResultPopup::Instance->AddItem(key, count);
}

void OpenResult(std::string_view title, std::string_view result) {
    UIItemResultPopup::Instance->SetText(title, result, UiManager::GetText("UI_SUMMON_REWARD_COMPLETE"));
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_5);
    // It waits its turn: the rest is also claimed when another popup pushes its own aside.
    UiManager::Instance->OpenPopupStack(UIItemResultPopup::Instance);
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_14);
}

}  // namespace vorlane::IdleRewards
