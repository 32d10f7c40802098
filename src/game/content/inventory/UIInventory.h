#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "game/foundation/records/CombatEnums.h"
#include "game/foundation/records/ItemEnums.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

class Button;
class Grid;
class ItemSlot;
class Label;
class ObjectControl;
class Panel;
class PopupChoiceItemBox;
class RecyclingGrid;
class ScrollView;
class Sprite;
class UIItemPopup;
class UiString;
struct InvenCostume;
struct InvenItem;
struct InvenJewel;
struct InvenMaterial;
struct InvenPiece;
struct InvenUseItem;
struct MercenaryInfo;
struct PetInfo;
struct SkillInfo;
enum class OBJ_TYPE;

/// The bag, and the service through which the whole game looks up, adds, spends and wears owned things.
/// Everything works while the popup is closed. docs/inventory.md is the tour.
///
/// Each opening, and any reward of materials, reloads the account's lists as new records. The selection and the cells
/// keep the old ones, so an action looks its stack up again by key.
class UIInventory : public UIPopup {
public:
    using ItemPtr = std::shared_ptr<InvenItem>;
    using Lines = std::vector<std::string>;
    /// Amounts held, by a kind's prefix and an item key.
    using Snapshot = OrderedMap<std::string, std::int64_t>;

    // The values of `selectEquipTab`.
    static constexpr int kHeroTab = 0;
    static constexpr int kMercenaryTab = 1;
    static constexpr int kPetTab = 2;
    // Of `selectSideTab`: 0 to 5 show the ITEM_TYPE that is one higher.
    static constexpr int kRingSide = 4;
    static constexpr int kCostumeSide = 6;
    static constexpr int kWingSide = 7;
    static constexpr int kUnusedSide = 8;
    // Of `selectEtcTab`.
    static constexpr int kMaterialTab = 0;
    static constexpr int kJewelTab = 1;
    static constexpr int kUseItemTab = 2;

    /// The bag's window stands at the right of the screen, its centre this far right of the screen's. What opens the
    /// bag beside a window of its own keeps that window left of it.
    static constexpr float kWindowX = 360;
    static constexpr Vec2 kWindowSize{528, 688};

    static inline Ref<UIInventory> Instance;

    // ---- Owned things (InventoryServices.cpp) ----

    /// The account's stack of that key, even an empty one, or null.
    static ItemPtr GetItem(int itemKey);
    static std::shared_ptr<InvenMaterial> GetMaterial(int key);
    /// How many of the material the account holds; 0 without a stack.
    static int MaterialHeld(int key);
    /// Null for a null stack too.
    static const Tables::Item* ItemTbOf(const ItemPtr& item);
    void AddItem(const Tables::Item* row, int count);
    /// Adds to the account's stack of the entry's key. Without one, the entry becomes that stack.
    void AddItem(ItemPtr entry, int count);
    /// Makes a known costume owned.
    void AddCostume(std::shared_ptr<InvenCostume> entry);
    /// @param reason tells the usage events whether the spending counts.
    void UseMaterial(const Tables::Material* row, int count, const std::string& reason = {});
    void UseJewel(const Tables::Jewel* row, const std::string& reason, int count, std::function<void()> callback = {});

    // ---- Who wears what (InventoryWorn.cpp). Keys are compared, not records. ----

    /// By the hero.
    static bool isEquiped(const ItemPtr& item);
    static bool isEquipedCostume(const std::shared_ptr<InvenCostume>& costume);
    /// @param isWithoutJoin counts only the companions outside the party.
    static bool isMercenaryEquiped(const ItemPtr& item, bool isWithoutJoin);
    static bool isPetEquiped(const ItemPtr& item, bool isWithoutJoin);
    static bool IsWornByAnyone(const ItemPtr& item);

    // ---- Descriptions (ItemTexts.cpp). A slot gives one line: its effect, or that it is locked or empty. ----

