// The theme's structure, surfaces, pictures and texts.
#include "widgets/ScreenFit.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Color kDimColor = Theme::kShade.WithAlpha(0.72f);
constexpr Color kLockColor = Theme::kShade.WithAlpha(0.66f);
/// The dim reaches past the screen so that it still covers it while a popup shakes or slides.
constexpr float kDimOverreach = 64;
/// Above any depth that a popup gives its own widgets.
constexpr int kOverlayDepth = 10000;
// CornerPadlock gives its padlock this size too, so that both corner marks match.
constexpr float kRedDotSize = 20;
/// How far a mark on a corner, the red dot or a small padlock, reaches past its parent's edges.
constexpr float kCornerOverhang = 4;

// A zero size is allowed: Group and Page pass one for good, Dim and LockCover only until their
// anchors set the box.
template <class T>
Piece<T> AddWidget(Under parent, std::string name, Place place) {
    const Ref<T> widget = parent.node->AddChild<T>(std::move(name));
    widget->node->SetLocalPosition(place.center);
    widget->SetSize(place.size);
    return widget;
}

// ShowIn decides between a text key and a plain string, so the text builders below take either as
// a Wording.
Piece<Label> AddLabel(Under parent, std::string name, const Wording& text, Place place, int fontSize) {
    const Piece<Label> label = AddWidget<Label>(parent, std::move(name), place).Font(fontSize);
    text.ShowIn(*label);
    return label;
}

/// Ties the top of a widget to the top of its parent, and lets it span the parent's width.
void HangFromTop(Widget& widget, float inset) {
    // Three sides are tied and the bottom is not, so the height is left to the caller. With an
    // inset of 4 in a window 640 wide, the bar runs from 4 to 636 and is 632 wide.
    const Ref<Node> parent = widget.node->Parent();
    widget.SetAnchor(Side::Top, {parent, 1, -inset});
    widget.SetAnchor(Side::Left, {parent, 0, inset});
    widget.SetAnchor(Side::Right, {parent, 1, -inset});
}

/// The rim of a window's frame, around its title bar.
constexpr float kEdge = 4;

/// The widths of the pieces on a title bar, which its anchors do not stretch.
void FitTitleBar(Ref<Node> bar, float width) {
    // These formulas and child names repeat those in Window and must change together with them. A
    // width of 640 gives 448 for the sheen, 640 - 48 = 592 for the divider and 640 - 136 = 504 for
    // the title.
    UiElement::Of(bar->Find("Sheen"))->SetWidth(width * 0.7f);
    UiElement::Of(bar->Find("Divider"))->SetWidth(width - 2 * Theme::kMargin);
    UiElement::Of(bar->Find("Title"))->SetWidth(width - 2 * (Theme::kTitleBarHeight + kEdge));
}

}  // namespace

Piece<Widget> Theme::Group(Under parent, std::string name, Pair2 position) {
    return Area(parent, std::move(name), {position, Vec2::Zero});
}

Piece<Widget> Theme::Area(Under parent, std::string name, Place place) {
    return AddWidget<Widget>(parent, std::move(name), place);
}

Piece<Panel> Theme::Page(Under parent, std::string name, Pair2 position) {
    return AddWidget<Panel>(parent, std::move(name), {position, Vec2::Zero});
}

Piece<Panel> Theme::Overlay(Under parent, std::string name, Click onTapOutside) {
    const Piece<Panel> overlay = Page(parent, std::move(name));
    overlay->SetDepthAsWidget(kOverlayDepth);
    // The panel itself has no size. It is the dim, anchored to the screen, that keeps touches from
    // the popup beneath.
    Dim(overlay, std::move(onTapOutside));
    return overlay;
}

Piece<Grid> Theme::Cells(Under parent, std::string name, Pair2 position, Pair2 cellSize, int columns) {
    // The grid goes on the group's own node, so cells added under the returned piece become
    // children of the node that the grid sits on.
    const Ref<Grid> grid = Group(parent, std::move(name), position).Object()->Add<Grid>();
    grid->pivot = Pivot::Center;
    grid->cellSize = cellSize;
    grid->perLine = columns;
    return grid;
}

