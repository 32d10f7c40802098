// The bag stands at the right of the screen. The room at its left is for the info panel and the sell panel, or for a
// smithy panel.

#include <algorithm>

#include "base/Format.h"
#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/EquipHelpTab.h"
#include "game/content/inventory/InvenGradeSortButton.h"
#include "game/content/inventory/PopupChoiceItemBox.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/inventory/UIItemPopup.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/content/smithy/UISmithy.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kInnerWidth = 496;
constexpr float kFooterY = -304;
constexpr float kFooterHeight = 52;

/// The lists' edges in the window: the equipment's under the side tabs, the other bag's under the top tabs.
constexpr float kEquipListTop = 132;
constexpr float kEtcListTop = 216;
constexpr float kListFoot = -272;
constexpr float kEquipListCentre = (kEquipListTop + kListFoot) / 2;
constexpr float kEtcListCentre = (kEtcListTop + kListFoot) / 2;
/// Beside a smithy's page upright: the margin to the page and to the screen's foot, and the least height, which
/// keeps a line of cells in the list.
constexpr float kUprightGap = 8;
constexpr float kLeastUprightHeight = 440;

constexpr float kCellStep = 80;
constexpr float kCellSize = 72;

constexpr int kTopTabs = 3;

/// The left room holds two detail views side by side.
constexpr float kViewGap = 8;
constexpr Vec2 kRoomSize{2 * UIItemPopup::kSize.x + kViewGap, UIItemPopup::kSize.y};
constexpr float kRoomX = -268;
constexpr float kViewX = (UIItemPopup::kSize.x + kViewGap) / 2;

/// What the detail and sell panels are lifted to when they lie over the bag.
constexpr int kFloatingDepth = 100;

constexpr int kSoldGrades = 9;
constexpr int kResultCells = 10;

struct SideTabLook {
    const char* name;
    const char* icon;
    const char* captionKey;
};

/// By side tab. The first six are also the types that can be sold.
constexpr std::array<SideTabLook, 9> kSideTabs = {{
    {"WeaponTab", "bag_tab_weapon", "UI_INVENTORY_ITEM_TYPE_1"},
    {"ArmorTab", "bag_tab_armor", "UI_INVENTORY_ITEM_TYPE_2"},
    {"GloveTab", "bag_tab_gloves", "UI_INVENTORY_ITEM_TYPE_3"},
    {"BootsTab", "bag_tab_boots", "UI_INVENTORY_ITEM_TYPE_4"},
    {"RingTab", "bag_tab_ring", "UI_INVENTORY_ITEM_TYPE_5"},
    {"NecklaceTab", "bag_tab_necklace", "UI_INVENTORY_ITEM_TYPE_6"},
    {"CostumeTab", "bag_tab_costume", "UI_INVENTORY_TAB_COSTUME"},
    {"WingTab", "bag_tab_wings", "UI_INVENTORY_ITEM_TYPE_7"},
    {"SpareTab", "", ""},
}};

Place TopTabPlace(int index) {
    return {(index - 1) * 168, 248, 160, 48};
}

/// Adds a tab, and its selection mark to `marks`. A handler may refuse a tap, so only the bag switches the marks.
Piece<Button> AddTab(Under parent, const char* name, Place place, Click onClick, std::vector<Ref<Node>>& marks) {
    const auto tab = Theme::Clickable(Theme::Image(parent, name, "ui_tab_off", place), std::move(onClick));
    marks.push_back(Theme::Image(tab, "On", "ui_tab_on", {Vec2::Zero, place.size}).Hidden());
    return tab;
}

/// Gives the tab's badge.
Ref<Node> AddTopTab(Under page, const char* name, const Wording& caption, Click onClick,
                    std::vector<Ref<Node>>& marks) {
    const auto tab = AddTab(page, name, TopTabPlace(static_cast<int>(marks.size())), std::move(onClick), marks);
    tab->label = Theme::Body(tab, "Label", caption, {0, 0, 144, 40});
    return Theme::RedDot(tab);
}

