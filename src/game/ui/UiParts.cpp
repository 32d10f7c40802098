/*
 * Builds the pieces that windows share out of Theme's primitives, and fits texts into the room
 * that they have. The builders lay out fixed insets around the size they are given and mostly
 * return labels still empty, which the caller fills; HelpSheet and BuffDescBox are then resized to
 * their text by FitSheet and GrowUntilFits. Counts and currency amounts go through one search,
 * which writes ever shorter forms into a label until one fits at a readable font size. That search
 * works on the live label, so it leaves its last trial behind as the label's text.
 */
#include "game/ui/UiParts.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "base/DigitGroups.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "widgets/DrawOrder.h"
#include "widgets/Label.h"
#include "widgets/TouchArea.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

Piece<Sprite> UiParts::FullScreenBackdrop(Under popup) {
    constexpr float kOverreach = 8;
    const Piece<Sprite> backdrop = Theme::Solid(popup, "Backdrop", Theme::kShade, {0, 0, 0, 0}).Cover();
    backdrop->AnchorTo(nullptr, -kOverreach);
    // Once the window has faded in, nothing under it shows: the HUD and the battle beneath are not painted.
    MarkOpaqueCover(backdrop);
    Theme::Image(backdrop, "Sheen", "ui_fade", {0, 0, 0, 0}).Tint(Color::Hex(0x2c3860, 0.6f))->AnchorTo(nullptr);
    return backdrop;
}

// Positions inside the band are relative to its centre, so a band 80 high has its lines at 40 and
// -40, right on its edges.
Piece<Sprite> UiParts::Band(Under parent, std::string name, Place place, Color shade, float lineWidth) {
    const auto band = Theme::Image(parent, std::move(name), "ui_band", place).Tint(shade);
    Theme::Divider(band, {0, place.size.y / 2}, lineWidth);
    Theme::Divider(band, {0, -place.size.y / 2}, lineWidth);
    return band;
}

Piece<Label> UiParts::Shout(Under parent, std::string name, const Wording& text, Place place, int font, Color outline) {
    constexpr float kOutline = 4;
    const auto label = Theme::Heading(parent, std::move(name), text, place).Font(font).Lines(1);
    label->italic = true;
    label->outlineWidth = kOutline;
    label->outlineColor = outline;
    return label;
}

Piece<Label> UiParts::EmptyNote(Under parent, std::string name, const Wording& text, Place place) {
    return Theme::Body(parent, std::move(name), text, place).Tint(Theme::kMuted);
}

Piece<Button> UiParts::CornerClose(Under frame, Click onClick) {
    constexpr float kInset = 30;
    // Read from the frame's own box rather than from half its size, so that it also holds for a
    // frame hung by its top, as in BuffDescBox. The frame must have its final size and pivot by
    // now.
    const Vec2 corner = UiElement::Of(frame.node)->LocalBox().Max();
    return Theme::CloseButton(frame, "Close", corner - Vec2(kInset, kInset), std::move(onClick));
}

// The paragraph comes back empty and grows in height with its text, but the frame does not follow
// by itself: call FitSheet once the text is set. A tap on the frame runs onClose.
Piece<Label> UiParts::HelpSheet(Under overlay, Click onClose) {
    constexpr float kTextWidth = 632;
    constexpr float kTextHeight = 272;
    const Vec2 frameSize = Vec2(kTextWidth, kTextHeight) + Vec2::One * (2 * Theme::kMargin);
    const auto frame = Theme::Frame(overlay, "Frame", {Vec2::Zero, frameSize});
    TouchArea::Of(frame)->onClick.Set(std::move(onClose));
    return Theme::Paragraph(frame, "Text", "", {0, 0, kTextWidth, kTextHeight}).Fit(Overflow::GrowHeight);
}

void UiParts::FitSheet(Label& paragraph) {
    const Vec2 text(paragraph.Width(), paragraph.Height());
    // The paragraph must be a direct child of the frame's sprite, as HelpSheet builds it, since
    // its parent is what gets resized.
    paragraph.node->Parent()->Get<Sprite>()->SetSize(text + Vec2::One * (2 * Theme::kMargin));
    // The position is that of the text's top left corner: a text of 632 by 400 goes to (-316,
    // 200), which centres it in the frame.
    paragraph.node->SetLocalPosition({-text.x / 2, text.y / 2, 0});
}