    static Lines GetItemAbilityText(const ItemPtr& item);
    static Lines GetCostumeAbilityText(const std::shared_ptr<InvenCostume>& costume);
    static Lines GetItemOptionText(const ItemPtr& item);
    static Lines GetItemJewelText(const ItemPtr& item);
    static Lines GetItemRuneOptionText(const ItemPtr& item);
    static Lines GetItemGemOptionTxt(const ItemPtr& item);
    /// The grade's name in its colour.
    static std::string GetItemGradeText(const ItemPtr& item);
    /// @param kind an ITEM_ABILITY.
    static std::string GetItemStatTitle(int kind);
    /// "Attack : 1,200" in the abilities' colours; empty for a kind without a row.
    static std::string AbilityLine(int kind, double value);
    static float OptVal(const OrderedMap<BUFF_STAT, float>& values, BUFF_STAT stat);
    /// The number by which sorting and auto-equip rank equipment.
    static int GetItemPower(const ItemPtr& item);

    // ---- The popup and its tabs (UIInventory.cpp) ----

    void PopupOpen() override;
    void PopupClose() override;
    void ManagerClosePopup() override;
    void OnTouchBack() override;

    /// Choose the bag that the next opening shows, or switch to it if the popup is open.
    void OnClickEquipInven();
    void OnClickEtcInven();
    void OnClickEquipBagTab() { OnClickCharEquipTab(); }
    void OnClickMaterialBagTab() { OnClickConsumeTab(); }
    void OnClickCharEquipTab();
    void OnClickMercenaryEquipTab();
    void OnClickPetEquipTab();
    void OnClickSideTab(Ref<Node> toggleObj);
    void OnClickConsumeTab();
    void OnClickJewelTab();
    void OnClickUseItemTab();
    /// Marks a side tab and tells the smithy panel that is open. It does not redraw the list.
    void SetSideTabObj(int index);
    /// The ITEM_TYPE that the side tab lists; 99 when it lists none.
    int SideTabItemType() const;
    static Ref<Node> FindChildDeep(Ref<Node> top, std::string_view name);

    bool isEquipInven = false;  ///< The popup opens on the equipment bag.
    int selectEquipTab = kHeroTab;
    int topTab = kHeroTab;  ///< As last clicked.
    int selectSideTab = 0;  ///< The guide's data can make it -1.
    int selectEtcTab = kMaterialTab;
    bool isMissionOpen = false;  ///< The guide is choosing the tabs.

    Ref<Node> BackObj;  ///< The shade behind the popup.
    Ref<Label> InvenTitleTxt;
    Ref<Button> CloseBtn;
    /// The two bags' pages. The active one tells which bag is shown.
    Ref<Node> EquipTopToggleObj, EtcTopToggleObj;
    std::vector<Ref<Node>> EquipTabObjList, EtcTabObjList, SideTabOnObjList;  ///< The tabs' selection marks.
    std::vector<Ref<Node>> SideTabOffObjList, SideTabList;                    ///< Both hold the side tabs' buttons.
    std::vector<Ref<Label>> SideTabRingTxts;
    Ref<Grid> SideTabGrid;
    Ref<Node> sideTabObj;
    Ref<Button> equipHelpBtn;  ///< Help on equipment, beside the equipment bag's side tabs.
    Ref<Node> CharEquipNewIcon, MerEquipNewIcon, PetEquipNewIcon;
    Ref<Node> ConsumeNewIcon, JewelNewIcon, ItemBoxNewIcon;
    Ref<Node> bagTypObjs;                   ///< The switch between the bags, offered beside a smithy panel.
    std::vector<Ref<Node>> bagTypeToggles;  ///< Marks the equipment bag, and the other.
    Ref<Node> ChanceDetailBtn;

    // ---- The lists (InventoryLists.cpp) ----

