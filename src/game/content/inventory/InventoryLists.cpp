// What the two grids list, and in which order.

#include <unordered_set>

#include "base/Format.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/InventoryRules.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/ImmortalPromote.h"
#include "game/content/smithy/SmithyBagListMemory.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CellData.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/ScrollView.h"

namespace vorlane {
namespace {

using BagFeedback::IsStandalone;

// PadToRows never leaves the etc grid shorter than this: six full rows, even for an empty list.
constexpr int kLeastEtcCells = 36;
constexpr int kLeastEquipmentCells = 30;
// The width of a row. PadToRows fills up to a multiple of it: 31 equipment cells grow to 36, while
// 4 grow to the least count of 30.
constexpr int kColumns = 6;
// Given with grade 0 for a jewel key that has no table row, so that the comparison still has a
// type and a grade to work on.
constexpr int kUnknownJewelType = 99;

/// Pads a list to whole rows of empty cells, and to at least `least` of them, so that a bag shows its room.
void PadToRows(RecyclingGrid& grid, int least) {
    while (grid.Count() < least || grid.Count() % kColumns != 0) grid.Add(std::make_shared<InvenCellData>());
}

template <class Record>
void AddRecord(RecyclingGrid& grid, std::shared_ptr<Record> record, INFOTYPE type) {
    // Each record gets a cell of its own, filled before the grid receives it.
    const auto cell = std::make_shared<InvenCellData>();
    cell->ValueChange(std::move(record), type);
    grid.Add(cell);
}

/// Refills the etc grid with one cell for each key.
class EtcFiller {
public:
    // Clearing here keeps the grid and `listed` in step. Both start empty, so a key is turned away
    // only if this same filler has already added it.
    explicit EtcFiller(RecyclingGrid& target) : grid(target) { grid.Clear(); }

    template <class Record>
    void Add(int key, const std::shared_ptr<Record>& record, INFOTYPE type) {
        // insert() reports whether the key was new, so the first record of a key wins and later
        // ones are dropped. Materials and pieces share one filler in SetConsumeItem: with key 12
        // in both lists, the material added first is the one shown.
        if (listed.insert(key).second) AddRecord(grid, record, type);
    }

