// Rebuilds the core of the account from the device. What is missing takes a new player's value.

#include <algorithm>
#include <map>

#include "base/Random.h"
#include "base/Strings.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/ExpCap.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/save/SaveHooks.h"
#include "game/foundation/save/SaveJson.h"
#include "game/foundation/save/SaveSync.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "platform/Files.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

using Store = LocalDataManager;
using TicketMap = OrderedMap<int, RecordList<TicketData>>;

constexpr int kFirstStage = 1010101;
// Length of the dungeon lists while the Dungeon table has no rows to count types from.
constexpr std::size_t kDefaultDungeonTypes = 6;
constexpr std::size_t kUserIdBytes = 6;
constexpr int kDaysPerWeek = 7;
constexpr const char* kDefaultNickname = "모험가";
constexpr const char* kDefaultCostumeImage = "cha_skin_a_rank001";

// Loads a table only while it has no rows, so calling this again for a loaded table costs nothing.
template <class Row>
void EnsureTable(std::string_view name) {
    if (Row::data().empty()) DataTableLoader::LoadTableByName(name);
}

std::vector<int> LoadInts(const std::string& path) {
    return Store::LoadJson<std::vector<int>>(path).value_or(std::vector<int>());
}

/// A list that is too short is replaced by zeros; a longer one stays.
std::vector<int> LoadCounters(const std::string& path, std::size_t slots) {
    // An absent or unreadable file gives an empty list here, so callers can index every slot below
    // `slots` in any case.
    std::vector<int> counters = LoadInts(path);
    return counters.size() >= slots ? counters : std::vector<int>(slots);
}

// Stricter than LoadCounters: a longer list is zeroed too, because the length must equal the
// number of summon types.
std::vector<int> LoadPerSummonType(const std::string& path) {
    constexpr auto kTypes = static_cast<std::size_t>(SUMMON_TYPE_RENEWAL::MAX);
    std::vector<int> counters = LoadInts(path);
    return counters.size() == kTypes ? counters : std::vector<int>(kTypes);
}

/// A load adds to these two instead of replacing them, so they would pass from one account to the next.
void ForgetReplacedAccount(AccountManager& account) {
    account.pendingOfflineRestMin = 0;
    account.MailList.clear();
}

/// When the game last saved its goods; none before the first save.
std::optional<DateTime> StoredQuitTime() {
    // Text that is not a whole number counts as no quit time, so the callers skip their step
    // instead of reckoning from a wrong date.
    const std::optional<std::int64_t> packed = ParseInt64(Preferences::GetString(Store::KEY_QUITTIME));
    return packed ? DateTime::FromBinary(*packed) : std::nullopt;
}

void LoadRest(AccountManager& account) {
    const std::optional<DateTime> quit = StoredQuitTime();
    // Without a quit time there is no absence to measure, so a first start earns no rest.
    if (!quit) return;

    account.LoadRest(*quit);
}

/// A buff keeps the seconds it had left when the game last saved, and runs on while the game is away, as it does
/// while the game is paused. Without them a restart would end every buff that a player had watched an ad for. The
/// seconds are stored with the quit time, so a second load before the next save finds the same end.
void LoadAdBuffEnds(AccountManager& account, DateTime now) {
    // An end equal to `now` means no time left. A start without a quit time leaves every buff in
    // that state.
    account.advBuffEndTimeList.assign(Store::kAdBuffs, now);
    const std::optional<DateTime> quit = StoredQuitTime();
    if (!quit) return;

    // A clock set back gives no time beyond what the buff had.
    const DateTime from = std::min(*quit, now);
    for (std::size_t buff = 0; buff < Store::kAdBuffs; ++buff) {
        const float left = Preferences::GetFloat(Store::KEY_AD_BUFFS.at(buff));
        // With 600 seconds left at a quit at 12:00 the end is 12:10: a load at 12:04 leaves six
        // minutes, and one at 12:15 finds the buff over. With the clock set back to 11:00, the end
        // is 11:10.
        if (left > 0) account.advBuffEndTimeList.at(buff) = from.AddSeconds(left);
    }
    account.LoadPlayerPrefs();
}

