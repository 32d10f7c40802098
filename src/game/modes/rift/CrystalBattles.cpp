// Rift battles: the raid's entry through `enterRaid`, practice and the guild boss on the same machinery, the battle
// row of the day and the stage, the hooks the battle calls, the return to the lobby and each kind's settlement.

#include <charconv>
#include <cmath>
#include <limits>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/Time.h"
#include "game/app/server/ServerContext.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalBattleHud.h"
#include "game/modes/rift/CrystalBossRotation.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/CrystalRemoteConfig.h"
#include "game/social/guild/GuildManager.h"
#include "game/stats/power/RaidDamageTotal.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

// Carries a rift battle from the tap on entry to its settlement. For a raid, EnterRaid asks the
// server for an entry token and OnEntryAnswer takes the ticket unless the entry is free;
// StartBattle then picks the battle row, zeroes the damage on the account and changes the game
// mode. OnBattleStarted and ReturnLobbyAfterBattle set two flags, which OnReturnLobby reads
// together with the damage to choose between settling and refunding. CurrentBattle ties these
// steps together: StartBattle sets it, OnReturnLobby clears it, and the hooks between them do
// nothing while it is None.
constexpr float kReturnDelaySec = 1.2f;
constexpr int kGuildDefaultSec = 60;
constexpr double kMostGoal = 9e18;

// Shows the reason, then answers false, so that a caller waiting on `onDone` hears of a refusal as
// well; an empty `onDone` is allowed.
void RefuseEntry(std::string_view key, std::string_view ko, std::string_view en,
                 const std::function<void(bool)>& onDone) {
    CrystalManager::Toast(UiText::Get(key, ko, en));
    if (onDone) onDone(false);
}

}  // namespace

void CrystalManager::TryEnterRaid() {
    if (!CrystalEnabled) {
        Toast(UiText::Get("UiMsg_Crystal_004", "균열이 아직 열리지 않았다", "The rift is not open yet"));
        return;
    }
    // The phase is brought up to date first, because EnterRaid refuses by CurrentPhase.
    RefreshPhase();
    EnterRaid(Bind([this](bool ok) {
        if (ok) StartBattle(BattleKind::Raid);
    }));
}

void CrystalManager::TryEnterPractice(int tab) {
    if (!CrystalEnabled) {
        Toast(UiText::Get("UiMsg_Crystal_004", "균열이 아직 열리지 않았다", "The rift is not open yet"));
        return;
    }
    RefreshPhase();
    // Stored before StartBattle, which reaches it through TodayBattleRow; a tab outside 0 to 5
    // falls back to today's boss.
    _practiceTab = tab;
    StartBattle(BattleKind::Practice);
}

void CrystalManager::TryEnterPersonal() {
    if (!PERSONAL_ENABLED && CrystalEnabled) {
        Toast(UiText::Get("UiMsg_Crystal_021", "나의 균열은 현재 운영하지 않는다", "Personal rift is closed"));
    }
}

void CrystalManager::StartGuildBattle(int battleSec) {
    // A guild battle starts only from the normal mode, so it cannot replace a battle that is
    // already running.
    if (GameManager::Instance && GameManager::Instance->CurrentGameMode != GAME_MODE::NORMAL) return;
    const Ref<CrystalManager> self = Instance();
    self->_guildSec = battleSec < 1 ? kGuildDefaultSec : battleSec;
    self->StartBattle(BattleKind::Guild);
}

