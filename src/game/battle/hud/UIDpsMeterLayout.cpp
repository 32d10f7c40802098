// Positions count from the panel's top left corner, y up.

#include <algorithm>
#include <optional>
#include <span>

#include "base/Format.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UIDpsMeter.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "widgets/Grid.h"
#include "widgets/Pivot.h"
#include "widgets/UiEffect.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr std::array<const char*, UIDpsMeter::MAX> COL_HEAD = {"DMG", "RESO", "ATK", "SKILL", "%", "HEAL", "DEF"};
constexpr std::array<float, UIDpsMeter::MAX> COL_W = {100, 92, 92, 96, 50, 78, 74};

constexpr float NAME_W = 76;
constexpr float COL_GAP = 5;
constexpr float SIDE = 10;
constexpr float CHIP_W = 48;
constexpr float CHIP_GAP = 4;
constexpr float RESET_W = 56;
constexpr float RESET_GAP = 10;
constexpr float MODE_W = 56;
constexpr float MODE_GAP = 6;
constexpr float MODE_TITLE_MAX = 170;
/// What the rate, the total and the time at the title's right take at their usual lengths.
constexpr float kFiguresRoom = 240;
constexpr float TITLE_H = 28;
constexpr float HEAD_H = 22;
constexpr float LINE_H = 24;
constexpr int FONT = 14;
constexpr float RIGHT_MARGIN = 92;
constexpr float GAP_ABOVE_RIGHTDOWN = 4;
constexpr float MIN_BOTTOM_Y = 40;

constexpr float kChipsWidth = static_cast<int>(UIDpsMeter::MAX) * (CHIP_W + CHIP_GAP) - CHIP_GAP;
/// The row of buttons sets the least width.
constexpr float MIN_W = SIDE + RESET_W + MODE_GAP + MODE_W + RESET_GAP + kChipsWidth + SIDE;
constexpr float kButtonsY = -30;
constexpr float kButtonHeight = 18;
constexpr float kHeadingsY = -56;
constexpr float kDefaultTop = 220;
constexpr float kScreenMargin = 4;
/// Between the meter and what it keeps clear of.
constexpr float kKeptGap = 8;
/// The HUD's column of view switches, the meter's own among them.
constexpr const char* kToolsBlock = "Tools";
/// Around the figure and tags of each of the party, the room that the fight takes: the monsters that close in on it,
/// and its numbers.
constexpr float kFightRoom = 48;
/// Where the screen has no room for the whole table beside the fight, it is drawn a step smaller, down to this: any
/// smaller and its smallest labels could no longer be read.
constexpr float kSmallest = 0.9F;
/// Where it must lie over the fight, the party's figures and their tags count as this many times their area: the room
/// around them, where monsters close in, may be covered first.
constexpr float kHeroWeight = 4;
/// Lying over the fight, it is placed again when the party has come further under it by this share of its figures.
constexpr float kHeroSlack = 0.25F;
constexpr float kScaleStep = 0.1F;

constexpr Color C_BORDER{0.62F, 0.5F, 0.28F, 0.9F};
constexpr Color C_BODY{0.07F, 0.07F, 0.1F, 0.8F};
constexpr Color C_TITLE{0.21F, 0.17F, 0.1F, 0.88F};
constexpr Color C_HEAD{1, 1, 1, 0.06F};
constexpr Color C_ZEBRA{1, 1, 1, 0.035F};
constexpr Color C_ZRROW{0.55F, 0.4F, 0.85F, 0.16F};
constexpr Color C_LINE{1, 1, 1, 0.22F};
constexpr Color C_CHIP_ON{0.62F, 0.5F, 0.28F, 0.55F};
constexpr Color C_CHIP_OFF{1, 1, 1, 0.06F};
constexpr Color C_RESET{0.7F, 0.24F, 0.2F, 0.6F};
constexpr Color C_RESET_HI{1, 0.45F, 0.35F, 0.95F};
constexpr Color C_MODE_EFF{0.25F, 0.45F, 0.62F, 0.6F};
constexpr Color C_MODE_RAW{0.85F, 0.55F, 0.18F, 0.8F};
constexpr Color kHeadingTint{0.78F, 0.74F, 0.66F};

