#pragma once

#include "base/RunState.h"
#include "engine/Ref.h"

namespace vorlane {

class Grid;
class ScrollView;
class UIPayShop;

/// Turns the shop's event side tab into the monthly tab: one scrolling grid of tall cards for the products placed on
/// it, its button relabelled and moved third among the side tabs.
class MonthlyShopTab {
public:
    static constexpr int SIDE_TAB_INDEX = 7;
    static constexpr int SIDE_ORDER = 2;
    static constexpr const char* LABEL_KEY = "UI_Store_TapButton8";
    static constexpr const char* LABEL_FALLBACK = "월결제";

    /// Installs the tab; once, at the shop's start.
    static void Init(Ref<UIPayShop> shop);
    /// Fills or refreshes the page; whenever the tab is selected.
    static void Show(Ref<UIPayShop> shop);

    /// The page's grid and its scroll view; empty until installed, and again once their shop is gone.
    static Ref<Grid> InstalledGrid() { return _grid; }

private:
    static inline Ref<Grid> _grid;
    static inline Ref<ScrollView> _scroll;
    static inline const bool kKept = RunState::Keep(_grid, _scroll);
};

}  // namespace vorlane