// Checks what the device knows before it asks the server, and reports the outcome through
// `onDone`. Nothing is spent here: the ticket is taken in OnEntryAnswer, once the server has
// granted a token.
void CrystalManager::EnterRaid(std::function<void(bool ok)> onDone) {
    if (!CrystalEnabled)
        return RefuseEntry("UiMsg_Crystal_004", "균열이 아직 열리지 않았다", "The rift is not open yet", onDone);
    if (CurrentPhase != Phase::Boss)
        return RefuseEntry("UiMsg_Crystal_014", "아직 보스 기간이 아니다", "Not boss phase", onDone);
    if (Killed) return RefuseEntry("UiMsg_Crystal_015", "이미 처치되었다", "Already slain", onDone);
    const std::int64_t power = CurrentPower();
    if (power < 1) return RefuseEntry("UiMsg_Crystal_016", "전투력 확인 불가", "No power", onDone);
    // In the final phase an empty ticket count does not stop the request, since the answer's
    // `free` decides whether a ticket is needed.
    if (TicketCount(TICKET_TYPE::CRYSTAL_RAID) <= 0 && !IsFinalPhase()) {
        return RefuseEntry("UiMsg_Crystal_017", "입장권이 없다", "No ticket", onDone);
    }
    _entryFree = false;
    // A second tap is refused while a request is under way, but only for IN_FLIGHT_SEC, so that an
    // answer that never comes does not block entry for good.
    if (_enterInFlight && Time::RealSinceStart() - _enterSince < IN_FLIGHT_SEC) {
        return RefuseEntry("UiMsg_Crystal_008", "처리 중…", "Processing…", onDone);
    }
    _enterInFlight = true;
    _enterSince = Time::RealSinceStart();
    // A hit that the server has not answered goes first, with its own token, so that the new entry cannot replace it.
    ResubmitUnsentHit(Bind([this, power, onDone] {
        // Captured after the resubmission, just before the call. An answer that arrives once the
        // context has changed is dropped, but it still clears the in-flight flag and answers
        // false.
        const ServerContext::Snapshot snap = ServerContext::Capture();
        CallCrystal("enterRaid", Json::Object({{"power", power}}),
                    Bind([this, snap, onDone](const CloudResult& answer) {
                        if (!snap.StillCurrent()) {
                            _enterInFlight = false;
                            if (onDone) onDone(false);
                            return;
                        }
                        OnEntryAnswer(answer, onDone);
                    }));
    }));
}

// Turns the server's answer into an entry. The order matters: the token is checked, then the
// ticket is used, and only then is PendingEntryToken set, so an entry without a ticket leaves no
// new token to submit a hit with.
void CrystalManager::OnEntryAnswer(const CloudResult& answer, const std::function<void(bool)>& onDone) {
    _enterInFlight = false;
    if (!answer.Ok()) return RefuseEntry("UiMsg_Crystal_018", "입장 실패", "Enter failed", onDone);
    const Json& data = answer.value;
    // An answer without a usable token is no entry, and no ticket has been used at this point.
    if (!data.IsObject() || !data.Has("entryToken") || data["entryToken"].ToText().empty()) {
        if (onDone) onDone(false);
        return;
    }
    _entryFree = ToBool(data["free"]);
    if (data.Has("finalAt")) MarkFinal(ToLong(data["finalAt"], 0), false);
    if (!_entryFree && !UseTicket(TICKET_TYPE::CRYSTAL_RAID)) {
        return RefuseEntry("UiMsg_Crystal_017", "입장권이 없다", "No ticket", onDone);
    }
    PendingEntryToken = data["entryToken"].ToText();
    if (data.Has("hp")) {
        RaidHp = ToDouble(data["hp"], RaidHp);
        // The time of receipt is stored with the health, so that the two belong together.
        _hpRecvAt = Time::RealSinceStart();
    }
    if (data.Has("hpMax")) RaidHpMax = ToDouble(data["hpMax"], RaidHpMax);
    RaidMyTotalRaw = ToDouble(data["myTotalRaw"], 0);
    RaidMyApplied = ToDouble(data["myApplied"], 0);
    // The best only rises: a server value below the one held here is ignored.
    if (data.Has("myBestRaw")) RaidMyBestRaw = std::max(RaidMyBestRaw, ToDouble(data["myBestRaw"], 0));
    if (onDone) onDone(true);
}

int CrystalManager::EffectiveStage() const {
    // A locked stage of 1 or more wins over the current stage.
    return LockedStage >= 1 ? LockedStage : Stage;
}

int CrystalManager::EffectiveStageForUi() {
    return Instance()->EffectiveStage();
}

