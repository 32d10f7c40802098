// The shop's product lists, its side tabs and pages, and what keeps them current.

#include "game/content/shop/UIPayShop.h"

#include <algorithm>
#include <ranges>

#include "base/DateTime.h"
#include "base/Format.h"
#include "engine/Errors.h"
#include "game/actions/NetworkManager.h"
#include "game/app/AppSettings.h"
#include "game/app/services/ProgressAnalytics.h"
#include "game/app/services/PurchaseAnalytics.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/crafting/MythicOpenConfig.h"
#include "game/content/events/UISpendRewardPanel.h"
#include "game/content/events/spend/SpendRewardRemote.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/shop/BMManager.h"
#include "game/content/shop/MonthlyShopTab.h"
#include "game/content/shop/ShopBlockConfig.h"
#include "game/content/shop/ShopLimitConfig.h"
#include "game/content/shop/ShopSaleConfig.h"
#include "game/content/shop/TimedOffers.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Application.h"
#include "platform/telemetry/Analytics.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {

namespace {

using SIDE_TAB = UIPayShop::SIDE_TAB;

constexpr float kPercentageFade = 0.1f;

int Index(SIDE_TAB tab) {
    return static_cast<int>(tab);
}

void PlayTabSound() {
    if (const Ref<SoundManager> sound = SoundManager::Existing()) sound->PlayEffect(SOUND_EFFECT::NO_34);
}

/// Both ends count; a row without a start date is always on sale, and one whose dates do not read never is.
bool OnSaleNow(const Tables::BM& row) {
    // This test has no exemption for the dev server; BuildTableLists makes that one before calling
    // it.
    if (row.Sales_Start_Date.empty()) return true;
    const Ref<AccountManager> account = AccountManager::Existing();
    const std::optional<DateTime> start = DateTime::Parse(row.Sales_Start_Date);
    const std::optional<DateTime> end = DateTime::Parse(row.Sales_End_Date);
    if (!account || !start || !end) return false;
    const DateTime now = account->ServerTime();
    return *start <= now && now <= *end;
}

// Reads one location entry, with 0 for a missing one. As side tabs that are filled by location
// start at 1, a row without a location lands in none of them.
int Location(const Tables::BM& row, std::size_t index) {
    return index < row.BM_SalesLocation_Tep.size() ? row.BM_SalesLocation_Tep[index] : 0;
}

// The last location entry is the place within a list: {1, 3, 20} sorts at 20.
int DisplayOrder(const Tables::BM* row) {
    return row->BM_SalesLocation_Tep.empty() ? 0 : row->BM_SalesLocation_Tep.back();
}

/// Packages of the fourth and fifth sub-tab go last, cheapest first.
bool SortsLast(const Tables::BM* row) {
    return row->BM_SalesLocation_Tep.size() >= 2 &&
           (row->BM_SalesLocation_Tep[1] == 4 || row->BM_SalesLocation_Tep[1] == 5);
}

// The partition is stable, so the other packages keep the display order they arrive in, and only
// the tail is sorted again.
void SortPackages(std::vector<Tables::BM*>& list) {
    std::ranges::stable_partition(list, [](const Tables::BM* row) { return !SortsLast(row); });
    const auto last = std::ranges::find_if(list, SortsLast);
    std::stable_sort(last, list.end(), [](const Tables::BM* a, const Tables::BM* b) {
        // Equal prices fall back to the key, which makes the order definite: key 12 at 9900, key
        // 30 at 4900 and key 8 at 4900 come out as 8, 30, 12.
        if (a->BM_Price != b->BM_Price) return a->BM_Price < b->BM_Price;
        return a->key < b->key;
    });
}

void Destroy(std::vector<Ref<BMSlotBase>>& cells) {
    for (const Ref<BMSlotBase>& cell : cells) {
        if (!cell) continue;
        // Switched off first, so the cell is out of view even if its node outlives the Destroy
        // call.
        cell->node->SetActive(false);
        cell->node->Destroy();
    }
    cells.clear();
}

/// A page's note that it has nothing on sale, shown exactly while so.
void ShowEmptyNote(const Ref<Node>& page, bool empty) {
    if (page) SetShown(page->Find("Empty"), empty);
}

bool HasChildren(const Ref<Grid>& grid) {
    return grid && grid->node->ChildCount() > 0;
}

}  // namespace

