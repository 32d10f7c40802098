/*
 * Fills the resonance, capped-stat and skill rows of the detail panel and runs the help windows
 * over it. Opening the panel calls Refresh, which renews the figures, shows or hides the first two
 * groups by the balance settings and writes the visible rows. The help buttons pass a StatHelp
 * page to ShowHelp, and a link in that page can open a smaller window with the rules of the caps.
 */
#include "game/content/hero/character/ZrDetailStatRows.h"

#include <cmath>

#include "base/Format.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/hero/HelpTextColor.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/character/DetailStatExtraRows.h"
#include "game/content/hero/character/DetailStatSlot.h"
#include "game/content/hero/character/StatHelp.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/ResonanceStats.h"
#include "game/stats/balance/ResonanceWeaponBonus.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

void Write(Ref<DetailStatSlot> row, std::string_view nameKey, std::string_view value) {
    row->SetName(UiManager::GetText(nameKey));
    row->StatValue->SetText(Format(ZrDetailStatRows::VALUE_FMT, value));
}

std::string Percent(float fraction) {
    return Utility::PercentText(fraction * 100, "#,0.#");
}

std::string Multiplier(float factor) {
    return Format("×{0:#,0.00}", factor);
}

}  // namespace

void ZrDetailStatRows::Refresh(Ref<UICharInfo> popup) {
    const Ref<ZrDetailStatRows> rows = popup ? popup->node->GetInChildren<ZrDetailStatRows>() : nullptr;
    if (rows) rows->Refresh();
}

void ZrDetailStatRows::Refresh() {
    // An open help page was written from the earlier figures, so it goes first.
    OnClickHelpClose();
    // These three calls come before any row is written: the rows read ResonanceStats and the gem
    // fields of PlayerControl and could otherwise show old numbers.
    ResonanceWeaponBonus::Invalidate();
    ResonanceStats::Invalidate();
    PlayerControl::RecalcGemDebuffGrade();

    const bool resonance = ZrBalanceConfig::ResonanceOn();
    SetShown(ResHeader, resonance);
    for (const Ref<DetailStatSlot>& row : ResRows) SetShown(row, resonance);
    if (resonance) FillResonance();

    const bool caps = ZrBalanceConfig::CapsOn();
    SetShown(OverHeader, caps);
    for (const Ref<DetailStatSlot>& row : OverRows) SetShown(row, caps);
    for (const Ref<DetailStatSlot>& row : {OverAtkDownRow, OverDefDownRow, OverExtraRow}) SetShown(row, caps);
    if (caps) FillCapped();

    Write(SkillRow, "UI_DS_SKILL_MUL", Multiplier(StatHelp::SkillMultiplier()));
    Grid->Reposition();
}

void ZrDetailStatRows::FillResonance() {
    const float rate = ResonanceStats::Rate();
    const float amp = StatHelp::Amplification();
    Write(ResRows[0], "StatIndex_25", Percent(rate));
    Write(ResRows[1], "StatIndex_26", Multiplier(amp));
    Write(ResRows[2], "UI_DS_RES_DMG", Percent(rate * amp));
    Write(ResRows[3], "StatIndex_27", Percent(ZrBalanceConfig::OverflowKeepRate()));
}

void ZrDetailStatRows::FillCapped() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    // Without a hero the rows stay visible with the text they had.
    if (!hero || !hero->Stat) return;

    /// By how many percent the buffs raise a base value.
    const auto gain = [&](double base, BUFF_STAT stat) {
        // A base of 10 raised to 14 gives 40. The base must not be 0; for a buff that multiplies,
        // its size cancels out.
        return (hero->BuffValueCalculation(base, stat, hero) - base) / base * 100;
    };
    const double critical = hero->BuffedStat(STAT::CRI_RATE, BUFF_STAT::CRITICAL_RATE);
    // Attack speed comes as a factor and is brought to percent to match its cap; the critical rate
    // is in percent already.
    const double speed = hero->BuffedStat(STAT::ATTACK_SPD, BUFF_STAT::ATTACK_SPEED) * 100;
    Write(OverRows[0], "StatIndex_13", CappedValue(critical, StatHelp::kCriticalCap));
    Write(OverRows[1], "StatIndex_11", CappedValue(speed, StatHelp::kAttackSpeedCap));
    Write(OverRows[2], "Retenion_Effect_201", CappedValue(gain(10, BUFF_STAT::COOLTIME), StatHelp::kCooldownCap));
    // These two rows hold the hero's resistances; the enemy's lowered attack and defence are in
    // OverRows[3] and OverExtraRow.
    Write(OverAtkDownRow, "StatIndex_23", CappedValue(gain(1, BUFF_STAT::DMG_RESIST), StatHelp::kResistCap));
    Write(OverDefDownRow, "StatIndex_24", CappedValue(gain(1, BUFF_STAT::SKILL_RESIST), StatHelp::kResistCap));
    Write(OverRows[3], "DetailStat_EnemyAtkDown",
          CappedValue(PlayerControl::GemAtkDownRaw * 100, StatHelp::kAttackDownCap));
    Write(OverExtraRow, "DetailStat_EnemyDefDown",
          CappedValue(PlayerControl::GemDefDownRaw * 100, StatHelp::kDefenceDownCap));
}