// Builds the row for a battle by adjusting the rotation's row step by step; null means that the
// tables have no such row. A guild boss with levels of its own returns early, so the raid's time
// limit and the level factors below do not touch it.
std::shared_ptr<Tables::Dungeon> CrystalManager::TodayBattleRow(BattleKind kind) const {
    const int todayTab = CrystalBossRotation::TodayTab(CurrentPhase);
    const int stage = EffectiveStage();
    const Ref<GuildManager> guild = GuildManager::Existing();
    if (kind == BattleKind::Guild && guild && (guild->BossBattleLv > 0 || guild->BossBattleAtkLv > 0)) {
        const int tab = guild->BossBattleTab >= 0 ? guild->BossBattleTab : todayTab;
        std::shared_ptr<Tables::Dungeon> row = CrystalBossRotation::BattleRow(false, tab, stage);
        if (!row) return nullptr;
        if (_guildSec > 0) row = row->CrystalWithTimeLimit(_guildSec);
        return row->CrystalWithBossLv(guild->BossBattleLv, guild->BossBattleAtkLv);
    }
    const bool practiceTab = kind == BattleKind::Practice && _practiceTab >= 0 && _practiceTab <= 5;
    // The practice tab counts only for practice; the other kinds that get this far use today's
    // tab.
    const int tab = practiceTab ? _practiceTab : todayTab;
    std::shared_ptr<Tables::Dungeon> row = CrystalBossRotation::BattleRow(kind == BattleKind::Personal, tab, stage);
    if (!row) return nullptr;
    if (kind != BattleKind::Personal && RaidBattleSec > 0) row = row->CrystalWithTimeLimit(RaidBattleSec);
    // Comes after the raid's time limit, so that for a guild battle the guild's seconds are the
    // ones that stay.
    if (kind == BattleKind::Guild && _guildSec > 0) row = row->CrystalWithTimeLimit(_guildSec);
    // A factor of 1, or within a thousandth above it, leaves the levels as they are. With a factor
    // of 1.5, a boss level of 101 gives 151.5, cut to 151.
    if (kind == BattleKind::Raid && RaidBossLvMul > 1.001f) {
        const double mul = RaidBossLvMul;
        row = row->CrystalWithBossLv(TruncToInt64(mul * static_cast<double>(row->BossLv)),
                                     row->BossAtkLv < 1 ? 0 : TruncToInt64(mul * static_cast<double>(row->BossAtkLv)));
    }
    // The stage's factor works on the level that the row has by now. It is rounded here, not cut,
    // and kept at 1 or more: 0.3 times level 1 rounds to 0 and becomes 1. A factor that is not
    // finite or not positive is skipped.
    const double m = CrystalRemoteConfig::StageVal(CrystalRemoteConfig::StageLvMul, stage);
    if (std::isfinite(m) && m > 0 && row->BossLv > 0) {
        row = row->CrystalWithBossLv(std::max<std::int64_t>(1, RoundToInt64(m * static_cast<double>(row->BossLv))), 0);
    }
    if (!RaidAtkByStage) return row;
    const CrystalRemoteConfig::Day& day = CrystalRemoteConfig::DayOf(CrystalBossRotation::DowOfTab(tab));
    const std::int64_t level = CrystalBossRotation::AttackLvFor(row.get(), stage);
    // The stage's attack level is used only where the day's configuration sets none of its own.
    if (day.bossAtkLv < 1 && level > 0) return row->CrystalWithBossLv(0, level);
    return row;
}

std::int64_t CrystalManager::CurrentPower() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    if (!hero) return 0;
    // The power from before the team is preferred when it is above 0. Without a hero the result is
    // 0, which EnterRaid refuses.
    return hero->BeforeTeamPower() > 0 ? hero->BeforeTeamPower() : hero->GetPower();
}

std::int64_t CrystalManager::PersonalGoal(std::int64_t power) const {
    const double goal = static_cast<double>(power) * BOSS_HP_MUL * BossMulOf(EffectiveStage());
    // The product is formed as a double and held between 1 and 9e18, just under the largest 64-bit
    // integer, so that the conversion cannot overflow.
    return TruncToInt64(Clamp(goal, 1.0, kMostGoal));
}

