// The rift's lasting manager: creation, the `config/crystal` gate and raid tuning, the phase kept every second, the
// season's roll-over, pause and resume, and the clean-up of a server switch.

#include "game/modes/rift/CrystalManager.h"

#include <algorithm>
#include <cmath>

#include "arcade/RiftTuning.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/battle/actors/MonsterControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/rift/CrystalBattleHud.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalRankBoards.h"
#include "game/modes/rift/CrystalRemoteConfig.h"
#include "game/modes/rift/UICrystal.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

// The phase, the subscription and the clock's side of the gate are rechecked at this pace in
// unscaled time.
constexpr float kTickSeconds = 1;

/// The raid's keys that the node gives; the others keep what they were.
void ApplyRaidTuning(const RiftTuning::RaidKeys& raid) {
    using M = CrystalManager;
    // Each field is a static of CrystalManager, so a key dropped from a later document does not
    // bring its default back.
    const auto take = [](const auto& read, auto& field) {
        if (read) field = *read;
    };
    take(raid.battleSec, M::RaidBattleSec);
    take(raid.bossScaleMin, M::BossScaleMin);
    take(raid.bossScaleMax, M::BossScaleMax);
    take(raid.bossScaleStep, M::BossScaleStep);
    take(raid.atkByStage, M::RaidAtkByStage);
    take(raid.windBossKey, M::WindBossKey);
    take(raid.windDodgeBase, M::WindDodgeBase);
    take(raid.windDodgeStep, M::WindDodgeStep);
    take(raid.camBehind, M::CamBehind);
    take(raid.camBehindDist, M::CamBehindDist);
    take(raid.camBehindHeight, M::CamBehindHeight);
    take(raid.camBehindLookH, M::CamBehindLookH);
    take(raid.ghostCount, M::GhostCount);
    take(raid.ghostWindowSec, M::GhostWindowSec);
    take(raid.ghostAllies, M::GhostAllies);
    take(raid.ghostFxMax, M::GhostFxMax);
    take(raid.phaseStatStep, M::PhaseStatStep);
    take(raid.capHitPct, M::RaidCapHitPct);
    take(raid.capWeekPct, M::RaidCapWeekPct);
    take(raid.coreMul, M::RaidCoreMul);
    take(raid.debuffCap, M::RaidDebuffCapValue);
    take(raid.defFloor, M::RaidDefFloorValue);
    take(raid.stunResist, M::RaidStunResistValue);
    // The list is replaced as a whole rather than merged, so an empty list in the document leaves
    // no fever marks.
    if (raid.feverPhases) M::FeverPhases.assign(raid.feverPhases->begin(), raid.feverPhases->end());
}

// Takes numbers and numeric text; a boolean, a list or an object gives nothing, which the readers
// below turn into their default.
std::optional<double> NumberOf(const Json& o) {
    if (o.IsNumber()) return o.AsDouble();
    if (o.IsText()) return ParseDouble(o.AsText());
    return std::nullopt;
}

}  // namespace

// ---- Readers ----

int CrystalManager::ToInt(const Json& o, int d) {
    // Null reads as 0 and not as `d`; the default is for values that are there but unreadable.
    if (o.IsNull()) return 0;
    const std::optional<double> value = NumberOf(o);
    if (!value || !std::isfinite(*value)) return d;
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = RoundHalfEven(*value);
    // Casting a double outside the int range is undefined, so the range is tested first. A value
    // too large gives `d` and is not clamped: 3000000000 returns the default.
    return rounded >= -2147483648.0 && rounded <= 2147483647.0 ? static_cast<int>(rounded) : d;
}

std::int64_t CrystalManager::ToLong(const Json& o, std::int64_t d) {
    if (o.IsNull()) return 0;
    // Integers skip the double, which is exact only up to 2^53; 9007199254740993 would lose its
    // last digit on that path.
    if (o.IsInteger()) return o.AsInt64();
    const std::optional<double> value = NumberOf(o);
    if (!value || !std::isfinite(*value)) return d;
    const double rounded = RoundHalfEven(*value);
    // The bound stays a little below the real limit of about 9.223e18, because that limit rounds
    // up to 2^63 as a double and would let an overflowing cast through.
    return rounded >= -9.2e18 && rounded <= 9.2e18 ? static_cast<std::int64_t>(rounded) : d;
}

