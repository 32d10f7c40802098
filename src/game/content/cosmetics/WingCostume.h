#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "base/RunState.h"
#include "engine/Ref.h"
#include "engine/render/Color.h"

namespace vorlane {

class AccountManager;
class Node;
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

    /// Whether the arena profile carries the wing slot; follows a remote switch.
    static inline bool ArenaShare = false;

    /// Shows the chosen look's wing on an actor's model; null means the hero. Without `force`, a look already shown
    /// on the same model is left alone.
    static void Sync(Ref<ObjectControl> actor, bool force = false);
    /// Shows the worn wing on the hero again. A wing costume is never equipped from the list: its item is.
    static void Toggle();
    /// Shows a wing on any actor, such as an arena opponent, remembering nothing.
    static void ApplyTo(Ref<ObjectControl> actor, int wingKey);
    /// Writes a wing's motion into the model's wing renderer, adding one if `create`.
    static void ApplyMotion(Ref<ObjectControl> actor, int key, bool create);
    static std::string TextureFor(int key);
    static Color ColorFor(int key);
    static void FireOff(Ref<ObjectControl> actor);
    static void SetCapeHidden(Ref<ObjectControl> actor, bool hide);
    /// The equipment handed to the arena profile: without the wing slot unless it is shared.
    static std::vector<std::shared_ptr<InvenItem>> ArenaProfileList(
        const std::vector<std::shared_ptr<InvenItem>>& list);

private:
    static inline int _lastKey = INT32_MIN;
    static inline Ref<Node> _lastListener;
    static inline const bool kRunKept = RunState::Keep(ArenaShare, _lastKey, _lastListener);
};

/// The remote switch of whether the arena profile carries the wing slot.
class WingRemote {
public:
    static constexpr const char* PATH = "config/wing/arenaShare";

    /// Follows the switch for the rest of the run.
    static void Boot();
    /// On only for a value that reads "true" in any letter case.
    static void Apply(const Json& value);
};

}  // namespace vorlane