Piece<Sprite> Theme::Dim(Under parent, Click onTap, std::string name) {
    // The place is empty because the anchors give the box: 1408 x 848 on a screen of 1280 x 720.
    // Cover swallows the touches even when there is no handler and so no button.
    const Piece<Sprite> dim = Solid(parent, std::move(name), kDimColor, {0, 0, 0, 0}).Cover();
    dim->AnchorTo(nullptr, -kDimOverreach);
    if (onTap) {
        const Piece<Button> button = Clickable(dim, std::move(onTap));
        // A press must not show on the dim, so the button gets no face to change and keeps its
        // full scale while pressed.
        button->face = nullptr;
        button->pressedScale = 1;
        TouchArea::Of(dim->node)->clicksAfterDrag = false;
    }
    return dim;
}

Piece<WindowFrame> Theme::ModalWindow(Under parent, std::string name, const Wording& title, Pair2 size, Click onClose) {
    // The handler is copied here and moved only in the next statement; the other way round, the
    // dim could be left without one. The dim is also added first so that the window is drawn over
    // it. The two are siblings, so hiding the returned window alone leaves the dim up.
    Dim(parent, onClose);
    return Window(parent, std::move(name), title, size, std::move(onClose));
}

Piece<WindowFrame> Theme::Window(Under parent, std::string name, const Wording& title, Pair2 size, Click onClose) {
    const Piece<Sprite> frame = Frame(parent, std::move(name), {Vec2::Zero, size});
    frame->node->Add<ShrinkToScreen>();
    // The WindowFrame shares the node of the frame's sprite, so ResizeWindow can take the returned
    // piece and size the surface directly.
    const Ref<WindowFrame> window = frame->node->Add<WindowFrame>();

    // 64 - 2 * 4 = 56.
    const float barHeight = kTitleBarHeight - 2 * kEdge;
    const Piece<Sprite> bar = Image(frame, "TitleBar", "ui_titlebar", {0, 0, size.x, barHeight});
    HangFromTop(*bar, kEdge);
    Image(bar, "Sheen", "ui_glow", {0, 0, size.x * 0.7f, barHeight}).Tint(kBlue.WithAlpha(0.22f));
    Divider(bar, {0, -barHeight / 2}, size.x - 2 * kMargin);
    // Keeping the heading in `label` lets Font, Lines and the other caption modifiers work on the
    // returned window. The centred title gives up 68 on both sides, which clears the close button:
    // its 44 wide face starts 54 from the window's right edge.
    window->label = Heading(bar, "Title", title, {0, 0, size.x - 2 * (kTitleBarHeight + kEdge), barHeight - 8});

    // Read before the move below, after which onClose can no longer tell whether a handler was
    // given.
    const bool closes = static_cast<bool>(onClose);
    window->closeButton = CloseButton(bar, "Close", {0, 0}, std::move(onClose));
    // (56 - 44) / 2 leaves a gap of 6 at the right, equal to the gaps above and below a button
    // centred in the bar's height.
    window->closeButton->face->SetAnchor(Side::Right, {bar, 1, -(barHeight - kCloseSize) / 2});
    // The button is made in either case and merely hidden, so closeButton is set even on a window
    // without a handler.
    window->closeButton->node->SetActive(closes);
    return window;
}

// The touch box is 64 square around a face of 44, so it reaches 10 past each edge.
Piece<Button> Theme::CloseButton(Under parent, std::string name, Pair2 position, Click onClick) {
    const Piece<Button> button =
        FaceButton(parent, std::move(name), "ui_btn_red", "", {position, {kCloseSize, kCloseSize}}, std::move(onClick));
    button->icon = Icon(button, "Icon", "ui_close", {0, 2}, 28);
    // Fingers get more room than the picture takes.
    TouchArea::Of(button->node)->box = Rect::FromCenter(Vec2::Zero, Vec2::One * kTitleBarHeight);
    return button;
}

