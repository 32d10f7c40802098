#pragma once

#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class RecyclingGrid;
class UIManufacturingJewel;
class UIRelicManufacturing;

namespace Tables {
struct ProductionItem;
}

/// Remembers, for each recipe list of the crafting screens, the row it was scrolled to and the recipe picked.
/// Held in memory from one start of the battle to the next.
class ManufactureTabMemory {
public:
    /// The slot of the relic list; the jewel panel's tabs 0 to 3 use their index.
    static constexpr int RELIC_SLOT = 100;

    static void Reset();
    /// A tab change made by the guide: nothing is restored in this frame.
    static void GuidedNow();

    static void SaveJewel(int tab, Ref<RecyclingGrid> list, int productionKey);
    static void SaveRelic(Ref<RecyclingGrid> list, const Tables::ProductionItem* recipe);
    static bool TryRestoreJewel(int tab, Ref<RecyclingGrid> list, Ref<UIManufacturingJewel> panel);
    static bool TryRestoreRelic(Ref<RecyclingGrid> list, Ref<UIRelicManufacturing> panel);
    /// Shows the selection mark on the visible cells of that recipe only.
    static void MarkSelected(Ref<RecyclingGrid> list, int productionKey);

    /// Where the recipe's record lies in the list; -1 when it is not there.
    static int Find(Ref<RecyclingGrid> list, int productionKey);
    static int RowOf(int slot);
    static int PickOf(int slot);

    /// The jewel panel accepts saves: false while it opens.
    static inline bool Ready = false;

private:
    static void Save(int slot, Ref<RecyclingGrid> list, int productionKey);
    static const Tables::ProductionItem* Restore(int slot, Ref<RecyclingGrid> list);

    static inline OrderedMap<int, int> _row;
    static inline OrderedMap<int, int> _pick;
    static inline int _guidedFrame = -1;
    static inline const bool kKept = RunState::Keep(Ready, _row, _pick, _guidedFrame);
};

}  // namespace vorlane
