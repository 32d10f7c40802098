// The arena's tickets, season score and battle log, all kept in preferences.

#include <algorithm>

#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/tables/Define.h"
#include "game/social/arena/ArenaRecordExtras.h"
#include "game/social/arena/RankingManager.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

using BattleLog = RecordList<ArenaBattleRecord>;

// Ticket counts are read from preferences once, changed in memory and written back while the save
// gate is open, whereas the battle log is parsed, changed and stored whole at each edit. The
// season score is settled only when the board's answer arrives, and the stored season key marks
// that season as dealt with. Every log edit starts from LoadArenaRecords, which drops null
// records, so the loops here may dereference each record without a check.
constexpr const char* kFreeTicketsKey = "Local_ArenaTicketFree";
constexpr const char* kTicketTimeKey = "Local_ArenaTicketTime";
constexpr const char* kScoreSeasonKey = "Local_ArenaScoreSeason";
constexpr const char* kBattleLogKey = "Local_ArenaBattleLog";

constexpr int kDefaultTicketCap = 5;
constexpr int kSeasonStartScore = 1000;

// The answers of a board lookup.
constexpr int kBoardUnreadable = -1;
constexpr int kBoardHasEntry = 1;

// Falls back to the present when nothing was stored, which reads as 0, or when the stored value
// doesn't unpack into a time.
DateTime StoredTicketTime() {
    const std::int64_t packed = LocalDataManager::LoadLong(kTicketTimeKey);
    const std::optional<DateTime> stored = packed == 0 ? std::nullopt : DateTime::FromBinary(packed);
    return stored.value_or(ServerClock::LocalNow());
}

// Flushes at once, so that a record just added isn't lost if the app is killed soon after.
void StoreLog(const BattleLog& log) {
    Preferences::SetString(kBattleLogKey, ToJsonText(log));
    Preferences::Flush();
}

// Never overwrites. The answer is true only when the field was really written, and callers add
// these answers up to decide whether the log has to be stored.
bool FillIfEmpty(std::string& field, const std::string& value) {
    if (!field.empty() || value.empty()) return false;
    field = value;
    return true;
}

/// Takes from a fetched defence what the logged one lacks. Tells whether that changed it.
bool CompleteDefense(ArenaBattleRecord& logged, const ArenaBattleRecord& fetched) {
    // The results are joined with |=, which doesn't short-circuit, so a first fill never keeps the
    // later ones from running.
    bool changed = FillIfEmpty(logged.enemyPid, fetched.enemyPid);
    changed |= FillIfEmpty(logged.seasonId, fetched.seasonId);
    // Any time below 1 counts as missing: a logged 0 takes a fetched 5000, while a fetched 0
    // changes nothing.
    if (logged.atMs < 1 && fetched.atMs > 0) {
        logged.atMs = fetched.atMs;
        changed = true;
    }
    // Unlike the other fields, a differing uid replaces the logged one. The stored JSON described
    // the former opponent, so it is emptied, which also lets SaveArenaRecordAttacker fill it
    // again.
    if (!fetched.enemyUid.empty() && fetched.enemyUid != logged.enemyUid) {
        logged.enemyUid = fetched.enemyUid;
        logged.enemyJson.clear();
        changed = true;
    }
    return changed;
}

}  // namespace

// ---- Tickets ----

int AccountManager::ArenaTicketCap() {
    return Tables::Define::Int("Arena_1_Reset_Ticket", kDefaultTicketCap);
}

void AccountManager::EnsureArenaTicketLoaded() {
    if (!_arenaTicketLoaded) LoadArenaTicketState();
}

void AccountManager::LoadArenaTicketState() {
    _arenaTicketLoaded = true;
    if (Preferences::HasKey(LocalDataManager::KEY_ARENA_TICKET)) {
        ArenaTicket = Preferences::GetInt(LocalDataManager::KEY_ARENA_TICKET);
        // Free tickets are a part of the total, not an addition to it: 3 tickets stored with 5
        // free ones load as 3 free.
        ArenaTicketFree = Clamp(Preferences::GetInt(kFreeTicketsKey), 0, ArenaTicket);
        ArenaTicketLastUseTime = StoredTicketTime();
        return;
    }

    // Without a stored count the account starts with a full set, all of it free, and saves that
    // straight away.
    ArenaTicket = ArenaTicketCap();
    ArenaTicketFree = ArenaTicket;
    ArenaTicketLastUseTime = ServerClock::LocalNow();
    SaveArenaTicketState();
}

