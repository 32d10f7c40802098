// The rest popup and the fast-battle popup, which share one frame: a picture, a row of rewards and a row of buttons.

#include "base/Numbers.h"
#include "game/content/stages/RestDropReward.h"
#include "game/content/stages/UIQuicklyBattleReward.h"
#include "game/content/stages/UIRestReward.h"
#include "game/content/stages/rest/IdleRewards.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/RewardRow.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// Room for nine rewards at full size; upright, for six.
constexpr float kInnerWidth = 1056;
constexpr float kUprightInnerWidth = 656;
constexpr float kWindowHeight = 536;
constexpr float kShadeWidth = 496;
constexpr float kBannerY = 120;
constexpr float kRewardsY = -64;
constexpr float kButtonsY = -204;
constexpr Place kButton{0, 0, 280, 72};
constexpr Pair2 kButtonPitch{296, 72};
/// The window on the row of rewards, from under their title down to the amounts under the cells.
constexpr float kRewardsTitleY = kRewardsY + 80;
constexpr const char* kRewardsView = "RewardsView";
constexpr float kRewardsViewY = kRewardsY - 8;
constexpr float kRewardsViewHeight = 152;
/// The banner's picture drawn for the narrow window, its emblem clear of the shade.
constexpr std::string_view kUprightPicture = "_upright";

/// Gives the window, with a picture whose left part is shaded for the popup's own texts.
Ref<Node> BuildFrame(Ref<UIPopup> popup, const Wording& title, std::string_view picture) {
    // The popup narrows its window on an upright screen itself, instead of being shrunk to fit.
    popup->node->Add<PortraitStackLayout>()->SetEnabled(false);
    const auto window = Theme::ModalWindow(popup, "Window", title, {kInnerWidth + 2 * Theme::kMargin, kWindowHeight},
                                           CLICK_ON(popup, ManagerClosePopup));
    Theme::Image(window, "Banner", picture, {0, kBannerY, kInnerWidth, 136});
    Theme::Plate(window, "Shade", {-264, kBannerY, kShadeWidth, 104});
    return window;
}

/// Arrows at the ends of the row of rewards tell that more of it lies beyond the window.
class RowEnds : public Component {
public:
    Ref<ScrollView> view;
    Ref<Node> before;
    Ref<Node> after;

private:
    void OnLateFrame() override {
        constexpr float kFromEdge = 20;
        const bool scrolls = view->CanScrollHorizontally();
        const float along = view->DragAmount().x;
        const float halfWidth = view->ViewBox().width / 2;
        before->SetLocalPosition({-halfWidth + kFromEdge, kArrowY, 0});
        after->SetLocalPosition({halfWidth - kFromEdge, kArrowY, 0});
        SetShown(before, scrolls && along > kEnd);
        SetShown(after, scrolls && along < 1 - kEnd);
    }

    /// Where the arrows lie: level with the row's title, clear of the cells.
    static constexpr float kArrowY = kRewardsTitleY - kRewardsViewY;
    /// Closer to an end than this, the row counts as scrolled to it.
    static constexpr float kEnd = 0.01f;
};

/// The row of rewards scrolls sideways when it holds more kinds than the window is wide for, from its first cell.
Ref<RewardRow> BuildRewards(Ref<Node> window) {
    constexpr float kGap = 8;
    Theme::Inset(window, "RewardsBack", {0, kRewardsY + 8, kInnerWidth, 192});
    Theme::Body(window, "RewardsTitle", "Ui_RestReward_Rewards"_key, {0, kRewardsTitleY, 400, 28}).Tint(Theme::kTitle);
    const Ref<ScrollView> view = Theme::ScrollArea(
        window, kRewardsView, {0, kRewardsViewY, kInnerWidth - kGap, kRewardsViewHeight}, Theme::Scroll::Horizontal);
    view->contentPivot = Pivot::Center;
    const Ref<Node> area = view->node->Parent();
    const Ref<RowEnds> ends = area->Add<RowEnds>();
    ends->view = view;
    ends->before = Theme::Icon(area, "MoreBefore", "ui_arrow_left", {}, 32).Tint(Theme::kGold).Hidden();
    ends->after = Theme::Icon(area, "MoreAfter", "ui_arrow", {}, 32).Tint(Theme::kGold).Hidden();
    return RewardRow::Create(view, "Rewards", {0, kRewardsY + 4 - kRewardsViewY}, IdleRewards::PREVIEW_CELL - kGap);
}

