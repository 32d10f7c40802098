#include "game/content/stages/UIChapterGoal.h"

#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kStatWidth = 216;
constexpr std::array<float, 3> kStatX = {-172, 52, 276};
constexpr std::array kStatKeys = {"UI_Goal_Attack", "UI_Goal_Health", "UI_Goal_Defence"};

}  // namespace

Ref<ChapterGoalSlot> ChapterGoalSlot::Make(Ref<Node> list) {
    const auto row = Theme::Image(list, "Chapter", normalBgName, {0, 0, kCellSize.x - 8, kCellSize.y - 6});
    const Ref<ChapterGoalSlot> slot = row->node->Add<ChapterGoalSlot>();
    slot->background = row;
    slot->currentArrow = Theme::Icon(row, "Current", "ui_arrow", {-480, 0}, 24).Tint(Theme::kGold);
    slot->hurdleBadge = Theme::Icon(row, "Hurdle", "goal_hurdle", {-450, 0}, 36);
    slot->clearBadge = Theme::Icon(row, "Cleared", "ui_check", {-450, 0}, 28).Tint(Theme::kGood);
    slot->titleTxt = Theme::Body(row, "Title", "", {-356, 0, 144, 32}).Left().Font(20).Lines(1);
    for (std::size_t i = 0; i < kStatX.size(); ++i) {
        slot->statTxts[i] = Theme::Body(row, kStatKeys[i], "", {kStatX[i], 0, kStatWidth, 48}).Font(18);
    }
    slot->statusTxt = Theme::Body(row, "Status", "", {438, 0, 104, 32}).Font(18).Lines(1);
    return slot;
}

void UIChapterGoal::BuildLayout() {
    constexpr float kWidth = ChapterGoalSlot::kCellSize.x;
    const auto window =
        Theme::ModalWindow(this, "Window", "UI_Goal_Title"_key, {kWidth + 56, 640}, CLICK(OnClickClose));

    const auto header = Theme::Card(window, "Header", {0, 200, kWidth + 8, 80});
    chapterTxt = Theme::Heading(header, "Chapter", "", {-392, 14, 176, 32}).Left().Font(24);
    zoneTxt = Theme::Caption(header, "Zone", "", {-392, -16, 176, 24}).Left();
    for (std::size_t i = 0; i < kStatX.size(); ++i) {
        Theme::Caption(header, "Name", Wording::Key(kStatKeys[i]), {kStatX[i], 16, kStatWidth, 24});
        statTxts[i] = Theme::Body(header, kStatKeys[i], "", {kStatX[i], -14, kStatWidth, 32});
    }

    Theme::Inset(window, "ListBack", {0, -72, kWidth + 8, 448});
    const Ref<Grid> list = Theme::List(window, "List", {0, -72, kWidth, 440}, ChapterGoalSlot::kCellSize);
    for (int chapter = 1; chapter <= kChapters; ++chapter) slots.push_back(ChapterGoalSlot::Make(list->node));
}

}  // namespace vorlane
