// The home page: the own guild's name, level, members, master, notice and buff, and leaving it.
#include <cmath>

#include "base/Format.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"

namespace vorlane {

void UIGuild::RedrawHome() {
    const GuildManager* gm = GM();
    if (!gm->Info) return;
    const GuildManager::GuildInfo& info = *gm->Info;
    Set(guildNameTxt, StripChatMarkup(info.name));
    Set(guildLvTxt, Format(T("UI_Guild_Lv", "Lv. {0}", "Lv. {0}"), info.lv));
    Set(membersTxt, Format(T("UI_Guild_MembersOf", "멤버 {0}/{1}", "Members {0}/{1}"), info.memberCount,
                           gm->MaxMembersAt(info.lv)));
    Set(masterTxt, Format(T("UI_Guild_MasterOf", "마스터: {0}", "Master: {0}"), StripChatMarkup(info.masterNick)));
    const std::string notice = StripChatMarkup(info.notice);
    Set(noticeTxt, notice.empty() ? T("UI_Guild_NoNotice", "공지가 없습니다", "No notice yet") : notice);
    const double percent = std::round(GuildManager::AtkRate() * 1000) / 10;
    Set(buffTxt, Format(T("UI_Guild_BuffOf", "길드 버프: 공격력 +{0}%", "Guild buff: ATK +{0}%"), percent));
    Set(coinTxt, Format(T("UI_Guild_CoinOf", "길드 코인: {0:N0}", "Guild coins: {0:N0}"), gm->Coin));
    Set(contribTxt,
        Format(T("UI_Guild_ContribOf", "이번 주 기여도: {0:N0}", "Contribution this week: {0:N0}"), gm->WeekContrib));
}

void UIGuild::AskLeave() {
    const GuildManager* gm = GM();
    const bool last = gm->Info && gm->Info->memberCount <= 1;
    if (gm->IsMaster() && !last) {
        GuildManager::Toast(GuildManager::ResultText("master_must_transfer"));
        return;
    }
    const Ref<UIGuild> self(this);
    Ask(last ? T("UI_Guild_AskDisband", "마지막 길드원입니다. 탈퇴하면 길드가 해산됩니다.\n계속할까요?",
                 "You are the last member. Leaving will disband the guild.\nContinue?")
             : T("UI_Guild_AskLeave", "길드를 탈퇴할까요?\n탈퇴 후 24시간 동안 가입할 수 없습니다.",
                 "Leave the guild?\nYou cannot join another guild for 24 hours."),
        [self] {
            GM()->Leave([self](const std::string& word) {
                GuildManager::Toast(word == "ok" ? T("UiMsg_Guild_034", "길드를 탈퇴했습니다", "You left the guild")
                                                 : GuildManager::ResultText(word));
                if (IsShown()) self->ShowTab(0);
            });
        });
}

}  // namespace vorlane
