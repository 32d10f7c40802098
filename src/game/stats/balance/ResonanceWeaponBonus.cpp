/*
 * Finds the player's best immortal weapon and best mythic S weapon and turns their awakening into
 * resonance rate. Register hands Rate to ResonanceStats, which then calls it whenever it sums the
 * rate sources. Both readings come from one scan of the bag, held in `_best` for kCacheSeconds, so
 * a change to the bag or to an awakening may show late unless Invalidate is called.
 */
#include "game/stats/balance/ResonanceWeaponBonus.h"

#include <algorithm>

#include "base/Enum.h"
#include "base/Format.h"
#include "base/RunState.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/smithy/ImmortalSkillBonus.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/ResonanceStats.h"
#include "game/stats/balance/TimedValue.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

struct BestWeapons {
    float immortal = 0;
    float mythS = 0;
};

constexpr double kCacheSeconds = 1;
constinit TimedValue<BestWeapons> _best(kCacheSeconds);
const bool kKept = RunState::Keep(_best);

BestWeapons FindBestWeapons() {
    BestWeapons best;
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return best;

    for (const auto& item : account->ItemList) {
        // An entry with no copies left may still be in the list, and it must not count as owned.
        if (item->Count <= 0) continue;
        // Items of neither kind land on mythS too, but PctOf gives 0 for them, so they never raise
        // it.
        float& ofKind = ResonanceWeaponBonus::IsImmortalTarget(item->ItemKey) ? best.immortal : best.mythS;
        ofKind = std::max(ofKind, ResonanceWeaponBonus::PctOf(item));
    }
    return best;
}

}  // namespace

void ResonanceWeaponBonus::Register() {
    // Registering twice would count the bonus twice.
    if (std::ranges::count(ResonanceStats::RateSources, &Rate) == 0) ResonanceStats::RateSources.push_back(Rate);
}

float ResonanceWeaponBonus::ImmortalStep() {
    return ZrBalanceConfig::Cur().resImmStep;
}

float ResonanceWeaponBonus::MythSStep() {
    return ZrBalanceConfig::Cur().resMythStep;
}

bool ResonanceWeaponBonus::IsImmortalTarget(int itemKey) {
    return ImmortalSkillBonus::IsTarget(itemKey);
}

bool ResonanceWeaponBonus::IsMythSTarget(int itemKey) {
    const Tables::Item* row = Tables::Item::Get(itemKey);
    // The row's fields are read only once IsMythicS has accepted the row.
    return ItemProtect::IsMythicS(row) && row->ItemType == ToInt(ITEM_TYPE::WEAPON) &&
           row->Job == ToInt(ITEM_JOB::CHAR);
}

// Steps up to IMMORTAL_BASE_MAX_STEP earn ImmortalStep each, and those beyond it earn HiRes each.
// The clamp makes an unawakened weapon count as one step, and an awakening of 12 count as 10.
float ResonanceWeaponBonus::ImmortalPctFor(int awaken) {
    const int steps = std::clamp(awaken, 1, IMMORTAL_RES_MAX_STEP);
    const int baseSteps = std::min(steps, EquipAwaken::IMMORTAL_BASE_MAX_STEP);
    return ImmortalStep() * static_cast<float>(baseSteps) + ImmortalGate::HiRes * static_cast<float>(steps - baseSteps);
}

float ResonanceWeaponBonus::MythSPctFor(int awaken) {
    return MythSStep() * static_cast<float>(std::clamp(awaken, 1, EquipAwaken::MAX_STEP));
}

// The immortal test comes first, as in FindBestWeapons, so both file an item under the same kind.
float ResonanceWeaponBonus::PctOf(const std::shared_ptr<InvenItem>& item) {
    if (!item) return 0;
    if (IsImmortalTarget(item->ItemKey)) return ImmortalPctFor(item->AwakenCount);
    return IsMythSTarget(item->ItemKey) ? MythSPctFor(item->AwakenCount) : 0;
}

float ResonanceWeaponBonus::ImmortalRate() {
    return _best.Get(FindBestWeapons).immortal;
}

float ResonanceWeaponBonus::MythSRate() {
    return _best.Get(FindBestWeapons).mythS;
}

float ResonanceWeaponBonus::Rate() {
    // One weapon of each kind counts at most: a second immortal adds nothing, but an immortal and
    // a mythic S add up.
    return ImmortalRate() + MythSRate();
}

void ResonanceWeaponBonus::Invalidate() {
    _best.Invalidate();
}

void ResonanceWeaponBonus::AppendToRetentionLine(Ref<Label> txt, const std::shared_ptr<InvenItem>& item) {
    const float bonus = PctOf(item);
    if (!txt || bonus <= 0 || !ZrBalanceConfig::ResonanceOn()) return;

    constexpr std::string_view kColourEnd = "[-]";
    const std::string name = UiText::Get("StatIndex_25", "공명 비율", "Resonance Rate");
    std::string line = txt->Text();
    // When the line ends by closing a colour, the addition goes in front of that tag and so stays
    // inside the coloured span. Otherwise it goes at the very end.
    const std::size_t place = line.size() - (line.ends_with(kColourEnd) ? kColourEnd.size() : 0);
    txt->SetText(
        line.insert(place, Format(" · {0} [71f33e]+{1}[-]", name, Utility::PercentText(bonus * 100, "#,0.#"))));
}

}  // namespace vorlane
