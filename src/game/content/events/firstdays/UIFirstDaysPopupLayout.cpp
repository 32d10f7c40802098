#include "game/content/events/firstdays/UIFirstDaysPopup.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Narrow enough for an upright screen as it is.
constexpr Vec2 kWindow{680, 520};
constexpr Vec2 kCard{304, 300};
constexpr float kCardY = 8;

UIFirstDaysPopup::Card MakeCard(Ref<Node> window, const char* name, float x) {
    const auto card = Theme::Card(window, name, {x, kCardY, kCard.x, kCard.y});
    UIFirstDaysPopup::Card parts{.root = card->node};
    parts.headTxt = Theme::Heading(card, "Head", "", {0, 108, kCard.x - 32, 40});
    parts.lineTxt = Theme::Body(card, "Line", "", {0, 48, kCard.x - 32, 64});
    parts.statusTxt = Theme::Body(card, "Status", "", {0, -30, kCard.x - 32, 72});
    const auto bar = Theme::Gauge(card, "Bar", Theme::kGold, {0, -108, kCard.x - 48, 28});
    parts.barFill = bar;
    parts.barTxt = bar->label;
    return parts;
}

}  // namespace

void UIFirstDaysPopup::BuildLayout() {
    window = Theme::ModalWindow(this, "Window", "", kWindow, CLICK(OnClickClose));
    subTxt = Theme::Caption(window, "Day", "", {0, 184, 600, 28});
    chestCard = MakeCard(window->node, "Chest", -160);
    goalCard = MakeCard(window->node, "Goal", 160);
    leftBtn = Theme::MainButton(window, "Left", "", {-130, -206, 232, 64}, CLICK(OnClickLeft));
    rightBtn = Theme::SecondButton(window, "Right", "", {130, -206, 232, 64}, CLICK(OnClickRight));
    singleBtn = Theme::MainButton(window, "Single", "", {0, -206, 232, 64}, CLICK(OnClickLeft));
}

}  // namespace vorlane
