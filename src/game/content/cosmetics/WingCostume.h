#pragma once

#include <memory>

#include "engine/Ref.h"

namespace vorlane {

class AccountManager;
class ObjectControl;
struct InvenItem;

/// Wings. Each is an equipment item, worn for its stats, and a costume row, its visual.
/// Every query gives false or 0 while there is no account.
class WingCostume {
public:
    static constexpr int PART_WING = 1;
    // The items and the visuals run in the same order: angel, demon, dragon, phoenix.
    static constexpr int ITEM_BASE = 80506;
    static constexpr int ITEM_STEP = 10;
    static constexpr int VISUAL_BASE = 810501;
    static constexpr int KINDS = 4;
    static constexpr int PHOENIX_ITEM = 80536;
    static constexpr int PHOENIX_VISUAL = 810504;

    /// 0 for an item that is no known wing.
    static int VisualKeyOfItem(int itemKey);
    static bool IsWing(int costumeKey);
    static bool IsFire(int visualKey) { return visualKey == PHOENIX_VISUAL; }

    /// What the hero has in its wing slot, or null.
    static std::shared_ptr<InvenItem> EquippedItem();
    /// The visual of that item.
    static int Equipped();
    /// Whether that visual has a row.
    static bool HasWing() { return IsWing(Equipped()); }
    /// The wing that a profile shows when the player has chosen no other look.
    static int EquippedForProfile() { return HasWing() ? Equipped() : 0; }
    static bool IsEquippedCostumeOrWing(int key);
    /// Whether the key is among the obtained costumes.
    static bool Owned(int key);

    /// Grows the hero's equipment slots to include the wing slot.
    static void TrimLegacySlots(AccountManager& account);

    /// Attaches the wing of the chosen look to the actor's model.
    static void Sync(Ref<ObjectControl> actor, bool force = false);

    /// Shows the worn wing on the hero again.
    static void Toggle();
};

}  // namespace vorlane
