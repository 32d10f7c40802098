// Neutral bodies of classes that are declared but not built yet.

#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"

namespace vorlane {

void UIEnhancement::SetEnhanceInfo(const std::shared_ptr<InvenItem>& item, int result) {}

void UIEnchant::SetEnchantInfo(const std::shared_ptr<InvenItem>& item) {}

void UIEnhancement::SetAwakenMode(bool on) {}

void UIEnhancement::SetCraftMode(bool on) {}

}  // namespace vorlane
