/*
 * Builds the texts that tell a skill's cooldown, area and effect, from table rows and the values
 * that the account and the hero supply. Passive skills branch off early to SkillDmgPassive; for
 * the others a Describer, made anew for each call, puts percentages and times into the localized
 * texts and raises a flag when a text does not take them. Full heeds that flag and falls back to
 * the bare description, while Summary and Detail show what came out. Full puts the range line
 * after the buff lines, the other two put it before them. No state is kept between calls.
 */
#include "game/content/hero/SkillTexts.h"

#include "base/Strings.h"
#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/MercSkillScale.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/actors/companions/VivuziPillarSkill.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/StatusEnchantMods.h"
#include "game/stats/talents/SkillDmgPassive.h"
#include "game/ui/UiManager.h"

namespace vorlane {
namespace {

// Reductions are printed with at most two decimals, so one below half of 0.01 would read as 0.
constexpr float kSmallestShownReduction = 0.005f;
constexpr int kPillarSkill = 1090051;
constexpr int kPillarMercenary = 109005;
constexpr float kPillarsFillScreenAt = 5;

// Breaks the line only between two parts that both have text, so callers can pass an empty line
// without leaving a blank row.
void AppendLine(std::string& text, const std::string& line) {
    if (!text.empty() && !line.empty()) text += '\n';
    text += TrimStart(line);
}

/// The hero's cooldown for the skill, when that is noticeably shorter than the table's.
std::optional<float> ReducedCooldown(const Tables::Skill& skill) {
    if (!PlayerControl::Instance || skill.CoolTime <= 0) return std::nullopt;
    const float seconds = PlayerControl::Instance->GetSkillCoolTime(&skill);
    // With 10 in the table and 8.5 for the hero the difference is 1.5, and 8.5 is returned. At
    // 9.998 the difference of 0.002 is too small to show. A cooldown longer than the table's gives
    // a negative difference and is left out as well.
    if (static_cast<float>(skill.CoolTime) - seconds < kSmallestShownReduction) return std::nullopt;
    return seconds;
}

std::string PillarRangeLine(const Tables::Skill& skill) {
    // The awakening is read under the mercenary's key, not the skill's. It sets both numbers of
    // the circle line, until at 5 the text names the whole screen instead.
    const float awakenings = AccountManager::Instance()->GetSkillAwakeOffsetInfo(kPillarMercenary);
    if (awakenings >= kPillarsFillScreenAt) return UiManager::GetText("UI_SKILL_RANGE_SCREEN");
    return Utility::FmtSafe(UiManager::GetText("UI_SKILL_RANGE_CIRCLE"),
                            ToText(VivuziPillarSkill::Radius(awakenings), "#,0.#"),
                            RoundToInt(MercSkillScale::RangeAt(&skill, 0, awakenings)));
}

int LevelOf(const Tables::Skill& skill) {
    const auto owned = AccountManager::Instance()->GetSkillInfo(skill.key);
    return owned ? owned->level : 0;
}

// This test decides how a skill is told. Above 0 the main text takes the damage percentage and the
// buff gets lines of its own; otherwise the main text describes the buff itself.
bool DealsDamage(const Tables::Skill& skill) {
    return skill.DamageCoefficient > 0;
}

/// Fills one skill's texts with its values, and notes when a text does not take them.
class Describer {
public:
    Describer(const Tables::Skill& described, bool atNextLevel) : skill(described), nextLevel(atNextLevel) {}

    // `ownerKey` selects whose coefficient is looked up: the skill's own, or the mercenary's for
    // the pillar skill.
    std::string Damage(int ownerKey) {
        const float percent = AccountManager::Instance()->GetSkillCoefficient(&skill, ownerKey, true, nextLevel);
        return Fill(UiManager::GetText(skill.SkillDescription), ToText(percent, "#,0.##"));
    }

    /// The description of a skill that only buffs, with the value of its last stat.
    std::string BuffOnly() {
        const Tables::BuffData* buff = Tables::BuffData::Get(skill.BuffKey);
        // A missing row counts as a failure, so Full can fall back. A row without stats gives an
        // empty text but raises no flag.
        if (!buff) failed = true;
        if (!buff || buff->referenceStat.empty()) return {};
        // The emptiness check above keeps size() - 1 from wrapping around to a huge index.
        return WithValue(UiManager::GetText(skill.SkillDescription), *buff, buff->referenceStat.size() - 1);
    }

    std::string Main() { return DealsDamage(skill) ? Damage(skill.key) : BuffOnly(); }

