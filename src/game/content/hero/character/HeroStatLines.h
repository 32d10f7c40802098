#pragma once

#include <array>

#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/character/Companion.h"

namespace vorlane {

/// One of the hero's stats, and its label on the hero's page.
struct HeroStatLine : StatLine {
    Ref<Label> UICharInfo::* label;
};

/// In the order of both the hero's page and the profile card.
inline constexpr std::array<HeroStatLine, 12> kHeroStats = {{
    {{STAT::ATTACK, BUFF_STAT::ATTACK, "StatIndex_1", "{0:#,0}"}, &UICharInfo::AtkValueTxt},
    {{STAT::DEFENSE, BUFF_STAT::DEFENSE, "StatIndex_2", "{0:#,0}"}, &UICharInfo::DefValueTxt},
    {{STAT::HP, BUFF_STAT::HP_MAX, "StatIndex_4", "{0:#,0}"}, &UICharInfo::HpValueTxt},
    {{STAT::MP, BUFF_STAT::MP_MAX, "StatIndex_6", "{0:#,0}"}, &UICharInfo::MpValueTxt},
    {{STAT::HP_GEN, BUFF_STAT::HP_REGEN, "StatIndex_7", "{0:#,0}"}, &UICharInfo::HpGenValueTxt},
    {{STAT::MP_GEN, BUFF_STAT::MP_REGEN, "StatIndex_8", "{0:#,0}"}, &UICharInfo::MpGenValueTxt},
    {{STAT::HIT, BUFF_STAT::HIT, "StatIndex_9", "{0:#,0.##}%"}, &UICharInfo::HitRateValueTxt},
    {{STAT::DODGE, BUFF_STAT::DODGE, "StatIndex_10", "{0:#,0.##}%"}, &UICharInfo::DodgeValueTxt},
    {{STAT::ATTACK_SPD, BUFF_STAT::ATTACK_SPEED, "StatIndex_11", "{0:#,0.##}%", 100}, &UICharInfo::AtkSpdValueTxt},
    {{STAT::MOVE_SPD, BUFF_STAT::MOVE_SPEED, "StatIndex_12", "{0:#,0.##}%", 100}, &UICharInfo::MoveSpdValueTxt},
    {{STAT::CRI_RATE, BUFF_STAT::CRITICAL_RATE, "StatIndex_13", "{0:#,0.##}%"}, &UICharInfo::CriRateValueTxt},
    {{STAT::CRI_DMG, BUFF_STAT::CRITICAL_DAMAGE, "StatIndex_14", "{0:#,0.##}"}, &UICharInfo::CriDmgValueTxt},
}};

/// The hero's combat power, as the popup writes it.
std::string HeroPowerText();

}  // namespace vorlane
