#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/render/Color.h"
#include "game/foundation/records/CombatEnums.h"

namespace vorlane {

class Button;
class Label;
class ScrollView;
class UIAdvBuff;
class Widget;

/// The buff pass's three blessings, as rows under the ad buffs of the ad buff popup: the rows move into a list that
/// scrolls, and the blessing rows show the pass's days left, or are dimmed with a button that sells the pass.
class MonthlyBlessUi {
public:
    /// A blessing row: what it shows, and what was made for it.
    struct Row {
        const char* icon;
        const char* nameKey;
        const char* effKey;
        BUFF_STAT stat;
        Ref<Node> go;
        Ref<Label> name;
        Ref<Label> info;
        Ref<Label> active;
        Ref<Label> buyLb;
        Ref<Node> btnRoot;
    };

    /// The ad buff rows, top to bottom.
    static constexpr const char* AD_ROWS[] = {"Buff1", "Buff2", "Buff3", "Buff4"};
    /// The distance of two rows, as the popup lays out its own.
    static constexpr float ROW_STEP = 120;
    static constexpr float ROW_H = 104;
    static constexpr float ROW_W = 632;
    static constexpr float CLIP_PAD = 10;
    /// Three rows: one page of the list.
    static constexpr float PAGE = 3 * ROW_STEP;
    static constexpr Color DIM{0.45f, 0.45f, 0.45f, 1.0f};

    /// Builds the list once for the popup.
    static void Ensure(Ref<UIAdvBuff> popup);
    /// Shows the buff pass's days on the blessing rows.
    static void Refresh(Ref<UIAdvBuff> popup);
    /// Scrolls a page down (1) or up (-1).
    static void Page(int dir);
    static void SetRowEnabled(Row& row, bool on);
    static std::string T(std::string_view key, std::string_view fallback);
    static void OpenMonthlyShop();
    static Ref<ScrollView> Scroll() { return _scroll; }
    static std::vector<Row>& Rows() { return _rows; }
    static bool ActiveNow() { return _activeNow; }

private:
    static inline Ref<UIAdvBuff> _ui;
    static inline Ref<ScrollView> _scroll;
    static inline bool _built = false;
    static inline bool _activeNow = false;
    static inline std::vector<Row> _rows;
    /// The colour each widget had when first seen, so that dimming never compounds.
    static inline std::map<Widget*, Color> _origColor;
    static inline const bool kKept = RunState::Keep(_ui, _scroll, _built, _activeNow, _rows, _origColor);
};

/// Keeps the ad buffs' "Active" labels of the popup counting down, and the page hints of its list in step with it.
class AdBlessTimeUi : public Component {
public:
    static constexpr double UPDATE_SEC = 0.5;

    void Setup(Ref<UIAdvBuff> popup, Ref<ScrollView> scroll, Ref<Node> hintUp, Ref<Node> hintDown);
    /// "Always" with the ad removal, else minutes and seconds.
    static std::string Remain(double seconds, bool permanent);
    /// Updates the labels and hints now.
    void Step();

private:
    void OnFrame() override;

    Ref<UIAdvBuff> _ui;
    Ref<ScrollView> _scroll;
    Ref<Node> _hint;
    Ref<Node> _hintUp;
    std::vector<Ref<Label>> _labels;
    double _next = 0;
};

}  // namespace vorlane