void LoadAttendance(AccountManager& account) {
    account.AttendanceCount = Preferences::GetInt(Store::KEY_ATTENDANCE);
    account.IsAttendance = Preferences::GetInt(Store::KEY_IS_ATTENDANCE) == 1;
    // Here a missing value counts as true, while the flag above stays false until a 1 is stored.
    account.IsSpecialAttendance = Preferences::GetInt(Store::KEY_IS_SPECIAL_ATTENDANCE, 1) == 1;
    account.SpecialAttendanceCount = Preferences::GetInt(Store::KEY_SPECIAL_ATTENDANCE);
}

void LoadBoughtProducts(AccountManager& account) {
    using Products = decltype(account.BoughtProductDic);
    account.BoughtProductDic.clear();
    for (const auto& [key, bought] : Store::LoadJson<Products>(Store::BoughtProductPath()).value_or(Products())) {
        // Null entries are dropped, so code that walks the map finds a record behind every key
        // loaded here.
        if (!bought) continue;
        const Tables::BM* product = Tables::BM::Get(key);
        const int limit = product ? product->BM_PurchaseCount : 0;
        int cut = limit;
        for (const SaveHooks::LimitFilter filter : SaveHooks::SavedLimitFilters()) cut = filter(cut);
        // A count above the limit is brought down to it: with a limit of 5 that no filter changes,
        // a stored 7 becomes 5. A product without a row, or with a limit below 1, keeps its count.
        if (limit >= 1 && cut < bought->BuyCount) bought->BuyCount = limit;
        account.BoughtProductDic[key] = bought;
    }
}

// ---- Dungeons ----

/// Returns the number of dungeon types.
std::size_t LoadDungeonProgress(AccountManager& account) {
    std::map<int, int> topFloorByType;
    for (const Tables::Dungeon& row : Tables::Dungeon::data()) {
        // A type seen for the first time starts at 0, so the map ends with the highest floor of
        // each type and its size is the number of types.
        int& top = topFloorByType[row.Type];
        top = std::max(top, row.Floor);
    }
    // Without the table no floor is known to be too high, and lowering them all would lose the progress for good.
    const bool floorsKnown = !topFloorByType.empty();
    const std::size_t types = floorsKnown ? topFloorByType.size() : kDefaultDungeonTypes;

    const auto load = [types](const std::string& path) {
        std::vector<int> list = LoadInts(path);
        // Lengthens a missing or short list, because the loop below indexes every position up to
        // `types`.
        PadTo(list, types);
        return list;
    };
    account.DungeonSRankList = load(Store::DungeonSRankPath());
    account.dungeonClearStageList = load(Store::DungeonClearStagePath());
    account.DungoenClearCount = load(Store::DungeonClearCountPath());
    account.DungeonTopFloorClearCount = load(Store::DungeonTopFloorClearCountPath());

    for (std::size_t i = 0; floorsKnown && i < types; ++i) {
        // Index 0 belongs to type 1, so the table must number its types from 1 without gaps. With
        // only types 1 and 3, index 1 would look up type 2, get 0 and wipe that progress.
        const int top = topFloorByType[static_cast<int>(i) + 1];
        account.DungeonSRankList[i] = std::clamp(account.DungeonSRankList[i], 0, top);
        // With a top floor of 50, a stored 80 becomes 50 and a stored -1 becomes 0. The two clear
        // counts are not floors and stay as stored.
        account.dungeonClearStageList[i] = std::clamp(account.dungeonClearStageList[i], 0, top);
    }
    return types;
}

// ---- Tickets ----

bool EnsureTicketTable() {
    if (!Tables::Ticket::data().empty()) return true;
    Debug::LogError("[Ticket] Ticket 테이블 미로드 상태에서 TicketDic 생성 시도 — 강제 로드 시도");
    DataTableLoader::EnsureDeferredTable("Ticket");

    // The forced load reports nothing back, so the presence of rows decides. On false, LoadTickets
    // holds ticket saves back for the session.
    if (!Tables::Ticket::data().empty()) return true;
    Debug::LogError("[Ticket] Ticket 테이블 로드 실패 — 티켓 저장 봉인(그룹 누락 세이브 방지)");
    return false;
}

