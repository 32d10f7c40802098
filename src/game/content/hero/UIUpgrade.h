#pragma once

#include <string>
#include <vector>

#include "game/content/hero/GrowthSupport.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Grid;
class GrowthPointPanel;
class IconAmount;
class LvUpSlot;
class ScrollView;
class TabStrip;

namespace Tables {
struct GuideQuest;
struct StatReinforce;
}  // namespace Tables

/// The window in which goods buy permanent stat levels, and levels buy talents.
/// Its rows exist from the scene's start, since they light the HUD's red dot.
class UIUpgrade : public UIPopup {
public:
    enum Tab { kStatTab, kSkillTab, kGrowthTab };

    /// The preference that holds the step: 0 for one level, 1 for ten, 2 for a hundred.
    static constexpr const char* kStepKey = "UpgradeType";

    static inline Ref<UIUpgrade> Instance;

    /// The levels, or talent points, that one press buys.
    static int StepCount();

    void PopupOpen() override;
    /// Saves what was bought, and submits the team's power.
    void PopupClose() override;

    /// @param name that of an entry of `TopTabObj`.
    void OnClickTopTab(const std::string& name);
    void OnClickOne() { SetUpgradeCountBtnState(0); }
    void OnClickTen() { SetUpgradeCountBtnState(1); }
    void OnClickHundred() { SetUpgradeCountBtnState(2); }
    void SetUpgradeCountBtnState(int index);

    /// Refreshes the rows' buttons and all red dots.
    void CheckUpgradeAbleInChild();
    /// Fills every row anew at the chosen step, and checks which can be bought.
    void RefreshOpenUpgradeUi();
    /// Has the stat with that UPGRADE_TYPE saved when the window closes.
    void MarkChanged(int index);

    int CurrentTopTab = kStatTab;
    std::vector<Ref<LvUpSlot>> LevelUpSlotList;  ///< Of both grids.
    std::vector<int> upgradeList;                ///< The stats changed in this visit.
    Growth::SpendLog loginfoDic;                 ///< The goods spent in it.

    std::vector<Ref<Node>> TopTabObj;  ///< The tabs' "selected" marks; a mark's parent is its button.
    Ref<ScrollView> StatUpScroll, SkillUpScroll;
    Ref<Grid> StatUpGrid, SkillUpGrid;
    Ref<Node> StatUpNewObj, SkillUpNewObj, GrowthNewObj;
    Ref<GrowthPointPanel> GrowthPanel;
    std::vector<Ref<Button>> UpgradeCountBtnList;

private:
    /// Where the guide's finger stands.
    struct GuideFinger {
        int questKey = -1;
        int tab = -1;
        Ref<LvUpSlot> slot;
        Ref<Node> emphasised;
        Ref<Node> lastSlotArrow;
        bool scrolled = false;
        double nextSync = 0;  ///< In unscaled time.
    };

    void BuildLayout() override;  // UIUpgradeLayout.cpp
    /// The window's height on this screen: the design's lying, and nearly the screen's upright.
    static float WindowHeight();
    /// Gives the window, and its lists, the height of the screen; at once when the screen's shape has changed.
    void ArrangeForScreen();  // UIUpgradeLayout.cpp
    void OnStart() override;
    void OnOpenFrame() override;

    void BuildSlotsIfNeeded();
    /// One row for each upgrade of the two lists, in the order of their unlocking.
    void CreateSlots();
    /// Null for a row that is not shown.
    Ref<Grid> GridOf(const Tables::StatReinforce& row) const;
    /// Binds the rows, as they lie now, to the stats in their first order.
    void RefillRows();
    void CloseRivalPopups();
    void SelectTab(int tab) { OnClickTopTab(TopTabObj.at(tab)->Name()); }
    void SaveChangedStats();

    // UIUpgradeGuide.cpp
    Ref<LvUpSlot> RowOf(int statKey) const;
    void ScrollToQuestRow();
    void GuideFingerSync();
    void PointAtGuideSlot(int tab);
    static bool ScrollToGuideSlot(Ref<ScrollView> scrollView, Ref<Node> target);

    std::vector<const Tables::StatReinforce*> statReinforceList;  ///< By unlock level.
    Ref<TabStrip> tabs;
    Ref<IconAmount> balance;  ///< Of the goods in which the tab is priced.
    GuideFinger finger;
    float arrangedHeight = 0;
};

/// Keeps the open stats at the top of their list, the locked ones next and the finished ones last.
class UpgradeSlotOrder {
public:
    static void Apply(const UIUpgrade& window);
    static int Rank(const LvUpSlot& row);
};

}  // namespace vorlane