    /// Each rebuilds one list, and makes its bag the one shown.
    void SetInvenItem();
    void SetConsumeItem();
    void SetJewelItem();
    void SetUseItem();
    /// Redraws the materials or the jewels, if they are on show.
    static void RefreshEtcIfOpen(int etcTab);
    /// Worn things first, then by grade, type and power.
    static void SortItemList();
    static void SortMaterialList();
    /// On the costume and wing tabs, tells what is worn and what is shown.
    void RefreshAppearanceLine();
    void ResetScroll();

    Ref<RecyclingGrid> EquipInvenGrid, EtcInvenGrid;
    Ref<ScrollView> scrollView;  ///< Of the list that is shown.
    Ref<Label> AppearanceLineTxt;

    // ---- The selection and the info panel (InventorySelection.cpp) ----

    void ItemClickAct(const Tables::Item* row, const std::string& transformName) override;
    void ItemClickAct(const Tables::Material*, const std::string& uid) override { SetClickItemInfo(uid); }
    void ItemClickAct(const Tables::Jewel*, const std::string& uid) override { SetClickItemInfo(uid); }
    void ItemClickAct(const Tables::UseItem*, const std::string& uid) override { SetClickItemInfo(uid); }
    void ItemClickAct(const Tables::Piece*, const std::string& uid) override { SetClickItemInfo(uid); }
    void ItemClickAct(const Tables::CostumeItem*, const std::string& uid) override { SetClickItemInfo(uid); }
    using UIPopup::ItemClickAct;
    /// Selects an entry of the list that is shown. @param uid a jewel's or use item's UID, else the key.
    void SetClickItemInfo(const std::string& uid);
    void OnClickCloseInfoPanel();
    /// Hides every cell's selection mark.
    void SetOffSelectObj();
    /// Whether the selected entry of that type has that key.
    bool SelectCheck(int key, INFOTYPE type) const;
    /// Lets the selected jewel's buttons follow the socket that was tapped.
    void JewelInfoSet(int selectIndex);
    /// Redraws the cells after that item has changed.
    void SetSelectItem(int itemKey);

    ItemPtr SelectItem;
    std::shared_ptr<InvenMaterial> SelectMaterial;
    std::shared_ptr<InvenJewel> SelectJewel;
    std::shared_ptr<InvenPiece> SelectPiece;
    std::shared_ptr<InvenUseItem> SelectUseItem;
    std::shared_ptr<InvenCostume> SelectCostume;
    // The bag never selects these three, but cells ask about them.
    std::shared_ptr<SkillInfo> SelectSkillInfo;
    std::shared_ptr<MercenaryInfo> SelectMerInfo;
    std::shared_ptr<PetInfo> SelectPetInfo;

    Ref<Panel> itemInfoPanel;  ///< Shown and hidden by its alpha.
    Ref<UIItemPopup> itemPopup;
    Ref<UIItemPopup> equipedItemPopup;  ///< What is worn in the same place.
    Ref<Sprite> EquipBtnImg;
    Ref<Label> EquipBtnTxt;
    std::vector<Ref<Node>> socketObjList;

    // ---- Putting on and taking off (InventoryEquipping.cpp, InventoryAutoEquip.cpp) ----

    /// Wears the selected thing, or takes it off; a selected stone goes to the socket panel that is open.
    void OnClickEquiped();
    /// @param slot -1 for all, which is for the hero and the companions in the party. @param key the companion's.
    void UnEquipItem(OBJ_TYPE unit, int slot, int key);
    /// Fills one slot of the hero or of the companion in the party, whatever the other slots hold.
    void EquipItem(OBJ_TYPE unit, int slot, int itemKey);
    void SetEquipCostume();
    void OnFinishEquipCostume();
    static void RemoveItemBuff(int itemKey, Ref<ObjectControl> actor);
    /// Puts the strongest equipment on the unit that the character panel shows.
    void OnClickAutoEquiped();

    // ---- Combining (InventoryCombining.cpp) ----

    void OnClickAllCombining();
    /// Combines the selected stack if it can be, and otherwise every stack listed.
    void CombiningEquipItem();
    /// -1 unless the selected stack can be combined alone.
    int GetSingleCombinableKey() const;
    void UpdateCombineBtnMode();

