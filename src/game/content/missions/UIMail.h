#pragma once

#include "game/ui/UIPopup.h"

namespace vorlane {

/// The mailbox.
class UIMail : public UIPopup {
public:
    static inline Ref<UIMail> Instance;
    void CheckMailNoti();
};

}  // namespace vorlane
