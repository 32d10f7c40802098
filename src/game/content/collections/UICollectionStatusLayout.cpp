/*
 * Builds the nodes of the achievements popup and fits them into the shared collection frame.
 * BuildLayout makes two tabs, the list of ladders and the claim-all button at provisional sizes,
 * then calls Arrange to place them. OnOpenLateFrame repeats that when the screen size has changed.
 * Arrange also settles blockWidth, which CreateSlot needs for making ladders, and replaces the
 * existing ladders when it changes.
 */
#include <cmath>

#include "base/Format.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/StatusCells.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/ScrollView.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kGap = 8;
constexpr float kTabHeight = 48;
// Equals the height of a ladder's card, kTier.y + 72 = 200 + 72.
constexpr float kBlockHeight = 272;
constexpr float kFootHeight = 64;
constexpr Vec2 kClaimAll{216, 52};

}  // namespace

void UICollectionStatus::BuildLayout() {
    node->Add<PortraitStackLayout>()->SetEnabled(false);
    UiParts::FullScreenBackdrop(this);
    BuildCollectionTabs(node, 5);

    const auto root = Theme::Group(this, "Achievements");
    tabRow = Theme::Group(root, "Tabs");
    for (int i = 0; i < 2; ++i) {
        const auto button = Theme::PlainButton(tabRow, i == 0 ? "Knowledge" : "Combination",
                                               Wording::Key(Format("UI_Collection_Status_Tab{0}", i + 1)),
                                               {0, 0, 200, kTabHeight}, CLICK(OnClickTopTab));
        topTabObj.push_back(
            Theme::Image(button, "Selected", "ui_round_edge", {0, 0, 200, kTabHeight}).Tint(Theme::kGold).Hidden());
    }
    listBack = Theme::Inset(root, "ListBack", {0, 0, 800, 400});
    grid = Theme::List(root, "Kinds", {0, 0, 792, 392}, {784, kBlockHeight});
    AllGetRewardBtn = Theme::MainButton(root, "ClaimAll", "UI_Collection_Knowledge_AllReward"_key,
                                        {0, 0, kClaimAll.x, kClaimAll.y}, CLICK(OnClickGetAllRewardButton));
    Arrange();
}

void UICollectionStatus::OnOpenLateFrame() {
    if (arrangedFor != UiScreen::Size()) Arrange();
}

void UICollectionStatus::Arrange() {
    arrangedFor = UiScreen::Size();
    const bool upright = UiScreen::IsPortrait();
    const Rect box = ArrangeCollectionFrame(upright, arrangedFor);
    const std::vector<Ref<Node>> tabs = tabRow->Children();
    const float tabWidth = 200;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        tabs[i]->SetLocalPosition(
            {box.x + tabWidth / 2 + static_cast<float>(i) * (tabWidth + kGap), box.y + box.height - kTabHeight / 2, 0});
    }
    // The list lies between the foot and the tabs. A box 600 high from y = 0 leaves 64 to 544, a
    // list 480 high.
    const Rect list =
        Rect::FromCorners({box.x, box.y + kFootHeight}, {box.x + box.width, box.y + box.height - kTabHeight - kGap});
    listBack->SetLocalPosition({list.Center().x, list.Center().y, 0});
    UiElement::Of(listBack)->SetSize(list.Size());
    Theme::FitList(grid, {list.Center(), list.Size() - Vec2(8, 8)}, {list.width - 16, kBlockHeight});
    // A ladder's row of tiers keeps the width it was made with, so another width makes the ladders anew.
    if (std::abs(blockWidth - (list.width - 24)) > 0.5f) {
        // On the first pass slotList is empty, so just the width is stored and CreateSlot makes
        // the ladders later.
        blockWidth = list.width - 24;
        // The nodes are destroyed before the list is cleared, while its references still lead to
        // them.
        for (const Ref<CollectionStatusSlot>& block : slotList) block->node->Destroy();
        if (!slotList.empty()) {
            slotList.clear();
            // This count has to match kKinds, which the first opening uses.
            for (int subtype = 1; subtype <= 7; ++subtype) {
                slotList.push_back(CollectionStatusSlot::Make(grid->node, subtype, blockWidth));
            }
            // Refilling with the current tab keeps the player's choice through a change of screen
            // size.
            for (const Ref<CollectionStatusSlot>& block : slotList) block->CreateSlot(tab);
        }
        grid->Reposition();
    }
    AllGetRewardBtn->SetLocalPosition({box.x + box.width - kClaimAll.x / 2, box.y + kClaimAll.y / 2, 0});
}

}  // namespace vorlane
