/*
 * Keeps the bought passes in one shared state, mirrors them to a small JSON file, and works out
 * how many days each has left. A purchase changes an entry and saves it; GrantDailyIfDue first
 * brings memory and disk into line, then mails the day's items of the daily passes and saves
 * again. Lookups go through Loaded(), which reads the file on first use. The buff percentages come
 * from flags that are worked out at most once per frame, so code that changes an entry has to
 * reset cacheFrame.
 */
#include "game/content/shop/MonthlyPassManager.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "base/JsonMapping.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/shop/UIPayShop.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/DataFolder.h"
#include "platform/Files.h"

namespace vorlane {
namespace {

using Kind = MonthlyPassManager::Kind;

constexpr int kFormatVersion = 1;
// Only reward lines of this type go into the daily mail; CollectDailyItems skips the others.
constexpr int kDailyRewardType = 2;
constexpr const char* kDayPattern = "yyyyMMdd";

// The shape of one entry in the file. The texts are optional so that a missing or null one still
// reads; ReloadFromDisk turns it into an empty string.
struct StoredEntry {
    int bm = 0;
    std::optional<std::string> exp;
    int left = 0;
    std::optional<std::string> last;
    VORLANE_JSON_FIELDS(bm, exp, left, last);
};

struct FileData {
    int v = kFormatVersion;
    // An element may be null, which ReloadFromDisk skips without giving up the rest of the list.
    std::vector<std::optional<StoredEntry>> list;
    VORLANE_JSON_FIELDS(v, list);
};

struct State {
    /// In the order in which the passes were first bought.
    std::vector<MonthlyPassManager::Entry> entries;
    bool loaded = false;
    /// What was last read from the disk, and what was last written there, so that only a file that someone else
    /// replaced, as a cloud restore does, is read again.
    std::string loadedText;
    std::string triedText;
    // Set when the file does not read back as it was written. GrantDailyIfDue then tries the save
    // again.
    bool saveFailed = false;
    // The save files' generation at the last read. A different number means that the entries in
    // memory belong to older files and must be read again.
    int generation = 0;
    // The frame for which buffOn and goblinOn hold. -1 matches no frame and so forces a fresh
    // look.
    int cacheFrame = -1;
    bool buffOn = false;
    bool goblinOn = false;
};

State& S() {
    static State state;
    // A static initialiser, so the state is registered on the first call only.
    [[maybe_unused]] static const bool kept = RunState::Keep(state);
    return state;
}

State& Loaded() {
    State& s = S();
    if (!s.loaded) MonthlyPassManager::ReloadFromDisk();
    return s;
}

// The pointer leads into the entries vector: adding an entry or reloading from the disk can leave
// it dangling, so look it up again after either.
MonthlyPassManager::Entry* FindEntry(int bmKey) {
    auto& entries = Loaded().entries;
    const auto found = std::ranges::find(entries, bmKey, &MonthlyPassManager::Entry::bm);
    return found == entries.end() ? nullptr : &*found;
}

MonthlyPassManager::Entry& EntryFor(int bmKey) {
    if (MonthlyPassManager::Entry* entry = FindEntry(bmKey)) return *entry;
    // FindEntry has already loaded the file by now, so the new entry joins the stored ones instead
    // of being wiped by a later first load.
    return S().entries.emplace_back(MonthlyPassManager::Entry{.bm = bmKey});
}

std::optional<FileData> Parse(const std::string& text) {
    return FromJsonText<FileData>(text);
}

/// The first of the file, its staged copy and its backup that reads, with its text.
std::optional<std::pair<std::string, FileData>> FirstReadableCopy() {
    const std::string path = MonthlyPassManager::FilePath();
    // A copy that exists but cannot be read or parsed is passed over, and the next one gets its
    // turn.
    for (const std::string& candidate : {path, path + ".tmp"}) {
        if (!Files::Exists(candidate)) continue;
        const std::optional<std::string> text = Files::ReadRetrying(candidate);
        if (!text) continue;
        if (std::optional<FileData> data = Parse(*text)) return std::pair{*text, std::move(*data)};
    }
    // A ruined file: what last landed in it, or the content before.
    for (LocalDataManager::Fallback& fallback : LocalDataManager::FallbacksOf(path)) {
        if (std::optional<FileData> data = Parse(fallback.text))
            return std::pair{std::move(fallback.text), std::move(*data)};
    }
    return std::nullopt;
}

std::string DayText(DateTime day) {
    // The pass's timers ask for today's text every second, and a day's text stays what it is.
    thread_local std::optional<DateTime> lastDay;
    thread_local std::string lastText;
    if (!lastDay || !(*lastDay == day)) {
        lastText = day.ToString(kDayPattern);
        lastDay = day;
    }
    return lastText;
}

// A daily pass counts the mails still to come, plus today if today's was already given: with left
// at 4, the result is 5 when last is today and 4 otherwise. A pass with an end date counts the
// days up to that date, so on the date itself it is already 0. The Goblin kind yields 0 whatever
// its entry says.
int RemainingDays(const MonthlyPassManager::Def* def, const std::string& today) {
    if (!def || def->kind == Kind::Goblin) return 0;
    const MonthlyPassManager::Entry* entry = FindEntry(def->bmKey);
    if (!entry) return 0;
    if (def->kind == Kind::Daily) return std::max(0, entry->last == today ? entry->left + 1 : entry->left);

    const std::optional<DateTime> exp = MonthlyPassManager::TryParseDay(entry->exp);
    const std::optional<DateTime> now = MonthlyPassManager::TryParseDay(today);
    if (!exp || !now) return 0;
    return std::max(0, static_cast<int>((*exp - *now).TotalDays()));
}

}  // namespace

bool MonthlyPassManager::IsPass(int bmKey) {
    return Find(bmKey) != nullptr;
}

bool MonthlyPassManager::IsMonthlyPass(int bmKey) {
    return IsPass(bmKey);
}

const MonthlyPassManager::Def* MonthlyPassManager::Find(int bmKey) {
    const auto found = std::ranges::find(Defs, bmKey, &Def::bmKey);
    return found == Defs.end() ? nullptr : &*found;
}

std::string MonthlyPassManager::FilePath() {
    return DataFolder::PathOf(FILE_NAME);
}

std::string MonthlyPassManager::Today() {
    return DayText(ServerClock::LocalNow().Date());
}

// Takes exactly eight digits. An empty text, which an entry has before its first date is set,
// gives nullopt rather than reaching the parser.
std::optional<DateTime> MonthlyPassManager::TryParseDay(std::string_view text) {
    if (text.size() != 8 || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return DateTime::ParseExact(text, kDayPattern);
}

// Hands out a copy, so the caller may keep it across a reload.
std::optional<MonthlyPassManager::Entry> MonthlyPassManager::EntryOf(int bmKey) {
    const Entry* entry = FindEntry(bmKey);
    return entry ? std::optional<Entry>(*entry) : std::nullopt;
}

int MonthlyPassManager::RemainingDays(int bmKey) {
    try {
        return vorlane::RemainingDays(Find(bmKey), Today());
    } catch (const std::exception& error) {
        Debug::LogWarning("[MPass] RemainingDays {0}: {1}", bmKey, error.what());
        return 0;
    }
}

bool MonthlyPassManager::IsActive(int bmKey) {
    return RemainingDays(bmKey) > 0;
}

void MonthlyPassManager::OnPurchased(int bmKey) {
    const Def* def = Find(bmKey);
    if (!def) return;
    try {
        const std::string today = Today();
        Entry& entry = EntryFor(bmKey);
        if (def->kind == Kind::Daily) {
            // The day of purchase counts as given: last is today and only DAYS - 1 mails remain,
            // which RemainingDays reports as DAYS. GrantDailyIfDue therefore sends its first mail
            // on a later day.
            entry.last = today;
            entry.left = SaturatingAdd(entry.left, DAYS - 1);
        } else {
            const DateTime now = *TryParseDay(today);
            const std::optional<DateTime> exp = TryParseDay(entry.exp);
            // A pass that still runs is extended from its end, not from today: with 5 days left, a
            // new purchase makes it 5 + DAYS. One that has run out starts again from today.
            const DateTime start = exp && *exp > now ? *exp : now;
            entry.exp = DayText(start.AddDays(DAYS));
        }
        // The buff may have just begun, so the flags worked out earlier in this frame no longer
        // count.
        S().cacheFrame = -1;
        Save();
        UIPayShop::RebuildListsIfPresent();
    } catch (const std::exception& error) {
        Debug::LogWarning("[MPass] OnPurchased {0}: {1}", bmKey, error.what());
    }
}

// Appends to both lists in step, so keys[i] belongs to counts[i]. An unknown product adds nothing,
// and an unknown reward is skipped.
void MonthlyPassManager::CollectDailyItems(int bmKey, std::vector<int>& keys, std::vector<int>& counts) {
    const Tables::BM* product = Tables::BM::Get(bmKey);
    if (!product) return;
    for (const std::string& rewardKey : product->BM_Rewards) {
        const Tables::Reward* reward = Tables::Reward::Get(rewardKey);
        if (!reward) continue;
        // The three columns are read side by side, so the shortest sets the limit: lengths of 3, 2
        // and 3 give two lines.
        const std::size_t lines =
            std::min({reward->ItemKey.size(), reward->ItemQty.size(), reward->Reward_Types.size()});
        for (std::size_t i = 0; i < lines; ++i) {
            if (reward->Reward_Types[i] != kDailyRewardType) continue;
            keys.push_back(reward->ItemKey[i]);
            counts.push_back(reward->ItemQty[i]);
        }
    }
}

std::string MonthlyPassManager::MailTitle(int bmKey) {
    const Tables::BM* product = Tables::BM::Get(bmKey);
    return product && !product->BM_Name_Text.empty() ? product->BM_Name_Text : MAIL_TITLE_KEY;
}

void MonthlyPassManager::GrantDailyIfDue() {
    try {
        State& s = S();
        const int generation = LocalDataManager::SaveFilesGeneration();
        if (!s.loaded || s.generation != generation) {
            ReloadFromDisk();
        } else {
            // A file that is neither what was read nor what was written was put there by someone else. Anything
            // else is kept: a failed save must not lose a purchase or give a day back.
            const auto copy = FirstReadableCopy();
            const std::string onDisk = copy ? copy->first : "";
            if (onDisk != s.loadedText && onDisk != s.triedText) ReloadFromDisk();
        }
        // Comes after the reload check, because a reload clears the flag: entries taken afresh
        // from the disk need no second try.
        if (s.saveFailed) Save();

        const bool anyDaily = std::ranges::any_of(
            Defs, [](const Def& def) { return def.kind == Kind::Daily && FindEntry(def.bmKey) != nullptr; });
        if (!anyDaily) return;
        const Ref<AccountManager> account = AccountManager::Existing();
        if (!GameManager::Instance || !account) return;

        const std::string today = Today();
        bool mailed = false;
        for (const Def& def : Defs) {
            if (def.kind != Kind::Daily) continue;
            Entry* entry = FindEntry(def.bmKey);
            // One mail per pass and day. Days on which this did not run are neither made up for
            // nor charged: with left at 5 and the last mail three days old, one mail goes out and
            // left becomes 4.
            if (!entry || entry->left <= 0 || entry->last == today) continue;

            std::vector<int> keys;
            std::vector<int> counts;
            CollectDailyItems(def.bmKey, keys, counts);
            // Without items no mail is sent, and the day is not used up either.
            if (keys.empty()) continue;
            account->AddLocalRewardMail(Concat("mpass_", def.bmKey, "_", today), MailTitle(def.bmKey), keys, counts);
            // The mail may have called back into here; look the entry up again.
            entry = FindEntry(def.bmKey);
            entry->last = today;
            entry->left -= 1;
            mailed = true;
            ShowDailyGrantedToast(def.bmKey);
        }
        // One save covers all the passes mailed in this call.
        if (mailed) Save();
    } catch (const std::exception& error) {
        Debug::LogWarning("[MPass] GrantDailyIfDue: {0}", error.what());
    }
}

void MonthlyPassManager::ShowDailyGrantedToast(int bmKey) {
    try {
        if (!UiManager::Instance || !UISystem::Instance) return;
        const Tables::BM* product = Tables::BM::Get(bmKey);
        const std::string name = product ? UiManager::GetText(product->BM_Name_Text) : std::to_string(bmKey);
        UISystem::Instance->SetMsg(Utility::FmtSafe(UiManager::GetText(GRANTED_TEXT_KEY), name));
    } catch (const std::exception& error) {
        Debug::LogWarning("[MPass] toast {0}: {1}", bmKey, error.what());
    }
}

void MonthlyPassManager::RefreshCache() {
    State& s = S();
    const int frame = Time::FrameCount();
    if (frame == s.cacheFrame) return;
    // Noted before the work, so that a failure, which switches both flags off, is not tried again
    // for each further question in the same frame.
    s.cacheFrame = frame;
    try {
        const std::string today = Today();
        s.buffOn = vorlane::RemainingDays(Find(BUFF_BM), today) > 0;
        s.goblinOn = vorlane::RemainingDays(Find(GOBLIN_BM), today) > 0;
    } catch (const std::exception&) {
        s.buffOn = false;
        s.goblinOn = false;
    }
}

double MonthlyPassManager::Percent(BUFF_STAT stat, Ref<ObjectControl> target) {
    // The null test also keeps a missing target from matching an Instance that is itself null
    // below.
    if (!target || !Raises(stat)) return 0;
    RefreshCache();
    if (!S().buffOn) return 0;

    const bool isHero = target == PlayerControl::Instance;
    switch (stat) {
        case BUFF_STAT::ATTACK: return isHero ? BUFF_ATTACK : 0;
        case BUFF_STAT::GET_PURIFICATION_STONE: return isHero ? BUFF_STONE : 0;
        default:
            // The remaining raised stats reach the mercenary and the pet as well; attack and
            // stones are for the hero alone.
            return isHero || target == MercenaryControl::Instance || target == PetControl::Instance ? BUFF_GOLD : 0;
    }
}

float MonthlyPassManager::GoblinTimerMul() {
    return GOBLIN_EFFECT_DISABLED ? 1.0F : GOBLIN_TIMER_MUL;
}

bool MonthlyPassManager::Save() {
    State& s = Loaded();
    FileData data;
    for (const Entry& entry : s.entries)
        data.list.emplace_back(StoredEntry{entry.bm, entry.exp, entry.left, entry.last});
    const std::string text = ToJsonText(data);
    s.triedText = text;

    LocalDataManager::WriteTextAtomic(FilePath(), text);
    // The file is read back, and only an exact match counts as saved. A missing or unreadable file
    // compares as different and sets saveFailed.
    const std::optional<std::string> written = Files::Exists(FilePath()) ? Files::Read(FilePath()) : std::nullopt;
    s.saveFailed = written != text;
    if (s.saveFailed) return false;
    // Reached only after a confirmed write, so a failed save does not mark the local data as
    // changed for the cloud.
    CloudSyncManager::MarkLocalDirty();
    s.cacheFrame = -1;
    return true;
}

void MonthlyPassManager::ReloadFromDisk() {
    State& s = S();
    s.entries.clear();
    // Must be set before the loop below: FindEntry goes through Loaded(), which would otherwise
    // call this method again without end.
    s.loaded = true;
    s.saveFailed = false;
    s.generation = LocalDataManager::SaveFilesGeneration();
    s.cacheFrame = -1;

    const auto copy = FirstReadableCopy();
    s.loadedText = copy ? copy->first : "";
    s.triedText.clear();
    if (!copy) return;
    for (const std::optional<StoredEntry>& stored : copy->second.list) {
        // Entries for keys that are not passes are dropped here, and so they are also gone from
        // the file after the next save.
        if (!stored || !IsPass(stored->bm)) continue;
        Entry entry{.bm = stored->bm,
                    .exp = stored->exp.value_or(""),
                    .left = std::max(0, stored->left),
                    .last = stored->last.value_or("")};
        // When a key appears twice, the later values win but keep the earlier one's place, so that
        // each pass has a single entry.
        if (Entry* earlier = FindEntry(entry.bm)) {
            *earlier = std::move(entry);
        } else {
            s.entries.push_back(std::move(entry));
        }
    }
}

}  // namespace vorlane