constexpr float RowY(int row) {
    return kHeadingsY - HEAD_H - LINE_H * static_cast<float>(row);
}

constexpr Place FromCorner(float x, float y, float width, float height) {
    return {x + width / 2, y - height / 2, width, height};
}

Piece<Label> AddLabel(Ref<Node> parent, const std::string& text, int fontSize, Place place, Pivot side) {
    const auto label = Theme::Body(parent, "Label", text, place).Font(fontSize).Lines(1).Align(side);
    label->outlineWidth = 0;
    label->shadowOffset = {1, -1};
    label->shadowColor = {0, 0, 0, 0.6F};
    return label;
}

/// A small button of the row under the title. Its caption is its child "Label".
Ref<Sprite> AddButton(Ref<Node> panel, std::string name, float x, float width, Color color, const std::string& text,
                      Click onClick) {
    const auto face = Theme::Solid(panel, std::move(name), color, FromCorner(x, kButtonsY, width, kButtonHeight));
    AddLabel(face, text, 12, {0, 0, width, kButtonHeight}, Pivot::Center);
    TouchArea::Of(face)->onClick.Set(std::move(onClick));
    return face;
}

/// One axis of a box: its low edge and, as `Rect::Max` finds it, its high one.
struct Extent {
    float low;
    float high;
};

Extent AlongX(const Rect& box) {
    return {box.x, box.Max().x};
}

Extent AlongY(const Rect& box) {
    return {box.y, box.Max().y};
}

/// The length that two boxes share along an axis, as `Rect::Intersection` finds it: none, or less, when they do not
/// meet.
float Shared(Extent a, Extent b) {
    const float low = std::max(a.low, b.low);
    return std::max(low, std::min(a.high, b.high)) - low;
}

/// Along an axis, the box lies within the outer one, which is `size` long: the union of the two is the outer one.
bool WithinAlong(Extent outer, float size, Extent inner) {
    const float low = std::min(outer.low, inner.low);
    return low == outer.low && std::max(outer.high, inner.high) - low == size;
}

/// Where the box may go.
/// A button under the table can't be tapped, or is tapped through it, so covering one is worse than covering any
/// amount of the rest of the HUD: a banner, the stage's title and waves, or the feed of gains may lie under the table
/// for a while, but the buttons stay in sight.
struct Spot {
    Vec2 shift;
    float overButtons = 0;  ///< Of the pieces that take taps.
    float covered = 0;      ///< Of the other pieces that it would rather leave in sight.
    float overFight = 0;    ///< Of the fight, weighed as `FightShare` does, where no place leaves it in sight.

    bool CoversHud() const { return overButtons > 0 || covered > 0; }
    /// Leaves more of the HUD's buttons in sight, or as many and more of the rest of it.
    bool CoversLessHudThan(const Spot& other) const {
        return overButtons < other.overButtons || (overButtons == other.overButtons && covered < other.covered);
    }
    /// Leaves more of the HUD in sight, or as much of it and more of the fight.
    bool IsBetterThan(const Spot& other) const {
        return CoversLessHudThan(other) || (!other.CoversLessHudThan(*this) && overFight < other.overFight);
    }
};

using Soft = UIDpsMeter::Soft;

/// The hero, then the companions.
std::array<const ObjectControl*, 3> Party() {
    return {PlayerControl::Instance.Get(), MercenaryControl::Instance.Get(), PetControl::Instance.Get()};
}

/// The actor's figure as the battle's camera shows it, in the root's space; none when it is not in sight.
std::optional<Rect> FigureOf(const ObjectControl* actor, const Ref<Node>& root) {
    if (!actor || !actor->bodyRenderer || !actor->node->ActiveInHierarchy()) return std::nullopt;
    const std::optional<Rect> seen = CameraControl::BoxOnScreen(actor->bodyRenderer->WorldBounds());
    if (!seen) return std::nullopt;
    const Vec3 low = root->PointToLocal({seen->Min().x, seen->Min().y, 0});
    const Vec3 high = root->PointToLocal({seen->Max().x, seen->Max().y, 0});
    return Rect::FromCorners({low.x, low.y}, {high.x, high.y});
}

