#pragma once

// Every shared enumeration.

#include "game/foundation/records/CombatEnums.h"
#include "game/foundation/records/GuideEnums.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/foundation/records/ProgressEnums.h"
#include "game/foundation/records/ScreenEnums.h"