Ref<RecyclingGrid> AddList(Under page, float top, float bottom) {
    const float y = (top + bottom) / 2;
    Theme::Inset(page, "ListBack", {0, y, kInnerWidth, top - bottom});
    const auto grid =
        Theme::RecyclingList(page, "List", {0, y, kInnerWidth - 8, top - bottom - 8}, {kCellStep, kCellStep});
    grid->SetCellFactory(
        [](Ref<Node> parent) -> Ref<ItemSlot> { return ItemSlot::Create(parent, "Cell", {}, kCellSize); });
    return grid.Hidden();
}

/// A toggle of the sell panel, with its tick at "Box/Check".
Ref<Node> AddFilter(Under row, std::string name, const Wording& caption, Click onClick) {
    const auto toggle = Theme::Clickable(Theme::Card(row, std::move(name), {0, 0, 216, 56}), std::move(onClick));
    Theme::TickBox(toggle, "Box", {-80, 0}).Hidden();
    Theme::Body(toggle, "Label", caption, {6, 0, 124, 40}).Left().Font(20);
    return toggle;
}

}  // namespace

void UIInventory::BuildLayout() {
    BackObj = Theme::Dim(this, CLICK(ManagerClosePopup));

    bagWindow = Theme::Group(this, "Bag", {kWindowX, 0});
    const auto window = Theme::Window(bagWindow, "Window", "", kWindowSize, CLICK(ManagerClosePopup));
    InvenTitleTxt = window->label;
    CloseBtn = window->closeButton;
    // Across the title bar from the close button, and as large.
    const Vec2 helpAt = Vec2(-kWindowSize.x, kWindowSize.y) / 2 + Vec2(1, -1) * (Theme::kTitleBarHeight / 2);
    equipHelpBtn =
        Theme::IconButton(window, EquipHelpTab::TAB, "ui_help", helpAt, Theme::kHelpSize, CLICK(OnClickSideTab));

    BuildEquipmentPage(window);
    BuildEtcPage(window);
    BuildBagSwitch(window);
    // Both bags' top tabs lie in the same places, and share the guide's arrows.
    for (int tab = 0; tab < kTopTabs; ++tab) {
        GuideMissionArrowList.push_back(
            UiParts::GuideArrow(Theme::Area(window, Concat("TabSpot", tab), TopTabPlace(tab))));
    }

    BuildInfoPanel();
    // The guide's second step: Combine All under the bag, or the chosen item's own Sell or Use.
    GuideMission2ndArrowList = {UiParts::GuideArrow(CombiningBtn), UiParts::GuideArrow(itemPopup->SellBtnObj),
                                UiParts::GuideArrow(itemPopup->UseBtn)};
    BuildSellPanel();
    BuildResultPanel();
    PopupChoiceItemBox = PopupChoiceItemBox::Create(this, CLICK(OnClickCloseChoiceItemBoxPanel));
    EquipHelpTab::Create(node);
}

void UIInventory::BuildEquipmentPage(Ref<Node> window) {
    const Ref<Node> page = EquipTopToggleObj = Theme::Group(window, "Equipment").Hidden();
    CharEquipNewIcon =
        AddTopTab(page, "HeroTab", "UI_INVENTORY_TAB_HERO"_key, CLICK(OnClickCharEquipTab), EquipTabObjList);
    MerEquipNewIcon = AddTopTab(page, "MercenaryTab", "UI_INVENTORY_TAB_MERCENARY"_key, CLICK(OnClickMercenaryEquipTab),
                                EquipTabObjList);
    PetEquipNewIcon = AddTopTab(page, "PetTab", "UI_INVENTORY_TAB_PET"_key, CLICK(OnClickPetEquipTab), EquipTabObjList);
    BuildSideTabs();
    EquipInvenGrid = AddList(page, kEquipListTop, kListFoot);
    scrollView = EquipInvenGrid->View();

    const std::string sellButton = "AllSellBtn";
    AllSellBtnObj = Theme::SecondButton(page, sellButton, "UI_INVENTORY_SELL"_key, {-184, kFooterY, 128, kFooterHeight},
                                        CLICK(OnClickOpenAllSellPanel, sellButton));
    AllDisassemblyBtnObj = Theme::SecondButton(page, kDisassembleButton, "UI_INVENTORY_DISASSEMBLY"_key,
                                               {-28, kFooterY, 168, kFooterHeight},
                                               CLICK(OnClickOpenAllSellPanel, std::string(kDisassembleButton)));
    CombiningBtn = Theme::MainButton(page, "CombiningBtn", "Composition_Equipment"_key,
                                     {156, kFooterY, 184, kFooterHeight}, CLICK(OnClickAllCombining));
    CombiningEnableNoticeObj = Theme::RedDot(CombiningBtn);
    AppearanceLineTxt = Theme::Body(page, "Appearance", "", {0, kFooterY, kInnerWidth - 16, kFooterHeight})
                            .Left()
                            .Font(Theme::kCaptionFont)
                            .Hidden();
}

