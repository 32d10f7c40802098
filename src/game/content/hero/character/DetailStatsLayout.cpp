// The panel of detailed stats, and its help.
#include "base/Format.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/character/CharacterParts.h"
#include "game/content/hero/character/DetailStatSlot.h"
#include "game/content/hero/character/ZrDetailStatRows.h"
#include "game/ui/UiParts.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

using Grade = BUFF_TARGET_MONSTER;

// One entry of the tables below: option names the row, while stat and grade choose what is added
// up. The default grade suits stats that are not split by kind of monster.
struct FixedRow {
    ITEM_OPTION option;
    BUFF_STAT stat;
    Grade grade = Grade::ALL;
};

// Rows are made in this order, which is also their order under the first header.
constexpr FixedRow kStatRows[] = {
    {ITEM_OPTION::ATTACK_UP, BUFF_STAT::ATTACK},
    {ITEM_OPTION::DEFENCE, BUFF_STAT::DEFENSE},
    {ITEM_OPTION::HP_MAX, BUFF_STAT::HP_MAX},
    {ITEM_OPTION::HP_GEN, BUFF_STAT::HP_REGEN},
    {ITEM_OPTION::MANA_UP, BUFF_STAT::MP_MAX},
    {ITEM_OPTION::MP_GEN, BUFF_STAT::MP_REGEN},
    {ITEM_OPTION::ATTACK_SPEED_UP, BUFF_STAT::ATTACK_SPEED},
    {ITEM_OPTION::MOVE_SPEED_UP, BUFF_STAT::MOVE_SPEED},
    {ITEM_OPTION::DODGE, BUFF_STAT::DODGE},
    {ITEM_OPTION::HIT_RATE, BUFF_STAT::HIT},
    {ITEM_OPTION::CRIDAM_UP, BUFF_STAT::CRITICAL_DAMAGE},
    {ITEM_OPTION::CRIRATE_UP, BUFF_STAT::CRITICAL_RATE},
};

// The three damage rows share one stat and differ only in grade, as do the three soul rows. The
// last entry matters to DetailStatExtraRows, which puts its own rows right behind it.
constexpr FixedRow kAuxiliaryRows[] = {
    {ITEM_OPTION::DAM_UP_NORMAL, BUFF_STAT::TOTAL_DMG, Grade::COMMON},
    {ITEM_OPTION::DAM_UP_ELETE, BUFF_STAT::TOTAL_DMG, Grade::ELITE},
    {ITEM_OPTION::DAM_UP_BOSS, BUFF_STAT::TOTAL_DMG, Grade::BOSS},
    {ITEM_OPTION::GET_SOUL_NORMAL, BUFF_STAT::PURIFICATION_STONE, Grade::COMMON},
    {ITEM_OPTION::GET_SOUL_ELETE, BUFF_STAT::PURIFICATION_STONE, Grade::ELITE},
    {ITEM_OPTION::GET_SOUL_BOSS, BUFF_STAT::PURIFICATION_STONE, Grade::BOSS},
    {ITEM_OPTION::GET_PURIFIED_STONE, BUFF_STAT::GET_PURIFICATION_STONE},
    {ITEM_OPTION::ADD_GOLD_UP, BUFF_STAT::GOLD},
    {ITEM_OPTION::ADD_EXP_UP, BUFF_STAT::EXP},
    {ITEM_OPTION::PURIFIED_TIME, BUFF_STAT::FEVERTIME},
    {ITEM_OPTION::COOLTIME_DOWN, BUFF_STAT::COOLTIME},
};

constexpr Vec2 kHelpColumn{592, 624};
constexpr float kHelpGap = 16;

// Only sets up what the row stands for. Its value stays empty until SetStat is called. The node is
// named after the option, so each option should appear in the tables once.
Ref<DetailStatSlot> AddFixedRow(Ref<Node> list, const FixedRow& row) {
    const Ref<DetailStatSlot> slot = DetailStatSlot::Create(list, Concat("DetailStatSlot_", ToInt(row.option)));
    slot->BuffList = row.option;
    slot->Option = row.stat;
    slot->TargetMonster = row.grade;
    return slot;
}

}  // namespace

