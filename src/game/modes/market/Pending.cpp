// Neutral bodies of classes that are declared but not built yet.

#include "game/modes/market/UIShop.h"

namespace vorlane {

bool UIShop::HellDataReady() {
    return true;
}

bool UIShop::IsTabOff(int tab) {
    return true;
}

void UIShop::OpenGameObj(int index) {}

}  // namespace vorlane
