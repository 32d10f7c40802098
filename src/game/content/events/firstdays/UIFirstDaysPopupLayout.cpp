/*
 * Builds the popup's widgets once, with empty texts that the page-filling code writes later. Both
 * pages sit in the same window under a shared title, caption and button row, and switching a page
 * on or off is what selects it. Positions are offsets from the parent's centre, with y growing
 * upwards.
 */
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
// Two cards at x -160 and 160 span -312 to -8 and 8 to 312, which leaves a gap of 16 and fits the
// 680-wide window.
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
    // The bar's text is the gauge's own label, not a separate widget.
    parts.barTxt = bar->label;
    return parts;
}

}  // namespace

void UIFirstDaysPopup::BuildLayout() {
    window = Theme::ModalWindow(this, "Window", "", kWindow, CLICK(OnClickClose));
    subTxt = Theme::Caption(window, "Day", "", {0, 184, 600, 28});
    giftPage = Theme::Group(window, "GiftPage");
    chestCard = MakeCard(giftPage, "Chest", -160);
    goalCard = MakeCard(giftPage, "Goal", 160);

    // The guild page: what a guild gives, and the guilds that take the player at once.
    guildPage = Theme::Group(window, "GuildPage");
    for (int i = 0; i < 3; ++i) {
        // Centres fall at -208, 0 and 208; at 196 wide, the plates are 12 apart.
        const auto benefit = Theme::Plate(guildPage, "Benefit" + std::to_string(i), {-208.0f + 208 * i, 120, 196, 56});
        benefitTxt[i] = Theme::Body(benefit, "Text", "", {0, 0, 180, 48});
    }
    recoHeadTxt = Theme::Caption(guildPage, "RecoHead", "", {0, 66, 600, 32});
    // Shares the space of the rows below, so it may only be shown when no guild is listed.
    noneTxt = Theme::Body(guildPage, "None", "", {0, -40, 560, 96});
    for (int i = 0; i < 3; ++i) {
        // Rows sit at 20, -46 and -112; with a height of 58 that leaves 8 between them.
        const float y = 20 - 66.0f * i;
        GuildRow& row = rows[i];
        row.root = Theme::Card(guildPage, "Row" + std::to_string(i), {0, y, 600, 58});
        const auto star = Theme::Heading(row.root, "Star", "", {-272, 0, 32, 40});
        star->SetText("★");
        star->SetColor(Theme::kGold);
        row.star = star;
        row.nameTxt = Theme::Body(row.root, "Name", "", {-56, 0, 380, 40}).Left().Literal();
        row.infoTxt = Theme::Caption(row.root, "Info", "", {196, 0, 180, 36}).Right();
    }
    // Matches the initial _isGift, which is true.
    guildPage->SetActive(false);
    leftBtn = Theme::MainButton(window, "Left", "", {-130, -206, 232, 64}, CLICK(OnClickLeft));
    rightBtn = Theme::SecondButton(window, "Right", "", {130, -206, 232, 64}, CLICK(OnClickRight));
    // Takes the same handler as the left button, so a lone button runs the left action.
    singleBtn = Theme::MainButton(window, "Single", "", {0, -206, 232, 64}, CLICK(OnClickLeft));
}

}  // namespace vorlane