    /// What a damage skill's buff does to one stat. @param stunner whose stun bonus is told; empty for none.
    std::string BuffLine(const Tables::BuffData& buff, std::size_t stat, Ref<ObjectControl> stunner) {
        const std::string text = UiManager::GetText(buff.descriptionKey);
        // Only a stat with an entry other than 0 has a percentage to tell. The cases below fill in
        // times alone, or nothing when the buff has no retention time.
        if (EntryOf(buff.referenceStat, stat) != 0) return WithValue(text, buff, stat);
        if (buff.retentionTime <= 0) return text;
        if (buff.DotSkillTime > 0) return Fill(text, buff.DotSkillTime, buff.retentionTime);
        return Fill(text, buff.retentionTime) + (stunner ? StatusEnchantMods::StunPlusSecText(&buff, stunner) : "");
    }

    /// The lines of all the buff's stats, a run of equal ones only once.
    std::string DistinctBuffLines(int buffKey) {
        const Tables::BuffData* buff = buffKey != 0 ? Tables::BuffData::Get(buffKey) : nullptr;
        std::string lines;
        std::string previous;
        for (std::size_t stat = 0; buff && stat < buff->referenceStat.size(); ++stat) {
            std::string line = BuffLine(*buff, stat, StatusEnchantMods::SkillOwnerUnit(&skill));
            // Only neighbours are compared: the lines A, A, B, A come out as A, B, A.
            if (line != previous) AppendLine(lines, line);
            previous = std::move(line);
        }
        return lines;
    }

    // Never lowered again, so one text that failed marks everything this object has described.
    bool failed = false;

private:
    std::string WithValue(const std::string& text, const Tables::BuffData& buff, std::size_t stat) {
        const float percent =
            AccountManager::Instance()->GetBuffCoefficient(&buff, static_cast<int>(stat), skill.key, true, nextLevel);
        const std::string value = ToText(percent, "#,0.##");
        // The value's placeholder depends on the buff: {0} without a retention time, {1} with one,
        // {2} when DotSkillTime precedes it. A buff of 30 percent for 5 seconds therefore fills
        // {0} with 5 and {1} with 30, and a translated text has to follow that order.
        if (buff.retentionTime <= 0) return Fill(text, value);
        if (buff.DotSkillTime > 0) return Fill(text, buff.DotSkillTime, buff.retentionTime, value);
        return Fill(text, buff.retentionTime, value);
    }

    template <class... Values>
    std::string Fill(const std::string& text, const Values&... values) {
        const std::optional<std::string> filled = TryFormat(text, values...);
        if (!filled) failed = true;
        // On failure the text comes back with its placeholders still in it, so a caller that
        // ignores `failed` shows it like that.
        return filled.value_or(text);
    }

