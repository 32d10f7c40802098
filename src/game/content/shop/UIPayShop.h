#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/RunState.h"

#include "game/content/shop/BMSlotBase.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Grid;
class Label;
class ScrollView;
class TabStrip;
class Widget;

namespace Tables {
struct BM;
}

/// The paid shop: every product of the table sorted into side tabs, each tab a page of product cards, kept current
/// while the operators' configuration, timed offers and purchases change.
class UIPayShop : public UIPopup {
public:
    static inline Ref<UIPayShop> Instance;

    /// The side tabs; the value is the index into `SideTabOnList` and `GoodsObjList`.
    enum class SIDE_TAB { HOT = 0, PACKAGE, STEP_UP, DIA, NORMAL, MILEAGE, COSTUME, EVENT, SPEND, FREE, MAX };
    static constexpr int SIDE_TABS = 9;  ///< The tabs with a button and a page: all but FREE.
    static constexpr int PACKAGE_SUB_TABS = 7;
    static constexpr int STEP_UP_SUB_TABS = 2;
    static constexpr int COSTUME_SUB_TABS = 3;
    /// The summon odds of the companions that the shop's boxes hold.
    static constexpr std::array<int, 4> UniqueMerKeyList{104001, 104002, 104003, 104004};
    static constexpr std::array<int, 4> EpicMerKetList{105001, 105002, 105003, 105004};
    static constexpr std::array<int, 6> UniquePetKeyList{204001, 204002, 204003, 204004, 204005, 204006};
    static constexpr std::array<int, 6> EpicPetKetList{205001, 205002, 205003, 205004, 205005, 205006};

    /// Refreshes every product card of the current side tab.
    void UpdateSlot();

    /// When the shop exists, rebuilds its product lists from the tables and redraws the current tab if shown.
    static void RebuildListsIfPresent();

    /// Sorts the product rows into the tab lists; destroys the cards and redraws the open tab when a list changed.
    void BuildTableLists();
    /// Selects a side tab, with its sound, and fills its page.
    void SetSideTabOn(SIDE_TAB tab);
    /// Used by the spend event's HUD button after it opened the shop: selects the spend tab when an event shows.
    void OpenSpendTab();
    /// Shows the spend tab's button exactly while a spend event is visible.
    void ApplySpendTabVisibility();
    /// Stacks the shown side tabs; nine or more share the height of eight.
    void FitSideTabs();

    // The side tabs, by name, as the rest of the game opens them.
    void OnClickHotTab();
    void OnClickPackageTab();
    void OnClickStepUpTab();
    void OnClickDiaTab();
    void OnClickFreeTab();
    void OnClickMileageTab();
    void OnClickCostumeTab();
    void OnClickEventTab();
    void OnClickSpendTab();
    /// Selects the step-up sub-tab whose marker bears that name.
    void OnClickStepUpGoodsTab(const std::string& name);

    void OnClickPackageGoodsTab1();
    void OnClickPackageGoodsTab2();
    void OnClickPackageGoodsTab3();
    void OnClickPackageGoodsTab4();
    void OnClickPackageGoodsTab5();
    void OnClickPackageGoodsTab6();
    void OnClickPackageGoodsTab7();
    void OnClickStepUpGoodsTab1();
    void OnClickStepUpGoodsTab2();
    /// The costume sub-tab is the button's index among its siblings.
    void OnClickCostumeGoodsTab(Ref<Node> button);
    /// Shows the monthly page again.
    void OnClickEventSecondTab(Ref<Node> button);
    void OnClickFreeGoodsTab1();
    void OnClickClaimAllAdv();
    void OnClickOpenPercentage();
    void OnClickClosePercentage();
    void OnClickRefundGuide();
    void OnClickViewChanceUrl();
    void OnClickRestorePurchase();

    void PopupOpen() override;
    void PopupClose() override;
    void OnTouchBack() override;
    bool StepBack() override;

    // ---- New packages ----

    /// The preference that holds the keys of the packages that the player has seen, joined by ",".
    static constexpr const char* SEEN_PKG_KEY = "SHOP_SEEN_PKG_KEYS";
    /// The highest package key that a device which never stored the set counts as seen.
    static constexpr int SEEN_PKG_SEED_MAX = 800919;

    /// The keys of the packages seen, loaded on first use and again once the preferences were replaced.
    static std::set<int>& SeenPkg();
    /// Adds the keys to the seen set, and stores it when any was new. Gives whether one was.
    static bool MarkSeen(const std::vector<int>& keys);
    /// Whether a package that the player has not seen is on sale: the HUD's shop button shows its badge while so.
    static bool HasUnseenPackage();
    /// A hidden badge on a button, in the corner of its first widget; null without a parent.
    static Ref<Node> CreateNotiBadge(Ref<Node> parent, const std::string& name);
    /// Builds the badges of the package tab and its sub-tabs, and shows those that are due.
    void InitPackageNoti();
    /// Shows the package tab's badge while a listed package is unseen, and each sub-tab's while it holds one.
    void RefreshPackageNoti();
    /// Counts the packages of that sub-tab as seen, and refreshes the badges, the HUD's too.
    void MarkPackageTabSeen(int subTab);

    // ---- What the scene holds ----

