#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The result of an arena match.
class UIArenaResult : public UIPopup {
public:
    static inline Ref<UIArenaResult> Instance;

    /// Opens it under a cover, while the result is on its way.
    void OpenPending(bool isWin);
    void SetResultUI(bool isWin, int score, int rank);
};

}  // namespace vorlane
