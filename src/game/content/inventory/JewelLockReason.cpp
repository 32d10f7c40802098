/*
 * Works out why a stone does not fit the socket panel that is open, and toasts it. AcceptedKind
 * turns the panel beside the bag into the kind that it takes, Of compares this with the stone's
 * row and names the tab for that stone, and Notify shows the text. An empty text stands for "no
 * objection" all the way through.
 */
#include "game/content/inventory/JewelLockReason.h"

#include "game/content/inventory/BagFeedback.h"
#include "game/content/smithy/UIGem.h"
#include "game/content/smithy/UIJewel.h"
#include "game/content/smithy/UIRune.h"
#include "game/foundation/records/ItemRecords.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {
namespace {

/// NONE unless a socket panel is open.
JEWEL_TYPE AcceptedKind() {
    // The host alone is not enough: a panel that does not exist or is closed accepts NONE, and Of
    // then stays silent.
    const auto ifOpen = [](Ref<UIPopup> panel, JEWEL_TYPE kind) {
        return panel && panel->IsOpen() ? kind : JEWEL_TYPE::NONE;
    };
    switch (BagFeedback::Host()) {
        case FULL_POPUP_TYPE::RUNE: return ifOpen(UIRune::Instance, JEWEL_TYPE::RUNE);
        case FULL_POPUP_TYPE::GEM: return ifOpen(UIGem::Instance, JEWEL_TYPE::GEM);
        case FULL_POPUP_TYPE::JEWEL: return ifOpen(UIJewel::Instance, JEWEL_TYPE::SOCKET);
        default: return JEWEL_TYPE::NONE;
    }
}

}  // namespace

std::string JewelLockReason::Of(const Tables::Jewel* row) {
    static constexpr std::array kTabNames = {"UI_JEWEL_TITLE", "UI_BlacksmithShop_Rune", "UI_BlacksmithShop_Gem"};
    const JEWEL_TYPE accepted = AcceptedKind();
    if (!row || accepted == JEWEL_TYPE::NONE || row->JewelType == ToInt(accepted)) return {};
    // Kinds count from 1, so kind 2 takes the second tab name. A kind without a tab gives no
    // reason.
    if (row->JewelType < 1 || row->JewelType > std::ssize(kTabNames)) return {};

    return Utility::FmtSafe(UiText::Get("UiMsg_Jewel_LockType", "이 귀중품은 '{0}' 탭에서 장착할 수 있습니다.",
                                        "This item can be equipped in the '{0}' tab."),
                            UiManager::GetText(kTabNames.at(row->JewelType - 1)));
}

bool JewelLockReason::Notify(const std::shared_ptr<InvenJewel>& entry) {
    const std::string reason = entry ? Of(Tables::Jewel::Get(entry->JewelKey)) : "";
    // Also false when there is a reason but no UISystem to show it.
    if (reason.empty() || !UISystem::Instance) return false;
    UISystem::Instance->SetMsg(reason, HOLD_SEC);
    return true;
}

}  // namespace vorlane