void AccountManager::SaveArenaTicketState() {
    // With the gate closed the change stays in memory only, and nothing is written.
    if (!SaveGate::IsOpen()) return;

    Preferences::SetInt(LocalDataManager::KEY_ARENA_TICKET, ArenaTicket);
    Preferences::SetInt(kFreeTicketsKey, Clamp(ArenaTicketFree, 0, ArenaTicket));
    LocalDataManager::SaveLong(kTicketTimeKey, ArenaTicketLastUseTime.ToBinary());
    Preferences::Flush();
}

void AccountManager::ConsumeArenaTicket() {
    EnsureArenaTicketLoaded();
    // Has to be tested before the ticket is taken. With a cap of 5, going from 5 to 4 stamps the
    // time, while going from 4 to 3 keeps the earlier stamp.
    if (ArenaTicket >= ArenaTicketCap()) ArenaTicketLastUseTime = ServerClock::LocalNow();
    ArenaTicket = std::max(0, ArenaTicket - 1);
    // Free tickets go first: 5 tickets with 2 free become 4 with 1, then 3 with 0, then 2 with 0.
    if (ArenaTicketFree > 0) --ArenaTicketFree;
    SaveArenaTicketState();
}

// ---- Seasons ----

bool AccountManager::TryParseArenaSeason(std::string_view text, int& year, int& week) {
    // Both outputs are zeroed first and set only when both halves parse, so a failure never leaves
    // half a season behind. "2025W12" gives 2025 and 12.
    year = 0;
    week = 0;
    const std::size_t separator = text.find('W');
    if (separator == std::string_view::npos) return false;

    const std::optional<int> parsedYear = ParseInt(text.substr(0, separator));
    const std::optional<int> parsedWeek = ParseInt(text.substr(separator + 1));
    if (!parsedYear || !parsedWeek) return false;
    year = *parsedYear;
    week = *parsedWeek;
    return true;
}

// Compares year, then week, as numbers: 2025W9 is earlier than 2025W10, which plain text order
// would turn round. If either text can't be parsed the answer is false, meaning "not provably
// earlier".
bool AccountManager::IsEarlierArenaSeason(std::string_view old, std::string_view current) {
    std::pair<int, int> oldWeek;
    std::pair<int, int> currentWeek;
    return TryParseArenaSeason(old, oldWeek.first, oldWeek.second) &&
           TryParseArenaSeason(current, currentWeek.first, currentWeek.second) && oldWeek < currentWeek;
}

void AccountManager::ResetArenaScoreIfNewSeason(const std::string& currentSeason, std::function<void()> applied) {
    if (currentSeason.empty() || currentSeason == Preferences::GetString(kScoreSeasonKey)) return;
    if (!RankingManager::Instance) return;

    // The placeholder has no 'W', so it never parses as a season and never counts as an earlier
    // one. A raised score then survives when the board has no entry.
    const std::string oldSeason = Preferences::GetString(kScoreSeasonKey, "(없음)");
    RankingManager::Instance->FetchMyArenaScoreOnBoard(
        Bind([this, oldSeason, currentSeason, applied](int status, std::int64_t boardScore) {
            if (ApplyBoardScore(oldSeason, currentSeason, status, boardScore) && applied) applied();
        }));
}

