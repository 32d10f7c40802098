// The chat panel's behaviour: the global node, the rows, sending with its limits, the name headers and translations.
#include "game/social/guild/ChatManager.h"

#include <algorithm>

#include "arcade/EventTuning.h"
#include "base/Strings.h"
#include "base/Unicode.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/app/server/S2Guard.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/RankingManager.h"
#include "game/social/guild/ChatHudOverlap.h"
#include "game/social/guild/ChatSlot.h"
#include "game/social/guild/GuildManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UISystem.h"
#include "platform/cloud/Cloud.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/TextInput.h"
#include "widgets/text/Markup.h"

namespace vorlane {
namespace {

// The first lines are held at most this long, and less when two polls in a row find the same
// number of them.
constexpr double kBacklogSeconds = 1.5;
constexpr float kBacklogPoll = 0.15F;
// A line older than the newest by more than this is put in its place by time; a smaller lag is
// ignored and the line goes to the end.
constexpr std::int64_t kLateMs = 2000;
// Counted in UTF-16 units, as Utf16Substring cuts.
constexpr size_t kGuildTagMax = 12;
// The messages one row may hold, its first included.
constexpr int kGroupLines = 4;
constexpr char kGuestFallback[] = "구글 또는 애플 계정 연동 후 이용 가능합니다.";
constexpr char kLockFallback[] = "가이드 진행 후 채팅을 이용할 수 있습니다.";

// A missing field reads as empty text, not as the printed form of a null.
std::string Text(const Json& value) {
    return value.IsNull() ? std::string() : value.ToText();
}

std::string KeyText(std::string_view key) {
    return UiManager::GetText(key);
}

// Ranks count from zero here, so 0 is the first place and 4 the fifth. The colour is left open and
// the caller closes it with "[-]". BuildNameHeader deals with negative ranks before it comes here,
// as they would otherwise take the colour of the top five.
std::string RankColour(int rank) {
    if (rank == 0) return "[ff5252]";
    if (rank <= 4) return "[fd8d14]";
    if (rank <= 9) return "[ffe17b]";
    if (rank <= 49) return "[7bc6ff]";
    if (rank <= 99) return "[adff7b]";
    if (rank <= 999) return "[bf9270]";
    if (rank <= 9999) return "[ececee]";
    return "[7e7d83]";
}

}  // namespace

// ---- Reading the records ----

ChatManager::CloudChatMsg ChatManager::ReadCloudChat(const Json& value) {
    // Other players wrote these: their markup is taken out, as the guild channel does, so that no field can colour
    // or forge a line.
    CloudChatMsg msg;
    // The ids are kept exactly as written, because they are compared and looked up.
    msg.uid = Text(value["uid"]);
    msg.fuid = Text(value["fuid"]);
    msg.nick = StripChatMarkup(Text(value["nick"]));
    msg.text = StripChatMarkup(Text(value["text"]));
    msg.lang = StripChatMarkup(Text(value["lang"]));
    // Not stripped here: ToChatInfo passes it through CleanGuildTag.
    msg.guild = Text(value["guild"]);
    msg.src = StripChatMarkup(Text(value["src"]));
    // A line without a rank gets -1, which BuildNameHeader shows with the newcomer's tag. A
    // default of 0 would make its sender the first in the ranking.
    msg.rank = static_cast<int>(GuildManager::ToLong(value["rank"], -1));
    msg.srv = static_cast<int>(GuildManager::ToLong(value["srv"], 0));
    // Zero stands for an unknown time, and AppendGlobal does not sort such a line.
    msg.ts = GuildManager::ToLong(value["ts"], 0);
    for (const JsonMember& entry : value["tr"].Members()) {
        msg.tr[StripChatMarkup(entry.key)] = StripChatMarkup(Text(entry.value));
    }
    return msg;
}

std::shared_ptr<ChatInfo> ChatManager::ToChatInfo(const std::string& key, const CloudChatMsg& msg) {
    auto info = std::make_shared<ChatInfo>();
    // The record's key is the line's identity from here on: BacklogFlush finds duplicates by it
    // and OnCloudChatChanged finds the line whose translation has arrived.
    info->_id = key;
    info->senderId = msg.uid;
    info->content = msg.text;
    info->senderInfo = std::make_shared<ProfileData>();
    info->senderInfo->uid = msg.uid;
    info->senderInfo->fuid = msg.fuid;
    const auto cached = _nickByFuid.find(msg.fuid);
    // A name already looked up goes before the one written in the line. An empty entry means that
    // the lookup gave no name, and then the line's own is used.
    info->senderInfo->nickName = cached != _nickByFuid.end() && !cached->second.empty() ? cached->second : msg.nick;
    info->senderInfo->rank = msg.rank;
    // The stated source language goes first; without it the language the sender's game was set to
    // has to do.
    info->srcLang = msg.src.empty() ? msg.lang : msg.src;
    info->guildName = CleanGuildTag(msg.guild);
    info->srv = msg.srv;
    info->ts = msg.ts;
    for (const auto& [language, text] : msg.tr) info->translations[language] = text;
    return info;
}

// Used for other players' lines and for the player's own guild, so that both look alike. Brackets
// left over after the markup is stripped are dropped one by one, and the spaces are trimmed before
// the cut so that leading ones do not use up its length.
std::string ChatManager::CleanGuildTag(const std::string& name) {
    if (name.empty()) return {};
    std::string cleaned;
    for (const char c : Markup::Strip(name)) {
        if (c != '[' && c != ']') cleaned += c;
    }
    return Utf16Substring(Trim(cleaned), 0, kGuildTagMax);
}

// ---- The global node ----

void ChatManager::SubscribeCloudChat() {
    // Does nothing while subscribed, so it may be called again at any time. The buffer has to be
    // in place before the query starts: OnCloudChatAdded decides by it whether a line is held or
    // shown at once.
    if (_chatSubscribed) return;
    _backlogBuf.emplace();
    // A flush left from an earlier subscription would otherwise empty the new buffer too early.
    _backlogCo.Stop();
    _backlogCo = Start(BacklogFlush());
    _chatQuery.added = [this](const std::string& key, const Json& value) { OnCloudChatAdded(key, value); };
    _chatQuery.changed = [this](const std::string& key, const Json& value) { OnCloudChatChanged(key, value); };
    // A failed query clears the subscribed flag, and the next CheckConnectChatServer can then
    // start it afresh.
    _chatQuery.failed = [this](const CloudResult&) { MarkChatDesynced(); };
    _chatQuery.Start(CHAT_PATH, CHAT_LOAD_LAST);
    _chatSubscribed = true;
    // The filter's listener is set up once and stays through later failures and restarts of the
    // chat query; OnDestroy detaches it.
    if (!_filterSubscribed) {
        _filterSubscribed = true;
        _filterHandler = Cloud::Database().Listen(CHATFILTER_PATH, Bind(&ChatManager::OnFilterChanged));
    }
}

void ChatManager::OnFilterChanged(const CloudResult& result) {
    // After a failed read the filter stays as it was.
    if (!result.Ok()) return;
    const Json& value = result.value;
    Utility::ChatFilterEnabled = ReadChatFilterOn(value);
}

void ChatManager::MarkChatDesynced() {
    // The lines already shown stay. While the flag is down, sending to the global channel and
    // tapping its input answer with the offline notice.
    _chatQuery.Stop();
    _chatSubscribed = false;
}

void ChatManager::UnsubscribeCloudChat() {
    if (_chatSubscribed) MarkChatDesynced();
}

void ChatManager::CheckConnectChatServer() {
    if (AuthHelper::IsLoggedIn()) SubscribeCloudChat();
}

// Gathers the first burst of lines so that they can be sorted and shown together. Polls that find
// 0, 8, 20 and 20 lines end the wait at the fourth, after some 0.45 seconds.
Routine ChatManager::BacklogFlush() {
    const double deadline = Time::Unscaled() + kBacklogSeconds;
    long last = -1;
    while (Time::Unscaled() < deadline) {
        const long count = _backlogBuf ? static_cast<long>(_backlogBuf->size()) : 0;
        // An empty buffer does not count as settled: the first line may still be on its way, so
        // the wait then runs to its deadline.
        if (count > 0 && count == last) break;
        last = count;
        co_await RealSeconds(kBacklogPoll);
    }
    std::vector<std::shared_ptr<ChatInfo>> held = _backlogBuf.value_or(std::vector<std::shared_ptr<ChatInfo>>{});
    // From here on OnCloudChatAdded appends directly. No wait follows in this routine, so the held
    // lines go in as one block.
    _backlogBuf.reset();
    // Lines of the same moment are ordered by their key, which gives the same order each time.
    std::ranges::stable_sort(
        held, [](const auto& a, const auto& b) { return a->ts != b->ts ? a->ts < b->ts : a->_id < b->_id; });
    auto& chats = ChatChannels::GlobalChats();
    for (const auto& info : held) {
        // A new subscription can bring lines that the list holds already.
        if (!info->_id.empty() && std::ranges::any_of(chats, [&](const auto& c) { return c->_id == info->_id; })) {
            continue;
        }
        while (chats.size() >= CHAT_LOAD_LAST) chats.erase(chats.begin());
        chats.push_back(info);
        // Held lines are not marked as unread when another channel is shown; only AppendGlobal
        // does that.
        if (ChatChannels::IsGlobal()) AddChatTxt(info);
    }
}

void ChatManager::OnCloudChatAdded(const std::string& key, const Json& value) {
    Errors::Guard("chat line", [&] {
        if (!value.IsObject()) return;
        const CloudChatMsg msg = ReadCloudChat(value);
        // Tested after the markup is stripped, so a line that held nothing else is dropped too.
        if (msg.text.empty()) return;
        const std::shared_ptr<ChatInfo> info = ToChatInfo(key, msg);
        if (_backlogBuf) {
            _backlogBuf->push_back(info);
        } else {
            AppendGlobal(info);
        }
        // The line does not wait for the name. It appears with the one it carries, and
        // ApplyCachedNick corrects it when the answer comes.
        ResolveNickIfNeeded(msg.fuid);
    });
}

// Adds one line to the global list and keeps the list within CHAT_LOAD_LAST. Mostly the line goes
// to the end and gets a row; a clearly late one is sorted in, which takes a rebuild of the view.
void ChatManager::AppendGlobal(const std::shared_ptr<ChatInfo>& info) {
    auto& chats = ChatChannels::GlobalChats();
    const std::int64_t newest = chats.empty() ? 0 : chats.back()->ts;
    // With the newest line at 10000, one at 7500 is late and is sorted in, while one at 8500 goes
    // to the end. When either time is unknown the line goes to the end as well.
    if (info->ts > 0 && newest > 0 && info->ts < newest - kLateMs) {
        auto at = chats.begin();
        // Ends just behind the last line that is not newer. Lines without a time are passed over,
        // and if none is older the late line becomes the first.
        for (auto it = chats.begin(); it != chats.end(); ++it) {
            if ((*it)->ts != 0 && (*it)->ts <= info->ts) at = it + 1;
        }
        // Inserted before the list is trimmed, so in a full list a late line older than all the
        // others is itself the one dropped.
        chats.insert(at, info);
        while (chats.size() > CHAT_LOAD_LAST) chats.erase(chats.begin());
        // Rows are only ever added at the end, so a line in the middle needs them all built again.
        if (ChatChannels::IsGlobal()) RebuildChatView();
        return;
    }
    while (chats.size() >= CHAT_LOAD_LAST) chats.erase(chats.begin());
    chats.push_back(info);
    if (ChatChannels::IsGlobal()) {
        AddChatTxt(info);
    } else {
        ChatChannels::MarkUnread(ChatChannels::Get(ChatChannels::GLOBAL));
    }
}

// Takes only the translations and the source language from a changed record; the text, the sender
// and the time stay as they were first read.
void ChatManager::OnCloudChatChanged(const std::string& key, const Json& value) {
    Errors::Guard("chat translation", [&] {
        const CloudChatMsg msg = ReadCloudChat(value);
        if (msg.tr.empty()) return;
        for (const auto& info : ChatChannels::GlobalChats()) {
            if (info->_id != key) continue;
            // The new set replaces the old one, so a translation that is gone from the record goes
            // here too.
            info->translations.clear();
            for (const auto& [language, text] : msg.tr) info->translations[language] = text;
            if (!msg.src.empty()) info->srcLang = msg.src;
        }
        if (ChatRows) {
            for (const Ref<ChatSlot>& row : ChatRows->GetAllInChildren<ChatSlot>()) {
                if (row->HasMessage(key)) row->RefreshText();
            }
        }
        if (ChatSlotClose && ChatSlotClose->HasMessage(key)) RefreshPreviewText();
        // A translation may print at another height than the text it replaces, so the rows are
        // stacked again.
        LayoutAfterContentChange();
    });
}

void ChatManager::ResolveNickIfNeeded(const std::string& fuid) {
    // One lookup per player is enough: a name already known, even an empty one, and a request
    // still running both end it here.
    if (fuid.empty() || _nickByFuid.contains(fuid) || _nickPending.contains(fuid) || !RankingManager::Instance) return;
    _nickPending.insert(fuid);
    const Ref<ChatManager> self(this);
    // The canonical profile names the player as he is now, whether or not it holds a combat snapshot.
    RankingManager::Instance->FetchCanonicalProfile(fuid, [self, fuid](std::shared_ptr<RankerInfo> ranker) {
        // This runs even if the manager is gone by now. The two name tables are static and need no
        // manager; only the update of the view below asks whether one is left.
        _nickPending.erase(fuid);
        const std::string nick = ranker && ranker->xbase ? StripChatMarkup(ranker->xbase->NickName) : "";
        // An empty name is stored as well, so that a player without one is not looked up again
        // with every line he writes.
        _nickByFuid[fuid] = nick;
        if (self && !nick.empty()) self->ApplyCachedNick(fuid, nick);
    });
}

// Renames the sender in the list first and then writes the headers anew, since BuildNameHeader
// reads the name from the line. When no line changes, no label is touched.
void ChatManager::ApplyCachedNick(const std::string& fuid, const std::string& nick) {
    bool any = false;
    for (const auto& info : ChatChannels::GlobalChats()) {
        if (info->senderInfo && info->senderInfo->fuid == fuid && info->senderInfo->nickName != nick) {
            info->senderInfo->nickName = nick;
            any = true;
        }
    }
    if (!any) return;
    std::vector<Ref<ChatSlot>> rows = ChatRows ? ChatRows->GetAllInChildren<ChatSlot>() : std::vector<Ref<ChatSlot>>{};
    if (ChatSlotClose) rows.push_back(ChatSlotClose);
    for (const Ref<ChatSlot>& row : rows) {
        if (row->HeaderInfo && row->HeaderInfo->senderInfo && row->HeaderInfo->senderInfo->fuid == fuid) {
            row->RankAndNameTxt->SetText(BuildNameHeader(*row->HeaderInfo));
        }
    }
}

// ---- Texts ----

std::string ChatManager::MyChatLangCode() {
    return Utility::LanguageChatCode();
}

std::string ChatManager::NewbieTag() {
    return Utility::LanguageNewbieTag();
}

std::string ChatManager::LangTag(const std::string& code) {
    // Codes are matched by their beginning, whatever their case: "pt-BR" gives PT and "zh-Hant"
    // gives 中. An unknown code is shown itself in capitals, so "it" gives IT.
    if (code.empty()) return {};
    static constexpr std::pair<std::string_view, std::string_view> kTags[] = {
        {"ko", "한"}, {"en", "EN"}, {"zh", "中"}, {"ja", "日"}, {"id", "ID"}, {"pt", "PT"}, {"vi", "VI"},
        {"th", "TH"}, {"ru", "RU"}, {"es", "ES"}, {"tr", "TR"}, {"de", "DE"}, {"fr", "FR"}};
    const std::string lower = ToLower(code);
    for (const auto& [prefix, tag] : kTags) {
        if (lower.starts_with(prefix)) return std::string(tag);
    }
    return ToUpper(code);
}

// Chooses what a line shows. The original wins if the player asked for it, if there is no
// translation or if the line was written in his language; then comes his own language, then
// English, and at last the original again.
std::string ChatManager::PickChatText(const ChatInfo* info) {
    if (!info) return {};
    if (!ChatSlot::ShowOriginal && !info->translations.empty()) {
        const std::string code = MyChatLangCode();
        // Only the part before the hyphen counts here: a player with "zh-tw" sees a line from
        // "zh-cn" as it was written. A line of unknown language is taken for a foreign one.
        const std::string mine = code.substr(0, code.find('-'));
        if (info->srcLang.empty() || !ToLower(info->srcLang).starts_with(mine)) {
            if (const std::string found = info->translations.ValueOr(code); !found.empty()) return found;
            if (code != "en") {
                if (const std::string english = info->translations.ValueOr("en"); !english.empty()) return english;
            }
        }
    }
    return info->content;
}

std::string ChatManager::BuildNameHeader(const ChatInfo& info) const {
    // A channel may write its own header; an empty one means that the common form below is used.
    if (const ChatChannel* channel = ChatChannels::Get(info.channelId)) {
        if (std::string header = channel->Header(&info); !header.empty()) return header;
    }
    std::string name = info.senderInfo ? info.senderInfo->nickName : "";
    if (info.senderInfo && S2Guard::IsMyProfile(info.senderInfo.get())) {
        // The player's own lines show his name as the account has it now, so that a rename is seen
        // before any lookup.
        if (const AccountManager* account = AccountManager::Existing().Get()) name = account->NickName;
    }
    name = UiText::Nickname(name);
    // The tags' brackets are written so that a tag that looks like a colour (a guild "c0ffee") stays text.
    if (!info.guildName.empty()) name = "[e0c070]" + LiteralBrackets(info.guildName) + "[-] " + name;
    if (info.srv == ServerContext::S2) name = "[80c8ff]" + LiteralBrackets(ServerContext::Label(2)) + "[-] " + name;
    if (const std::string tag = LangTag(info.srcLang); !tag.empty()) {
        name = "[b0b0b0]" + LiteralBrackets(tag) + "[-] " + name;
    }
    const int rank = info.senderInfo ? info.senderInfo->rank : -1;
    if (rank < 0) return "[7e7d83]" + LiteralBrackets(NewbieTag()) + "[-] [00ff00]" + name + "[-]";
    // The count shown is one higher than the rank, so 0 is shown as 1. The first "[-]" closes the
    // colour that RankColour left open. The name is passed as an argument and not joined to the
    // format, so that it is not read as part of it.
    return RankColour(rank) +
           Utility::FmtSafe(KeyText("UI_Individual_Player_Rankings") + "[-] [00ff00]{1}[-]", rank + 1, name);
}

// ---- Sending ----

void ChatManager::OnClickChatSend() {
    // The checks below run in order, and the first that fails tells the player why and leaves his
    // text in the box; a blank text just ends it. The view goes to the newest line even when
    // nothing is sent.
    ScrollChatToBottom();
    const bool global = ChatChannels::IsGlobal();
    if (!AuthHelper::IsLoggedIn() || (global && !_chatSubscribed)) {
        GuildManager::Toast(KeyText("UI_Chatting_Offline"));
        return;
    }
    // Guests are held back in the global channel only.
    if (global && AuthHelper::IsAnonymous()) {
        GuildManager::Toast(GuestText());
        return;
    }
    const std::string text = Utility::RemoveEmojiOfString(InputText());
    const std::string trimmed = Trim(text);
    if (trimmed.empty()) return;
    if (Utility::HaveProhibitedWords(text, false)) {
        GuildManager::Toast(KeyText(STR_KEY_PROHIBITED_WORD));
        return;
    }
    // Where the hint stands in the box as its value, it must not go out as a message.
    if (trimmed == Trim(KeyText("UI_Chatting_Description1"))) {
        GuildManager::Toast(KeyText("UI_Chatting_Description1"));
        return;
    }
    const double now = Time::Unscaled();
    if (now - _lastSendTime < CHAT_SEND_COOLDOWN) {
        GuildManager::Toast(UiText::Get("UiMsg_Guild_042", "잠시 후 다시 보내 주세요", "Please wait a moment"));
        return;
    }
    // Set only after the checks above, so a refused text costs no waiting time. A channel that
    // turns the text down below does use it up.
    _lastSendTime = now;
    if (global) {
        // The global line goes out as typed, without its emoji; the other channels get it trimmed.
        SendCloudChat(text);
    } else if (!ChatChannels::Current().Send(trimmed)) {
        return;
    }
    // The box is emptied before the server has answered. If the global line is then refused,
    // RestoreInput brings the text back.
    SetInputText("");
}

// Nothing is added to the list here: the player's own line appears when the query on the same path
// reports it, like anyone else's.
void ChatManager::SendCloudChat(const std::string& text) {
    const AccountManager* account = AccountManager::Existing().Get();
    const std::string uid = AuthHelper::CurrentUserId();
    const std::string fuid =
        RankingManager::Instance ? S2Guard::ProfileKey(RankingManager::Instance->CurrentUid()) : "";
    // The sender is the signed-in user, whom the server checks; the device's own id would name nobody there. The
    // server writes the sender's rank into the line as it lands.
    const Json line = Json::Object({{"uid", uid},
                                    {"fuid", fuid},
                                    {"srv", ServerContext::ServerId()},
                                    {"nick", account ? account->NickName : ""},
                                    {"text", text},
                                    {"ts", ServerTimestamp()},
                                    {"lang", MyChatLangCode()},
                                    {"guild", MyGuildTag()}});
    // Held by the callback so that it can tell, when the answer comes, whether the manager is
    // still there.
    const Ref<ChatManager> self(this);
    Cloud::Database().Push(CHAT_PATH, line, [self, text](const CloudResult& result) {
        if (result.Ok()) return;
        // A refused or lost line was not sent: the player is told, and gets his text back to try again.
        GuildManager::Toast(UiText::Get("UiMsg_Guild_056", "메시지를 보내지 못했습니다. 다시 시도해 주세요",
                                        "Message not sent. Please try again"));
        // Only while the global channel is shown: the text must not land in the input of another
        // channel.
        if (self && self == Instance && ChatChannels::IsGlobal()) self->RestoreInput(text);
        // The line names the guild as this device knows it; after a rename or a kick the next try names it as it is.
        if (GuildManager::Exists()) GuildManager::Instance()->Touch({}, true, false);
    });
}

void ChatManager::RestoreInput(const std::string& text) {
    // An empty box or one with a notice may be filled; whatever the player has typed in the
    // meantime is not written over.
    if (!IsSystemInputText(InputText())) return;
    SetInputText(text);
}

std::string ChatManager::MyGuildTag() const {
    // Empty for a player without a guild, and BuildNameHeader then leaves the tag out.
    if (!GuildManager::Exists() || !GuildManager::Open() || !GuildManager::InGuild()) return {};
    const auto& info = GuildManager::Instance()->Info;
    return info ? CleanGuildTag(info->name) : std::string();
}

// ---- The input ----

std::string ChatManager::GuestText() const {
    const std::string text = UiManager::Instance ? KeyText("UI_Chatting_GuestBlocked") : "";
    // A text that comes back empty or as its own key is not in the table, so the built-in one is
    // shown. Before there is a UiManager the table is not asked at all.
    return text.empty() || text == "UI_Chatting_GuestBlocked" ? kGuestFallback : text;
}

// Tells the game's own texts in the input from the player's. An empty box counts as the game's,
// and so does what the box held at the start. A new notice written with SetInputText has to be
// added here, or it would be taken for something the player typed.
bool ChatManager::IsSystemInputText(const std::string& text) const {
    const std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed == Trim(_sceneInputText)) return true;
    std::string lock = KeyText("txt_Lockchatting");
    if (lock.empty() || lock == "txt_Lockchatting") lock = kLockFallback;
    for (const std::string& system :
         {KeyText("UI_Chatting_Description1"), KeyText("UI_Chatting_Offline"), lock, GuestText()}) {
        if (trimmed == Trim(system)) return true;
    }
    return false;
}

