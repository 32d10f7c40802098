#pragma once

#include "engine/Ref.h"

namespace vorlane {

class UIPopup;

/// Tells the early guide what the player has opened.
class GuideTapHooks {
public:
    static void NickOpen(Ref<UIPopup> popup);
    static void NickClose(Ref<UIPopup> popup);
};

}  // namespace vorlane