    bool isCombining = false;  ///< Meanwhile the equipment tabs and the close button refuse.
    Ref<Button> CombiningBtn;
    Ref<Node> CombiningEnableNoticeObj;

    // ---- Selling and disassembling in bulk (InventorySelling.cpp) ----

    /// The name of the button that opens the panel for disassembling.
    static constexpr const char* kDisassembleButton = "AlldisassemblyBtn";

    void OnClickOpenAllSellPanel(const std::string& buttonName);
    void OnClickCloseAllSellPanel();
    /// A toggle stands for its position among its siblings, from 1. Its tick is "Box/Check".
    void OnClickGradeForSell(Ref<Node> toggle);
    void OnClickItemTypeForSell(Ref<Node> toggle);
    void SelectSellItems();
    void OnClickSellAll();
    void OpenSellResult(std::int64_t gold);
    void OpenDisassemblyResult(const std::vector<ItemPtr>& items);
    void OnClickCloseDisassemblyResult();

    std::vector<int> SellGradeList, SellTypeList;  ///< In the order in which they were ticked.
    bool isDisassembly = false;
    Ref<Node> AllSellBtnObj, AllDisassemblyBtnObj;
    Ref<Panel> itemAllSellPanel;  ///< Shown and hidden by its alpha.
    Ref<Label> SellPanelTitleTxt, SellBtnTxt;
    Ref<Node> DisassemblyResultObj;
    Ref<Label> DisassemblyResultTitleTxt, DisassemblyResultTxt, DisassemblyResultSystemTxt;
    std::vector<Ref<Node>> DisassemblyResultItemList;  ///< The parent of each cell.
    std::vector<Ref<ItemSlot>> DisassemblyResultItemSlotList;
    Ref<Grid> DisassemblyResultGrid;

    // ---- Boxes (InventoryBoxes.cpp, InventoryBulkBoxes.cpp) ----

    void OnClickUseItemBox();
    /// Opens the whole selected stack.
    void OnClickAllUseItemBox();
    /// Opens every box that needs no choice.
    void OnClickOpenAllBoxes();
    void OnClickCloseChoiceItemBoxPanel();
    /// There is no page of box rates.
    void OnClickViewChanceUrl() {}
    /// Grants, shows and consumes `n` boxes or coupons, if that many are held. A choice box only shows its panel.
    void OpenItemBox(const Tables::UseItem* box, int n);
    /// Only consumes.
    void UseItemBox(const Tables::UseItem* box, int count);
    /// False for a box of jewels or materials whose grade is not released yet.
    static bool IsBoxGradeOpen(const Tables::UseItem* box);
    /// Whether the bag holds a box that can be opened now: of an open grade, a coupon not counted.
    static bool HoldsOpenableBox();
    /// The bag's badge shows while such a box is held, however often the bag was looked into since.
    static void RefreshBagBadge();
    void RefreshOpenAllBoxesBtn(int tab);

    static Snapshot InvenSnapshot();
    /// Empty for a key that no table has.
    static std::string RewardSnapKey(int key);
    /// Checks that opening everything took the boxes and paid for them. Gives the number of failures, which a
    /// development build also toasts.
    static int VerifyOpenAll(const Snapshot& before, const Snapshot& after, const std::vector<int>& openedKeys,
                             const std::vector<int>& openedCounts, int plannedKinds);

    bool isNetworking = false;  ///< Boxes are being consumed; no other opening may start.
    bool _openAllRunning = false;
    Ref<vorlane::PopupChoiceItemBox> PopupChoiceItemBox;

private:
    // UIInventoryLayout.cpp
    void BuildLayout() override;
    void BuildEquipmentPage(Ref<Node> window);
    void BuildSideTabs();
    void BuildEtcPage(Ref<Node> window);
    void BuildBagSwitch(Ref<Node> window);
    void BuildInfoPanel();
    void BuildSellPanel();
    void BuildResultPanel();
    /// Makes room for the full-screen frame, or for another popup that is open.
    void FitToCompany();
    /// Upright on a short screen, lays the detail and sell panels over the bag instead of above it.
    void FloatPanelsWhenShort();
    /// Beside a smithy's page: scaled to the frame's room lying, at full size under the page upright.
    void PlaceBesideSmithy();
    /// Gives the bag's window that height; its lists take what it gives up or gains.
    void FitBagHeight(float height);
    void PlaceInfoViews();

