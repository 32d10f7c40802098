#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "widgets/Click.h"
#include "widgets/TouchArea.h"

namespace vorlane {

class DetailStatSlot;
class Grid;
class Label;
class UICharInfo;
struct HelpPage;

/// The hero's own groups of the detailed stats (resonance, capped stats, skill damage), and the help of all groups.
class ZrDetailStatRows : public Component {
public:
    static constexpr const char* VALUE_FMT = "[D2C09A]{0}[-]";

    /// Finds the popup's rows, and refreshes them.
    static void Refresh(Ref<UICharInfo> popup);
    void Refresh();
    /// A percentage with its cap, in a warning colour when it is above that.
    static std::string CappedValue(double v, double cap);

    void OnClickHelp();
    void OnClickHelpOver();
    void OnClickHelpSkill();
    void OnClickHelpStat();
    void OnClickHelpSub();
    void OnClickHelpLink(std::string_view id);
    /// Makes the link's panel as tall as its text.
    void FitHelpSubFrame();
    /// Closes the sub-panel too.
    void OnClickHelpClose();
    void OnClickHelpSubClose();
    /// The back key: closes the open sheet, else the open page of help, and tells whether there was either.
    bool ConsumeBack();

    // ---- Layout (DetailStatsLayout.cpp) ----

    /// Adds a group's heading, with its help button, to `Grid`.
    Ref<Node> AddHeader(std::string name, std::string_view textKey, Click onHelp);
    /// Adds the hero's groups to `Grid`, and the help panels to the popup.
    void BuildLayout(Ref<Node> popup);

    Ref<vorlane::Grid> Grid;
    Ref<Node> ResHeader, OverHeader, SkillHeader;
    std::array<Ref<DetailStatSlot>, 4> ResRows, OverRows;
    Ref<DetailStatSlot> OverAtkDownRow;  ///< The damage resistance.
    Ref<DetailStatSlot> OverDefDownRow;  ///< The status resistance.
    Ref<DetailStatSlot> OverExtraRow;    ///< The enemy's defence reduction.
    Ref<DetailStatSlot> SkillRow;
    Ref<Node> HelpPanel, HelpSubPanel;
    Ref<Label> HelpLabel, HelpLabel2, HelpSubLabel;

private:
    void OnDisable() override { OnClickHelpClose(); }
    void FillResonance();
    void FillCapped();
    void ShowHelp(const HelpPage& page);
    /// Side by side, or in portrait one above the other.
    void PlaceHelpColumns(bool both);
    /// Upright, closes the room that the first of two stacked columns leaves under its text, and fits the frame.
    void CloseStackedGap();

    int _helpFont = 0;  ///< The size that both columns start from; 0 until the first page.
};

/// Sits on a help label: a tap on a link follows it, and any other closes the help.
class HelpLinkLabel : public Component, public PointerListener {
public:
    explicit HelpLinkLabel(Ref<ZrDetailStatRows> owner) : Owner(owner) {}

    void OnClick() override;

    Ref<ZrDetailStatRows> Owner;
};

}  // namespace vorlane