// Subscribes to the sources that can change the product lists, then builds the lists, the odds
// panel, the badges and the event tab, in that order: the badges read the package list.
void UIPayShop::OnCreate() {
    SetActiveChildObj(false);
    Errors::Guard("shop start", [] {
        ShopBlockConfig::EnsureSubscribed();
        PurchaseAnalytics::UpdatePayerTier();
        ProgressAnalytics::UpdateGuideBand();
        ShopLimitConfig::EnsureSubscribed();
    });

    const Ref<UIPayShop> self(this);
    // The callbacks test self before using it, since a source may report a change when the shop is
    // already gone.
    const auto rebuild = [self] {
        if (self) self->BuildTableLists();
    };
    // Each source has a fixed place in _handlers. The old handler is removed before the new one is
    // added, so running this again replaces the subscription instead of doubling it; OnDestroy
    // relies on the same numbering.
    ShopBlockConfig::Changed().Remove(_handlers[0]);
    _handlers[0] = ShopBlockConfig::Changed().Add(self, rebuild);
    MythicOpenConfig::Changed().Remove(_handlers[1]);
    _handlers[1] = MythicOpenConfig::Changed().Add(self, rebuild);
    ShopSaleConfig::Subscribe();
    ShopSaleConfig::Changed().Remove(_handlers[2]);
    _handlers[2] = ShopSaleConfig::Changed().Add(self, rebuild);
    TimedOffers::Changed().Remove(_handlers[3]);
    _handlers[3] = TimedOffers::Changed().Add(self, rebuild);
    SpendRewardRemote::Changed().Remove(_handlers[4]);
    // These rewards are no price-table rows, so a change affects only whether the tab is offered
    // and no list is rebuilt.
    _handlers[4] = SpendRewardRemote::Changed().Add(self, [self] {
        if (self) self->ApplySpendTabVisibility();
    });

    BuildTableLists();
    FillPercentagePanel();
    if (PercentagePanel) {
        // Brings the panel to zero alpha without a fade, so that the first opening has something
        // to fade up from.
        TweenAlpha::Begin(PercentagePanel, 0, 0);
        PercentagePanel->SetActive(false);
    }
    SortPackages(PackageBMTableList);
    InitPackageNoti();
    MonthlyShopTab::Init(self);
}

void UIPayShop::OnDestroy() {
    ShopBlockConfig::Changed().Remove(_handlers[0]);
    MythicOpenConfig::Changed().Remove(_handlers[1]);
    ShopSaleConfig::Changed().Remove(_handlers[2]);
    TimedOffers::Changed().Remove(_handlers[3]);
    SpendRewardRemote::Changed().Remove(_handlers[4]);
    // Cleared only if it still points here; a shop that has since taken its place keeps the entry.
    if (Instance == this) Instance = nullptr;
}

// Does nothing while no shop exists. BuildTableLists returns early when the lists come out
// unchanged, so the redraw here is what brings the cells of an open shop up to date in that case.
void UIPayShop::RebuildListsIfPresent() {
    const Ref<UIPayShop> shop = Instance;
    if (!shop) return;
    Errors::Guard("shop rebuild", [&] {
        shop->BuildTableLists();
        if (shop->IsOpen()) shop->RedrawCurrentTab();
    });
}

// Returns null for a tab without a product list, such as SPEND. FillFlatTab and SubTabProducts
// dereference the result untested, so they may be called only for tabs named here.
std::vector<Tables::BM*>* UIPayShop::TableListOf(SIDE_TAB tab) {
    switch (tab) {
        case SIDE_TAB::HOT: return &HotBMTableList;
        case SIDE_TAB::PACKAGE: return &PackageBMTableList;
        case SIDE_TAB::STEP_UP: return &StepUpBMTableList;
        case SIDE_TAB::DIA: return &DiaBMTableList;
        case SIDE_TAB::NORMAL: return &NormalTableList;
        case SIDE_TAB::MILEAGE: return &MileageTableList;
        case SIDE_TAB::COSTUME: return &CostumeTableList;
        case SIDE_TAB::EVENT: return &EventTableList;
        default: return nullptr;
    }
}

