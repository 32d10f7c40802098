#pragma once

// Every row class. Headers forward-declare the rows they name; source files may include this.

#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/HudTables.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/TextTables.h"
#include "game/foundation/tables/UnitTables.h"