    std::vector<Ref<Node>> SideTabOnList;  ///< Each tab's "selected" mark; its parent is the tab's button.
    std::vector<Ref<Node>> GoodsObjList;   ///< Each tab's page.
    Ref<Grid> HotGoodsGrid, DiaGoodsGrid, FreeGoodsGrid, MileageGoodsGrid;
    Ref<ScrollView> HotGoodsScrollView, DiaGoodsScrollView, FreeGoodsScrollView, MileageGoodsScrollView;
    std::vector<Ref<Node>> PackageTabOnList, StepUpTabOnList, CostumeTabOnList;
    std::vector<Ref<Grid>> PackageGoodsGridList, StepUpGoodsGridList, CostumeGoodsGridList;
    Ref<ScrollView> PackageScrollView, StepUpGoodsScrollView, CostumeScrollView;
    Ref<Label> ClaimAllAdvLabel, refundLabel, refundLabeliOS, restoreLabel;
    Ref<Node> PercentagePanel;
    Ref<Label> UniqueMer, EpicMer, UniquePet, EpicPet;
    std::vector<Ref<Label>> UniqueMerNameList, UniqueMerPercentage, EpicMerNameList, EpicMerPercentage;
    std::vector<Ref<Label>> UniquePetNameList, UniquePetPercentage, EpicPetNameList, EpicPetPercentage;
    /// The monthly tab's page holds these, as Init expects them.
    Ref<Node> EventTopTab, EventLine, EventScroll, EventSeasonGrid, EventPayGrid;

    // ---- Product lists, rebuilt by BuildTableLists; the rows live as long as the process ----

    std::vector<Tables::BM*> HotBMTableList, PackageBMTableList, StepUpBMTableList, DiaBMTableList, NormalTableList,
        MileageTableList, CostumeTableList, EventTableList;

    // ---- The cards made so far ----

    std::vector<Ref<BMSlotBase>> HotBMSlotList, PackageBMSlotList, StepUpBMSlotList, CostumeBMSlotList, EventBMSlotList,
        DiaBMSlotList, NormalBMSlotList, MileageBMSlotList;

    SIDE_TAB currentActiveTab = SIDE_TAB::HOT;

    /// The spend tab's page, where the spend reward panel hangs.
    Ref<Node> SpendPage() const;
    /// The product list that a side tab shows; null for the spend tab.
    std::vector<Tables::BM*>* TableListOf(SIDE_TAB tab);
    /// The products of one sub-tab of the package, step-up or costume tab.
    std::vector<Tables::BM*> SubTabProducts(SIDE_TAB tab, int subTab);
    /// Which sub-tab of the package, step-up or costume tab is shown; -1 for none or another tab.
    int ShownSubTab(SIDE_TAB tab) const;
    /// The sub-tab that selecting the tab shows.
    int InitialSubTab(SIDE_TAB tab);

    /// Whether product 800206 replaces 800203, which is sold only until its first purchase.
    static constexpr int MONTHLY_FIRST = 800203;
    static constexpr int MONTHLY_AFTER_FIRST = 800206;

    std::string _lastListSig;  ///< Empty until the first build.
    float _sideTabCellH = -1;  ///< The side tabs' height as laid out; -1 until read.

private:
    /// A list of cards and how it is laid out in each orientation.
    struct CardList {
        Ref<ScrollView> view;
        std::vector<Ref<Grid>> grids;
        Vec2 cell;
        bool underStrip = false;    ///< Below a strip of sub-tabs, or the claim-all button.
        bool rowsWhenWide = false;  ///< Scrolls sideways in landscape.
    };

    void BuildLayout() override;  // UIPayShopLayout.cpp
    void BuildPercentagePanel();  // UIPayShopLayout.cpp
    /// Lays the tabs, pages, lists and the odds out for the screen's shape, when it has changed.
    void Arrange(bool force = false);  // UIPayShopLayout.cpp
    /// Puts the shown sub-tabs of a strip side by side from its left.
    void PackSubTabs();  // UIPayShopLayout.cpp
    void OnOpenFrame() override;
    void OnCreate() override;
    void OnDestroy() override;

    /// Shows the hot tab's button exactly while the hot list has a product.
    void ApplyHotTabVisibility();
    void FillFlatTab(SIDE_TAB tab);
    void FillSubTab(SIDE_TAB tab, int subTab, bool withSound = true);
    /// Fills the page of a tab, as selecting it does, without its first sound.
    void ShowTab(SIDE_TAB tab);
    void RedrawCurrentTab();
    void DestroyAllCells();
    void FillPercentagePanel();
    Ref<BMSlotBase> MakeCell(Ref<Grid> grid, BMSlotType type, const Tables::BM& row, const char* missingLog);

    std::array<HandlerId, 5> _handlers{};
    std::vector<CardList> _cardLists;
    std::vector<Ref<TabStrip>> _subTabStrips;
    std::vector<Ref<Node>> _oddsColumns;
    Ref<Node> _oddsWindow, _oddsAbout, _oddsOnline, _footer, _claimAll, _pages;
    Vec2 _arrangedFor;
    Ref<Node> _sideTabNoti;
    std::map<int, Ref<Node>> _subTabNoti;
    Ref<TabStrip> _sideTabs;

    static void StoreSeenPkg();

    static inline std::optional<std::set<int>> _seenPkg;
    static inline int _seenPkgGeneration = 0;
    static inline const bool kKept = RunState::Keep(_seenPkg, _seenPkgGeneration);
};

}  // namespace vorlane
