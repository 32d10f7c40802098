#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/RunState.h"

#include "game/content/shop/BMSlotBase.h"
#include "game/ui/UIPopup.h"

namespace vorlane {

/// The paid shop.
class UIPayShop : public UIPopup {
public:
    static inline Ref<UIPayShop> Instance;

    /// Refreshes every product card of the current side tab.
    void UpdateSlot();

    /// When the shop exists, rebuilds its product lists from the tables and redraws the current tab if shown.
    static void RebuildListsIfPresent();
    // ---- New packages ----

    /// The preference that holds the keys of the packages that the player has seen, joined by ",".
    static constexpr const char* SEEN_PKG_KEY = "SHOP_SEEN_PKG_KEYS";
    /// The highest package key that a device which never stored the set counts as seen.
    static constexpr int SEEN_PKG_SEED_MAX = 800919;

    /// The keys of the packages seen, loaded on first use.
    static std::set<int>& SeenPkg();
    /// Adds the keys to the seen set, and stores it when any was new. Gives whether one was.
    static bool MarkSeen(const std::vector<int>& keys);
    /// Whether a package that the player has not seen is on sale: the HUD's shop button shows its badge while so.
    static bool HasUnseenPackage();
    /// A hidden badge on a button, in the corner of its first widget; null without a parent.
    static Ref<Node> CreateNotiBadge(Ref<Node> parent, const std::string& name);
    void OnClickRefundGuide();

    /// The product cards of the hot tab.
    std::vector<Ref<BMSlotBase>> HotBMSlotList;

private:
    static void StoreSeenPkg();

    static inline std::optional<std::set<int>> _seenPkg;
    static inline const bool kKept = RunState::Keep(_seenPkg);
};

}  // namespace vorlane
