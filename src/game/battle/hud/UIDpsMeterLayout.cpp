// Positions count from the panel's top left corner, y up.

#include "base/Format.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UIDpsMeter.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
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

}  // namespace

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
    const std::string title = UiText::Fallback("[ffd700]딜 미터[-]", "[ffd700]DPS Meter[-]");
    _title = AddLabel(_panelTf, title, 18, FromCorner(SIDE, kTop, 110, LINE_H), Pivot::Left);
    _title->bold = true;

    // The caption gets room for either mode, so that switching moves nothing.
    const float captionX = std::ceil(_title->PrintedSize().x) + 16;
    _titleMode = AddLabel(_panelTf, "", 13, FromCorner(captionX, kTop - 2, MODE_TITLE_MAX, LINE_H), Pivot::Left);
    const float widest = std::max(_titleMode->Measure(ModeTitle(true)).x, _titleMode->Measure(ModeTitle(false)).x);
    _titleMode->SetWidth(Clamp(std::ceil(widest) + 2, 1, MODE_TITLE_MAX));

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
    placedForScreen = UiScreen::Size();
    KeptClear(placedClearOf);
    const Vec2 half = placedForScreen / 2;

    float top = kDefaultTop;
    if (const Ref<Node> buttons = UiManager::Instance ? UiManager::Instance->RightDownObj : nullptr) {
        top = std::max(WidgetBounds(buttons, _root).Max().y + GAP_ABOVE_RIGHTDOWN, MIN_BOTTOM_Y) + H;
    }
    const float x = std::max(half.x - RIGHT_MARGIN - _w, kScreenMargin - half.x);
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
    _panelTf->SetLocalPosition({x, y, 0});
}

void UIDpsMeter::KeptClear(std::vector<Rect>& kept) const {
    kept.clear();
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return;
    const auto add = [&](Ref<Node> piece) {
        if (piece && piece->ActiveInHierarchy()) kept.push_back(WidgetBounds(piece, _root));
    };
    if (hud->bossTag) add(hud->bossTag->rootObj);
    if (hud->bossBuffTag) add(hud->bossBuffTag->BuffSlotTrans);
    add(hud->node->Find(kToolsBlock));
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