/// Gives the row's scroll view another width, and shows its start again.
void FitRewardsView(Ref<Node> window, float width) {
    const Ref<Node> area = window->FindDeep(kRewardsView);
    if (!area) return;
    const Ref<UiElement> box = UiElement::Of(area);
    const Vec2 size(width, box->Size().y);
    box->SetSize(size);
    const Ref<ScrollView> view = area->GetInChildren<ScrollView>();
    view->GetPanel()->SetClipRegion(Vec2::Zero, size);
    view->ResetPosition();
}

Ref<Node> ReceivedMark(Under button) {
    return Theme::Icon(button, "Received", "ui_check", {112, 0}, 36).Hidden();
}

Ref<Node> AdIcon(Under button) {
    return Theme::Icon(button, "Ad", "ui_ad", {-108, 2}, 40);
}

/// Squeezed into the narrow window, the wide picture would put its emblem under the shade, so it has a narrow twin.
void ShowBannerPicture(Sprite& banner, bool upright) {
    std::string_view wide = banner.SpriteName();
    if (wide.ends_with(kUprightPicture)) wide.remove_suffix(kUprightPicture.size());
    banner.SetSprite(upright ? std::string(wide) + std::string(kUprightPicture) : std::string(wide));
}

/// Moves a node sideways, keeping its height.
void MoveX(Ref<Node> node, float x) {
    if (!node) return;
    const Vec3 at = node->LocalPosition();
    node->SetLocalPosition({x, at.y, at.z});
}

}  // namespace

int IdleRewards::CellsAcross() {
    const float width = UiScreen::IsPortrait() ? kUprightInnerWidth : kInnerWidth;
    return TruncToInt(width / PREVIEW_CELL);
}

bool IdleRewards::ArrangeFrame(Ref<Node> window, bool& wasUpright) {
    const bool upright = UiScreen::IsPortrait();
    if (upright == wasUpright) return false;
    wasUpright = upright;

    // The texts on the banner keep their places on its shaded left part, which moves with the banner's left edge.
    const float inner = upright ? kUprightInnerWidth : kInnerWidth;
    const float shift = (kInnerWidth - kUprightInnerWidth) / 2 * (upright ? 1 : -1);
    const float windowWidth = inner + 2 * Theme::kMargin;
    Theme::ResizeWindow(window, {windowWidth, kWindowHeight});
    const Ref<Node> banner = window->FindDeep("Banner");
    UiElement::Of(banner)->SetWidth(inner);
    ShowBannerPicture(*banner->Get<Sprite>(), upright);
    UiElement::Of(window->FindDeep("RewardsBack"))->SetWidth(inner);
    FitRewardsView(window, inner - 8);
    for (const char* name : {"Shade", "Time", "Info", "Uses", "UsesLeft"}) {
        if (const Ref<Node> part = window->FindDeep(name)) MoveX(part, part->LocalPosition().x + shift);
    }
    for (const Ref<UiElement>& element : window->GetAllInChildren<UiElement>()) element->UpdateAnchors();
    return true;
}

void UIRestReward::BuildLayout() {
    window = BuildFrame(this, "Ui_RestReward_Title"_key, "rest_banner");
    restTimeTex = Theme::Heading(window, "Time", "", {-264, kBannerY + 24, 464, 40}).Left().Lines(1);
    capInfoTxt = Theme::Caption(window, "Info", "", {-264, kBannerY - 22, 464, 50}).Left().Tint(Color::White);

    rewardRow = BuildRewards(window);
    itemGrid = rewardRow->node->Get<Grid>();
    emptyTxt = UiParts::EmptyNote(window, "Empty", "Ui_RestReward_Empty"_key, {0, kRewardsY, 640, 64});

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
    window = BuildFrame(this, "Ui_FastBattle_Title"_key, "fast_battle_banner");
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

void UIRestReward::OnOpenLateFrame() {
    if (IdleRewards::ArrangeFrame(window, arrangedUpright))
        RestDropReward::FitGrid(itemGrid, IdleRewards::CellsAcross());
}

void UIQuicklyBattleReward::OnOpenLateFrame() {
    IdleRewards::ArrangeFrame(window, arrangedUpright);
}

}  // namespace vorlane
