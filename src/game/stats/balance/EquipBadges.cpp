/*
 * Puts a short coloured text on an item cell, to mark a slot with investments of its own or a
 * repeat that counts for less. Both kinds share one label per cell, found by its node name and
 * created the first time there is text to show. Later calls rewrite or hide that label.
 */
#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr int kMinBadgeFontSize = 14;
constexpr Vec3 kBadgePosition{-34, -16, 0};

/// Styled after the cell's count, and drawn over it.
Ref<Label> AddBadge(Ref<ItemSlot> cell) {
    // A cell may have no count label; the badge then keeps its own font size, raised to the
    // minimum if smaller, and takes depth 1.
    const Ref<Label> count = cell->CountTxt;
    const Ref<Label> badge = cell->node->AddChild<Label>(EquipDupRule::BADGE);
    badge->SetOverflow(Overflow::GrowFreely);
    badge->SetPivot(Pivot::BottomLeft);
    badge->align = TextAlign::Left;
    badge->SetFontSize(std::max(kMinBadgeFontSize, count ? count->FontSize() : badge->FontSize()));
    badge->outlineColor = Color::Black;
    badge->SetDepth(count ? count->Depth() + 1 : 1);
    badge->node->SetLocalPosition(kBadgePosition);
    return badge;
}

}  // namespace

void EquipDupRule::ShowDupBadge(Ref<ItemSlot> slot, bool on, float k) {
    ShowBadgeText(slot,
                  on && k < 1 ? Concat("[ffd27a]", Utility::PercentText(ToText(RoundToInt(k * 100))), "[-]") : "");
}

void EquipDupRule::ShowBadgeText(Ref<ItemSlot> slot, std::string_view text) {
    if (!slot) return;
    Ref<Label> badge = slot->node->Find<Label>(BADGE);
    // Nothing to show and nothing to hide: a cell that never needs a badge gets no extra label.
    if (!badge && text.empty()) return;
    if (!badge) badge = AddBadge(slot);
    badge->node->SetActive(!text.empty());
    badge->SetText(text);
}

void EquipSlotMods::ShowCharInfoBadge(Ref<ItemSlot> slot, const std::vector<int>& list, int i, Ref<ObjectControl> unit,
                                      bool hasItem) {
    // The two branches never compete for a slot: IsOwnSlot needs the slot investments switched on,
    // IsDupStackSlot needs them off. Without an item the second branch passes false, which hides a
    // badge left by the cell's former item.
    if (hasItem && IsOwnSlot(list, i)) {
        EquipDupRule::ShowBadgeText(slot, "[8fe38f]" + UiText::Get("UI_SLOTMODS_BADGE", "개별", "Own") + "[-]");
    } else {
        EquipDupRule::ShowDupBadge(slot, hasItem && IsDupStackSlot(list, i), EquipDupRule::Coef(unit));
    }
}

}  // namespace vorlane
