#include "game/content/smithy/SmithyBagListMemory.h"

#include "game/content/inventory/BagFeedback.h"
#include "game/content/inventory/UIInventory.h"
#include "platform/Preferences.h"
#include "widgets/RecyclingGrid.h"

namespace vorlane {

bool SmithyBagListMemory::GradeDesc() {
    return Preferences::GetInt(PREF_GRADE_DESC) != 0;
}

void SmithyBagListMemory::SetGradeDesc(bool descending) {
    Preferences::SetInt(PREF_GRADE_DESC, descending ? 1 : 0);
    Preferences::Flush();
}

void SmithyBagListMemory::ToggleGradeOrder() {
    SetGradeDesc(!GradeDesc());

    const Ref<UIInventory> bag = UIInventory::Instance;
    if (!bag || !bag->EtcInvenGrid->node->ActiveSelf() || bag->selectEtcTab != UIInventory::kJewelTab) return;
    bag->SetJewelItem();
    bag->ResetScroll();
}

int SmithyBagListMemory::SmithyJewelType() {
    switch (BagFeedback::Host()) {
        case FULL_POPUP_TYPE::JEWEL: return ToInt(JEWEL_TYPE::SOCKET);
        case FULL_POPUP_TYPE::RUNE: return ToInt(JEWEL_TYPE::RUNE);
        case FULL_POPUP_TYPE::GEM: return ToInt(JEWEL_TYPE::GEM);
        default: return 0;
    }
}

int SmithyBagListMemory::CompareJewel(int typeA, int gradeA, int typeB, int gradeB) {
    const int wanted = SmithyJewelType();
    if (wanted > 0 && (typeA == wanted) != (typeB == wanted)) return typeA == wanted ? -1 : 1;
    if (GradeDesc()) return gradeA == gradeB ? typeA - typeB : gradeB - gradeA;
    return typeA == typeB ? gradeA - gradeB : typeA - typeB;
}

}  // namespace vorlane