UiParts::BuffDescParts UiParts::BuffDescBox(Under parent, std::string name, Pair2 top, Vec2 size, Click onClose) {
    constexpr float kInset = 20;
    constexpr float kNameDrop = 28;
    constexpr float kNameHeight = 32;
    constexpr float kCloseRoom = 52;
    constexpr float kTextTop = 48;
    constexpr float kTextBottom = 36;
    constexpr float kCasterBottom = 10;
    constexpr float kCasterHeight = 24;
    constexpr int kCasterFont = 16;

    const Vec2 at(top);
    // Theme places by the centre, half the height below the given top. The pivot then moves to the
    // top edge, so heights inside are negative offsets from there and the box grows downwards.
    const auto box = Theme::Frame(parent, std::move(name), {at - Vec2(0, size.y / 2), size}).Align(Pivot::Top);
    // Copied here, because the close button below takes the callback by move.
    TouchArea::Of(box)->onClick.Set(onClose);
    BuffDescParts parts{.box = box};
    // The name keeps clear of the close button at its right.
    const float nameWidth = size.x - kInset - kCloseRoom;
    // In a box 400 wide the name is 328 wide around x = -16, from -180 to 148: 20 clear at the
    // left and 52 at the right.
    parts.name =
        Theme::Heading(box, "Name", "", {nameWidth / 2 + kInset - size.x / 2, -kNameDrop, nameWidth, kNameHeight})
            .Font(Theme::kBodyFont)
            .Lines(1)
            .Left();
    CornerClose(box, std::move(onClose));
    const float textWidth = size.x - 2 * kInset;
    const float textHeight = size.y - kTextTop - kTextBottom;
    parts.desc = Theme::Paragraph(box, "Text", "", {0, -kTextTop - textHeight / 2, textWidth, textHeight})
                     .Font(Theme::kCaptionFont);
    // Tied to both edges, the text area stretches with the box. GrowUntilFits relies on this:
    // without it a taller box would give the text no more room.
    parts.desc->SetAnchor(Side::Top, {box, 1, -kTextTop});
    parts.desc->SetAnchor(Side::Bottom, {box, 0, kTextBottom});
    parts.caster =
        Theme::Caption(box, "Caster", "", {0, kCasterBottom + kCasterHeight / 2 - size.y, textWidth, kCasterHeight})
            .Font(kCasterFont)
            .Right()
            .Literal();
    // Follows the bottom edge as the box grows. The caster line takes the strip from 10 to 34
    // above that edge, just under the text, which ends at 36.
    parts.caster->SetAnchor(Side::Bottom, {box, 0, kCasterBottom});
    return parts;
}

// A label that shrinks its font to fit reports a final size below its set one, and that is the
// sign to go on growing. It stops after 40 steps of 10, so at most 400 above the given height; a
// longer text stays shrunk.
void UiParts::GrowUntilFits(Widget& box, Label& text, float height) {
    constexpr int kMostSteps = 40;
    constexpr float kStep = 10;
    // Starts again from the given height, so a box that grew for a long text gets small again for
    // a short one.
    box.SetHeight(height);
    // The label's height follows the box only through its anchors, so they are brought up to date
    // before the font size is read, here and after each step.
    text.UpdateAnchors();
    for (int step = 0; step < kMostSteps && text.FinalFontSize() < text.FontSize(); ++step) {
        box.SetHeight(box.Height() + kStep);
        text.UpdateAnchors();
    }
}

UiParts::Change UiParts::BeforeAfter(Under parent, Place place, int font) {
    constexpr float kArrow = 32;
    constexpr float kGap = 16;
    // With a width of 400 each label is 168 wide and centred 116 from the middle. It runs from 32
    // to 200, which leaves 16 beside the arrow and ends at the edge.
    const float width = (place.size.x - kArrow) / 2 - kGap;
    const float offset = kArrow / 2 + kGap + width / 2;
    const Vec2 middle = place.center;
    Change change;
    change.before = Theme::Body(parent, "Before", "", {middle.x - offset, middle.y, width, place.size.y}).Font(font);
    Theme::Icon(parent, "Arrow", "ui_arrow", middle, kArrow);
    change.after = Theme::Body(parent, "After", "", {middle.x + offset, middle.y, width, place.size.y})
                       .Font(font)
                       .Tint(Theme::kGood);
    return change;
}

