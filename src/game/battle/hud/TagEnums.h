#pragma once

#include "base/Enum.h"

namespace vorlane {

/// What an overhead tag shows.
VORLANE_ENUM(TAG_TYPE, HP_GAUGE = 0, MP_GAUGE = 1, LEVEL = 2, NICKNAME = 3, COOLTIME_SKILL = 4, TITLE = 5);

/// What a floating number reports.
VORLANE_ENUM(HIT_TYPE, HIT = 0, DODGE = 1, MISS = 2, HEAL = 3, MAX = 4);

/// The element of a hit: PROPERTY_TYPE, and ATTACK for a normal attack.
VORLANE_ENUM(SKILLPROPERTILS, ATTACK = -1, NONE = 0, FIRE = 1, WATER = 2, EARTH = 3, WIND = 4, LIGHT = 5, DARK = 6);

}  // namespace vorlane
