#pragma once

// Typed readings of the buff and skill rows, whose columns are plain numbers and texts.

#include <string>
#include <string_view>
#include <vector>

#include "game/battle/actors/ActorEnums.h"
#include "game/foundation/records/Enums.h"
#include "game/foundation/tables/Tables.h"

namespace vorlane {

inline BUFF_DURATIONTYPE DurationOf(const Tables::BuffData& buff) {
    return static_cast<BUFF_DURATIONTYPE>(buff.durationType);
}

inline BUFF_TARGET_TYPE TargetOf(const Tables::BuffData& buff) {
    return static_cast<BUFF_TARGET_TYPE>(buff.targetType);
}

inline bool IsPermanent(const Tables::BuffData& buff) {
    return DurationOf(buff) == BUFF_DURATIONTYPE::PERMANENT;
}

/// Periodic or timed: it shows on the holder's gauge until it expires.
inline bool RunsOut(const Tables::BuffData& buff) {
    return DurationOf(buff) == BUFF_DURATIONTYPE::TICK || DurationOf(buff) == BUFF_DURATIONTYPE::TIME;
}

inline bool IsDebuff(const Tables::BuffData& buff) {
    return TargetOf(buff) > BUFF_TARGET_TYPE::ALLY_ALL;
}

inline bool IsFlat(const Tables::BuffData& buff) {
    return buff.valueType == 0;
}

inline bool IsFraction(const Tables::BuffData& buff) {
    return buff.valueType == 1;
}

/// Whether `status` is the buff's one and only status effect.
inline bool IsOnly(const Tables::BuffData& buff, ITEM_OPTION status) {
    return buff.Buff_List.size() == 1 && buff.Buff_List.front() == ToInt(status);
}

inline SKILL_TYPE TypeOf(const Tables::Skill& skill) {
    return static_cast<SKILL_TYPE>(skill.SkillType);
}

/// An entry of a row's list of numbers; 0 where the list is too short.
template <class Number>
Number EntryOf(const std::vector<Number>& list, std::size_t index = 0) {
    return index < list.size() ? list[index] : Number{};
}

/// An entry of a skill's list of clips, effects or sounds; empty where the list is too short or says "0".
inline std::string_view NameAt(const std::vector<std::string>& names, std::size_t index = 0) {
    if (index >= names.size() || names[index] == "0") return {};
    return names[index];
}

}  // namespace vorlane
