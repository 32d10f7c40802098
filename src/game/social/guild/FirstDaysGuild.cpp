// The second to seventh days' guild recommendation: once, when guilds open to a player without one, up to three
// guilds that he can join at once, with a tap to join the best of them and one to look at all.
#include <algorithm>
#include <memory>

#include "base/Format.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "game/app/server/ServerContext.h"
#include "game/content/events/FirstDays.h"
#include "game/content/events/firstdays/UIFirstDaysPopup.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/popups/UISystem.h"
#include "platform/cloud/Cloud.h"

namespace vorlane {
namespace {

// The query cannot apply the joining rules, which Recommend checks afterwards, so far more guilds
// are fetched than the three shown.
constexpr int kRecoQuery = 90;
constexpr size_t kRecoShown = 3;
constexpr double kQueryWaitSeconds = 15;
constexpr double kQuietWaitSeconds = 60;
constexpr float kQuietPollSeconds = 1;

// Ends an attempt, and every path through CoRecommend must reach it, or _guildBusy would block
// later ones. With true the prompt is saved as done; with false only the busy flag is cleared, so
// a later call may try again.
void Finish(bool prompted) {
    if (prompted) {
        FirstDays::D().guildPrompted = true;
        FirstDays::Save();
    }
    FirstDays::_guildBusy = false;
}

// Any word but "ok" shows its message and opens the guild window, where the player can pick
// another guild.
void AfterJoin(const std::string& word) {
    if (word == "ok") {
        GuildManager::Toast(UiText::Get("UiMsg_Guild_038", "길드에 가입했습니다!", "Joined the guild!"));
        return;
    }
    GuildManager::Toast(GuildManager::ResultText(word));
    UIGuild::OpenGuild();
}

}  // namespace

std::string FirstDays::GuildsCol() {
    return ServerContext::Fs("guilds");
}

// Keeps the guilds that can be joined without approval, have a free place and accept the player's
// level, then puts the fullest first. A guild with 28 of 30 members at level 3 comes before one
// with 20 of 30 at level 5; level decides only between equal counts.
std::vector<FirstDays::Reco> FirstDays::Recommend(const Json& docs, int playerLevel) {
    std::vector<Reco> found;
    const GuildManager* gm = GuildManager::Exists() ? GuildManager::Instance().Get() : nullptr;
    for (const Json& doc : docs.Items()) {
        // A document may carry its values under "fields" or directly at its top level.
        const Json& d = doc["fields"].IsObject() ? doc["fields"] : doc;
        const auto lv = static_cast<int>(std::clamp<std::int64_t>(GuildManager::ToLong(d["lv"], 1), 1, 1'000'000));
        const auto count = static_cast<int>(GuildManager::ToLong(d["memberCount"], 0));
        // Without a GuildManager the cap is 0, and as count is at least 1 past the first test,
        // every guild is then skipped.
        const int cap = gm ? gm->MaxMembersAt(lv) : 0;
        if (count < 1 || GuildManager::Str(d, "joinType") == "approve" || cap <= count ||
            playerLevel < GuildManager::ToLong(d["minLevel"], 0))
            continue;
        found.push_back(
            {.gid = doc["id"].AsText(""), .name = GuildManager::Str(d, "name"), .lv = lv, .cnt = count, .max = cap});
    }
    // The stable sort leaves full ties in the order of the documents, which is newest first for
    // CoRecommend's query.
    std::ranges::stable_sort(found, [](const Reco& a, const Reco& b) {
        if (a.cnt != b.cnt) return a.cnt > b.cnt;
        return a.lv > b.lv;
    });
    return found;
}

// Checks the cheap conditions, then refreshes the guild state through Touch and starts CoRecommend
// on the host. The early returns change nothing, so the call can be repeated until the day, stage
// and screen conditions fit.
void FirstDays::TryGuildRecommend(Ref<Component> host) {
    try {
        if (_guildBusy || !host) return;
        const Data& data = D();
        const int day = DayIndex();
        if (data.guildPrompted || day < 2 || day > ACTIVE_LAST_DAY) return;
        if (!GuildManager::Exists() || !GuildManager::Instance()->ConfigLoaded || !GuildManager::Open()) return;
        if (Busy() || (data.introDay <= 1 && Active())) return;
        const AccountManager* account = AccountManager::Existing().Get();
        if (!account || account->BestStage() < GuildManager::Instance()->JoinMinStage) return;
        // Set before Touch, so that a second call cannot start another attempt while the answer is
        // pending.
        _guildBusy = true;
        GuildManager::Instance()->Touch(
            [host] {
                // The host can be gone when the answer comes; no routine will then run to clear
                // the flag, so it is cleared here.
                if (!host) {
                    _guildBusy = false;
                    return;
                }
                host->Start(CoRecommend());
            },
            true, true);
    } catch (const std::exception&) {
        _guildBusy = false;
    }
}

Routine FirstDays::CoRecommend() {
    // A player already in a guild needs no recommendation, so it is marked as done.
    if (!GuildManager::Exists() || GuildManager::InGuild()) {
        Finish(true);
        co_return;
    }
    // Shared with the callback, which may still write its answer after the wait has run out and
    // this routine has ended.
    auto answer = std::make_shared<std::optional<CloudResult>>();
    Cloud::Documents().Find(
        {.collection = GuildsCol(), .orderBy = "createdAt", .descending = true, .limit = kRecoQuery},
        [answer](const CloudResult& result) { *answer = result; });
    const double until = Time::RealSinceStart() + kQueryWaitSeconds;
    while (!answer->has_value() && Time::RealSinceStart() < until) co_await NextFrame();

    std::vector<Reco> recos;
    if (answer->has_value() && (*answer)->Ok()) {
        const AccountManager* account = AccountManager::Existing().Get();
        recos = Recommend((*answer)->value, account ? account->GetPlayerLevel() : 0);
    }

    // Holds the popup back while something else occupies the player, looking again each second for
    // up to a minute.
    const double quietUntil = Time::RealSinceStart() + kQuietWaitSeconds;
    while (Busy() && Time::RealSinceStart() < quietUntil) co_await RealSeconds(kQuietPollSeconds);
    // Still busy, or joined a guild during the waits: nothing is shown or saved. For a member, a
    // later attempt ends at the check at the top, which does mark it.
    if (Busy() || GuildManager::InGuild()) {
        Finish(false);
        co_return;
    }
    // Saved before the popup opens, so closing it in any way does not bring it back.
    Finish(true);
    ShowRecommendation(recos);
}

// Tries the dedicated popup first and falls back to a plain choice popup with the same actions.
// The list must come sorted, as its first entry is both the starred line and the guild that the
// join button targets.
void FirstDays::ShowRecommendation(const std::vector<Reco>& recos) {
    const size_t shown = std::min(kRecoShown, recos.size());
    std::vector<std::array<std::string, 4>> rows;
    for (size_t i = 0; i < shown; ++i) {
        const Reco& r = recos[i];
        rows.push_back({r.name, std::to_string(r.lv), std::to_string(r.cnt), std::to_string(r.max)});
    }
    std::function<void()> join;
    if (shown > 0) {
        // The gid is copied because the tap comes after the caller's list is gone.
        join = [gid = recos.front().gid] {
            if (GuildManager::Exists()) GuildManager::Instance()->Join(gid, AfterJoin);
        };
    }
    const std::function<void()> browse = [] { UIGuild::OpenGuild(); };
    if (UIFirstDaysPopup::ShowGuild(rows, join, browse)) return;
    if (!UISystem::Instance) return;

    std::string text =
        UiText::Get("UI_FD_GuildDesc", "함께 성장할 길드를 추천해요.\n길드원과 출석·보스·상점 보상을 함께 받아요.",
                    "Here are guilds to grow with.\nEarn check-in, boss and shop rewards together.");
    for (size_t i = 0; i < shown; ++i) {
        const Reco& r = recos[i];
        // The name loses its own markup, since the line goes into a text that uses colour tags
        // itself.
        const std::string line = StripChatMarkup(r.name) + "  Lv." + std::to_string(r.lv) + " · " +
                                 std::to_string(r.cnt) + "/" + std::to_string(r.max);
        text += "\n" + (i == 0 ? "[FFD27A]★ " + line + "[-]" : "· " + line);
    }
    if (shown == 0)
        text += "\n" + UiText::Get("UI_FD_GuildNone",
                                   "지금 바로 가입할 수 있는 길드가 없어요. 둘러보거나 직접 만들어 보세요!",
                                   "No open guilds right now. Browse or create your own!");
    const std::string title = UiText::Get("UI_FD_GuildTitle", "길드가 열렸어요!", "Guilds are now open!");
    const std::string browseText = UiText::Get("UI_FD_GuildBrowse", "길드 둘러보기", "Browse Guilds");
    // With nothing to join, browsing takes the first button and the second one, without an action,
    // just closes.
    if (shown > 0) {
        UISystem::Instance->OpenChoicePopup(
            title, text, join, browse, UiText::Get("UI_FD_GuildJoinTop", "★ 바로 가입", "Join ★ Guild"), browseText);
    } else {
        UISystem::Instance->OpenChoicePopup(title, text, browse, nullptr, browseText,
                                            UiText::Get("UI_FD_Close", "닫기", "Close"));
    }
}

}  // namespace vorlane
