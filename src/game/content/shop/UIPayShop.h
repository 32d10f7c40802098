#pragma once

#include <string>
#include "game/ui/UIPopup.h"

namespace vorlane {

/// The paid shop.
class UIPayShop : public UIPopup {
public:
    static inline Ref<UIPayShop> Instance;

    void UpdateSlot();

    static void RebuildListsIfPresent();
    static Ref<Node> CreateNotiBadge(Ref<Node> parent, const std::string& name);
    static bool HasUnseenPackage();
    void OnClickRefundGuide();
};

}  // namespace vorlane