/// How much of the soft boxes a box covers, each by its weight.
float FightShare(const Rect& box, std::span<const Soft> fight) {
    float share = 0;
    for (const Soft& soft : fight) {
        const float across = Shared(AlongX(box), AlongX(soft.box));
        const float up = Shared(AlongY(box), AlongY(soft.box));
        if (across > 0 && up > 0) share += across * up * soft.weight;
    }
    return share;
}

/// For each move along one axis: whether the search tries it, as it keeps the box on the screen and was not met
/// earlier in the list, and for each box of `kept` and `pieces` how much the box with its gap around it shares with
/// that box along the axis, with the pieces that it meets at all. Boxes overlap where they share length along both
/// axes, so a place of the search is judged from one move of each axis without measuring boxes again.
void MeasureMoves(std::span<const float> moves, float low, float size, Extent (*along)(const Rect&),
                  std::span<const Rect> kept, std::span<const Rect> pieces, Extent screen, float screenSize,
                  UIDpsMeter::PlaceAxis& axis) {
    const std::size_t across = kept.size() + pieces.size();
    axis.tried.assign(moves.size(), 0);
    axis.shared.resize(moves.size() * across);
    axis.meets.clear();
    axis.firstMet.resize(moves.size() + 1);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // As the box moved by it, and with half the gap on either side, as `BestPlace` finds them.
        const float at = low + moves[i];
        const float nearLow = at - kKeptGap / 2;
        const Extent near{nearLow, nearLow + (size + kKeptGap)};
        axis.tried[i] = WithinAlong(screen, screenSize, {at, at + size}) ? 1 : 0;
        float* shared = axis.shared.data() + i * across;
        for (const Rect& other : kept) *shared++ = Shared(near, along(other));
        axis.firstMet[i] = axis.meets.size();
        for (std::size_t p = kept.size(); p < across; ++p) {
            *shared = Shared(near, along(pieces[p - kept.size()]));
            if (*shared++ > 0) axis.meets.push_back(p);
        }
    }
    axis.firstMet[moves.size()] = axis.meets.size();

    // A move met again tries the places that the first one tried, and none of them can be better the second time.
    axis.order.resize(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) axis.order[i] = i;
    std::ranges::stable_sort(axis.order, [&](std::size_t a, std::size_t b) { return moves[a] < moves[b]; });
    for (std::size_t k = 1; k < axis.order.size(); ++k) {
        if (moves[axis.order[k]] == moves[axis.order[k - 1]]) axis.tried[axis.order[k]] = 0;
    }
}