// The caption hangs from the top and the values stand on the bottom, so the height decides whether
// they meet: the caption ends 36 below the top and the values reach 48 above the bottom. Under 84
// high they overlap.
UiParts::Change UiParts::ChangeBox(Under parent, std::string name, const Wording& caption, Place place) {
    constexpr float kPadding = 16;
    constexpr float kCaptionHeight = 24;
    constexpr float kValueHeight = 32;
    constexpr int kValueFont = 24;
    const auto box = Theme::Inset(parent, std::move(name), place);
    const float inner = place.size.x - 2 * kPadding;
    const float top = place.size.y / 2 - kPadding / 2;
    Theme::Caption(box, "Caption", caption, {0, top - kCaptionHeight / 2 - 4, inner, kCaptionHeight});
    return BeforeAfter(box, {0, -place.size.y / 2 + kPadding + kValueHeight / 2, inner, kValueHeight}, kValueFont);
}

// Only the sign of the step is used, to choose the icon, and 0 gets the plus. The amount is not
// kept: onClick has to apply it.
Piece<Button> UiParts::StepButton(Under parent, std::string name, int step, Place place, Click onClick) {
    const auto button = Theme::PlainButton(parent, std::move(name), "", place, std::move(onClick));
    const float sign = std::min(place.size.x, place.size.y) / 2;
    button->icon = Theme::Icon(button, "Icon", step < 0 ? "ui_minus" : "ui_plus", {}, sign);
    return button;
}

namespace {

// ListRow and MarkRow share these two names, so a row built as chosen and one marked later look
// the same.
constexpr std::string_view kRowSprite = "dun_list_mbg002";
constexpr std::string_view kChosenRowSprite = "dun_list_mbg001";

}  // namespace

Piece<Sprite> UiParts::ListRow(Under list, std::string name, Place place, bool chosen) {
    return Theme::Image(list, std::move(name), chosen ? kChosenRowSprite : kRowSprite, place);
}

void UiParts::MarkRow(Ref<Sprite> row, bool chosen) {
    row->SetSprite(chosen ? kChosenRowSprite : kRowSprite);
}

// The arrow is returned hidden, and the caller switches it on.
Ref<Node> UiParts::GuideArrow(Under target, std::string name) {
    constexpr float kSize = 48;
    constexpr float kBob = 10;
    constexpr float kBobSeconds = 0.4f;
    constexpr int kAboveNeighbours = 500;
    const Ref<UiElement> element = UiElement::Of(target.node);
    // The middle of the target's top edge, or its origin when it has no UiElement to measure.
    const Vec2 tip = element ? PointOf(element->LocalBox(), Pivot::Top) : Vec2::Zero;

    const Piece<Widget> arrow = Theme::Group(target, std::move(name), tip).Depth(kAboveNeighbours).Hidden();
    arrow->node->Add<GuidePointer>();
    const Piece<Sprite> icon = Theme::Icon(arrow, "Icon", "ui_guide_arrow", {}, kSize);
    // The icon's centre moves between 14 and 24 above the tip. Being 48 high, it dips 10 into the
    // target at the low end and just touches it at the high end.
    const Ref<TweenPosition> bob =
        TweenPosition::PingPong(icon, kBobSeconds, {0, kSize / 2 - kBob, 0}, {0, kSize / 2, 0});
    bob->ease = Ease::InOut;
    // The icon is no button and nothing places itself by it.
    bob->forTheEye = true;
    return arrow;
}

