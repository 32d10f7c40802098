/*
 * Builds the popup's widgets: a window with a hint, four cards from one local builder, and the
 * offer to remove ads at the window's lower edge. Each card appends to the image, name, info and
 * arrow lists, so the order of the addRow calls decides which index a slot has in the popup's
 * logic.
 */
#include "base/Format.h"
#include "game/app/services/UIAdvBuff.h"
#include "game/ui/UiParts.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

// As wide as an upright screen takes a window at full size.
constexpr Vec2 kWindow{680, 640};
constexpr Vec2 kRow{632, 104};
// From the card's centre the socket spans -308 to -228, the text -212 to 120 and the button 132 to
// 308, all within the card's half width of 316.
constexpr float kSocketX = -268;
constexpr float kButtonX = 220;
constexpr Place kText{-46, 0, 332, 0};
constexpr float kFirstRowY = 140;
// The cards sit at 140, 20, -100 and -220, which leaves 16 between two of them.
constexpr float kRowPitch = 120;

}  // namespace

void UIAdvBuff::BuildLayout() {
    const auto window = Theme::ModalWindow(this, "Window", "UI_AD_BUFF_TITLE"_key, kWindow, CLICK(ManagerClosePopup));
    Theme::Caption(window, "Hint", "UI_AD_BUFF_HINT"_key, {0, 224, kRow.x, 32});

    const auto addRow = [&](Ref<Button>& startButton, Ref<Node>& activeMark, Click onStart) {
        // Read before the push below, so the first card gets 0 and sits at kFirstRowY.
        const auto index = static_cast<float>(ADBuffImgList.size());
        const auto row =
            Theme::Card(window, Format("Buff{0}", index + 1), {Vec2(0, kFirstRowY - index * kRowPitch), kRow});
        ADBuffImgList.push_back(
            Theme::Icon(Theme::Inset(row, "Socket", {kSocketX, 0, 80, 80}), "Icon", "", {0, 0}, 68));
        ADBuffNameTextList.push_back(
            Theme::Heading(row, "Name", "", {kText.center.x, 22, kText.size.x, 32}).Font(24).Left());
        ADInfoTextList.push_back(Theme::Body(row, "Info", "", {kText.center.x, -18, kText.size.x, 48}).Font(18).Left());

        startButton = Theme::MainButton(row, "Start", "", {kButtonX, 0, 176, 64}, std::move(onStart));
        GuideMissionArrowList.push_back(UiParts::GuideArrow(startButton));
        // Takes the button's place and starts hidden; ShowSlotStates swaps the two.
        activeMark = Theme::Inset(row, "Active", {kButtonX, 0, 176, 56}).Hidden();
        Theme::Icon(activeMark, "Icon", "ui_check", {-60, 0}, 28).Tint(Theme::kGood);
        Theme::Body(activeMark, "Label", "UI_AD_BUFF_ACTIVE"_key, {16, 0, 120, 32}).Tint(Theme::kGood);
        return row;
    };
    addRow(OffAttSpdBuffBtn, ActiveAttBuffTxtObj, CLICK(OnClickAdAttSpd));
    addRow(OffMoveSpdBuffBtn, ActiveMoveBuffTxtObj, CLICK(OnClickAdMoveSpd));
    addRow(OffGoldBuffBtn, ActiveGoldBuffTxtObj, CLICK(OnClickAdGold));
    const auto bonus = addRow(OffPuriStoneBuffBtn, ActivePuriStoneBuffTxtObj, CLICK(OnClickAdPuriStone));
    advPuriCountUpSlotLockBg = Theme::LockCover(Theme::Area(bonus, "LockArea", {kButtonX, 0, 184, 72}));

    BuildRemoveAds(window);
}

void UIAdvBuff::BuildRemoveAds(Ref<Node> window) {
    // Hidden for as long as there is no shop to sell it.
    const auto offer = Theme::Group(window, "RemoveAds", {0, -kWindow.y / 2}).Hidden();
    const auto buy =
        Theme::MainButton(offer, "Buy", "UI_AD_BUFF_REMOVE"_key, {0, 0, 360, 56}, CLICK(OnClickBuyDeleteAdvBtn));
    // PopupClose shows or hides this button alone, so the group around it stays hidden whatever is
    // set here.
    BuyProductBtn = buy;
    ProductCostTxt = Theme::Body(buy, "Cost", "", {-264, 24, 152, 28}).Right();
    refundLabel = Theme::Caption(offer, "Refund", "", {280, 24, 176, 28});
    Theme::Clickable(refundLabel, CLICK(OnClickRefundGuide));
}

}  // namespace vorlane