std::int64_t CrystalManager::CurrentBattleGoal() const {
    if (CurrentBattle == BattleKind::Personal) return PersonalGoal(CurrentPower());
    // The other kinds have no goal to reach, so the largest value stands in for one.
    return std::numeric_limits<std::int64_t>::max();
}

// Sets up everything that the battle and its settlement rely on before the game mode changes. For
// a raid the ticket and the token are already held, which is why a missing row has to give them up
// again.
void CrystalManager::StartBattle(BattleKind kind) {
    std::shared_ptr<Tables::Dungeon> row = TodayBattleRow(kind);
    if (!row) {
        Debug::LogError("[Crystal] 던전 테이블 없음(9001/9002) — 진입 취소·티켓 환급");
        RefundTicket(kind);
        PendingEntryToken.clear();
        return;
    }
    CurrentBattle = kind;
    if (kind == BattleKind::Raid) {
        SubscribeRealtime();
        CrystalBattleHud::ClearHpCache();
    }
    _battleStarted = false;
    _battleEnded = false;
    if (!node->Get<CrystalBattleHud>()) node->Add<CrystalBattleHud>();
    // Records which ticket the battle holds: 2 for a raid that was paid for, 1 for a personal
    // battle, 0 where there is nothing to give back. It is flushed before the battle begins, so
    // that it outlasts an app that is closed midway; OnReturnLobby sets it back to 0.
    const int pending = kind == BattleKind::Raid ? (_entryFree ? 0 : 2) : (kind == BattleKind::Personal ? 1 : 0);
    Preferences::SetInt(PREF_RUN_PENDING, pending);
    Preferences::Flush();
    // OnReturnLobby settles from this field, so damage left from an earlier battle would be
    // counted again.
    if (const Ref<AccountManager> account = AccountManager::Existing()) account->BossChallengeDamage = 0;
    // The manager keeps the row alive, because the game manager below is given only a bare pointer
    // to it.
    _battleRow = std::move(row);
    CloseHub();
    if (!GameManager::Instance) return;
    GameManager::Instance->CurrentDungeonTb = _battleRow.get();
    GameManager::Instance->ChangeGameMode();
}

void CrystalManager::OnBattleStarted() {
    if (CurrentBattle != BattleKind::None) _battleStarted = true;
}

void CrystalManager::OnBattleTimeout() {
    if (CurrentBattle == BattleKind::None || !PlayerControl::Instance) return;
    // Running out of time is handled as the hero's death.
    PlayerControl::Instance->Dead();
}

void CrystalManager::ReturnLobbyAfterBattle() {
    if (CurrentBattle == BattleKind::None || _returnCo.IsRunning()) return;
    // Set before the delay, so that OnReturnLobby can tell a battle that ended by itself from one
    // that was cut off, even if the lobby comes first. The running check above lets only one
    // return be under way.
    _battleEnded = true;
    _returnCo = Start(ReturnRoutine());
}

Routine CrystalManager::ReturnRoutine() {
    co_await RealSeconds(kReturnDelaySec);
    _returnCo = nullptr;
    const Ref<GameManager> session = GameManager::Instance;
    // Checked again after the wait, since the player may have left the battle in the meantime.
    if (CurrentBattle == BattleKind::None || !session || session->CurrentGameMode != GAME_MODE::BOSS) co_return;
    try {
        if (UiManager::Instance) UiManager::Instance->isEnd = true;
        // Cleared before the mode changes, so that the session no longer points at this battle's
        // row.
        session->CurrentDungeonTb = nullptr;
        session->isReturnLobby = true;
        session->ChangeGameMode();
    } catch (const std::exception& error) {
        Debug::LogError("[Crystal] 복귀 실패: {0}", error.what());
    }
}

