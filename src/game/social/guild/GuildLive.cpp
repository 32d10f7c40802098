// The guild's live document, the days and weeks in UTC+9, the guild's buff, and the manager's own life.
#include <algorithm>
#include <memory>

#include "arcade/GuildCalendar.h"
#include "base/Clock.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/social/guild/GuildDailyNoti.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildPackage.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

// Half an hour.
constexpr double kPeriodicTouchSeconds = 1800;
constexpr double kSignInWaitSeconds = 60;
constexpr float kSignInPollSeconds = 1;
/// How long a tuning's read that failed waits before it is made again.
constexpr float kConfigRetrySeconds = 10;

// These four keys carry no Cid, so the tuning is shared by every character on the device; only the
// buff level is stored per Cid.
constexpr const char* kBuffPerLvKey = "Guild_BuffPerLv";
constexpr const char* kBuffCapKey = "Guild_BuffCap";
constexpr const char* kBuffAtkKey = "Guild_BuffAtkMaxLv";
constexpr const char* kBuffExpKey = "Guild_BuffExpMaxLv";

std::string DocPath(const std::string& gid) {
    return ServerContext::Fs("guilds") + "/" + gid;
}

}  // namespace

// ---- Life ----

void GuildManager::OnCreate() {
    SingletonGameObject::OnCreate();
    // A destroyed instance must not go on to overwrite the static buff cache, which the whole
    // process shares.
    if (IsDestroyed()) return;
    LoadBuffCache();
}

void GuildManager::OnStart() {
    Start(CoInit());
}

Routine GuildManager::CoInit() {
    // The wait for the sign-in is bounded: after 60 seconds the tuning is asked for anyway, and
    // the loop below covers a failure.
    const double until = Time::RealSinceStart() + kSignInWaitSeconds;
    while (!AuthHelper::IsLoggedIn() && Time::RealSinceStart() < until) co_await RealSeconds(kSignInPollSeconds);
    // The guild's entry shows only once the tuning has come: a read that fails, as on a start without the network or
    // before the sign-in, is made again until one succeeds.
    while (!ConfigLoaded) {
        // Shared with the callback, which may run after this step of the routine has been
        // suspended or even ended.
        const auto answered = std::make_shared<bool>(false);
        ReadConfig([answered] { *answered = true; });
        co_await Until([answered] { return *answered; });
        if (!ConfigLoaded) co_await RealSeconds(kConfigRetrySeconds);
    }
}

Routine GuildManager::CoRetry(double sec, std::function<void()> a) {
    co_await RealSeconds(static_cast<float>(sec));
    if (a) a();
}

void GuildManager::Retry(double sec, std::function<void()> a) {
    Start(CoRetry(sec, std::move(a)));
}

void GuildManager::OnFrame() {
    // Ticks before the membership check, so it also runs for a player without a guild.
    GuildDailyNoti::Tick(*this);
    if (Gid.empty() || !Open()) return;
    const double now = Time::RealSinceStart();
    // The time starts at 0, so the first frame with a guild and guilds open touches at once, then
    // again every 1800 seconds. It is moved on before the call, so a slow answer does not bring a
    // touch on every frame.
    if (now >= _nextPeriodicTouch) {
        _nextPeriodicTouch = now + kPeriodicTouchSeconds;
        Touch({}, true);
        GuildPackage::SendPending();
    }
}

void GuildManager::OnAppPause(bool paused) {
    if (paused || Gid.empty() || !Open()) return;
    // The return to the app counts as the periodic touch; without this, OnFrame could send a
    // second one right after it.
    _nextPeriodicTouch = Time::RealSinceStart() + kPeriodicTouchSeconds;
    Touch({}, true);
}

bool GuildManager::Exists() {
    return static_cast<bool>(Existing());
}

bool GuildManager::InGuild() {
    const Ref<GuildManager> self = Existing();
    return self && !self->Gid.empty();
}

// ---- The document ----

void GuildManager::RefreshInfo() {
    if (Gid.empty()) return;
    const Ref<GuildManager> self(this);
    // The id is kept as it was when the read began, so that ApplyInfo can tell an answer about a
    // former guild from one about the current guild.
    const std::string gid = Gid;
    Cloud::Documents().Get(DocPath(gid), [self, gid](const CloudResult& result) {
        if (!self || !result.Ok()) return;
        self->ApplyInfo(gid, result.value);
    });
}

