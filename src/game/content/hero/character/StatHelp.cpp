/*
 * Builds the help texts behind the detailed stats, mixing translated templates with figures read
 * at the moment of the call. The numbers come from ZrBalanceConfig, ResonanceStats, the passive
 * skill and the live hero, and small helpers turn them into coloured text. The two long lists go
 * through OptionEntry and Entry, which indent each description under its bullet, and then
 * TwoColumns shares them out. Amplification and SkillMultiplier are also read by the detail rows,
 * which keeps rows and help in agreement.
 */
#include "game/content/hero/character/StatHelp.h"

#include <cmath>

#include "base/Format.h"
#include "base/Strings.h"
#include "base/Unicode.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/hero/HelpTextColor.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/stats/balance/ResonanceStats.h"
#include "game/stats/balance/ResonanceWeaponBonus.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/talents/SkillDmgPassive.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudText.h"

namespace vorlane {
namespace {

using HudText::Filled;

constexpr std::string_view INDENT = "   ";
// The ITEM_OPTIONs that the two lists explain.
constexpr int STAT_ITEMS[] = {101, 103, 102, 104, 105, 106, 107, 108, 109, 110, 111, 112};
// Entries appear on the page in this order. Each number also completes the text keys
// Retenion_Effect_ and UI_DS_HELP_I_, so a new one needs both texts.
constexpr int SUB_ITEMS[] = {122, 123, 124, 113, 114, 115, 116, 119, 118, 117, 201};

/// An auxiliary effect that is no item option.
struct ExtraEffect {
    const char* nameKey;
    const char* helpSuffix;
    bool isCapped;
};

constexpr ExtraEffect SUB_EXTRAS[] = {
    {"StatIndex_15", "TOTALDMG", false},
    {"StatIndex_23", "DMGRES", false},
    {"DetailStat_EnemyAtkDown", "EATK", true},
    {"DetailStat_EnemyDefDown", "EDEF", true},
};

std::string Val(const FormatArg& value, std::string_view pattern) {
    return HelpTextColor::Val(ToText(value, pattern));
}

/// Without the percent sign, which the texts bring themselves.
std::string Points(float fraction) {
    return ToText(fraction * 100, "#,0.#");
}

std::string ValPoints(float fraction) {
    return HelpTextColor::Val(Points(fraction));
}

std::string CapPoints(float fraction) {
    return HelpTextColor::Cap(Points(fraction));
}

std::string WithArenaNote(const std::string& text) {
    return text + (text.empty() ? "" : "\n\n") + UiManager::GetText("UI_DS_HELP_NOTE");
}

std::string ResonanceSources(float rate) {
    constexpr int kMythSMaxStep = 5;
    using Weapons = ResonanceWeaponBonus;
    const auto& params = ZrBalanceConfig::Cur();
    const float growth = ResonanceStats::GrowthRate();
    // What is left of the user's rate once the three known sources are taken out: 0.30 - 0.10 -
    // 0.05 - 0.05 leaves 0.10, written as 10. Rounding could push it just below zero, hence the
    // floor of 0 in the call.
    const float other = ResonanceStats::UserRate() - growth - Weapons::ImmortalRate() - Weapons::MythSRate();
    return Filled("UI_DS_HELP_RES_SRC", ValPoints(rate), CapPoints(std::clamp(params.resTCap, 0.0f, 1.0f)),
                  ValPoints(params.resT), ValPoints(growth), ValPoints(std::max(other, 0.0f)),
                  ValPoints(Weapons::ImmortalRate()), Points(Weapons::ImmortalStep()),
                  CapPoints(Weapons::ImmortalPctFor(Weapons::IMMORTAL_RES_MAX_STEP)), ValPoints(Weapons::MythSRate()),
                  Points(Weapons::MythSStep()), CapPoints(Weapons::MythSPctFor(kMythSMaxStep)));
}

std::string OwnResonance() {
    constexpr float kSampleDamage = 1000;
    const auto& params = ZrBalanceConfig::Cur();
    const float rate = ResonanceStats::Rate();
    const float amp = StatHelp::Amplification();
    // A rate of 0.2 and an amplification of 1.5 turn the sample of 1000 damage into 300.
    std::string text =
        Filled("UI_DS_HELP_RES_MY", ValPoints(rate), Val(amp, "#,0.00"), Val(rate * kSampleDamage * amp, "#,0"));
    text += "\n\n" + ResonanceSources(rate);
    text += "\n" + Filled("UI_DS_HELP_RES_CAPS", ToText(std::max(params.resGCap, 1.0f), "#,0.##"));
    if (params.resZrW > 0) text += "\n" + UiManager::GetText("UI_DS_HELP_RES_TGT");
    return text;
}

double CriticalDamageFactor() {
    const auto& params = ZrBalanceConfig::Cur();
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (params.critDmgK <= 0 || !hero || !hero->Stat) return 1;

    const double damage =
        hero->PermanenceBuffValueCalculation(hero->GetStat(STAT::CRI_DMG), BUFF_STAT::CRITICAL_DAMAGE, hero);
    // With critDmgK 0.5, critDmgRef 100 and a damage of 300 this is 1 + 0.5 * log2(4) = 2. The
    // floor of 1 keeps the divisor positive, and damage of zero or less skips the logarithm.
    return damage > 0 ? 1 + params.critDmgK * std::log2(damage / std::max(params.critDmgRef, 1.0f) + 1) : 1;
}

float BaseSkillMultiplier() {
    return ZrBalanceConfig::ResonanceOn() ? std::max(ZrBalanceConfig::Cur().skillMul, 0.0f) : 1;
}

std::string Entry(std::string_view nameKey, std::string description, bool isCapped) {
    const std::string bullet = "■ " + UiManager::GetText(nameKey);
    if (description.empty()) return bullet;
    // Added before the indenting below, so that this line is indented too. The link leads to the
    // rules of the caps and so appears only while caps are on.
    if (isCapped && ZrBalanceConfig::CapsOn()) {
        description +=
            "\n" + HelpTextColor::LinkFirstQuoted(UiManager::GetText("UI_DS_HELP_OVERNOTE2"), StatHelp::LINK_OVER);
    }
    // The break put in front gives the first line its indent as well: a description of two lines
    // becomes the bullet with both lines below it, each after three spaces.
    return bullet + ReplaceAll("\n" + description, "\n", Concat('\n', INDENT));
}

std::string WithHeroStat(const std::string& description, STAT stat, BUFF_STAT buffStat) {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    return Format(description, Val(hero ? hero->BuffedStat(stat, buffStat) : 0, "#,0"));
}

std::string OptionEntry(int number) {
    const auto option = static_cast<ITEM_OPTION>(number);
    std::string description = UiManager::GetText(Concat("UI_DS_HELP_I_", number));
    if (option == ITEM_OPTION::HP_GEN) description = WithHeroStat(description, STAT::HP_GEN, BUFF_STAT::HP_REGEN);
    if (option == ITEM_OPTION::MP_GEN) description = WithHeroStat(description, STAT::MP_GEN, BUFF_STAT::MP_REGEN);

    const bool isCapped = option == ITEM_OPTION::ATTACK_SPEED_UP || option == ITEM_OPTION::CRIRATE_UP ||
                          option == ITEM_OPTION::COOLTIME_DOWN;
    return Entry(Concat("Retenion_Effect_", number), description, isCapped);
}

}  // namespace

float StatHelp::Amplification() {
    const auto& params = ZrBalanceConfig::Cur();
    // Negative resK or resAmp settings count as 0, so they cannot turn the sign of the result.
    return ResonanceStats::Amp() * std::max(params.resK, 0.0f) * std::max(params.resAmp, 0.0f);
}

float StatHelp::SkillMultiplier() {
    return BaseSkillMultiplier() * (1 + SkillDmgPassive::PctNow());
}

// With resonance off the page holds just the arena note.
HelpPage StatHelp::Resonance() {
    return {UiManager::GetText("UI_DS_HELP_RES"), WithArenaNote(ZrBalanceConfig::ResonanceOn() ? OwnResonance() : "")};
}

// The rules stand in the left column and the hero's own factor in the right; the small window
// behind the link shows the left one alone.
HelpPage StatHelp::Caps() {
    const auto cap = [](float percent) { return HelpTextColor::Cap(ToText(percent, "#,0.#")); };
    return {Filled("UI_DS_HELP_OVER_INERT", cap(kCriticalCap), cap(kAttackSpeedCap), cap(kCooldownCap), cap(kResistCap),
                   cap(kAttackDownCap), cap(kDefenceDownCap)),
            Filled("UI_DS_HELP_OVER_INERT_MY", Val(CriticalDamageFactor(), "#,0.00"))};
}

HelpPage StatHelp::Skill() {
    constexpr float kSampleDamage = 10'000;
    const Tables::Skill* passive = Tables::Skill::Get(SkillDmgPassive::SKILL_KEY);
    const std::string passiveName = passive ? UiText::Get(passive->SkillName, "어둠의 숙련", "Dark Mastery") : "-";
    const float multiplier = SkillMultiplier();

    std::string text = Filled("UI_DS_HELP_SKILL", Val(multiplier, "#,0.##"), ToText(multiplier * kSampleDamage, "#,0"));
    // The leading break also guarantees that the search below finds one when the first text is a
    // single line; inserting at npos would throw.
    text += "\n" + Filled("UI_DS_HELP_SKILL_PASSIVE", Val(BaseSkillMultiplier(), "#,0.##"), passiveName,
                          ValPoints(SkillDmgPassive::Pct()));
    // The explanation goes right under the title.
    text.insert(text.find('\n'), "\n" + UiManager::GetText("UI_DS_HELP_SKILL_DESC"));
    return {WithArenaNote(text), {}};
}

HelpPage StatHelp::StatEffects() {
    std::vector<std::string> entries;
    for (const int option : STAT_ITEMS) entries.push_back(OptionEntry(option));
    return TwoColumns(UiManager::GetText("Character_Stat"), UiManager::GetText("UI_DS_HELP_STAT_INTRO"), entries);
}

HelpPage StatHelp::AuxiliaryEffects() {
    std::vector<std::string> entries;
    for (const int option : SUB_ITEMS) entries.push_back(OptionEntry(option));
    for (const ExtraEffect& effect : SUB_EXTRAS) {
        const std::string description = UiManager::GetText(Concat("UI_DS_HELP_I_", effect.helpSuffix));
        entries.push_back(Entry(effect.nameKey, description, effect.isCapped));
    }
    return TwoColumns(UiManager::GetText("Character_SubStat"), UiManager::GetText("UI_DS_HELP_SUB_INTRO"), entries);
}

HelpPage StatHelp::TwoColumns(std::string_view title, std::string_view intro, const std::vector<std::string>& entries) {
    HelpPage page{Concat("[ ", title, " ]\n", intro), {}};
    // Counted in UTF-16 units, not bytes, so scripts with several bytes to a letter are not taken
    // for longer text.
    std::size_t total = Utf16Length(page.left);
    for (const std::string& entry : entries) total += Utf16Length(entry) + 1;

    for (const std::string& entry : entries) {
        // An entry goes left while at least half of it fits into half the total. With a heading of
        // 10 and three entries of 20, total is 73 and its half 36: the first passes with 10 + 10,
        // the second fails with 31 + 10. Once the right column has text all later entries follow
        // it, which keeps their order.
        const bool fitsLeft = page.right.empty() && Utf16Length(page.left) + Utf16Length(entry) / 2 <= total / 2;
        std::string& column = fitsLeft ? page.left : page.right;
        column += column.empty() ? entry : "\n" + entry;
    }
    return page;
}

}  // namespace vorlane
