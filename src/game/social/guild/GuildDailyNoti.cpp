/*
 * Turns the member's state into a set of to-do bits and shows them as badges. Tick drives it: at
 * most once a second it asks for a refresh if the state is from another day, recomputes the bits
 * through Detail, and repaints the menu and popup only when the picture has changed. The timers
 * and the last picture are static, so they are shared by all callers.
 */
#include "game/social/guild/GuildDailyNoti.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildMenuEntry.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/UiManager.h"
#include "widgets/Button.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

constexpr double kTickSeconds = 1;
// Lies above the four to-do bits, whose sum is at most 15, so adding it never collides with them.
constexpr int kFreshFlag = 16;
constexpr const char* kBadge = "Noti";

/// Switches a badge only when its state changes.
void SetBadge(const Ref<Node>& owner, bool on) {
    if (!owner) return;
    const Ref<Node> badge = owner->Find(kBadge);
    if (badge && badge->ActiveSelf() != on) badge->SetActive(on);
}

}  // namespace

int GuildDailyNoti::Detail() {
    const Ref<GuildManager> gm = GuildManager::Existing();
    if (!gm || !GuildManager::Open() || gm->Gid.empty() || gm->StateDay == 0) return 0;
    const bool bossClosed = !gm->BossEnabled || GuildManager::BossClosedNow();
    const bool sameDay = gm->StateDay == GuildManager::KstDay();
    int bits = 0;
    // A state from another day counts as nothing done yet, whatever its flags say.
    if (!sameDay || !gm->CheckedInToday) bits |= CHECK_IN;
    // One donation of any kind is the day's donation: a diamond one clears both badges, and raises none itself.
    if (!sameDay || !(gm->DonatedGold || gm->DonatedStone || gm->DonatedDia)) {
        if (gm->CanAfford("gold")) bits |= DONATE_GOLD;
        if (gm->CanAfford("stone")) bits |= DONATE_STONE;
    }
    // BossLeft counts only when the state is from today; yesterday's used-up tries do not hide the
    // new day's.
    if (!bossClosed && !(sameDay && gm->BossLeft < 1)) bits |= BOSS;
    return bits;
}

// Bits 2 and 8 together, a gold donation and a boss try, give 1 + 2 = 3.
int GuildDailyNoti::State() {
    const int bits = Detail();
    return ((bits & (CHECK_IN | DONATE_GOLD | DONATE_STONE)) ? 1 : 0) + ((bits & BOSS) ? 2 : 0);
}

bool GuildDailyNoti::AnyPending() {
    return State() != 0;
}

bool GuildDailyNoti::Fresh(const GuildManager& manager) {
    return manager.StateDay > 0 && manager.StateDay == GuildManager::KstDay();
}

void GuildDailyNoti::Tick(GuildManager& manager) {
    const double now = Time::RealSinceStart();
    if (now < _next) return;
    _next = now + kTickSeconds;

    if (!manager.Gid.empty() && manager.StateDay > 0 && !Fresh(manager) && now >= _nextRefresh) {
        // Set before the request, so the ticks that follow do not send another while it is under
        // way. The callback doubles the gap from 30 up to 600 seconds until a fresh state arrives,
        // then resets it to 30.
        _nextRefresh = now + _refreshGap;
        const Ref<GuildManager> self(&manager);
        manager.Touch(
            [self] { _refreshGap = self && Fresh(*self) ? kMinRefreshGap : std::min(_refreshGap * 2, kMaxRefreshGap); },
            true, true);
    }

    const int bits = Detail();
    GuildMenuEntry::SetBadge(bits != 0);
    // Freshness is part of the picture because ApplyTabs hides the button badges of a stale state
    // even when the bits are the same.
    const int shown = bits + (Fresh(manager) ? kFreshFlag : 0);
    if (shown == _shown) return;
    _shown = shown;
    if (UiManager::Instance) UiManager::Instance->MainMenuNotiCheck();
    if (UIGuild::Instance) ApplyTabs(*UIGuild::Instance);
}

void GuildDailyNoti::ApplyTabs(UIGuild& popup) {
    if (!popup.tabBtns) return;
    const int bits = Detail();
    const Ref<GuildManager> gm = GuildManager::Existing();
    const bool fresh = gm && Fresh(*gm);
    const bool member = GuildManager::InGuild();
    for (int i = 0; i < popup.tabBtns->Count(); ++i) {
        const bool on = member && ((i == UIGuild::TAB_HOME && (bits & (CHECK_IN | DONATE_GOLD | DONATE_STONE))) ||
                                   (i == UIGuild::TAB_BOSS && (bits & BOSS)));
        SetBadge(popup.tabBtns->Tab(i)->node, on);
    }
    // A stale state hides the buttons' badges: what they would say belongs to yesterday.
    SetBadge(popup.checkInBtn, fresh && (bits & CHECK_IN));
    SetBadge(popup.donateGoldBtn, fresh && (bits & DONATE_GOLD));
    SetBadge(popup.donateStoneBtn, fresh && (bits & DONATE_STONE));
    SetBadge(popup.bossEnterBtn, fresh && (bits & BOSS));
}

}  // namespace vorlane