    /// Pads the list to whole rows of empty cells, and draws it.
    void Finish() {
        PadToRows(grid, kLeastEtcCells);
        grid.Refresh();
    }

private:
    // A reference, so a filler must not outlive its grid. The listing methods keep theirs as a
    // local.
    RecyclingGrid& grid;
    std::unordered_set<int> listed;
};

// A strict order, as sorting needs: two stacks with the same key give false either way round. Type
// and grade decide through CompareJewel, and the lower key settles a tie.
bool JewelComesFirst(const std::shared_ptr<InvenJewel>& a, const std::shared_ptr<InvenJewel>& b) {
    const auto typeAndGrade = [](int key) {
        const Tables::Jewel* row = Tables::Jewel::Get(key);
        return row ? std::pair(row->JewelType, row->JewelGrade) : std::pair(kUnknownJewelType, 0);
    };
    const auto [typeA, gradeA] = typeAndGrade(a->JewelKey);
    const auto [typeB, gradeB] = typeAndGrade(b->JewelKey);
    const int order = SmithyBagListMemory::CompareJewel(typeA, gradeA, typeB, gradeB);
    // A negative order puts a first. At 0, keys 101 and 102 leave 101 in front.
    return order != 0 ? order < 0 : a->JewelKey < b->JewelKey;
}

/// Higher comes first. A stack without a row goes behind every grade and type.
std::array<int, 6> RankOf(const UIInventory::ItemPtr& item) {
    constexpr int kLast = std::numeric_limits<int>::min();
    const Tables::Item* row = UIInventory::ItemTbOf(item);
    // Arrays compare entry by entry, so a later entry counts only when all before it are equal: an
    // item worn in the first sense with grade 1 still beats an unworn one of grade 7. The type is
    // negated because higher comes first: types 1 and 3 become -1 and -3, which puts type 1 ahead.
    return {UIInventory::isEquiped(item),           UIInventory::isMercenaryEquiped(item, false),
            UIInventory::isPetEquiped(item, false), row ? row->ItemGrade : kLast,
            row ? -row->ItemType : kLast,           UIInventory::GetItemPower(item)};
}

// May give null, which ListCostumes takes as a costume to leave out.
std::shared_ptr<InvenCostume> KnownCostume(int key) {
    return FindRecord(AccountManager::Instance()->CostumeList, &InvenCostume::key, key);
}

}  // namespace

// Switches everything that belongs to one bag on and that of the other off; the contents of the
// grids are not touched. Each method that fills a bag calls this first.
void UIInventory::ShowBag(bool equipment) {
    InvenTitleTxt->SetTextKey(equipment ? "UI_INVENTORY_EQUIPMENT" : "UI_INVENTORY_BACKPACK");
    SetShown(sideTabObj, equipment);
    // The help is about equipment; the etc bag has none of its own.
    SetShown(equipHelpBtn, equipment);
    SetShown(EquipInvenGrid, equipment);
    SetShown(EquipTopToggleObj, equipment);
    SetShown(EtcInvenGrid, !equipment);
    SetShown(EtcTopToggleObj, !equipment);
    // Follows the visible grid, so that code using scrollView acts on the list the player sees.
    scrollView = (equipment ? EquipInvenGrid : EtcInvenGrid)->View();

    const bool offersActions = equipment && IsStandalone();
    SetShown(AllSellBtnObj, offersActions);
    SetShown(AllDisassemblyBtnObj, offersActions);
    // Wings and costumes are not offered for combining, so their side tabs drop this button even
    // in the standalone bag.
    SetShown(CombiningBtn, offersActions && selectSideTab != kWingSide && selectSideTab != kCostumeSide);
}

// Movement is stopped before the offset is set, as a list still gliding could drift away from the
// top again. Both grids are reset, the hidden one too.
void UIInventory::ResetScroll() {
    for (const Ref<RecyclingGrid>& grid : {EquipInvenGrid, EtcInvenGrid}) {
        grid->View()->StopMoving();
        grid->View()->SetOffset(Vec2::Zero);
    }
}

// ---- The equipment bag ----

void UIInventory::SetInvenItem() {
    SmithyBagListMemory::SaveEtc();
    ShowBag(true);
    // Must follow ShowBag: for costumes and wings it hides the two bulk buttons that ShowBag has
    // just shown.
    RefreshAppearanceLine();
    // Starts from no offer. ListEquipment gives the final answer once it has seen which stacks are
    // listed.
    OfferCombining(false);
    OfferBulkRoad();

    EquipInvenGrid->Clear();
    // Costume records go in before equipment, so on the wing side the mounts are added ahead of
    // the wings.
    ListCostumes();
    ListEquipment();
    // Padding waits until both listers are done, otherwise empty cells would stand between the
    // records.
    PadToRows(*EquipInvenGrid, kLeastEquipmentCells);
    // Takes away the marks only; the selected records themselves stay set.
    SetOffSelectObj();
    EquipInvenGrid->Refresh();
    UpdateCombineBtnMode();
}

void UIInventory::ListCostumes() {
    // Mounts share the hero's wing side, and only in the standalone bag. On any other tab but the
    // costume side the method adds nothing.
    const bool listsMounts = selectSideTab == kWingSide && selectEquipTab == kHeroTab && IsStandalone();
    if (selectSideTab != kCostumeSide && !listsMounts) return;

    for (const Tables::CostumeItem& row : Tables::CostumeItem::data()) {
        const std::shared_ptr<InvenCostume> costume = KnownCostume(row.key);
        // Skips costumes the account has no record of, and wing parts, which do not belong in this
        // listing on either tab.
        if (!costume || row.Part == WingCostume::PART_WING) continue;

        // A mount is listed whether or not it is owned. On the costume side an unowned costume
        // appears only once its reveal has passed, while an owned one appears regardless.
        const bool listed = listsMounts ? row.Part == MountCostume::PART_MOUNT
                                        : costume->isGet || !CostumeRevealGate::BeforeReveal(row.key);
        if (listed) AddRecord(*EquipInvenGrid, costume, INFOTYPE::COSTUME);
    }
}

void UIInventory::ListEquipment() {
    const int type = SideTabItemType();
    const bool showsUnownedWings = selectSideTab == kWingSide && selectEquipTab == kHeroTab && IsStandalone();
    // In the enhancement screen's craft mode the list narrows to stacks that can be promoted.
    const bool onlyPromotable =
        BagFeedback::Host() == FULL_POPUP_TYPE::ENHANCEMENT && UIEnhancement::Instance->isCraftMode;

    bool anyCombinable = false;
    // Walking the table makes its order the order of the grid, whatever order the account's
    // ItemList is in.
    for (const Tables::Item& row : Tables::Item::data()) {
        // WearerTab is empty for a job it does not know, and an empty optional equals no tab
        // number, so such items are listed nowhere.
        if (row.ItemType != type || InventoryRules::WearerTab(row.Job) != selectEquipTab) continue;

        const ItemPtr stack = GetItem(row.key);
        if (stack && (!onlyPromotable || ImmortalPromote::IsPromotable(stack))) {
            AddRecord(*EquipInvenGrid, stack, INFOTYPE::ITEM);
            anyCombinable = anyCombinable || InventoryRules::IsCombinable(stack);
        } else if (showsUnownedWings && !CostumeRevealGate::HideWingItem(row.key)) {
            // A placeholder made for the grid alone and not entered in the account's list. Only
            // its key is filled in; the other fields keep their defaults.
            const auto unowned = std::make_shared<InvenItem>();
            unowned->ItemKey = row.key;
            AddRecord(*EquipInvenGrid, unowned, INFOTYPE::ITEM);
        }
    }
    // Decided by the stacks that were listed, so a combinable stack under another tab does not
    // turn the offer on. Placeholders do not count either.
    OfferCombining(anyCombinable);
}

void UIInventory::RefreshAppearanceLine() {
    const bool costumes = selectSideTab == kCostumeSide;
    const bool shown = (costumes || selectSideTab == kWingSide) && IsStandalone();
    SetShown(AppearanceLineTxt, shown);
    // Leaving here keeps the bulk buttons as ShowBag set them.
    if (!shown) return;

    SetShown(AllSellBtnObj, false);
    SetShown(AllDisassemblyBtnObj, false);

    const int worn = costumes ? AccountManager::Instance()->equippedCostume : WingCostume::EquippedForProfile();
    const int look = costumes ? Appearance::CostumeSlot() : Appearance::WingSlot();
    const std::string nothing = costumes ? UiText::Get("UI_Appearance_Default", "기본", "Default")
                                         : UiText::Get("UI_Appearance_None", "없음", "None");
    const std::string same = UiText::Get("UI_Appearance_Same", "장착과 같음", "Same as equipped");
    // A key of 0 or less means nothing is set. With worn 0 and look 12 on the costume side, the
    // first line reads Default and the second names costume 12; with worn 12 and look 0, the
    // second reads Same as equipped.
    AppearanceLineTxt->SetText(
        Format("[C6B4A2]{0}[-] {1}\n[C6B4A2]{2}[-] {3}", UiText::Get("UI_Appearance_EquipTag", "[장착]", "[Equipped]"),
               worn > 0 ? Appearance::NameOf(worn) : nothing, UiText::Get("UI_Appearance_LookTag", "[외형]", "[Look]"),
               look > 0 ? Appearance::NameOf(look) : same));
}

// ---- The other bag ----

void UIInventory::SetConsumeItem() {
    ShowBag(false);
    const AccountManager& account = *AccountManager::Instance();
    EtcFiller list(*EtcInvenGrid);
    for (const std::shared_ptr<InvenMaterial>& stack : account.MaterialList) {
        if (stack->Count >= 1) list.Add(stack->MaterialKey, stack, INFOTYPE::CONSUME);
    }
    for (const std::shared_ptr<InvenPiece>& stack : account.PieceList) {
        // A piece needs a table row as well as at least one copy. A stack at zero stays in the
        // account's list and merely goes unlisted.
        if (stack && stack->Count >= 1 && Tables::Piece::Get(stack->PieceKey)) {
            list.Add(stack->PieceKey, stack, INFOTYPE::PIECE);
        }
    }
    list.Finish();
}

void UIInventory::SetJewelItem() {
    ShowBag(false);
    // A copy of the list, so sorting for display leaves the account's own order alone. The records
    // behind the pointers are shared, not copied.
    RecordList<InvenJewel> sorted = AccountManager::Instance()->JewelList;
    std::ranges::stable_sort(sorted, JewelComesFirst);

    EtcFiller list(*EtcInvenGrid);
    for (const std::shared_ptr<InvenJewel>& stack : sorted) {
        // Count is tested before Add, so an empty stack does not use up its key: a later stack of
        // the same key can still be listed.
        if (stack->Count >= 1) list.Add(stack->JewelKey, stack, INFOTYPE::ETC);
    }
    list.Finish();
}

void UIInventory::SetUseItem() {
    ShowBag(false);
    EtcFiller list(*EtcInvenGrid);
    for (const std::shared_ptr<InvenUseItem>& stack : AccountManager::Instance()->UseItemList) {
        list.Add(stack->UseItemKey, stack, INFOTYPE::USEITEM);
    }
    list.Finish();
    RefreshOpenAllBoxesBtn(selectEtcTab);
}

// Can be called at any time: without an open inventory, or with another tab showing, it does
// nothing. Only the material and jewel tabs are refilled from here.
void UIInventory::RefreshEtcIfOpen(int etcTab) {
    if (!Instance || !Instance->ShowsEtcTab(etcTab)) return;
    if (etcTab == kMaterialTab) Instance->SetConsumeItem();
    if (etcTab == kJewelTab) Instance->SetJewelItem();
}

// ---- The account's lists ----

void UIInventory::SortItemList() {
    // A rank walks every enhancement level and companion, so each is worked out once.
    RecordList<InvenItem>& items = AccountManager::Instance()->ItemList;
    using Ranked = std::pair<std::array<int, 6>, ItemPtr>;
    std::vector<Ranked> ranked;
    ranked.reserve(items.size());
    // Each entry holds the item's pointer beside its rank, so the account's list can be
    // overwritten afterwards without losing a record.
    for (const ItemPtr& item : items) ranked.emplace_back(RankOf(item), item);

    // Only the rank is compared, never the pointer, and items of equal rank keep their present
    // order.
    std::ranges::stable_sort(ranked, std::greater{}, &Ranked::first);
    // Writes back over the same elements. There are exactly as many ranked entries as items, so
    // the list needs no resizing.
    std::ranges::transform(ranked, items.begin(), &Ranked::second);
}

void UIInventory::SortMaterialList() {
    // With no account yet there is nothing to sort.
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;

    // Highest key first. A material without a table row counts as the smallest int and so ends up
    // behind all the others.
    std::ranges::stable_sort(account->MaterialList, std::greater{}, [](const std::shared_ptr<InvenMaterial>& stack) {
        return Tables::Material::Get(stack->MaterialKey) ? stack->MaterialKey : std::numeric_limits<int>::min();
    });
}

}  // namespace vorlane
