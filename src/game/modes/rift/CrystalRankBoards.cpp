/*
 * Supplies the hub with the rankings and kills of past raid days or weeks, looking first in
 * memory, then in a file on the device, then in the cloud database. Each record is stamped with
 * the day or week number it was asked for and counts only while that number is still the expected
 * one. Queries never wait: they return null, start a read if one is due, and the answer refreshes
 * the open hub, which can then ask again. A kill is read only once the board of its slot is in
 * memory. The entry points for tabs first call CheckServer, since the shared maps belong to one
 * server. The player's own last rank is cached separately, in the preferences.
 */
#include "game/modes/rift/CrystalRankBoards.h"

#include <charconv>

#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/modes/rift/CrystalCycle.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/modes/rift/UICrystal.h"
#include "platform/Files.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

constexpr int kSaturday = 5;
constexpr int kSunday = 6;

// The short keys are the ones ReadBoard looks for, so a saved file and a server answer go through
// the same reader.
Json RowsJson(const CrystalRankBoards::Board& board) {
    Json rows = Json::Array();
    for (const auto& row : board.rows)
        rows.Push(Json::Object({{"u", row.u}, {"n", row.n}, {"s", row.s}, {"d", row.d}}));
    return rows;
}

void RefreshOpenHub() {
    if (UICrystal::Instance && UICrystal::Instance->IsOpen()) UICrystal::Instance->Refresh();
}

// Files of the two servers lie side by side, and the prefix keeps one from being read as the
// other's.
std::string Prefixed(const std::string& name) {
    return (ServerContext::IsS2() ? "s2_" : "") + name;
}

}  // namespace

std::int64_t CrystalRankBoards::TodayN() {
    return CrystalCycle::DayN(ServerClock::UtcNowMs());
}

// The latest day before today that falls on weekday `d`. If today is weekday 2 and `d` is 5,
// FloorMod(-3, 7) is 4, so the day is four back. The same weekday gives 0 and becomes 7, because
// today's own raid isn't finished.
std::int64_t CrystalRankBoards::ExpectedN(int d) {
    const std::int64_t today = TodayN();
    std::int64_t k = FloorMod(CrystalCycle::DowOfDayN(today) - d, 7);
    if (k == 0) k = 7;
    return today - k;
}

// Slots share one number range: a weekday as it is, or WEEK_SLOT plus the tab for a weekly board.
// The paths and season ids below split on the same test.
std::int64_t CrystalRankBoards::ExpectedOf(int slot) {
    return IsWeekSlot(slot) ? CrystalCycle::LastWeekOfTab(slot - WEEK_SLOT) : ExpectedN(slot);
}

// The letter keeps day and week numbers apart, and Fetch compares this text with the board's own
// `sid` before filing it.
std::string CrystalRankBoards::ExpectedSid(int slot) {
    return (IsWeekSlot(slot) ? "W" : "D") + std::to_string(ExpectedOf(slot));
}

std::string CrystalRankBoards::RootOf(int slot) {
    return ServerContext::Rt(IsWeekSlot(slot) ? "crystalRankWeek" : "crystalRankDow");
}

std::string CrystalRankBoards::ChildOf(int slot) {
    return std::to_string(IsWeekSlot(slot) ? slot - WEEK_SLOT : slot);
}

std::string CrystalRankBoards::FilePath(int slot) {
    return Prefixed((IsWeekSlot(slot) ? "crystal_rank_week_" : "crystal_rank_dow_") + ChildOf(slot) + ".json");
}

std::string CrystalRankBoards::KillFilePath(int slot) {
    return Prefixed((IsWeekSlot(slot) ? "crystal_kill_week_" : "crystal_kill_dow_") + ChildOf(slot) + ".json");
}

void CrystalRankBoards::ClearForServerSwitch() {
    // Only the remembered id is reset. The maps are emptied by the next CheckServer that finds a
    // different id.
    _memServer = 0;
}

