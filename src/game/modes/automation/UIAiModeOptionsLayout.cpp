/*
 * Lays out the automation options popup: a dimmed backdrop, a titled window, a description, a
 * heading, three option rows stacked downwards and a start button. BuildLayout keeps the created
 * widgets in members and creates their texts empty, so the wording has to be set after it has run.
 */
#include "game/modes/automation/UIAiModeOptions.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Vec2 kWindow{640, 584};
constexpr float kRowWidth = 592;
constexpr float kRowHeight = 88;
// A step of 96 less the row height of 88 leaves a gap of 8 between cards.
constexpr float kRowStep = 96;
constexpr float kFirstRowY = 48;
constexpr float kCheck = 40;

UIAiModeOptions::Row MakeRow(Ref<Node> window, std::string name, float y) {
    UIAiModeOptions::Row row;
    const auto card = Theme::Card(window, std::move(name), {0, y, kRowWidth, kRowHeight});
    Theme::Clickable(card);
    row.root = card;
    row.check = Theme::Image(card, "Check", UIAiModeOptions::CHECK_ON, {-kRowWidth / 2 + 40, 0, kCheck, kCheck});
    constexpr float kTextX = 32;
    // The text is 472 wide around x 32, so it starts at -204, clear of the check, which ends at
    // -236.
    constexpr float kTextWidth = kRowWidth - 120;
    row.nameTxt = Theme::Heading(card, "Name", "", {kTextX, 18, kTextWidth, 32}).Left().Font(22).Lines(1);
    row.infoTxt = Theme::Caption(card, "Info", "", {kTextX, -18, kTextWidth, 40}).Left().Lines(2);
    return row;
}

}  // namespace

void UIAiModeOptions::BuildLayout() {
    dimObj = Theme::Dim(this);
    const auto window = Theme::Window(this, "Window", "", kWindow, CLICK(ManagerClosePopup));
    titleTxt = window->label;
    // Null when the window comes without a close button.
    closeBtn = window->closeButton ? window->closeButton->node : nullptr;

    descTxt = Theme::Body(window, "Desc", "", {0, 172, kRowWidth, 72}).Lines(3);
    optHeadTxt = Theme::Heading(window, "Head", "", {0, 112, kRowWidth, 32}).Left().Font(20);
    arenaRow = MakeRow(window, "Arena", kFirstRowY);
    bossRow = MakeRow(window, "Boss", kFirstRowY - kRowStep);
    // The rows sit at 48, -48 and -144.
    crystalRow = MakeRow(window, "Crystal", kFirstRowY - 2 * kRowStep);

    const auto start = Theme::MainButton(window, "Start", "", {0, -244, 240, 64});
    startBtn = start;
    startTxt = start->label;
}

}  // namespace vorlane
