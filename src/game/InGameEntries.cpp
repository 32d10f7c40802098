// What the features add to their entries of the HUD and the menu, whose rows are in data/tables/hud_entries.tsv, and
// the locks that the entries ask.
#include "game/Game.h"
#include "game/app/AppSettings.h"
#include "game/app/services/NoticeHudButton.h"
#include "game/content/events/UISpendRewardPanel.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/content/missions/LockBtn.h"
#include "game/content/missions/LockContentManager.h"
#include "game/modes/arcade/MiniGameHudButton.h"
#include "game/social/guild/GuildMenuEntry.h"
#include "game/ui/ContentGate.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HellShopHudBtn.h"
#include "game/ui/hud/HudEntries.h"
#include "widgets/Button.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

bool HasGateOfItsOwn(std::string_view key) {
    return std::ranges::find(ContentUnlocks::ALL, key) != ContentUnlocks::ALL.end();
}

/// The guild, gear awakening and the rift have a gate of their own; every other content has the guide's lock.
bool IsContentOpen(std::string_view key) {
    return HasGateOfItsOwn(key) ? ContentUnlocks::IsOpen(key) : LockContentManager::IsContentOpen(key);
}

/// The entries of the contents with a gate of their own are shown by it, once it opens, rather than locked.
void LayLock(Ref<Node> button, std::string key) {
    if (!HasGateOfItsOwn(key)) LockBtn::Make(std::move(button), std::move(key));
}

void InstallLocks() {
    ContentGate::Install({
        .isOpen = IsContentOpen,
        .lockText = LockContentManager::LockTxt,
        .layLock = LayLock,
    });
}

/// The gates that show a shortcut only while it applies sit beside the row, in the HUD's top right block.
template <class Gate>
Ref<Gate> AddGate(std::string name) {
    return UiManager::Instance->RightUpObj->AddChild<Gate>(std::move(name));
}

void FinishDock() {
    HudEntries::OnBuilt("dock/Character",
                        [](Ref<Button> entry) { entry->onClick.Add(CLICK_ON(UICharInfo::Instance, OnClickCharBtn)); });
    HudEntries::OnBuilt("dock/Colleague", [](Ref<Button> entry) {
        entry->onClick.Add(CLICK_ON(UICharInfo::Instance, OnClickColleageBtn));
    });
    // The inventory is told which bag to show before it opens.
    HudEntries::OnBuilt("dock/Equipment", [](Ref<Button> entry) {
        const std::vector<Click> opens = entry->onClick.Items();
        entry->onClick.Set(CLICK_ON(UIInventory::Instance, OnClickEquipInven));
        for (const Click& click : opens) entry->onClick.Add(click);
    });
}

void FinishShortcuts() {
    HudEntries::OnBuilt("shortcuts/HellShop",
                        [](Ref<Button> entry) { AddGate<HellShopHudBtn>("HellShopGate")->Button = entry->node; });
    // The mini-games' entry shows only while an event game is open.
    HudEntries::OnBuilt("shortcuts/MiniGame", [](Ref<Button> entry) {
        const Ref<MiniGameHudButton> gate = AddGate<MiniGameHudButton>("MiniGameGate");
        gate->Button = entry->node;
        entry->onClick.Set(CLICK_ON(gate, OnClick));
    });
    HudEntries::OnBuilt("shortcuts/SpendEvent", [](Ref<Button> entry) {
        const Ref<SpendEventHudBtn> gate = AddGate<SpendEventHudBtn>("SpendEventGate");
        gate->Button = entry->node;
        gate->RedDot = Theme::RedDot(entry);
        entry->onClick.Set(CLICK_ON(gate, OnClick));
    });
}

void FinishMenu() {
    // Shown once the guild's tuning opens guilds to this player.
    HudEntries::OnBuilt("menu/Guild", [](Ref<Button> entry) {
        Theme::RedDot(entry, "Noti");
        entry->onClick.Set(CLICK_ON(GuildMenuEntry::Make(entry->node), OnClick));
    });
    HudEntries::OnBuilt("menu/Notice", [](Ref<Button> entry) {
        Theme::RedDot(entry);
        entry->onClick.Set(CLICK_ON(entry->node->Add<NoticeHudButton>(), OnClick));
    });
    HudEntries::OnBuilt("menu/Review", [](Ref<Button> entry) {
        entry->onClick.Set(CLICK_ON(UiManager::Instance, OnClickStoreReview));
        SetShown(entry->node, !AppSettings::Current().storeHost.empty());
    });
}

}  // namespace

void InstallEntries() {
    HudEntries::Clear();
    InstallLocks();
    FinishDock();
    FinishShortcuts();
    FinishMenu();
}

}  // namespace vorlane