std::string ChatManager::InputText() const {
    return ChatInput ? ChatInput->Value() : std::string();
}

void ChatManager::SetInputText(const std::string& text) {
    if (ChatInput) ChatInput->SetValue(text);
}

void ChatManager::OnClickInput() {
    if (!AuthHelper::IsLoggedIn() || (ChatChannels::IsGlobal() && !_chatSubscribed)) {
        GuildManager::Toast(KeyText("UI_Chatting_Offline"));
        return;
    }
    // Guests get the notice only while the box is locked for them in the global channel.
    if (AuthHelper::IsAnonymous() && ChatInput && !ChatInput->Enabled() && ChatChannels::IsGlobal()) {
        GuildManager::Toast(GuestText());
        return;
    }
    if (IsSystemInputText(InputText())) SetInputText("");
}

// ---- Rows ----

void ChatManager::AddChatTxt(const std::shared_ptr<ChatInfo>& info) {
    if (!info) {
        auto& chats = ChatChannels::GlobalChats();
        if (const auto empty = std::ranges::find(chats, nullptr); empty != chats.end()) chats.erase(empty);
        return;
    }
    // The rows show the tinted text and the preview the plain one, so both are kept.
    const std::string text = PickChatText(info.get());
    const std::string tinted = GuildChatChannel::Tint(info.get(), text);
    const Ref<ChatSlot> last = ChatRows && ChatRows->ChildCount() > 0
                                   ? ChatRows->Child(ChatRows->ChildCount() - 1)->Get<ChatSlot>()
                                   : Ref<ChatSlot>();
    // A row has one header for all its messages, so sender, channel and name must all agree. After
    // a change of name the next line opens a new row.
    const bool sameSender = beforeChatter && last && beforeChatter->senderId == info->senderId &&
                            beforeChatter->channelId == info->channelId && beforeChatter->senderInfo &&
                            info->senderInfo && beforeChatter->senderInfo->nickName == info->senderInfo->nickName;
    // The count starts at 1 with a new row and goes up to 4, so the fifth message in succession
    // opens the next row.
    if (sameSender && beforeChatLine < kGroupLines) {
        last->ChatContentTxt->SetText(last->ChatContentTxt->Text() + "\n" + tinted);
        last->AppendTranslateInfo(info);
        ++beforeChatLine;
    } else if (const Ref<ChatSlot> row = TakeRow()) {
        row->SetSenderInfo(info.get());
        if (ChatSlotClose) ChatSlotClose->SetSenderInfo(info.get());
        row->HeaderInfo = info;
        row->RankAndNameTxt->SetText(BuildNameHeader(*info));
        row->ChatContentTxt->SetText(tinted);
        row->SetTranslateInfo(info);
        beforeChatter = info;
        beforeChatLine = 1;
        // A message joined to the last row leaves the preview's header alone, as its sender is the
        // same.
        if (ChatSlotClose) ChatSlotClose->RankAndNameTxt->SetText(row->RankAndNameTxt->Text());
    }
    if (ChatSlotClose) {
        // Unlike a row, the preview holds just the latest message, so the text and its
        // translations are replaced and not appended.
        ChatSlotClose->ChatContentTxt->SetText(text);
        ChatSlotClose->HeaderInfo = info;
        ChatSlotClose->SetTranslateInfo(info);
        FitCollapsedHeight();
        SetCloseChat();
    }
    LayoutAfterContentChange();
}