void UIInventory::BuildSideTabs() {
    constexpr float kTabSize = 56;
    constexpr float kStep = 62;
    constexpr float kCaptionWidth = 136;
    SideTabGrid = Theme::Cells(EquipTopToggleObj, "SideTabs", {0, 188}, {kStep, kStep});
    sideTabObj = SideTabGrid->node;

    for (const SideTabLook& look : kSideTabs) {
        const auto tab =
            AddTab(sideTabObj, look.name, {0, 0, kTabSize, kTabSize}, CLICK(OnClickSideTab), SideTabOnObjList);
        Theme::Icon(tab, "Icon", look.icon, {}, 44);
        // Only the selected tab is named, so the caption may be wider than it: as wide as two steps and more, which a
        // long name in German or Indonesian takes at 16 units. A short name, centred, keeps within its own tab.
        const auto caption = Theme::Caption(SideTabOnObjList.back(), "Label", Wording::Key(look.captionKey),
                                            {0, -42, kCaptionWidth, 24});
        caption.Tint(Theme::kTitle);
        if (std::ssize(SideTabList) == kRingSide) SideTabRingTxts.push_back(caption);
        SideTabList.push_back(tab);
    }
    SideTabOffObjList = SideTabList;
    SideTabList[kWingSide]->SetSiblingIndex(kCostumeSide);
}

void UIInventory::BuildEtcPage(Ref<Node> window) {
    const Ref<Node> page = EtcTopToggleObj = Theme::Group(window, "Etc").Hidden();
    ConsumeNewIcon =
        AddTopTab(page, "ConsumeTab", "UI_INVENTORY_TAB_MATERIAL"_key, CLICK(OnClickConsumeTab), EtcTabObjList);
    JewelNewIcon = AddTopTab(page, "JewelTab", "UI_INVENTORY_TAB_JEWEL"_key, CLICK(OnClickJewelTab), EtcTabObjList);
    ItemBoxNewIcon =
        AddTopTab(page, "UseItemTab", "UI_INVENTORY_TAB_USE_ITEM"_key, CLICK(OnClickUseItemTab), EtcTabObjList);
    EtcInvenGrid = AddList(page, kEtcListTop, kListFoot);

    constexpr Place kRight{128, kFooterY, 240, kFooterHeight};
    _openAllBoxesBtnTf = Theme::MainButton(page, "OpenAllBoxesBtn", "UI_INVENTORY_OPEN_ALL_BOXES"_key, kRight,
                                           CLICK(OnClickOpenAllBoxes))
                             .Hidden();
    InvenGradeSortButton::Create(page, kRight);
    // The button has no page to open, so its holder keeps it out of sight.
    ChanceDetailBtn =
        Theme::SecondButton(Theme::Group(page, "Rates").Hidden(), "ChanceDetailBtn", "UI_INVENTORY_CHANCE_DETAIL"_key,
                            {-168, kFooterY, 160, kFooterHeight}, CLICK(OnClickViewChanceUrl));
}

