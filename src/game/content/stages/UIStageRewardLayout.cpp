/*
 * Builds the widget tree of the result popup and stores its parts in the fields that the showing
 * code fills later. BuildLayout makes the screen cover, the emblems and one window, then puts the
 * clear view and the failure view into that window, so an outcome is shown by switching one view
 * on and the other off. Texts that depend on the mode or the result start empty. AddCell runs
 * later, once for each reward brought in while the result is up.
 */
#include "game/content/stages/UIStageReward.h"

#include "game/ui/SetShown.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/TouchArea.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kWindowSize{672, 480};
constexpr float kContentWidth = 624;
constexpr float kCellSize = 80;
constexpr float kCellStep = 88;
constexpr float kButtonsY = -184;
constexpr float kCardsY = 132;

}  // namespace

void UIStageReward::BuildLayout() {
    dimCover = TouchArea::Of(Theme::Dim(this)->node);
    const auto content = Theme::Group(this, "Content", {0, -48});

    // The emblems rise from behind the window's title bar.
    constexpr float kEmblemY = 288;
    resultAni = Theme::Effect(content, "Clear", "rays", {0, kEmblemY - 16, 400, 400});
    resultAni->AddClip("clear1", "burst");
    resultAni->AddClip("clear2", "rays");
    // The burst plays once; its end then starts the looping rays through LoopClearAnimation.
    resultAni->onFinished.Set(CLICK(LoopClearAnimation));
    Theme::Icon(resultAni, "Emblem", "result_clear", {0, 28}, 136);
    resultImg = Theme::Icon(content, "Defeat", "arena_lose001", {0, kEmblemY + 12}, 136);

    const auto window = Theme::Window(content, "Window", "", kWindowSize);
    titleTxt = window->label;
    BuildClearView(window);
    BuildFailureView(window);
    // The countdown hangs on the window and not on the clear view, because a defeat while farming
    // a boss counts down too.
    countdownTxt = Theme::Caption(window, "Countdown", "", {0, -128, kContentWidth, 28}).Font(20);
}

void UIStageReward::BuildClearView(Ref<Node> window) {
    clearView = Theme::Group(window, "Cleared");

    // The two cards fill the content width: 304 wide around -160 and 160, they span -312 to -8 and
    // 8 to 312, which is 624 with a gap of 16.
    const auto goods = Theme::Card(clearView, "Goods", {-160, kCardsY, 304, 56});
    goodsImg = Theme::Icon(goods, "Icon", "", {-116, 0}, 44);
    goodsTxt = Theme::Heading(goods, "Amount", "", {24, 0, 216, 40}).Right();
    const auto experience = Theme::Card(clearView, "Experience", {160, kCardsY, 304, 56});
    Theme::Icon(experience, "Icon", "result_exp", {-116, 0}, 44);
    expTxt = Theme::Heading(experience, "Amount", "", {24, 0, 216, 40}).Right().Tint(Theme::kGood);

    rewardsBox = Theme::Group(clearView, "Drops", {0, 32});
    Theme::Inset(rewardsBox, "RewardsBack", {0, 0, kContentWidth, 112});
    rewardGrid = Theme::List(rewardsBox, "Rewards", {0, 0, kContentWidth - 8, 104}, {kCellStep, kCellStep + 16},
                             Theme::Scroll::Horizontal);
    noDropsTxt = UiParts::EmptyNote(rewardsBox, "Empty", "UI_STAGE_REWARD_EMPTY"_key, {0, 0, kContentWidth - 48, 64});

    rankArea = Theme::Group(clearView, "Rank", {280, 224});
    // The order matters: ShowDungeonResult shows the badge whose index equals the grade, so grade
    // 0 must find "s" first and grade 2 finds "b".
    for (const char* grade : {"s", "a", "b", "c", "d"}) {
        Rank.push_back(Theme::Icon(rankArea, grade, std::string("result_rank_") + grade, {}, 120).Turned(-10));
    }

    // Both switches can share one place since at most one shows: the stage switch after a normal
    // stage, the dungeon switch after a floor cleared with the best grade.
    const Place switchPlace{0, -72, 280, 40};
    autoNextStageToggle =
        Theme::Checkbox(clearView, "AutoStage", "UI_STAGE_AUTO_NEXT"_key, switchPlace, CLICK(OnToggled));
    autoNextDungeonToggle =
        Theme::Checkbox(clearView, "AutoDungeon", "Ui_Dungeon_Auto_Next"_key, switchPlace, CLICK(OnToggled));

    // Both buttons must stay direct children of this grid: PopupOpen finds it as the parent of
    // backBtn and repositions it once it has settled whether nextBtn shows.
    const auto buttons = Theme::Cells(clearView, "Buttons", {0, kButtonsY}, {272, 64});
    backBtn = Theme::SecondButton(buttons, "Back", "", {0, 0, 256, 64}, CLICK(OnClickBack));
    nextBtn = Theme::MainButton(buttons, "Next", "", {0, 0, 256, 64}, CLICK(OnClickNext));
}

void UIStageReward::BuildFailureView(Ref<Node> window) {
    failureView = Theme::Group(window, "Failed");
    Theme::Heading(failureView, "Heading", "UI_STAGE_FAIL"_key, {0, 140, kContentWidth, 40}).Tint(Theme::kBad);
    const auto hints = Theme::Inset(failureView, "Hints", {0, 4, kContentWidth, 208});
    failureHintTxt = Theme::Paragraph(hints, "Text", "", {0, -16, kContentWidth - 48, 208}).Font(20);
    failureHintTxt->SetLineSpacing(8);
    Theme::SecondButton(failureView, "Return", "UI_STAGE_RETURN_BOTTON"_key, {0, kButtonsY, 256, 64},
                        CLICK(OnClickBack));
}

void UIStageReward::ArrangeForDrops(bool dropped) {
    SetShown(noDropsTxt, !dropped);
}

Ref<ItemSlot> UIStageReward::AddCell() {
    const Ref<ItemSlot> cell = ItemSlot::Create(rewardGrid, "Reward", {}, kCellSize);
    // A result's counts are for the eye: nothing reads its cells but a look and a touch.
    cell->countForTheEye = true;
    // The grid places the new cell first, so that the scroll view below reveals it where it really
    // stands. The caller fills the cell afterwards.
    rewardGrid->Reposition();
    const Ref<ScrollView> view = rewardGrid->node->GetInParents<ScrollView>();
    view->contentPivot = Pivot::Center;
    view->ResetPositionAndReveal(cell->node);
    return cell;
}

}  // namespace vorlane
