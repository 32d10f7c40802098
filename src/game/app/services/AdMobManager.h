#pragma once

#include "engine/Component.h"

namespace vorlane {

/// Loads and shows ads.
class AdMobManager : public Component {
public:
    static inline Ref<AdMobManager> Instance;

    bool isShowAd = false;  ///< A full-screen ad is on screen.
    void ShowBottomBanner();
    void HideBottomBanner();
};

}  // namespace vorlane