void Theme::ResizeWindow(Ref<Node> window, Vec2 size) {
    UiElement::Of(window)->SetSize(size);
    const Ref<Node> bar = window->Find("TitleBar");
    // A surface made by Frame alone has no title bar, and its new size is all that changes.
    if (!bar) return;
    FitTitleBar(bar, size.x);
    // At once, so that whoever measures the window next finds the bar at its new top.
    for (const Ref<UiElement>& element : bar->GetAllInChildren<UiElement>()) element->UpdateAnchors();
}

Piece<Sprite> Theme::Frame(Under parent, std::string name, Place place) {
    // Cover keeps touches on the window from falling through to a Dim behind it, where they would
    // count as taps outside.
    const Piece<Sprite> frame = Image(parent, std::move(name), "ui_window", place).Cover();
    frame->node->Add<Framed>();
    return frame;
}

Piece<Sprite> Theme::Card(Under parent, std::string name, Place place) {
    return Image(parent, std::move(name), "ui_card", place);
}

Piece<Sprite> Theme::Inset(Under parent, std::string name, Place place) {
    return Image(parent, std::move(name), "ui_inset", place);
}

Piece<Sprite> Theme::Plate(Under parent, std::string name, Place place) {
    return Image(parent, std::move(name), "ui_plate", place);
}

// The node's name is fixed, and FitTitleBar finds the line on a title bar by it.
Piece<Sprite> Theme::Divider(Under parent, Pair2 position, float width) {
    return Image(parent, "Divider", "ui_band", {position, {width, 2}}).Tint(kGold.WithAlpha(0.7f));
}

Piece<Sprite> Theme::Solid(Under parent, std::string name, Color color, Place place) {
    // The colour's alpha ends up as the widget's opacity, through Tint.
    return Image(parent, std::move(name), "ui_white", place).Tint(color);
}

Piece<Sprite> Theme::Image(Under parent, std::string name, std::string_view sprite, Place place) {
    const Piece<Sprite> image = AddWidget<Sprite>(parent, std::move(name), place);
    image->SetSprite(sprite);
    return image;
}

Piece<Sprite> Theme::Icon(Under parent, std::string name, std::string_view sprite, Pair2 position, float size) {
    const Piece<Sprite> icon = Image(parent, std::move(name), sprite, {position, {size, size}});
    icon->keepsAspect = true;
    return icon;
}

Piece<TextureWidget> Theme::Picture(Under parent, std::string name, Place place) {
    return AddWidget<TextureWidget>(parent, std::move(name), place);
}

Piece<Sprite> Theme::RedDot(Under parent, std::string name) {
    const Piece<Sprite> dot = Icon(parent, std::move(name), "ui_dot", {}, kRedDotSize).Hidden();
    // The dot starts hidden, and its anchors are worked out when it is enabled, against the
    // parent's box at that moment. On a parent of 100 x 40 centred on its node, the dot's centre
    // comes to (44, 14): 50 + 4 - 10 and 20 + 4 - 10.
    dot->anchorUpdate = AnchorUpdate::OnEnable;
    dot->SetAnchor(Side::Right, {parent.node, 1, kCornerOverhang});
    dot->SetAnchor(Side::Top, {parent.node, 1, kCornerOverhang});
    return dot;
}

Piece<Sprite> Theme::LockCover(Under parent, std::string name) {
    constexpr float kLargestPadlock = 48;
    const Piece<Sprite> cover = Image(parent, std::move(name), "ui_round", {0, 0, 0, 0}).Tint(kLockColor).Cover();
    cover->anchorUpdate = AnchorUpdate::OnEnable;
    // This has to come before the icon, whose size is taken from the cover's box, and that starts
    // at zero. A cover of 120 x 60 gets a padlock of 36, the least of 48, 72 and 36. The padlock's
    // size is set once and does not follow later changes of the parent.
    cover->AnchorTo(parent.node);
    Icon(cover, "Icon", "ui_lock", {}, std::min({kLargestPadlock, cover->Width() * 0.6f, cover->Height() * 0.6f}));
    return cover;
}

