// The timed offer's window: the picture and its value on the left, the name and the words beside it, then what the
// offer gives and the buy button.

#include "game/content/shop/TimedOfferPopup.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

constexpr Vec2 kWindow{688, 640};
// Measured from the centre, the text column covers -96 to 320, just right of the art, which covers
// -312 to -104.
constexpr float kTextX = 112;
constexpr float kTextW = 416;
// Six cells of 100 take 600 of the 640 units the inset behind them is wide.
constexpr int kRewardsPerLine = 6;

}  // namespace

// Most texts are left empty here, because SetTexts fills them at each opening.
void TimedOfferPopup::BuildLayout() {
    const auto window = Theme::ModalWindow(this, "Window", "", kWindow, CLICK(ManagerClosePopup));
    titleTxt = window->label;

    artTex = Theme::Image(window, "Art", "", {-208, 144, 208, 208});
    // The caption and the percentage must stay children of this plate: SetTexts hides the
    // percentage's parent to make all three disappear.
    const auto value = Theme::Plate(window, "Value", {-208, 22, 168, 40}).Tint(Theme::kGold);
    efficiencyStrTxt = Theme::Caption(value, "Label", "", {-36, 0, 80, 32}).Right();
    efficiencyPercentTxt = Theme::Body(value, "Percent", "", {40, 0, 80, 32}).Left();

    productNameTxt = Theme::Heading(window, "Name", "", {kTextX, 220, kTextW, 44}).Left().Lines(1);
    catchPhraseTxt = Theme::Body(window, "Catch", "", {kTextX, 156, kTextW, 72}).Left();
    infoTxt = Theme::Caption(window, "Info", "", {kTextX, 68, kTextW, 88}).Left();

    Theme::Inset(window, "RewardsBack", {0, -84, kWindow.x - 48, 120});
    const auto rewards = Theme::Cells(window, "Rewards", {0, -84}, {100, 100}, kRewardsPerLine);
    rewardsGrid = rewards;

    const auto buy = Theme::MainButton(window, "Buy", "", {0, -212, 280, 64}, CLICK(OnClickBuy));
    // The button's own label serves as the price.
    priceTxt = buy->label;
    const auto refund =
        Theme::Caption(window, "Refund", "UI_Store_Refund_Guide"_key, {0, -274, 560, 28}).Tint(Theme::kMuted);
    Theme::Clickable(refund, CLICK(OnClickRefundNoti));
    // SetTexts looks for a label on this object, so it has to remain the caption itself.
    refundObj = refund;
}

}  // namespace vorlane
