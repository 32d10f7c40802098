// What the features run with the HUD: at its start, and on its clock.
#include "game/Game.h"
#include "game/app/services/NoticeManager.h"
#include "game/app/title/TouchManager.h"
#include "game/content/events/EventPopupManager.h"
#include "game/content/events/HotTimeAutoGrant.h"
#include "game/content/events/ShellEventManager.h"
#include "game/content/events/UIAccessTimeEvent.h"
#include "game/content/events/UIEvent.h"
#include "game/content/missions/GuideDoneCloseHint.h"
#include "game/content/missions/GuideHudHint.h"
#include "game/content/missions/GuideMissionHud.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/shop/ExchangeShopConfig.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalShardManager.h"
#include "game/social/arena/ArenaFirstWinManager.h"
#include "game/social/guild/GuildManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudHooks.h"
#include "widgets/Panel.h"
#include "widgets/UiEffect.h"

namespace vorlane {
namespace {

using Moment = HudHooks::Moment;

/// The managers that work in the background of a battle are made on first use.
void WakeServices() {
    HudHooks::Add(Moment::Start, "rift manager", [] { CrystalManager::Instance(); });
    HudHooks::Add(Moment::Start, "shell event", [] { ShellEventManager::Instance(); });
    HudHooks::Add(Moment::Start, "exchange shop", [] { ExchangeShopConfig::EnsureSubscribed(); });
    HudHooks::Add(Moment::Start, "arena first win", [] { ArenaFirstWinManager::Instance(); });
    HudHooks::Add(Moment::Start, "shard event", [] { CrystalShardManager::Instance(); });
    HudHooks::Add(Moment::Start, "guild manager", [] { GuildManager::Instance(); });
}

}  // namespace

void InstallHudHooks() {
    HudHooks::Clear();
    HudHooks::Add(Moment::Start, "touch effect", [] {
        TouchManager::Instance()->TouchEffObj = UiManager::Instance->TouchEff->node;
        TouchManager::Instance()->TouchEff = UiManager::Instance->TouchEff;
    });
    WakeServices();

    HudHooks::Add(Moment::Greeting, "notices", [] { NoticeManager::FetchAndShow(false); });
    // The events' popups would cover the guide's first steps: they wait by themselves until its quiet period ends.
    HudHooks::Add(Moment::Greeting, "event popups", [] { EventPopupManager::FetchAndShow(false); });

    HudHooks::Add(Moment::GuideShown, "guide panel", [] {
        if (!UIGuideMisstion::Instance) SetShown(UiManager::Instance->GuideMissionInfoPanel, false);
        GuideMissionHud::HideAtLoad();
    });

    HudHooks::Add(Moment::Second, "hot time grant", HotTimeAutoGrant::Tick);
    HudHooks::Add(Moment::Second, "guide hint", GuideHudHint::Tick);
    HudHooks::Add(Moment::Second, "guide done hint", GuideDoneCloseHint::Tick);

    // The talk would stay over the sleep screen until its runner's next step.
    HudHooks::Add(Moment::SleepBegins, "guide talk", GuideNpcTalk::StepAsideForSleep);

    HudHooks::Add(Moment::MinuteOfPlay, "play time event", [] {
        const Ref<UIEvent> events = UIEvent::Instance;
        if (events && events->IsOpen() && events->accessTimeEvent) events->accessTimeEvent->UpdateSlotState();
    });
}

}  // namespace vorlane
