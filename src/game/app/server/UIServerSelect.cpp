/*
 * Puts a server button on the title and runs the list behind it. OnTitleReady shows the button at
 * once on server 2, and elsewhere lets Gate ask the database first. A click requests the list,
 * OnListed stores it by server id, and FillRows draws the rows from that store. OnClickEnter reads
 * the same store, asks the player, and passes the move to ServerSwitch. The request number drops
 * late replies, and the busy flag locks the window while a move is under way.
 */
#include "game/app/server/UIServerSelect.h"

#include "arcade/FeatureTuning.h"
#include "arcade/Tolerant.h"
#include "base/DateTime.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/app/server/ServerSwitch.h"
#include "game/app/server/ServerTexts.h"
#include "game/app/title/AuthHelper.h"
#include "game/app/title/TitleManager.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "platform/cloud/Cloud.h"
#include "widgets/Button.h"

namespace vorlane {
namespace {

constexpr std::string_view kSeparator = " · ";

/// The boolean, or the word in any letter case.
bool IsTrue(const Json& value) {
    return value.AsBool() || EqualsIgnoreCase(value.AsText(), "true");
}

// A missing or unreadable number becomes 0, which SummaryOf takes as no save time.
std::int64_t NumberOf(const Json& value) {
    return Tolerant::Int64(value).value_or(0);
}

std::string NameOf(int serverId, const Json& entry) {
    const std::string name = entry["name"].ToText();
    return name.empty() ? ServerContext::Label(serverId) : name;
}

// Both badges can show together, as in "Recommended · Testing". Server 2 counts as testing while
// it is listed but not open.
std::string BadgesOf(int serverId, const Json& entry) {
    std::vector<std::string> badges;
    if (IsTrue(entry["recommendNew"])) badges.push_back(UiText::Get("UI_Server_Recommend", "추천", "Recommended"));
    if (serverId == ServerContext::S2 && !IsTrue(entry["open"])) {
        badges.push_back(UiText::Get("UI_Server_Test", "시험 중", "Testing"));
    }
    return Join(badges, kSeparator);
}

// Joins what the reply holds and leaves out what it lacks: with a level of 35 and no power or save
// time, a character named Mina reads "Mina · Lv.35". Anything but an object means that there is no
// character.
std::string SummaryOf(const Json& character) {
    if (!character.IsObject()) {
        return UiText::Get("UI_Server_NoChar", "캐릭터 없음 — 새로 시작합니다", "No character — start fresh");
    }

    const std::string nickname = character["nickname"].ToText();
    std::vector parts = {nickname.empty() ? UiText::Get("UI_Server_NoNick", "(닉네임 없음)", "(no name)") : nickname};
    if (character.Has("level")) parts.push_back(Format("Lv.{0:N0}", NumberOf(character["level"])));
    if (character.Has("power")) {
        const std::string power = Utility::PowerText(Tolerant::Double(character["power"]).value_or(0));
        parts.push_back(Format(UiText::Get("UI_Server_Power", "전투력 {0}", "Power {0}"), power));
    }
    if (const std::int64_t savedAt = NumberOf(character["lastSaveAt"]); savedAt > 0) {
        const std::string moment = DateTime::FromUnixMs(savedAt).ToLocalTime().ToString("MM-dd HH:mm");
        parts.push_back(Format(UiText::Get("UI_Server_LastSave", "마지막 저장 {0}", "Last saved {0}"), moment));
    }
    return Join(parts, kSeparator);
}

// The prefix test gathers the whole family of character_ reasons under one text. An empty or
// unknown reason falls through to the last line.
std::string ReasonText(const std::string& reason) {
    if (reason == "closed") return UiText::Get("UI_Server_RClosed", "준비 중", "Not open");
    if (reason == "old_version") return UiText::Get("UI_Server_RVersion", "업데이트 필요", "Update needed");
    if (reason == "blocked") return UiText::Get("UI_Server_RBlocked", "이용 제한", "Restricted");
    if (reason.starts_with("character_")) return UiText::Get("UI_Server_RSuspended", "이용 정지", "Suspended");
    return UiText::Get("UI_Server_RUnavailable", "입장 불가", "Unavailable");
}

std::string LoadFailureText() {
    return UiText::Get("UI_Server_LoadFail", "서버 목록을 불러오지 못했습니다. 잠시 뒤 다시 시도해 주세요.",
                       "Could not load servers. Please try again shortly.");
}

// Gives the text with {0} still in it; the caller puts in the server's name.
std::string ConfirmationFormat(bool hasChar) {
    if (hasChar) {
        return UiText::Get("UI_Server_ConfirmGo",
                           "{0}(으)로 이동합니다.\n지금 캐릭터는 저장되고 게임이 다시 시작됩니다.",
                           "Move to {0}.\nYour current character will be saved and the game will restart.");
    }
    return UiText::Get(
        "UI_Server_ConfirmNew",
        "{0}에서 새 캐릭터로 시작합니다.\n지금 캐릭터는 저장되고 게임이 다시 시작됩니다.\n(언제든 돌아올 수 있습니다)",
        "Start a new character on {0}.\nYour current character will be saved and the game will restart.\n"
        "(You can come back anytime)");
}

}  // namespace

// ---- Whether to offer it ----

void UIServerSelect::OnTitleReady(Ref<TitleManager> tm) {
    if (!tm || _inst || !Device::IsOnline() || !AuthHelper::IsLoggedIn() || AuthHelper::AccountUnverified) return;
    // A player on server 2 gets the button without the gate, so that closing server 2 to newcomers
    // does not take away the way back.
    if (ServerContext::IsS2()) {
        Show(tm);
    } else {
        tm->Start(Gate(tm));
    }
}

// Reads two switches, one for everybody and one for this account, and shows the button if either
// is true. It waits for both answers or for 8 seconds: with one true after 1 second and the other
// silent, the button appears at 8. The answers are shared, because a late read may still add to
// them after the routine has ended.
Routine UIServerSelect::Gate(Ref<TitleManager> tm) {
    const ServerContext::Snapshot snap = ServerContext::Capture();
    const std::array<std::string, 2> paths = {"config/servers/s2/open", "config/servers/s2/qa/" + snap.Uid};
    const auto answers = std::make_shared<std::vector<bool>>();
    for (const std::string& path : paths) {
        Cloud::Database().Read(
            path, [answers](const CloudResult& read) { answers->push_back(ReadServerSwitch(read.value)); });
    }

    const double deadline = Time::Unscaled() + GATE_TIMEOUT;
    while (answers->size() < paths.size() && Time::Unscaled() < deadline) co_await NextFrame();
    if (snap.StillCurrent() && std::ranges::count(*answers, true) > 0) Show(tm);
}

void UIServerSelect::Show(Ref<TitleManager> tm) {
    // Tested again here, since several gates may have been waiting at once.
    if (_inst) return;
    _inst = tm->BackgroundTrans->AddChild<UIServerSelect>("ServerSelect");
    // BuildLayout hangs the button on the title's start button, so the title must be set first.
    _inst->_tm = tm;
    _inst->BuildLayout();
    _inst->RefreshServerButton();
}

void UIServerSelect::RefreshServerButton() {
    serverBtnTxt->SetText(Format(UiText::Get("UI_Server_Button", "{0} · 서버 선택", "{0} · Select Server"),
                                 ServerContext::Label(ServerContext::ServerId())));
}

// ---- The list ----

void UIServerSelect::OnClickServerBtn() {
    if (_busy || ServerSwitch::Running) return;
    SetShown(_tm->SystemMsg, false);
    SetShown(popup, true);
    ShowOnlyStatus(UiText::Get("UI_Server_Loading", "서버 목록을 불러오는 중…", "Loading servers…"));
    // Each click takes a new number, and Close takes one too. If the list is opened as request 1
    // and then closed, the number becomes 2, and the reply to 1 is dropped. The snapshot likewise
    // drops a reply meant for an earlier account or server.
    ServerSwitch::ListMyCharacters(
        Bind([this, request = ++_req, snap = ServerContext::Capture()](bool ok, const Json& reply) {
            if (request == _req && snap.StillCurrent()) OnListed(ok, reply);
        }));
}

void UIServerSelect::Close() {
    if (_busy) return;
    ++_req;
    SetShown(popup, false);
    RefreshServerButton();
}

// During a move Close does nothing, yet the key still counts as taken, so it does not reach
// anything behind the list.
bool UIServerSelect::CloseOnBack() {
    if (!_inst || !_inst->popup || !_inst->popup->ActiveSelf()) return false;
    _inst->Close();
    return true;
}

void UIServerSelect::OnListed(bool ok, const Json& reply) {
    if (!ok || !reply.Has("servers")) return ShowOnlyStatus(LoadFailureText());
    if (IsTrue(reply["blocked"])) {
        return ShowOnlyStatus(
            UiText::Get("UI_Server_Blocked", "이용이 제한된 계정입니다.", "This account is restricted."));
    }

    _servers.clear();
    for (const Json& entry : reply["servers"].Items()) {
        // An unreadable id is stored under 0, which no row looks up. If an id comes twice, the
        // later entry replaces the earlier.
        if (entry.Has("serverId")) _servers[Tolerant::Int(entry["serverId"]).value_or(0)] = entry;
    }
    FillRows();
}

// Starts from the failure state, with the rows hidden and the error in the middle. The first row
// drawn clears the text and moves the line below, so the error remains exactly when no server
// could be shown.
void UIServerSelect::FillRows() {
    ShowOnlyStatus(LoadFailureText());
    for (const int serverId : {ServerContext::S1, ServerContext::S2}) {
        const auto found = _servers.find(serverId);
        if (found == _servers.end() || (serverId == ServerContext::S2 && !IsTrue(found->second["visible"]))) continue;
        FillRow(rows.at(serverId - 1), serverId, found->second);
        statusTxt->SetText("");
        // Under the rows, where a failed move tells why.
        statusTxt->node->SetLocalPosition({0, kStatusUnderRowsY, 0});
    }
}

void UIServerSelect::FillRow(const Row& row, int serverId, const Json& entry) {
    const bool isCurrent = serverId == ServerContext::ServerId();
    const bool canEnter = IsTrue(entry["canEnter"]);
    SetShown(row.root, true);
    row.nameTxt->SetText(NameOf(serverId, entry));
    row.badgeTxt->SetText(BadgesOf(serverId, entry));
    row.infoTxt->SetText(SummaryOf(entry["char"]));
    row.currentTxt->SetText(isCurrent ? UiText::Get("UI_Server_Current", "접속 중", "Current") : "");
    // The button and the "Current" label share one place in the row, so just one of them may be
    // visible.
    SetShown(row.enterBtn, !isCurrent);
    row.enterBtn->SetInteractable(canEnter);
    row.enterTxt->SetText(canEnter ? ServerTexts::Enter() : ReasonText(entry["reason"].ToText()));
}

void UIServerSelect::ShowOnlyStatus(const std::string& status) {
    for (const Row& row : rows) SetShown(row.root, false);
    statusTxt->SetText(status);
    statusTxt->node->SetLocalPosition({0, kListMiddleY, 0});
}

// ---- Moving ----

void UIServerSelect::OnClickEnter(int idx) {
    const int target = idx + 1;
    const auto found = _servers.find(target);
    // The state is checked again at the click, since a move may have begun after the row was
    // drawn.
    if (_busy || ServerSwitch::Running || found == _servers.end() || !IsTrue(found->second["canEnter"])) return;
    if (target == ServerContext::ServerId()) return Close();

    const bool hasChar = found->second["char"].IsObject();
    const auto departure = _servers.find(ServerContext::ServerId());
    // If the present server is not in the list, a cloud save is assumed. ServerSwitch then refuses
    // an empty upload instead of taking the character for a new one.
    const bool departureHasCloud = departure == _servers.end() || departure->second["char"].IsObject();
    _tm->OpenSystemChoicePopup(ServerTexts::Title(), Format(ConfirmationFormat(hasChar), NameOf(target, found->second)),
                               Bind([=, this] { StartSwitch(target, hasChar, departureHasCloud); }), nullptr,
                               ServerTexts::Enter(), ServerTexts::Cancel());
}

void UIServerSelect::StartSwitch(int target, bool hasChar, bool departureHasCloud) {
    if (_busy) return;
    // Set before Begin, which may refuse and call back before it returns; set afterwards, the lock
    // would stay on. Success has no callback, as it ends in a restart.
    SetBusy(true);
    ShowOnlyStatus(UiText::Get("UI_Server_Saving", "지금 캐릭터를 저장하는 중…", "Saving your current character…"));
    ServerSwitch::Begin(target, hasChar, departureHasCloud, Bind([this](const std::string& message) {
                            SetBusy(false);
                            // Has to come before the message, because FillRows writes to the same
                            // status line.
                            FillRows();
                            statusTxt->SetText(message);
                        }));
}

void UIServerSelect::SetBusy(bool busy) {
    _busy = busy;
    closeBtn->SetInteractable(!busy);
}

}  // namespace vorlane
