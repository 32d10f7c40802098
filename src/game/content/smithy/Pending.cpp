// Neutral bodies of classes that are declared but not built yet.

#include "game/content/smithy/UIEnchant.h"

namespace vorlane {

void UIEnchant::SetEnchantInfo(const std::shared_ptr<InvenItem>& item) {}

}  // namespace vorlane
