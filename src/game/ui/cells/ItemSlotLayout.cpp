/*
 * Builds the child nodes of an item cell and sizes them from the side of its square. Create puts
 * the cell on its own background image and builds at once the parts that filling needs, nearly all
 * of them hidden until a setter shows them. The Ensure methods add the stars and effects on first
 * use and return early once these exist. They and AddCaption read the size back from the
 * background's width, so ItemSlotBG must be set before them.
 */
#include <algorithm>
#include <array>

#include "base/Numbers.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Shares of the cell's size.
constexpr float kIconShare = 0.8f;
// Used for a badge's size and for its distance from the centre, so a larger share also moves the
// badges inwards and keeps them inside the frame.
constexpr float kBadgeShare = 0.3f;
constexpr float kTextShare = 0.21f;
/// What a number keeps clear of the frame's sides, both together.
constexpr float kTextInset = 6;

constexpr int kSmallestFont = ItemSlot::COUNT_LEAST_FONT;
// The row never needs more, as each awakening step beyond five recolours a star instead of adding
// one.
constexpr int kStarCount = 5;
/// Effects reach over the neighbouring cells.
constexpr int kEffectDepth = 100;

/// The border's colour for each grade from 3 up.
constexpr std::array kBorderColors = {Color::Hex(0x7fb0ff), Color::Hex(0xc0a0ff), Color::Hex(0xffe45a),
                                      Color::Hex(0xff8040), Color::Hex(0xfffbe0), Color::Hex(0xff70f4),
                                      Color::Hex(0xffa040), Color::Hex(0xff5858), Color::Hex(0xffd45a)};

Place Square(float size) {
    return {0, 0, size, size};
}

/// The centre of a badge at a corner or an edge of the cell.
Vec2 BadgeAt(Pivot side, float size) {
    // For a cell of 88 the square of centres is 56.32 wide, so a corner badge sits 28.16 from the
    // middle on both axes. With its own half of 13.2 it ends at 41.36, a little inside the frame's
    // edge at 44.
    return PointOf(Rect::FromCenter(Vec2::Zero, Vec2::One * (size * (0.94f - kBadgeShare))), side);
}

// The sprite may be empty for a badge whose picture depends on the content; it starts hidden
// either way.
Piece<Sprite> Badge(Under cell, std::string name, std::string_view sprite, Pivot side, float size) {
    return Theme::Icon(cell, std::move(name), sprite, BadgeAt(side, size), size * kBadgeShare).Hidden();
}

/// A number along the right of the cell's top or bottom edge.
Piece<Label> CornerText(Under cell, std::string name, float side, float size) {
    // Two above the least, as a bag that stands beside another screen is shown a tenth smaller.
    const int font = std::max(RoundToInt(size * kTextShare), kSmallestFont + 2);
    // A cell of 64 would get font 13 and is raised to 18, while one of 128 gets 27. At font 18 the
    // line is 25.2 high, so in a cell of 88 the centres lie at 33.4 for the top text and -29.4 for
    // the bottom one.
    const float height = static_cast<float>(font) * 1.4f;
    const Piece<Label> label =
        Theme::Body(cell, std::move(name), "", {0, side * (size - height) / 2 + 2, size - kTextInset, height});
    label->outlineWidth = 2;
    return label.Font(font).Lines(1).Right().Hidden();
}

}  // namespace

Piece<ItemSlot> ItemSlot::Create(Under parent, std::string name, Pair2 position, float size) {
    const Piece<Sprite> ground = Theme::Image(parent, std::move(name), "item_bg_empty", {position, {size, size}});
    // The cell lives on the background's own node, so moving or hiding that node takes all the
    // parts along.
    const Ref<ItemSlot> cell = ground->node->Add<ItemSlot>();
    cell->ItemSlotBG = ground;
    cell->BuildLayout(size);
    return cell;
}

void ItemSlot::BuildLayout(float size) {
    button = Theme::Clickable(this, CLICK(OnClickItem));
    button->onPress.Add(CLICK(OnPressItemSlot));
    button->onRelease.Add(CLICK(OnReleaseItemSlot));

    GradeImg = Theme::Image(this, "GradeImg", "", Square(size)).Hidden();
    IconImg = Theme::Icon(this, "IconImg", "", {}, size * kIconShare).Hidden();
    IconCostumeImg = Theme::Icon(this, "IconCostumeImg", "", {}, size * kIconShare).Hidden();
    skillImg = Theme::Icon(this, "SkillImg", "", {}, size - 4).Hidden();
    skillBackImg = Theme::Image(this, "SkillBackImg", "", Square(size)).Hidden();
    BuildMarks(size);
}

