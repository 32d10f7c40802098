/*
 * Decides which game contents are open to the player and announces those that have just opened.
 * IsOpen weighs guide progress, best stage and account age, with extra rules for the guild, and
 * answers "open" when data is missing or something throws. Tick compares these answers with the
 * ones kept in _last and shows a banner for each change from closed to open. CheckOrToast gives
 * the same answer for a tap and shows the lock text when the content is closed.
 */
#include "game/content/missions/ContentUnlocks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <vector>

#include "base/Format.h"
#include "base/RunState.h"
#include "game/app/title/TitleManager.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/missions/UIOpenContent.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/util/Debug.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildMenuEntry.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

constexpr double kMsPerSecond = 1000.0;

// The whole text must be a number: "12.5" passes, while "12.5s" and an empty text fail.
bool ParseSeconds(const std::string& text, double& seconds) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seconds);
    return error == std::errc() && stop == end;
}

}  // namespace

// A negative _firstRun means it has not been read yet. A stored value that is missing, unreadable
// or not above zero is replaced by the device's current time and saved, so later runs read the
// same moment.
double ContentUnlocks::FirstRunSec() {
    if (_firstRun >= 0) return _firstRun;
    try {
        double stored = 0;
        if (!ParseSeconds(Preferences::GetString(FIRST_RUN_KEY), stored) || stored <= 0) {
            stored = static_cast<double>(ServerClock::DeviceUtcMs()) / kMsPerSecond;
            // Shortest text that reads back to the same number.
            char text[32];
            const auto [stop, error] = std::to_chars(std::begin(text), std::end(text), stored);
            if (error != std::errc()) throw std::runtime_error("first run time");
            Preferences::SetString(FIRST_RUN_KEY, std::string_view(text, stop));
            Preferences::Flush();
        }
        _firstRun = stored;
    } catch (const std::exception& error) {
        Debug::LogException(error);
        // Zero is kept for the rest of the run and makes IsLegacyAccount true, so a storage
        // failure opens contents instead of locking them.
        _firstRun = 0;
    }
    return _firstRun;
}

// Returns 0 for an unknown creation time, which callers must test before comparing.
double ContentUnlocks::CreatedSec() {
    const CloudUser* user = Cloud::Auth().CurrentUser();
    if (!user || user->createdAtMs <= 0) return 0;
    return static_cast<double>(user->createdAtMs) / kMsPerSecond;
}

bool ContentUnlocks::IsLegacyAccount() {
    const double created = CreatedSec();
    const double firstRun = FirstRunSec();
    if (created <= 0 || firstRun <= 0) return true;
    // The margin allows for two times from different sources. With a first run at second 10,000
    // and a margin M, an account created at 10,000 - M is not legacy, but one created a second
    // earlier is.
    return created < firstRun - LEGACY_MARGIN_SEC;
}

int ContentUnlocks::CurrentGuideKey(const AccountManager* account) {
    return account ? UIGuideMisstion::CurrentGuideKey() : 0;
}

bool ContentUnlocks::GuildOpenByItsOwnRules(const AccountManager& account) {
    if (account.BestStage() > GUILD_STAGE - 1) return true;
    const double created = CreatedSec();
    const double now = static_cast<double>(ServerClock::UtcNowMs()) / kMsPerSecond;
    // The age rule is skipped when the creation time is unknown; otherwise 0 would make every
    // account look old enough.
    if (created > 0 && now >= created + GUILD_AGE_SEC) return true;
    return GuildManager::InGuild();
}