void UIInventory::BuildBagSwitch(Ref<Node> window) {
    constexpr Place kButton{-92, 0, 200, kFooterHeight};
    bagTypObjs = Theme::Group(window, "ChangeBagType", {0, kFooterY});
    bagTypeToggles = {Theme::Icon(bagTypObjs, "OnEquipment", "bag_tab_armor", {-224, 0}, 48),
                      Theme::Icon(bagTypObjs, "OnMaterial", "bag_tab_etc", {-224, 0}, 48)};
    _bagToggleEquip = Theme::SecondButton(bagTypObjs, "OffEquipmentTab", "UI_INVENTORY_EQUIPMENT"_key, kButton,
                                          CLICK(OnClickEquipBagTab));
    _bagToggleEtc = Theme::SecondButton(bagTypObjs, "OffMaterialTab", "UI_INVENTORY_BACKPACK"_key, kButton,
                                        CLICK(OnClickMaterialBagTab));
}

void UIInventory::BuildInfoPanel() {
    itemInfoPanel = Theme::Page(this, "InfoPanel", {kRoomX, 0}).Alpha(0);
    // Keeps the panel one size in portrait, with a comparison or without.
    Theme::Area(itemInfoPanel, "Room", {Vec2::Zero, kRoomSize});
    equipedItemPopup = UIItemPopup::Create(itemInfoPanel, "Worn", {-kViewX, 0});
    SetShown(equipedItemPopup->CloseBtn, false);
    equipedItemPopup->GiveButtonRowToPages();

    itemPopup = UIItemPopup::Create(itemInfoPanel, "Selected", {kViewX, 0});
    // A view that is open while the screen turns moves to where the new orientation keeps it.
    UIOrientationAdapter::OnOrientationChanged().Add(Ref(this), [this] {
        FloatPanelsWhenShort();
        PlaceInfoViews();
    });
    itemPopup->CloseBtn->onClick.Set(CLICK(OnClickCloseInfoPanel));
    for (const Ref<Button>& button : {itemPopup->EquipBtn, itemPopup->UnEquipBtn, itemPopup->ReplaceBtn}) {
        button->onClick.Set(CLICK(OnClickEquiped));
    }
    itemPopup->UseBtn->onClick.Set(CLICK(OnClickUseItemBox));
    itemPopup->AllUseBtn->onClick.Set(CLICK(OnClickAllUseItemBox));
    EquipBtnImg = itemPopup->EquipBtn->face;
    EquipBtnTxt = itemPopup->EquipBtn->label;
}

void UIInventory::BuildSellPanel() {
    constexpr Vec2 kFilterStep{224, 64};
    constexpr int kColumns = 3;
    itemAllSellPanel = Theme::Page(this, "SellPanel", {kRoomX, 0}).Alpha(0);
    const auto window = Theme::Window(itemAllSellPanel, "Window", "", kRoomSize, CLICK(OnClickCloseAllSellPanel));
    SellPanelTitleTxt = window->label;

    Theme::Body(window, "GradeTitle", "UI_INVENTORY_SELL_GRADES"_key, {0, 248, 656, 32}).Left().Tint(Theme::kTitle);
    const auto grades = Theme::Cells(window, "Grades", {0, 128}, kFilterStep, kColumns);
    for (int grade = 1; grade <= kSoldGrades; ++grade) {
        const auto toggle =
            AddFilter(grades, Concat("Grade", grade), Wording::Key(Concat("UI_INVENTORY_ITEM_GRADE_", grade)),
                      CLICK(OnClickGradeForSell));
        Theme::Image(toggle, "Swatch", ImmortalIcons::GradeBgName(grade), {88, 0, 24, 40});
    }

    Theme::Body(window, "TypeTitle", "UI_INVENTORY_SELL_TYPES"_key, {0, 0, 656, 32}).Left().Tint(Theme::kTitle);
    const auto types = Theme::Cells(window, "Types", {0, -88}, kFilterStep, kColumns);
    for (int type = ToInt(ITEM_TYPE::WEAPON); type <= ToInt(ITEM_TYPE::NECKLACE); ++type) {
        const SideTabLook& look = kSideTabs.at(type - 1);
        const auto toggle =
            AddFilter(types, Concat("Type", type), Wording::Key(look.captionKey), CLICK(OnClickItemTypeForSell));
        Theme::Icon(toggle, "Icon", look.icon, {84, 0}, 32);
    }

    Theme::Divider(window, {0, -176}, 656);
    Theme::Caption(window, "Note", "UI_INVENTORY_SELL_NOTE"_key, {0, -216, 656, 56});
    SellBtnTxt = Theme::DangerButton(window, "SellAll", "", {0, -288, 280, 64}, CLICK(OnClickSellAll))->label;
}

