/*
 * Builds the widgets that ShowTab and UpdateData later fill, for the popup and for one line of its
 * list. Texts that depend on the gifts start empty here.
 */
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/example/UIGift.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

namespace {
constexpr Pair2 kLineSize{656, 96};
}  // namespace

void UIGift::BuildLayout() {
    const auto window = Theme::ModalWindow(this, "Window", "UI_GIFT"_key, {720, 520}, CLICK(ManagerClosePopup));
    // The order of the keys has to match kNewTab, 0, and kClaimedTab, 1.
    tabs = Theme::TopTabs(window, "Tabs", {"UI_GIFT_NEW"_key, "UI_GIFT_CLAIMED"_key}, {0, 152, 672, 48},
                          CLICK(OnClickTab));

    Theme::Inset(window, "ListBack", {0, -8, 672, 256});
    list = Theme::RecyclingList(window, "List", {0, -8, 664, 248}, kLineSize);
    list->SetCellFactory(GiftSlot::Make);
    emptyTxt = UiParts::EmptyNote(window, "Empty", "UI_GIFT_EMPTY"_key, {0, -8, 600, 40});

    countTxt = Theme::Caption(window, "Count", "", {-176, -200, 320, 24}).Left();
    claimBtn = Theme::MainButton(window, "Claim", "UI_GIFT_CLAIM_ALL"_key, {216, -200, 240, 64}, CLICK(OnClickClaim));
    newsObj = Theme::RedDot(claimBtn);  // a Ref<Node>
}

Ref<RecyclingCell> GiftSlot::Make(Ref<Node> parent) {
    // The card is 8 smaller each way than its cell, 648 by 88 in 656 by 96, which keeps
    // neighbouring lines apart.
    const auto card = Theme::Card(parent, "GiftSlot", {Vec2::Zero, kLineSize - Vec2(8, 8)});
    const Ref<GiftSlot> slot = card->node->Add<GiftSlot>();
    // UpdateData uses these three references unchecked, so all are set before the slot is handed
    // out.
    slot->itemSlot = ItemSlot::Create(card, "Item", {-264, 0}, 72);
    slot->noteTxt = Theme::Body(card, "Note", "", {-8, 0, 400, 40}).Left();
    slot->claimedObj = Theme::Caption(card, "Claimed", "UI_GIFT_CLAIMED"_key, {240, 0, 136, 32}).Tint(Theme::kGold);
    return slot;
}

}  // namespace vorlane
