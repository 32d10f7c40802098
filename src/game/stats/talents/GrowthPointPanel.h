#pragma once

#include <map>
#include <string_view>

#include "game/stats/talents/GrowthPointDefs.h"
#include "widgets/theme/Piece.h"

namespace vorlane {

class Button;
class GrowthNodeSlot;
class ScrollView;
class TableLayout;
class UIUpgrade;

/// The talent tab of the upgrade window: the trees of the active preset, in which points are invested.
class GrowthPointPanel : public Component {
public:
    static Ref<GrowthPointPanel> Make(Under parent, Place place);  // GrowthPointLayout.cpp
    /// Gives the panel another height about its middle; the list takes all of the change.
    void FitHeight(float height);  // GrowthPointLayout.cpp

    /// Shows or hides the window's talent tab, as the operators' switch says.
    static void SetupTabs(Ref<UIUpgrade> ui);
    static bool CanEnterTab(Ref<UIUpgrade> ui, std::string_view tabName);

    /// @param resetScroll also reads the save file again.
    void Refresh(bool resetScroll = true);
    /// Invests one step of the window in the cell's node.
    void OnNodeUp(Ref<GrowthNodeSlot> slot);
    void OnClickReset();

    Ref<Label> PointTxt;
    Ref<Label> NextBandTxt;
    Ref<Button> ResetBtn;
    Ref<vorlane::ScrollView> ScrollView;
    Ref<TableLayout> Table;

private:
    /// With the labels "Title" and "Sub".
    static Ref<Node> MakeSectionRow(Under table, std::string name);  // GrowthPointLayout.cpp
    void BuildRowsIfNeeded();
    void ResetPreset();

    std::map<GrowthPointDefs::Tree, Ref<Node>> _sectionRows;
    std::map<std::string_view, Ref<GrowthNodeSlot>> _slots;  ///< By node id.
};

}  // namespace vorlane
