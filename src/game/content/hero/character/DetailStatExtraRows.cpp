/*
 * Fills the rows that close the list of detailed stats, each by its own function from a table
 * whose index also gives the row its node name. Refresh finds or makes the rows in the popup's
 * grid, puts them behind the last fixed row and calls their functions. The first Refresh also
 * subscribes to changes of the collection bonus, whose handler refreshes again while the panel is
 * open. Values are read anew at each refresh, and the resistances and the stun bonus read zero
 * without a hero.
 */
#include "game/content/hero/character/DetailStatExtraRows.h"

#include "base/Format.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/collections/CollectionBonus.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/character/DetailStatSlot.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/StatExtConfig.h"
#include "game/stats/balance/StatusEnchantMods.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr double kResistCap = DetailStatExtraRows::SKILL_RESIST_CAP;
// A fraction like the resistances: 2 is shown as a cap of 200%.
constexpr double kStunBonusCap = 2;

// Runs a base of 1 through the hero's buffs and takes the 1 off again, which leaves their gain as
// a fraction: 1.25 gives 0.25, and 0.9 gives 0 rather than a negative rate. The cap is not applied
// here, so that a higher value still shows, in the warning colour.
double Resistance(BUFF_STAT stat) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    return hero ? std::max(hero->BuffValueCalculation(1, stat, hero) - 1, 0.0) : 0;
}

void FillTotalDamage(DetailStatSlot& row) {
    row.Option = BUFF_STAT::TOTAL_DMG;
    // SetStat also names the row after BuffList, which this row leaves at its default, so SetName
    // has to come after it.
    row.SetStat();
    row.SetName(UiManager::GetText("StatIndex_15"));
}

void FillDamageResistance(DetailStatSlot& row) {
    const double rate = Resistance(BUFF_STAT::DMG_RESIST);
    row.SetName(UiManager::GetText("StatIndex_23") + " " + DetailStatExtraRows::CapNote(kResistCap * 100));
    row.StatValue->SetText(
        Format("[{0}]0/{1}[-]", DetailStatSlot::ValueColor(rate, kResistCap), Utility::PercentText(rate * 100)));
}

// Shows the rate that Refresh has just had recalculated. The flat part is a constant 0.
void FillEnemyAttackDown(DetailStatSlot& row) {
    row.SetName(UiManager::GetText("DetailStat_EnemyAtkDown"));
    row.SetParts(0, PlayerControl::GemDebuffRate(true));
}

void FillEnemyDefenceDown(DetailStatSlot& row) {
    row.SetName(UiManager::GetText("DetailStat_EnemyDefDown"));
    row.SetParts(0, PlayerControl::GemDebuffRate(false));
}

void FillSkillResistance(DetailStatSlot& row) {
    const double rate = Resistance(BUFF_STAT::SKILL_RESIST);
    row.SetName(UiManager::GetText("StatIndex_24"));
    row.StatValue->SetText(Format("[{0}]{1}[-] [A38260]{2}[-]", DetailStatSlot::ValueColor(rate, kResistCap),
                                  Utility::PercentText(rate * 100), DetailStatExtraRows::CapNote(kResistCap * 100)));
}

// A negative bonus is held at 0. A bonus of 2.5 is shown whole as 250% and coloured as above the
// cap, which the name states as 200%.
void FillStunTime(DetailStatSlot& row) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    const double bonus = hero ? std::max(StatusEnchantMods::StunDurationBonus(hero), 0.0f) : 0;
    row.SetName(UiText::Get("DetailStat_StunDurUp", "기절 시간", "Stun Time") +
                Format(UiText::Get("DetailStat_StunDurCap", " (최대 +{0}%)", " (max +{0}%)"), kStunBonusCap * 100));
    row.StatValue->SetText(
        Format("[{0}]+{1}[-]", DetailStatSlot::ValueColor(bonus, kStunBonusCap), Utility::PercentText(bonus * 100)));
}

void FillCollectionBonus(DetailStatSlot& row) {
    // The row is filled even while hidden, and each refresh decides anew whether it shows.
    SetShown(row.node, CollectionBonus::On());
    row.SetName(Format("{0} ({1})", UiText::Get("DetailStat_CollectionBonus", "컬렉션 보너스", "Collection Bonus"),
                       CollectionBonus::EffName()));
    row.StatValue->SetText(Format("[D2C09A]{0}[-]", CollectionBonus::StatRowValue()));
}

void FillTranscendence(DetailStatSlot& row) {
    SetShown(row.node, StatExtConfig::On());
    row.SetName(UiText::Get("DetailStat_StatExt", "능력치 초월 (공격/체력/방어)", "Stat Transcend (ATK/HP/DEF)"));
    row.StatValue->SetText(Format("[B48CFF]+{0}/+{1}/+{2}[-]",
                                  Utility::PercentText(StatExtConfig::Percent(BUFF_STAT::ATTACK) * 100),
                                  Utility::PercentText(StatExtConfig::Percent(BUFF_STAT::HP_MAX) * 100),
                                  Utility::PercentText(StatExtConfig::Percent(BUFF_STAT::DEFENSE) * 100)));
}

// The order here is the order on the panel. Exactly ROW_COUNT entries are needed: one too many
// does not compile, but one too few leaves a null pointer that Refresh would call.
constexpr std::array<void (*)(DetailStatSlot&), DetailStatExtraRows::ROW_COUNT> kRows = {
    FillTotalDamage,     FillDamageResistance, FillEnemyAttackDown, FillEnemyDefenceDown,
    FillSkillResistance, FillStunTime,         FillCollectionBonus, FillTranscendence,
};

}  // namespace

void DetailStatExtraRows::Refresh(Ref<UICharInfo> popup) {
    // The exchange returns the old flag, so the handler is added once only, even when this first
    // call comes without a popup.
    if (!std::exchange(_subscribed, true)) CollectionBonus::Changed().Add(OnBonusChanged);
    if (!popup) return;

    // Must precede the rows for the enemy's attack and defence, which read the gem debuff rates.
    PlayerControl::RecalcGemDebuffGrade();
    const Ref<Node> list = popup->AddAbilityGrid->node;
    // They close the auxiliary effects, and so follow the last fixed row.
    int position = popup->DetailStatSlotList.back()->node->SiblingIndex();
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        // The name is the row's identity between refreshes: "DetailStatSlot_Extra_0" is found
        // again the next time instead of being made twice.
        const std::string name = Concat(ROW_PREFIX, i);
        Ref<DetailStatSlot> row = list->Find<DetailStatSlot>(name);
        if (!row) row = DetailStatSlot::Create(list, name);
        // With the last fixed row at index 24, the eight rows take 25 to 32.
        row->node->SetSiblingIndex(++position);
        kRows[i](*row);
    }
    // Comes after the loop, because the functions may have shown or hidden rows.
    popup->AddAbilityGrid->Reposition();
}

// A closed panel is skipped, as there is no view to update.
void DetailStatExtraRows::OnBonusChanged() {
    const Ref<UICharInfo> popup = UICharInfo::Instance;
    if (popup && popup->IsOpen() && popup->IsdetailStatSlotOpen) Refresh(popup);
}

// Takes a percentage and not a fraction, so callers multiply by 100 first. At most one decimal is
// shown.
std::string DetailStatExtraRows::CapNote(double percent) {
    return Format(UiText::Get("UI_SkillResist_CapNote", "(최대 {0}%)", "(max {0}%)"), ToText(percent, "#,0.#"));
}

}  // namespace vorlane