// Rebuilds every product list from the price table: rows on sale, sorted, filtered, then dealt out
// by location. Cells are thrown away only if the result differs from the last build, so calling
// this often is cheap for the display.
void UIPayShop::BuildTableLists() {
    // The position in this array is the side tab number in a row's first location entry, from 1
    // for packages to 7 for events, with 0 for the hot list. Reordering it would send products to
    // the wrong tabs.
    std::array<std::vector<Tables::BM*>*, 8> lists = {&HotBMTableList,   &PackageBMTableList, &StepUpBMTableList,
                                                      &DiaBMTableList,   &NormalTableList,    &MileageTableList,
                                                      &CostumeTableList, &EventTableList};
    for (std::vector<Tables::BM*>* list : lists) list->clear();

    const bool dev = NetworkManager::Instance()->ServerAdd == SERVER_ADDRESS::Dev;
    std::vector<Tables::BM*> rows;
    // The lists hold pointers into the table itself and own nothing, so they are good only while
    // the table's rows stay where they are.
    for (Tables::BM& row : Tables::BM::data())
        if (dev || OnSaleNow(row)) rows.push_back(&row);
    // Sorting before the rows are dealt out gives every list the display order at once; rows with
    // equal order keep their table order.
    std::ranges::stable_sort(rows, {}, DisplayOrder);

    const bool firstMonthlyBought = BMManager::BoughtCountOf(MONTHLY_FIRST) >= 1;
    std::erase_if(rows, [&](const Tables::BM* row) {
        // Until the block settings are loaded no row counts as blocked; the sale settings below
        // follow the same rule. The handlers added in OnCreate rebuild the lists when either
        // changes.
        if (ShopBlockConfig::Loaded && ShopBlockConfig::IsBlocked(row->key)) return true;
        if (MythicOpenConfig::IsHiddenBM(row)) return true;
        if (CostumeRevealGate::HideXmasBM(row->key) || CostumeRevealGate::HidePartyBM(row->key)) return true;
        if (ShopSaleConfig::Loaded && ShopSaleConfig::IsHidden(row->key)) return true;
        // Exactly one of the two monthly products is dropped: the follow-up before the first has
        // been bought, the first one afterwards.
        return row->key == (firstMonthlyBought ? MONTHLY_FIRST : MONTHLY_AFTER_FIRST);
    });

    for (Tables::BM* row : rows) {
        // The hot list is filled by its own flag and not by location, so a row can stand both
        // there and in its own tab.
        if (row->BM_Hot_Ad == 1) HotBMTableList.push_back(row);
        const int tab = Location(*row, 0);
        // The range keeps 0 and unknown numbers from being used as an index. A row at {3, 2, 15}
        // goes to lists[3], the DIA list.
        if (tab >= 1 && tab <= 7) lists[static_cast<std::size_t>(tab)]->push_back(row);
    }

    // Active timed offers lead the hot tab in their order; one already listed keeps its place.
    std::size_t leading = 0;
    // leading counts the rows put in front so far, which keeps the offers in order: with A, B
    // listed and offers X, B, Y active, the result is X, Y, A, B. The rows come straight from the
    // table, past the filters above.
    for (const TimedOffers::Offer& offer : TimedOffers::All()) {
        if (!TimedOffers::IsActive(&offer)) continue;
        Tables::BM* row = Tables::BM::Get(offer.bmKey);
        if (!row || std::ranges::find(HotBMTableList, row) != HotBMTableList.end()) continue;
        HotBMTableList.insert(HotBMTableList.begin() + static_cast<std::ptrdiff_t>(leading++), row);
    }

    SortPackages(PackageBMTableList);
    // Both tabs are brought up to date before the comparison below, because that may return early.
    ApplyHotTabVisibility();
    ApplySpendTabVisibility();

    // Joins all keys with a bar after each list: 5, 9 in the first, 12 in the second and nothing
    // in the third begin "5,9,|12,||". The bars make a product that moves to another tab count as
    // a change.
    std::string signature;
    for (const std::vector<Tables::BM*>* list : lists) {
        for (const Tables::BM* row : *list) signature += std::to_string(row->key) + ",";
        signature += "|";
    }
    if (signature == _lastListSig) return;
    // A finished signature holds at least eight bars, so an empty one can only mean the first
    // build. There are no old cells to remove then, and OnCreate sets up the badges itself
    // afterwards.
    const bool first = _lastListSig.empty();
    _lastListSig = std::move(signature);
    if (first) return;
    // The cells have to go before the redraw, because the fill methods refresh existing cells and
    // would not add or drop products.
    DestroyAllCells();
    RefreshPackageNoti();
    if (IsOpen()) RedrawCurrentTab();
}

void UIPayShop::DestroyAllCells() {
    for (std::vector<Ref<BMSlotBase>>* cells :
         {&HotBMSlotList, &PackageBMSlotList, &StepUpBMSlotList, &CostumeBMSlotList, &EventBMSlotList, &DiaBMSlotList,
          &NormalBMSlotList, &MileageBMSlotList})
        Destroy(*cells);
}

// The hot tab is offered only while it has products. The side tabs are fitted anew only when its
// state really changes.
void UIPayShop::ApplyHotTabVisibility() {
    if (SideTabOnList.empty() || !SideTabOnList[0]) return;
    const Ref<Node> button = SideTabOnList[0]->Parent();
    if (!button) return;
    const bool shown = !HotBMTableList.empty();
    if (button->ActiveSelf() == shown) return;
    button->SetActive(shown);
    FitSideTabs();
}