void GuildManager::Listen() {
    if (Gid.empty()) {
        StopListen();
        return;
    }
    // Calling again for the same guild keeps the running listener, so callers need not check
    // first. A new Gid detaches the old listener before another is attached.
    if (_listener && _listenGid == Gid) return;
    StopListen();
    _listenGid = Gid;
    const Ref<GuildManager> self(this);
    const std::string gid = Gid;
    _listener = Cloud::Documents().Listen(DocPath(gid), [self, gid](const CloudResult& result) {
        if (self && result.Ok()) self->ApplyInfo(gid, result.value);
    });
}

void GuildManager::StopListen() {
    _listener.Detach();
    _listenGid.clear();
}

void GuildManager::ApplyInfo(const std::string& gid, const Json& fields) {
    // A read that lands after a leave, a kick or a join elsewhere is of a guild that is no longer the player's.
    if (Gid.empty() || gid != Gid) return;
    // No document means the guild may be gone, but the state is not cleared here: the server is
    // asked, and its answer decides.
    if (!fields.IsObject()) {
        Touch({}, true);
        return;
    }
    GuildInfo info;
    info.gid = gid;
    info.name = Str(fields, "name");
    info.notice = Str(fields, "notice");
    info.masterUid = Str(fields, "masterUid");
    info.masterNick = Str(fields, "masterNick");
    info.joinType = Str(fields, "joinType");
    // Clamps instead of wrapping: 3000000000 becomes 2147483647, not a negative number.
    const auto i32 = [&](const Json& value, int def) {
        return static_cast<int>(std::clamp<std::int64_t>(ToLong(value, def), INT32_MIN, INT32_MAX));
    };
    info.lv = i32(fields["lv"], 1);
    info.exp = ToLong(fields["exp"], 0);
    info.memberCount = i32(fields["memberCount"], 0);
    info.minLevel = i32(fields["minLevel"], 0);
    if (const Json& emblem = fields["emblem"]; emblem.IsObject()) {
        info.emblem = {i32(emblem["s"], 0), i32(emblem["sc"], 0), i32(emblem["y"], 0), i32(emblem["yc"], 1)};
    }
    if (const Json& checkIn = fields["checkIn"]; checkIn.IsObject()) {
        info.checkInCount = i32(checkIn["count"], 0);
        info.checkInDay = ToLong(checkIn["day"], 0);
    }
    // The count belongs to the day written beside it. Until someone checks in, the document still
    // holds the earlier day's number, which must show as 0 today.
    if (info.checkInDay != KstDay()) info.checkInCount = 0;

    // Boss fields hold for one week only. A missing week reads as -1 and does not match, so the
    // state falls back to stage 1 with no damage until the document carries the current week.
    if (ToLong(fields["bossWeek"], -1) == KstWeek()) {
        BossThisWeek = true;
        BossStage = i32(fields["bossStage"], 1);
        BossHp = ToDouble(fields["bossHp"], 0);
        BossHpMax = ToDouble(fields["bossHpMax"], 0);
        BossGuildDmg = ToDouble(fields["bossDmg"], 0);
        BossKills = i32(fields["bossKills"], 0);
    } else {
        BossThisWeek = false;
        BossStage = 1;
        BossHp = BossHpMax = BossGuildDmg = 0;
        BossKills = 0;
    }
    // Without this part the last known result stays as it is.
    if (const Json& last = fields["lastBoss"]; last.IsObject()) {
        LastBossRank = i32(last["rank"], 0);
        LastBossStage = i32(last["stage"], 0);
        LastBossTotal = i32(last["total"], 0);
    }
    // The record and the buff are both in place before Changed runs, so whoever reacts to it sees
    // the new level and the new rates together.
    Info = info;
    SetBuffLv(info.lv);
    Changed();
}

std::int64_t GuildManager::KstDayAt(std::int64_t unixMs) {
    return GuildCalendar::KstDay(unixMs);
}

std::int64_t GuildManager::KstDay() {
    return KstDayAt(Clock::UnixMs());
}

std::int64_t GuildManager::KstWeek() {
    return GuildCalendar::KstWeek(KstDay());
}

// ---- The buff ----

void GuildManager::LoadBuffCache() {
    try {
        // The defaults stand in until a first save and equal those of the tuning fields: 1% per
        // level, no cap on the rate, and level limits of 20.
        _buffLv = Preferences::GetInt(BUFF_LV_PREFIX + ServerContext::Cid(), 0);
        _buffPerLv = Preferences::GetFloat(kBuffPerLvKey, 0.01F);
        _buffCap = Preferences::GetFloat(kBuffCapKey, 0);
        _buffAtkMaxLv = Preferences::GetInt(kBuffAtkKey, 20);
        _buffExpMaxLv = Preferences::GetInt(kBuffExpKey, 20);
    } catch (const std::exception&) {
        _buffLv = 0;
    }
}

