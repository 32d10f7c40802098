/*
 * Keeps the scroll row and the picked recipe of each crafting list in static maps and puts them
 * back when the list is shown again. The public save calls check or convert their input and end in
 * Save, which reads the list's view and records. The public restore calls go through Restore,
 * which scrolls the list and returns the recipe; the caller then shows it on its panel and redraws
 * the selection mark. A pick counts only while the list still has a record for it. Save and
 * Restore swallow standard exceptions, so a failure here does not stop a panel from opening.
 */
#include "game/content/crafting/ManufactureTabMemory.h"

#include <cmath>
#include <exception>
#include <limits>

#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/content/crafting/ManufacturingSlot.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/crafting/UIRelicManufacturing.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/ui/SetShown.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"

namespace vorlane {

void ManufactureTabMemory::Reset() {
    _row.clear();
    _pick.clear();
    Ready = false;
    _guidedFrame = -1;
}

// Only the frame number is stored. Restore compares it with the current frame, so the block ends
// by itself in the next one.
void ManufactureTabMemory::GuidedNow() {
    _guidedFrame = Time::FrameCount();
}

// An unknown slot gives 0, the top row, and adds no entry.
int ManufactureTabMemory::RowOf(int slot) {
    const int* row = _row.Find(slot);
    return row ? *row : 0;
}

int ManufactureTabMemory::PickOf(int slot) {
    const int* pick = _pick.Find(slot);
    return pick ? *pick : 0;
}

int ManufactureTabMemory::Find(Ref<RecyclingGrid> list, int productionKey) {
    if (!list) return -1;
    const auto& records = list->Records();
    for (int index = 0; index < std::ssize(records); ++index) {
        const auto cell = std::dynamic_pointer_cast<ManufacturingCellData>(records[index]);
        // Reforge rows carry jewel or icon keys in the same Key field, so they must be skipped or
        // one could match a recipe key by chance.
        if (cell && !cell->IsReforge && cell->Key == productionKey) return index;
    }
    return -1;
}

void ManufactureTabMemory::Save(int slot, Ref<RecyclingGrid> list, int productionKey) {
    try {
        // A hidden list keeps what was stored before. The height test also keeps the division
        // below away from zero.
        if (!list || !list->node->ActiveInHierarchy() || list->CellSize().y < 1) return;
        const Ref<ScrollView> view = list->View();
        if (!view) return;

        // The offset becomes whole rows, with halves going to the even number: an offset of 250
        // over cells 100 high is 2.5 and gives row 2.
        const double rows = RoundHalfEven(static_cast<double>(view->Offset().y) / list->CellSize().y);
        // Tested before the cast, because converting an infinite, NaN or too large double to int
        // is undefined.
        const bool fits = std::isfinite(rows) && rows >= 0 && rows <= std::numeric_limits<int>::max();
        _row[slot] = fits ? static_cast<int>(rows) : 0;

        if (productionKey >= 1 && Find(list, productionKey) >= 0) {
            _pick[slot] = productionKey;
        } else {
            // A pick that is not in the list is forgotten, so an older one cannot return.
            _pick.erase(slot);
        }
    } catch (const std::exception&) {
        // A memory that cannot be written only costs the player the scroll position.
    }
}

void ManufactureTabMemory::SaveJewel(int tab, Ref<RecyclingGrid> list, int productionKey) {
    if (!Ready || tab < 0 || tab > 3) return;
    Save(tab, std::move(list), productionKey);
}

void ManufactureTabMemory::SaveRelic(Ref<RecyclingGrid> list, const Tables::ProductionItem* recipe) {
    // A null recipe becomes key 0: the row is still saved, but the pick is erased.
    Save(RELIC_SLOT, std::move(list), recipe ? recipe->key : 0);
}

const Tables::ProductionItem* ManufactureTabMemory::Restore(int slot, Ref<RecyclingGrid> list) {
    try {
        if (_guidedFrame == Time::FrameCount() || !list || !list->View()) return nullptr;
        const int* pick = _pick.Find(slot);
        // Without a pick nothing is scrolled either, even if a row is stored.
        if (!pick) return nullptr;
        if (Find(list, *pick) < 0) {
            _pick.erase(slot);
            return nullptr;
        }
        const Tables::ProductionItem* recipe = Tables::ProductionItem::Get(*pick);
        if (!recipe) return nullptr;

        if (const int row = RowOf(slot); row > 0) {
            const int columns = std::max(list->Columns(), 1);
            // Rounds the record count up to whole lines, then takes off the visible ones. With 23
            // records, 2 columns and 5 visible lines this is 12 - 5 = 7; a saved row 9 is then
            // capped at 8 and scrolls to index 16. A negative result means the list is shorter
            // than its view, so it is not scrolled.
            const int lastStart = (list->Count() + columns - 1) / columns - list->VisibleLines();
            if (lastStart >= 0) list->ScrollToIndex(columns * std::min(row, lastStart + 1));
        }
        return recipe;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool ManufactureTabMemory::TryRestoreJewel(int tab, Ref<RecyclingGrid> list, Ref<UIManufacturingJewel> panel) {
    if (!panel || tab < 0 || tab > 3) return false;
    const Tables::ProductionItem* recipe = Restore(tab, list);
    if (!recipe) return false;
    panel->SetManufacturingInfo(recipe);
    // Must be set before Refresh, because the redrawn cells compare their recipe with this key to
    // show the mark.
    panel->SelectJewelKey = recipe->key;
    list->Refresh();
    return true;
}

bool ManufactureTabMemory::TryRestoreRelic(Ref<RecyclingGrid> list, Ref<UIRelicManufacturing> panel) {
    if (!panel) return false;
    const Tables::ProductionItem* recipe = Restore(RELIC_SLOT, list);
    if (!recipe) return false;
    panel->SetManufacturingInfo(recipe);
    MarkSelected(list, recipe->key);
    return true;
}

void ManufactureTabMemory::MarkSelected(Ref<RecyclingGrid> list, int productionKey) {
    if (!list) return;
    for (const Ref<RecyclingCell>& cell : list->Cells()) {
        const Ref<ManufacturingSlot> slot = cell->node->Get<ManufacturingSlot>();
        if (!slot || !cell->node->ActiveSelf()) continue;
        // Cells without a recipe, such as reforge rows, have a null target and lose their mark.
        SetShown(slot->SelectObj, slot->target && slot->target->key == productionKey);
    }
}

}  // namespace vorlane