void UIPayShop::ApplySpendTabVisibility() {
    if (std::ssize(SideTabOnList) < SIDE_TABS || !SideTabOnList[Index(SIDE_TAB::SPEND)]) return;
    Errors::Guard("shop spend tab", [this] {
        const Ref<Node> button = SideTabOnList[Index(SIDE_TAB::SPEND)]->Parent();
        if (!button) return;
        const bool wasShown = button->ActiveSelf();
        // The tab is offered only where its panel is built.
        const bool shown = !SpendRewardRemote::Visible().empty() && UISpendRewardPanel::Available();
        button->SetActive(shown);
        FitSideTabs();
        // Someone looking at the tab as it disappears is moved to the packages. The wasShown test
        // limits this to the moment of hiding, so later calls with the tab already hidden do not
        // switch again.
        if (!shown && wasShown && currentActiveTab == SIDE_TAB::SPEND && IsOpen()) SetSideTabOn(SIDE_TAB::PACKAGE);
    });
}

void UIPayShop::SetSideTabOn(SIDE_TAB tab) {
    PlayTabSound();
    ShowTab(tab);
}

// Shows the tab's marker and page, hides all others, and then hands over to whatever fills that
// kind of page: a flat grid, a grid with sub-tabs, or a separate panel.
void UIPayShop::ShowTab(SIDE_TAB tab) {
    for (int i = 0; i < std::ssize(SideTabOnList); ++i) SetShown(SideTabOnList[i], i == Index(tab));
    for (int i = 0; i < std::ssize(GoodsObjList); ++i) SetShown(GoodsObjList[i], i == Index(tab));
    // Set before the page is filled, so that code reached from the filling, such as UpdateSlot,
    // already works on the new tab.
    currentActiveTab = tab;
    switch (tab) {
        case SIDE_TAB::HOT:
        case SIDE_TAB::DIA:
        case SIDE_TAB::NORMAL:
        case SIDE_TAB::MILEAGE: FillFlatTab(tab); break;
        case SIDE_TAB::PACKAGE:
        case SIDE_TAB::STEP_UP:
        case SIDE_TAB::COSTUME: FillSubTab(tab, InitialSubTab(tab)); break;
        case SIDE_TAB::EVENT: MonthlyShopTab::Show(Ref<UIPayShop>(this)); break;
        case SIDE_TAB::SPEND:
            if (std::ssize(GoodsObjList) > Index(SIDE_TAB::SPEND)) UISpendRewardPanel::OpenOn(SpendPage());
            break;
        default: break;
    }
}

Ref<Node> UIPayShop::SpendPage() const {
    return std::ssize(GoodsObjList) > Index(SIDE_TAB::SPEND) ? GoodsObjList[Index(SIDE_TAB::SPEND)] : nullptr;
}

// Makes one cell and returns null, with a log entry, if it cannot be created; callers skip such a
// product and go on. The cell gets its product before it is switched on, so it does not appear
// unfilled.
Ref<BMSlotBase> UIPayShop::MakeCell(Ref<Grid> grid, BMSlotType type, const Tables::BM& row, const char* missingLog) {
    const Ref<BMSlotBase> cell = BMSlotBase::Create(grid->node, type, "Slot" + std::to_string(row.key));
    if (!cell) {
        Debug::LogError(missingLog);
        return nullptr;
    }
    cell->SetBMSlotInfo(row.key);
    cell->node->SetActive(true);
    return cell;
}

// Fills a page that has a single grid. The switch picks the grid, scroll view, cell list and cell
// type, and the rest is shared; the cells are built on the first visit and refreshed on later
// ones.
void UIPayShop::FillFlatTab(SIDE_TAB tab) {
    PlayTabSound();
    struct Flat {
        Ref<Grid> grid;
        Ref<ScrollView> view;
        std::vector<Ref<BMSlotBase>>* cells;
        BMSlotType type;
        const char* missing;
    };
    Flat flat;
    switch (tab) {
        case SIDE_TAB::HOT:
            flat = {HotGoodsGrid, HotGoodsScrollView, &HotBMSlotList, BMSlotType::Width, "HotGoodsSlot is Null"};
            break;
        case SIDE_TAB::DIA:
            flat = {DiaGoodsGrid, DiaGoodsScrollView, &DiaBMSlotList, BMSlotType::Small, "NormalBMSlot is Null"};
            break;
        case SIDE_TAB::NORMAL:
            flat = {FreeGoodsGrid, FreeGoodsScrollView, &NormalBMSlotList, BMSlotType::Small, "FreeBMSlot is Null"};
            break;
        default:
            flat = {MileageGoodsGrid, MileageGoodsScrollView, &MileageBMSlotList, BMSlotType::Small,
                    "MileageBMSlot is Null"};
            break;
    }
    if (!flat.grid) return;
    // HOT and NORMAL go by their list of cells, DIA and MILEAGE by the grid's children, so for the
    // latter two any child in the grid counts as filled.
    const bool empty = tab == SIDE_TAB::HOT || tab == SIDE_TAB::NORMAL ? flat.cells->empty() : !HasChildren(flat.grid);
    if (empty) {
        flat.cells->clear();
        for (const Tables::BM* row : *TableListOf(tab))
            if (const Ref<BMSlotBase> cell = MakeCell(flat.grid, flat.type, *row, flat.missing))
                flat.cells->push_back(cell);
    } else {
        for (const Ref<BMSlotBase>& cell : std::vector(*flat.cells))
            if (cell && cell->BmTables) cell->SetBMSlotInfo(cell->BmTables->key);
    }
    flat.grid->Reposition();
    // Judged by the products and not by the cells, so a cell that failed to be made does not bring
    // up the note.
    ShowEmptyNote(GoodsObjList[static_cast<std::size_t>(Index(tab))], TableListOf(tab)->empty());
    // The hot tab alone keeps its scroll position when it is shown again.
    if (tab != SIDE_TAB::HOT && flat.view) flat.view->ResetPosition();
    if (tab == SIDE_TAB::NORMAL && ClaimAllAdvLabel)
        ClaimAllAdvLabel->SetText(UiManager::GetText("UI_Shop_ClaimAll_Btn"));
}