void GuildManager::SaveBuffCache() {
    try {
        Preferences::SetInt(BUFF_LV_PREFIX + ServerContext::Cid(), _buffLv);
        // Stored as float, so 0.01 comes back as roughly 0.0099999998 until SetBuffLv copies the
        // tuning's double again.
        Preferences::SetFloat(kBuffPerLvKey, static_cast<float>(_buffPerLv));
        Preferences::SetFloat(kBuffCapKey, static_cast<float>(_buffCap));
        Preferences::SetInt(kBuffAtkKey, _buffAtkMaxLv);
        Preferences::SetInt(kBuffExpKey, _buffExpMaxLv);
        Preferences::Flush();
    } catch (const std::exception&) {
    }
}

// Copies the tuning into the static cache that the rates read, so a changed tuning takes effect on
// the next call. ApplyInfo calls this on every read of the document, so the preferences are
// written only when the level or one of the level limits has changed.
void GuildManager::SetBuffLv(int lv) {
    _buffPerLv = BuffPerLv;
    _buffCap = BuffCap;
    bool save = false;
    if (_buffAtkMaxLv != BuffAtkMaxLv || _buffExpMaxLv != BuffExpMaxLv) {
        _buffAtkMaxLv = BuffAtkMaxLv;
        _buffExpMaxLv = BuffExpMaxLv;
        save = true;
    }
    if (lv != _buffLv) {
        _buffLv = lv;
        save = true;
    }
    if (save) SaveBuffCache();
}

int GuildManager::BuffLv() {
    return _buffLv;
}

// A fraction, not a percentage: level 20 at 0.01 gives 0.2, and a cap of 0.15 lowers that to 0.15.
// A cap of 0 means none, and a level below 1 gives 0.
double GuildManager::RateAt(int lv) {
    if (lv < 1) return 0;
    const double rate = _buffPerLv * lv;
    return _buffCap > 0 ? std::min(rate, _buffCap) : rate;
}

double GuildManager::BuffRate() {
    return RateAt(_buffLv);
}

double GuildManager::AtkRate() {
    return _buffAtkMaxLv >= 1 ? RateAt(std::min(_buffLv, _buffAtkMaxLv)) : RateAt(_buffLv);
}

double GuildManager::ExpRate() {
    return _buffExpMaxLv >= 1 ? RateAt(std::min(_buffLv, _buffExpMaxLv)) : RateAt(_buffLv);
}

// The hero gets all four stats, the mercenary and the pet only gold, and other targets nothing. A
// stat added here must also be added to Raises, which turns away the rest before the switch.
double GuildManager::Percent(BUFF_STAT stat, Ref<ObjectControl> target) {
    if (_buffLv < 1 || !target || !Raises(stat)) return 0;
    const bool hero = PlayerControl::Instance && target == PlayerControl::Instance;
    switch (stat) {
        case BUFF_STAT::ATTACK: return hero ? AtkRate() : 0;
        case BUFF_STAT::GOLD: {
            const bool companion = (MercenaryControl::Instance && target == MercenaryControl::Instance) ||
                                   (PetControl::Instance && target == PetControl::Instance);
            return hero || companion ? BuffRate() : 0;
        }
        case BUFF_STAT::EXP: return hero ? ExpRate() : 0;
        case BUFF_STAT::GET_PURIFICATION_STONE: return hero ? BuffRate() : 0;
        default: return 0;
    }
}

// ---- Leaving ----

void GuildManager::LeaveLocal() {
    // With the id gone first, ApplyInfo drops any read still on its way. Coins and join requests
    // are kept, since they do not belong to the guild that was left.
    Gid.clear();
    Role.clear();
    WeekContrib = 0;
    Info.reset();
    DonatedGold = DonatedStone = DonatedDia = false;
    CheckedInToday = false;
    StopListen();
    // Also stores the 0, so the old guild's buff does not come back from the cache on the next
    // start.
    SetBuffLv(0);
}

void GuildManager::ClearForServerSwitch() {
    const Ref<GuildManager> self = Existing();
    if (!self) return;
    try {
        self->LeaveLocal();
        self->MyRequests.clear();
        self->_pending.clear();
        // Only the copy in memory is dropped, not the stored journal. Clearing the flag makes the
        // next journal call load the entries of the Cid that is then current, instead of saving
        // this list under it.
        self->_pendingLoaded = false;
        self->_touchInFlight = false;
        self->Coin = 0;
        self->Changed();
    } catch (const std::exception&) {
    }
}

}  // namespace vorlane
