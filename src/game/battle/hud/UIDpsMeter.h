#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "game/battle/hud/DpsMeter.h"

namespace vorlane {

class Label;
class Sprite;

/// The table over the battle that shows, once a second, what the DpsMeter has measured.
class UIDpsMeter : public Component {
public:
    enum Col : int { DMG = 0, RESO = 1, ATK = 2, SKILL = 3, PCT = 4, HEAL = 5, DEF = 6, MAX = 7 };

    static constexpr int ALL_COLS = 127;
    static constexpr float H = 180;
    static constexpr int ROWS = DpsMeter::MAX + 1;  ///< The sources, and their total.
    static constexpr const char* PREF_COLS = "DpsMeterCols";
    static constexpr const char* PREF_RAW = "DpsMeterRaw";

    /// What the search for a place measures along one axis, for each move that it tries along it.
    struct PlaceAxis {
        std::vector<float> moves;
        std::vector<char> tried;
        /// For each move, the length that the moved box shares with each box it keeps clear of and then with each
        /// piece of the HUD.
        std::vector<float> shared;
        /// The pieces, by their place in `shared`, that the box meets along the axis: those of move `i` from
        /// `firstMet[i]` to `firstMet[i + 1]`.
        std::vector<std::size_t> meets;
        std::vector<std::size_t> firstMet;
        std::vector<std::size_t> order;
    };
    /// The search's lists, kept from one placing to the next.
    struct PlaceLists {
        PlaceAxis x;
        PlaceAxis y;
    };
    /// A box over which the meter may lie, and how much each unit of its area counts.
    struct Soft {
        Rect box;
        float weight;
    };

    static inline Ref<UIDpsMeter> Instance;

    /// Builds the overlay under the first UI root, unless it exists or there is none.
    static void EnsureCreated();
    static void SetVisible(bool on);
    static void Toggle();
    static void SetColumn(int col, bool on);
    static void ResetMeasure();
    static void SetRawMode(bool raw);
    static std::string ModeTitle(bool raw);
    /// A bit for each column that is shown.
    static int ColumnMask() { return Instance ? Instance->_mask : ALL_COLS; }
    static float CurrentWidth() { return Instance ? Instance->_w : 0; }
    /// Where it is drawn, in world space, while it is shown: the names and bars of the field step out from under it.
    static std::optional<Rect> ShownBox();
    /// The text of a figure; the last row is the total.
    static std::string CellText(Col column, int row);

    void SetMask(int mask);
    void Refresh();

    void OnClickColumn(int col) { SetColumn(col, !IsShown(col)); }
    void OnClickReset() { ResetMeasure(); }
    void OnClickMode();

private:
    static constexpr double REFRESH_SEC = 1;
    static constexpr double FLASH_SEC = 0.2;
    /// What it keeps clear of may move on for this long before the meter steps aside without waiting for it to rest.
    static constexpr double LONGEST_WAIT_SEC = 0.5;

    void OnFrame() override;
    bool IsShown(int col) const { return (_mask & (1 << col)) != 0; }
    void ApplyVisible();
    void RefreshIfVisible();

    // UIDpsMeterLayout.cpp
    void Build(Ref<Node> root);
    void Layout();
    void LayOutButtons();
    void LayOutTitle();
    void LayOutTable();
    /// What the meter's place depends on, as found at one frame.
    struct Surroundings {
        Vec2 screen;
        std::vector<Rect> kept;   ///< See `KeptClear`.
        float top = 0;            ///< Of the place above the buttons at the lower right.
        std::vector<Rect> party;  ///< See `PartyTagged`.
        std::vector<Rect> pieces;
        std::vector<char> takesTaps;  ///< For each of `pieces`, whether it is a button.
    };
    void ApplyPosition();
    void Survey(Surroundings& around) const;
    void PlaceAmong(const Surroundings& around);
    /// The boxes, in the root's space, of what the meter must not cover: the boss's bars while a boss fights, and the
    /// HUD's switches.
    void KeptClear(std::vector<Rect>& kept) const;
    /// The figures of the party in sight, the hero first and then its companions, as the battle's camera shows them,
    /// in the root's space.
    void PartyFigures(std::vector<Rect>& figures) const;
    /// The figures, each with its tags.
    void PartyTagged(std::vector<Rect>& tagged) const;
    /// With the room around one of the party where monsters close in on it.
    static Rect FightAround(const Rect& figure);
    /// The boxes of the HUD's pieces, in the root's space, and for each whether it is a button.
    void HudPieces(std::vector<Rect>& pieces, std::vector<char>* takesTaps = nullptr) const;
    /// A piece of the HUD has come under it since it was placed clear of them, or, placed over some for want of room,
    /// the pieces have moved since: a banner that passed, say.
    bool HudHasMoved();
    /// Where it stands now, in the root's space.
    Rect PlacedBox() const;
    /// A figure of the party is under it.
    bool CoversTheParty();
    /// The area of the party's figures that lies under it, and, when asked, that of the whole figures.
    float OverTheParty(float* figureArea = nullptr);
    /// Placed over the fight, the party has come further under it by a good share of its figures.
    bool PartyCameUnder();
    void ApplyModeButton();
    void ShowResetFlash(bool lit);

    Ref<Node> _root;
    Ref<Node> _panelTf;
    Ref<Label> _title;
    Ref<Label> _titleRight;
    Ref<Label> _titleMode;
    Ref<Sprite> _resetBg;
    Ref<Sprite> _modeBg;
    Ref<Label> _modeLbl;
    /// For each row its name, and then a label for each of `_shown`.
    std::array<std::vector<Ref<Label>>, ROWS> _cell;
    std::vector<Col> _shown;
    int _mask = ALL_COLS;
    float _w = 0;
    double _next = 0;
    double _flashUntil = -1;
    Vec2 placedForScreen;
    std::vector<Rect> placedClearOf;
    std::vector<Rect> keptNow;     ///< Found again each frame, in a list that stays allocated.
    std::vector<Rect> keptBefore;  ///< As found the frame before.
    double movingSince = -1;       ///< Since when it has differed from `placedClearOf`, on the unscaled clock.
    Surroundings surveyNow;
    Surroundings surveyBefore;        ///< Of the frame before, while what it keeps clear of was moving.
    bool surveyedBefore = false;      ///< The frame before found `surveyBefore`.
    bool placedClearOfParty = false;  ///< At the last placing: else see `PartyCameUnder`.
    float placedOverParty = 0;        ///< Of the party's figures at the last placing, when that was over the fight.
    bool placedOverHud = false;       ///< At the last placing, for want of room.
    std::vector<Rect> placedAmong;    ///< The HUD's pieces then, when it lies over some.
    // The search for a place keeps its lists, so that placing again allocates nothing.
    std::vector<Rect> piecesNow;
    std::vector<Rect> placeKept;
    std::vector<Rect> placeFights;
    std::vector<Soft> placeOver;
    std::vector<Rect> placeAll;
    std::vector<char> placeAllTakesTaps;
    std::vector<Rect> figuresNow;
    PlaceLists placeLists;
};

}  // namespace vorlane
