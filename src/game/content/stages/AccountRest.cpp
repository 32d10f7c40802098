// The account's rest: the minutes away that the rest reward pays, counted once, and the offer on a resume.

#include <algorithm>

#include "base/Numbers.h"
#include "game/actions/NetworkManager.h"
#include "game/app/title/AuthHelper.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/stages/RestCalcTrace.h"
#include "game/content/stages/RestPreEntry.h"
#include "game/content/stages/UIRestReward.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/AccountViews.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

/// The cap of the rest's minutes where the growth gives none.
constexpr int kDefaultRestCapMinutes = 480;

bool IsInGame() {
    return Utility::nowScene == SCENE::INGAME;
}

}  // namespace

void AccountManager::LoadPlayerPrefs() {
    if (advBuffEndTimeList.empty()) return;

    const auto secondsLeft = [this](std::size_t buff) {
        return static_cast<float>((advBuffEndTimeList.at(buff) - ServerTime()).TotalSeconds());
    };
    AdvBuff1Time = secondsLeft(0);
    AdvBuff2Time = secondsLeft(1);
    AdvBuff3Time = secondsLeft(2);
    AdvBuff4Time = secondsLeft(3);
}

int AccountManager::CalculateTime() {
    NetworkManager::Instance()->GetServerTime({});
    const DateTime now = ServerTime();
    const DateTime start = ServerClock::RestStart(QuitServerTime);
    ServerClock::MarkRestSettled(now);

    // A clock that went back earns nothing, but must not eat the minutes that are carried over.
    const TimeSpan away = std::max(now - start, TimeSpan::Zero());
    const double cap = GrowthPointEffects::RestCapMinutes();
    const int minutes = std::max(0, TruncToInt(std::min(away.TotalMinutes() + pauseTime, cap)));
    restTime = TimeSpan::FromMinutes(minutes);

    RestCalcTrace::Record(start, now, minutes, cap, start > QuitServerTime);
    return minutes;
}

void AccountManager::LoadRest(DateTime quit) {
    pauseTime = 0;
    QuitServerTime = quit;
    GrowthBoost::NoteLogin((ServerTime() - quit).TotalSeconds());
    const int minutes = CalculateTime();

    int cap = TruncToInt(GrowthPointEffects::RestCapMinutes());
    if (cap < 1) cap = kDefaultRestCapMinutes;
    pendingOfflineRestMin = std::min(cap, std::max(0, pendingOfflineRestMin) + minutes);
    RestPreEntry::Merge(*this, cap, LocalDataManager::GetOrCreateUserId());
    QuitServerTime = ServerTime();
}

void AccountManager::CalculateRestTime(bool pause) {
    if (!IsInGame()) return;

    if (pause) {
        NetworkManager::Instance()->RenewalGoods({});
    } else {
        // The timer may not have ticked since the game woke, and the ad buffs must run out by the true time.
        SetServerTime(ServerClock::LocalNow());
        LoadPlayerPrefs();
        OfferRestOnResume();
    }
}

void AccountManager::OfferRestOnResume() {
    const Ref<UIRestReward> popup = UIRestReward::Instance;
    if (!popup) return;

    pauseTime = popup->totalMin;
    popup->totalMin = CalculateTime();
    if (popup->totalMin > 0) {
        Preferences::SetInt(UIRestReward::KEY_PENDING_MIN, popup->totalMin);
        Preferences::SetString(UIRestReward::KEY_PENDING_UID, AuthHelper::CurrentUserId());
        Preferences::Flush();
        AccountViews::OfferRest();
    }
    pauseTime = 0;
}

}  // namespace vorlane
