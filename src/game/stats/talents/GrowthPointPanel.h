#pragma once

#include "engine/Ref.h"

namespace vorlane {

class UIUpgrade;

/// The talent tab of the upgrade window.
class GrowthPointPanel {
public:
    static void SetupTabs(Ref<UIUpgrade> window);
};

}  // namespace vorlane
