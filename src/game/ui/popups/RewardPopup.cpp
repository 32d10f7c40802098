/*
 * Fills a fixed set of reward cells in order and brings the filled ones in with a staggered
 * landing. BuildCells makes the cells hidden; each reward takes the one at currentIndex, and a
 * reveal shows the cells below that index and hides the rest. ItemBacks and itemSlots grow
 * together, so one index names the same cell in both.
 */
#include "game/ui/popups/RewardPopup.h"

#include "game/foundation/tables/Tables.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kSecondsBetweenCells = 0.02f;
constexpr float kLandingSeconds = 0.2f;
constexpr float kLandingScale = 1.5f;

}  // namespace

void RewardPopup::BuildCells(int capacity, float cellSize) {
    for (int i = 0; i < capacity; ++i) {
        const auto back = Theme::Area(ResultGrid, "Item" + std::to_string(i), {0, 0, cellSize, cellSize}).Hidden();
        ItemBacks.push_back(back);
        itemSlots.push_back(ItemSlot::Create(back, "ItemSlot", {}, cellSize));
    }
}

void RewardPopup::AddItem(int key, std::int64_t count) {
    if (key == 0) return;
    // The cells must exist before the size check, or the first reward would count as overflow.
    EnsureBuilt();
    if (currentIndex < std::ssize(itemSlots)) {
        itemSlots.at(currentIndex++)->SetReward(key, count);
    } else {
        ++overflowCount;
    }
}

void RewardPopup::SetItemByRewardTb(const Tables::Reward* rewardTb) {
    if (!rewardTb) return;
    for (std::size_t i = 0; i < rewardTb->ItemKey.size(); ++i) {
        AddItem(rewardTb->ItemKey[i], i < rewardTb->ItemQty.size() ? rewardTb->ItemQty[i] : 1);
    }
}

void RewardPopup::RevealCells() {
    UiManager::SetSkeletonAnimation(effect, "animation", false);
    for (int i = 0; i < std::ssize(ItemBacks); ++i) {
        const Ref<Node> back = ItemBacks[i];
        back->SetActive(i < currentIndex);
        if (i >= currentIndex) continue;

        // Cell 10 starts at 0.2 s and lands at 0.4 s.
        const float delay = static_cast<float>(i) * kSecondsBetweenCells;
        UiElement::Of(back)->SetAlpha(0);
        back->SetLocalScale(kLandingScale);
        TweenAlpha::Begin(back, kLandingSeconds, 1, delay);
        TweenScale::Begin(back, kLandingSeconds, Vec3::One, delay);
        itemSlots.at(i)->SetEffectOn(delay);
    }
    ResultGrid->Reposition();
}

void RewardPopup::ForgetItems() {
    // Only the counters go back: the slots keep their old rewards until AddItem overwrites them,
    // and the next reveal hides those not refilled.
    currentIndex = overflowCount = 0;
}

}  // namespace vorlane