float CrystalManager::ToFloat(const Json& o, float d) {
    if (o.IsNull()) return 0;
    const std::optional<double> value = NumberOf(o);
    return value ? static_cast<float>(*value) : d;
}

double CrystalManager::ToDouble(const Json& o, double d) {
    if (o.IsNull()) return 0;
    return NumberOf(o).value_or(d);
}

bool CrystalManager::ToBool(const Json& o) {
    if (o.IsBool()) return o.AsBool();
    if (o.IsNumber()) return o.AsDouble() != 0;
    // Case does not matter, so "True" counts as well.
    if (o.IsText()) return ToLower(o.AsText()) == "true";
    return false;
}

// ---- Lifecycle ----

void CrystalManager::OnCreate() {
    SingletonGameObject::OnCreate();
    // The base call can leave this object destroyed, and such an instance must not go on to load
    // the unsent hit or refresh the phase.
    if (IsDestroyed()) return;
    LoadUnsent();
    RefreshPhase();
}

void CrystalManager::OnStart() {
    SubscribeGate();
    // OnCreate already reaches EnsureFeverSub through RefreshPhase while this flag is false. It
    // must be set before the call below, and later phase refreshes then find it set.
    _feverSubEnabled = true;
    EnsureFeverSub();
}

void CrystalManager::OnDestroy() {
    Unsubscribe();
    UnsubscribeGate();
    UnsubscribeFever();
}

void CrystalManager::OnAppPause(bool paused) {
    if (paused) return;
    // The phase comes first: if the season turned while the app was paused, the roll-over happens
    // here, before the subscription is dropped and decided anew.
    RefreshPhase();
    Unsubscribe();
    ReconcileSubscription();
    EnsureRaidHp();
    EnsureRankFallback();
}

void CrystalManager::OnFrame() {
    const double now = Time::Unscaled();
    // The flag says the button was built, the reference whether it still exists. When the node is
    // gone the flag falls, and the block below builds the button again.
    if (_menuBtnMade && !_menuBtn) _menuBtnMade = false;
    if (_bossBtnMade && !_bossBtn) _bossBtnMade = false;
    if ((!_menuBtnMade || !_bossBtnMade) && now >= _nextEntryTry) {
        _nextEntryTry = now + 1;
        EnsureEntryButtons();
    }

    _phaseTimer += Time::UnscaledDelta();
    // The timer restarts from 0 instead of keeping the remainder, so a frame of 3.5 seconds causes
    // one tick and not three.
    if (_phaseTimer >= kTickSeconds) {
        _phaseTimer = 0;
        RefreshPhase();
        ReconcileSubscription();
        // Once a document has been parsed, the clock alone can open or close the rift, with no new
        // document arriving. Comparing first makes Activate and Deactivate run on a change and not
        // every second.
        if (CrystalCycle::Parsed) {
            const bool open = CrystalCycle::GateNow();
            if (open != CrystalEnabled) {
                CrystalEnabled = open;
                open ? Activate() : Deactivate();
            }
        }
        if (CrystalEnabled && CurrentPhase == Phase::Boss) EnsureWeeklyTickets();
        // A donation whose word never came, in this run or before a kill, is sent again until it is settled.
        if (DonationWaits() && Time::RealSinceStart() >= _nextDonateResend) ResendWaitingDonation();
    }

    // This runs every frame, so SetActive is called only when the state differs.
    const auto show = [](const Ref<Node>& object, bool shown) {
        if (object && object->ActiveSelf() != shown) object->SetActive(shown);
    };
    // An entry that would open no hub stays hidden.
    const bool visible = MenuVisible() && UICrystal::Instance;
    const bool locked = visible && !ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL);
    show(_menuBtn, visible);
    show(_menuLock, locked);
    show(_bossLock, locked);
    // The arena hides this button but not the menu's. With no GameManager the mode counts as not
    // being the arena.
    show(_bossBtn, visible && (!GameManager::Instance || GameManager::Instance->CurrentGameMode != GAME_MODE::ARENA));
}

bool CrystalManager::DevOpen() {
    return CrystalEnabled && ContentUnlocks::IsOpen(ContentUnlocks::CRYSTAL);
}

bool CrystalManager::IsCrystalBattle() {
    return Instance()->CurrentBattle != BattleKind::None;
}

// ---- The document ----

void CrystalManager::SubscribeGate() {
    // A second call keeps the listener that is already there, so one document change is not
    // handled twice.
    if (_gateHandler) return;
    _gateHandler = Cloud::Database().Listen(FB_GATE_PATH, Bind(&CrystalManager::OnGateChanged));
}

