/*
 * Keeps the callbacks that features register for entries by key, runs the matching ones when an
 * entry is reported as built, and finds rows of the entry table by place or by window. A callback
 * has to be registered before its entry is built, since registering does not look back at entries
 * already finished.
 */
#include "game/ui/hud/HudEntries.h"

#include "game/foundation/tables/HudTables.h"
#include "game/ui/Windows.h"
#include "widgets/Button.h"

namespace vorlane {

std::vector<HudEntries::Hook>& HudEntries::Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}

void HudEntries::OnBuilt(std::string key, Finish finish) {
    Hooks().push_back({std::move(key), std::move(finish)});
}

void HudEntries::Clear() {
    Hooks().clear();
}

void HudEntries::Finished(const Tables::HudEntry& row, Ref<Button> entry) {
    for (const Hook& hook : Hooks()) {
        if (hook.key == row.key && entry) hook.finish(entry);
    }
}

std::vector<const Tables::HudEntry*> HudEntries::Of(std::string_view place) {
    std::vector<const Tables::HudEntry*> rows;
    for (const Tables::HudEntry& row : Tables::HudEntry::data()) {
        if (row.Place == place) rows.push_back(&row);
    }
    return rows;
}

const Tables::HudEntry* HudEntries::EntryOf(std::string_view windowClass) {
    for (const Tables::HudEntry& row : Tables::HudEntry::data()) {
        // An empty class name matches nothing, not even a row whose Window is empty.
        if (!windowClass.empty() && row.Window == windowClass) return &row;
    }
    return nullptr;
}

std::string HudEntries::LockOf(const Ref<UIPopup>& popup) {
    if (!popup) return {};
    if (const Tables::HudEntry* row = EntryOf(popup->ClassName()); row && !row->Lock.empty()) return row->Lock;
    const WindowTraits* traits = Windows::TraitsOf(popup);
    return traits ? traits->lock : std::string();
}

}  // namespace vorlane