void ItemSlot::BuildMarks(float size) {
    // Quality and job share the top left corner, so showing both at once would make them overlap.
    QualityImg = Badge(this, "QualityImg", "", Pivot::TopLeft, size);
    MerJobIcon = Badge(this, "MerJobIcon", "", Pivot::TopLeft, size);
    ColleagueItemImg = Badge(this, "ColleagueItemImg", "", Pivot::BottomLeft, size);
    PieceIconObj = Badge(this, "PieceIcon", "item_mark_piece", Pivot::TopRight, size);
    EquipedObj = Badge(this, "Equiped", "item_mark_equipped", Pivot::Left, size);
    AppearanceObj = Badge(this, "Appearance", "item_mark_look", Pivot::Right, size);
    Theme::Body(AppearanceObj, "Label", "", Square(size * kBadgeShare)).Font(kSmallestFont);

    LockObj = Theme::Image(this, "Lock", "ui_round", Square(size)).Tint(Theme::kShade.WithAlpha(0.6f)).Hidden();
    Theme::Icon(LockObj, "Icon", "ui_lock", {}, size * 0.4f);
    CountTxt = CornerText(this, "CountTxt", -1, size);
    EnhanceCountTxt = CornerText(this, "EnhanceCountTxt", 1, size).Tint(Theme::kTitle);

    // Four units larger than the cell on each side, so that the selection frames it from outside.
    SelectObj = Theme::Image(this, "Select", "item_select", Square(size + 8)).Hidden();
    CombiningEnableNoticeObj = Theme::RedDot(this, "CombineNotice");
    // In a cell of 88 the tag is centred at 22, 38 and reaches 4 units past the right edge and 5
    // past the top.
    NewObj = Theme::Image(this, "New", "item_mark_new", {size / 2 - 22, size / 2 - 6, 52, 22}).Hidden();
    Theme::Body(NewObj, "Label", "NEW", {0, 0, 52, 24}).Font(kSmallestFont);
}

void ItemSlot::AddCaption() {
    constexpr float kHeight = 26;
    const float size = ItemSlotBG->Width();
    // A second call keeps the first caption. For a cell of 88 its centre is at -57, so its top
    // touches the cell's lower edge at -44.
    if (!ItemText) ItemText = Theme::Caption(this, "ItemText", "", {0, -(size + kHeight) / 2, size + 16, kHeight});
}

void ItemSlot::SetTouchable(bool touchable) {
    TouchArea::Of(node)->SetEnabled(touchable);
}

void ItemSlot::EnsureAwakenStars() {
    if (awakenStarRoot) return;
    awakenStarRoot = node->AddChild("AwakenStarObj");
    // Takes the lock's place in the order of siblings, which puts the stars before the lock
    // although they are created much later.
    awakenStarRoot->SetSiblingIndex(LockObj->SiblingIndex());
    for (int i = 1; i <= kStarCount; ++i) {
        awakenStarList.push_back(Theme::Image(awakenStarRoot, "Star" + std::to_string(i), AWAKEN_STAR_SPRITE,
                                              {0, 0, AWAKEN_STAR_W, AWAKEN_STAR_H}));
    }
}

void ItemSlot::EnsureRevealEffects() {
    // EffectAni is assigned last, so once it is set the other parts exist too. Without this check
    // each reveal would add nine more borders, and the index by grade relies on one for each
    // colour.
    if (EffectAni) return;
    const float size = ItemSlotBG->Width();
    for (const Color color : kBorderColors) {
        BoxBorderSpineList.push_back(Theme::Effect(this, "Border", "cell_border", Square(size)).Tint(color).Hidden());
    }
    HighGradeEffObj = Theme::LoopingEffect(this, "HighGradeEff", "rays", Square(size * 2)).Depth(kEffectDepth).Hidden();
    HighGradeEffectAni = Theme::Effect(this, "Flare", "cell_flare", Square(size * 1.8f)).Depth(kEffectDepth).Hidden();
    EffectAni = Theme::Effect(this, "Burst", "cell_burst", Square(size * 1.5f)).Depth(kEffectDepth).Hidden();
}

void ItemSlot::EnsureCombiningFlash() {
    if (!CombiningImg) CombiningImg = Theme::Image(this, "Flash", "ui_round", Square(ItemSlotBG->Width())).Hidden();
}

void ItemSlot::EnsureGuideFinger() {
    if (GuideMissionFingerEffectAni) return;
    GuideMissionFingerEffectAni =
        Theme::Effect(this, "GuideFinger", "guide_finger", Square(ItemSlotBG->Width())).Depth(kEffectDepth);
}

}  // namespace vorlane
