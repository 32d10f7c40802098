// The marks on a cell, and its row of awakening stars.
#include <algorithm>

#include "base/Numbers.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/ImmortalPromote.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/records/ItemRules.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

constexpr int kSmallestStar = 6;

// Crafting accepts a stack of exactly RequiredCount, but awakening needs one more than the
// material count: if that is 1, a stack of 2 passes and a stack of 1 does not. An item at its step
// limit fails however large its stack.
bool CanBeRaised(const std::shared_ptr<InvenItem>& owned, int itemKey, bool byCrafting) {
    if (!owned) return false;
    if (byCrafting) return ImmortalPromote::IsPromotable(owned) && owned->Count >= ImmortalPromote::RequiredCount;
    return owned->AwakenCount < EquipAwaken::GetMaxStep(itemKey) &&
           owned->Count > EquipAwaken::GetMaterialCount(itemKey);
}

// A designed length of 20 at scale 0.25 would come to 5, so it is raised to 6.
float StarLength(int designed, float scale) {
    return static_cast<float>(std::max(kSmallestStar, RoundToInt(static_cast<float>(designed) * scale)));
}

}  // namespace

// Without a bag or an item, the && stops before the equipped checks and the mark is hidden.
void ItemSlot::CheckEquiped() {
    const Ref<UIInventory> inventory = UIInventory::Instance;
    SetShown(EquipedObj,
             inventory && targetInvenItem &&
                 (inventory->isEquiped(targetInvenItem) || inventory->isMercenaryEquiped(targetInvenItem, false) ||
                  inventory->isPetEquiped(targetInvenItem, false)));
}

// A count other than 1 leaves the label as it was.
void ItemSlot::ShowSingleCount(int count) {
    if (count == 1) ShowCount(count, true);
}

void ItemSlot::ForcePieceBadge(bool on) {
    SetShown(PieceIconObj, on);
}

void ItemSlot::SetLock() {
    SetShown(GradeImg, false);
    SetShown(IconImg, false);
    SetShown(CountTxt, false);
    SetShown(SelectObj, false);
    SetShown(EnhanceCountTxt, false);
    SetShown(QualityImg, false);
    SetShown(PieceIconObj, false);
    SetShown(EquipedObj, false);
}

void ItemSlot::InitItem() {
    SetShown(skillBackImg, false);
    SetShown(skillImg, false);
    SetShown(MerJobIcon, false);
}

// Counts beyond the number of star sprites recolour the row instead of lengthening it. With 5
// sprites, a count of 7 shows 5 stars, the first 2 of them in AWAKEN_OVER_COLOR; from 10 on, all 5
// have that colour.
void ItemSlot::SetAwakenStars(int count) {
    if (count > 0) EnsureAwakenStars();
    SetShown(awakenStarRoot, count > 0);
    if (count <= 0) return;

    const int stars = static_cast<int>(awakenStarList.size());
    PlaceAwakenStars(std::min(count, stars));
    // Must be set before the colours are applied. It is kept in a field so that SetAwakenDim can
    // recolour the stars later without knowing the count.
    _awakenStarOver = std::clamp(count - stars, 0, stars);
    ApplyAwakenStarColors();
}

void ItemSlot::PlaceAwakenStars(int count) {
    // Measured in the space of the root's parent, because the root's local position is relative to
    // it. An empty box falls back to the designed size, as a scale of 0 would pile the stars up on
    // one spot.
    const Rect icon = IconImg->BoxIn(awakenStarRoot->Parent());
    const Vec2 scale = icon.IsEmpty() ? Vec2::One : icon.Size() / AWAKEN_STAR_REF;
    awakenStarRoot->SetLocalPosition(icon.Center() + Vec2(AWAKEN_STAR_X, AWAKEN_STAR_Y) * scale);

    // The smaller axis scales both sides of a star, so an icon that is not square does not stretch
    // it.
    const float starScale = std::min(scale.x, scale.y);
    for (int i = 0; i < std::ssize(awakenStarList); ++i) {
        const Ref<Sprite>& star = awakenStarList[i];
        star->SetSize(StarLength(AWAKEN_STAR_W, starScale), StarLength(AWAKEN_STAR_H, starScale));
        star->node->SetLocalPosition({AWAKEN_STAR_SPACING * starScale * static_cast<float>(i), 0, 0});
        SetShown(star, i < count);
    }
}

void ItemSlot::ApplyAwakenStarColors() {
    for (int i = 0; i < std::ssize(awakenStarList); ++i) {
        const Color lit = i < _awakenStarOver ? AWAKEN_OVER_COLOR : Color::White;
        awakenStarList[i]->SetColor(_awakenStarDim ? AWAKEN_DIM_COLOR : lit);
    }
}

void ItemSlot::SetAwakenDim(bool dim) {
    _awakenStarDim = dim;
    for (const Ref<Sprite>& sprite : {IconImg, GradeImg, QualityImg}) {
        sprite->SetColor(dim ? AWAKEN_DIM_COLOR : Color::White);
    }
    // The stars go through their own function because undimming must give the extra ones
    // AWAKEN_OVER_COLOR again, not white.
    ApplyAwakenStarColors();
}

/// While the smithy is awakening, the items that it cannot use are dimmed.
void ItemSlot::DimUnlessAwakenable(int itemKey) {
    const Ref<UIEnhancement> smithy = UIEnhancement::Instance;
    const bool isOpen = smithy && UiManager::Instance && UiManager::Instance->PopupType == FULL_POPUP_TYPE::ENHANCEMENT;
    // A usable item is actively undimmed, which clears the tint left by an item shown in this cell
    // before. In any other mode the tint is not touched.
    if (isOpen && smithy->isAwakenMode) SetAwakenDim(!CanBeRaised(targetInvenItem, itemKey, smithy->isCraftMode));
}

}  // namespace vorlane