void Theme::CornerPadlock(Ref<Node> tab, Ref<Node> padlock, Ref<Label> word) {
    // A padlock without a Sprite is treated like a missing one: nothing is changed.
    const Ref<Sprite> icon = padlock ? padlock->Get<Sprite>() : nullptr;
    if (!tab || !icon) return;
    padlock->SetLocalScale(1);
    icon->SetSize(kRedDotSize, kRedDotSize);
    icon->SetAnchor(Side::Right, {tab, 1, kCornerOverhang});
    icon->SetAnchor(Side::Top, {tab, 1, kCornerOverhang});
    // Calling this again for the same padlock reuses its keeper.
    const Ref<TabPadlock> keeper = padlock->Get<TabPadlock>() ? padlock->Get<TabPadlock>() : padlock->Add<TabPadlock>();
    keeper->tab = tab;
    if (const Ref<Button> button = tab->Get<Button>(); !word && button) word = button->label;
    // The word's inset and position are noted only the first time. On a later call the word may
    // already be shortened for the padlock, and noting that would lose its full width. A tab 160
    // wide with a word 140 wide gives an inset of 20. Without a word or a button, only the padlock
    // is placed.
    if (word && !keeper->label) {
        keeper->label = word;
        keeper->inset = UiElement::Of(tab)->Width() - word->Width();
        keeper->labelAt = word->node->LocalPosition();
    }
    // Arranged at once for the padlock's present state, hidden parents included.
    keeper->Arrange(padlock->ActiveInHierarchy());
}

Piece<UiEffect> Theme::Effect(Under parent, std::string name, std::string_view recipe, Place place) {
    const Piece<UiEffect> effect = AddWidget<UiEffect>(parent, std::move(name), place);
    effect->SetRecipe(recipe);
    return effect;
}

Piece<UiEffect> Theme::LoopingEffect(Under parent, std::string name, std::string_view recipe, Place place) {
    const Piece<UiEffect> effect = Effect(parent, std::move(name), recipe, place);
    // The flags serve later showings, while Play starts the effect now.
    effect->playsWhenShown = effect->loopsWhenShown = true;
    effect->Play({}, true);
    return effect;
}

Piece<Label> Theme::Heading(Under parent, std::string name, const Wording& text, Place place) {
    const Piece<Label> heading = AddLabel(parent, std::move(name), text, place, kHeadingFont).Tint(kTitle);
    heading->outlineWidth = 2;
    heading->shadowOffset = {0, -2};
    return heading;
}

Piece<Label> Theme::Body(Under parent, std::string name, const Wording& text, Place place) {
    return AddLabel(parent, std::move(name), text, place, kBodyFont);
}

Piece<Label> Theme::Caption(Under parent, std::string name, const Wording& text, Place place) {
    return AddLabel(parent, std::move(name), text, place, kCaptionFont).Tint(kMuted);
}

Piece<Label> Theme::Paragraph(Under parent, std::string name, const Wording& text, Place place) {
    constexpr int kParagraphFont = 20;
    // Align moves the node to the box's top left corner, so its position is no longer the place's
    // centre: {0, 0, 400, 100} puts the node at (-200, 50).
    const Piece<Label> paragraph = AddLabel(parent, std::move(name), text, place, kParagraphFont).Align(Pivot::TopLeft);
    paragraph->SetLineSpacing(3);
    return paragraph;
}

Piece<IconAmount> Theme::Amount(Under parent, std::string name, std::string_view sprite, const Wording& amount,
                                Place place) {
    const Ref<IconAmount> piece = Area(parent, std::move(name), place).Object()->Add<IconAmount>();
    piece->icon = Icon(piece, "Icon", sprite, {}, place.size.y);
    // As the piece's `label`, this is also what Font and the other caption modifiers change.
    piece->label = Body(piece, "Label", amount, {Vec2::Zero, place.size}).Left().Lines(1);
    // Comes last, once icon and label are assigned. The text is read back from the label because
    // `amount` may hold a key instead of the text itself.
    piece->Set(sprite, piece->label->Text());
    return piece;
}

}  // namespace vorlane