/// Pads with placeholders, whose key is 0.
void PadTickets(RecordList<TicketData>& tickets, std::size_t length) {
    while (tickets.size() < length) tickets.push_back(std::make_shared<TicketData>());
}

// Builds one list per ticket type in the table's row order. That order matters, because
// MergeTickets pairs these entries with the stored ones by index.
TicketMap EmptyTickets(std::size_t dungeonTypes) {
    TicketMap tickets;
    for (const Tables::Ticket& row : Tables::Ticket::data()) {
        AppendRecord(tickets[row.TicketType], &TicketData::TicketKey, row.key);
    }
    // The dungeon list gets at least one entry per dungeon type, even when the table has fewer
    // rows or none.
    PadTickets(tickets[ToInt(TICKET_TYPE::DUNGEON)], dungeonTypes);
    return tickets;
}

/// Counts are matched by position, not by key.
void MergeTickets(TicketMap& tickets, const TicketMap& stored) {
    for (const auto& [type, storedList] : stored) {
        RecordList<TicketData>& list = tickets[type];
        // A stored list may be longer than the table's. Padding first keeps `list[i]` in range and
        // leaves its extra tickets a place.
        PadTickets(list, storedList.size());
        for (std::size_t i = 0; i < storedList.size(); ++i) {
            if (!storedList[i]) continue;
            // The table's key wins, and only a placeholder takes the stored one. If the table has
            // keys 11 and 12 and the file has 11 with 3 tickets and 15 with 2, the second entry
            // becomes key 12 with 2 tickets.
            if (list[i]->TicketKey == 0) list[i]->TicketKey = storedList[i]->TicketKey;
            list[i]->TicketCount = storedList[i]->TicketCount;
            list[i]->FreeCount = storedList[i]->FreeCount;
        }
    }
}

/// Older saves kept arena tickets in the ticket map. Tells whether any were moved out of it.
bool MoveArenaTicketsToCounter(AccountManager& account) {
    const RecordList<TicketData>* tickets = account.TicketDic.Find(ToInt(TICKET_TYPE::ARENA));
    if (!tickets) return false;

    int total = 0;
    // A negative count adds nothing: 3, -1 and 2 give 5. Saturation keeps a huge sum from wrapping
    // around.
    for (const auto& ticket : *tickets) total = SaturatingAdd(total, std::max(0, ticket->TicketCount));
    // Once the zeroed map has been saved, later loads stop here and add nothing a second time.
    if (total == 0) return false;

    Preferences::SetInt(Store::KEY_ARENA_TICKET, SaturatingAdd(Preferences::GetInt(Store::KEY_ARENA_TICKET), total));
    Preferences::Flush();
    for (const auto& ticket : *tickets) ticket->TicketCount = 0;
    return true;
}

// ---- Daily state ----

void LoadDailyState(AccountManager& account, DateTime now) {
    account.ChangePassTicketTime = now;
    account.pauseTime = 0;
    account.isFinishGuideMission = false;
    // A missing value gives the full daily number, whereas the access time below starts from 0.
    account.FastBattleCount = Preferences::GetInt(Store::KEY_FAST_BATTLE, Store::kDailyFastBattles);
    account.accessTime = Preferences::GetInt(Store::KEY_ACCESS_TIME);
    account.accessTimeCount = LoadCounters(Store::AccessTimeCountPath(), Store::kAccessTimeSlots);
    account.AdvBuffCount = LoadCounters(Store::AdvBuffCountPath(), Store::kAdBuffs);
    account.AMTimeEventReward = LoadCounters(Store::AMTimeEventPath(), Store::kHotTimeSlots);
    account.PMTimeEventReward = LoadCounters(Store::PMTimeEventPath(), Store::kHotTimeSlots);
}

