#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "widgets/theme/Theme.h"

namespace vorlane {

/// Marks a guide's arrow: while it shows, what it points at and the arrow with its tap are not to be covered.
class GuidePointer : public Component {};

}  // namespace vorlane

/// Pieces that the game's screens share, beside those of the Theme. See also ItemSlot::Create and RewardRow::Create.
namespace vorlane::UiParts {

/// The room that a full-screen popup has under the frame's top bar, margins left out, in the 1280 x 720 design.
inline constexpr Rect kFullScreenContent = {-624, -344, 1248, 616};
/// How tall the frame's top bar over a full-screen popup is on an upright screen.
inline constexpr float kUprightFullScreenBar = 120;

/// The opaque ground of a full-screen popup, which swallows touches. Make it the popup's first child.
Piece<Sprite> FullScreenBackdrop(Under popup);

/// A dark strip of `shade` between two gold lines `lineWidth` long, all fading at the ends: the ground of a banner
/// that crosses the screen.
Piece<Sprite> Band(Under parent, std::string name, Place place, Color shade, float lineWidth);
/// A banner's title: one italic line with a thick outline of `outline`.
Piece<Label> Shout(Under parent, std::string name, const Wording& text, Place place, int font, Color outline);

/// What a list or a panel says in the place of its entries while it has none.
Piece<Label> EmptyNote(Under parent, std::string name, const Wording& text, Place place);

/// The red close button in the top right corner of a frame that has no title bar, about where a window has its own.
Piece<Button> CornerClose(Under frame, Click onClick = {});

/// The sheet that a link of a help page opens over it: a "Frame" around its paragraph "Text", which a tap closes.
/// Give the paragraph its text, then FitSheet.
Piece<Label> HelpSheet(Under overlay, Click onClose);
/// Fits the sheet's frame to its paragraph, which grows downwards from the frame's top.
void FitSheet(Label& paragraph);

/// The labels of a box that describes a buff: its name at the top beside the close button, the description under
/// them, and who cast it along the bottom.
struct BuffDescParts {
    Ref<Sprite> box;
    Ref<Label> name;
    Ref<Label> desc;
    Ref<Label> caster;
};
/// Hangs from the middle of its top edge at `top`, so that it grows downwards with the description and the caster,
/// which follow its bottom edge. A tap on it, or on its close button, calls `onClose`.
BuffDescParts BuffDescBox(Under parent, std::string name, Pair2 top, Vec2 size, Click onClose);
/// Gives `box` the height `height`, then grows it in steps while `text`, anchored to it, prints below its own size.
void GrowUntilFits(Widget& box, Label& text, float height);

/// A value before and after a change, either side of an arrow, the new one in green.
struct Change {
    Ref<Label> before;
    Ref<Label> after;
};
/// The labels "Before" and "After" and the "Arrow" between them share the place's width.
Change BeforeAfter(Under parent, Place place, int font = Theme::kBodyFont);
/// A sunken box with a caption over a BeforeAfter, such as the range of levels that an awakening opens.
Change ChangeBox(Under parent, std::string name, const Wording& caption, Place place);

/// A navy button that takes a count a step down, for a negative `step`, or up, with its minus or plus sign.
Piece<Button> StepButton(Under parent, std::string name, int step, Place place, Click onClick = {});

/// A hidden arrow that bobs over `target`, to put in one of a popup's guide arrow lists. It carries a `GuidePointer`.
Ref<Node> GuideArrow(Under target, std::string name = "GuideArrow");

/// The picture behind a row of a list of stages or floors, lit when it is the chosen row. `MarkRow` changes that.
Piece<Sprite> ListRow(Under list, std::string name, Place place, bool chosen = false);
void MarkRow(Ref<Sprite> row, bool chosen);

inline constexpr float RowLockSignWidth = 240;

/// A hidden `cover` that dims a list's row and hides the button at its right end. Gives the label for the reason.
/// @param signWidth of the sign over the button; below the usual width the reason goes under the lock.
Ref<Label> RowLock(Under row, Vec2 size, Ref<Node>& cover, float signWidth = RowLockSignWidth);

/// `text` as it fits on one line of `label` at the label's own size: whole, or cut with "…" at its end. A label that
/// shrinks a long name to fit would print it too small to read.
std::string Clipped(const Label& label, std::string text);

/// Puts `whole`, the full text of a count, into one line of `label` where it fits at no less than `leastFont`. A larger
/// count takes `shortForm`, its short form of big numbers (`Utility::ToPowerString`), after `prefix`, then keeps only
/// its highest group, then drops the prefix too, and last the separators. A group of ten thousand is one word,
/// "1234만", without the comma of thousands.
void FitCount(Label& label, const std::string& whole, std::string shortForm, std::string_view prefix, int leastFont);
/// Gives the "Label" of each of `tabs` one font size: the largest, up to `fontSize`, at which each of them fits, as a
/// row of tabs whose words each shrank to its own fit reads unevenly.
void OneFontSize(const std::vector<Ref<Node>>& tabs, int fontSize);
/// Puts `whole` into one line of `label` where it fits at no less than `leastFont`, else `shorter`.
void FitOrShorten(Label& label, const std::string& whole, const std::string& shorter, int leastFont);

/// A currency's amount for a row of pills (`ShowCurrencies`): `whole`, its full text, and the balance that it stands
/// for. A debt, which shows in place of a balance of 0, stays as it is written.
struct CurrencyAmount {
    Ref<Label> label;
    std::string whole;
    /// The short form of big numbers of the balance; empty where only `whole` is shown.
    std::string shortForm;

    CurrencyAmount(Ref<Label> label, std::string whole, std::int64_t balance);
    CurrencyAmount(Ref<Label> label, std::string whole, std::uint64_t balance);
};

/// Each amount of a row of pills: whole where it fits at the theme's least size, else the short form of big numbers,
/// shortened as `FitCount` does. An amount takes the form that fits every shown pill of the row, so that one amount
/// reads the same in each: the widest pill does not print more of it than the narrowest.
/// @param shownScale of the pills where a row of them is shrunk together: the amounts keep the least size as shown.
void ShowCurrencies(std::span<const CurrencyAmount> row, float shownScale = 1);

}  // namespace vorlane::UiParts
