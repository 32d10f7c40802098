/*
 * Takes a source found by ItemSourceIndex and brings the player to it. Most kinds go through
 * Enter, which checks the content's lock and that the screen is made, closes the open popups and
 * opens the one wanted; then the right tab is chosen. Stages work differently: GoStage asks
 * through NetworkManager for the change and switches the game mode in the callback. Leads answers
 * beforehand whether a link is worth showing, by the same test for made screens.
 */
#include "game/content/inventory/ItemSourceRouter.h"

#include <algorithm>
#include <array>

#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/shop/UIPayShop.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/smithy/UIEnhancement.h"
#include "game/content/stages/UIBoss.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIDungeon.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/modes/market/UIShop.h"
#include "game/social/arena/UIArena.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Button.h"
#include "widgets/UiInput.h"

namespace vorlane {
namespace {

using Kind = ItemSourceIndex::Kind;

constexpr const char* kPreparing = "UI_Service_Preparing";
// The place of the exchange in both SideTabList and gamePanels of the market, counted from 0.
constexpr int kExchangeTab = 4;
constexpr int kBosses = 5;

// A key without a text is shown as it is, and without a UISystem the message is dropped.
void Toast(std::string_view key) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(ItemSourceIndex::T(key));
}

/// A screen without a layout has not been made yet.
bool IsMade(Ref<UIPopup> popup) {
    return popup && popup->HasLayout();
}

/// Leaves only that popup open. One that has nothing to show is not opened.
bool SwitchTo(Ref<UIPopup> popup) {
    // Tested before anything is closed, so a failed switch leaves the player's open popups alone.
    if (!IsMade(popup)) {
        Toast(kPreparing);
        return false;
    }
    // Closing has to come first, or the popup just opened would be closed with the others.
    UiManager::Instance->CloseAllPopup();
    UiManager::Instance->OpenPopup(popup);
    return true;
}

// The lock is tested first, and a locked content stops here, so the player gets one message and
// not two. Callers may touch the screen only if this returns true, which also means that the popup
// is not null.
bool Enter(std::string_view lockKey, Ref<UIPopup> popup) {
    return !ItemSourceRouter::Locked(lockKey) && SwitchTo(popup);
}

// Selects a tab by sending a click to the button bound to that handler. If no such button is
// found, nothing happens and the screen stays as it opened.
void RunHandler(Ref<Component> owner, std::string_view handler) {
    if (const auto button = FindClickable(owner, handler)) UiInput::SendClick(button);
}

void GoExchange() {
    if (ItemSourceRouter::Locked("Open_HellMarket")) return;
    if (!UIShop::Instance || UIShop::IsTabOff(kExchangeTab)) {
        Toast(kPreparing);
        return;
    }
    UiManager::Instance->CloseAllPopup();
    UiManager::Instance->OpenHellMarket();

    const Ref<UIShop> market = UIShop::Instance;
    // Marking the side tab and opening its panel are separate steps. The panel is opened only if
    // the list is long enough to have one at that index.
    for (int tab = 0; tab < std::ssize(market->SideTabList); ++tab)
        market->SideTabList[tab]->SetActive(tab == kExchangeTab);
    if (std::ssize(market->gamePanels) > kExchangeTab) market->OpenGameObj(kExchangeTab);
}

void GoDungeon(int type) {
    const Ref<UIDungeon> lobby = UIDungeon::Instance;
    if (!Enter(Concat("OpenDungeon_", type), lobby)) return;
    // Types count from 1 and the side tabs from 0, so type 2 clicks the entry at index 1. A type
    // without a side tab skips the click, but its info is still created.
    if (type >= 1 && type <= std::ssize(lobby->SideTabObjList))
        lobby->OnClickSideTab(lobby->SideTabObjList[type - 1]->Name());
    lobby->CreateInfo(type);
}

void GoBoss(int index) {
    // The index counts from 0, while the lock keys and button handlers count from 1: index 2 opens
    // boss 3. An index out of range goes to the nearest boss, so 7 becomes boss 5.
    const int number = std::clamp(index, 0, kBosses - 1) + 1;
    if (Enter(Concat("OpenChallengeBoss_", number), UIBoss::Instance)) {
        RunHandler(UIBoss::Instance, Concat("OnClickTopBtn", number));
    }
}

/// Combining is done in the equipment bag, whichever bag was open last.
void GoCompose() {
    const Ref<UIInventory> bag = UIInventory::Instance;
    if (!IsMade(bag)) return;
    UiManager::Instance->CloseAllPopup();
    // The bag is switched to equipment before it is opened, so it opens on the right page.
    bag->OnClickEquipInven();
    UiManager::Instance->OpenPopup(bag);
}

void GoImmortalCraft() {
    if (!ImmortalGate::Open()) {
        Toast("UI_UPDATE_PREPARING");
    } else if (SwitchTo(UIEnhancement::Instance)) {
        UIEnhancement::Instance->OnClickImmortalCraft();
    }
}

}  // namespace

