/*
 * Turns console data into HTML: forms and their fields, the frame around each page, times, and the
 * difference between two JSON values. Page code builds fields with Input, TextArea and Select,
 * wraps them in WriteForm and hands the finished body to Frame. Plain text is escaped where it
 * enters the markup, but the fields of WriteForm and the body of Frame go in as they are, so they
 * must already be HTML. Wording is looked up by its English text through Text, which the caller
 * applies to field labels before passing them in. Nothing here changes any state; what varies from
 * page to page comes from the visit and from the random value in each form.
 */
#include "backend/console/ConsoleHtml.h"

#include <algorithm>
#include <array>
#include <vector>

#include "backend/web/Pages.h"
#include "base/DateTime.h"
#include "base/Encoding.h"
#include "base/Format.h"
#include "base/Random.h"
#include "base/Strings.h"

namespace vorlane::backend::console_html {
namespace {

// The English text is both what is shown and what is looked up, so rewording it here without its
// callers makes the Korean vanish for that text. Both views point at literals and stay valid for
// the whole run.
struct Line {
    std::string_view key;  ///< The English text.
    std::string_view korean;
};

// clang-format off
constexpr Line kTexts[] = {
    {"Vorlane console", "Vorlane 콘솔"},
    {"Status", "상태"},
    {"Players", "플레이어"},
    {"Live operations", "라이브 운영"},
    {"Tuning", "튜닝"},
    {"Boards", "순위표"},
    {"History", "기록"},
    {"Sign in", "로그인"},
    {"Sign out", "로그아웃"},
    {"Name", "이름"},
    {"Secret", "비밀번호"},
    {"Done.", "완료했습니다."},
    {"Nodes", "노드"},
    {"Node", "노드"},
    {"Store", "저장소"},
    {"Started", "시작"},
    {"Last seen", "마지막 확인"},
    {"Requests a second", "초당 요청"},
    {"Devices connected", "연결된 기기"},
    {"Players signed in", "로그인한 플레이어"},
    {"this node", "이 노드"},
    {"gone", "응답 없음"},
    {"Server clock", "서버 시계"},
    {"Move the clock on by seconds", "시계를 초 단위로 앞당기기"},
    {"Move on", "앞당기기"},
    {"server clock", "서버 시계"},
    {"server mail to server 1", "서버 1에 서버 우편"},
    {"server mail to server 2", "서버 2에 서버 우편"},
    {"cannot be undone", "되돌릴 수 없음"},
    {"The clock is the machine's own.", "시계는 서버 기기의 시계입니다."},
    {"Only an admin moves the clock.", "서버 시계는 관리자만 옮길 수 있습니다."},
    {"Find by nickname, uid or guild", "닉네임, UID 또는 길드로 찾기"},
    {"Find", "찾기"},
    {"No player found.", "플레이어를 찾지 못했습니다."},
    {"Nickname", "닉네임"},
    {"Guild", "길드"},
    {"Level", "레벨"},
    {"Stage", "스테이지"},
    {"Power", "전투력"},
    {"Goods", "재화"},
    {"Last sign-in", "마지막 로그인"},
    {"Devices", "기기"},
    {"Saves", "저장"},
    {"no save version", "저장 버전 없음"},
    {"Blocked", "차단됨"},
    {"Not blocked", "차단되지 않음"},
    {"Reason", "사유"},
    {"Block", "차단"},
    {"Unblock", "차단 해제"},
    {"Recovery order", "복구 명령"},
    {"Kind", "종류"},
    {"deduct", "회수"},
    {"forgive", "면제"},
    {"grant", "지급"},
    {"Incident", "사건"},
    {"Item", "아이템"},
    {"Amount", "수량"},
    {"Text in English", "영어 문구"},
    {"Text in Korean", "한국어 문구"},
    {"Send the order", "명령 보내기"},
    {"Mail to this player", "이 플레이어에게 우편"},
    {"Title", "제목"},
    {"Body", "본문"},
    {"Item key", "아이템 키"},
    {"Count", "개수"},
    {"Send", "보내기"},
    {"Calendar of the coming weeks", "다가오는 주간 일정"},
    {"Hot time", "핫타임"},
    {"First day", "첫날"},
    {"Last day", "마지막 날"},
    {"All day", "종일"},
    {"Windows (HH:MM-HH:MM, comma between)", "시간대 (HH:MM-HH:MM, 쉼표로 구분)"},
    {"Schedule", "예약"},
    {"Coupons", "쿠폰"},
    {"Usage events", "사용량 이벤트"},
    {"Spend events", "누적 결제 이벤트"},
    {"Event id", "이벤트 ID"},
    {"From", "시작"},
    {"Until", "종료"},
    {"Tiers", "단계"},
    {"Name in English", "영어 이름"},
    {"Name in Korean", "한국어 이름"},
    {"Category id", "분류 ID"},
    {"Counters (g2, t1…, comma between)", "카운터 (g2, t1…, 쉼표로 구분)"},
    {"Most counted (0 for none)", "최대 집계량 (0은 제한 없음)"},
    {"Tiers, one a line: need, item key, count", "단계, 한 줄에 하나: 필요량, 아이템 키, 개수"},
    {"Tiers, one a line: amount in KRW, item key, count", "단계, 한 줄에 하나: 원화 금액, 아이템 키, 개수"},
    {"Shown on the HUD", "HUD에 표시"},
    {"Take it away", "삭제"},
    {"usage event", "사용량 이벤트"},
    {"spend event", "누적 결제 이벤트"},
    {"Attendance and play-time events", "출석 이벤트와 접속 시간 이벤트"},
    {"On its days an event shows the rows it names, each with its reward row, in place of all the shipped rows of "
     "its track. The days and the claims stay the track's own: the attendance event counts the special attendance's "
     "days, and a play-time step keeps its row's minutes.",
     "이벤트 기간에는 지정한 행이 각자의 보상 행과 함께, 그 트랙의 기본 행 전체 대신 표시됩니다. 일차와 수령 규칙은 "
     "트랙의 것을 그대로 따릅니다: 출석 이벤트는 스페셜 출석의 일수를 세고, 접속 시간 단계는 행의 분을 유지합니다."},
    {"The game's tables are at hand: a row, reward, item, product or material key that they lack is refused.",
     "게임의 표를 읽었습니다: 표에 없는 행, 보상, 아이템, 상품, 재료 키는 거부됩니다."},
    {"This server has no game tables: keys are checked by their form alone, not by what the game knows.",
     "이 서버에는 게임의 표가 없습니다: 키는 형식만 검사하며, 게임에 있는지는 검사하지 않습니다."},
    {"Event", "이벤트"},
    {"Rows", "행"},
    {"Rewards", "보상"},
    {"all of the track's", "트랙 전체"},
    {"the track's own", "트랙 기본"},
    {"Attendance event (special attendance, rows 11001-12000)", "출석 이벤트 (스페셜 출석, 행 11001-12000)"},
    {"Play-time event (rows 30001-40000)", "접속 시간 이벤트 (행 30001-40000)"},
    {"attendance event", "출석 이벤트"},
    {"play-time event", "접속 시간 이벤트"},
    {"Rows that run (keys, comma between; empty for all)", "진행할 행 (키, 쉼표로 구분; 비우면 전체)"},
    {"Rewards, one a line: row key, reward row", "보상, 한 줄에 하나: 행 키, 보상 행"},
    {"attendance and play-time events", "출석·접속 시간 이벤트"},
    {"Not scheduled.", "예약 없음."},
    {"Code", "코드"},
    {"Limit of redemptions (0 for none)", "사용 한도 (0은 무제한)"},
    {"Redemptions", "사용 횟수"},
    {"Create", "만들기"},
    {"Server mail", "서버 우편"},
    {"To", "받는 곳"},
    {"everyone", "전체"},
    {"server 1", "서버 1"},
    {"server 2", "서버 2"},
    {"Web notices", "웹 공지"},
    {"Notice id", "공지 ID"},
    {"Title in English", "영어 제목"},
    {"Title in Korean", "한국어 제목"},
    {"Body in English", "영어 본문"},
    {"Body in Korean", "한국어 본문"},
    {"Post", "게시"},
    {"Maintenance", "점검"},
    {"Active", "진행 중"},
    {"Stop the battle", "전투 중단"},
    {"Message in English", "영어 메시지"},
    {"Message in Korean", "한국어 메시지"},
    {"Save", "저장"},
    {"Forced update", "강제 업데이트"},
    {"Lowest version", "최소 버전"},
    {"The second server", "두 번째 서버"},
    {"Open", "열림"},
    {"Event popups", "이벤트 팝업"},
    {"Events", "이벤트"},
    {"Path", "경로"},
    {"What it tunes", "설정 내용"},
    {"Value", "값"},
    {"unset", "설정 안 됨"},
    {"Edit", "편집"},
    {"Show the difference", "차이 보기"},
    {"The difference", "차이"},
    {"Nothing changes.", "바뀌는 것이 없습니다."},
    {"Arena", "아레나"},
    {"Guild boss", "길드 보스"},
    {"Rift", "균열"},
    {"Mini-games", "미니게임"},
    {"Rankings", "랭킹"},
    {"Place", "순위"},
    {"Score", "점수"},
    {"stand-in", "대리"},
    {"No entries.", "항목이 없습니다."},
    {"When", "시각"},
    {"Coupon", "쿠폰"},
    {"Character", "캐릭터"},
    {"more", "건 더 있음"},
    {"Who", "누가"},
    {"What", "무엇을"},
    {"Before", "이전"},
    {"After", "이후"},
    {"Undo", "되돌리기"},
    {"undone", "되돌림"},
    {"undo", "되돌리기"},
    {"No changes yet.", "아직 변경이 없습니다."},
    {"Signed in as", "로그인:"},
    {"viewer", "열람자"},
    {"operator", "운영자"},
    {"admin", "관리자"},
    {"Language", "언어"},
    {"Summary", "요약"},
    {"Player", "플레이어"},
    {"Nothing is scheduled.", "예약된 것이 없습니다."},
    {"best", "최고"},
    {"hot time", "핫타임"},
    {"mail", "우편"},
    {"block", "차단"},
    {"unblock", "차단 해제"},
    {"recovery deduct", "복구 명령: 회수"},
    {"recovery forgive", "복구 명령: 면제"},
    {"recovery grant", "복구 명령: 지급"},
    {"coupon", "쿠폰"},
    {"server mail", "서버 우편"},
    {"notice", "공지"},
    {"maintenance", "점검"},
    {"forced update", "강제 업데이트"},
    {"second server", "두 번째 서버"},
    {"event popups", "이벤트 팝업"},
    {"gold", "골드"},
    {"diamonds", "다이아"},
};
// clang-format on

constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {{"en", "English"}, {"ko", "한국어"}};

// Each page's path and the key of its label. Frame translates the label and compares the path with
// the visit's to mark the current page, so a path here must match the visit's exactly.
constexpr std::pair<std::string_view, std::string_view> kMenu[] = {
    {"/console/status", "Status"}, {"/console/players", "Players"}, {"/console/live", "Live operations"},
    {"/console/tuning", "Tuning"}, {"/console/boards", "Boards"},   {"/console/history", "History"},
};

// The class names are shared with the functions below: DiffHtml sets diff, added and removed,
// Input sets check, TextArea sets wide, and the script toggles json-bad. The diff spans are
// display:block because DiffHtml puts no line breaks between them. The calendar grid has one label
// column and 28 day columns, so a calendar row has to fill exactly those.
constexpr char kStyleSheet[] = R"(
:root{--bg:#17140f;--panel:#221d16;--line:#3c3325;--text:#e8dcc0;--dim:#a99c80;--gold:#f6cc5a;--bad:#e8685a;--good:#7bc96f}
*{box-sizing:border-box}
body{background:var(--bg);color:var(--text);font:15px/1.45 "Noto Sans","Noto Sans CJK KR",sans-serif;margin:0}
header{display:flex;flex-wrap:wrap;gap:.4em 1.2em;align-items:center;background:var(--panel);padding:.6em 1.2em;
  border-bottom:1px solid var(--line)}
header .brand{color:var(--gold);font-weight:bold}
nav a{color:var(--text);text-decoration:none;margin-right:.9em;padding:.2em 0}
nav a.here{color:var(--gold);border-bottom:2px solid var(--gold)}
header .who{margin-left:auto;color:var(--dim)}
header form{display:inline;margin:0}
main{max-width:72em;margin:1.2em auto;padding:0 1.2em}
h1,h2{color:var(--gold);font-weight:600}
h1{font-size:1.5em}h2{font-size:1.15em;margin-top:1.6em}
a{color:var(--gold)}
table{border-collapse:collapse;width:100%;margin:.4em 0 1em}
td,th{border-bottom:1px solid var(--line);padding:.3em .6em;text-align:left;vertical-align:top}
th{color:var(--dim);font-weight:normal}
.notice{padding:.6em 1em;border-radius:4px;background:#23361f;border:1px solid var(--good)}
.notice.error{background:#3a1f1b;border-color:var(--bad)}
form.write,form.find{background:var(--panel);border:1px solid var(--line);border-radius:4px;padding:.8em 1em;margin:.6em 0;
  display:flex;flex-wrap:wrap;gap:.6em 1em;align-items:flex-end}
label{display:flex;flex-direction:column;color:var(--dim);font-size:.9em}
label.check{flex-direction:row;gap:.4em;align-items:center}
input,select,textarea,button{font:inherit;color:var(--text);background:#120f0b;border:1px solid var(--line);
  border-radius:3px;padding:.3em .5em}
textarea{width:100%;font-family:"Noto Sans Mono",monospace;font-size:.9em}
label.wide{flex-basis:100%}
button{background:#4a3a1c;border-color:var(--gold);cursor:pointer}
button:hover{background:#5e4922}
pre,code{font-family:"Noto Sans Mono",monospace;font-size:.88em}
pre{background:#120f0b;border:1px solid var(--line);padding:.5em;overflow:auto;max-height:24em;margin:0}
.diff .added{color:var(--good)}.diff .removed{color:var(--bad);text-decoration:line-through}
.diff span{display:block;white-space:pre}
.dim{color:var(--dim)}
.calendar{display:grid;grid-template-columns:14em repeat(28,1fr);gap:1px;font-size:.8em;margin:.6em 0}
.calendar div{background:var(--panel);padding:.2em;min-height:1.6em;overflow:hidden;white-space:nowrap}
.calendar .day{color:var(--dim);text-align:center}
.calendar .on{background:#6b5524}
.calendar .today{outline:1px solid var(--gold)}
.json-bad{border-color:var(--bad)}
#history{table-layout:fixed}#history td{overflow-wrap:anywhere;word-break:keep-all}
#history th:nth-child(1){width:9em}#history th:nth-child(2){width:6em}#history th:nth-child(4){width:48%}
#history th:nth-child(5){width:7em}#history td:first-child{white-space:nowrap}
#history form.write{padding:0;border:0;background:none;margin:0}
.signin{max-width:24em;margin:4em auto}
.signin form{flex-direction:column;align-items:stretch}
)";

// Two attributes drive it: data-json, which TextArea sets and whose value is the message shown for
// bad JSON, and data-refresh in seconds, which Frame sets on the body. A custom validity text that
// is not empty makes the browser hold back the form; an area left blank counts as fine.
constexpr char kScriptText[] =
    R"(// The console's own script: it checks JSON as it is typed and keeps the status page fresh. The pages work without it.
"use strict";
document.addEventListener("DOMContentLoaded", () => {
  for (const area of document.querySelectorAll("textarea[data-json]")) {
    const check = () => {
      let fine = true;
      try { if (area.value.trim() !== "") JSON.parse(area.value); } catch (error) { fine = false; }
      area.classList.toggle("json-bad", !fine);
      area.setCustomValidity(fine ? "" : area.dataset.json);
    };
    area.addEventListener("input", check);
    check();
  }
  const refresh = document.body.dataset.refresh;
  if (refresh) setTimeout(() => location.reload(), Number(refresh) * 1000);
});
)";

/// Past this many cells of the table of common lines, the lines between the ends that two values share are shown as
/// taken away and added: a node of tens of thousands of lines, changed throughout, would otherwise take gigabytes and
/// minutes of the server for each page that shows its change.
constexpr size_t kMostDiffCells = size_t{1} << 22;

/// The longest common subsequence of two lists of lines, as a table over the lines between the ends that they share:
/// a change in a few places of a large node costs little more than its lines.
std::vector<std::pair<char, std::string>> DiffLines(const std::vector<std::string>& a,
                                                    const std::vector<std::string>& b) {
    // Equal lines at the start are matched first and kept out of the table, whose size grows with
    // the product of both lengths.
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    size_t tail = 0;
    // Measured against what the head has left over, so that no line is counted twice. For [x] and
    // [x, x] the head takes one line, nothing is left of the first list, and the tail stays 0.
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    std::vector<std::pair<char, std::string>> lines;
    for (size_t i = 0; i < head; ++i) lines.emplace_back(' ', a[i]);

    // Only the middle parts are compared from here on: n lines of the old value and m of the new.
    // Either may be 0, as when lines were only added.
    const size_t n = a.size() - head - tail;
    const size_t m = b.size() - head - tail;
    const auto from = [&](size_t i) -> const std::string& { return a[head + i]; };
    const auto to = [&](size_t j) -> const std::string& { return b[head + j]; };
    // The extra row and column count as cells too. Two middles of 2047 lines make 2048 * 2048 =
    // 4,194,304 cells, exactly the limit, and still get the table; one more line on either side
    // does not.
    if ((n + 1) * (m + 1) > kMostDiffCells) {
        for (size_t i = 0; i < n; ++i) lines.emplace_back('-', from(i));
        for (size_t j = 0; j < m; ++j) lines.emplace_back('+', to(j));
    } else {
        // Cell (i, j) holds the length of the longest common run of lines, gaps allowed, from i
        // and j to the ends. The last row and column stay 0, as nothing is left there to match,
        // and save the loop a bounds check.
        std::vector<int> common((n + 1) * (m + 1), 0);
        const auto at = [&](size_t i, size_t j) -> int& { return common[i * (m + 1) + j]; };
        // Filled from the end backwards, because each cell needs the ones below, to the right and
        // diagonal to it. The test "i-- > 0" lets an unsigned index reach 0 without wrapping
        // inside the loop.
        for (size_t i = n; i-- > 0;) {
            for (size_t j = m; j-- > 0;) {
                // Equal lines extend the match of both rests by one; otherwise the better result
                // of skipping one line on either side is taken.
                at(i, j) = from(i) == to(j) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
            }
        }
        size_t i = 0;
        size_t j = 0;
        // Walks forward along the best path. With [B, C] against [C, D], skipping B keeps a match
        // of 1 and skipping C keeps 0, so the lines come out as -B, a kept C, and +D.
        while (i < n || j < m) {
            if (i < n && j < m && from(i) == to(j)) {
                lines.emplace_back(' ', from(i++));
                ++j;
            } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
                // A tie also lands here, so a changed line shows its old text before the new. The
                // test j == m comes first in the condition and keeps it from reading past the end
                // of a row.
                lines.emplace_back('-', from(i++));
            } else {
                // Reached with i == n as well; the loop's condition then guarantees that j is
                // still below m.
                lines.emplace_back('+', to(j++));
            }
        }
    }
    // The tail is equal in both lists, so it can be taken from the first.
    for (size_t i = a.size() - tail; i < a.size(); ++i) lines.emplace_back(' ', a[i]);
    return lines;
}

/// The value with each object's members in the order of their keys. Two values that differ only in that order are
/// the same value (as a form's edit and what the store gives back), so their difference is of their values alone.
Json InKeyOrder(const Json& value) {
    // The order of an array's items carries meaning and is kept; only the objects inside them are
    // put in order.
    if (value.IsArray()) {
        std::vector<Json> items;
        for (const Json& item : value.Items()) items.push_back(InKeyOrder(item));
        return Json::ArrayOf(std::move(items));
    }
    if (!value.IsObject()) return value;
    // Pointers are sorted, not copies of whole subtrees. They point into the caller's value, which
    // stays untouched until the new object is filled.
    std::vector<const JsonMember*> members;
    for (const JsonMember& member : value.Members()) members.push_back(&member);
    // The empty braces stand for the default comparison, and the last argument makes it compare
    // the members' keys.
    std::ranges::sort(members, {}, &JsonMember::key);
    Json ordered = Json::Object();
    for (const JsonMember* member : members) ordered.Set(member->key, InKeyOrder(member->value));
    return ordered;
}

std::vector<std::string> LinesOf(const Json& value) {
    // Null gives no lines, so a value that was created shows as all added and one that was removed
    // as all taken away, without a stray "null" line.
    if (value.IsNull()) return {};
    // The pretty form is what makes a comparison by lines useful: a change in one member touches
    // its own lines, not the whole value.
    return Split(InKeyOrder(value).DumpPretty(), '\n', EmptyParts::Skip);
}

}  // namespace

// Any language but "ko" gets the key itself, and so does a key without a line in the table: a
// forgotten translation shows in English and fails nothing. The result may be a view of the
// argument, so the key must live as long as the result is used. It is not escaped; callers do
// that.
std::string_view Text(const Console::Visit& visit, std::string_view key) {
    if (visit.language != "ko") return key;
    for (const Line& line : kTexts) {
        if (line.key == key) return line.korean;
    }
    return key;
}

// The span refers to a constant array, so it stays valid after the call.
std::span<const std::pair<std::string_view, std::string_view>> Languages() {
    return kLanguages;
}

// Both kinds of quotes are replaced, so the result can stand in an attribute as well as between
// tags. It must be applied once only: "<" becomes "&lt;", and a second pass would make that
// "&amp;lt;". Other bytes pass as they are, which leaves UTF-8 whole.
std::string Escape(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        switch (character) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += character;
        }
    }
    return escaped;
}

// Only the values are encoded, so the path and the names must be fit for a URL already. The result
// still has bare "&" between its parts and needs Escape before it goes into an attribute, as Frame
// does.
std::string Href(std::string_view path, std::initializer_list<std::pair<std::string_view, std::string>> query) {
    std::string href(path);
    char separator = '?';
    for (const auto& [name, value] : query) {
        href += separator;
        href += name;
        href += '=';
        href += UrlEncode(value);
        separator = '&';
    }
    return href;
}

// The address of the current page, for coming back to it after a write or a change of language.
std::string Here(const Console::Visit& visit) {
    std::string here = visit.path;
    char separator = '?';
    for (const auto& [name, value] : visit.query) {
        // These two belong to a single view: carried along, "done" would announce an old result
        // again and "edit" would open the editor anew.
        if (name == "done" || name == "edit") continue;
        // The separator is "?" for the first member that is kept, not for the first of the query,
        // since skipped ones never reach this line.
        here += separator + UrlEncode(name) + '=' + UrlEncode(value);
        separator = '&';
    }
    return here;
}

// Every form carries the session's csrf value, the page to go back to, and a random "once" that is
// drawn anew at each call, so two forms on one page never share it by design. The fields go in
// unescaped, while the action, the button and the id are escaped here. Without a session the csrf
// value is empty.
std::string WriteForm(const Console::Visit& visit, std::string_view action, std::string_view fields,
                      std::string_view button, std::string_view id) {
    return Format(
        "<form class=\"write\" method=\"post\" action=\"{0}\"{5}><input type=\"hidden\" name=\"csrf\" value=\"{1}\">"
        "<input type=\"hidden\" name=\"back\" value=\"{2}\"><input type=\"hidden\" name=\"once\" value=\"{6}\">{3}"
        "<button type=\"submit\">{4}</button></form>\n",
        Escape(action), Escape(visit.session ? visit.session->csrf : ""), Escape(Here(visit)), fields,
        Escape(Text(visit, button)), id.empty() ? std::string() : Format(" id=\"{0}\"", Escape(id)),
        SecureRandom::Hex(kOnceBytes));
}

std::string Input(std::string_view label, std::string_view name, std::string_view value, std::string_view type) {
    // For a checkbox the value says only whether it is ticked: any text that is not empty ticks
    // it. What the form sends is "1", and nothing when unticked, which is how Checked in
    // ConsoleActions.cpp reads it.
    if (type == "checkbox") {
        return Format("<label class=\"check\"><input type=\"checkbox\" name=\"{0}\" value=\"1\"{1}>{2}</label>",
                      Escape(name), value.empty() ? "" : " checked", Escape(label));
    }
    // The label is escaped but not translated here, so the caller passes the text it wants shown.
    return Format("<label>{0}<input type=\"{1}\" name=\"{2}\" value=\"{3}\"></label>", Escape(label), Escape(type),
                  Escape(name), Escape(value));
}

// Escaping the value also keeps a "</textarea>" inside it from closing the field early. With json
// set, the data-json attribute makes the script check the text while it is typed.
std::string TextArea(std::string_view label, std::string_view name, std::string_view value, int rows, bool json) {
    return Format(
        "<label class=\"wide\">{0}<textarea name=\"{1}\" rows=\"{2}\"{3} spellcheck=\"false\">{4}</textarea></label>",
        Escape(label), Escape(name), rows, json ? " data-json=\"not JSON\"" : "", Escape(value));
}

std::string Select(std::string_view label, std::string_view name,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> choices,
                   std::string_view selected) {
    std::string options;
    for (const auto& [value, shown] : choices) {
        // With nothing selected no option is marked, even if one of them has an empty value, and
        // the browser then shows the first choice.
        options += Format("<option value=\"{0}\"{1}>{2}</option>", Escape(value),
                          !selected.empty() && value == selected ? " selected" : "", Escape(shown));
    }
    return Format("<label>{0}<select name=\"{1}\">{2}</select></label>", Escape(label), Escape(name), options);
}

std::string Frame(const Console::Visit& visit, std::string_view titleKey, std::string_view body) {
    std::string menu;
    for (const auto& [path, key] : kMenu) {
        // The pages of one player and of one coupon have no entry of their own, so they light up
        // the entry they are reached under: Players and Live operations.
        const bool here = visit.path == path || (visit.path == "/console/player" && path == "/console/players") ||
                          (visit.path == "/console/coupon" && path == "/console/live");
        menu += Format("<a href=\"{0}\"{1}>{2}</a>", path, here ? " class=\"here\"" : "", Escape(Text(visit, key)));
    }
    std::string languages;
    for (const auto& [code, name] : kLanguages) {
        // The link takes the current address along as "back". Href encodes it as a query value
        // first and Escape then makes the whole link fit for the attribute; the order cannot be
        // swapped.
        languages += Format(" <a href=\"{0}\" lang=\"{1}\">{2}</a>",
                            Escape(Href("/console/lang", {{"to", std::string(code)}, {"back", Here(visit)}})), code,
                            Escape(name));
    }
    std::string who;
    // Signed in, the header shows the name, the role and a sign-out form with its own csrf value.
    // Otherwise only the choice of language is left, and the menu is dropped further down as well.
    if (visit.session) {
        who = Format(
            "<span class=\"who\">{0} <b id=\"operator\">{1}</b> ({2}) ·{3}</span>"
            "<form method=\"post\" action=\"/console/signout\"><input type=\"hidden\" name=\"csrf\" value=\"{4}\">"
            "<button type=\"submit\" id=\"signout\">{5}</button></form>",
            Escape(Text(visit, "Signed in as")), Escape(visit.session->name),
            Escape(Text(visit, RoleName(visit.session->role))), languages, Escape(visit.session->csrf),
            Escape(Text(visit, "Sign out")));
    } else {
        who = "<span class=\"who\">" + languages + "</span>";
    }
    // Stays empty when the visit has nothing to say, so no empty box is drawn. An error differs
    // from a success by its extra class alone.
    std::string notice;
    if (!visit.notice.empty()) {
        notice = Format("<p class=\"notice{0}\" id=\"notice\">{1}</p>", visit.noticeIsError ? " error" : "",
                        Escape(visit.notice));
    }
    // Only the status page reloads itself; on a page with forms a reload would throw away what is
    // being typed.
    const bool refreshes = visit.path == "/console/status";
    // The places are numbered, and {1} and {2} are used twice: the title stands in the head and in
    // the heading, the console's name in the title and in the header. The body goes in last and
    // unescaped.
    return Format(
        "<!DOCTYPE html>\n<html lang=\"{0}\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width\"><title>{1} · {2}</title>"
        "<link rel=\"icon\" href=\"/console/icon.svg\"><link rel=\"stylesheet\" href=\"{3}\"><script src=\"{4}\" "
        "defer></script></head>\n"
        "<body{5}><header><span class=\"brand\">{2}</span><nav>{6}</nav>{7}</header>\n"
        "<main><h1>{1}</h1>\n{8}{9}</main></body></html>\n",
        visit.language, Escape(Text(visit, titleKey)), Escape(Text(visit, "Vorlane console")), kStyle, kScript,
        refreshes ? " data-refresh=\"15\"" : "", visit.session ? menu : std::string(), who, notice, body);
}

std::string TimeText(int64_t unixMs) {
    // Zero or less is taken as "no such time" and shown as a dash, not as a date in 1970.
    if (unixMs <= 0) return "-";
    return DateTime::FromUnixMs(unixMs).ToString("yyyy-MM-dd HH:mm");
}

// Both values go through LinesOf, so a mere change in the order of members shows no difference.
// Each line keeps its mark as text beside the class, which leaves the change readable without
// colours.
std::string DiffHtml(const Json& before, const Json& after) {
    std::string html = "<pre class=\"diff\">";
    for (const auto& [mark, line] : DiffLines(LinesOf(before), LinesOf(after))) {
        // Lines found in both values get "kept", for which the style sheet has no rule, so they
        // look like plain text.
        const char* kind = mark == '+' ? "added" : mark == '-' ? "removed" : "kept";
        html += Format("<span class=\"{0}\">{1} {2}</span>", kind, mark, Escape(line));
    }
    return html + "</pre>";
}

std::string_view Icon() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect width="16" height="16" rx="3" fill="#221d16"/>)"
           R"(<path d="M3 3l5 10 5-10" fill="none" stroke="#f6cc5a" stroke-width="2"/></svg>)";
}

// This and Script return views of constants that last for the whole run, so a caller may hold on
// to them.
std::string_view StyleSheet() {
    return kStyleSheet;
}

std::string_view Script() {
    return kScriptText;
}

}  // namespace vorlane::backend::console_html