// Costume rows count their sub-tabs from 0, the others from 1. Sub-tab 2 therefore takes {1, 3,
// 20} in the packages, but {6, 2, 5} among the costumes.
std::vector<Tables::BM*> UIPayShop::SubTabProducts(SIDE_TAB tab, int subTab) {
    std::vector<Tables::BM*> products;
    const int wanted = tab == SIDE_TAB::COSTUME ? subTab : subTab + 1;
    // The size test matters for costumes: a missing second entry reads as 0 and would otherwise
    // pass for their first sub-tab.
    for (Tables::BM* row : *TableListOf(tab))
        if (Location(*row, 1) == wanted && row->BM_SalesLocation_Tep.size() >= 2) products.push_back(row);
    return products;
}

// Shows one sub-tab of the package, step-up or costume page. The package page's members are the
// default, and the other two tabs swap in their own.
void UIPayShop::FillSubTab(SIDE_TAB tab, int subTab, bool withSound) {
    if (withSound) PlayTabSound();
    std::vector<Ref<Node>>* markers = &PackageTabOnList;
    std::vector<Ref<Grid>>* grids = &PackageGoodsGridList;
    Ref<ScrollView> view = PackageScrollView;
    std::vector<Ref<BMSlotBase>>* cells = &PackageBMSlotList;
    const char* missing = "PackageGoodsSlot is Null";
    if (tab == SIDE_TAB::STEP_UP) {
        markers = &StepUpTabOnList, grids = &StepUpGoodsGridList, view = StepUpGoodsScrollView;
        cells = &StepUpBMSlotList, missing = "StepUP is Null";
    } else if (tab == SIDE_TAB::COSTUME) {
        markers = &CostumeTabOnList, grids = &CostumeGoodsGridList, view = CostumeScrollView;
        cells = &CostumeBMSlotList, missing = "Costume is Null";
    }
    // An index outside the grids leaves the page as it was.
    if (subTab < 0 || subTab >= std::ssize(*grids)) return;

    for (int i = 0; i < std::ssize(*grids); ++i) {
        SetShown((*grids)[i], i == subTab);
        // There may be fewer markers than grids; the grid is still switched, and only the button
        // is left out.
        if (i >= std::ssize(*markers) || !(*markers)[i]) continue;
        // The marker is the selected look; its button goes with the sub-tab's products.
        SetShown((*markers)[i], i == subTab);
        if (const Ref<Node> button = (*markers)[i]->Parent()) button->SetActive(!SubTabProducts(tab, i).empty());
    }
    // Runs after the loop, when it is settled which sub-tab buttons are visible.
    PackSubTabs();
    const Ref<Grid> grid = (*grids)[subTab];
    // Only the chosen grid is filled, the others on their first visit. One cell list serves all
    // sub-tabs of the page, so the refresh below covers every sub-tab opened so far and not just
    // this one.
    if (!HasChildren(grid)) {
        for (const Tables::BM* row : SubTabProducts(tab, subTab))
            if (const Ref<BMSlotBase> cell = MakeCell(grid, BMSlotType::Length, *row, missing)) cells->push_back(cell);
    } else {
        for (const Ref<BMSlotBase>& cell : std::vector(*cells))
            if (cell && cell->BmTables) cell->SetBMSlotInfo(cell->BmTables->key);
    }
    grid->Reposition();
    ShowEmptyNote(GoodsObjList[static_cast<std::size_t>(Index(tab))], !HasChildren(grid));
    if (view) view->ResetPosition();
    // Showing a package sub-tab is what counts as seeing its products, and this clears its badge,
    // also when the page is merely redrawn.
    if (tab == SIDE_TAB::PACKAGE) MarkPackageTabSeen(subTab);
}

