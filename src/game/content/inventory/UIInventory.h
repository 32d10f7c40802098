#pragma once

#include "game/foundation/records/ItemEnums.h"

#include "game/ui/UIPopup.h"

namespace vorlane {

struct InvenCostume;
struct InvenItem;

namespace Tables {
struct Item;
}

/// The bag.
class UIInventory : public UIPopup {
public:
    static inline Ref<UIInventory> Instance;

    /// The account's stack of that equipment, or null.
    std::shared_ptr<InvenItem> GetItem(int key) const;
    void AddItem(const Tables::Item* row, int count);
    void AddItem(const std::shared_ptr<InvenItem>& stack, int count);
    /// Makes a known costume owned.
    void AddCostume(const std::shared_ptr<InvenCostume>& costume);

    // Whether the hero, a mercenary or a pet wears it.
    bool isEquiped(const std::shared_ptr<InvenItem>& item) const;
    bool isMercenaryEquiped(const std::shared_ptr<InvenItem>& item, bool isWithoutJoin) const;
    bool isPetEquiped(const std::shared_ptr<InvenItem>& item, bool isWithoutJoin) const;
    /// Whether the selected entry of that type has that key.
    bool SelectCheck(int key, INFOTYPE type) const;

    std::int64_t GetItemPower(const std::shared_ptr<InvenItem>& item) const;
    /// Redraws the materials (0) or the jewels (1), if they are on show.
    void RefreshEtcIfOpen(int etcTab);

    Ref<Node> ItemBoxNewIcon;
};

}  // namespace vorlane