    // Held by reference, so the row must outlive the describer.
    const Tables::Skill& skill;
    bool nextLevel;
};

std::string FullBody(const Tables::Skill& skill, Describer& describer) {
    if (skill.key == kPillarSkill) return describer.Damage(kPillarMercenary);
    if (DealsDamage(skill)) {
        std::string text = describer.Damage(skill.key);
        // A key of 0 yields an empty string, which AppendLine passes over. BuffKey2 is told here
        // only, not in Summary or Detail.
        for (const int buffKey : {skill.BuffKey, skill.BuffKey2})
            AppendLine(text, describer.DistinctBuffLines(buffKey));
        return text;
    }
    // The text covering all stats is tried first. If it comes back empty, BuffOnly tells the last
    // stat alone.
    const std::string allStats = AccountManager::Instance()->MultiStatBuffText(
        UiManager::GetText(skill.SkillDescription), Tables::BuffData::Get(skill.BuffKey), skill.key);
    return allStats.empty() ? describer.BuffOnly() : allStats;
}

std::string WithoutPlaceholders(std::string text) {
    // Three are enough, because no call of Fill passes more than three values.
    for (const std::string_view hole : {"{0}", "{1}", "{2}"}) text = ReplaceAll(text, hole, "");
    return text;
}

/// The buff that a damage skill inflicts or grants besides; null for none.
const Tables::BuffData* SideEffectOf(const Tables::Skill& skill) {
    // Null for a skill without damage, whose buff is already the main text and would otherwise be
    // told twice.
    return DealsDamage(skill) && skill.BuffKey != 0 ? Tables::BuffData::Get(skill.BuffKey) : nullptr;
}

}  // namespace

std::string SkillCoolText::Value(const Tables::Skill* skill) {
    if (!skill) return {};
    const std::optional<float> reduced = ReducedCooldown(*skill);
    if (!reduced) return ToText(skill->CoolTime);
    return Format("{0}{1}(-{2:#,0.##})[-] → {3:#,0.##}", skill->CoolTime, REDUCE_COLOR,
                  static_cast<float>(skill->CoolTime) - *reduced, *reduced);
}

std::string SkillCoolText::Short(const Tables::Skill* skill) {
    if (!skill) return {};
    const std::optional<float> reduced = ReducedCooldown(*skill);
    // The [-] closes the colour that REDUCE_COLOR opens. Here it tints the new cooldown; in Value
    // it tints the amount taken off.
    return reduced ? Format("{0}→{1}{2:#,0.##}[-]", skill->CoolTime, REDUCE_COLOR, *reduced) : ToText(skill->CoolTime);
}

std::string SkillRangeText::Line(const Tables::Skill* skill) {
    if (!skill) return {};
    if (skill->key == kPillarSkill) return PillarRangeLine(*skill);

    // Without an area the result is empty, and Append then leaves the description as it was. The
    // size fills the first placeholder, the range the second.
    const auto area = [skill](bool hasArea, std::string_view key, int size) {
        return hasArea ? Utility::FmtSafe(UiManager::GetText(key), size, skill->SkillRange) : std::string();
    };
    switch (TypeOf(*skill)) {
        case SKILL_TYPE::ONE: return UiManager::GetText("UI_SKILL_RANGE_SINGLE");
        case SKILL_TYPE::ANGLE: {
            // The width is the largest angle from the facing, so from a half turn on the sector is the whole circle.
            constexpr int kHalfTurn = 180;
            const bool around = skill->SkillWidth >= kHalfTurn;
            return area(skill->SkillRange > 0, around ? "UI_SKILL_RANGE_AROUND" : "UI_SKILL_RANGE_SECTOR",
                        skill->SkillWidth);
        }
        case SKILL_TYPE::BAR: return area(skill->SkillRange > 0, "UI_SKILL_RANGE_BAR", skill->SkillWidth);
        // Both shot types are judged by their radius, so with a radius of 0 the line is left out
        // even if the skill has a range.
        case SKILL_TYPE::SHOOT_Exp: return area(skill->SkillRadius > 0, "UI_SKILL_RANGE_CIRCLE", skill->SkillRadius);
        case SKILL_TYPE::SHOOT_Pier: return area(skill->SkillRadius > 0, "UI_SKILL_RANGE_PIERCE", skill->SkillRadius);
        default: return {};
    }
}

std::string SkillRangeText::Append(std::string desc, const Tables::Skill* skill) {
    AppendLine(desc, Line(skill));
    return desc;
}

std::string SkillDescription::Full(int skillKey) {
    const Tables::Skill* skill = Tables::Skill::Get(skillKey);
    if (!skill || skill->SkillDescription.empty()) return {};
    if (SkillDmgPassive::IsPassive(skillKey)) return SkillDmgPassive::Desc(skill, LevelOf(*skill));

    Describer describer(*skill, false);
    const std::string body = FullBody(*skill, describer);
    // A single text that could not be filled discards the whole body, range line included, in
    // favour of the description with its holes cut out.
    if (describer.failed) return WithoutPlaceholders(UiManager::GetText(skill->SkillDescription));
    return SkillRangeText::Append(body, skill);
}

std::string SkillDescription::Summary(const Tables::Skill& skill) {
    if (SkillDmgPassive::IsPassive(skill.key)) return SkillDmgPassive::Desc(&skill, LevelOf(skill));

    Describer describer(skill, false);
    std::string text = SkillRangeText::Append(describer.Main(), &skill);
    const Tables::BuffData* buff = SideEffectOf(skill);
    // A description key of "0" means no text, just like an empty one.
    if (!buff || buff->descriptionKey.empty() || buff->descriptionKey == "0") return text;
    for (std::size_t stat = 0; stat < buff->targetStat.size(); ++stat) {
        AppendLine(text, describer.BuffLine(*buff, stat, PlayerControl::Instance));
    }
    return text;
}

std::string SkillDescription::Detail(const Tables::Skill& skill, bool nextLevel) {
    if (SkillDmgPassive::IsPassive(skill.key)) {
        // An owned skill at level 3 is described at 4 for the next level, and one not owned, which
        // counts as level 0, at 1.
        return SkillDmgPassive::Desc(&skill, LevelOf(skill) + (nextLevel ? 1 : 0));
    }

    Describer describer(skill, nextLevel);
    std::string text = SkillRangeText::Append(describer.Main(), &skill);
    const Tables::BuffData* buff = SideEffectOf(skill);
    for (std::size_t stat = 0; buff && stat < buff->targetStat.size(); ++stat) {
        // The null owner leaves out the stun bonus that Summary adds for the hero.
        AppendLine(text, describer.BuffLine(*buff, stat, nullptr));
    }
    return text;
}

}  // namespace vorlane