int UIPayShop::InitialSubTab(SIDE_TAB tab) {
    // The step-up tab opens on its second sub-tab, the others on their first; one with nothing on sale gives way to
    // the first that has something.
    const int preferred = tab == SIDE_TAB::STEP_UP ? 1 : 0;
    if (!SubTabProducts(tab, preferred).empty()) return preferred;
    const int count = tab == SIDE_TAB::PACKAGE   ? PACKAGE_SUB_TABS
                      : tab == SIDE_TAB::STEP_UP ? STEP_UP_SUB_TABS
                                                 : COSTUME_SUB_TABS;
    for (int i = 0; i < count; ++i)
        if (!SubTabProducts(tab, i).empty()) return i;
    // With nothing on sale in any sub-tab the preferred one is opened all the same, and its page
    // shows the empty note.
    return preferred;
}

// Reads the selected sub-tab from which grid is switched on, as no separate record is kept. Gives
// -1 for a tab without sub-tabs or when no grid is on.
int UIPayShop::ShownSubTab(SIDE_TAB tab) const {
    const std::vector<Ref<Grid>>* grids = tab == SIDE_TAB::PACKAGE   ? &PackageGoodsGridList
                                          : tab == SIDE_TAB::STEP_UP ? &StepUpGoodsGridList
                                          : tab == SIDE_TAB::COSTUME ? &CostumeGoodsGridList
                                                                     : nullptr;
    if (!grids) return -1;
    for (int i = 0; i < std::ssize(*grids); ++i)
        if ((*grids)[i] && (*grids)[i]->node->ActiveSelf()) return i;
    return -1;
}

// Shows the current tab again after its cells were dropped or its data changed, keeping the
// sub-tab and scroll position. If the tab has nothing to offer any more, the packages take its
// place.
void UIPayShop::RedrawCurrentTab() {
    SIDE_TAB target = currentActiveTab;
    if (target == SIDE_TAB::SPEND && SpendRewardRemote::Visible().empty()) target = SIDE_TAB::PACKAGE;
    if (target == SIDE_TAB::HOT && HotBMTableList.empty()) target = SIDE_TAB::PACKAGE;

    int subTab = -1;
    Ref<ScrollView> view;
    Vec3 viewPosition;
    Vec2 offset;
    // The position is remembered only when the same tab comes back; after a switch view stays null
    // and the new page starts at its top. It must be read before ShowTab, which resets the
    // scrolling.
    if (target == currentActiveTab) {
        subTab = ShownSubTab(target);
        switch (target) {
            case SIDE_TAB::HOT: view = HotGoodsScrollView; break;
            case SIDE_TAB::PACKAGE: view = PackageScrollView; break;
            case SIDE_TAB::STEP_UP: view = StepUpGoodsScrollView; break;
            case SIDE_TAB::DIA: view = DiaGoodsScrollView; break;
            case SIDE_TAB::NORMAL: view = FreeGoodsScrollView; break;
            case SIDE_TAB::MILEAGE: view = MileageGoodsScrollView; break;
            case SIDE_TAB::COSTUME: view = CostumeScrollView; break;
            default: break;
        }
        if (view) {
            viewPosition = view->node->LocalPosition();
            offset = view->Offset();
        }
    }

    ShowTab(target);
    // ShowTab opens the initial sub-tab, so another one that was open has to be selected again,
    // this time without the sound.
    if (subTab >= 0 && subTab != InitialSubTab(target)) FillSubTab(target, subTab, false);
    if (view) {
        // Any leftover movement is stopped first so that it cannot carry the restored position
        // away. The clamp comes last, because the rebuilt list may be shorter than the remembered
        // offset.
        view->StopMoving();
        view->node->SetLocalPosition(viewPosition);
        view->SetOffset(offset);
        view->ClampToBounds();
    }
}

// Refreshes the cells of the open tab in place. It neither adds nor removes any; other tabs catch
// up when they are shown, as their fill methods refresh existing cells.
void UIPayShop::UpdateSlot() {
    std::vector<Ref<BMSlotBase>> cells;
    switch (currentActiveTab) {
        case SIDE_TAB::HOT: cells = HotBMSlotList; break;
        case SIDE_TAB::PACKAGE: cells = PackageBMSlotList; break;
        case SIDE_TAB::STEP_UP: cells = StepUpBMSlotList; break;
        case SIDE_TAB::COSTUME: cells = CostumeBMSlotList; break;
        case SIDE_TAB::EVENT: cells = EventBMSlotList; break;
        case SIDE_TAB::DIA: cells = DiaBMSlotList; break;
        case SIDE_TAB::NORMAL: cells = NormalBMSlotList; break;
        case SIDE_TAB::MILEAGE: cells = MileageBMSlotList; break;
        default: return;
    }
    // A refresh can re-enter the shop: the copy stays whole while it does.
    for (const Ref<BMSlotBase>& cell : cells)
        if (cell && cell->BmTables) cell->SetBMSlotInfo(cell->BmTables->key);
}

