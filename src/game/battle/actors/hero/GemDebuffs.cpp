/*
 * Works out how far the party's gems lower enemies' attack and defence. A recalculation scans the
 * gear of the hero, mercenary and pet into two stacks, then stores best grades, raw rates and
 * capped rates on the player. The companions' keys are stored with them, and CurrentGemDebuffRates
 * compares these first, so a change of companion brings a new scan. A change of gear or gems under
 * the same companions isn't noticed that way and needs a direct call of RecalcGemDebuffGrade.
 */
#include <algorithm>

#include "base/Format.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

// A gem line's key is its grade times 100 plus its kind.
constexpr int kGradeStep = 100;
constexpr int kLastGemKey = 999;
// The buff row of a grade is this plus the grade.
constexpr int kAtkDownRows = 53700;
constexpr int kDefDownRows = 53800;

/// The gem lines of one kind, taken together: each takes its share of what the others have left.
struct GemStack {
    int bestGrade = 0;
    float kept = 1;

    void Add(int grade, float rate) {
        bestGrade = std::max(bestGrade, grade);
        // Rates of 0.2 and 0.1 leave 0.8 * 0.9 = 0.72, a reduction of 0.28 rather than 0.3. The
        // order of the lines doesn't matter.
        kept *= 1 - rate;
    }
};

struct GemStacks {
    GemStack attack;
    GemStack defense;
};

void ScanGemDebuffGrade(const std::shared_ptr<InvenItem>& item, GemStacks& stacks) {
    if (!item) return;
    for (const OptionData& line : item->GemOptionList) {
        // Only keys from 100 to 999 split cleanly into a grade of 1 to 9 and a kind: 312 is grade
        // 3, kind 12.
        if (line.OptionKey < kGradeStep || line.OptionKey > kLastGemKey) continue;
        const int grade = line.OptionKey / kGradeStep;
        const int kind = line.OptionKey % kGradeStep;
        if (kind == PlayerControl::GEM_ATKDOWN_SENDER) {
            stacks.attack.Add(grade, PlayerControl::RateFromGrade(true, grade));
        } else if (kind == PlayerControl::GEM_DEFDOWN_SENDER) {
            stacks.defense.Add(grade, PlayerControl::RateFromGrade(false, grade));
        }
    }
}

// Uses the inventory without a check, so call it only once the inventory exists.
void ScanCompanion(const CompanionInfo& companion, GemStacks& stacks) {
    const std::vector<int>& keys = companion.EquipList;
    for (int slot = 0; slot < std::ssize(keys); ++slot) {
        if (keys[slot] < 1) continue;
        ScanGemDebuffGrade(EquipSlotMods::ItemForCalc(keys, slot, UIInventory::Instance->GetItem(keys[slot])), stacks);
    }
}

template <class Companion>
int KeyOr(const std::shared_ptr<Companion>& companion, int none) {
    return companion ? companion->Key() : none;
}

}  // namespace

float PlayerControl::RateFromGrade(bool atk, int grade) {
    if (grade <= 0) return 0;
    // Grade 4 reads row 53704 for attack and 53804 for defence. A missing row, or one without
    // coefficients, gives a rate of 0.
    const Tables::BuffData* row = Tables::BuffData::Get((atk ? kAtkDownRows : kDefDownRows) + grade);
    return row && !row->coefficientMin.empty() ? row->coefficientMin.front() : 0;
}

void PlayerControl::RecalcGemDebuffGrade() {
    GemStacks stacks;
    if (const Ref<AccountManager> account = AccountManager::Existing()) {
        for (const std::shared_ptr<InvenItem>& item : account->EquipList) ScanGemDebuffGrade(item, stacks);

        // The companions' items are found through the inventory. Until it exists they stay due for a scan.
        const bool hasInventory = static_cast<bool>(UIInventory::Instance);
        _gemGradeMerKey = hasInventory ? KeyOr(account->Mercenary, kNoCompanion) : kNoCompanion;
        _gemGradePetKey = hasInventory ? KeyOr(account->Pet, kNoCompanion) : kNoCompanion;
        if (hasInventory && account->Mercenary) ScanCompanion(*account->Mercenary, stacks);
        if (hasInventory && account->Pet) ScanCompanion(*account->Pet, stacks);
    }

    // Without an account the stacks are untouched, so the grades and rates all become 0.
    GemAtkDownGrade = stacks.attack.bestGrade;
    GemDefDownGrade = stacks.defense.bestGrade;
    GemAtkDownRaw = 1 - stacks.attack.kept;
    GemDefDownRaw = 1 - stacks.defense.kept;
    // The raw rates above stay uncapped, so what the gems add up to can still be told from what
    // takes effect.
    GemAtkDownRate = std::min(GemAtkDownRaw, GEM_ATKDOWN_CAP);
    GemDefDownRate = std::min(GemDefDownRaw, GEM_DEFDOWN_CAP);
    ZrBalanceConfig::InvalidateCaches();
}

void PlayerControl::EnsureGemDebuffGradeFresh() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    // Having no companion counts as a key too, so one that joins or leaves also brings a new scan.
    const bool isSameParty = KeyOr(account->Mercenary, kNoCompanion) == _gemGradeMerKey &&
                             KeyOr(account->Pet, kNoCompanion) == _gemGradePetKey;
    if (!isSameParty) RecalcGemDebuffGrade();
}

ObjectControl::GemDebuffRates PlayerControl::CurrentGemDebuffRates() {
    EnsureGemDebuffGradeFresh();
    return {GemAtkDownRate, GemDefDownRate};
}

std::string PlayerControl::GemEnemyStackNote(const Tables::BuffData* buff) {
    if (!IsEnemyTargetBuff(buff) || buff->referenceStat.empty()) return {};
    // Any stat other than attack gets the defence cap. The cap is a fraction, so 0.3 would be
    // shown as 30.
    const float cap = buff->referenceStat.front() == ToInt(BUFF_STAT::ATTACK) ? GEM_ATKDOWN_CAP : GEM_DEFDOWN_CAP;
    return Format(UiManager::GetText("GemOpt_EnemyStackDesc"), cap * 100);
}

}  // namespace vorlane