// Answers true only when the score was settled anew. A kept score gives false even though the
// season is stored, so the caller's callback doesn't run for it.
bool AccountManager::ApplyBoardScore(const std::string& oldSeason, const std::string& currentSeason, int status,
                                     std::int64_t boardScore) {
    // The season is compared again because the answer comes later, and another answer may have
    // settled it meanwhile. An unreadable board leaves the season unstored, so a later call asks
    // again.
    if (status == kBoardUnreadable || Preferences::GetString(kScoreSeasonKey) == currentSeason) return false;
    const bool onBoard = status == kBoardHasEntry;
    if (onBoard && boardScore < 1) return false;

    // A raised score is only given up when it provably belongs to an earlier season.
    const bool keepScore =
        !onBoard && ArenaScore > kSeasonStartScore && !IsEarlierArenaSeason(oldSeason, currentSeason);
    if (!keepScore) {
        // Local 1350 against 1200 on the board stays 1350. With no entry, 1350 from an earlier
        // season drops to 1000, and so does a local 900 whatever the old season.
        ArenaScore = onBoard ? std::max(SaturatingCast<int>(boardScore), ArenaScore) : kSeasonStartScore;
        Preferences::SetInt(LocalDataManager::KEY_ARENA_SCORE, ArenaScore);
    }
    // Stored for a kept score too, so the board isn't asked again for this season.
    Preferences::SetString(kScoreSeasonKey, currentSeason);
    Preferences::Flush();
    return !keepScore;
}

// ---- Battle log ----

BattleLog AccountManager::LoadArenaRecords() {
    // A log that is absent or can't be parsed is treated as an empty one.
    BattleLog log = FromJsonText<BattleLog>(Preferences::GetString(kBattleLogKey)).value_or(BattleLog());
    std::erase(log, nullptr);
    return log;
}

// A missing enemy still gives a record, just without the opponent's fields.
void AccountManager::AddArenaRecord(bool isWin, int seasonNum, const std::shared_ptr<RankerInfo>& enemy) {
    const auto record = std::make_shared<ArenaBattleRecord>();
    record->isWin = isWin;
    record->seasonNum = seasonNum;
    record->score = ArenaScore;
    record->atMs = ArenaRecordExtras::NowMs();
    if (enemy) {
        if (enemy->xbase) record->enemyNick = enemy->xbase->NickName;
        record->enemyPid = enemy->pid;
        record->enemyJson = ToJsonText(*enemy);
    }

    BattleLog log = LoadArenaRecords();
    log.insert(log.begin(), record);
    StoreLog(ArenaRecordExtras::SortAndCap(log));
}

bool AccountManager::MergeDefenseRecords(const BattleLog& defenses) {
    BattleLog log = LoadArenaRecords();
    bool changed = false;
    // Walked from the back because each new record goes to the front: fetched a, b onto a log of x
    // gives a, b, x before sorting.
    for (auto each = defenses.rbegin(); each != defenses.rend(); ++each) {
        const std::shared_ptr<ArenaBattleRecord>& fetched = *each;
        // Without a recId a record can't be recognised again, so each merge would add it once
        // more.
        if (!fetched || fetched->recId.empty()) continue;

        const auto logged = std::ranges::find_if(
            log, [&fetched](const auto& record) { return record->isDefense && record->recId == fetched->recId; });
        if (logged != log.end()) {
            changed |= CompleteDefense(**logged, *fetched);
        } else {
            log.insert(log.begin(), fetched);
            changed = true;
        }
    }
    if (changed) StoreLog(ArenaRecordExtras::SortAndCap(log));
    return changed;
}

void AccountManager::SaveArenaRecordAttacker(const std::string& recId, const std::string& attackerUid,
                                             const std::string& enemyJson) {
    if (attackerUid.empty() || enemyJson.empty()) return;

    const BattleLog log = LoadArenaRecords();
    bool changed = false;
    for (const auto& record : log) {
        if (!record->isDefense) continue;
        // The uid is filled before the next line compares it, so the record named by recId can
        // receive its JSON in the same pass. That line also serves every other defence against the
        // same attacker.
        if (!recId.empty() && record->recId == recId) changed |= FillIfEmpty(record->enemyUid, attackerUid);
        if (record->enemyUid == attackerUid) changed |= FillIfEmpty(record->enemyJson, enemyJson);
    }
    // No record was added and no time changed, so the log is stored without sorting or capping.
    if (changed) StoreLog(log);
}

}  // namespace vorlane