/// The move that takes the box onto the screen and clear of every box in `kept`, covering as few of the buttons among
/// `pieces` (`takesTaps`) as it can, then as little of the other pieces, then as little of `fight`, and the nearest of
/// those;
/// none when there is no room beside `kept`. The best place of a free stretch lies, along each axis, where the box is
/// now or where one of its sides meets a side of another box or of the screen, so those moves are all that it tries.
/// `lists` are kept from one search to the next.
std::optional<Spot> BestPlace(const Rect& box, std::span<const Rect> kept, std::span<const Rect> pieces,
                              std::span<const char> takesTaps, std::span<const Soft> fight, const Rect& screen,
                              UIDpsMeter::PlaceLists& lists) {
    std::vector<float>& xs = lists.x.moves;
    std::vector<float>& ys = lists.y.moves;
    xs.assign({0, screen.Min().x - box.Min().x, screen.Max().x - box.Max().x});
    ys.assign({0, screen.Min().y - box.Min().y, screen.Max().y - box.Max().y});
    for (const std::span<const Rect> boxes : {kept, pieces}) {
        for (const Rect& other : boxes) {
            xs.insert(xs.end(), {other.Max().x + kKeptGap - box.Min().x, other.Min().x - kKeptGap - box.Max().x});
            ys.insert(ys.end(), {other.Max().y + kKeptGap - box.Min().y, other.Min().y - kKeptGap - box.Max().y});
        }
    }
    for (const Soft& soft : fight) {
        const Rect& other = soft.box;
        xs.insert(xs.end(), {other.Max().x - box.Min().x, other.Min().x - box.Max().x});
        ys.insert(ys.end(), {other.Max().y - box.Min().y, other.Min().y - box.Max().y});
    }
    MeasureMoves(xs, box.x, box.width, AlongX, kept, pieces, AlongX(screen), screen.width, lists.x);
    MeasureMoves(ys, box.y, box.height, AlongY, kept, pieces, AlongY(screen), screen.height, lists.y);

    const std::size_t across = kept.size() + pieces.size();
    std::optional<Spot> best;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (lists.x.tried[i] == 0) continue;
        const float* alongX = lists.x.shared.data() + i * across;
        const std::span<const std::size_t> metAlongX{lists.x.meets.data() + lists.x.firstMet[i],
                                                     lists.x.meets.data() + lists.x.firstMet[i + 1]};
        for (std::size_t j = 0; j < ys.size(); ++j) {
            if (lists.y.tried[j] == 0) continue;
            const Vec2 shift{xs[i], ys[j]};
            const bool isNearer = !best || shift.SqrLength() < best->shift.SqrLength();
            if (best && !best->CoversHud() && best->overFight == 0 && !isNearer) continue;
            // A box that only touches another would lie over it with its frame.
            const float* alongY = lists.y.shared.data() + j * across;
            bool isOverKept = false;
            for (std::size_t k = 0; k < kept.size() && !isOverKept; ++k) isOverKept = alongX[k] > 0 && alongY[k] > 0;
            if (isOverKept) continue;
            // How much of the pieces it covers, in their order, counted up to the best place's. Only the pieces that
            // it meets along both axes add to it.
            Spot spot{shift};
            for (const std::size_t p : metAlongX) {
                if (alongY[p] > 0)
                    (takesTaps[p - kept.size()] != 0 ? spot.overButtons : spot.covered) += alongX[p] * alongY[p];
                if (best && best->CoversLessHudThan(spot)) break;
            }
            if (best && best->CoversLessHudThan(spot)) continue;
            spot.overFight = FightShare({box.x + shift.x, box.y + shift.y, box.width, box.height}, fight);
            if (!best || spot.IsBetterThan(*best) || (!best->IsBetterThan(spot) && isNearer)) best = spot;
        }
    }
    return best;
}

}  // namespace

void UIDpsMeter::PartyFigures(std::vector<Rect>& figures) const {
    figures.clear();
    for (const ObjectControl* actor : Party()) {
        if (const std::optional<Rect> figure = FigureOf(actor, _root)) figures.push_back(*figure);
    }
}

void UIDpsMeter::PartyTagged(std::vector<Rect>& tagged) const {
    tagged.clear();
    for (const ObjectControl* actor : Party()) {
        std::optional<Rect> box = FigureOf(actor, _root);
        if (!box) continue;
        const CharacterInfoTagControl& tags = actor->tagControl;
        for (const Ref<CharacterInfoTag>& tag : {tags.hpGaugeTag, tags.nicknameTag, tags.levelTag, tags.titleTag}) {
            if (tag && tag->node->ActiveInHierarchy()) box = box->Union(WidgetBounds(tag->node, _root));
        }
        tagged.push_back(*box);
    }
}

Rect UIDpsMeter::FightAround(const Rect& figure) {
    return {figure.x - kFightRoom, figure.y - kFightRoom, figure.width + 2 * kFightRoom,
            figure.height + 2 * kFightRoom};
}

void UIDpsMeter::Build(Ref<Node> root) {
    _root = root;
    const Ref<Panel> panel = Theme::Page(this, "Panel");
    panel->SetDepth(9000);
    panel->SetSortingOrder(5);
    _panelTf = panel->node;

    _mask = Preferences::GetInt(PREF_COLS, ALL_COLS) & ALL_COLS;
    DpsMeter::ShowRaw = Preferences::GetInt(PREF_RAW) == 1;
    Layout();
    ApplyVisible();
}