void ChatManager::RefreshPreviewText() {
    // The preview shows its message untinted, as it was added.
    if (!ChatSlotClose || ChatSlotClose->infos.empty()) return;
    // The last of the preview's messages is the one it shows.
    ChatSlotClose->ChatContentTxt->SetText(PickChatText(ChatSlotClose->infos.back().get()));
    FitCollapsedHeight();
}

void ChatManager::RebuildChatView() {
    // Forgotten first, so that the first line added below opens a row of its own and is not joined
    // to one that is being destroyed.
    beforeChatter.reset();
    beforeChatLine = 0;
    // A player who has scrolled up keeps his place: the new rows are stacked once they are all there, under the
    // view where it was.
    const std::optional<Vec2> view =
        ChatScrollView && !_stickToBottom ? std::optional(ChatScrollView->Offset()) : std::nullopt;
    // Keeps LayoutAfterContentChange from stacking and moving the view at every line;
    // RepositionSlots does it once below.
    _rebuilding = true;
    if (ChatRows) {
        for (const Ref<Node>& row : ChatRows->Children()) row->Destroy();
    }
    for (const auto& info : ChatChannels::Current().Chats()) AddChatTxt(info);
    _rebuilding = false;
    RepositionSlots(false);
    if (view) {
        // `view` has a value only if there is a scroll view and the player had scrolled up.
        ChatScrollView->SetOffset(*view);
    } else {
        SnapViewportHome();
    }
    if (IsOpen()) StartSettle(false);
}