// Children are created in the order in which they are to be read: a header, its 12 rows, the
// second header, its 11 rows, and then whatever BuildLayout adds.
void UICharInfo::BuildDetailStats() {
    AddAbilityPanel =
        CharacterParts::SideWindow(sidePanels, "DetailStats", "UI_CHARINFO_DETAILS"_key, CLICK(OnClickCloseAddAbility));
    const auto back = Theme::Inset(AddAbilityPanel, "ListBack", {0, -28, 488, 576});
    AddAbilityGrid = Theme::List(back, "List", {0, 0, 480, 560}, DetailStatSlot::kCellSize);

    const Ref<ZrDetailStatRows> rows = AddAbilityPanel->Add<ZrDetailStatRows>();
    // Must be set before the first AddHeader, which places its bar in this grid.
    rows->Grid = AddAbilityGrid;
    rows->AddHeader("StatHeader", "Character_Stat", CLICK_ON(rows, OnClickHelpStat));
    for (const FixedRow& row : kStatRows) DetailStatSlotList.push_back(AddFixedRow(AddAbilityGrid->node, row));
    rows->AddHeader("SubHeader", "Character_SubStat", CLICK_ON(rows, OnClickHelpSub));
    // The list ends up with the 23 fixed rows only. Headers and the rows of BuildLayout stay out
    // of it, so its back() is the last auxiliary row.
    for (const FixedRow& row : kAuxiliaryRows) DetailStatSlotList.push_back(AddFixedRow(AddAbilityGrid->node, row));
    rows->BuildLayout(node);
}

// A header takes a full cell, so that it fits the list's even spacing. The whole bar is clickable,
// and the icon only hints at the help.
Ref<Node> ZrDetailStatRows::AddHeader(std::string name, std::string_view textKey, Click onHelp) {
    const auto bar = Theme::Clickable(Theme::Card(Grid, std::move(name), {Vec2::Zero, DetailStatSlot::kCellSize}),
                                      std::move(onHelp));
    Theme::Heading(bar, "Label", Wording::Key(std::string(textKey)), {-20, 0, 408, 28}).Left().Font(20);
    Theme::Icon(bar, "Help", "ui_help", {212, 0}, 28);
    return bar;
}

void ZrDetailStatRows::BuildLayout(Ref<Node> popup) {
    // These rows all carry the same node name, so they can be told apart only through the fields
    // that keep them.
    const auto addRow = [this] { return DetailStatSlot::Create(Grid->node, "HeroRow"); };
    ResHeader = AddHeader("ResHeader", "UI_DS_HDR_RES", CLICK(OnClickHelp));
    std::ranges::generate(ResRows, addRow);
    OverHeader = AddHeader("OverHeader", "UI_DS_HDR_OVER2", CLICK(OnClickHelpOver));
    // The order of the pointers is the order on the panel: the attack and defence reductions stand
    // between the third and the fourth of OverRows.
    for (auto* row :
         {&OverRows[0], &OverRows[1], &OverRows[2], &OverAtkDownRow, &OverDefDownRow, &OverRows[3], &OverExtraRow}) {
        *row = addRow();
    }
    SkillHeader = AddHeader("SkillHeader", "UI_DS_HDR_SKILL", CLICK(OnClickHelpSkill));
    SkillRow = addRow();

    // The overlays hang on the popup and not on the grid, so they take no cell in the list.
    HelpPanel = Theme::Overlay(popup, "Help", CLICK(OnClickHelpClose));
    const auto frame = Theme::Frame(HelpPanel, "Frame", {Vec2::Zero, kHelpColumn});
    // Both columns are made alike in the same frame. PlaceHelpColumns and CloseStackedGap rely on
    // that frame being the labels' direct parent, since they resize it through the label.
    const auto addColumn = [&](const char* name) {
        const auto column =
            Theme::Paragraph(frame, name, "", {Vec2::Zero, kHelpColumn}).Fit(Overflow::Shrink).Font(22).Cover();
        column->node->Add<HelpLinkLabel>(this);
        return column;
    };
    HelpLabel = addColumn("Left");
    HelpLabel2 = addColumn("Right");

    HelpSubPanel = Theme::Overlay(popup, "HelpSub", CLICK(OnClickHelpSubClose));
    HelpSubLabel = UiParts::HelpSheet(HelpSubPanel, CLICK(OnClickHelpSubClose));
}