void LoadResetTimes(AccountManager& account, DateTime now) {
    const DateTime today = now.Date();
    account.EveryDayResetTime = today.AddDays(1);
    // Going back to the first before adding the month avoids a day that the next month lacks: 31
    // January becomes 1 January, then 1 February.
    account.EveryMonthResetTime = today.AddDays(1 - today.Day()).AddMonths(1);

    // A stored time is taken even when it has passed. Working it out afresh, as for the day and
    // the month, would push a missed weekly reset into the next week.
    if (const auto stored = DateTime::Parse(Preferences::GetString(Store::KEY_NEXT_WEEK_RESET))) {
        account.EveryWeekResetTime = *stored;
        return;
    }
    // Sunday is 0, so a Wednesday (3) adds four days and a Sunday adds seven, never zero.
    const DateTime nextSunday = today.AddDays(kDaysPerWeek - ToInt(today.DayOfWeek()));
    account.EveryWeekResetTime = nextSunday;
    Preferences::SetString(Store::KEY_NEXT_WEEK_RESET, nextSunday.ToString("o"));
    Preferences::Flush();
}

std::string CostumeImage(int costumeKey) {
    // A key of 0 or less means no costume. An unknown key and a row without an image get the
    // default portrait as well.
    const Tables::CostumeItem* costume = costumeKey > 0 ? Tables::CostumeItem::Get(costumeKey) : nullptr;
    return costume && !costume->ProfileImg.empty() ? costume->ProfileImg : kDefaultCostumeImage;
}

}  // namespace

// Must run before the loading steps read table rows. It does not report a failed load; for
// tickets, LoadTickets checks again.
void LocalDataManager::EnsureRequiredTables() {
    EnsureTable<Tables::Ticket>("Ticket");
    EnsureTable<Tables::Exp>("Exp");
    EnsureTable<Tables::Item>("Item");
    EnsureTable<Tables::Define>("Define");
    EnsureTable<Tables::Goods>("Goods");
}

std::string LocalDataManager::GetOrCreateUserId() {
    std::string id = Preferences::GetString(KEY_USER_ID);
    if (!id.empty()) return id;

    id = "LOCAL_" + ToUpper(SecureRandom::Hex(kUserIdBytes));
    Preferences::SetString(KEY_USER_ID, id);
    // Written out at once, so that a kill right after the first start does not give the device
    // another id next time.
    Preferences::Flush();
    return id;
}

// Missing data falls back to defaults, so the failure callback is never called, and `success` runs
// before this returns.
void LocalDataManager::InitAccount(const Callback& success, const Callback& /*fail*/) {
    EnsureRequiredTables();
    AccountManager& account = *AccountManager::Instance();
    // The gate is tested before Open() changes it. When it is already open, the pending rest and
    // the mails are kept.
    if (!SaveGate::IsOpen()) ForgetReplacedAccount(account);
    SaveGate::Open();

    const DateTime now = ServerClock::LocalNow();
    account.SetServerTime(now);
    account.QuitServerTime = now;
    RestBaselinePending = false;
    LoadRest(account);

    account.UserID = GetOrCreateUserId();
    account.m_ProfileData->uid = account.UserID;
    LoadAttendance(account);
    account.GameStage = AccountManager::MigrateStageKey(Preferences::GetInt(KEY_STAGE, kFirstStage));
    // -1 tells an account without a stored score from one whose score is 0.
    account.ArenaScore = Preferences::GetInt(KEY_ARENA_SCORE, -1);
    account.ZoneBoss = 0;
    account.LoadMailList();
    account.SummonCountList = LoadPerSummonType(SummonCountPath());
    account.SummonRewardLvList = LoadPerSummonType(SummonRewardPath());
    LoadAdBuffEnds(account, now);
    LoadBoughtProducts(account);

    // LoadDungeonProgress is evaluated first, because its number of types sets the least length of
    // the dungeon ticket list.
    LoadTickets(account, LoadDungeonProgress(account));
    // Follows LoadTickets, which may just have added old arena tickets to the stored counter.
    account.LoadArenaTicketState();
    LoadDailyState(account, now);
    LoadResetTimes(account, now);
    if (success) success();
}

