/*
 * Builds one line of the feed of gained items, an icon beside a name on a dark plate, and has it
 * destroy itself after lifeSeconds.
 */
#include "game/ui/cells/GetItemSlot.h"

#include "widgets/theme/Theme.h"

namespace vorlane {

Piece<GetItemSlot> GetItemSlot::Create(Under parent, std::string name) {
    constexpr float kCell = kSize.y - 4;
    const Piece<Sprite> plate = Theme::Image(parent, std::move(name), "hud_feed_row", {Vec2::Zero, kSize})
                                    .Tint(Theme::kNavy.WithAlpha(0.85f))
                                    .Hidden();
    const Ref<GetItemSlot> line = plate->node->Add<GetItemSlot>();
    // The centre lies at (36 - 256) / 2 = -110, so the cell of 32 leaves 2 free at the plate's
    // left end.
    line->TargetItemSlot = ItemSlot::Create(plate, "ItemSlot", {(kSize.y - kSize.x) / 2, 0}, kCell);
    line->TargetItemSlot->SetTouchable(false);
    line->TargetItemNameTxt =
        Theme::Body(plate, "Name", "", {kSize.y / 2, 0, kSize.x - kSize.y - 12, kCell}).Left().Font(16);
    return line;
}

void GetItemSlot::OnStart() {
    node->DestroyAfter(lifeSeconds);
}

}  // namespace vorlane