void UIInventory::BuildResultPanel() {
    constexpr float kStep = 104;
    DisassemblyResultObj = Theme::Overlay(this, "Result", CLICK(OnClickCloseDisassemblyResult));
    const auto window =
        Theme::Window(DisassemblyResultObj, "Window", "", {608, 496}, CLICK(OnClickCloseDisassemblyResult));
    DisassemblyResultTitleTxt = window->label;
    DisassemblyResultTxt = Theme::Body(window, "Outcome", "", {0, 156, 560, 36});

    DisassemblyResultGrid =
        Theme::Cells(Theme::Inset(window, "Rewards", {0, 16, 560, 224}), "Grid", {}, {kStep, kStep}, kResultCells / 2);
    for (int i = 0; i < kResultCells; ++i) {
        const auto back = Theme::Group(DisassemblyResultGrid, Concat("Reward", i));
        DisassemblyResultItemList.push_back(back);
        DisassemblyResultItemSlotList.push_back(ItemSlot::Create(back, "Cell"));
        DisassemblyResultItemSlotList.back()->SetTouchable(false);
    }

    DisassemblyResultSystemTxt = Theme::Caption(window, "System", "", {0, -128, 560, 40});
    Theme::MainButton(window, "Confirm", "UI_System_Confirm"_key, {{0, -192}, Theme::kConfirmSize},
                      CLICK(OnClickCloseDisassemblyResult));
}

void UIInventory::FitToCompany() {
    SetShown(BackObj, BagFeedback::IsStandalone() && UiManager::Instance->PopupList.empty());
    FloatPanelsWhenShort();
}

void UIInventory::PlaceBesideSmithy() {
    const Ref<PortraitStackLayout> stack = node->GetOrAdd<PortraitStackLayout>();
    if (!UiScreen::IsPortrait()) {
        // Lying, the bag and its room are scaled to the frame's room beside the smithy's page.
        stack->SetEnabled(true);
        FitBagHeight(kWindowSize.y);
        const Rect room = UiParts::kFullScreenContent;
        for (const Ref<Node>& panel : {bagWindow, itemInfoPanel->node})
            panel->SetLocalScale(room.height / kWindowSize.y);
        bagWindow->SetLocalPosition({kWindowX, room.Center().y, 0});
        itemInfoPanel->node->SetLocalPosition({kRoomX, room.Center().y, 0});
        return;
    }
    // Upright, the page takes the top of the screen and the bag, at its full size, the room below it: as tall as that
    // room, with a shorter list.
    stack->PutBack();
    stack->SetEnabled(false);
    const float screenHeight = UiScreen::Size().y;
    const float top = UISmithy::UprightPageBottom(screenHeight) - kUprightGap;
    const float foot = -screenHeight / 2 + kUprightGap;
    const float height = std::clamp(top - foot, kLeastUprightHeight, kWindowSize.y);
    FitBagHeight(height);
    bagWindow->SetLocalScale(1);
    bagWindow->SetLocalPosition({0, top - height / 2, 0});
}

