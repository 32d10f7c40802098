// The advert's window: its picture and words above what the product gives, and the buy button.

#include "game/content/shop/UIBmAdPopup.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

constexpr Vec2 kWindow{688, 600};
constexpr int kRewardsPerLine = 6;

}  // namespace

// Creates the widgets that PopupOpen fills, which is why most texts start empty. Members assigned
// here are the same ones it tests for null.
void UIBmAdPopup::BuildLayout() {
    const auto window = Theme::ModalWindow(this, "Window", "", kWindow, CLICK(ManagerClosePopup));
    // The window's own label serves as the title, so PopupOpen sets the heading through it.
    titleTxt = window->label;
    bgImgSpr = Theme::Image(window, "Background", "", {0, 120, kWindow.x - 48, 208}).Alpha(0.5f);
    productImgSpr = Theme::Image(window, "Product", "", {-200, 120, 176, 176});
    productNameTxt = Theme::Heading(window, "Name", "", {96, 188, 400, 40}).Left().Lines(1);
    catchPhraseTxt = Theme::Body(window, "Catch", "", {96, 132, 400, 64}).Left();
    configurationNamesTxt = Theme::Caption(window, "Contents", "", {96, 72, 400, 48}).Left();
    const auto value = Theme::Plate(window, "Value", {-200, 16, 144, 36}).Tint(Theme::kGold);
    efficiencyPercentTxt = Theme::Body(value, "Percent", "", {0, 0, 136, 30});

    Theme::Inset(window, "RewardsBack", {0, -84, kWindow.x - 48, 120});
    // Six cells of 100 take 600, which fits the 640 left by the backing (688 - 48).
    rewardsGrid = Theme::Cells(window, "Rewards", {0, -84}, {100, 100}, kRewardsPerLine);

    const auto buy = Theme::MainButton(window, "Buy", "", {0, -204, 280, 64}, CLICK(OnClickBuy));
    // The price is written on the buy button itself.
    priceTxt = buy->label;
    const auto refund =
        Theme::Caption(window, "Refund", "UI_Store_Refund_Guide"_key, {0, -262, 560, 28}).Tint(Theme::kMuted);
    // A caption takes no clicks by itself; this makes the refund note open the refund page.
    Theme::Clickable(refund, CLICK(OnClickRefundNoti));
    refundObj = refund;
}

}  // namespace vorlane