void ItemSourceRouter::Go(const ItemSourceIndex::Source& s) {
    if (!UiManager::Instance) return;
    switch (s.kind) {
        case Kind::Stage: GoStage(s.key); break;
        case Kind::Shop:
            // Only the tab in subKey is used; the product in key is not selected.
            if (Enter("OpenBMstore", UIPayShop::Instance)) RunHandler(UIPayShop::Instance, PayShopTabMethod(s.subKey));
            break;
        case Kind::Exchange: GoExchange(); break;
        case Kind::Dungeon: GoDungeon(s.key); break;
        case Kind::ChallengeBoss: GoBoss(s.key); break;
        case Kind::Dispatch: Enter("OpenDiscovery_1", UIDispatch::Instance); break;
        case Kind::Craft: Enter("OpenManufacturing", UIManufacturingJewel::Instance); break;
        case Kind::Summon: Enter("OpenGacha", UISummonRenewal::Instance); break;
        case Kind::Arena: Enter("OpenArena", UIArena::Instance); break;
        case Kind::Compose: GoCompose(); break;
        case Kind::ImmortalCraft: GoImmortalCraft(); break;
        case Kind::Text: break;
    }
}

// Tests only that the screen exists. Locks and unreached stages do not matter here: such a link
// still counts, and the player is told the reason when he follows it.
bool ItemSourceRouter::Leads(const ItemSourceIndex::Source& s) {
    switch (s.kind) {
        case Kind::Stage: return true;
        case Kind::Shop: return IsMade(UIPayShop::Instance);
        case Kind::Exchange: return IsMade(UIShop::Instance);
        case Kind::Dungeon: return IsMade(UIDungeon::Instance);
        case Kind::ChallengeBoss: return IsMade(UIBoss::Instance);
        case Kind::Dispatch: return IsMade(UIDispatch::Instance);
        case Kind::Craft: return IsMade(UIManufacturingJewel::Instance);
        case Kind::Summon: return IsMade(UISummonRenewal::Instance);
        case Kind::Arena: return IsMade(UIArena::Instance);
        case Kind::Compose: return IsMade(UIInventory::Instance);
        case Kind::ImmortalCraft: return IsMade(UIEnhancement::Instance);
        case Kind::Text: return false;
    }
    return false;
}

// The cases are tried in order, and each ends in a message, in closed popups or in a request. A
// stage change is possible only from the normal mode, to a stage no higher than the best one
// reached.
void ItemSourceRouter::GoStage(int stageKey) {
    const Ref<AccountManager> account = AccountManager::Existing();
    const Ref<GameManager> session = GameManager::Instance;
    const Ref<UiManager> ui = UiManager::Instance;
    if (!account || !session || !ui) return;

    if (session->CurrentGameMode != GAME_MODE::NORMAL) {
        Toast("ItemSource_AfterBattle");
    } else if (account->BestStage() < stageKey) {
        Toast("ItemSource_StageNotReached");
    } else if (account->GameStage == stageKey) {
        // The player is already on that stage, so it is enough to uncover it; no request is sent.
        ui->CloseAllPopup();
    } else if ((PlayerControl::Instance && PlayerControl::Instance->m_isDead) || session->isWin || ui->isEnd) {
        Toast("Ui_NoAd_Date_Message");
    } else {
        ui->CloseAllPopup();
        // The callback holds its own copies of ui and session, so it does not depend on this
        // function's locals. The end flag is set and the current dungeon cleared before
        // ChangeGameMode, so that the switch starts from that state.
        NetworkManager::Instance()->SetGameStage(stageKey, [=] {
            ui->isEnd = true;
            session->CurrentDungeonTb = nullptr;
            session->ChangeGameMode();
        });
    }
}

// Content counts as open when there is no lock manager or when the key has no row in the Manager
// table. A locked answer shows a message each time, so this is not meant for silent checks.
bool ItemSourceRouter::Locked(std::string_view key) {
    const Ref<LockContentManager> locks = LockContentManager::Instance;
    if (!locks || !Tables::Manager::Get(key) || locks->isOpen(key)) return false;
    Toast(kPreparing);
    return true;
}

std::string_view ItemSourceRouter::PayShopTabMethod(int tab) {
    constexpr std::array<std::string_view, 8> kHandlers = {
        "OnClickHotTab",  "OnClickPackageTab", "OnClickStepUpTab",  "OnClickDiaTab",
        "OnClickFreeTab", "OnClickMileageTab", "OnClickCostumeTab", "OnClickEventTab"};
    // The position in the array is the shop's tab number, so the order must match the tabs that
    // ItemSourceIndex stores in subKey: tab 6 gives OnClickCostumeTab. A number out of range falls
    // back to the first tab.
    return kHandlers[tab >= 0 && tab < std::ssize(kHandlers) ? tab : 0];
}

}  // namespace vorlane
