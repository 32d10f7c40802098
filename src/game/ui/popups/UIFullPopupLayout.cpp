/*
 * Builds the top bar and fits it to the screen. Create builds the parts first, mostly without real
 * positions, and then Arrange places them from the screen's centre. OnLateFrame arranges again
 * when the screen's size changes. FitCurrencies scales the currency row, and runs from Arrange as
 * well as from Open, where the set of shown entries changes.
 */
#include "game/ui/UiParts.h"
#include "game/ui/popups/UIFullPopup.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kBarHeight = 72;
constexpr float kPortraitBarHeight = UiParts::kUprightFullScreenBar;
constexpr float kButtonSize = 52;
constexpr float kTitleWidth = 400;
// Wide enough for hundreds of billions at the smallest text size.
constexpr Vec2 kEntrySize{200, 36};
constexpr float kEntryStep = 208;
/// More entries than this are shrunk together, so that four keep within an upright screen's width. SetGoodsInfo fits
/// their amounts at the size that they show then, 16 units or more.
constexpr int kEntriesAtFullSize = 3;
constexpr float kCrowdedScale = 0.84f;

}  // namespace

Ref<UIFullPopup> UIFullPopup::Create(Ref<Node> parent) {
    // Starts at alpha 0, so the bar stays unseen until Open fades it in.
    const Ref<UIFullPopup> frame = Theme::Page(parent, "UIFullPopup").Alpha(0)->node->Add<UIFullPopup>();
    // The first frame made keeps the role while it lives; a later one does not replace it.
    if (!Instance) Instance = frame;
    frame->BuildLayout();
    frame->Arrange();
    return frame;
}

void UIFullPopup::BuildLayout() {
    TopMenu = Theme::Group(this, "TopMenu");
    bar = Theme::Image(TopMenu, "Bar", "ui_topbar", {0, 0, 0, 0}).Cover();
    // A strip 2 units high, tied to the bar's left, right and bottom edges, so that it can follow
    // the bar's size.
    const auto edge = Theme::Solid(bar, "Edge", Theme::kGold.WithAlpha(0.8f), {0, 0, 0, 2});
    edge->SetAnchor(Side::Left, {bar->node, 0, 0});
    edge->SetAnchor(Side::Right, {bar->node, 1, 0});
    edge->SetAnchor(Side::Bottom, {bar->node, 0, 0});

    BackBtn = Theme::PlainButton(TopMenu, "BackBtn", "", {0, 0, 72, kButtonSize}, CLICK(OnClickBack));
    BackBtn->icon = Theme::Icon(BackBtn, "Icon", "ui_arrow_left", {0, 2}, 36);
    TitleTxt = Theme::Heading(TopMenu, "Title", "", {0, 0, kTitleWidth, kButtonSize}).Left().Font(30);
    Theme::IconButton(TopMenu, "HelpBtn", "ui_help", {}, Theme::kHelpSize, CLICK(OnClickHelp));

    GoodsObjGrid = Theme::Cells(TopMenu, "Goods", {}, {kEntryStep, kEntrySize.y});
    TicketTxt = AddCurrency("Ticket", "", TicketObj);
    // Looks up the name that AddCurrency gives its icon; the two must stay the same.
    TicketImg = TicketObj->Find<Sprite>("Icon");
    MileageTxt = AddCurrency("Mileage", "goods_mileage", MileageObj);
    FlashbackTxt = AddCurrency("Flashback", "goods_orb", FlashbackObj);
    MemoryPieceTxt = AddCurrency("MemoryPiece", "goods_memory", MemoryPieceObj);
    DungeonCoinTxt = AddCurrency("DungeonCoin", "goods_dark_coin", DungeonCoinObj);
    PuriTxt = AddCurrency("Puri", "goods_stone", PuriObj);
    GoldTxt = AddCurrency("Gold", "goods_gold", GoldObj);
    DiaTxt = AddCurrency("Dia", "goods_diamond", DiaObj);
}

// Hands back the entry's node through `entry` and returns its label. From the centre of the 200
// wide entry, the icon sits at x -82 and ends at -63; the label runs from -62 to 90, clear of it.
Ref<Label> UIFullPopup::AddCurrency(std::string name, std::string_view icon, Ref<Node>& entry) {
    entry = Theme::Inset(GoodsObjGrid, std::move(name), {Vec2::Zero, kEntrySize});
    Theme::Icon(entry, "Icon", icon, {18 - kEntrySize.x / 2, 0}, kEntrySize.y + 2);
    return Theme::Body(entry, "Label", "0", {14, 0, kEntrySize.x - 48, kEntrySize.y}).Right().Lines(1).Font(20);
}

void UIFullPopup::OnLateFrame() {
    if (UiScreen::Size() != arrangedFor) Arrange();
}

void UIFullPopup::Arrange() {
    // Remembered here, so that OnLateFrame arranges once for each change of size.
    arrangedFor = UiScreen::Size();
    const bool portrait = UiScreen::IsPortrait();
    const float height = portrait ? kPortraitBarHeight : kBarHeight;
    const float right = arrangedFor.x / 2;
    const float top = arrangedFor.y / 2;
    const float firstLine = top - kBarHeight / 2;

    bar->SetSize(arrangedFor.x + 2, height);
    bar->node->SetLocalPosition({0, top - height / 2, 0});
    BackBtn->node->SetLocalPosition({52 - right, firstLine, 0});
    TitleTxt->node->SetLocalPosition({104 - right, firstLine, 0});
    TopMenu->Find("HelpBtn")->SetLocalPosition({right - 40, firstLine, 0});

    GoodsObjGrid->pivot = portrait ? Pivot::Center : Pivot::Right;
    // In portrait the row's centre is 90 below the top. At full size its 36 units run from 72,
    // where the first line ends, to 108. In landscape its right end stops short of the help
    // button.
    GoodsObjGrid->node->SetLocalPosition(portrait ? Vec2(0, top - kBarHeight - 18) : Vec2(right - 72, firstLine));
    FitCurrencies();
}

// Counts the entries by their own switches, so those must be set first. Three take 3 * 208 = 624
// units at full size; four take 832 * 0.84, about 699. Reposition comes last, to lay the row out
// for the entries now shown.
void UIFullPopup::FitCurrencies() {
    int shown = 0;
    for (const Ref<Node>& entry : GoodsObjGrid->node->Children()) shown += entry->ActiveSelf() ? 1 : 0;
    GoodsObjGrid->node->SetLocalScale(shown > kEntriesAtFullSize ? kCrowdedScale : 1);
    GoodsObjGrid->Reposition();
}

}  // namespace vorlane
