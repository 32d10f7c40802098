// The guild's help page and its table of the buff and member cap by level.
#include <algorithm>
#include <array>
#include <set>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"

namespace vorlane {

// Builds the texts of the guild's help page and buff table by placing the GuildManager's numbers
// into translated templates, then shows them in the shared text panel. The builders only return
// strings or levels; ShowHelp and ShowBuffTable are the two that touch the panel. The table has
// two forms over the same list of levels: six columns where the panel has a label for each, or one
// body of lines where it does not. For the columns the order is fixed: show the panel, fill the
// labels, then fit them to their text.
std::string UIGuild::PercentText(double rate) {
    // The rate is a fraction and is rounded to one decimal, which the pattern drops when it is
    // zero: 0.125 gives "12.5" and 0.05 gives "5". The percent sign is left to the caller.
    return Format("{0:#,0.#}", RoundHalfEven(rate * 100, 1));
}

// Placeholders are bound by number, so both languages share one argument list and a changed order
// has to be carried into each template. The 24 hours, the Sunday 22:00 and the 7 days are written
// into the text and follow no manager field.
std::string UIGuild::HelpBody(const GuildManager& gm) {
    std::string body = Format(
        T("UI_Guild_HelpText",
          "[FFD27A]길드[-]  최대 {0}명 · 창단 다이아 {1:N0} · 탈퇴/추방 뒤 24시간 재가입 불가\n[FFD27A]출석[-]  하루 "
          "1회 · "
          "길드 코인 +{2} · 출석 인원이 모이면 전원 다이아 보상\n[FFD27A]기부[-]  골드·정화석·다이아 각 하루 1회 · "
          "기여도·코인·길드 경험치 획득\n[FFD27A]길드 버프[-]  길드 레벨당 공격력·골드·정화석·경험치 +{3}%\n[FFD27A]"
          "길드 보스[-]  하루 {4}회 · {5}초 · 길드원이 HP를 함께 깎아 격파하면 다음 단계\n주간 순위 = 격파 단계 → 누적 "
          "데미지 · 일요일 22:00 정산(우편) · 참여자는 코인 추가\n[FFD27A]상점[-]  길드 코인으로 구매 · 품목별 주간 "
          "한도 "
          "· 일부는 주간 기여도 필요\n[FFD27A]권한[-]  마스터: 위임·부마스터 지정·추방 / 부마스터: 가입 승인·공지·휘장·"
          "추방\n마스터가 7일 미접속이면 부마스터(없으면 기여 1위)에게 자동 위임",
          "[FFD27A]Guild[-]  Up to {0} members · Creation costs {1:N0} diamonds · 24h rejoin wait after leaving "
          "or being kicked\n[FFD27A]Check-in[-]  Once a day · Guild coins +{2} · All members get diamonds when "
          "enough check in\n[FFD27A]Donation[-]  Gold, Purified Stone and Diamonds once a day each · Earn "
          "contribution, coins and guild EXP\n[FFD27A]Guild Buff[-]  ATK, Gold, Purified Stone and EXP +{3}% per "
          "guild level\n[FFD27A]Guild Boss[-]  {4} tries a day · {5}s · Members share the boss HP; defeating it "
          "opens the next stage\nWeekly rank = stages cleared, then total damage · Settled Sun 22:00 (mail) · "
          "Participants get extra coins\n[FFD27A]Shop[-]  Buy with guild coins · Weekly limit per item · Some "
          "need weekly contribution\n[FFD27A]Roles[-]  Master: transfer, appoint deputies, kick / Deputy: approve "
          "requests, notice, emblem, kick\nIf the master is away 7 days, leadership passes to a deputy (or the "
          "top contributor)"),
        gm.MaxMembersAt(gm.MaxLevel), gm.CreateCost, gm.CheckInCoin, PercentText(gm.BuffPerLv), gm.BossEntryPerDay,
        gm.BossBattleSec);
    // The English text names {2} before {1}: a step of 5 levels that adds 2 members reads "+2 per
    // 5 guild levels".
    body += "\n" + Format(T("UI_Guild_HelpMembers",
                            "[FFD27A]인원[-]  창단 {0}명 · 길드 레벨 {1}마다 +{2}명 · 길드 레벨 최대 {3}",
                            "[FFD27A]Members[-]  {0} at creation · +{2} per {1} guild levels · Max guild level {3}"),
                          gm.MaxMembers, gm.MemberLvStep, gm.MemberLvAdd, gm.MaxLevel);
    const std::string capRate = PercentText(gm.RateForLv(gm.BuffAtkMaxLv, true));
    // A cap of 0 means ATK has no cap, and then neither of these two lines is added. Equal caps
    // for ATK and EXP share one line; otherwise the next block names the ATK cap alone. The two
    // conditions exclude each other, so at most one line appears.
    if (gm.BuffAtkMaxLv > 0 && gm.BuffExpMaxLv == gm.BuffAtkMaxLv) {
        body += "\n" + Format(T("UI_Guild_HelpCap2",
                                "[FFD27A]공격력·경험치 버프[-]  길드 Lv.{0}까지만 오르고 이후 +{1}%로 고정",
                                "[FFD27A]ATK & EXP Buff[-]  Rises until guild Lv.{0}, then stays at +{1}%"),
                              gm.BuffAtkMaxLv, capRate);
    }
    if (gm.BuffAtkMaxLv >= 1 && gm.BuffExpMaxLv != gm.BuffAtkMaxLv) {
        body +=
            "\n" + Format(T("UI_Guild_HelpAtkCap", "[FFD27A]공격력 버프[-]  길드 Lv.{0}까지만 오르고 이후 +{1}%로 고정",
                            "[FFD27A]ATK Buff[-]  Rises until guild Lv.{0}, then stays at +{1}%"),
                          gm.BuffAtkMaxLv, capRate);
    }
    return body;
}

// Picks the note that fits the caps: ATK and EXP stopping together, no ATK cap at all, or ATK
// stopping alone. The first test requires a cap above 0, so two caps of 0 fall through to the text
// that says all four share one value.
std::string UIGuild::BuffTableNotes(const GuildManager& gm) {
    std::string notes;
    if (gm.BuffAtkMaxLv > 0 && gm.BuffExpMaxLv == gm.BuffAtkMaxLv) {
        notes = Format(T("UI_Guild_BuffTableNote3",
                         "골드 획득 · 정화석 획득은 레벨마다 오르고, 공격력 · 경험치는 Lv.{0}까지만 오른 뒤 고정됩니다",
                         "Gold and Purified Stone rise every level; ATK and EXP stop rising at Lv.{0}"),
                       gm.BuffAtkMaxLv);
    } else if (gm.BuffAtkMaxLv < 1) {
        notes = T("UI_Guild_BuffTableNote", "공격력 · 골드 획득 · 정화석 획득 · 경험치에 같은 수치가 적용됩니다",
                  "The same value applies to ATK, Gold, Purified Stone and EXP");
    } else {
        notes = Format(T("UI_Guild_BuffTableNote2",
                         "골드 획득 · 정화석 획득 · 경험치는 레벨마다 오르고, 공격력은 Lv.{0}까지만 오른 뒤 고정됩니다",
                         "Gold, Purified Stone and EXP rise every level; ATK stops rising at Lv.{0}"),
                       gm.BuffAtkMaxLv);
    }
    return notes + "\n[FF8A5C]" +
           T("UI_Guild_BuffTableTemp", "(테스트 적용 후 수정 예정)", "(To be adjusted after testing)") + "[-]";
}

// The set sorts the levels and drops duplicates, so a level wanted for two reasons gets one row.
// With a top level of 12, a current level of 7 and the member cap reached at 10, the rows are 1,
// 5, 7, 10 and 12. A current level above the top is lowered to it, which keeps rows beyond the top
// out of the table.
std::vector<int> UIGuild::BuffTableLevels(const GuildManager& gm, int currentLv) {
    std::set<int> levels = {1, std::min(currentLv, gm.MaxLevel), gm.MemberCapLevel(), gm.MaxLevel};
    for (int lv = 5; lv <= gm.MaxLevel; lv += 5) levels.insert(lv);
    return {levels.begin(), levels.end()};
}

// The table as one text, for a panel without the column labels. Without an ATK cap a single rate
// stands for all the buffs; with one, ATK gets its own figure beside the others.
std::string UIGuild::BuffTableBody(const GuildManager& gm, int currentLv) {
    std::string body = BuffTableNotes(gm);
    for (const int lv : BuffTableLevels(gm, currentLv)) {
        std::string line =
            gm.BuffAtkMaxLv < 1
                ? Format(T("UI_Guild_BuffTableRow2", "Lv.{0}   +{1}%   인원 {2}명", "Lv.{0}   +{1}%   {2} members"), lv,
                         PercentText(gm.RateForLv(lv, false)), gm.MaxMembersAt(lv))
                : Format(T("UI_Guild_BuffTableRow3", "Lv.{0}   공격력 +{1}%   그 외 +{2}%   인원 {3}명",
                           "Lv.{0}   ATK +{1}%   Others +{2}%   {3} members"),
                         lv, PercentText(gm.RateForLv(lv, true)), PercentText(gm.RateForLv(lv, false)),
                         gm.MaxMembersAt(lv));
        if (lv == currentLv) line = "[FFD27A]" + line + "  ◀[-]";
        body += "\n" + line;
    }
    return TrimEnd(body);
}

// Each string is a whole column, a heading and then one line per level. The headings and the cells
// below must keep the same order, and each cell must stay on one line, or the rows no longer line
// up across the labels.
std::array<std::string, UIGuild::kBuffTableColumns> UIGuild::BuffTableColumns(const GuildManager& gm, int currentLv) {
    std::array<std::string, kBuffTableColumns> columns = {
        T("UI_Guild_BT_Lv", "레벨", "Level"),       T("UI_Guild_BT_Atk", "공격력", "ATK"),
        T("UI_Guild_BT_Gold", "골드 획득", "Gold"), T("UI_Guild_BT_Stone", "정화석 획득", "Purified Stone"),
        T("UI_Guild_BT_Exp", "경험치", "EXP"),      T("UI_Guild_BT_Members", "인원", "Members"),
    };
    for (std::string& column : columns) column = "[FFD27A]" + column + "[-]";
    for (const int lv : BuffTableLevels(gm, currentLv)) {
        const bool current = lv == currentLv;
        // Gold and Purified Stone share this uncapped rate, while ATK and EXP are worked out in
        // their own cells.
        const std::string others = "+" + Utility::PercentText(PercentText(gm.RateForLv(lv, false)));
        const std::array<std::string, kBuffTableColumns> cells = {
            "Lv." + std::to_string(lv) + (current ? " ◀" : ""),
            "+" + Utility::PercentText(PercentText(gm.RateForLv(lv, true))),
            others,
            others,
            "+" + Utility::PercentText(PercentText(gm.RateForLv(lv, gm.BuffExpMaxLv))),
            Format(T("UI_Guild_TierN", "{0}명", "{0}"), gm.MaxMembersAt(lv)),
        };
        // The line break stays outside the colour tags, so the highlight wraps just the cell of
        // the current level.
        for (int i = 0; i < kBuffTableColumns; ++i)
            columns[i] += "\n" + (current ? "[7CFF8A]" + cells[i] + "[-]" : cells[i]);
    }
    return columns;
}

void UIGuild::ShowHelp() {
    ShowText(T("UI_Guild_HelpTitle", "길드 도움말", "Guild Help"), HelpBody(*GM()), 14);
}

void UIGuild::ShowBuffTable() {
    const GuildManager* gm = GM();
    // Without a guild, or before its record is there, the table is shown as for level 1.
    const int lv = gm->Info && GuildManager::InGuild() ? gm->Info->lv : 1;
    const std::string title = T("UI_Guild_BuffTableTitle", "길드 버프 (레벨별)", "Guild Buff by Level");
    // The size test also protects the loop below, which indexes one label per column.
    if (!buffTableObj || buffTableCols.size() < kBuffTableColumns) {
        ShowText(title, BuffTableBody(*gm, lv), 6);
        return;
    }
    ShowText(title, TrimEnd(BuffTableNotes(*gm)), 6);
    const auto columns = BuffTableColumns(*gm, lv);
    // The texts must be in place before the panel is fitted, since FitTextPanel measures them to
    // choose the font size and the column widths.
    for (int i = 0; i < kBuffTableColumns; ++i) Set(buffTableCols[i], columns[i]);
    // After ShowText, which hides the table.
    FitTextPanel(true);
}

}  // namespace vorlane
