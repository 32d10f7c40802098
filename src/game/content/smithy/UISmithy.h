#pragma once

#include <memory>
#include <string_view>

#include "engine/Routine.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

struct InvenItem;
struct InvenJewel;
class TabStrip;

/// Base of the smithy's five pages. Each has the bag beside it as its list of items, and they switch among
/// themselves in place.
class UISmithy : public UIPopup {
public:
    static constexpr std::string_view IMMORTAL_CRAFT_LOCK_KEY = "txt_LockImmortalCraft";

    /// Picks the page's item for the bag's tabs. Every page calls this first.
    virtual void Init(int topTab, int sideTab);

    /// The item being worked on, or null.
    std::shared_ptr<InvenItem> Target() const { return TargetInvenItem; }
    /// The record that stands for `item` now. A reload of the bag, which a reward of materials brings amid battle,
    /// replaces every stack with a new one of the same key; a companion's slot keeps its own copy. Null when the item
    /// is no longer owned.
    static std::shared_ptr<InvenItem> Current(const std::shared_ptr<InvenItem>& item);
    std::shared_ptr<InvenItem> TargetInvenItem;

    // The page switches.
    void OnClickEnchant();
    void OnClickEnhancement();
    void OnClickJewel();
    void OnClickGem();
    void OnClickRune();
    /// Opens the enhancement page in awakening.
    void OnClickAwakenShortcut();
    /// Opens the enhancement page at the immortal craft, where that is open and an item is ready for it.
    void OnClickImmortalCraft();

    /// Closes the other smithy pages and the jewel crafting.
    static void CloseOtherSmithy(Ref<UIPopup> keep);
    /// Opens `target` as soon as popups may open.
    Routine OpenInvenPopUP(Ref<UIPopup> target);
    /// Some item of the bag can be raised to its immortal form.
    static bool HasMythicS5();
    /// The first node at or under `root` whose name, trimmed, is `name`.
    static Ref<Node> FindDeepTrimSmithy(Ref<Node> root, std::string_view name);
    /// Upright, the page takes the screen's top under the frame's bar; this is where its foot lies, from the screen's
    /// centre, so that the bag beside it can take the room below.
    static float UprightPageBottom(float screenHeight);

    void SetupSmithyTabExtras();
    void RefreshAwakenTabLock();
    void SetupImmortalCraftTab();
    void RefreshImmortalCraftTab();
    void RefreshImmortalCraftLock();
    void SetupAwakenTabLock();
    void LockPageTabs();

    // Of the three pages with sockets.
    int SelectSocket = -1;
    /// Whether the selected socket holds that stone, or nothing.
    virtual bool isEquip(int jewelKey) const;
    virtual bool isEmpty() const;
    /// Taps the selected socket again, which ends its selection.
    virtual void LeaveSocketMode() {}

    /// A tab of the strip that every page shows, by its number in `kTabNames`.
    virtual void OnClickSmithyTab(int tab);
    static constexpr int kEnhanceTab = 0, kAwakenTab = 1, kCraftTab = 2, kEnchantTab = 3, kJewelTab = 4, kGemTab = 5,
                         kRuneTab = 6;

protected:
    void OnStart() override;
    void OnOpenLateFrame() override;
    /// The page's window beside the bag, with the strip of tabs, `selected` marked. Returns the window.
    Ref<Node> BuildPage(int selected);  // UISmithyLayout.cpp
    /// Beside the bag, or above it on an upright screen, for the screen's present size.
    void ArrangePage();  // UISmithyLayout.cpp
    /// Fits the tabs to their names and to the tabs that are shown.
    void FitSmithyTabs();
    /// Opens the bag on its equipment beside the page, and hides its shade.
    void OpenBagBeside();
    void CloseBagBeside();
    Ref<Node> page;
    /// The strip of the seven tabs along the top of `window`, with `selected` marked.
    void BuildSmithyTabs(Ref<Node> window, int selected, float y);  // UISmithyLayout.cpp
    /// Closes the page shown and opens `target` in its place. False when popups may not open now.
    static bool SwitchTo(Ref<UIPopup> target);
    /// Lays the lock of `key` over a tab of the strip, its padlock small in the tab's corner.
    void LockTab(Ref<Node> tab, std::string key);  // UISmithyLayout.cpp

    Ref<TabStrip> smithyTabs;
    int ownTab = 0;

private:
    Ref<Node> _craftTab;
    bool _craftTabHooked = false;
    Ref<Node> _awakenLock;
    bool _extrasSet = false;
    Vec2 arrangedFor;
};

}  // namespace vorlane