// Slot numbers are the same on each server, so all that is keyed by them has to go when the server
// changes. The marks for reads under way and for failures go too, so the new server can be asked
// without waiting.
void CrystalRankBoards::CheckServer() {
    const int server = ServerContext::ServerId();
    if (server == _memServer) return;
    _memServer = server;
    _mem.clear();
    _unfiled.clear();
    _view.clear();
    _inFlight.clear();
    _failAt.clear();
    _kill.clear();
    _killInFlight.clear();
    _killFailAt.clear();
}

/// The weekend tab shows the more recent of Saturday and Sunday, and the other when that one has no record.
const CrystalRankBoards::View* CrystalRankBoards::GetForTab(int tab, bool& noRecord) {
    CheckServer();
    noRecord = false;
    // In weekly mode there are boards for tabs 0 to 4 only; another tab gives null with `noRecord`
    // false.
    if (CrystalCycle::Weekly) return tab >= 0 && tab <= 4 ? Get(WEEK_SLOT + tab, noRecord) : nullptr;
    if (tab >= 0 && tab <= 4) return Get(tab, noRecord);
    // A larger day number is more recent. On a Sunday, Saturday was yesterday and the last
    // finished Sunday is seven days back, so Saturday comes first.
    const bool sundayFirst = ExpectedN(kSunday) > ExpectedN(kSaturday);
    const View* first = Get(sundayFirst ? kSunday : kSaturday, noRecord);
    // The other day is tried only when the first is known to have no record. While the first is
    // still loading, null is returned, so the tab doesn't flash the older day.
    if (first == nullptr && noRecord) return Get(sundayFirst ? kSaturday : kSunday, noRecord);
    return first;
}

// Null has two meanings: with `noRecord` set there is nothing to show, without it the board is
// still on its way or its read failed. The pointer leads into `_view` and should not be kept
// beyond the next change of that slot.
const CrystalRankBoards::View* CrystalRankBoards::Get(int slot, bool& noRecord) {
    noRecord = false;
    const std::int64_t want = ExpectedOf(slot);
    auto found = _mem.find(slot);
    // A board in memory goes stale by itself when the day or week turns, since its stamp no longer
    // equals the expected number.
    if (found == _mem.end() || found->second.checkedN != want) {
        std::optional<Board> loaded = LoadFile(slot);
        if (!loaded || loaded->checkedN != want) {
            Fetch(slot, want);
            const auto unfiled = _unfiled.find(slot);
            // Read before the server published the board: no record yet.
            noRecord = unfiled != _unfiled.end() && unfiled->second.checkedN == want;
            return nullptr;
        }
        found = _mem.insert_or_assign(slot, std::move(*loaded)).first;
        // The view is built from the board, so it is dropped with the old one and made again
        // below.
        _view.erase(slot);
    }
    // A filed board without rows is a final answer: no record, and no further read for this day or
    // week.
    if (found->second.rows.empty()) {
        noRecord = true;
        return nullptr;
    }
    auto view = _view.find(slot);
    if (view == _view.end()) view = _view.emplace(slot, ToView(found->second)).first;
    return &view->second;
}

// The stamp comes from the caller, not from the value. A malformed value gives a board without
// rows and perhaps without `sid`, and Fetch won't file one whose `sid` doesn't match.
CrystalRankBoards::Board CrystalRankBoards::ReadBoard(const Json& value, std::int64_t want) {
    Board board{.checkedN = want};
    if (!value.IsObject()) return board;
    board.sid = value["sid"].ToText();
    if (!value["rows"].IsArray()) return board;
    for (const Json& row : value["rows"].Items()) {
        if (!row.IsObject()) continue;
        const std::int64_t s = CrystalManager::ToLong(row["s"], 0);
        board.rows.push_back(
            {.u = row["u"].ToText(),
             .n = row["n"].ToText(),
             .s = s,
             .d = row.Has("d") ? CrystalManager::ToDouble(row["d"], static_cast<double>(s)) : static_cast<double>(s)});
    }
    return board;
}

