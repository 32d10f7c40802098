#pragma once

#include <array>
#include <map>
#include <memory>

#include "base/RunState.h"

namespace vorlane {

struct InvenItem;
class UIInventory;

/// Remembers where the player was in the smithy: the top tab, each top tab's side tab, each list's scrolled row and
/// each list's last picked item. All of it lasts from one start of the battle scene to the next.
class SmithyEquipTabMemory {
public:
    static void Reset();

    /// Clicks the bag's remembered tabs; outside the smithy, the hero's.
    static void Open();
    /// A smithy panel closes: keeps the rows of the bag's lists.
    static void SaveScroll();
    /// The bag opens: scrolls back to the remembered row.
    static void RestoreScroll();
    static void BeginTabSwitch();
    static void EndTabSwitch();
    static void BeforeSideClick();
    static void AfterSideClick();
    static void OnTabChanged(int index);
    static void OnSideTabChanged(int index);
    static void OnItemPicked(const std::shared_ptr<InvenItem>& item);
    /// The guide is choosing the tabs, so nothing is remembered or restored.
    static constinit inline bool GuidedTab = false;
    static inline const bool kKept = RunState::Keep(GuidedTab);

    /// Opens the smithy on one companion's tab, at its first side tab.
    static void Preselect(int tab);
    static void Remember(int tab, int side, int itemKey);
    /// The item remembered for the tabs, when it is still owned and still belongs there; else `fallback`.
    static std::shared_ptr<InvenItem> PickedFor(int topTab, int sideTab, const std::shared_ptr<InvenItem>& fallback);
    /// Whether an item of that key belongs in the list of those tabs.
    static bool Fits(int tab, int side, int itemKey);

    /// A smithy panel is the full-screen popup.
    static bool InSmithy();
    static int LastTab() { return State()._lastTab; }
    static int LastSide() { return SideOf(LastTab()); }
    static int SideOf(int tab);
    static int DefaultSideTab(int equipTab);

private:
    struct Memory {
        int _lastTab = 0;
        std::array<int, 3> _sideOf{0, 0, 4};
        std::map<int, int> _rowOf;
        bool _restoring = false;
        int _switchFrame = -1;
        std::map<int, int> _pick;
    };
    static Memory& State();

    static bool Switching();
    static bool Skipped();
    static void CaptureRow(const UIInventory& bag);
    static bool ReadRow(const UIInventory& bag, int& row);
    static void RestoreRow(UIInventory& bag, int tab, int side);
    static bool ClickSide(UIInventory& bag, int side);
};

}  // namespace vorlane
