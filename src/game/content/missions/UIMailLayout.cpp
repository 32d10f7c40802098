/*
 * Builds the widgets of the mailbox window and of one mail row, and stores the handles that the
 * rest of the two classes works with. `BuildLayout` makes the window once, with the grid that the
 * rows hang in. `Make` then adds one row to such a list, with its claimed shade hidden. A row
 * starts without reward cells; `CellAt` adds them as they are asked for.
 */
#include "game/content/missions/MailSlot.h"
#include "game/content/missions/UIMail.h"
#include "game/content/missions/UprightGrowth.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Narrow enough for an upright screen as it is, so that nothing needs arranging when the screen turns.
constexpr Vec2 kWindow{680, 640};
// The window's 680 less 24 on each side.
constexpr float kInner = 632;
constexpr Vec2 kRow{kInner, 136};
// Fills the gap between tabs and footer: from 196, the lower edge of the tabs (220 - 24), down to
// -208, above the footer buttons' top at -236.
constexpr Place kList{0, -6, kInner, 404};
constexpr float kFooterY = -264;
constexpr float kCell = 76;
// Six cells wide (6 * 76 = 456), and it ends at x = 152 (-76 + 228), just where the claim button
// begins (228 - 76). Further rewards are reached by scrolling.
constexpr Place kRewards{-76, -18, 456, 84};

}  // namespace

void UIMail::BuildLayout() {
    // The window grows itself on an upright screen, rather than being stacked.
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    const auto window = Theme::ModalWindow(this, "Window", "UI_MAIL"_key, kWindow, CLICK(OnClickClose));
    const auto tabs = Theme::TopTabs(window, "Tabs", {"UI_MAIL_TAB"_key}, {0, 220, kInner, 48}, CLICK(OnClickTab));
    MailTabNotiImg.push_back(tabs->Dot(0));
    // Dark until `CheckMailNoti` finds an unclaimed mail.
    SetShown(MailTabNotiImg.back(), false);

    const auto listBack = Theme::Inset(window, "ListBack", {kList.center, Vec2(kList.size) + Vec2(8, 8)});
    MailSlotGrid = Theme::List(window, "Mails", kList, kRow);
    MailSlotScrollView = MailSlotGrid->node->GetInParents<ScrollView>();
    notiEmptyMailObj = UiParts::EmptyNote(window, "Empty", "UI_MAIL_EMPTY"_key, {0, -6, 560, 48})->node;

    const auto deleteRead = Theme::SecondButton(window, "DeleteRead", "UI_MAIL_DELETE_READ"_key,
                                                {-212, kFooterY, 200, 56}, CLICK(OnClickAllDeleteReadMail));
    MailPageObj = Theme::Group(window, "Pages", {0, kFooterY})->node;
    Theme::IconButton(MailPageObj, "Prev", "ui_arrow_left", {-72, 0}, 48, CLICK(OnClickPrevPageBtn));
    MailPage = Theme::Body(MailPageObj, "Page", "", {0, 0, 88, 32});
    Theme::IconButton(MailPageObj, "Next", "ui_arrow", {72, 0}, 48, CLICK(OnClickNextPageBtn));
    const auto claimAll = Theme::MainButton(window, "ClaimAll", "UI_MAIL_ALL_RECEIVE"_key, {212, kFooterY, 200, 56},
                                            CLICK(OnClickGetAllReward));
    node->Add<UprightGrowth>()->Set(window, kWindow, MailSlotGrid, listBack, {tabs},
                                    {deleteRead, MailPageObj, claimAll});
}

Ref<MailSlot> MailSlot::Make(Ref<Node> list) {
    const auto card = Theme::Card(list, "Mail", {{}, kRow - Vec2(8, 8)});
    const Ref<MailSlot> row = card->node->Add<MailSlot>();
    row->MailTitleTxt = Theme::Body(card, "Title", "", {-116, 38, 376, 30}).Left().Lines(1);
    row->MailDateTxt = Theme::Caption(card, "Date", "", {196, 38, 208, 24}).Right();

    row->RewardItemGrid = Theme::List(card, "Rewards", kRewards, {kCell, kCell}, Theme::Scroll::Horizontal);
    row->RewardItemSlotScrollView = row->RewardItemGrid->node->GetInParents<ScrollView>();

    row->ReceiveBtn = Theme::MainButton(card, "Claim", "UI_MAIL_REWARD_RECEIVE"_key, {228, -18, 152, 60},
                                        CLICK_ON(row, OnClickReward));
    row->ReceiveText = row->ReceiveBtn->label;
    // Read while the label still has the colour its button was built with.
    row->originColor = row->ReceiveText->GetColor();
    row->MailNewObj = Theme::RedDot(card, "New")->node;

    // Over the row, below its button: the claimed mail dims, and its button says so.
    const auto claimed = Theme::Solid(card, "Claimed", Theme::kShade.WithAlpha(0.45f), {{}, kRow - Vec2(8, 8)});
    Theme::Icon(claimed, "Check", "ui_check", {-290, 38}, 28);
    row->ReceiveBtn->node->MoveToLast();
    row->GetRewardBG = claimed->node;
    SetShown(row->GetRewardBG, false);
    return row;
}

// Grows the row's cells up to `index` and returns that one: index 2 on an empty row creates three,
// and a second call creates none. Nothing here removes or hides a cell, so a row refilled with
// fewer rewards still holds the earlier ones.
Ref<ItemSlot> MailSlot::CellAt(std::size_t index) {
    while (RewardItemSlot.size() <= index) {
        RewardItemSlot.push_back(ItemSlot::Create(RewardItemGrid, "Reward", {}, kCell - 8));
    }
    return RewardItemSlot[index];
}

}  // namespace vorlane
