// The season pass window: the tabs, the tab's title and progress, the free and the premium track, and the buttons.

#include "base/Format.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Compounds.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {

// Everything below is placed around the window's centre, so kWindow.x - 48 = 640 leaves 24 free on
// each side for the tabs and the title back.
constexpr Vec2 kWindow{688, 680};
// A list centred on kTrackX runs from 56 - 264 = -208 to 320, which is 24 short of the window's
// right edge at 344. The track's caption, centred on -272 and 104 wide, ends at -220, so widening
// the list means moving or narrowing the caption.
constexpr float kListW = 528;
constexpr float kTrackX = 56;
constexpr Vec2 kCell{PassTicketSlot::WIDTH, PassTicketSlot::HEIGHT};

}  // namespace

// Builds the window once and keeps the nodes that change later in members; texts given as "" start
// blank and have to be set by whoever fills the window.
void UIPassTickey::BuildLayout() {
    const auto window = Theme::ModalWindow(this, "Window", "HUD_PASS"_key, kWindow, CLICK(ManagerClosePopup));
    tabs = Theme::TopTabs(window, "Tabs",
                          {"Ui_PassPackage_Tab_1"_key, "Ui_PassPackage_Tab_2"_key, "Ui_PassPackage_Tab_3"_key,
                           "Ui_PassPackage_Tab_4"_key, "Ui_PassPackage_Tab_5"_key},
                          {0, 248, kWindow.x - 48, 44});
    // Handlers stand in tab order, because the loop pairs each with a tab by position alone.
    const std::array<Click, TABS> handlers = {CLICK(ActiveTab_1), CLICK(ActiveTab_2), CLICK(ActiveTab_3),
                                              CLICK(ActiveTab_4), CLICK(ActiveTab_5)};
    for (int tab = 0; tab < TABS; ++tab) {
        tabs->Tab(tab)->onClick.Set(handlers[static_cast<std::size_t>(tab)]);
        // The dots are appended, so an index into notiImage equals the tab number only if the
        // vector was empty on entry.
        notiImage.push_back(tabs->Dot(tab));
    }

    passTitleBg = Theme::Image(window, "TitleBack", "pass_title_bg001", {0, 190, kWindow.x - 48, 64});
    tabTitleText = Theme::Heading(window, "Title", "", {0, 200, kWindow.x - 80, 32}).Lines(1);
    tabCurInfoText = Theme::Caption(window, "Info", "", {0, 172, kWindow.x - 80, 24});

    // Makes one track: a caption at the left, an inset 4 larger than the list on every side, and
    // the recycling list itself, kept in grids under the same index.
    const auto track = [&](int index, float y, const Wording& caption) {
        Theme::Caption(window, Concat("Track", index), caption, {-kWindow.x / 2 + 72, y, 104, 48}).Tint(Theme::kTitle);
        Theme::Inset(window, Concat("TrackBack", index), {kTrackX, y, kListW + 8, kCell.y + 8});
        const auto list = Theme::RecyclingList(window, Concat("Rows", index), {kTrackX, y, kListW, kCell.y}, kCell,
                                               Theme::Scroll::Horizontal);
        grids[static_cast<std::size_t>(index)] = list;
    };
    // Index 0 is the free track and index 1 the premium one; code that reads grids depends on this
    // order.
    track(0, 48, "Ui_PassPackage_Free"_key);
    track(1, -156, "UI_Store_Buy_MunsleyRewards_Label"_key);

    const auto all = Theme::SecondButton(window, "ClaimAll", "UI_Shop_ClaimAll_Btn"_key, {-200, -284, 232, 56},
                                         CLICK(OnClickAllRewardButton));
    getAllRewardItemButton = all;
    RewardAllCountTxt = Theme::Caption(window, "Total", "", {0, -284, 128, 48});
    const auto buy = Theme::MainButton(window, "BuyPremium", "", {200, -284, 232, 64}, CLICK(OnClickBuyPremiumPass));
    BuyProductButton = buy;
    PreminumPassLabel_Cost = buy->label;
    PreminumPassLabel_Cost->SetFontSize(18);
    // The plate starts hidden and carries the time label as its child, so showing or hiding
    // SaleTimeObj takes SaleTime with it.
    SaleTimeObj = Theme::Plate(window, "Sale", {200, -240, 160, 28}).Tint(Theme::kBad).Hidden();
    SaleTime = Theme::Caption(SaleTimeObj, "Time", "", {0, 0, 152, 24});
    refundLabel = Theme::Caption(window, "Refund", "UI_Store_Refund_Guide"_key, {0, -324, 560, 24}).Tint(Theme::kMuted);
    Theme::Clickable(refundLabel, CLICK(OnClickRefundGuide));
}

// Builds one cell for the recycling lists, with every part a row may need; the parts are stored in
// the slot so that a reused cell can be switched between states instead of being rebuilt.
Ref<RecyclingCell> PassTicketSlot::Make(Ref<Node> parent) {
    // The card is 8 smaller than the cell both ways, which leaves a gap between neighbours.
    const Place whole(Vec2::Zero, kCell - Vec2(8, 8));
    const auto card = Theme::Card(parent, "PassTicketSlot", whole);
    const Ref<PassTicketSlot> slot = card->node->Add<PassTicketSlot>();
    Theme::Clickable(card, CLICK_ON(slot, OnClickSlot));
    slot->slotBg = card;
    slot->itemslot = ItemSlot::Create(card, "Item", {0, 44}, 80);
    // The item takes no touches of its own, as the click belongs to the whole card.
    slot->itemslot->SetTouchable(false);
    slot->itemAmount_Text = Theme::Body(card, "Amount", "", {0, -8, kCell.x - 16, 28});
    slot->achievementCondition_Text = Theme::Caption(card, "Goal", "", {0, -36, kCell.x - 16, 24}).Tint(Theme::kMuted);
    const auto claim = Theme::Image(card, "Claim", "ui_btn_gold", {0, -70, kCell.x - 24, 36});
    slot->rewardButton = claim;
    slot->rewardText =
        Theme::Caption(claim, "Label", "Ui_PassPackage_Attendance_Reward_Info"_key, {0, 0, kCell.x - 32, 28});
    slot->fillImage = Theme::Solid(card, "Done", Theme::kShade.WithAlpha(0.55f), whole).Object();
    slot->cheakMark = Theme::Icon(card, "Check", "ui_check", {0, 44}, 64).Object();
    // Unclaimed rows keep a thin edge; the claimable ones show their claim button as well.
    slot->notiImage = Theme::Image(card, "Open", "ui_round_edge", whole).Tint(Theme::kMuted.WithAlpha(0.6f)).Object();
    // Both groups are created empty, so these fields hold real nodes that can be switched on and
    // off.
    slot->passGuideObj = Theme::Group(card, "Guide").Object();
    slot->adverObj = Theme::Group(card, "Ad").Object();
    return slot;
}

}  // namespace vorlane
