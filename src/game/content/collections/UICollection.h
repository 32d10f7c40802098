#pragma once

#include <vector>

#include "base/OrderedMap.h"
#include "engine/Math.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class RecyclingGrid;

class Node;
struct CollectionData;

/// The base of every collection popup: the bar of collection tabs that each shows, the tests of whether something
/// waits in each kind of collection, and the badges built on them, on those tabs and on the main menu.
///
/// The tests read only the account and the tables, so the HUD and the automated mode ask them with no popup open.
class UICollection : public UIPopup {
public:
    /// Seconds between two evaluations of the main menu's badge that nothing forced.
    static constexpr float MAIN_NOTI_MIN_INTERVAL = 0.5f;
    /// The width of the bar of collection tabs down the popup's left side.
    static constexpr float TAB_BAR_WIDTH = 176;
    /// The memories and truths count only once this opens; nothing opens it yet.
    static inline bool MemoryTruthContentOpen = false;

    // ---- The tab bar; each closes what is open and opens another collection ----

    void OnClickKnowledgeTab();
    void OnClickEnhanceTab();
    void OnMemoryTab();
    /// Opens the enhancements, as the truths have no screen of their own.
    void OnClickTruthTab();
    void OnClickTitleTab();
    void OnClickRetantionOptionTab();
    void OnClickCollectionStatus();

    // ---- What waits ----

    static bool HasKnowledgeClaimable();
    static bool HasTitleClaimable();
    static bool HasStatusClaimable();
    static bool StatusClassClaimable(int cls,
                                     const OrderedMap<int, std::vector<std::shared_ptr<CollectionData>>>* ownDic,
                                     const std::vector<int>* statusList);
    static bool CombinationClaimable(int sortation,
                                     const OrderedMap<int, std::vector<std::shared_ptr<CollectionData>>>* ownDic);
    static bool HasMemoryClaimable();
    static bool HasTruthClaimable();
    /// A set of that tab, or of any with 0, can be unlocked or enhanced now.
    static bool HasEnhanceAvailable(int classification);
    static bool HasAnyCollectionClaimable();

    // ---- Badges ----

    /// Lights this popup's collection tabs from the tests, and then the main menu's badge.
    void ActiveCollectionTypeTabNotimg();
    void CheckCollectionNotiImage();
    /// Lights the main menu's collection badge; unforced calls come at most every MAIN_NOTI_MIN_INTERVAL.
    static void RefreshMainCollectionNoti(bool force);

    /// Closes the bonus's breakdown when it is up, and says so: the back key closes it before the popup.
    bool CloseBonusBreakdown();

    /// The badges of this popup's collection tabs, each a child of its tab.
    std::vector<Ref<Node>> notiImage;

protected:
    /// Builds the bar of collection tabs at the top of the popup, `selected` marked, with a badge on each.
    void BuildCollectionTabs(Ref<Node> parent, int selected);
    /// Stands the bar down the left side of a wide screen, or lays it along the top of an upright one.
    void ArrangeCollectionTabs(bool upright, float top, float width);
    /// Arranges the collection tabs for a `screen` of that size and returns the box left for the popup's own
    /// content: below the tab row when upright, beside the tab bar when wide.
    Rect ArrangeCollectionFrame(bool upright, Vec2 screen);
    /// Spreads a row of `tabCount` kind tabs, each `tabHeight` high, along the top of the content's box and fits the
    /// list of rows `rowHeight` high below them, above a foot of that height. Gives the list's box.
    static Rect ArrangeKindTabsAndList(const Rect& box, float foot, float tabHeight, int tabCount, Ref<Node> tabRow,
                                       Ref<Node> listBack, Ref<RecyclingGrid> list, float rowHeight);

    Ref<Node> collectionTabBar;
    /// The size that the tabs' words are built at, which they shrink from together.
    int collectionTabFont = 0;

private:
    template <class Target>
    void OpenCollection();
};

}  // namespace vorlane
