#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "widgets/Grid.h"
#include "widgets/Panel.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Slider.h"
#include "widgets/TextInput.h"
#include "widgets/UiEffect.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Piece.h"

/// The pieces that every screen is built from. Each takes its parent, its node's name, what it shows and its Place,
/// and is drawn over the pieces added before it. docs/screens.md walks through a whole popup.
///
///     Theme::Dim(this);
///     const auto window = Theme::Window(this, "Window", "UI_GIFT"_key, {640, 400}, CLICK(OnClickClose));
///     amountTxt = Theme::Heading(window, "Amount", "", {0, 40, 400, 40});
///     Theme::MainButton(window, "Claim", "UI_CLAIM"_key, {0, -136, 240, 64}, CLICK(OnClickClaim));
namespace vorlane::Theme {

inline constexpr Color kNavy = Color::Hex(0x141824);
inline constexpr Color kSlate = Color::Hex(0x1f2537);
/// The near black of dims, covers, bands and the grounds behind whole screens.
inline constexpr Color kShade = Color::Hex(0x05070d);
inline constexpr Color kGold = Color::Hex(0xd9b25f);
inline constexpr Color kTitle = Color::Hex(0xffe6a8);
inline constexpr Color kMuted = Color::Hex(0xa9b4d0);
inline constexpr Color kGood = Color::Hex(0x7fe08a);
inline constexpr Color kBad = Color::Hex(0xff6b63);
/// Text on a gold button's face, where the light colours above read at under 2:1: an amount, and one that is short.
inline constexpr Color kOnGold = Color::Hex(0x141824);
inline constexpr Color kShortOnGold = Color::Hex(0x6e0b0b);
inline constexpr Color kBlue = Color::Hex(0x5ab4ff);
/// The red of a foe's health, on a boss's bar and on the gauges of the modes.
inline constexpr Color kFoeHealth = Color::Hex(0xe8434b);

inline constexpr int kHeadingFont = 28;
inline constexpr int kBodyFont = 22;
inline constexpr int kCaptionFont = 18;
/// The least size that a word is shown at, where a text shrinks to fit its room.
inline constexpr int kLeastFont = 16;

/// The height of a window's title bar, and the margin to keep inside its edges.
inline constexpr float kTitleBarHeight = 64;
inline constexpr float kMargin = 24;
inline constexpr float kCloseSize = 44;
/// A help button's square, on a title bar or beside a window's tabs.
inline constexpr float kHelpSize = 44;
/// The size of the gold button that closes a message or a result window.
inline constexpr Pair2 kConfirmSize = {232, 64};

// ---- Structure ----

/// A node without a box, to move, hide or fade its children together.
Piece<Widget> Group(Under parent, std::string name, Pair2 position = {});
/// An invisible box.
Piece<Widget> Area(Under parent, std::string name, Place place);
/// A group that is a Panel.
Piece<Panel> Page(Under parent, std::string name, Pair2 position = {});
/// A panel over the rest of its popup, with a Dim as its first child: for a detail, result or confirmation view.
Piece<Panel> Overlay(Under parent, std::string name, Click onTapOutside = {});
/// Cells of one size, centred on `position` as a block; `columns` 0 makes one row. Add the cells at {0, 0}.
Piece<Grid> Cells(Under parent, std::string name, Pair2 position, Pair2 cellSize, int columns = 0);

// ---- Surfaces and pictures ----

/// Darkens the whole screen and swallows its touches.
Piece<Sprite> Dim(Under parent, Click onTap = {}, std::string name = "Dim");
/// A centred, framed window that swallows touches and shrinks to fit a narrow screen. The title bar takes the top
/// kTitleBarHeight of `size`. Without a handler the close button is hidden.
Piece<WindowFrame> Window(Under parent, std::string name, const Wording& title, Pair2 size, Click onClose = {});
/// A Window over a Dim, where a tap beside the window does what its close button does.
Piece<WindowFrame> ModalWindow(Under parent, std::string name, const Wording& title, Pair2 size, Click onClose);
/// Gives a window made by Window another size, and the pieces on its title bar the widths that go with it.
void ResizeWindow(Ref<Node> window, Vec2 size);
/// The same without a title bar.
Piece<Sprite> Frame(Under parent, std::string name, Place place);
/// A raised surface, for a row or a section.
Piece<Sprite> Card(Under parent, std::string name, Place place);
/// A sunken surface, for behind a list or a value.
Piece<Sprite> Inset(Under parent, std::string name, Place place);
/// A rounded, see-through dark backing, for what floats over the field.
Piece<Sprite> Plate(Under parent, std::string name, Place place);
/// A thin gold line that fades at both ends.
Piece<Sprite> Divider(Under parent, Pair2 position, float width);
Piece<Sprite> Solid(Under parent, std::string name, Color color, Place place);
/// A sprite stretched to its place, in nine slices if it has a border.
Piece<Sprite> Image(Under parent, std::string name, std::string_view sprite, Place place);
/// A sprite that keeps its shape within a square.
Piece<Sprite> Icon(Under parent, std::string name, std::string_view sprite, Pair2 position, float size);
Piece<TextureWidget> Picture(Under parent, std::string name, Place place);
/// The mark for news, at the top right corner of the parent's box. Hidden at first.
Piece<Sprite> RedDot(Under parent, std::string name = "RedDot");
/// A cover over the parent's box that shows a padlock and swallows touches.
Piece<Sprite> LockCover(Under parent, std::string name = "Lock");
/// Makes `padlock` a small one that hangs over the top right corner of `tab`, as the red dot does, so that the tab
/// still says what it locks: while the padlock shows, the tab's word (`word`, else its button's caption) ends short
/// of it.
void CornerPadlock(Ref<Node> tab, Ref<Node> padlock, Ref<Label> word = nullptr);
/// An effect that waits for Play.
Piece<UiEffect> Effect(Under parent, std::string name, std::string_view recipe, Place place);
/// An effect that loops whenever it is shown.
Piece<UiEffect> LoopingEffect(Under parent, std::string name, std::string_view recipe, Place place);

// ---- Text: centred, and shrinking to fit its place ----

Piece<Label> Heading(Under parent, std::string name, const Wording& text, Place place);
Piece<Label> Body(Under parent, std::string name, const Wording& text, Place place);
Piece<Label> Caption(Under parent, std::string name, const Wording& text, Place place);
/// Running text from the top left.
Piece<Label> Paragraph(Under parent, std::string name, const Wording& text, Place place);
/// An icon as high as the place, and a number. Centred, or with Left() or Right() at that side.
Piece<IconAmount> Amount(Under parent, std::string name, std::string_view sprite, const Wording& amount, Place place);

// ---- Buttons. The caption is the child "Label", the picture the child "Icon". ----

/// Gold: the one thing that the screen is for.
Piece<Button> MainButton(Under parent, std::string name, const Wording& text, Place place, Click onClick = {});
/// Blue.
Piece<Button> SecondButton(Under parent, std::string name, const Wording& text, Place place, Click onClick = {});
/// Red: for what cannot be undone.
Piece<Button> DangerButton(Under parent, std::string name, const Wording& text, Place place, Click onClick = {});
/// Navy: a tool beside the screen's business, such as a sort, a step of a count, a toggle, a link or the way back.
Piece<Button> PlainButton(Under parent, std::string name, const Wording& text, Place place, Click onClick = {});
/// With any sprite as its face, such as ui_btn_green.
Piece<Button> FaceButton(Under parent, std::string name, std::string_view face, const Wording& text, Place place,
                         Click onClick = {});
/// The red button with a cross that a window's title bar has, kCloseSize square, for a panel that closes by itself.
Piece<Button> CloseButton(Under parent, std::string name, Pair2 position, Click onClick = {});
/// A bare icon, with a caption across its foot if one is given.
Piece<Button> IconButton(Under parent, std::string name, std::string_view sprite, Pair2 position, float size,
                         Click onClick = {}, const Wording& caption = "");
/// Gold, with a price: under the caption from a height of 64, beside it below that, alone when there is no caption.
Piece<PriceButton> CostButton(Under parent, std::string name, const Wording& text, std::string_view costSprite,
                              Place place, Click onClick = {});
/// Makes a button of an existing piece, such as a card or a cell.
Piece<Button> Clickable(Under piece, Click onClick = {});

/// Tabs that share the place's width, the first selected. `CLICK(OnClickTab)` can take the tab's number or its node.
Piece<TabStrip> TopTabs(Under parent, std::string name, const std::vector<Wording>& captions, Place place,
                        Click onClick = {});
/// Tabs from the top of the place downwards, each at most 72 high.
Piece<TabStrip> SideTabs(Under parent, std::string name, const std::vector<Wording>& captions, Place place,
                         Click onClick = {});

// ---- Values ----

/// A tick box at the left of the place, and its caption. Set the toggle's `group` to make it one choice of several.
Piece<Toggle> Checkbox(Under parent, std::string name, const Wording& text, Place place, Click onChange = {});
/// The box of a Checkbox alone, for a mark that the screen sets itself. Gives its tick, the box's child "Check".
Piece<Sprite> TickBox(Under parent, std::string name, Pair2 position);
/// An on/off switch, 80 x 40.
Piece<Toggle> Switch(Under parent, std::string name, Pair2 position, Click onChange = {});
Piece<Slider> SliderBar(Under parent, std::string name, Place place, Click onChange = {});
/// A bar with an empty caption across it.
Piece<ProgressBar> Gauge(Under parent, std::string name, Color color, Place place);
Piece<TextInput> InputBox(Under parent, std::string name, const Wording& placeholder, Place place,
                          int characterLimit = 0);

// ---- Lists. Each is a box called `name` with the child "View", which scrolls. Put an Inset behind it. ----

enum class Scroll { Vertical, Horizontal };

/// A window on whatever is added to it; the origin is the window's centre.
Piece<ScrollView> ScrollArea(Under parent, std::string name, Place place, Scroll direction = Scroll::Vertical);
/// Moves a ScrollArea's window to another place and size, its clip with it. What it holds keeps its place in the view:
/// lay that out again, then scroll the view back with ResetPosition.
void FitScrollArea(Ref<ScrollView> view, Place place);
/// A scrolling Grid with as many cells to a line as fit. `cellSize` includes the gap between cells.
/// Reach its view with `node->GetInParents<ScrollView>()`.
Piece<Grid> List(Under parent, std::string name, Place place, Pair2 cellSize, Scroll direction = Scroll::Vertical);
/// Gives a vertical List another height, keeping its width. The row that was at the window's top stays there, or
/// the list's end comes as near it as it can: a turn of the screen leaves the player where they were.
void FitListHeight(Ref<Grid> grid, float height);
void FitListHeight(Ref<RecyclingGrid> grid, float height);
/// Moves a vertical List's window to another place and lays it out again with cells of another size, keeping the
/// first shown cell in its top row. One that fills its columns first keeps its count of rows; the others fill the
/// width.
void FitList(Ref<Grid> grid, Place place, Pair2 cellSize);
/// Moves a vertical RecyclingList's window to another place and size and centres its lines across it again, keeping
/// the first shown record in its top line.
void FitList(Ref<RecyclingGrid> grid, Place place);
/// The same for long lists; give it a cell factory.
Piece<RecyclingGrid> RecyclingList(Under parent, std::string name, Place place, Pair2 cellSize,
                                   Scroll direction = Scroll::Vertical);

}  // namespace vorlane::Theme