const Tables::Manager* ContentUnlocks::RowOf(std::string_view key) {
    // Asked every frame by the HUD's entries. A row that is missing is looked for again, as a row may be added to a
    // set.
    struct Found {
        const void* rows = nullptr;
        const Tables::Manager* row = nullptr;
    };
    static std::array<Found, ALL.size()> found;
    [[maybe_unused]] static const bool kFoundKept = RunState::Keep(found);
    const auto content = std::ranges::find(ALL, key);
    if (content == ALL.end()) return Tables::Manager::Get(key);
    const void* rows = &Tables::Manager::data();
    Found& kept = found[static_cast<std::size_t>(content - ALL.begin())];
    // A slot is good only for the table data it was read from. If the data moves to another
    // address the row is looked up again, so no pointer into the old set is used. Slots share
    // their index with ALL; keys outside ALL go straight to the table.
    if (kept.rows != rows || !kept.row) kept = {.rows = rows, .row = Tables::Manager::Get(key)};
    return kept.row;
}

bool ContentUnlocks::IsOpen(std::string_view key) {
    if (TitleManager::isTest) return true;
    try {
        const Tables::Manager* row = RowOf(key);
        const Ref<AccountManager> account = AccountManager::Existing();
        if (!row || !account) return true;
        // The comparison is strict: a row needing quest 12 is still closed at guide key 12 and
        // opens at 13.
        if (account->isFinishGuideMission || row->NeedGuideQuest < CurrentGuideKey(&*account)) return true;
        // NeedStage 0 means there is no stage rule. Without the first test, any best stage would
        // satisfy it.
        if (row->NeedStage > 0 && account->BestStage() >= row->NeedStage) return true;
        if (IsLegacyAccount()) return true;
        if (key != GUILD) return false;
        return GuildOpenByItsOwnRules(*account);
    } catch (const std::exception& error) {
        Debug::LogException(error);
        return true;
    }
}

bool ContentUnlocks::CheckOrToast(std::string_view key) {
    const bool open = IsOpen(key);
    if (open) return true;
    try {
        // From here on a failure costs only the message; the answer stays false.
        const Tables::Manager* row = Tables::Manager::Get(key);
        if (row && UISystem::Instance) UISystem::Instance->SetMsg(UiManager::GetText(row->LockText));
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
    return false;
}

// Errors stop here and do not reach the caller. If AnnounceOpened throws, the boss tabs are
// skipped for that tick.
void ContentUnlocks::Tick() {
    try {
        AnnounceOpened();
        if (LockContentManager::Instance) LockContentManager::Instance->AnnounceBossTabs();
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
}

void ContentUnlocks::AnnounceOpened() {
    {
        const Ref<AccountManager> account = AccountManager::Existing();
        if (!account) return;
        // Without guide quests, and with the guide unfinished, nothing is recorded in _last, so
        // such a state can't pass for "closed" and set off announcements later.
        if (account->GuideQuestList.empty() && !account->isFinishGuideMission) return;

        std::vector<std::string> opened;
        for (const std::string_view key : ALL) {
            const bool open = IsOpen(key);
            const auto last = _last.find(std::string(key));
            // Only a recorded false followed by true counts. A content first seen open is just
            // recorded, so the first pass announces nothing.
            if (open && last != _last.end() && !last->second) opened.emplace_back(key);
            // Updated before any of the returns below, so one opening is handled once, whether or
            // not the banner is shown.
            _last.insert_or_assign(std::string(key), open);
        }
        if (opened.empty()) return;

        const bool guildOpened = std::ranges::find(opened, GUILD) != opened.end();
        const bool guildOffered = GuildManager::Exists() && GuildManager::Open();
        if (guildOpened && GuildManager::Exists()) {
            GuildMenuEntry::SetVisible(guildOffered);
            if (guildOffered) GuildManager::Instance()->Touch({}, true);
        }
        // Runs after the guild menu is updated. Contents that opened by rule but are not offered
        // at present are left out of the banner.
        std::erase_if(opened, [guildOffered](const std::string& key) {
            return (key == GUILD && !guildOffered) || (key == CRYSTAL && !CrystalManager::CrystalEnabled);
        });
        const Ref<UIOpenContent> banner = UIOpenContent::Instance;
        if (opened.empty() || !banner) return;
        banner->SetContentIconData(opened);
        banner->PopupOpen();
    }
}

}  // namespace vorlane