void LocalDataManager::LoadTickets(AccountManager& account, std::size_t dungeonTypes) {
    const bool tableLoaded = EnsureTicketTable();
    // Starting from the table gives tickets that the file does not know yet an entry too.
    account.TicketDic = EmptyTickets(dungeonTypes);
    // No value may mean an absent file or an unreadable one. The Exists test below tells them
    // apart: a new player without a file can still save.
    const std::optional<TicketMap> stored = LoadJson<TicketMap>(TicketDicPath());
    if (stored) MergeTickets(account.TicketDic, *stored);

    // Tickets are bought with money: zeros from a failed load must replace neither the file nor the cloud save.
    _ticketSaveSuppressed = !tableLoaded || (!stored && Files::Exists(TicketDicPath()));
    // The arena move is left out while saves are held back. It raises the stored counter, and with
    // the file unchanged the next load would add the same tickets again.
    if (_ticketSaveSuppressed) {
        Debug::LogError("[Ticket] ticketdic.json 손상 감지 — 이번 세션 티켓 저장 봉인(0 덮어쓰기 방지)");
        SaveSync::TicketsDamagedAtLoad();
    } else if (MoveArenaTicketsToCounter(account)) {
        // Stores the zeroed arena counts, the other half of the move.
        SaveTickets();
    }
}

void LocalDataManager::InitWallet(const Callback& success) {
    AccountManager& account = *AccountManager::Instance();
    // Gold is unsigned but is loaded as a signed number. The cast keeps the bits, so a loaded -2
    // becomes 18446744073709551614.
    account.Gold = static_cast<std::uint64_t>(LoadLong(KEY_GOLD));
    account.Dia = LoadLong(KEY_DIA);
    account.PurifiedStone = LoadLong(KEY_STONE);
    account.DungeonCoin = LoadLong(KEY_DCOIN);
    account.MemoryPiece = LoadLong(KEY_MPIECE);
    account.FlashbackOrb = LoadLong(KEY_FORB);
    account.Mileage = LoadLong(KEY_MILEAGE);
    if (success) success();
}

void LocalDataManager::InitCharacterProfile(const Callback& success) {
    AccountManager& account = *AccountManager::Instance();
    account.NickName = Preferences::GetString(KEY_NICKNAME, kDefaultNickname);
    if (IsPlaceholderNickname(account.NickName)) {
        account.NickName = kDefaultNickname;
        // The replacement is written back, so that the stored name and the loaded one agree.
        Preferences::SetString(KEY_NICKNAME, account.NickName);
        Preferences::Flush();
    }

    account.SetBestStage(AccountManager::MigrateStageKey(Preferences::GetInt(KEY_BESTSTAGE, 1)));
    // GameStage comes from InitAccount, which must have run before. A stage beyond the next one
    // open to the player is lowered to it; a result of 0 or less sets no bound.
    if (const int furthest = account.GetNextStage(); furthest > 0) {
        account.GameStage = std::min(account.GameStage, furthest);
    }

    account.Exp = ExpCap::OnLoad(static_cast<std::uint64_t>(LoadLong(KEY_EXP)));
    // Derived from the account rather than loaded, so Exp has to be set first.
    account.Level = account.GetPlayerLevel();
    account.currentEquipedTitle = Preferences::GetInt(KEY_TITLE);
    account.CharacterProfileImage = Preferences::GetString(KEY_PROFILE_IMG);
    account.CharacterProfileSideImage = Preferences::GetString(KEY_PROFILE_SIDE);
    account.IsChangedNickName = Preferences::GetInt(KEY_NICK_CHANGED) == 1;
    account.equippedCostume = Preferences::GetInt(KEY_EQUIP_COSTUME);
    // The portrait is looked up from the costume key instead of being stored, so the two cannot
    // disagree.
    account.CharacterProfileCostumeImage = CostumeImage(account.equippedCostume);

    // The card holds its own copies, so it is filled once the name and the portraits are final.
    // Its uid was set in InitAccount.
    ProfileData& card = *account.m_ProfileData;
    card.nickName = account.NickName;
    card.profileImg = account.CharacterProfileImage;
    card.profileSideImg = account.CharacterProfileSideImage;
    card.profileCostumeImg = account.CharacterProfileCostumeImage;
    if (success) success();
}

}  // namespace vorlane