void UIDpsMeter::Layout() {
    _panelTf->DestroyChildren();
    _shown.clear();
    float tableWidth = SIDE + NAME_W + SIDE;
    for (int col = 0; col < MAX; ++col) {
        if (!IsShown(col)) continue;
        _shown.push_back(static_cast<Col>(col));
        tableWidth += COL_GAP + COL_W.at(col);
    }
    _w = std::max(tableWidth, MIN_W);

    Theme::Solid(_panelTf, "Frame", C_BORDER, FromCorner(-2, 2, _w + 4, H + 4));
    Theme::Solid(_panelTf, "Body", C_BODY, FromCorner(0, 0, _w, H));
    Theme::Solid(_panelTf, "TitleBar", C_TITLE, FromCorner(0, 0, _w, TITLE_H));
    LayOutButtons();
    LayOutTable();
    LayOutTitle();
    ApplyModeButton();
}

void UIDpsMeter::LayOutButtons() {
    float x = _w - SIDE - kChipsWidth;
    for (int col = 0; col < MAX; ++col, x += CHIP_W + CHIP_GAP) {
        const bool isOn = IsShown(col);
        AddButton(_panelTf, Concat("ColToggle_", COL_HEAD.at(col)), x, CHIP_W, isOn ? C_CHIP_ON : C_CHIP_OFF,
                  Concat(isOn ? "[fff2c0]" : "[777777]", COL_HEAD.at(col), "[-]"), CLICK(OnClickColumn, col));
    }
    _resetBg = AddButton(_panelTf, "ResetBtn", SIDE, RESET_W, C_RESET, "[ffffff]RESET[-]", CLICK(OnClickReset));
    _flashUntil = -1;
    _modeBg = AddButton(_panelTf, "ModeBtn", SIDE + RESET_W + MODE_GAP, MODE_W, C_MODE_EFF, "", CLICK(OnClickMode));
    _modeLbl = _modeBg->node->Find<Label>("Label");
}

void UIDpsMeter::LayOutTitle() {
    constexpr float kTop = -2;
    const std::string title = UiText::Get("UiMsg_DpsMeter_Title", "[ffd700]딜 미터[-]", "[ffd700]DPS Meter[-]");
    _title = AddLabel(_panelTf, title, 18, FromCorner(SIDE, kTop, 110, LINE_H), Pivot::Left);
    _title->bold = true;

    // The caption gets room for either mode, so that switching moves nothing. A caption longer than its room would be
    // drawn smaller: where the table is wide, it takes what the figures at the right leave.
    const float captionX = std::ceil(_title->PrintedSize().x) + 16;
    const float room = std::max(MODE_TITLE_MAX, _w - captionX - 14 - kFiguresRoom);
    _titleMode = AddLabel(_panelTf, "", 13, FromCorner(captionX, kTop - 2, room, LINE_H), Pivot::Left);
    const float widest = std::max(_titleMode->Measure(ModeTitle(true)).x, _titleMode->Measure(ModeTitle(false)).x);
    _titleMode->SetWidth(Clamp(std::ceil(widest) + 2, 1, room));

    const float width = std::max(_w - captionX - _titleMode->Width() - 14, 120.0F);
    _titleRight = AddLabel(_panelTf, "", FONT, FromCorner(_w - width - 6, kTop, width, LINE_H), Pivot::Right);
}

void UIDpsMeter::LayOutTable() {
    Theme::Solid(_panelTf, "Headings", C_HEAD, FromCorner(0, kHeadingsY, _w, HEAD_H));
    Theme::Solid(_panelTf, "HeroRow", C_ZRROW, FromCorner(0, RowY(DpsMeter::Player), _w, LINE_H));
    Theme::Solid(_panelTf, "MercenaryRow", C_ZEBRA, FromCorner(0, RowY(DpsMeter::Mercenary), _w, LINE_H));
    Theme::Solid(_panelTf, "TotalLine", C_LINE, FromCorner(6, RowY(DpsMeter::MAX) + 1, _w - 12, 1));

    const auto addCells = [this](float x, float width, Pivot side) {
        for (int row = 0; row < ROWS; ++row) {
            _cell.at(row).push_back(AddLabel(_panelTf, "", FONT, FromCorner(x, RowY(row), width, LINE_H), side));
        }
    };
    _cell = {};
    addCells(SIDE, NAME_W, Pivot::Left);

    // The figures keep to the right edge, however few they are.
    float x = _w - SIDE;
    for (const Col col : _shown) x -= COL_GAP + COL_W.at(col);
    for (const Col col : _shown) {
        const float width = COL_W.at(col);
        x += COL_GAP;
        AddLabel(_panelTf, COL_HEAD.at(col), 13, FromCorner(x, kHeadingsY, width, HEAD_H), Pivot::Right)
            .Tint(kHeadingTint);
        addCells(x, width, Pivot::Right);
        x += width;
    }
}