void ChatManager::ShowChannel(ChatChannel& c) {
    // A call for a channel that is not the one shown changes nothing, so the current channel has
    // to be switched before this.
    if (!ChatChannels::IsShown(&c)) return;
    if (ChatSlotClose) {
        // Otherwise the preview would keep the last line of the channel before.
        ChatSlotClose->ResetForReuse();
    }
    RebuildChatView();
    if (ChatInput) ChatInput->characterLimit = c.Id() == ChatChannels::GLOBAL ? CHAT_TEXT_LIMIT : c.TextLimit();
    // Set after the rebuild, which may have kept the old channel's scroll place; a newly shown
    // channel starts at its newest line.
    _stickToBottom = true;
    if (IsOpen()) ScrollChatToBottom();
    // Needed even when no line was added: for an empty channel this writes the title into the
    // preview.
    SetCloseChat();
    RedrawTabs();
}

void ChatManager::RefreshChannel(ChatChannel& c) {
    if (!ChatChannels::IsShown(&c)) return;
    // Unlike ShowChannel, this leaves a player who has scrolled up where he is.
    RebuildChatView();
    SetCloseChat();
}

void ChatManager::SetPastChatTxt() {
    for (const auto& info : ChatChannels::GlobalChats()) AddChatTxt(info);
}