// Needs the full set of tabs and pages. The visibility is worked out first, because the button's
// state then decides whether the tab may be opened; if it is hidden, nothing happens.
void UIPayShop::OpenSpendTab() {
    if (std::ssize(SideTabOnList) < SIDE_TABS || std::ssize(GoodsObjList) < SIDE_TABS) return;
    ApplySpendTabVisibility();
    const Ref<Node> button = SideTabOnList[Index(SIDE_TAB::SPEND)]->Parent();
    if (button && button->ActiveSelf()) SetSideTabOn(SIDE_TAB::SPEND);
}

// ---- Side tabs and sub-tabs ----

void UIPayShop::OnClickHotTab() {
    SetSideTabOn(SIDE_TAB::HOT);
}
void UIPayShop::OnClickPackageTab() {
    SetSideTabOn(SIDE_TAB::PACKAGE);
}
void UIPayShop::OnClickStepUpTab() {
    SetSideTabOn(SIDE_TAB::STEP_UP);
}
void UIPayShop::OnClickDiaTab() {
    SetSideTabOn(SIDE_TAB::DIA);
}
void UIPayShop::OnClickFreeTab() {
    SetSideTabOn(SIDE_TAB::NORMAL);
}
void UIPayShop::OnClickMileageTab() {
    SetSideTabOn(SIDE_TAB::MILEAGE);
}
void UIPayShop::OnClickCostumeTab() {
    SetSideTabOn(SIDE_TAB::COSTUME);
}
void UIPayShop::OnClickEventTab() {
    SetSideTabOn(SIDE_TAB::EVENT);
}
void UIPayShop::OnClickSpendTab() {
    SetSideTabOn(SIDE_TAB::SPEND);
}

// Finds the sub-tab by its marker's node name, so those names must match what the buttons pass in;
// an unknown name does nothing.
void UIPayShop::OnClickStepUpGoodsTab(const std::string& name) {
    for (int i = 0; i < std::ssize(StepUpTabOnList); ++i)
        if (StepUpTabOnList[i] && StepUpTabOnList[i]->Name() == name) FillSubTab(SIDE_TAB::STEP_UP, i);
}

void UIPayShop::OnClickPackageGoodsTab1() {
    FillSubTab(SIDE_TAB::PACKAGE, 0);
}
void UIPayShop::OnClickPackageGoodsTab2() {
    FillSubTab(SIDE_TAB::PACKAGE, 1);
}
void UIPayShop::OnClickPackageGoodsTab3() {
    FillSubTab(SIDE_TAB::PACKAGE, 2);
}
void UIPayShop::OnClickPackageGoodsTab4() {
    FillSubTab(SIDE_TAB::PACKAGE, 3);
}
void UIPayShop::OnClickPackageGoodsTab5() {
    FillSubTab(SIDE_TAB::PACKAGE, 4);
}
void UIPayShop::OnClickPackageGoodsTab6() {
    FillSubTab(SIDE_TAB::PACKAGE, 5);
}
void UIPayShop::OnClickPackageGoodsTab7() {
    FillSubTab(SIDE_TAB::PACKAGE, 6);
}
void UIPayShop::OnClickStepUpGoodsTab1() {
    FillSubTab(SIDE_TAB::STEP_UP, 0);
}
void UIPayShop::OnClickStepUpGoodsTab2() {
    FillSubTab(SIDE_TAB::STEP_UP, 1);
}

void UIPayShop::OnClickCostumeGoodsTab(Ref<Node> button) {
    // The button's place among its siblings is taken as the sub-tab number, so the buttons must
    // stand in the order of the costume grids, with no other node before them.
    if (button) FillSubTab(SIDE_TAB::COSTUME, button->SiblingIndex());
}

void UIPayShop::OnClickEventSecondTab(Ref<Node> /*button*/) {
    MonthlyShopTab::Show(Ref<UIPayShop>(this));
}

void UIPayShop::OnClickFreeGoodsTab1() {
    FillFlatTab(SIDE_TAB::NORMAL);
}

void UIPayShop::OnClickClaimAllAdv() {
    const Ref<UIPayShop> self(this);
    // Handed over as a separate vector of read-only pointers, so rebuilding NormalTableList does
    // not alter the claim's own selection.
    std::vector<const Tables::BM*> products(NormalTableList.begin(), NormalTableList.end());
    BMManager::ClaimAllAdv(products, [self] {
        // Runs when the claim reports back; UpdateSlot then refreshes whichever tab is open at
        // that time, if the shop still exists.
        if (self) self->UpdateSlot();
    });
}

// ---- Odds, links and the store ----