    // UIInventory.cpp
    void OnStart() override;
    void OnOpenFrame() override;
    void OnOpenLateFrame() override;
    void ShowReloadedBag();
    void ClickGuidedTab();
    Routine Init();
    void SwitchWearer(int tab, Ref<Node> badge);
    void BeginEtcTab(int tab, Ref<Node> badge);
    void SetEquipTabObj(int index);
    void SetEtcTabObj(int index);
    int SideTabIndexOf(Ref<Node> button, int siblingIndex) const;
    void SetSidTabOjbOnOff();
    static bool isHideCostumeTab();
    void MarkBag(int bag);
    void RefreshBagTypeToggle();

    // InventoryServices.cpp
    bool ShowsEquipment() const { return IsOpen() && EquipTopToggleObj && EquipTopToggleObj->ActiveSelf(); }
    bool ShowsEtcTab(int tab) const;
    void MarkNewEquipment(int job);

    // InventoryLists.cpp
    void ShowBag(bool equipment);
    void ListCostumes();
    void ListEquipment();

    // InventorySelection.cpp
    void SelectEquipment(int key);
    void SelectLook(int key);
    void SelectMaterialOrPiece(int key);
    void SelectStone(int uid);
    void SelectBox(int uid);
    void ClearSelection();
    void ShowInfoPanel(bool compares);

    // InventoryEquipping.cpp, InventoryAutoEquip.cpp
    bool HandStoneToSocketPanel();
    void ToggleOnHero(const Tables::Item& row, std::int64_t powerBefore);
    void ToggleOnMercenary(const Tables::Item& row, std::int64_t powerBefore);
    void ToggleOnPet(const Tables::Item& row, std::int64_t powerBefore);
    void FinishEquipping();
    void AutoEquipHero(std::int64_t powerBefore);
    void AutoEquipMercenary(std::int64_t powerBefore);
    void AutoEquipPet(std::int64_t powerBefore);
    void RefreshAfterAutoEquip();

    // InventoryCombining.cpp
    void OfferCombining(bool offered);
    Routine SetResultPopup(std::vector<ItemPtr> results);

    // InventorySelling.cpp
    void OfferBulkRoad();
    void PayForSold(const std::vector<ItemPtr>& sold);
    void PayForDisassembled(const std::vector<ItemPtr>& disassembled);
    void ShowResultCells(int count);

    // InventoryBoxes.cpp, InventoryBulkBoxes.cpp
    void OpenChoiceBox(const Tables::UseItem* box, int n);
    void RemoveBoxes(int key, int count);
    void GrantTutorialEquipment();
    Routine UseAllRoutine(const Tables::UseItem* box, int count);
    Routine OpenAllRoutine(std::vector<int> boxKeys);
    Routine WaitForConsumption(float mostSeconds);

    Ref<Node> bagWindow;
    Vec2 floatedFor;  ///< The screen's size that the panels were last laid over or beside the bag for.
    /// What FitBagHeight moves or resizes, with the place and height that each had in the window of full height.
    struct BagFitted {
        Ref<Node> node;
        float y;
        float height;
    };
    std::vector<BagFitted> bagFitted;
    float bagFittedHeight = kWindowSize.y;
    Ref<Node> _bagToggleEquip, _bagToggleEtc;
    Ref<Node> _openAllBoxesBtnTf;
    Ref<UiString> combineBtnLabel;
    RoutineHandle resultRoutine;
};

}  // namespace vorlane