// The cover goes out through the reference, hidden, and the returned label is for the reason. The
// caller needs both, to show the lock and to say why.
Ref<Label> UiParts::RowLock(Under row, Vec2 size, Ref<Node>& cover, float signWidth) {
    constexpr float kIconSize = 32;
    cover = Theme::Image(row, "Lock", "ui_round", {{}, size}).Tint(Theme::kNavy.WithAlpha(0.6f)).Cover().Hidden();
    // Set against the right edge with 6 to spare: in a row 600 wide, a sign of 200 is centred at
    // 194 and ends at 294 of 300.
    const Place place((size.x - signWidth) / 2 - 6, 0, signWidth, size.y - 12);
    const auto sign = Theme::Image(cover, "Sign", "ui_round", place).Tint(Theme::kNavy);
    if (signWidth >= RowLockSignWidth) {
        Theme::Icon(sign, "Icon", "ui_lock", {-signWidth / 2 + 28, 0}, kIconSize);
        // The icon takes 12 to 44 from the sign's left edge. The reason starts at 56 and stops 8
        // short of the right edge.
        return Theme::Caption(sign, "Reason", "", {24, 0, signWidth - 64, place.size.y - 8}).Left().Tint(Theme::kTitle);
    }
    // A narrow sign leaves the row's texts readable beside it: the lock on top, the reason below.
    const float top = place.size.y / 2;
    Theme::Icon(sign, "Icon", "ui_lock", {0, top - 4 - kIconSize / 2}, kIconSize - 8);
    // The icon's lower edge is 32 below the sign's top, and the reason fills the rest down to 4
    // above the bottom. A sign 88 high leaves it 52.
    const float reasonHeight = place.size.y - kIconSize - 4;
    return Theme::Caption(sign, "Reason", "", {0, -top + 4 + reasonHeight / 2, signWidth - 8, reasonHeight})
        .Tint(Theme::kTitle)
        .Font(16);
}

// Cuts whole characters off the end until the text fits with its ellipsis. The label only
// measures; its own text is not changed.
std::string UiParts::Clipped(const Label& label, std::string text) {
    constexpr std::string_view kEllipsis = "…";
    const float room = label.Width();
    if (label.Measure(text).x <= room) return text;
    while (!text.empty()) {
        // One character off the end, with the blanks that it leaves.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        // The loop above took the continuation bytes of a UTF-8 character, and this takes its
        // first byte. A three-byte character goes whole, never in part.
        if (!text.empty()) text.pop_back();
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (label.Measure(text + std::string(kEllipsis)).x <= room) return text + std::string(kEllipsis);
    }
    // Returned even when the label is too narrow for the ellipsis itself.
    return std::string(kEllipsis);
}

namespace {

bool FitsAtLeast(const Label& label, int leastFont) {
    // Judges the text that is already in the label. A label set smaller than leastFont passes at
    // its own size: one set to 14 with a least font of 16 needs only 14.
    return label.LineCount() == 1 && !label.IsCut() && label.FinalFontSize() >= std::min(label.FontSize(), leastFont);
}

/// Without the marks between the groups of its digits, whichever the language writes.
std::string WithoutGroupMarks(std::string text) {
    const std::string_view mark = DigitGroups::Shown().separator;
    // The search goes on from the same position, because erasing pulls the rest of the text up to
    // it.
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
        text.erase(at, mark.size());
    return text;
}

/// The texts that `FitCount` tries for a count, from its whole to its barest.
std::vector<std::string> CountForms(const std::string& whole, std::string shortForm, std::string_view prefix) {
    if (Utility::GroupsByTenThousand()) shortForm = WithoutGroupMarks(std::move(shortForm));
    // Up to the first blank, thus the highest unit alone: "12M 345K" becomes "12M". Without a
    // blank the whole short form stays.
    const std::string highest = shortForm.substr(0, shortForm.find(' '));
    // Four digits and a unit word can still be too wide for a small cell: the number stands alone then, and at last
    // without its separators, for the millions of the highest unit that English has.
    const std::string bare = WithoutGroupMarks(highest);
    // The prefix goes before the second and third forms only, so whole must already carry its own.
    // With whole "12,345,678", prefix "x" and short form "12M 345K" the list is "12,345,678",
    // "x12M 345K", "x12M", "12M" and "12M" again.
    std::vector<std::string> forms{whole, Concat(prefix, shortForm), Concat(prefix, highest), highest, bare};
    // Equal forms stand next to each other, as when the prefix is empty or there is no separator
    // to drop, so removing neighbours is enough.
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    return forms;
}

/// The first of `forms`, from `from` on, that fits `label`, or the last one. Leaves that form in the label.
std::size_t FirstFitting(Label& label, const std::vector<std::string>& forms, std::size_t from, int leastFont) {
    std::size_t form = from;
    // The last form is not tested but taken as it is, so the list must hold at least one. A result
    // equal to the last index therefore does not prove a fit.
    for (; form + 1 < forms.size(); ++form) {
        label.SetText(forms[form]);
        if (FitsAtLeast(label, leastFont)) return form;
    }
    label.SetText(forms[form]);
    return form;
}

}  // namespace

void UiParts::FitCount(Label& label, const std::string& whole, std::string shortForm, std::string_view prefix,
                       int leastFont) {
    FirstFitting(label, CountForms(whole, std::move(shortForm), prefix), 0, leastFont);
}

