// Neutral bodies of classes that are declared but not built yet.

#include "game/content/inventory/UIInventory.h"
#include "game/content/smithy/SmithyBagListMemory.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"
#include "game/content/smithy/UIEnchant.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/content/smithy/UISmithy.h"

namespace vorlane {

void SmithyEquipTabMemory::Reset() {}

void UISmithy::Init(int topTab, int sideTab) {}

void SmithyBagListMemory::SaveEtc() {}

void SmithyBagListMemory::RestoreEtc() {}

void UIEnhancement::SetEnhanceInfo(const std::shared_ptr<InvenItem>& item, int result) {}

void UIEnchant::SetEnchantInfo(const std::shared_ptr<InvenItem>& item) {}

void UIJewel::SetJewelInfo(const std::shared_ptr<InvenItem>& item) {}

void UIJewel::ChangeJewel(const std::shared_ptr<InvenJewel>& jewel) {}

void UIRune::SetJewelInfo(const std::shared_ptr<InvenItem>& item) {}

void UIRune::ChangeJewel(const std::shared_ptr<InvenJewel>& jewel) {}

void UIGem::SetTargetItemInfo(const std::shared_ptr<InvenItem>& item) {}

void UIGem::ChangeJewel(const std::shared_ptr<InvenJewel>& jewel) {}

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