void UIDpsMeter::ApplyPosition() {
    Survey(surveyNow);
    PlaceAmong(surveyNow);
}

void UIDpsMeter::Survey(Surroundings& around) const {
    around.screen = UiScreen::Size();
    KeptClear(around.kept);
    around.top = kDefaultTop;
    if (const Ref<Node> buttons = UiManager::Instance ? UiManager::Instance->RightDownObj : nullptr) {
        around.top = std::max(WidgetBounds(buttons, _root).Max().y + GAP_ABOVE_RIGHTDOWN, MIN_BOTTOM_Y) + H;
    }
    PartyTagged(around.party);
    HudPieces(around.pieces, &around.takesTaps);
}

void UIDpsMeter::PlaceAmong(const Surroundings& around) {
    movingSince = -1;
    surveyedBefore = false;
    placedForScreen = around.screen;
    placedClearOf.assign(around.kept.begin(), around.kept.end());
    const Vec2 half = placedForScreen / 2;
    const float top = around.top;

    float x = std::max(half.x - RIGHT_MARGIN - _w, kScreenMargin - half.x);
    const float lowest = H + kScreenMargin - half.y;
    float y = Clamp(top, lowest, half.y - kScreenMargin);

    // Down past the boss's bars and the meter's own switch, which would lie under it; never off the screen.
    for (bool moved = true; moved;) {
        moved = false;
        const Rect box{x, y - H, _w, H};
        for (const Rect& kept : placedClearOf) {
            if (!box.Overlaps(kept) || kept.Min().y - kKeptGap < lowest) continue;
            y = kept.Min().y - kKeptGap;
            moved = true;
        }
    }

    // Where that is over the party and the fight around it, as it is in a boss's fight, or over the HUD, as it may be
    // upright, the meter goes to the nearest place that leaves the fight, the HUD's pieces and what it kept clear of
    // above in sight. A screen with no such room for the whole table may have it for a smaller one, drawn a step
    // smaller each time. Where none has it, the table goes where it leaves the fight and what it kept clear of in
    // sight, at the size that covers the least of the HUD. Where every such place covers a button, as on the squarer
    // upright screens in a boss's fight, it lies over what it kept clear of rather than over a button: over the stage's
    // title, waves and bars before the party and its tags.
    float scale = 1;
    placedClearOfParty = true;
    placedOverHud = false;
    std::vector<Rect>& fights = placeFights;
    fights.clear();
    for (const Rect& member : around.party) fights.push_back(FightAround(member));
    const std::vector<Rect>& pieces = around.pieces;
    const Rect there{x, y - H, _w, H};
    const auto isUnder = [&](const Rect& piece) { return there.Overlaps(piece); };
    if (std::ranges::any_of(fights, isUnder) || std::ranges::any_of(pieces, isUnder)) {
        std::vector<Rect>& kept = placeKept;
        kept.assign(placedClearOf.begin(), placedClearOf.end());
        kept.insert(kept.end(), fights.begin(), fights.end());
        const float sideMargin = Clamp((placedForScreen.x - _w) / 2, 0, kScreenMargin);
        const Rect screen{-half.x + sideMargin, -half.y + kScreenMargin, placedForScreen.x - 2 * sideMargin,
                          placedForScreen.y - 2 * kScreenMargin};
        std::span<const Rect> hard = kept;
        std::span<const Rect> soft = pieces;
        std::span<const char> softTakesTaps = around.takesTaps;
        const auto bestAt = [&](float size, std::span<const Soft> over) {
            return BestPlace({x, y - H * size, _w * size, H * size}, hard, soft, softTakesTaps, over, screen,
                             placeLists);
        };
        // The largest size that finds room, each a step smaller than the one before.
        const auto search = [&](std::optional<Spot>& place, std::span<const Soft> over) {
            for (float size = 1; size > kSmallest - kScaleStep / 2 && (!place || place->CoversHud());
                 size -= kScaleStep) {
                const std::optional<Spot> found = bestAt(size, over);
                if (found && (!place || found->IsBetterThan(*place))) {
                    place = found;
                    scale = size;
                }
            }
        };
        std::optional<Spot> place;
        search(place, {});
        placedClearOfParty = place.has_value();
        // With no room beside the fight that leaves the HUD in sight, the table lies over the fight rather than the
        // HUD, where it covers the least of it, the party and its tags above all.
        std::vector<Soft>& over = placeOver;
        over.clear();
        for (std::size_t member = 0; member < fights.size(); ++member) {
            over.insert(over.end(), {Soft{fights[member], 1}, Soft{around.party[member], kHeroWeight}});
        }
        if (!fights.empty() && (!place || place->CoversHud())) {
            kept.resize(placedClearOf.size());
            hard = kept;
            std::optional<Spot> overFight;
            const float clearScale = scale;
            search(overFight, over);
            if (overFight && (!place || overFight->CoversLessHudThan(*place))) {
                place = overFight;
                placedClearOfParty = false;
            } else {
                scale = clearScale;
            }
        }
        if (!place || place->overButtons > 0) {
            // What it kept clear of counts as the HUD's pictures and texts do; the buttons among them are pieces of
            // their own.
            std::vector<Rect>& all = placeAll;
            std::vector<char>& allTakesTaps = placeAllTakesTaps;
            all.assign(pieces.begin(), pieces.end());
            all.insert(all.end(), placedClearOf.begin(), placedClearOf.end());
            allTakesTaps.assign(around.takesTaps.begin(), around.takesTaps.end());
            allTakesTaps.resize(all.size(), 0);
            hard = {};
            soft = all;
            softTakesTaps = allTakesTaps;
            std::optional<Spot> overKept;
            const float lastScale = scale;
            search(overKept, over);
            if (overKept && (!place || overKept->overButtons < place->overButtons)) {
                place = overKept;
                placedClearOfParty = overKept->overFight == 0;
            } else {
                scale = lastScale;
            }
        }
        if (place) {
            x += place->shift.x;
            y += place->shift.y;
        }
        placedOverHud = place && place->CoversHud();
        if (placedOverHud) placedAmong.assign(pieces.begin(), pieces.end());
    }
    _panelTf->SetLocalScale(scale);
    _panelTf->SetLocalPosition({x, y, 0});
    placedOverParty = placedClearOfParty ? 0 : OverTheParty();
}

