// The guild boss page: the week's boss, the player's tries and damage, the rules and rewards, this week's ranking of
// guilds, and the challenge and sweep that go through the guild client.
#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/app/server/ServerContext.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/rift/CrystalManager.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildEmblem.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/popups/UISystem.h"
#include "platform/cloud/Cloud.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"

namespace vorlane {
namespace {

// A tier whose upper rank reaches this value is shown as open-ended, "#4+" instead of a range with
// a huge end.
constexpr std::int64_t kRestOfRanks = 100'000'000;
// The "below #50" wording in BossRankText states this same number, so the two have to change
// together.
constexpr int kRankRead = 50;
// The boss page's text lists this many guilds; the full list page shows the whole ranking that was
// read.
constexpr size_t kRankTextLines = 10;

std::string Highlight(bool mine, const std::string& text) {
    return mine ? "[FFD27A]" + text + "[-]" : text;
}

}  // namespace

// Each tier holds its last rank and its diamonds, and its first rank is the previous tier's last
// plus one, so the tiers must be in ascending order. With {1, 1000}, {3, 500}, {100,000,000, 100}
// and mul 1.5, the English lines are "#1 : 1,500", "#2-3 : 750" and "#4+ (participating) : 150".
std::string UIGuild::BossRewardLines(const std::vector<std::array<std::int64_t, 2>>& tiers, double mul) {
    std::string lines;
    std::int64_t prev = 0;
    for (const auto& [to, dia] : tiers) {
        const std::int64_t from = prev + 1;
        // The open-ended case is tested first, then the single rank, and a range is what remains.
        const std::string label =
            to >= kRestOfRanks ? Format(T("UI_Guild_RankRest", "{0}위~ (참여 길드)", "#{0}+ (participating)"), from)
            : to == from       ? Format(T("UI_Guild_RankOne", "{0}위", "#{0}"), to)
                               : Format(T("UI_Guild_RankRange", "{0}~{1}위", "#{0}-{1}"), from, to);
        // The scaled amount is cut to a whole number, not rounded: 333 × 1.5 = 499.5 shows as 499.
        lines += label + " : " + Format("{0:N0}", TruncToInt64(mul * static_cast<double>(dia))) + "\n";
        prev = to;
    }
    return TrimEnd(lines);
}

// The first tier whose last rank reaches the given rank decides, which again needs ascending
// tiers. With the tiers {1, 1000} and {3, 500} and mul 1.5, rank 2 passes over the first and gets
// 750, while rank 4 is past the end and gets 0. The amount is cut the same way as in
// BossRewardLines, so the list and the reward text agree.
std::int64_t UIGuild::RankReward(const std::vector<std::array<std::int64_t, 2>>& tiers, double mul, int rank) {
    for (const auto& [to, dia] : tiers)
        if (to >= rank) return TruncToInt64(mul * static_cast<double>(dia));
    return 0;
}

// The page is drawn from the fields the guild client holds now, without a request, so it can be
// called after any change or failure to bring texts and buttons back in line.
void UIGuild::RedrawBoss() {
    const GuildManager* gm = GM();
    const bool closed = GuildManager::BossClosedNow();
    Set(bossStageTxt, Format(T("UiMsg_Guild_044", "{0}단계", "Stage {0}"), gm->BossStage));
    // The maximum is checked because the branch divides by it. Before the week's first challenge
    // there is no boss to show, so the other branch explains that and fills the bar.
    if (gm->BossThisWeek && gm->BossHpMax > 0) {
        Set(bossHpTxt,
            Format("{0} / {1} ({2})", CrystalManager::FormatNum(gm->BossHp), CrystalManager::FormatNum(gm->BossHpMax),
                   Utility::PercentText(static_cast<double>(gm->BossHp * 100 / gm->BossHpMax), "#,0.0")));
        bossHpFill->SetValueQuietly(static_cast<float>(gm->BossHp / gm->BossHpMax));
    } else {
        Set(bossHpTxt, T("UI_Guild_BossNotStarted", "이번 주 첫 도전으로 보스가 등장합니다",
                         "The boss appears with this week's first challenge"));
        bossHpFill->SetValueQuietly(1);
    }
    Set(bossInfoTxt,
        Format(T("UI_Guild_BossInfo", "남은 도전 {0}/{1}회 · 1회 {2}초\n내 주간 데미지 {3}\n길드 누적 {4} · 격파 {5}회",
                 "Tries left {0}/{1} · {2}s each\nMy weekly damage {3}\nGuild total {4} · Kills {5}"),
               gm->BossLeft, gm->BossEntryPerDay, gm->BossBattleSec, CrystalManager::FormatNum(gm->MyBossWeekDmg),
               CrystalManager::FormatNum(gm->BossGuildDmg), gm->BossKills));
    // The boss in progress is not yet cleared, so stage 4 reads as cleared 3, now stage 4. Without
    // a boss this week the line says cleared 0, now stage 1, whatever BossStage holds.
    std::string rule = Format(
        T("UI_Guild_BossRule",
          "격파 {0}단계 · 도전 중 {1}단계 · 순위 = 격파 단계 → 누적 데미지\n참여 보상 = 이번 주 1회 이상 도전한 길드원 "
          "(일 "
          "22:00 지급)",
          "Cleared {0} · Now stage {1} · Rank = stages cleared, then total damage\nParticipation reward = members "
          "with 1+ challenge this week (paid Sun 22:00)"),
        gm->BossThisWeek ? std::max(0, gm->BossStage - 1) : 0, gm->BossThisWeek ? gm->BossStage : 1);
    // Without a rank from last week the line is left out, so no "#0" appears.
    if (gm->LastBossRank > 0)
        rule += "\n" + Format(T("UI_Guild_LastBoss", "지난 주 {0}위 / {1}길드 · {2}단계 격파",
                                "Last week #{0} of {1} · {2} stages cleared"),
                              gm->LastBossRank, gm->LastBossTotal, gm->LastBossStage);
    Set(bossRuleTxt, rule);
    Set(bossRewardTitleTxt,
        T("UI_Guild_BossRewardTitle", "주간 보상 (일 22:00 정산)", "Weekly rewards (settled Sun 22:00)"));
    Set(bossRewardTxt, BossRewardLines(gm->BossRankRewards, gm->BossRewardMul));
    Set(bossCoinRuleTxt, Format(T("UI_Guild_BossCoinRule2", "참여자 = 도달 단계 × {0}", "Participants = stage × {0}"),
                                gm->BossCoinPerStage));
    FlowBossInfo();
    // During the settlement both buttons are grey and carry the same word. The return keeps the
    // usual labels and states below from overwriting them.
    if (closed) {
        const std::string settling = T("UI_Guild_BossClosed", "정산 중", "Settling");
        Set(bossEnterTxt, settling);
        Set(bossSweepTxt, settling);
        Gray(bossEnterBtn, true);
        Gray(bossSweepBtn, true);
        return;
    }
    Set(bossEnterTxt,
        Format(T("UI_Guild_BossEnter", "도전 ({0}/{1})", "Challenge ({0}/{1})"), gm->BossLeft, gm->BossEntryPerDay));
    // A challenge needs a try left and the boss switched on; unlike the sweep it needs no earlier
    // damage.
    Gray(bossEnterBtn, gm->BossLeft < 1 || !gm->BossEnabled);
    Set(bossSweepTxt, gm->BossLastDmg <= 0
                          ? T("UI_Guild_BossSweepNeedPlay", "소탕 (첫 도전 후)", "Sweep (after 1st try)")
                          : Format(T("UI_Guild_BossSweep", "소탕 ({0}회)", "Sweep ({0})"), gm->BossLeft));
    // These are the same three conditions that BossSweepNow tests before sending, so a change to
    // one belongs in the other as well.
    Gray(bossSweepBtn, !(gm->BossEnabled && gm->BossLeft > 0 && gm->BossLastDmg > 0));
}

// Guilds that did not damage the boss in the given week are dropped, and the rest are put in
// ranking order. A caller reads a guild's rank as its index plus one.
std::vector<Json> UIGuild::RankGuilds(const Json& docs, std::int64_t week) {
    std::vector<Json> ranked;
    for (const Json& doc : docs.Items()) {
        // A document without a fields object becomes an empty one; its week then falls back to -1
        // and its damage to 0, so the next test drops it.
        Json g = doc["fields"].IsObject() ? doc["fields"] : Json::Object();
        if (GuildManager::ToLong(g["bossWeek"], -1) != week || GuildManager::ToDouble(g["bossDmg"], 0) <= 0) continue;
        // The document id sits outside the fields, so it is copied in under "_id". BossRankText
        // and DrawBossRankList find the player's own guild by it.
        g.Set("_id", doc["id"].AsText(""));
        ranked.push_back(std::move(g));
    }
    // The stage comes before the damage: stage 5 with 10 damage ranks above stage 4 with 1,000.
    // Full ties keep the order in which the documents arrived.
    std::ranges::stable_sort(ranked, [](const Json& a, const Json& b) {
        const std::int64_t sa = GuildManager::ToLong(a["bossStage"], 1), sb = GuildManager::ToLong(b["bossStage"], 1);
        if (sa != sb) return sa > sb;
        return GuildManager::ToDouble(a["bossDmg"], 0) > GuildManager::ToDouble(b["bossDmg"], 0);
    });
    return ranked;
}

// The text is the title, the top lines and, where needed, a closing line on the player's own
// guild. An empty gid matches no guild.
std::string UIGuild::BossRankText(const std::vector<Json>& ranked, const std::string& gid) {
    std::string text = T("UI_Guild_BossRankTitle", "이번 주 길드 순위", "This week's guild ranking") + "\n";
    if (ranked.empty())
        return text + T("UI_Guild_BossRankEmpty", "아직 도전한 길드가 없습니다", "No guild has challenged yet");
    int mine = 0;
    for (size_t i = 0; i < ranked.size(); ++i) {
        const Json& g = ranked[i];
        const bool own = !gid.empty() && GuildManager::Str(g, "_id") == gid;
        if (own) mine = static_cast<int>(i) + 1;
        // The loop goes on past the tenth guild without printing, because the own guild may still
        // follow. At index 13 it gives mine = 14 and the closing line "My guild: #14".
        if (i >= kRankTextLines) continue;
        text +=
            Highlight(
                own,
                Format("{0}. {1}  {2} · {3}", static_cast<int>(i) + 1, StripChatMarkup(GuildManager::Str(g, "name")),
                       Format(T("UiMsg_Guild_044", "{0}단계", "Stage {0}"), GuildManager::ToLong(g["bossStage"], 1)),
                       CrystalManager::FormatNum(GuildManager::ToDouble(g["bossDmg"], 0)))) +
            "\n";
    }
    // Zero means the guild was not in the list, either for want of damage this week or because it
    // lies beyond the guilds read. A guild within the printed lines is already highlighted there
    // and gets no closing line.
    if (mine == 0) {
        text += T("UI_Guild_BossRankMineOut", "내 길드: 순위 밖(첫 도전 전 또는 50위 밖)",
                  "My guild: unranked (no challenge yet or below #50)");
    } else if (mine > static_cast<int>(kRankTextLines)) {
        text += Format(T("UI_Guild_BossRankMine", "내 길드: {0}위", "My guild: #{0}"), mine);
    }
    return TrimEnd(text);
}

// The request's answer fills both the text on the boss page and, if it is open, the full ranking
// list.
void UIGuild::LoadBossRank() {
    Set(bossRankTxt, T("UI_Guild_Loading", "불러오는 중…", "Loading…"));
    const std::int64_t week = GuildManager::KstWeek();
    // Each load takes a new number, and an answer carrying an older one is ignored, so a slow
    // early request can't overwrite a later result.
    const int load = ++_rankLoad;
    const Ref<UIGuild> self(this);
    GuildManager::Processing(true);
    // The query does not filter by week; RankGuilds does that afterwards, so the ranking can hold
    // fewer guilds than the limit.
    Cloud::Documents().Find(
        {.collection = ServerContext::Fs("guilds"), .orderBy = "bossRank", .descending = true, .limit = kRankRead},
        [self, week, load](const CloudResult& result) {
            // This comes before the checks that may return, since a dropped answer must also end
            // the processing state begun with the request.
            GuildManager::Processing(false);
            // An answer is used while the page is still shown on the boss tab, the player is in a
            // guild and no newer load has begun.
            if (!self || !IsShown() || self->_tab != TAB_BOSS || load != self->_rankLoad || !GuildManager::InGuild())
                return;
            // On failure the message replaces the loading text, while _bossRankList keeps the
            // ranking of the last good load.
            if (!result.Ok()) {
                Set(self->bossRankTxt, GuildManager::ResultText("network"));
                return;
            }
            // The week is the one captured when the request was sent, so an answer that crosses
            // into a new week is still filtered for the week asked for.
            self->_bossRankList = RankGuilds(result.value, week);
            Set(self->bossRankTxt, BossRankText(self->_bossRankList, GM()->Gid));
            if (self->_rankView) self->DrawBossRankList();
        });
}

// The list is drawn from the ranking already held. With _rankView set, a LoadBossRank answer that
// comes later redraws it.
void UIGuild::ShowBossRankList() {
    if (!GuildManager::InGuild() || _tab != TAB_BOSS) return;
    SetPage(pageList);
    _rankView = true;
    pageRank->SetActive(true);
    DrawBossRankList();
}

void UIGuild::DrawBossRankList() {
    ClearRows();
    Set(listHeadTxt, T("UI_Guild_BossRankTitle", "이번 주 길드 순위", "This week's guild ranking"));
    // An empty ranking shows its message in place of rows and ends here, before the code below
    // that hides the message again.
    if (_bossRankList.empty()) {
        emptyTxt->node->SetActive(true);
        Set(emptyTxt, T("UI_Guild_BossRankEmpty", "아직 도전한 길드가 없습니다", "No guild has challenged yet"));
        return;
    }
    const GuildManager* gm = GM();
    int rank = 0;
    for (const Json& g : _bossRankList) {
        // The rank is the position in the sorted list, so guilds with equal stage and damage still
        // get different ranks.
        ++rank;
        const bool mine = GuildManager::Str(g, "_id") == gm->Gid;
        const std::int64_t reward = RankReward(gm->BossRankRewards, gm->BossRewardMul, rank);
        Row& row = AddRow();
        SetEmblem(row, GuildEmblem::Parse(g["emblem"]));
        SetRow(row, "T1", Highlight(mine, Format("{0}. {1}", rank, StripChatMarkup(GuildManager::Str(g, "name")))));
        SetRow(row, "T2",
               Highlight(mine, Format(T("UiMsg_Guild_044", "{0}단계", "Stage {0}"),
                                      GuildManager::ToLong(g["bossStage"], 1))));
        SetRow(row, "T3",
               Highlight(mine, Format(T("UI_Guild_RankDmg", "누적 피해\n{0}", "Total damage\n{0}"),
                                      CrystalManager::FormatNum(GuildManager::ToDouble(g["bossDmg"], 0)))));
        // The member limit depends on the guild's level; a guild without a stored level is taken
        // as level 1.
        const int lv = static_cast<int>(GuildManager::ToLong(g["lv"], 1));
        std::string members = Format("{0}/{1}", GuildManager::ToLong(g["memberCount"], 0), gm->MaxMembersAt(lv));
        // A rank beyond the last tier has a reward of 0, and its reward line is left out.
        if (reward >= 1) members += "\n" + Format(T("UI_Guild_RankReward", "보상 {0:N0}", "Reward {0:N0}"), reward);
        SetRow(row, "T4", members);
    }
    emptyTxt->node->SetActive(false);
    Set(emptyTxt, {});
    Reposition();
}

// The checks run from the general to the particular, and the first that fails gives the message. A
// refusal sets word and falls through to the toast at the end; the settlement and the question
// return before it.
void UIGuild::DoBossSweep() {
    if (_busy) return;
    const GuildManager* gm = GM();
    std::string word;
    if (!gm->BossEnabled) {
        word = "boss_off";
    } else if (GuildManager::BossClosedNow()) {
        GuildManager::Toast(GuildManager::ResultText("boss_closed"));
        // The settlement may have begun since the page was drawn, so the redraw turns the buttons
        // to their settling state.
        RedrawBoss();
        return;
    } else if (gm->BossLastDmg <= 0) {
        word = "need_play";
    } else if (gm->BossLeft <= 0) {
        word = "entry_limit";
    } else {
        const Ref<UIGuild> self(this);
        // The question shows the tries and damage as they are now; nothing is sent until the
        // player agrees.
        Ask(Format(T("UI_Guild_AskBossSweep",
                     "남은 도전 {0}회를 최근 전투 피해 {1}(100%)로 소탕합니다.\n도전 1회당 기여도 +{2} · 길드 코인 "
                     "+{3} · 길드 "
                     "경험치 +{4}\n진행하시겠습니까?",
                     "Sweep the remaining {0} tries with your latest battle damage {1} (100%).\nPer try: Contribution "
                     "+{2} · Guild coins +{3} · Guild EXP +{4}\nContinue?"),
                   gm->BossLeft, CrystalManager::FormatNum(gm->BossLastDmg), gm->BossContribHit, gm->BossCoinHit,
                   gm->BossExpHit),
            [self] { self->BossSweepNow(); });
        return;
    }
    GuildManager::Toast(GuildManager::ResultText(word));
}

// The conditions are tested again because the tries, the switch or _busy may have changed while
// the question was open. In that case it ends without a message.
void UIGuild::BossSweepNow() {
    GuildManager* gm = GM();
    if (_busy || !gm->BossEnabled || gm->BossLeft <= 0 || gm->BossLastDmg <= 0) return;
    // Set until the answer arrives, this turns away a second sweep or a challenge, as all four
    // boss actions check it.
    _busy = true;
    const Ref<UIGuild> self(this);
    gm->BossSweep(0, [self](const Json& result, const std::string& word) {
        self->_busy = false;
        if (word != "ok") {
            GuildManager::Toast(GuildManager::ResultText(word));
            // A refusal also redraws, since the client's fields may no longer match what the page
            // shows.
            if (IsShown() && self->_tab == TAB_BOSS) self->RedrawBoss();
            return;
        }
        // The numbers come from the answer itself, not from the client's fields; a missing value
        // is given a default of 0.
        const std::string text = Format(
            T("UI_Guild_BossSweepResult", "소탕 {0}회 · 1회 피해 {1} · 적용 피해 {2}\n처치 {3}회 · 길드 코인 +{4}",
              "Swept {0} · per hit {1} · applied {2}\nKills {3} · Guild coins +{4}"),
            GuildManager::ToLong(GuildManager::Get(result, "count"), 0),
            Utility::ToPowerString(GuildManager::ToDouble(GuildManager::Get(result, "dmg"), 0)),
            Utility::ToPowerString(GuildManager::ToDouble(GuildManager::Get(result, "applied"), 0)),
            GuildManager::ToLong(GuildManager::Get(result, "kills"), 0),
            GuildManager::ToLong(GuildManager::Get(result, "coin"), 0));
        // The flag turns true only after the popup call returns. With no UISystem, or when the
        // popup throws a standard exception, it stays false and the toast shows the same text, so
        // the player still sees the result.
        bool shown = false;
        if (UISystem::Instance) {
            try {
                UISystem::Instance->OpenInformationPopup("UI_Guild_BossSweepDone", text);
                shown = true;
            } catch (const std::exception&) {
            }
        }
        if (!shown) GuildManager::Toast(text);
        if (IsShown() && self->_tab == TAB_BOSS) self->RedrawBoss();
    });
}

// Unlike the sweep, the tries are checked before the settlement: with none left during the
// settlement, the player reads the entry limit message and the page is not redrawn.
void UIGuild::DoBossEnter() {
    if (_busy) return;
    const GuildManager* gm = GM();
    std::string word;
    if (!gm->BossEnabled) {
        word = "boss_off";
    } else if (gm->BossLeft <= 0) {
        word = "entry_limit";
    } else if (GuildManager::BossClosedNow()) {
        GuildManager::Toast(GuildManager::ResultText("boss_closed"));
        RedrawBoss();
        return;
    } else {
        const Ref<UIGuild> self(this);
        // The arguments match the placeholders by number, not by place in the text: {3} is the
        // coins per stage, used in the weekly line after {4} to {6}. Moving an argument means
        // renumbering both languages.
        Ask(Format(T("UI_Guild_AskBoss",
                     "길드 보스에 도전하시겠습니까?\n도전 1회 사용 (오늘 남은 {0}/{1}회) · 1회 {2}초\n도전 보상: "
                     "기여도 +{4} · "
                     "길드 코인 +{5} · 길드 경험치 +{6}\n주간 보상: 길드 순위 다이아 · 참여 길드 코인 = 도달 단계 × "
                     "{3} (일 "
                     "22:00 정산)",
                     "Challenge the guild boss?\nUses 1 try (left today {0}/{1}) · {2}s\nPer try: Contribution +{4} · "
                     "Guild coins +{5} · Guild EXP +{6}\nWeekly rewards: guild rank diamonds · Participation guild "
                     "coins = stage × {3} (settled Sun 22:00)"),
                   gm->BossLeft, gm->BossEntryPerDay, gm->BossBattleSec, gm->BossCoinPerStage, gm->BossContribHit,
                   gm->BossCoinHit, gm->BossExpHit),
            [self] { self->BossEnterNow(); });
        return;
    }
    GuildManager::Toast(GuildManager::ResultText(word));
}

// As with the sweep, the conditions are tested again after the question, and _busy holds off other
// boss actions until the answer.
void UIGuild::BossEnterNow() {
    GuildManager* gm = GM();
    if (_busy || !gm->BossEnabled || gm->BossLeft <= 0) return;
    _busy = true;
    const Ref<UIGuild> self(this);
    gm->BossEnter([self](const std::string& word) {
        // The flag is released for success and failure alike, or the boss buttons would stay
        // blocked. Success needs no message here; a refusal is shown as a toast.
        self->_busy = false;
        if (word != "ok") GuildManager::Toast(GuildManager::ResultText(word));
    });
}

}  // namespace vorlane
