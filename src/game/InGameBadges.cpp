// The red dots of the menu's entries and of its button, which tell where something is waiting in the features.
#include "base/Numbers.h"
#include "engine/Errors.h"
#include "game/content/collections/UICollection.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIMail.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/content/shop/UIPayShop.h"
#include "game/content/stages/UIDispatch.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/HudTables.h"
#include "game/social/guild/GuildDailyNoti.h"
#include "game/ui/ContentGate.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudLayout.h"
#include "widgets/UiElement.h"

namespace vorlane {

void UiManager::RefreshMenuContentNoti() {
    const AccountManager& account = *AccountManager::Instance();
    MailNewObj->SetActive(std::ranges::any_of(account.MailList, [](const auto& mail) { return mail->status == 0; }));
    AttendanceNewObj->SetActive(!account.IsAttendance);

    if (UIMail::Instance) Errors::Guard("mail badge", [] { UIMail::Instance->CheckMailNoti(); });
    if (UIDispatch::Instance) Errors::Guard("expedition badge", [] { UIDispatch::Instance->Noti(); });
    for (int tab = ToInt(PassTicketTab::None); UIPassTickey::Instance && tab <= ToInt(PassTicketTab::Level); ++tab) {
        Errors::Guard("pass badge", [tab] { UIPassTickey::Instance->ActiveNoti(static_cast<PassTicketTab>(tab)); });
    }
    UIInventory::RefreshBagBadge();
    MainMenuNotiCheck();
}

bool UiManager::IsContentOpen(std::string_view entryKey) {
    const Tables::HudEntry* row = Tables::HudEntry::Get(entryKey);
    return !row || ContentGate::IsOpen(row->Lock);
}

void UiManager::MainMenuNotiCheck() {
    UICollection::RefreshMainCollectionNoti(false);

    // By the keys of their entries.
    const std::pair<Ref<Node>, std::string_view> badges[] = {
        {MailNewObj, "menu/Mail"},
        {GrowUpNewObj, "menu/Enhancement"},
        {DispatchNewObj, "menu/Dispatch"},
        {AttendanceNewObj, "menu/Attendance"},
        {CollectionNewObj, "menu/Collection"},
        {ArenaNewObj, "menu/Arena"},
        {DungeonNewObj, "menu/Dungeon"},
        {RankingNewObj, "menu/Ranking"},
        {PassTicketNewObj, "menu/PassTicket"},
        {FactoryNewObj, "menu/Factory"},
    };
    // A dot on an entry that the menu does not offer, or that its lock shuts, would lead nowhere.
    const bool hasNews = std::ranges::any_of(badges, [](const auto& entry) {
        const auto& [badge, entryKey] = entry;
        return badge && badge->ActiveSelf() && badge->Parent()->ActiveSelf() && IsContentOpen(entryKey);
    });
    MainMenuNewObj->SetActive(hasNews || GuildDailyNoti::AnyPending());
}

void UiManager::InitShopNotiBadge() {
    if (!ShopNotiButtonObj) ShopNotiButtonObj = node->FindDeep("PayShop");
    if (!ShopNotiButtonObj) ShopNotiButtonObj = node->FindDeep("PayShopNew");
    if (!ShopNotiButtonObj) return;
    _shopNotiGo = UIPayShop::CreateNotiBadge(ShopNotiButtonObj, "ShopNoti");
    // On the shortcut, where the row's own dot would be: upright, a badge over the button's top edge lay on the
    // caption of the line above.
    if (const Ref<UiElement> dot = UiElement::Of(ShopNotiButtonObj->Find("RedDot")); dot && _shopNotiGo) {
        dot->UpdateAnchors();
        _shopNotiGo->SetLocalPosition(dot->node->LocalPosition());
    }
    HudLayout::KeepDotUnderLock(ShopNotiButtonObj, _shopNotiGo);
    RefreshShopNoti();
}

void UiManager::RefreshShopNoti() {
    Errors::Guard("shop badge", [this] { SetShown(_shopNotiGo, UIPayShop::HasUnseenPackage()); });
}

}  // namespace vorlane