void UIDpsMeter::HudPieces(std::vector<Rect>& pieces, std::vector<char>* takesTaps) const {
    pieces.clear();
    if (takesTaps) takesTaps->clear();
    if (!UiManager::Instance) return;
    UiManager::Instance->FieldCovers(pieces, takesTaps);
    // The field's name rising in at a start and the level's badge of a level-up pass in a moment, as the level-up's
    // words do, which are an effect, and keep clear of the meter themselves.
    for (const Ref<Node>& passing : {UiManager::Instance->StageNameObj, UiManager::Instance->LevelUpTxtObj}) {
        const Ref<UiElement> shown = passing ? UiElement::Of(passing) : nullptr;
        if (!shown || !passing->ActiveInHierarchy() || !shown->IsVisible()) continue;
        const Rect box = WidgetBounds(passing, nullptr);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (box.Union(pieces[i]) == box) continue;
            pieces[kept] = pieces[i];
            if (takesTaps) (*takesTaps)[kept] = (*takesTaps)[i];
            ++kept;
        }
        pieces.resize(kept);
        if (takesTaps) takesTaps->resize(kept);
    }
    for (Rect& piece : pieces) {
        const Vec3 low = _root->PointToLocal({piece.Min().x, piece.Min().y, 0});
        const Vec3 high = _root->PointToLocal({piece.Max().x, piece.Max().y, 0});
        piece = Rect::FromCorners({low.x, low.y}, {high.x, high.y});
    }
}

