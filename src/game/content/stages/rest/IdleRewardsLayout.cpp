// The rest popup and the fast-battle popup, which share one frame: a picture, a row of rewards and a row of buttons.

#include "game/content/stages/UIQuicklyBattleReward.h"
#include "game/content/stages/UIRestReward.h"
#include "game/content/stages/rest/IdleRewards.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/RewardRow.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// Room for ten rewards at full size.
constexpr float kInnerWidth = 1056;
constexpr float kBannerY = 120;
constexpr float kRewardsY = -64;
constexpr float kButtonsY = -204;
constexpr Place kButton{0, 0, 280, 72};
constexpr Pair2 kButtonPitch{296, 72};

/// Gives the window, with a picture whose left part is shaded for the popup's own texts.
Ref<Node> BuildFrame(Ref<UIPopup> popup, const Wording& title, std::string_view picture) {
    Theme::Dim(popup);
    const auto window = Theme::Window(popup, "Window", title, {kInnerWidth + 2 * Theme::kMargin, 536},
                                      CLICK_ON(popup, ManagerClosePopup));
    Theme::Image(window, "Banner", picture, {0, kBannerY, kInnerWidth, 136});
    Theme::Plate(window, "Shade", {-264, kBannerY, 496, 104});
    return window;
}

Ref<RewardRow> BuildRewards(Ref<Node> window) {
    constexpr float kGap = 8;
    Theme::Inset(window, "RewardsBack", {0, kRewardsY + 8, kInnerWidth, 192});
    Theme::Body(window, "RewardsTitle", "Ui_RestReward_Rewards"_key, {0, kRewardsY + 80, 400, 28}).Tint(Theme::kTitle);
    return RewardRow::Create(window, "Rewards", {0, kRewardsY + 4}, IdleRewards::PREVIEW_CELL - kGap);
}

Ref<Node> ReceivedMark(Under button) {
    return Theme::Icon(button, "Received", "ui_check", {112, 0}, 36).Hidden();
}

Ref<Node> AdIcon(Under button) {
    return Theme::Icon(button, "Ad", "ui_ad", {-108, 2}, 40);
}

}  // namespace

void UIRestReward::BuildLayout() {
    const Ref<Node> window = BuildFrame(this, "Ui_RestReward_Title"_key, "rest_banner");
    restTimeTex = Theme::Heading(window, "Time", "", {-264, kBannerY + 24, 464, 40}).Left().Lines(1);
    capInfoTxt = Theme::Caption(window, "Info", "", {-264, kBannerY - 22, 464, 50}).Left().Tint(Color::White);

    rewardRow = BuildRewards(window);
    itemGrid = rewardRow->node->Get<Grid>();
    emptyTxt = Theme::Body(window, "Empty", "Ui_RestReward_Empty"_key, {0, kRewardsY, 640, 64}).Tint(Theme::kMuted);

    ButtonGrid = Theme::Cells(window, "Buttons", {0, kButtonsY}, kButtonPitch);
    getRewardBtn =
        Theme::SecondButton(ButtonGrid, "Claim", "Ui_RestReward_Get"_key, kButton, CLICK(OnClickNormalRewardBtn));
    getRewardImg = ReceivedMark(getRewardBtn);
    GetDoubleRewardBtn = Theme::MainButton(ButtonGrid, "ClaimDouble", "Ui_RestReward_GetDouble"_key, kButton,
                                           CLICK(OnClickDoubleRewardButton));
    AdIcon(GetDoubleRewardBtn);
    getDoubleRewardImg = ReceivedMark(GetDoubleRewardBtn);
}

void UIQuicklyBattleReward::BuildLayout() {
    const Ref<Node> window = BuildFrame(this, "Ui_FastBattle_Title"_key, "fast_battle_banner");
    Theme::Heading(window, "Uses", "Ui_FastBattle_Remain"_key, {-320, kBannerY + 24, 352, 40}).Left();
    getRewardCountTxt =
        Theme::Heading(window, "UsesLeft", "", {-84, kBannerY + 24, 104, 40}).Right().Tint(Theme::kGood);
    Theme::Caption(window, "Info", "Ui_FastBattle_Info"_key, {-264, kBannerY - 22, 464, 50}).Left().Tint(Color::White);

    rewardRow = BuildRewards(window);

    btnGrid = Theme::Cells(window, "Buttons", {0, kButtonsY}, kButtonPitch);
    rewardBtn = Theme::MainButton(btnGrid, "Claim", "", kButton, CLICK(OnClickAdRewardButton));
    rewardLbObjFree = Theme::Heading(rewardBtn, "Free", "Ui_FastBattle_Free"_key, {0, 2, 248, 40}).Tint(Color::White);
    rewardLbObjAd = Theme::Heading(rewardBtn, "ForAd", "Ui_FastBattle_Ad"_key, {20, 2, 200, 40}).Tint(Color::White);
    rewardAdObj = AdIcon(rewardBtn);
    usedUpTxt = Theme::Body(window, "UsedUp", "Ui_FastBattle_UsedUp"_key, {0, kButtonsY, 720, 40}).Tint(Theme::kMuted);
    GuideMissionArrowList = {UiParts::GuideArrow(rewardBtn)};
}

}  // namespace vorlane