void CrystalManager::UnsubscribeGate() {
    _gateHandler.Detach();
}

bool CrystalManager::ApplyGateDocument(const CloudResult& e) {
    const Json& value = e.value;
    if (!e.Ok() || value.IsNull() || !value.IsObject()) {
        // A failed read counts as closed without looking at the value; after a good read of
        // something that is not an object, ReadRift decides. The donation cap and the raid tuning
        // keep their last values on this path.
        const bool open = e.Ok() && ReadRift(value).open;
        CrystalCycle::Apply(nullptr);
        CrystalCycle::GateFrom(nullptr, open);
        return open;
    }
    const RiftTuning read = ReadRift(value);
    DailyDonateCap = read.dailyDonateCap;
    OpenPushEnabled = read.openPush;
    if (read.raid) ApplyRaidTuning(*read.raid);
    CrystalRemoteConfig::Apply(read);
    CrystalCycle::Apply(&read);
    // The answer is what GateFrom returns, which need not be the document's own `open`.
    return CrystalCycle::GateFrom(&read, read.open);
}

void CrystalManager::OnGateChanged(const CloudResult& e) {
    const bool open = ApplyGateDocument(e);
    // The tuning has been applied by now even when the gate did not move; only the switching on or
    // off is skipped.
    if (CrystalEnabled == open) return;
    CrystalEnabled = open;
    open ? Activate() : Deactivate();
}

void CrystalManager::Activate() {
    // Boot starts at the first activation alone, since Deactivate leaves `_booted` set. After a
    // reopening, OnFrame shows the buttons again and its tick reconciles the subscription.
    if (std::exchange(_booted, true)) return;
    Start(Boot());
}

Routine CrystalManager::Boot() {
    // The stored number is a BattleKind: 2 refunds a raid ticket, and 0 means that no battle was
    // pending.
    const int pending = Preferences::GetInt(PREF_RUN_PENDING, 0);
    if (pending != 0) {
        // A paid battle was cut short by the end of the game: its ticket comes back.
        RefundTicket(static_cast<BattleKind>(pending), false);
        // Cleared and flushed at once, so the next start does not refund the same battle again.
        Preferences::SetInt(PREF_RUN_PENDING, 0);
        Preferences::Flush();
    }
    EnsureWeeklyTickets();
    RefreshPhase();
    // Tries once a frame, for at most 45 frames. If the screen is not ready by then, OnFrame goes
    // on trying once a second.
    for (int frame = 0; frame < ENTRY_BOOT_FRAMES; ++frame) {
        if (_menuBtnMade && _bossBtnMade) break;
        EnsureEntryButtons();
        co_await NextFrame();
    }
}

void CrystalManager::Deactivate() {
    // Both marks fall here so that a request cut off by the closing does not still count as
    // waiting after a reopening.
    _donateInFlight = false;
    _enterInFlight = false;
    Unsubscribe();
    CloseHub();
    if (_menuBtn) _menuBtn->SetActive(false);
    if (_bossBtn) _bossBtn->SetActive(false);
}

void CrystalManager::RefreshHub() {
    if (UICrystal::Instance && UICrystal::Instance->IsOpen()) UICrystal::Instance->Refresh();
}

void CrystalManager::CloseHub() {
    if (UICrystal::Instance && UICrystal::Instance->IsOpen() && UiManager::Instance) {
        UiManager::Instance->ClosePopup(UICrystal::Instance);
    }
}

// ---- Phase and season ----

std::string CrystalManager::SeasonIdNow() {
    if (CrystalCycle::Weekly) return CrystalCycle::WeekSidNow();
    return RiftCalendar::SeasonId(false, ServerClock::UtcNowMs());
}