void UIInventory::FitBagHeight(float height) {
    if (bagFittedHeight == height) return;
    const Ref<Node> window = bagWindow->Find("Window");
    if (bagFitted.empty()) {
        // What lies above a list keeps to the window's top, what lies below it to its foot, and the lists between
        // take the height that is left.
        for (const Ref<Node>& parent : {window, EquipTopToggleObj, EtcTopToggleObj}) {
            for (int i = 0; i < parent->ChildCount(); ++i) {
                const Ref<Node> child = parent->Child(i);
                if (child == EquipTopToggleObj || child == EtcTopToggleObj || child->Name() == "TitleBar") continue;
                if (!UiElement::Of(child)) continue;
                bagFitted.push_back({child, child->LocalPosition().y, UiElement::Of(child)->Size().y});
            }
        }
    }
    const float shorter = kWindowSize.y - height;
    Theme::ResizeWindow(window, {kWindowSize.x, height});
    for (const BagFitted& fitted : bagFitted) {
        const std::string& name = fitted.node->Name();
        const Vec3 at = fitted.node->LocalPosition();
        if (name == "List") {
            Theme::FitListHeight(fitted.node->Find("View/Grid")->Get<RecyclingGrid>(), fitted.height - shorter);
        } else if (name == "ListBack") {
            UiElement::Of(fitted.node)->SetHeight(fitted.height - shorter);
        } else {
            const float listCentre = fitted.node->Parent() == EtcTopToggleObj ? kEtcListCentre : kEquipListCentre;
            const float moved = fitted.y > listCentre ? -shorter / 2 : shorter / 2;
            fitted.node->SetLocalPosition({at.x, fitted.y + moved, at.z});
        }
    }
    bagFittedHeight = height;
}

void UIInventory::FloatPanelsWhenShort() {
    // Stacked above the bag, the room would shrink both below the smallest type size.
    constexpr float kStacked = kRoomSize.y + PortraitStackLayout::COLUMN_GAP + kWindowSize.y;
    const bool standalone = BagFeedback::IsStandalone();
    floatedFor = UiScreen::Size();
    const float height = UiScreen::Size().y * PortraitStackLayout::USABLE_HEIGHT_SHARE;
    const bool floats = standalone && UiScreen::IsPortrait() && height < kStacked;
    for (const Ref<Panel>& panel : {itemInfoPanel, itemAllSellPanel}) {
        panel->SetDepthAsWidget(floats ? std::optional<int>(kFloatingDepth) : std::nullopt);
    }
    if (!standalone) return PlaceBesideSmithy();

    // Lying over it, the panels keep to the top of the screen and the bag to its foot, so that they cover only the
    // bag's head and its list stays in sight.
    const Ref<PortraitStackLayout> stack = node->GetOrAdd<PortraitStackLayout>();
    stack->PutBack();
    stack->SetEnabled(true);
    FitBagHeight(kWindowSize.y);
    for (const Ref<Node>& panel : {bagWindow, itemInfoPanel->node}) panel->SetLocalScale(1);
    const float roomY = floats ? std::max(height - kRoomSize.y, 0.0f) / 2 : 0;
    const float bagY = floats ? -std::max(height - kWindowSize.y, 0.0f) / 2 : 0;
    for (const Ref<Node>& panel : {itemInfoPanel->node, itemAllSellPanel->node})
        panel->SetLocalPosition({kRoomX, roomY, 0});
    bagWindow->SetLocalPosition({kWindowX, bagY, 0});
}

void UIInventory::PlaceInfoViews() {
    // In landscape a single view stays beside the bag.
    const bool centred = UiScreen::IsPortrait() && !equipedItemPopup->node->ActiveSelf();
    itemPopup->node->SetLocalPosition({centred ? 0 : kViewX, 0, 0});

    // Lying over the bag, the room is as wide as the views it shows, and is fitted again for them.
    const bool floats = itemInfoPanel->DepthAsWidget().has_value();
    UiElement::Of(itemInfoPanel->node->Find("Room"))->SetWidth(floats && centred ? UIItemPopup::kSize.x : kRoomSize.x);
    const Ref<PortraitStackLayout> stack = node->Get<PortraitStackLayout>();
    if (floats && stack && stack->Enabled() && IsOpen()) stack->Refresh();
}

}  // namespace vorlane