void ZrDetailStatRows::FitHelpSubFrame() {
    UiParts::FitSheet(*HelpSubLabel);
}

// Sets the frame and the columns for one column, two side by side or two stacked. Sizes start from
// the full column each time, so a change of the screen's orientation leaves nothing behind.
void ZrDetailStatRows::PlaceHelpColumns(bool both) {
    // Upright, two columns stand one above the other and share the screen's height, frame and margins included.
    constexpr float kScreenMargin = 16;
    const bool stacked = both && UiScreen::IsPortrait();
    Vec2 column = kHelpColumn;
    if (stacked) {
        const float room = UiScreen::Size().y - 2 * (kScreenMargin + Theme::kMargin) - kHelpGap;
        // Half the room goes to each column, up to its full height: 1000 gives 500 each, while
        // 1400 would give 700 and is held at 624.
        column.y = std::min(kHelpColumn.y, room / 2);
    }
    HelpLabel->SetSize(column);
    HelpLabel2->SetSize(column);

    Vec2 step;
    // The way from the first column's top left corner to the second's: 608 to the right side by
    // side, or 640 down when stacked at full height. A single column needs none.
    if (both) step = stacked ? Vec2(0, -column.y - kHelpGap) : Vec2(column.x + kHelpGap, 0);

    // Side by side this comes to 1200 by 624, which puts the first corner at (-600, 312) and
    // centres the pair in the frame.
    const Vec2 room = column + Vec2(step.x, -step.y);
    const Vec2 topLeft(-room.x / 2, room.y / 2);
    HelpLabel->node->Parent()->Get<Sprite>()->SetSize(room + Vec2::One * (2 * Theme::kMargin));
    HelpLabel->node->SetLocalPosition({topLeft, 0});
    HelpLabel2->node->SetLocalPosition({topLeft + step, 0});
    HelpLabel2->node->SetActive(both);
}

// Pulls the stacked columns together to the height of their printed text. It needs the texts
// already set and PlaceHelpColumns already run, as it reads the printed sizes and whether the
// second column is shown.
void ZrDetailStatRows::CloseStackedGap() {
    if (!UiScreen::IsPortrait() || !HelpLabel2->node->ActiveSelf()) return;
    // A line's rounding to the pixel must not make a column shrink its text.
    constexpr float kSlack = 2;
    const float width = HelpLabel->Width();
    const float first = HelpLabel->PrintedSize().y + kSlack;
    const float second = HelpLabel2->PrintedSize().y + kSlack;
    // Printed heights of 300 and 200 become 302 and 202 with the slack, 520 in all with the gap.
    // The first column starts at 260 and the second at -58, which ends at -260.
    const float total = first + kHelpGap + second;
    HelpLabel->SetHeight(first);
    HelpLabel2->SetHeight(second);
    HelpLabel->node->Parent()->Get<Sprite>()->SetSize(Vec2(width, total) + Vec2::One * (2 * Theme::kMargin));
    HelpLabel->node->SetLocalPosition({-width / 2, total / 2, 0});
    HelpLabel2->node->SetLocalPosition({-width / 2, total / 2 - first - kHelpGap, 0});
}

}  // namespace vorlane