// At most one read per slot runs at a time, and after a failure the slot rests for
// RETRY_AFTER_FAIL_SEC. Get can therefore call this at each refresh without flooding the database.
void CrystalRankBoards::Fetch(int slot, std::int64_t want) {
    const double now = Time::RealSinceStart();
    if (_inFlight.contains(slot)) return;
    if (const auto failed = _failAt.find(slot);
        failed != _failAt.end() && now - failed->second < RETRY_AFTER_FAIL_SEC) {
        return;
    }
    _inFlight.insert(slot);
    const int server = ServerContext::ServerId();
    Cloud::Database().Read(RootOf(slot) + "/" + ChildOf(slot), [slot, want, server](const CloudResult& answer) {
        _inFlight.erase(slot);
        // The answer belongs to the server it was asked from; after a switch it is dropped before
        // it can touch the new server's maps.
        if (ServerContext::ServerId() != server) return;
        if (!answer.Ok()) {
            _failAt[slot] = Time::RealSinceStart();
            return;
        }
        Board board = ReadBoard(answer.value, want);
        // A board of another season is last week's, or nothing yet: it is shown as no record and asked for again
        // after the wait, and never filed as this day's or week's.
        if (board.sid != ExpectedSid(slot) || want != ExpectedOf(slot)) {
            _unfiled[slot] = std::move(board);
            _failAt[slot] = Time::RealSinceStart();
            RefreshOpenHub();
            return;
        }
        _unfiled.erase(slot);
        // The file is written before the board is moved into memory, as the move empties the local
        // one.
        SaveFile(slot, board);
        _mem[slot] = std::move(board);
        _view.erase(slot);
        RefreshOpenHub();
    });
}

CrystalRankBoards::View CrystalRankBoards::ToView(const Board& board) {
    View view;
    // Only the first RANK_VIEW_MAX rows become rankers. They are taken in the board's order
    // without sorting, and the rank counts from 0.
    const std::size_t count = std::min<std::size_t>(board.rows.size(), CrystalManager::RANK_VIEW_MAX);
    for (std::size_t i = 0; i < count; ++i) {
        const Row& row = board.rows[i];
        auto ranker = std::make_shared<RankerInfo>();
        ranker->rank = static_cast<int>(i);
        ranker->uid = row.u;
        ranker->score = row.s;
        ranker->scoreD = row.d > 0 ? row.d : static_cast<double>(row.s);
        ranker->xbase->NickName = row.n.empty() ? "-" : row.n;
        view.push_back(std::move(ranker));
    }
    return view;
}

const CrystalRankBoards::KillInfo* CrystalRankBoards::KillForTab(int tab) {
    CheckServer();
    if (CrystalCycle::Weekly) return tab >= 0 && tab <= 4 ? KillFor(WEEK_SLOT + tab) : nullptr;
    if (tab >= 0 && tab <= 4) return KillFor(tab);
    if (tab != 5) return nullptr;
    const bool sundayFirst = ExpectedN(kSunday) > ExpectedN(kSaturday);
    const KillInfo* first = KillFor(sundayFirst ? kSunday : kSaturday);
    // A null pointer means not known yet and is returned as it is. Only a record that is known not
    // to exist sends the weekend tab to its other day.
    if (first != nullptr && !first->exists) return KillFor(sundayFirst ? kSaturday : kSunday);
    return first;
}