std::string ZrDetailStatRows::CappedValue(double v, double cap) {
    // NaN, infinity and negative values are shown as 0. A value over the cap is not cut: 520
    // against 500 still reads 520, with the colour chosen from the two.
    const double value = std::isfinite(v) ? std::max(v, 0.0) : 0;
    return Format("[{0}]{1}[-] [{2}]{3}[-]", DetailStatSlot::ValueColor(value, cap), Utility::PercentText(value),
                  HelpTextColor::CAP, DetailStatExtraRows::CapNote(cap));
}

void ZrDetailStatRows::OnClickHelp() {
    ShowHelp(StatHelp::Resonance());
}

void ZrDetailStatRows::OnClickHelpOver() {
    if (ZrBalanceConfig::CapsOn()) ShowHelp(StatHelp::Caps());
}

void ZrDetailStatRows::OnClickHelpSkill() {
    ShowHelp(StatHelp::Skill());
}

void ZrDetailStatRows::OnClickHelpStat() {
    ShowHelp(StatHelp::StatEffects());
}

void ZrDetailStatRows::OnClickHelpSub() {
    ShowHelp(StatHelp::AuxiliaryEffects());
}

void ZrDetailStatRows::ShowHelp(const HelpPage& page) {
    // Taken once, before setFont first overwrites the labels' sizes, and used as the starting size
    // of every later page.
    if (_helpFont == 0) _helpFont = std::max(HelpLabel->FontSize(), HelpLabel2->FontSize());
    const auto setFont = [this](int size) {
        HelpLabel->SetFontSize(size);
        HelpLabel2->SetFontSize(size);
    };

    PlaceHelpColumns(!page.right.empty());
    setFont(_helpFont);
    HelpLabel->SetText(HelpTextColor::Apply(page.left));
    HelpLabel2->SetText(HelpTextColor::Apply(page.right));
    // Both columns get the smaller fitted size: 18 and 22 out of 24 give 18 for both. A size of 0
    // is ignored.
    const int fitted = std::min(HelpLabel->FinalFontSize(), HelpLabel2->FinalFontSize());
    if (fitted > 0 && fitted < _helpFont) setFont(fitted);
    CloseStackedGap();
    SetShown(HelpPanel, true);
}

void ZrDetailStatRows::OnClickHelpLink(std::string_view id) {
    if (id != StatHelp::LINK_OVER || !ZrBalanceConfig::CapsOn()) return;
    HelpSubLabel->SetText(HelpTextColor::Apply(StatHelp::Caps().left, false));
    FitHelpSubFrame();
    SetShown(HelpSubPanel, true);
}

void ZrDetailStatRows::OnClickHelpClose() {
    OnClickHelpSubClose();
    SetShown(HelpPanel, false);
}

void ZrDetailStatRows::OnClickHelpSubClose() {
    SetShown(HelpSubPanel, false);
}

// Closes one window per call, the upper one first, and returns false when none was open, so that
// the caller can tell nothing was closed.
bool ZrDetailStatRows::ConsumeBack() {
    if (HelpSubPanel->ActiveSelf()) {
        OnClickHelpSubClose();
    } else if (HelpPanel->ActiveSelf()) {
        OnClickHelpClose();
    } else {
        return false;
    }
    return true;
}

void HelpLinkLabel::OnClick() {
    if (!Owner) return;
    // A touch on a link opens its window; anywhere else on the text it closes the help.
    if (const std::optional<std::string> id = node->Get<Label>()->LinkAtLastTouch()) {
        Owner->OnClickHelpLink(*id);
    } else {
        Owner->OnClickHelpClose();
    }
}

}  // namespace vorlane