void UIPayShop::FillPercentagePanel() {
    const auto title = [](const Ref<Label>& label, const char* grade, const char* kind) {
        if (label) label->SetText(Format("{0}({1})", UiManager::GetText(grade), UiManager::GetText(kind)));
    };
    title(UniqueMer, "UI_GRADE_TITLE_4", "UI_MERCENARY");
    title(UniquePet, "UI_GRADE_TITLE_4", "UI_PET");
    title(EpicMer, "UI_GRADE_TITLE_5", "UI_MERCENARY");
    title(EpicPet, "UI_GRADE_TITLE_5", "UI_PET");

    const auto fill = [](std::span<const int> keys, const std::vector<Ref<Label>>& names,
                         const std::vector<Ref<Label>>& percents, bool withJob) {
        // Every key in a group has the same chance: 8 keys give 12.5 percent each. An empty group
        // divides by a floating-point zero, but the loop then never uses the result.
        const double share = 100.0 / static_cast<double>(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Tables::Party* row = Tables::Party::Get(keys[i]);
            // A key without a table row leaves its labels untouched, yet it still counts in the
            // share.
            if (!row) continue;
            const std::string name = UiManager::GetText(row->Name);
            if (i < names.size() && names[i])
                names[i]->SetText(withJob ? Format("{0}({1})", name, UiManager::GetText(Format("Job_{0}", row->Job)))
                                          : Format("{0}", name));
            if (i < percents.size() && percents[i]) percents[i]->SetText(Utility::PercentText(share, "#,0.####"));
        }
    };
    // Only the two mercenary groups add the job to the name; pets show the name alone.
    fill(UniqueMerKeyList, UniqueMerNameList, UniqueMerPercentage, true);
    fill(EpicMerKetList, EpicMerNameList, EpicMerPercentage, true);
    fill(UniquePetKeyList, UniquePetNameList, UniquePetPercentage, false);
    fill(EpicPetKetList, EpicPetNameList, EpicPetPercentage, false);
}

void UIPayShop::OnClickOpenPercentage() {
    if (!PercentagePanel) return;
    PercentagePanel->SetActive(true);
    TweenAlpha::Begin(PercentagePanel, kPercentageFade, 1);
}

void UIPayShop::OnClickClosePercentage() {
    if (!PercentagePanel) return;
    // Besides hiding the panel this sets its alpha back to 0, so the next opening fades up again.
    TweenAlpha::Begin(PercentagePanel, 0, 0);
    PercentagePanel->SetActive(false);
}

// Closes the odds panel if it is open and reports whether it did; OnTouchBack closes the shop
// popup only on false, so the first press of back takes away the panel alone.
bool UIPayShop::StepBack() {
    if (!PercentagePanel || !PercentagePanel->ActiveSelf()) return false;
    OnClickClosePercentage();
    return true;
}

void UIPayShop::OnTouchBack() {
    if (!StepBack()) UIPopup::OnTouchBack();
}

void UIPayShop::OnClickRefundGuide() {
    Application::OpenUrl(AppSettings::Current().refundUrl);
}

void UIPayShop::OnClickViewChanceUrl() {
    Application::OpenUrl(AppSettings::Current().summonRatesUrl);
}

void UIPayShop::OnClickRestorePurchase() {
    // The store keeps no purchase that the game has not granted; what the player owns is applied again.
    BMManager::CheckBoughtPaidProduct();
    // Follows the check, so that the cells reflect what it has just applied.
    UpdateSlot();
    UISystem::Toast("UI_IAP_Restore_Done");
}

// ---- Opening ----

void UIPayShop::PopupOpen() {
    // The others first: a full-screen one resets the type as it closes.
    UiManager::Instance->CloseAllPopup();
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::PAY_SHOP;
    SetActiveChildObj(true);
    Arrange(true);
    if (PercentagePanel) PercentagePanel->SetActive(false);
    if (UIFullPopup::Instance) UIFullPopup::Instance->SetGoodsInfo();
    // Sale periods may have begun or ended since the last build, and the choice of the opening tab
    // on the next line depends on whether the hot list is empty.
    BuildTableLists();
    SetSideTabOn(HotBMTableList.empty() ? SIDE_TAB::PACKAGE : SIDE_TAB::HOT);
    if (const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance)
        guide->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::OPEN_POPUP, 5, 1);
    BMManager::SetRefundGuide(refundLabel);
    if (refundLabeliOS) BMManager::SetRefundGuide(refundLabeliOS);
    if (restoreLabel) restoreLabel->SetText(UiManager::GetText("UI_IAP_Restore_Label"));
    Analytics::LogEvent("ShopOpen", Json::Object({}));
}

// Only hides the shop: lists, cells and subscriptions stay, so a later opening can reuse them.
void UIPayShop::PopupClose() {
    UiManager::Instance->PopupType = FULL_POPUP_TYPE::NONE;
    SetActiveChildObj(false);
}

}  // namespace vorlane