// Tries memory, then the file, then the database, and accepts a record only if its stamp is the
// expected one. A file left from an earlier day is passed over and later overwritten.
const CrystalRankBoards::KillInfo* CrystalRankBoards::KillFor(int slot) {
    const std::int64_t want = ExpectedOf(slot);
    if (const auto found = _kill.find(slot); found != _kill.end() && found->second.checkedN == want) {
        return &found->second;
    }
    if (const std::optional<std::string> text = Files::Read(KillFilePath(slot))) {
        if (const std::optional<Json> stored = Json::Parse(*text); stored && stored->IsObject()) {
            KillInfo kill{.checkedN = (*stored)["checkedN"].AsInt64(),
                          .exists = (*stored)["exists"].AsBool(),
                          .killed = (*stored)["killed"].AsBool(),
                          .killedAt = (*stored)["killedAt"].AsInt64(),
                          .stage = (*stored)["stage"].AsInt(),
                          .uid = (*stored)["uid"].ToText(),
                          .nick = (*stored)["nick"].ToText(),
                          .raw = (*stored)["raw"].AsDouble()};
            if (kill.checkedN == want) return &(_kill[slot] = std::move(kill));
        }
    }
    // The kill of a day counts once its board is the published one.
    const auto board = _mem.find(slot);
    if (board == _mem.end() || board->second.checkedN != want) {
        bool noRecord = false;
        // Called only for what it sets going, the loading of the board; its result isn't needed.
        // The kill follows at a later call, once the board is in `_mem`.
        Get(slot, noRecord);
        return nullptr;
    }
    FetchKill(slot, want);
    return nullptr;
}

// A value that is no object, or whose `killed` has an unusable type, gives a record with `exists`
// false but with the stamp set. FetchKill stores that as well, so a missing kill isn't asked for
// again for the same day or week.
CrystalRankBoards::KillInfo CrystalRankBoards::ReadKill(const Json& value, std::int64_t want) {
    KillInfo kill{.checkedN = want};
    if (!value.IsObject()) return kill;
    if (value.Has("killed") && !value["killed"].IsBool() && !value["killed"].IsNumber() && !value["killed"].IsText()) {
        return kill;
    }
    kill.exists = true;
    kill.killed = CrystalManager::ToBool(value["killed"]);
    kill.killedAt = CrystalManager::ToLong(value["killedAt"], 0);
    kill.stage = CrystalManager::ToInt(value["stage"], 0);
    if (const Json& killer = value["killer"]; killer.IsObject()) {
        kill.uid = killer["uid"].ToText();
        kill.nick = killer["nick"].ToText();
        kill.raw = CrystalManager::ToDouble(killer["raw"], 0);
    }
    return kill;
}

void CrystalRankBoards::FetchKill(int slot, std::int64_t want) {
    const double now = Time::RealSinceStart();
    if (_killInFlight.contains(slot)) return;
    if (const auto failed = _killFailAt.find(slot);
        failed != _killFailAt.end() && now - failed->second < RETRY_AFTER_FAIL_SEC) {
        return;
    }
    _killInFlight.insert(slot);
    const int server = ServerContext::ServerId();
    Cloud::Database().Read(RootOf(slot) + "/" + ChildOf(slot) + "/kill",
                           [slot, want, server](const CloudResult& answer) {
                               _killInFlight.erase(slot);
                               if (ServerContext::ServerId() != server) return;
                               if (!answer.Ok()) {
                                   _killFailAt[slot] = Time::RealSinceStart();
                                   return;
                               }
                               KillInfo kill = ReadKill(answer.value, want);
                               // Written with the field names KillFor reads back, and before the
                               // move below empties `kill`.
                               Files::Write(KillFilePath(slot), Json::Object({{"checkedN", kill.checkedN},
                                                                              {"exists", kill.exists},
                                                                              {"killed", kill.killed},
                                                                              {"killedAt", kill.killedAt},
                                                                              {"stage", kill.stage},
                                                                              {"uid", kill.uid},
                                                                              {"nick", kill.nick},
                                                                              {"raw", kill.raw}})
                                                                    .Dump());
                               _kill[slot] = std::move(kill);
                               RefreshOpenHub();
                           });
}

// A missing or damaged file gives no board, which sends Get on to the database. The stamp is the
// one saved with the file, so Get can tell an old file from a current one.
std::optional<CrystalRankBoards::Board> CrystalRankBoards::LoadFile(int slot) {
    const std::optional<std::string> text = Files::Read(FilePath(slot));
    if (!text) return std::nullopt;
    const std::optional<Json> stored = Json::Parse(*text);
    if (!stored || !stored->IsObject()) return std::nullopt;
    Board board = ReadBoard(*stored, (*stored)["checkedN"].AsInt64());
    return board;
}

