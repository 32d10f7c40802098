// The chat panel's start and its once-a-second tick.
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/app/server/S2PushTopic.h"
#include "game/content/crafting/ReforgeStoneExpiry.h"
#include "game/content/crafting/UnsocketFreeGate.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/social/guild/ChatManager.h"

namespace vorlane {

void ChatManager::OnStart() {
    if (!Instance) Instance = Ref<ChatManager>(this);
    _chTick = Time::Unscaled() + kTickSeconds;
}

void ChatManager::OnFrame() {
    const double now = Time::Unscaled();
    if (now < _chTick) return;
    _chTick = now + kTickSeconds;
    TickOnce();
}

void ChatManager::TickOnce() {
    // Each feature's tick is contained, so that one that throws does not stop the others.
    Errors::Guard("content unlocks", [] { ContentUnlocks::Tick(); });
    Errors::Guard("free unsocket", [] { UnsocketFreeGate::Tick(); });
    Errors::Guard("reforge stones", [] { ReforgeStoneExpiry::Tick(); });
    Errors::Guard("server 2 push topic", [] { S2PushTopic::Tick(); });
    Errors::Guard("growth boost", [] { GrowthBoost::Tick(); });
}

void ChatManager::OnDestroy() {
    if (Instance.Get() == this) Instance = {};
}

}  // namespace vorlane
