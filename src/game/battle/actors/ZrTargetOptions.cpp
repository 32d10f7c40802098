/*
 * Decides which equipment options leave their wearer and act on the hero or the party. Enchants
 * are known by their name keys, jewels by their use type or by the stats of their buff.
 * SocketOwner and LeavesWearer are two halves of one rule: what the first passes to the hero, the
 * second keeps out of the companion's own stats. Both ask IsZrSocket, so a change there moves
 * both, and DescLine's text with them.
 */
#include "game/battle/actors/ZrTargetOptions.h"

#include <algorithm>

#include "game/battle/actors/BuffRows.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/util/UiText.h"

namespace vorlane {
namespace {

constexpr std::string_view ZR_NAME_KEYS[] = {"Option10505_n", "Option10506_n", "Option10507_n"};
constexpr std::string_view GOLD_NAME_KEYS[] = {"Option10004_n", "Option10104_n", "Option10204_n", "Option10304_n",
                                               "Option10404_n"};

constexpr int kHeroJewelUse = 1;
/// Option lines with a lower key name a jewel, the others a buff.
constexpr int kFirstEnchantKey = 10000;

struct StatLine {
    BUFF_STAT stat;
    std::string_view key;
    std::string_view korean;
    std::string_view english;
};

constexpr StatLine kStatLines[] = {
    {BUFF_STAT::DEFENSE, "UiMsg_Jewel_ZrStat_Def", "용병·펫이 끼워도 Vorlane의 방어력을 올려 줍니다",
     "Raises the Vorlane's DEF, even on Mercenary/Pet gear"},
    {BUFF_STAT::HP_MAX, "UiMsg_Jewel_ZrStat_Hp", "용병·펫이 끼워도 Vorlane의 최대 체력을 올려 줍니다",
     "Raises the Vorlane's Max HP, even on Mercenary/Pet gear"},
    {BUFF_STAT::MP_MAX, "UiMsg_Jewel_ZrStat_Mp", "용병·펫이 끼워도 Vorlane의 최대 마나를 올려 줍니다",
     "Raises the Vorlane's Max MP, even on Mercenary/Pet gear"},
    {BUFF_STAT::HP_REGEN, "UiMsg_Jewel_ZrStat_HpRegen", "용병·펫이 끼워도 Vorlane의 체력 회복을 올려 줍니다",
     "Raises the Vorlane's HP Recovery, even on Mercenary/Pet gear"},
    {BUFF_STAT::MP_REGEN, "UiMsg_Jewel_ZrStat_MpRegen", "용병·펫이 끼워도 Vorlane의 마나 회복을 올려 줍니다",
     "Raises the Vorlane's MP Recovery, even on Mercenary/Pet gear"},
    {BUFF_STAT::DODGE, "UiMsg_Jewel_ZrStat_Dodge", "용병·펫이 끼워도 Vorlane의 회피율을 올려 줍니다",
     "Raises the Vorlane's Evasion Rate, even on Mercenary/Pet gear"},
    {BUFF_STAT::DMG_RESIST, "UiMsg_Jewel_ZrStat_Resist", "용병·펫이 끼워도 Vorlane의 모든 피해 저항을 올려 줍니다",
     "Raises the Vorlane's All DMG Resist, even on Mercenary/Pet gear"},
};

bool IsSharedAndNamed(const Tables::BuffData* buff, std::span<const std::string_view> nameKeys) {
    // The name alone is not enough: the row must also be open to every wearer and aimed at one
    // ally.
    return ZrTargetOptions::SharedOne(buff) && std::ranges::find(nameKeys, buff->nameKey) != nameKeys.end();
}

}  // namespace

bool ZrTargetOptions::SharedOne(const Tables::BuffData* buff) {
    return buff && !buff->nameKey.empty() && buff->useType == ToInt(BUFF_USETYPE::ALL) &&
           TargetOf(*buff) == BUFF_TARGET_TYPE::ALLY_ONE;
}

bool ZrTargetOptions::IsZrEnchant(const Tables::BuffData* buff) {
    return IsSharedAndNamed(buff, ZR_NAME_KEYS);
}

bool ZrTargetOptions::IsTeamGold(const Tables::BuffData* buff) {
    return IsSharedAndNamed(buff, GOLD_NAME_KEYS);
}

bool ZrTargetOptions::IsZrJewel(const Tables::Jewel* jewel) {
    return jewel && jewel->UseType == kHeroJewelUse;
}

bool ZrTargetOptions::IsZrSocket(const Tables::Jewel* jewel) {
    if (IsZrJewel(jewel)) return true;
    if (!jewel || jewel->JewelType != ToInt(JEWEL_TYPE::GEM)) return false;

    const Tables::BuffData* buff = Tables::BuffData::Get(jewel->JewelryBuff);
    // The check for an empty list matters, since all_of is true for one and a buff without stats
    // would pass.
    if (!buff || TargetOf(*buff) != BUFF_TARGET_TYPE::ALLY_ONE || buff->referenceStat.empty()) return false;
    // One stat of another kind is enough to refuse. A gem with dodge alone passes, but dodge
    // together with defence does not.
    return std::ranges::all_of(buff->referenceStat, [](int stat) {
        return stat == ToInt(BUFF_STAT::DMG_RESIST) || stat == ToInt(BUFF_STAT::DODGE);
    });
}

Ref<ObjectControl> ZrTargetOptions::SocketOwner(Ref<ObjectControl> wearer, const Tables::Jewel* jewel) {
    // Only a companion's jewel moves, and only while the hero exists. Otherwise the wearer comes
    // back unchanged, which may be null.
    const bool passedOn = wearer && wearer->IsColleagueType() && PlayerControl::Instance && IsZrSocket(jewel);
    return passedOn ? Ref<ObjectControl>(PlayerControl::Instance) : wearer;
}

std::string ZrTargetOptions::DescLine(const Tables::Jewel* jewel) {
    if (!IsZrSocket(jewel)) return {};

    const Tables::BuffData* buff = Tables::BuffData::Get(jewel->JewelryBuff);
    const auto stat = buff ? static_cast<BUFF_STAT>(EntryOf(buff->referenceStat)) : BUFF_STAT::NONE;
    // A hero jewel passes whatever its stat, so the table covers more than the two stats that
    // IsZrSocket looks for. A stat without a row gets the general line below.
    for (const StatLine& line : kStatLines) {
        if (line.stat == stat) return UiText::Get(line.key, line.korean, line.english);
    }
    return UiText::Get("UiMsg_Jewel_ZrTarget", "Vorlane에게 적용", "Applies to Vorlane");
}

bool ZrTargetOptions::LeavesWearer(const OptionData& line) {
    if (line.OptionKey <= 0) return false;
    // The key's size decides which table is asked: 9999 is looked up as a jewel, 10000 as a buff.
    if (line.OptionKey < kFirstEnchantKey) return IsZrSocket(Tables::Jewel::Get(line.OptionKey));
    const Tables::BuffData* buff = Tables::BuffData::Get(line.OptionKey);
    return IsZrEnchant(buff) || IsTeamGold(buff);
}

}  // namespace vorlane