void ChatManager::Reset() {
    // Three guards, so that one step that throws does not keep the others from running. The rows
    // and the subscription are not touched.
    Errors::Guard("chat reset", [&] { SetShown(ChatBgCloseObj, false); });
    Errors::Guard("chat reset", [&] {
        if (ChatSlotClose) SetShown(ChatSlotClose->node, false);
    });
    Errors::Guard("chat reset", [] { ChatChannels::GlobalChats().clear(); });
}

size_t ChatManager::RowCount() const {
    return ChatRows ? static_cast<size_t>(ChatRows->ChildCount()) : 0;
}

// ---- Opening, closing, translating ----

void ChatManager::OnClickPopChatUI() {
    if (AuthHelper::IsLoggedIn()) SetChatInputEnabled();
    // A tap while the panel is open does not move the view.
    if (!IsOpen()) {
        // Shown before the settling starts, since its routine ends as soon as it finds the panel
        // closed.
        SetShown(ChatBGObj, true);
        ScrollChatToBottom();
        StartSettle(true);
    }
    // After the panel is shown, because the strip's state follows from IsOpen.
    SetCloseChat();
    RedrawTabs();
    Errors::Guard("chat overlap", [&] { ChatHudOverlap::Apply(ChatBGObj, true); });
}

void ChatManager::OnClickCloseChatUI() {
    _openSettleCo.Stop();
    _stickToBottom = true;
    SetShown(ChatBGObj, false);
    SetCloseChat();
    Errors::Guard("chat overlap", [&] { ChatHudOverlap::Apply(ChatBGObj, false); });
}