// Settles the battle that has just been left. Practice is settled even when the player quit, as
// long as it had started; the guild is told whether the battle counts; a raid or personal battle
// is either refunded or settled.
void CrystalManager::OnReturnLobby(bool exitByUser) {
    // Taken and cleared in one step, so that a second call finds None and cannot settle or refund
    // the same battle twice.
    const BattleKind kind = std::exchange(CurrentBattle, BattleKind::None);
    Preferences::SetInt(PREF_RUN_PENDING, 0);
    Preferences::Flush();
    if (kind == BattleKind::None) return;
    const Ref<AccountManager> account = AccountManager::Existing();
    const std::int64_t raw = account ? account->BossChallengeDamage : 0;
    const double dmg = RaidDamageTotal::Max(raw);
    const bool started = std::exchange(_battleStarted, false);
    const bool ended = std::exchange(_battleEnded, false);
    _returnToHubPending = true;

    switch (kind) {
        case BattleKind::Practice:
            if (started) SettlePractice(dmg);
            return;
        case BattleKind::Guild:
            _returnToHubPending = false;
            // A guild battle leads back to the guild, not to the rift's hub.
            _returnToGuildPending = true;
            if (const Ref<GuildManager> guild = GuildManager::Existing())
                guild->OnBossBattleEnd(dmg, started && !exitByUser);
            return;
        default: break;
    }
    // A raid cut off before it dealt anything, as by a stage's result that closes under the hub and sends the game
    // back to the stages, was not fought: it costs no ticket and sends no hit. One that ended by itself was fought,
    // even when the hero fell before he landed a blow.
    const bool unfought = kind == BattleKind::Raid && raw <= 0 && !ended;
    if (exitByUser || !started || unfought) {
        RefundTicket(kind);
        PendingEntryToken.clear();
        Toast(UiText::Get("UiMsg_Crystal_025", "입장권 1장 환급", "Ticket refunded"));
        return;
    }
    if (kind == BattleKind::Personal) {
        SettlePersonal(raw);
        return;
    }
    // The token is copied, because the answer comes later and has to be matched with this hit even
    // if another entry has replaced PendingEntryToken by then.
    const std::string token = PendingEntryToken;
    const bool entryFree = _entryFree;
    if (token.empty()) return;
    // Kept until the server answers it, on this device, so that a lost answer is sent again rather than forgotten.
    StoreUnsent(UnsentHit{token, dmg, entryFree});
    SubmitRaidHit(
        dmg, token, entryFree, Bind([this, dmg, token](bool ok, double applied) {
            if (ok) {
                // The toast below promises that the token is kept, so it is shown only while the
                // stored hit is still this one.
                ShowRaidResult(dmg, applied);
            } else if (_submitToastedToken != token && _unsent && _unsent->token == token) {
                // The call itself failed: the hit waits on this device and goes again with the next entry.
                Toast(UiText::Get("UiMsg_Crystal_026", "타격 제출 실패 — 토큰 보존됨", "Submit failed — token kept"));
            }
        }),
        0);
}

void CrystalManager::RefundTicket(BattleKind kind, bool entryFree) {
    const Ref<AccountManager> account = AccountManager::Existing();
    // Practice and guild battles take no ticket, so there is none to return.
    if (!account || kind == BattleKind::None || kind == BattleKind::Practice || kind == BattleKind::Guild) return;
    // A free raid entry used no ticket, and refunding it would create one.
    if (kind == BattleKind::Raid && entryFree) return;
    const auto* row = Tables::Ticket::Get(kind == BattleKind::Personal ? TICKET_KEY_PERSONAL : TICKET_KEY_RAID);
    if (row == nullptr) return;
    account->AddTicket(row, 1);
    LocalDataManager::Instance()->SaveTickets();
}

