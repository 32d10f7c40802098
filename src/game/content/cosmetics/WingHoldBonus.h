#pragma once

#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "game/foundation/records/ItemEnums.h"

namespace vorlane {

class AccountManager;
class PlayerControl;
struct InvenItem;

/// Wings help the hero even when they are not worn: each wing held gives a share of its enchant options and of its
/// sockets, and a worn one gets that share on top of its full value.
class WingHoldBonus {
public:
    static constexpr float DEFAULT_RATE = 0.3F;
    static constexpr int WING_ANGEL = 80506;
    static constexpr int WING_DEMON = 80516;
    static constexpr int WING_DRAGON = 80526;
    static constexpr int WING_PHOENIX = 80536;

    /// The share of a wing item that has none of its own.
    static inline float Rate = DEFAULT_RATE;

    /// The share of a wing's investments that merely holding it gives.
    static float RateOf(int itemKey);

    /// The wing items held with a count above 0, in the list's order. A worn wing is among them.
    static std::vector<std::shared_ptr<InvenItem>> OwnedWings(const AccountManager& account);
    static std::vector<std::shared_ptr<InvenItem>> UnequippedWings(const AccountManager& account) {
        return OwnedWings(account);
    }
    static bool IsEquipped(const AccountManager& account, int itemKey);
    /// Gives each wing stack the abilities of its row, when they differ.
    static void SyncAbilityLists(AccountManager& account);

    /// Adds the shares to the hero's equipment buffs, after those of the worn items.
    static void AddBuffs(Ref<PlayerControl> pc, AccountManager& am);
    /// What held wings add to the base abilities: nothing, since only investments are shared.
    static float Ability(ITEM_ABILITY type) { return 0; }
    /// Whether the buffs of this item are rebuilt as a whole when it is saved, rather than socket by socket.
    static bool RebuildsOnSave(const std::shared_ptr<InvenItem>& item);

    static void OnWingChanged(int itemKey);
    static void OnEquipListChanged();
};

}  // namespace vorlane
