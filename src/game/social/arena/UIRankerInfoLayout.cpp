/*
 * Builds the popup with a ranked player's details: picture, name, level, score and costume on the
 * left, cells for equipment, skills, mercenary and pet on the right, and a challenge button below
 * them. BuildLayout creates the widgets with empty texts and stores them in members, to be filled
 * when a player is shown. The rows of cells come from CellRow, which puts them in a grid and hands
 * them back in order.
 */
#include <string>

#include "game/content/hero/CharProfileSlot.h"
#include "game/content/hero/CostumeViewer.h"
#include "game/social/arena/UIRankerInfo.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kWindow{800, 640};
constexpr float kLeftX = -200;
constexpr float kRightX = 180;
constexpr float kEquipCell = 72;
constexpr float kSkillCell = 60;
constexpr float kCompanionCell = 72;

// Returns the cells in the order they were made, so index 0 is Cell0; a count of zero gives an
// empty list. The grid's pitch is the cell size plus 8: equipment cells of 72 stand 80 apart.
std::vector<Ref<ItemSlot>> CellRow(Ref<Node> parent, std::string name, Vec2 position, float size, int count,
                                   int columns) {
    const auto grid = Theme::Cells(parent, std::move(name), position, {size + 8, size + 8}, columns);
    std::vector<Ref<ItemSlot>> cells;
    for (int i = 0; i < count; ++i) cells.push_back(ItemSlot::Create(grid, "Cell" + std::to_string(i), {}, size));
    return cells;
}

}  // namespace

void UIRankerInfo::BuildLayout() {
    const auto window =
        Theme::ModalWindow(this, "Window", "UI_RankerInfo_Title"_key, kWindow, CLICK(ManagerClosePopup));

    costumeViewer = CostumeViewer::Create(window, {kLeftX - 20, 80});
    RankerProfile = CharProfileSlot::Create(window, "Profile", {kLeftX - 120, -170}, 80);
    RankerLevelTxt = Theme::Caption(window, "Level", "", {kLeftX + 40, -138, 200, 28}).Left().Tint(Theme::kMuted);
    RankerNickTxt = Theme::Body(window, "Nickname", "", {kLeftX + 40, -170, 200, 32}).Left().Literal();
    RankerScoreTxt = Theme::Body(window, "Score", "", {kLeftX + 40, -204, 200, 32}).Left().Tint(Theme::kTitle);
    // The title line starts hidden, so code that fills it must also show it.
    RankerTitleTxt = Theme::Caption(window, "Title", "", {kLeftX, -240, 320, 24}).Hidden();

    // A grid's place is the centre of its cells.
    Theme::Caption(window, "EquipCap", "UI_RankerInfo_Equipment"_key, {kRightX, 236, 360, 24})
        .Left()
        .Tint(Theme::kMuted);
    RankerEquipItemList = CellRow(window, "Equipment", {kRightX, 148}, kEquipCell, kEquipCells, 4);
    Theme::Caption(window, "SkillCap", "UI_RankerInfo_Skills"_key, {kRightX, 52, 360, 24}).Left().Tint(Theme::kMuted);
    RankerSkillList = CellRow(window, "Skills", {kRightX, 4}, kSkillCell, kSkillCells, kSkillCells);
    Theme::Caption(window, "CompanionCap", "UI_RankerInfo_Companions"_key, {kRightX, -56, 360, 24})
        .Left()
        .Tint(Theme::kMuted);
    // Mercenary and pet are rows of one cell at the same height. Their centres lie at 180 - 124 =
    // 56 and 180 - 40 = 140, which leaves 12 between two cells of 72.
    RankerMercenaryList = CellRow(window, "Mercenary", {kRightX - 124, -108}, kCompanionCell, 1, 1);
    RankerPetList = CellRow(window, "Pet", {kRightX - 40, -108}, kCompanionCell, 1, 1);

    ChallengeBtnObj = Theme::MainButton(window, "ChallengeBtn", "UI_Arena_Challenge"_key, {kRightX + 80, -252, 220, 64},
                                        CLICK(OnClickChallenge));
}

}  // namespace vorlane
