#pragma once

#include <memory>

#include "base/RunState.h"

namespace vorlane {

struct InvenItem;

/// Remembers where the player was in the smithy.
class SmithyEquipTabMemory {
public:
    static void Reset();

    /// Clicks the bag's remembered tabs; outside the smithy, the hero's.
    static void Open();
    static void RestoreScroll();
    static void BeginTabSwitch();
    static void EndTabSwitch();
    static void BeforeSideClick();
    static void AfterSideClick();
    static void OnTabChanged(int index);
    static void OnSideTabChanged(int index);
    static void OnItemPicked(const std::shared_ptr<InvenItem>& item);
    /// The guide is choosing the tabs, so nothing is remembered or restored.
    static constinit inline bool GuidedTab = false;
    static inline const bool kKept = RunState::Keep(GuidedTab);

    static void Preselect(int tab);
    static void Remember(int tab, int side, int itemKey);
};

}  // namespace vorlane
