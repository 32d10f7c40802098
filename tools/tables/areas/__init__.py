"""One module for each area of the game. `build(db)` adds the area's rows; later areas may read earlier ones' rows."""
from . import (boxes, collection, companions, costumes, crafting, dungeons, equipment, events, guide, hero, holdings,
               hud, monsters, shop, skills, stages, stones, summons, texts)

IN_BUILD_ORDER = (holdings, equipment, stones, boxes, hero, skills, companions, costumes, summons, crafting, monsters,
                  stages, dungeons, guide, hud, events, shop, collection, texts)
