#pragma once

#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class ItemSlot;
class Label;
class Node;
class Sprite;
struct TowerToastItem;

/// Shows one tower toast near the top of the screen: a head and the floor's rewards as icons with their counts, four
/// to a row. It holds for 2.2 s and fades over 1 s; each toast replaces the one on screen. Without its panel the same
/// words go to the plain system toast.
class InfiniteTowerToast {
public:
    static constexpr float ICON = 54;
    static constexpr float ROW_H = 60;
    static constexpr int PER_ROW = 4;
    static constexpr float GAP = 30;
    static constexpr float HEAD_H = 38;
    static constexpr float PAD = 10;
    static constexpr int FONT = 28;
    static constexpr float HOLD = 2.2F;
    /// The top edge's height, which its lane (`Lane::TowerReward`) gives in both orientations.
    static constexpr float TOP_Y = 292;

    /// One reward shown: its icon's sprite, when there is one, and its words without the leading "+".
    struct Cell {
        std::string sprite;
        std::string text;
    };

    /// Never throws. Does nothing for a null item.
    static void Show(const TowerToastItem* item);
    /// The toast as one text, for the plain system toast.
    static std::string Plain(const TowerToastItem& item);
    /// The cells of a toast: summon tickets of equal count merge into one cell at the first one's place.
    static std::vector<Cell> CellsOf(const TowerToastItem& item);

    // ---- Read-outs for tests ----
    static Ref<Node> Panel() { return _root; }
    static float RowMaxWidth() { return _rowMaxW; }

private:
    static bool Ensure();
    static void Build(const TowerToastItem& item);
    static bool IconOf(int key, int count, std::string& sprite);
    static Cell MakeCell(int key, int count, const std::string& text);

    static inline Ref<Node> _root;
    static inline Ref<Sprite> _bg;
    static inline Ref<Label> _head;
    static inline Ref<ItemSlot> _probe;
    static inline std::vector<Ref<Node>> _cells;
    static constinit inline float _rowMaxW = 0;
    static inline const bool kKept = RunState::Keep(_root, _bg, _head, _probe, _cells, _rowMaxW);
};

}  // namespace vorlane