void ChatManager::OnClickToggleTranslate() {
    // One switch for all rows and the preview, read by PickChatText. Texts already on screen have
    // to be refreshed by hand, which the next lines do.
    ChatSlot::ShowOriginal = !ChatSlot::ShowOriginal;
    if (ChatRows) {
        for (const Ref<ChatSlot>& row : ChatRows->GetAllInChildren<ChatSlot>()) row->RefreshText();
    }
    RefreshPreviewText();
    if (TranslateToggleTxt) {
        // The button names what the next tap brings: while originals are shown it offers the
        // translations.
        TranslateToggleTxt->SetText(
            KeyText(ChatSlot::ShowOriginal ? "UI_Chat_ShowTranslated" : "UI_Chat_ShowOriginal"));
    }
    ScrollChatToBottom();
}

// ---- Life ----

void ChatManager::OnCreate() {
    // Built here so that the widgets exist by the time OnStart fills them.
    BuildLayout();
}

void ChatManager::OnStart() {
    if (!Instance) Instance = Ref<ChatManager>(this);
    // Read before any notice is written, so that IsSystemInputText knows the text the box came
    // with.
    _sceneInputText = InputText();
    // The switch is static and would otherwise keep its state from an earlier manager, while the
    // toggle below starts anew.
    ChatSlot::ShowOriginal = false;
    if (TranslateToggleTxt) TranslateToggleTxt->SetText(KeyText("UI_Chat_ShowOriginal"));
    _channelsHandler = ChatChannels::Changed().Add(Ref<ChatManager>(this), [this] { RedrawTabs(); });
    // The list is shared and can still hold lines from before. It is emptied ahead of the
    // subscription, which loads the latest ones again.
    ChatChannels::GlobalChats().clear();
    if (AuthHelper::IsLoggedIn()) {
        SetShown(ChatBgCloseObj, true);
        SetCloseChat();
        SubscribeCloudChat();
        if (AuthHelper::IsAnonymous()) {
            SetChatInputGuestBlocked();
        } else {
            SetChatInputEnabled();
        }
    } else {
        SetChatInputOffline();
        SetShown(ChatBgCloseObj, true);
        if (ChatSlotClose) SetShown(ChatSlotClose->node, false);
    }
    _chTick = Time::Unscaled() + kTickSeconds;
}

void ChatManager::OnFrame() {
    // Rests between ticks; a tick that is put off only wakes it early, to rest again here.
    const double now = Time::Unscaled();
    if (now < _chTick) return RestFramesUntil(_chTick);
    // The next time is set before the work, so a tick that throws is not tried again in the very
    // next frame.
    _chTick = now + kTickSeconds;
    RestFramesUntil(_chTick);
    TickOnce();
}

void ChatManager::OnDestroy() {
    // Each thing that could still call into this object, such as the query, the filter's listener
    // and the channels' handler, is let go here.
    UnsubscribeCloudChat();
    ChatHudOverlap::RestoreAll();
    _filterHandler.Detach();
    ChatChannels::StopAll();
    if (_channelsHandler) ChatChannels::Changed().Remove(_channelsHandler);
    // Only the manager that holds the place gives it up; a second one that goes away must not
    // clear the first.
    if (Instance.Get() == this) Instance = {};
}

}  // namespace vorlane