void CrystalRankBoards::SaveFile(int slot, const Board& board) {
    Files::Write(FilePath(slot),
                 Json::Object({{"checkedN", board.checkedN}, {"sid", board.sid}, {"rows", RowsJson(board)}}).Dump());
}

// The whole list is searched by key before any name is compared, so a namesake placed higher can't
// be taken for the player. The name serves rows without a matching key, and an empty name matches
// nobody.
std::shared_ptr<RankerInfo> CrystalRankBoards::FindMe(const View* list) {
    if (list == nullptr || list->empty()) return nullptr;
    const std::string myKey = S2Guard::ProfileKey(AuthHelper::CurrentUserId());
    const std::string myNick = AccountManager::Existing() ? AccountManager::Existing()->NickName : std::string();
    if (!myKey.empty()) {
        for (const auto& entry : *list) {
            if (entry->uid == myKey) return entry;
        }
    }
    for (const auto& entry : *list) {
        if (!myNick.empty() && entry->xbase->NickName == myNick) return entry;
    }
    return nullptr;
}

// One entry per account and server, so accounts sharing a device don't see each other's rank.
// Without a signed-in user the key is empty, and both Save and TryGet then do nothing.
std::string CrystalMyRankCache::Key() {
    const std::string uid = AuthHelper::CurrentUserId();
    if (uid.empty()) return {};
    const bool s2 = Preferences::GetInt(std::string(ServerContext::ACTIVE_KEY) + uid, 1) == 2;
    return PREF + uid + (s2 ? "_s2" : "");
}

void CrystalMyRankCache::Save(const std::string& sid, double total, int rank, int rankTotal) {
    const std::string key = Key();
    // Written as a negation so that a total that is not a number is refused along with zero and
    // less.
    if (key.empty() || sid.empty() || !(total > 0)) return;
    _key = key;
    _sid = sid;
    _total = total;
    _rank = rank;
    _rankTotal = rankTotal;
    char buffer[32];
    // `to_chars` writes the shortest text that reads back as the same double and ignores the
    // locale, so no decimal comma can appear. It adds no terminator, hence the string is built up
    // to `end`; 32 characters are enough for a double.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, total);
    Preferences::SetString(
        key, sid + "|" + std::string(buffer, end) + "|" + std::to_string(rank) + "|" + std::to_string(rankTotal));
    Preferences::Flush();
}

// The outputs are zeroed first, so a caller that ignores the result still gets no old numbers.
bool CrystalMyRankCache::TryGet(const std::string& sid, double& total, int& rank, int& rankTotal) {
    total = 0;
    rank = rankTotal = 0;
    const std::string key = Key();
    if (key.empty() || sid.empty()) return false;
    // The preferences are read only when the account or server differs from the last call. The key
    // is noted before parsing, so a missing or broken entry isn't parsed again each time.
    if (key != _key) {
        _key = key;
        _sid.clear();
        _total = 0;
        _rank = _rankTotal = 0;
        const std::vector<std::string> parts = Split(Preferences::GetString(key), '|');
        if (parts.size() > 3) {
            const auto parsedTotal = ParseDouble(parts[1]);
            const auto parsedRank = ParseInt(parts[2]);
            const auto parsedCount = ParseInt(parts[3]);
            // The numbers are taken over together or not at all. A stored tail of `3500|4|120`
            // after the season id gives a total of 3500 and rank 4 of 120.
            if (parsedTotal && parsedRank && parsedCount) {
                _sid = parts[0];
                _total = *parsedTotal;
                _rank = *parsedRank;
                _rankTotal = *parsedCount;
            }
        }
    }
    // An entry of another season is not returned, but it stays in memory until Save replaces it or
    // the key changes.
    if (_sid != sid || !(_total > 0)) return false;
    total = _total;
    rank = _rank;
    rankTotal = _rankTotal;
    return true;
}

}  // namespace vorlane
