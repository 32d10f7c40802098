/*
 * Keeps a seen mark for the guild guide and builds the guide's title and body. The mark lives in
 * the device's preferences under a key that ends in the user id, so two accounts on one device
 * each have their own. The body joins a general part, filled from the tuning of the manager passed
 * in, with a footer that depends on whether the player is in a guild. Nothing is cached, so the
 * text shows the numbers in force when it is built.
 */
#include "game/social/guild/GuildIntro.h"

#include <algorithm>

#include "game/app/title/AuthHelper.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

constexpr const char* kSeenPrefix = "Guild_IntroSeen_";

// Empty while no user id is known; otherwise a mark would land under the bare prefix and be shared
// by whoever has no id.
std::string SeenKey() {
    const std::string uid = AuthHelper::CurrentUserId();
    return uid.empty() ? std::string() : kSeenPrefix + uid;
}

}  // namespace

bool GuildIntro::ShouldShow() {
    const std::string key = SeenKey();
    return !key.empty() && Preferences::GetInt(key) != 1;
}

// The mark is set before the caller shows anything, so a second call for the same user returns
// false even if the guide was closed at once.
bool GuildIntro::ConsumeFirst() {
    if (!ShouldShow()) return false;
    Preferences::SetInt(SeenKey(), 1);
    Preferences::Flush();
    return true;
}

std::string GuildIntro::Title() {
    return UiText::Get("UI_Guild_IntroTitle", "길드에서 할 수 있는 것", "What Guilds Offer");
}

std::string GuildIntro::Body(const GuildManager& gm) {
    // An attack limit below 1 means there is none, so the guild's top level stands in: limits of
    // 20 and 50 give 20, while 0 and 50 give 50.
    const int cap = gm.BuffAtkMaxLv >= 1 ? gm.BuffAtkMaxLv : gm.MaxLevel;
    std::string body = Utility::FmtSafe(
        UiText::Get(
            "UI_Guild_IntroBody",
            "[FFD27A]■ 길드 버프[-]  길드 레벨에 따라 [7CFF8A]공격력 · 골드 획득 · 정화석 획득 · 경험치[-]가 "
            "올라갑니다\n    "
            "레벨당 +{0}% · 공격력·경험치는 Lv.{1}(+{2}%)까지\n    적용 중이면 체력 바 위에 길드 아이콘이 "
            "표시됩니다\n[FFD27A]■ "
            "출석 · 기부[-]  매일 출석하고 골드·정화석·다이아를 기부해 길드 코인과 길드 경험치를 모읍니다\n[FFD27A]■ "
            "길드 보스[-]  "
            "길드원과 함께 보스를 공략하고 매주 순위 보상을 우편으로 받습니다\n[FFD27A]■ 길드 상점[-]  길드 코인으로 "
            "아이템을 "
            "구매합니다\n[FFD27A]■ 길드 채팅[-]  길드원끼리 대화합니다",
            "[FFD27A]■ Guild Buff[-]  Raises [7CFF8A]ATK · Gold · Purified Stone · EXP[-] based on guild level\n    "
            "+{0}% "
            "per level · ATK and EXP up to Lv.{1} (+{2}%)\n    A guild icon appears above your HP bar while it "
            "applies\n"
            "[FFD27A]■ Check-in · Donation[-]  Check in daily and donate Gold, Purified Stone or Diamonds to earn "
            "guild "
            "coins and guild EXP\n[FFD27A]■ Guild Boss[-]  Take on the boss with your guild and get weekly rank "
            "rewards "
            "by mail\n[FFD27A]■ Guild Shop[-]  Buy items with guild coins\n[FFD27A]■ Guild Chat[-]  Talk with your "
            "guild members"),
        UIGuild::PercentText(gm.BuffPerLv), cap, UIGuild::PercentText(gm.RateForLv(cap, true)));
    body += "\n\n";
    if (GuildManager::InGuild()) {
        // {1} appears twice because gold and purified stone share BuffRate, while attack and
        // experience have level limits of their own.
        body += Utility::FmtSafe(
            UiText::Get(
                "UI_Guild_IntroFootMember",
                "지금 적용 중인 길드 버프: 공격력 +{0}% · 골드 +{1}% · 정화석 +{1}% · 경험치 +{2}%\n자세한 내용은 "
                "[도움말]에서 볼 수 있습니다.",
                "Guild buff now: ATK +{0}% · Gold +{1}% · Purified Stone +{1}% · EXP +{2}%\nSee [Help] for details."),
            UIGuild::PercentText(GuildManager::AtkRate()), UIGuild::PercentText(GuildManager::BuffRate()),
            UIGuild::PercentText(GuildManager::ExpRate()));
    } else {
        body += UiText::Get("UI_Guild_IntroFootJoin",
                            "[길드 찾기] 탭에서 가입하거나 [길드 만들기] 탭에서 새 길드를 만들어 보세요.",
                            "Join a guild in the [Find Guild] tab or start one in the [Create Guild] tab.");
    }
    return body;
}

}  // namespace vorlane
