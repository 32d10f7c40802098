// Neutral bodies of classes that are declared but not built yet.

#include "game/content/smithy/SmithyEquipTabMemory.h"

namespace vorlane {

void SmithyEquipTabMemory::Reset() {}

}  // namespace vorlane

#include "game/content/smithy/UISmithy.h"

namespace vorlane {

void UISmithy::Init(int topTab, int sideTab) {}

}  // namespace vorlane

#include "game/content/smithy/SmithyBagListMemory.h"

namespace vorlane {

void SmithyBagListMemory::SaveEtc() {}

void SmithyBagListMemory::RestoreEtc() {}

}  // namespace vorlane

#include "game/content/smithy/UIEnhancement.h"

namespace vorlane {

void UIEnhancement::SetEnhanceInfo(const std::shared_ptr<InvenItem>& item, int result) {}

}  // namespace vorlane

#include "game/content/smithy/UIEnchant.h"

namespace vorlane {

void UIEnchant::SetEnchantInfo(const std::shared_ptr<InvenItem>& item) {}

}  // namespace vorlane

#include "game/content/smithy/UIJewel.h"

namespace vorlane {

void UIJewel::SetJewelInfo(const std::shared_ptr<InvenItem>& item) {}

void UIJewel::ChangeJewel(const std::shared_ptr<InvenJewel>& jewel) {}

}  // namespace vorlane

#include "game/content/smithy/UIRune.h"

namespace vorlane {

void UIRune::SetJewelInfo(const std::shared_ptr<InvenItem>& item) {}

void UIRune::ChangeJewel(const std::shared_ptr<InvenJewel>& jewel) {}

}  // namespace vorlane

#include "game/content/smithy/UIGem.h"

namespace vorlane {

void UIGem::SetTargetItemInfo(const std::shared_ptr<InvenItem>& item) {}

void UIGem::ChangeJewel(const std::shared_ptr<InvenJewel>& jewel) {}

}  // namespace vorlane

#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"

namespace vorlane {

void SmithyEquipTabMemory::Open() {
    UIInventory::Instance->OnClickCharEquipTab();
}

void SmithyEquipTabMemory::RestoreScroll() {}

void SmithyEquipTabMemory::BeginTabSwitch() {}

void SmithyEquipTabMemory::EndTabSwitch() {}

void SmithyEquipTabMemory::BeforeSideClick() {}

void SmithyEquipTabMemory::AfterSideClick() {}

void SmithyEquipTabMemory::OnTabChanged(int index) {}

void SmithyEquipTabMemory::OnSideTabChanged(int index) {}

void SmithyEquipTabMemory::OnItemPicked(const std::shared_ptr<InvenItem>& item) {}

std::shared_ptr<InvenItem> UISmithy::Target() const {
    return nullptr;
}

bool UISmithy::isEquip(int jewelKey) const {
    return false;
}

bool UISmithy::isEmpty() const {
    return false;
}

void UISmithy::LeaveSocketMode() {}

void UIEnhancement::CheckItemComponent(const std::shared_ptr<InvenItem>& item) {}

void UIEnhancement::OnClickImmortalCraft() {}

void SmithyEquipTabMemory::Preselect(int tab) {}

void SmithyEquipTabMemory::Remember(int tab, int side, int itemKey) {}

}  // namespace vorlane
