#pragma once

#include <vector>

#include "base/RunState.h"
#include "engine/Ref.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "game/foundation/records/ItemEnums.h"

namespace vorlane {

class ItemSlot;
class ObjectControl;
struct InvenItem;

namespace Tables {
struct Item;
}

/// Whether, and how strongly, one equipment stack may fill both ring or necklace slots of a companion.
/// A `list` is a companion's `EquipList`.
class EquipDupRule {
public:
    using ItemPtr = std::shared_ptr<InvenItem>;

    static constexpr float COEF_BASE = 1;
    static constexpr const char* BADGE = "DupBadge";

    static constinit inline bool Enabled = false;
    static inline const bool kKept = RunState::Keep(Enabled);
    /// The coefficient of the balance document; negative while it names none.
    static constinit inline float RemoteBase = -1;
    static inline const bool kBaseKept = RunState::Keep(RemoteBase);

    static void OnSwitch(bool on);
    /// While the rule is known to be off, replaces every repeat. Returns the number of companions changed.
    /// @param why names the cause, for diagnostics.
    static int EnforceSingle(std::string_view why);

    // ---- The strength of a slot ----

    /// The share of its enhancements and sockets that a repeat gives, while slots have no investments of their own.
    static float Coef(Ref<ObjectControl> unit);
    static ITEM_TYPE SlotType(bool isPet, int slot);
    /// Whether an earlier slot holds the same key.
    static bool IsDupSlot(const std::vector<int>& list, int i);
    static float SlotScale(const std::vector<int>& list, int i, Ref<ObjectControl> unit);
    static double BaseAbility(const ItemPtr& item, ITEM_ABILITY type);
    /// The table's value in full, plus `scale` of what enhancing and awakening add.
    static double AbilityForSlot(const ItemPtr& item, ITEM_ABILITY type, float scale);

    // ---- Counting copies ----

    static int CountIn(const std::vector<int>& list, int key);
    /// The copies worn by the hero and by every companion.
    static int EquippedCount(const ItemPtr& item);
    /// The copies that selling and combining must leave: worn ones, and those that carry an investment.
    static int ReservedCount(const ItemPtr& item);
    /// The copies worn by whoever in the party wears such items.
    static int ActiveCount(const ItemPtr& item);

    // ---- Equipping ----

    static bool CanEquipMore(const ItemPtr& item);
    /// Puts the key into the item's pair of slots: an empty one first, else one that holds something else.
    static bool PlaceDuplicate(std::vector<int>& list, int key, const Tables::Item* tb);
    /// Each stack repeated as often as it may be worn, at most `max` times.
    static std::vector<ItemPtr> ExpandByCount(std::span<const ItemPtr> sorted, int max);

    // ---- Scaled investments ----

    /// The item itself when `f` is 1, else CopyScaledForEnchant.
    static ItemPtr ScaledForEnchant(const ItemPtr& item, float f);
    /// A copy whose enchant lines are multiplied by `f`.
    static ItemPtr CopyScaledForEnchant(const ItemPtr& item, float f);
    /// A copy whose gem and rune lines are multiplied by `f`.
    static ItemPtr ScaledForSockets(const ItemPtr& item, float f);
    /// Gives the actor `f` of the item's gems, runes and jewels.
    static void AddItemBuffScaled(Ref<ObjectControl> c, const ItemPtr& item, float f);
    static void AddJewelBuffScaled(Ref<ObjectControl> c, const ItemPtr& item, float f);

    /// Rebuilds all equipment buffs and the power on the next frame, once for any number of calls.
    static void RebuildDeferred();

    // ---- Badges on item cells (EquipBadges.cpp) ----

    /// Shows a coefficient below 1 as a percentage.
    static void ShowDupBadge(Ref<ItemSlot> slot, bool on, float k);
    /// An empty text hides the badge.
    static void ShowBadgeText(Ref<ItemSlot> slot, std::string_view text);
};

}  // namespace vorlane