// Tabs that are null or have no child called "Label" are left out. With a wanted size of 24 and
// final sizes of 24, 20 and 22, all of them end at 20.
void UiParts::OneFontSize(const std::vector<Ref<Node>>& tabs, int fontSize) {
    std::vector<Ref<Label>> labels;
    for (const Ref<Node>& tab : tabs)
        if (const Ref<Label> label = tab ? tab->Find<Label>("Label") : nullptr) labels.push_back(label);
    int smallest = fontSize;
    for (const Ref<Label>& label : labels) {
        // Put back to the full size before measuring. Otherwise a size lowered by an earlier call
        // would remain the ceiling, and the tabs could not grow again for shorter texts.
        label->SetFontSize(fontSize);
        smallest = std::min(smallest, label->FinalFontSize());
    }
    for (const Ref<Label>& label : labels) label->SetFontSize(smallest);
}

// When whole does not fit, shorter is written without being measured.
void UiParts::FitOrShorten(Label& label, const std::string& whole, const std::string& shorter, int leastFont) {
    FirstFitting(label, {whole, shorter}, 0, leastFont);
}

void UiManager::SetSkeletonAnimation(Ref<UiEffect> effect, std::string_view aniName, bool loop) {
    if (!effect) return;
    effect->node->SetActive(true);
    effect->Play(aniName, loop);
}

namespace {

/// What a scale may lose to rounding and still count as the one that it was meant to be.
constexpr float kScaleTolerance = 0.001f;

template <class Count>
std::string CurrencyShortForm(Count balance) {
    // An empty short form tells ShowCurrencies to show only the whole amount. Zero and negative
    // balances end here.
    if (balance <= 0) return {};
    // Gold, which is unsigned, holds amounts that only the real form writes, in the largest units: from where that
    // form begins every balance takes it, so that one amount reads alike in the gold's pill and the diamonds'.
    if (static_cast<double>(balance) >= Utility::kRealPowerFrom)
        return Utility::ToPowerString(static_cast<double>(balance));
    return Utility::ToPowerString(balance);
}

}  // namespace

UiParts::CurrencyAmount::CurrencyAmount(Ref<Label> label, std::string whole, std::int64_t balance)
    : label(std::move(label)), whole(std::move(whole)), shortForm(CurrencyShortForm(balance)) {}

// Kept apart from the signed constructor, because a balance above the signed 64-bit range would
// turn negative there and lose its short form.
UiParts::CurrencyAmount::CurrencyAmount(Ref<Label> label, std::string whole, std::uint64_t balance)
    : label(std::move(label)), whole(std::move(whole)), shortForm(CurrencyShortForm(balance)) {}

// Gives each amount a form that is tried in the labels of the whole row, not just in its own, so
// an amount reads the same whichever shown pill holds it.
void UiParts::ShowCurrencies(std::span<const CurrencyAmount> row, float shownScale) {
    // The labels' own size is in their pills' units, which the row may show smaller.
    const int leastFont = CeilToInt(Theme::kLeastFont / shownScale - kScaleTolerance);
    std::vector<Label*> shown;
    for (const CurrencyAmount& amount : row) {
        const auto pill = amount.label->node->Parent();
        // Labels in hidden pills do not limit the others. A label without a parent counts as
        // shown.
        if (!pill || pill->ActiveSelf()) shown.push_back(&*amount.label);
    }

    std::vector<std::string> texts;
    for (const CurrencyAmount& amount : row) {
        const std::vector<std::string> forms =
            amount.shortForm.empty() ? std::vector{amount.whole} : CountForms(amount.whole, amount.shortForm, "");
        std::size_t form = FirstFitting(*amount.label, forms, 0, leastFont);
        // Each search starts at the form reached so far, so it only moves towards shorter ones. If
        // the amount's own label takes form 1 and a neighbour needs form 2, form 2 is used in
        // both.
        for (Label* other : shown) form = FirstFitting(*other, forms, form, leastFont);
        texts.push_back(forms[form]);
    }
    // The trials above left other amounts' texts in the labels, so the right ones are written only
    // after all the measuring is done.
    for (std::size_t amount = 0; amount < row.size(); ++amount) row[amount].label->SetText(texts[amount]);
}

}  // namespace vorlane