int CrystalManager::SecondsToNextPhase() {
    if (CrystalCycle::Weekly) return CrystalCycle::SecondsToNextPhase();
    const std::int64_t now = ServerClock::UtcNowMs();
    const int h = CrystalCycle::KstHour(now);
    // The settling phase is a single hour and ends at the grow hour; growing ends at the raid
    // hour; all other hours run to the next settling.
    const int boundary = h == HOUR_SETTLE ? HOUR_GROW : (h >= HOUR_GROW && h < HOUR_RAID ? HOUR_RAID : HOUR_SETTLE);
    const std::int64_t kstNow = now + CrystalCycle::KST_OFFSET_MS;
    // Shifting to Korean time first makes the remainder count from Korean midnight. A boundary
    // that has passed today moves to tomorrow: at 23:30 with a boundary at hour 0, a day is added
    // and 1800 seconds remain.
    std::int64_t next = kstNow - FloorMod(kstNow, CrystalCycle::DAY_MS) + boundary * CrystalCycle::HOUR_MS;
    if (next <= kstNow) next += CrystalCycle::DAY_MS;
    // Rounded up, so a last millisecond still shows as 1 second and not 0.
    return static_cast<int>(CeilToInt64(static_cast<double>(next - kstNow) / 1000.0));
}

void CrystalManager::RefreshPhase() {
    EnsureFeverSub();
    // An empty id means that no season has been followed yet, so there is nothing to roll over.
    // The roll-over sets the phase to Grow, and the line below then replaces it with the clock's.
    if (!_subscribedSeason.empty() && _subscribedSeason != SeasonIdNow()) RolloverSeason();
    CurrentPhase =
        CrystalCycle::Weekly ? CrystalCycle::PhaseNow() : RiftCalendar::PhaseAt(false, ServerClock::UtcNowMs());
}

void CrystalManager::RolloverSeason() {
    // The old season's listener goes first, so that its values do not land on the state reset
    // below.
    Unsubscribe();
    CurrentPhase = Phase::Grow;
    Stage = 1;
    Gauge = Need = LockedStage = Pending = 0;
    RaidHp = RaidHpMax = 0;
    LastApplyAt = 0;
    Killed = false;
    CrystalBattleHud::ClearHpCache();
    FinalAtMs = 0;
    _finalSid.clear();
    // A new season starts without fever; the marks of the raid bar count from its full health again.
    FeverPhase = 0;
    FeverUntilMs = 0;
    // A raid that crosses the turn still sends its hit: the server accepts it or answers "closed", which refunds.
    if (CurrentBattle != BattleKind::Raid && _submitsRunning == 0) PendingEntryToken.clear();
    _donateInFlight = false;
    _enterInFlight = false;
    _rank.clear();
    _myRank = nullptr;
    LastRank = LastRankTotal = 0;
    RaidMyTotalRaw = RaidMyApplied = 0;
    // Taking the new id ends the mismatch that RefreshPhase tests; otherwise the season would be
    // reset again every second.
    _subscribedSeason = SeasonIdNow();
    EnsureWeeklyTickets();
    ReconcileSubscription();
}

bool CrystalManager::IsFinalPhase() const {
    if (Killed || CurrentPhase != Phase::Boss) return false;
    // The stored mark counts only for the season it was made in.
    if (FinalAtMs > 0 && _finalSid == SeasonIdNow()) return true;
    const float p = CrystalRemoteConfig::FinalPhasePct;
    // A share of 0 switches the health test off; written this way, the check also stops a NaN.
    if (!(p > 0)) return false;
    // Both tests keep out health that is not known yet, and the first also prevents a division by
    // zero. With a share of 0.1, 80 of 1000 is final and 120 is not.
    return RaidHpMax > 0 && RaidHp > 0 && RaidHp / RaidHpMax <= p;
}

void CrystalManager::ApplyBossDodge(Ref<MonsterControl> boss, int stage) {
    if (!boss || boss->Stat == nullptr || boss->Stat->key != WindBossKey) return;
    const double v = CrystalRemoteConfig::StageVal(CrystalRemoteConfig::StageWindDodge, stage);
    // A value of 0 or more set for the stage wins; a negative one falls back to the formula. With
    // the defaults, stage 3 gives 5000 + 1000 * 2 = 7000, and stages below 1 count as stage 1.
    boss->dodge = v >= 0 ? static_cast<float>(v) : WindDodgeBase + WindDodgeStep * std::max(0, stage - 1);
}

void CrystalManager::ClearForServerSwitch() {
    const Ref<CrystalManager> self = Instance();
    self->Unsubscribe();
    self->PendingEntryToken.clear();
    // The stored hit is dropped along with its entry token, so that a hit made on the old server
    // is not sent again after the switch.
    self->StoreUnsent(std::nullopt);
    self->_donateInFlight = false;
    self->_enterInFlight = false;
    self->_rank.clear();
    self->_myRank = nullptr;
    CrystalRankBoards::ClearForServerSwitch();
}

}  // namespace vorlane