// Pays a personal battle from the stage's reward row or, when that yields nothing to give, in
// shards by a formula. A goal of 0 or less never counts as cleared.
void CrystalManager::SettlePersonal(std::int64_t dmg) {
    const Ref<AccountManager> account = AccountManager::Existing();
    const bool cleared = account && account->BossChallengeGoal > 0 && dmg >= account->BossChallengeGoal;
    const int n = Clamp(EffectiveStage(), 1, MAX_STAGE);
    const auto* reward = Tables::Reward::Get(Format("Crystal_Stage_{0}", n));
    // The reduced count is cut to a whole number but stays at 1 or more: at a rate of 0.7, 5 gives
    // 3.5 and so 3.
    const auto failed = [](int count) { return std::max(1, TruncToInt(count * FAIL_REWARD_RATE)); };
    if (reward != nullptr && GameManager::Instance) {
        std::vector<int> keys, counts;
        int shards = 0;
        // Stops at the shorter list, so that a key without a count is not read.
        for (std::size_t i = 0; i < std::min(reward->ItemKey.size(), reward->ItemQty.size()); ++i) {
            int count = reward->ItemQty[i];
            if (!cleared) count = count < 2 ? 1 : failed(count);
            if (cleared && count < 1) continue;
            keys.push_back(reward->ItemKey[i]);
            counts.push_back(count);
            if (reward->ItemKey[i] == MATERIAL_KEY) shards = count;
        }
        if (!keys.empty()) {
            GameManager::GetReward(keys, counts, "균열 개인 보스");
            Toast(Utility::FmtSafe(
                cleared ? UiText::Get("UiMsg_Crystal_034", "나의 균열 성공! 조각 +{0}", "Cleared! Shards +{0}")
                        : UiText::Get("UiMsg_Crystal_035", "실패 — 보상 70% 지급 (조각 +{0})",
                                      "Failed — 70% rewards (shards +{0})"),
                shards));
            return;
        }
    }
    // Stage 3 gives 3 * 5 + 10 = 25 shards when cleared; after a failure at a rate of 0.7 that is
    // 17.5, cut to 17.
    int shards = EffectiveStage() * 5 + 10;
    if (!cleared) shards = shards < 2 ? 1 : failed(shards);
    if (const auto* material = Tables::Material::Get(MATERIAL_KEY); material != nullptr && account) {
        account->AddMaterial(material, shards);
        LocalDataManager::Instance()->SaveMaterials();
    }
    Toast(Utility::FmtSafe(cleared
                               ? UiText::Get("UiMsg_Crystal_034", "나의 균열 성공! 조각 +{0}", "Cleared! Shards +{0}")
                               : UiText::Get("UiMsg_Crystal_036", "실패 — 조각 +{0} (70%)", "Failed — shards +{0}"),
                           shards));
}

void CrystalManager::SettlePractice(double dmg) {
    // Read before the new best is stored, so that the toast can show the old one. Equal damage is
    // not a new best.
    const double best = PracticeBest();
    if (dmg > best) {
        SetPracticeBest(dmg);
        Toast(Utility::FmtSafe(UiText::Get("UiMsg_Crystal_023", "연습 모드 — 새 최고 데미지 {0}! (이전 {1})",
                                           "Practice — new best {0}! (was {1})"),
                               Utility::ToPowerString(dmg), Utility::ToPowerString(best)));
    } else {
        Toast(Utility::FmtSafe(
            UiText::Get("UiMsg_Crystal_024", "연습 모드 — 데미지 {0} (Best {1})", "Practice — {0} (Best {1})"),
            Utility::ToPowerString(dmg), Utility::ToPowerString(best)));
    }
}

double CrystalManager::PracticeBest() {
    const std::optional<double> value = ParseDouble(Preferences::GetString(PREF_PRACTICE_BEST, "0"));
    // A text that does not parse, a value that is not finite and a negative one all count as 0.
    return value && std::isfinite(*value) ? std::max(0.0, *value) : 0.0;
}

void CrystalManager::SetPracticeBest(double value) {
    char buffer[32];
    // The shortest form that reads back as the same double, independent of the locale; it needs at
    // most 24 characters, so the buffer is large enough.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    Preferences::SetString(PREF_PRACTICE_BEST, error == std::errc() ? std::string(buffer, end) : "0");
    Preferences::Flush();
}

}  // namespace vorlane