bool UIDpsMeter::HudHasMoved() {
    HudPieces(piecesNow);
    if (placedOverHud) return piecesNow != placedAmong;
    const Rect placed = PlacedBox();
    return std::ranges::any_of(piecesNow, [&](const Rect& piece) { return placed.Overlaps(piece); });
}

std::optional<Rect> UIDpsMeter::ShownBox() {
    if (!Instance || !DpsMeter::Visible || !Instance->_panelTf || !Instance->_panelTf->ActiveInHierarchy()) {
        return std::nullopt;
    }
    return WidgetBounds(Instance->_panelTf, nullptr);
}

Rect UIDpsMeter::PlacedBox() const {
    const Vec3 corner = _panelTf->LocalPosition();
    const float scale = _panelTf->LocalScale().x;
    return {corner.x, corner.y - H * scale, _w * scale, H * scale};
}

bool UIDpsMeter::CoversTheParty() {
    PartyFigures(figuresNow);
    const Rect placed = PlacedBox();
    return std::ranges::any_of(figuresNow, [&](const Rect& figure) { return placed.Overlaps(figure); });
}

float UIDpsMeter::OverTheParty(float* figureArea) {
    PartyFigures(figuresNow);
    const Rect placed = PlacedBox();
    float over = 0;
    if (figureArea) *figureArea = 0;
    for (const Rect& figure : figuresNow) {
        if (figureArea) *figureArea += figure.width * figure.height;
        const Rect under = placed.Intersection(figure);
        if (!under.IsEmpty()) over += under.width * under.height;
    }
    return over;
}

bool UIDpsMeter::PartyCameUnder() {
    float figureArea = 0;
    const float over = OverTheParty(&figureArea);
    return over > 0 && over > placedOverParty + figureArea * kHeroSlack;
}

void UIDpsMeter::KeptClear(std::vector<Rect>& kept) const {
    kept.clear();
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return;
    const auto add = [&](Ref<Node> piece) {
        if (piece && piece->ActiveInHierarchy()) kept.push_back(WidgetBounds(piece, _root));
    };
    if (const Ref<UIBossTag> boss = hud->bossTag; boss && boss->rootObj && boss->rootObj->ActiveInHierarchy()) {
        // The entrance's banner passes over the field in a moment, as it does over the rest of the HUD: the meter keeps
        // its place under it rather than fleeing to wherever is left, over the menu's buttons, say.
        const Ref<Node> entrance = boss->notiEnterBossAnim ? boss->notiEnterBossAnim->node : nullptr;
        for (int part = 0; part < boss->rootObj->ChildCount(); ++part) {
            if (const Ref<Node> piece = boss->rootObj->Child(part); piece != entrance) add(piece);
        }
    }
    if (hud->bossBuffTag) add(hud->bossBuffTag->BuffSlotTrans);
    add(hud->node->Find(kToolsBlock));
    // The feed of gains as high as its rows may stand, which come and go with what the hero picks up.
    if (const Ref<Grid> feed = hud->GetItemUIGrid(); feed && feed->node->ActiveInHierarchy()) {
        const Rect rows = BoxAround(feed->pivot, feed->cellSize * Vec2(1, UiManager::GET_ITEM_SLOT_MAX));
        const auto inRoot = [&](Vec2 corner) {
            const Vec3 point = _root->PointToLocal(feed->node->PointToWorld({corner.x, corner.y, 0}));
            return Vec2(point.x, point.y);
        };
        kept.push_back(Rect::FromCorners(inRoot(rows.Min()), inRoot(rows.Max())));
    }
}

void UIDpsMeter::ApplyModeButton() {
    const bool raw = DpsMeter::ShowRaw;
    Piece(_modeBg).Tint(raw ? C_MODE_RAW : C_MODE_EFF);
    const std::string caption =
        raw ? UiText::Get("UiMsg_DpsMeter_Raw", "전체", "All") : UiText::Get("UiMsg_DpsMeter_Eff", "유효", "Effective");
    _modeLbl->SetText(Concat("[ffffff]", caption, "[-]"));
    _titleMode->SetText(ModeTitle(raw));
}

void UIDpsMeter::ShowResetFlash(bool lit) {
    Piece(_resetBg).Tint(lit ? C_RESET_HI : C_RESET);
}

}  // namespace vorlane
