/*
 * Keeps the chat channels and the lines of the guild's chat. ChatChannels::Tick drives the guild
 * channel, which starts a ChatFeed on its guild's node when the player has one and stops it when
 * the guild changes. A line travels from the listener through ChatFeed::OnValue to
 * GuildChatChannel::OnAdded, which files it by time and tells the ChatManager panel. Send pushes
 * to the same node. The id of the shown channel is shared by all of this, and Changed tells the
 * tabs to redraw.
 */
#include "game/social/guild/ChatChannels.h"

#include <algorithm>

#include "base/Unicode.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/app/server/ServerContext.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/social/guild/ChatManager.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildPackage.h"
#include "platform/cloud/Cloud.h"
#include "widgets/TextInput.h"
#include "widgets/text/Markup.h"

namespace vorlane {
namespace {

/// Stops the toolkit from reading a bracket as the start of a tag.
constexpr char kZeroWidth[] = "\u200b";

// Filled on first use. The global channel must stay first, because Current falls back to the front
// of the list.
std::vector<std::unique_ptr<ChatChannel>>& Registry() {
    static std::vector<std::unique_ptr<ChatChannel>> all;
    if (all.empty()) {
        all.push_back(std::make_unique<GlobalChatChannel>());
        all.push_back(std::make_unique<GuildChatChannel>());
    }
    return all;
}

// A missing line gives 0, which the merge of the global channel takes as an unknown time.
std::int64_t Ts(const std::shared_ptr<ChatInfo>& info) {
    return info ? info->ts : 0;
}

}  // namespace

std::string StripChatMarkup(const std::string& text) {
    std::string plain = Markup::Strip(text);
    // What is left of a bracket may still close into a tag with the text around it.
    std::string safe;
    // Every bracket that survives gets a zero-width space behind it, so "a[b" keeps its look but
    // cannot open a tag.
    for (const char c : plain) {
        safe += c;
        if (c == '[') safe += kZeroWidth;
    }
    return safe;
}

std::string LiteralBrackets(const std::string& text) {
    return std::string("[") + kZeroWidth + text + "]";
}

// ---- The feed ----

void ChatFeed::Start(const std::string& path, size_t keep, std::string order) {
    // Empties the state of the former path, so the first value of the new one counts as a
    // beginning and not as a change.
    Stop();
    limit = keep;
    orderBy = std::move(order);
    listener = Cloud::Database().ListenToChildren(path, [this](const CloudResult& result) { OnValue(result); });
}

// The handlers stay set and `removed` is not called for the children forgotten here.
void ChatFeed::Stop() {
    listener.Detach();
    known.clear();
    present.clear();
    started = false;
}

// Each value is the whole node, so what happened is found by comparing it with the one before. The
// handlers hear of it in a fixed order: the children gone, then those that came but are not kept,
// then the kept ones that are new or changed.
void ChatFeed::OnValue(const CloudResult& result) {
    if (!result.Ok()) {
        Stop();
        if (failed) failed(result);
        return;
    }
    using Child = std::pair<std::string, Json>;
    const auto inOrder = [&](std::vector<Child>& children) {
        if (orderBy.empty()) return;
        // Stable, so children with equal values keep the order they had.
        std::ranges::stable_sort(children, [&](const Child& a, const Child& b) {
            return GuildManager::ToLong(a.second[orderBy], 0) < GuildManager::ToLong(b.second[orderBy], 0);
        });
    };
    std::vector<Child> children;
    for (const JsonMember& member : result.value.Members()) children.emplace_back(member.key, member.value);
    inOrder(children);

    // Once the feed has begun, every child that came since the last value is told, also one that more of its kind
    // pushed before the last `limit`, or that came and went between two values; they are not kept.
    std::vector<Child> earlier;
    if (started) {
        // With 35 children and a limit of 30 this visits the first 5. Adding to `i` instead of
        // subtracting from the size keeps the unsigned numbers from wrapping when there are fewer
        // children than the limit.
        for (size_t i = 0; i + limit < children.size(); ++i) {
            if (!present.contains(children[i].first)) earlier.push_back(children[i]);
        }
        for (const JsonMember& member : result.passed.Members()) {
            if (!present.contains(member.key)) earlier.emplace_back(member.key, member.value);
        }
        // The two sources above are joined in key order first, which then settles ties in the
        // order by value.
        std::ranges::stable_sort(earlier, {}, &Child::first);
        inOrder(earlier);
    }
    started = true;
    present.clear();
    // Taken before the cut below, so a child outside the limit is remembered as seen and not told
    // again with the next value.
    for (const Child& child : children) present.insert(child.first);
    if (children.size() > limit) children.erase(children.begin(), children.end() - static_cast<long>(limit));

    std::map<std::string, Json> now;
    for (const auto& [key, value] : children) now.emplace(key, value);
    // The loops below walk local copies, so a handler that stops or restarts the feed does not
    // alter what they walk.
    const std::map<std::string, Json> before = std::exchange(known, now);
    for (const auto& [key, value] : before) {
        // A child also counts as gone when newer ones push it out of the last `limit`, although
        // the node may still hold it.
        if (!now.contains(key) && removed) removed(key, value);
    }
    for (const auto& [key, value] : earlier) {
        if (added) added(key, value);
    }
    for (const auto& [key, value] : children) {
        const auto old = before.find(key);
        if (old == before.end()) {
            // A child that returns to the last `limit` because a newer one was deleted is told as
            // come once more, so a receiver must expect a key it has had before.
            if (added) added(key, value);
        } else if (!(old->second == value) && changed) {
            changed(key, value);
        }
    }
}

// ---- The registry ----

const std::vector<std::unique_ptr<ChatChannel>>& ChatChannels::All() {
    return Registry();
}

ChatChannel& ChatChannels::Current() {
    if (ChatChannel* found = Get(_currentId)) return *found;
    return *Registry().front();
}

ChatChannel* ChatChannels::Get(const std::string& id) {
    for (const auto& channel : Registry()) {
        if (channel->Id() == id) return channel.get();
    }
    return nullptr;
}

bool ChatChannels::IsShown(const ChatChannel* c) {
    return c && c->Id() == _currentId;
}

// An unknown or unavailable channel leaves everything as it is. Choosing the shown channel again
// only clears its count and raises Changed; the panel is not rebuilt.
void ChatChannels::Select(const std::string& id) {
    ChatChannel* channel = Get(id);
    if (!channel || !channel->Available()) return;
    const bool switched = id != _currentId;
    _currentId = id;
    channel->Unread = 0;
    if (switched && ChatManager::Instance) ChatManager::Instance->ShowChannel(*channel);
    RaiseChanged();
}

void ChatChannels::MarkUnread(ChatChannel* c) {
    if (!c || IsShown(c)) return;
    ++c->Unread;
    RaiseChanged();
}

void ChatChannels::Tick() {
    for (const auto& channel : Registry()) {
        Errors::Guard("chat channel", [&] { channel->Tick(); });
    }
    // Runs after the channels' ticks. When the player leaves the guild with its channel shown,
    // that channel has just dropped its lines, and the panel moves to the global one here.
    if (!Current().Available() && _currentId != GLOBAL) Select(GLOBAL);
}

void ChatChannels::StopAll() {
    for (const auto& channel : Registry()) {
        Errors::Guard("chat channel", [&] { channel->Stop(); });
    }
    // Set directly and not through Select, so this reset itself neither redraws the panel nor
    // raises Changed.
    _currentId = GLOBAL;
}

Event<>& ChatChannels::Changed() {
    static Event<> changed;
    return changed;
}

void ChatChannels::RaiseChanged() {
    Changed().Raise();
}

std::vector<std::shared_ptr<ChatInfo>>& ChatChannels::GlobalChats() {
    static std::vector<std::shared_ptr<ChatInfo>> chats;
    // The static's initialiser registers the clearing once, at the first call.
    static const bool kForgotten = RunState::OnNewRun([] { chats.clear(); });
    (void)kForgotten;
    return chats;
}

// ---- The global channel ----

std::string GlobalChatChannel::Id() const {
    return ChatChannels::GLOBAL;
}

std::string GlobalChatChannel::Title() const {
    return UiText::Get("UiMsg_Chat_All", "전체", "All");
}

std::vector<std::shared_ptr<ChatInfo>> GlobalChatChannel::Chats() const {
    const std::vector<std::shared_ptr<ChatInfo>>& base = ChatChannels::GlobalChats();
    const ChatChannel* guild = ChatChannels::Get(ChatChannels::GUILD);
    // Without guild lines the global list is returned as it is; MERGED_MAX cuts only a merged
    // list.
    if (!guild || !guild->Available()) return base;
    const std::vector<std::shared_ptr<ChatInfo>> guildChats = guild->Chats();
    if (guildChats.empty()) return base;

    std::vector<std::shared_ptr<ChatInfo>> merged = base;
    for (const auto& line : guildChats) {
        // After the last line whose time is known and not later; a line of unknown time anchors nothing.
        auto at = merged.begin();
        // With times 10, 0 and 30, a line of time 20 goes right behind the 10. When no known time
        // is early enough, it goes to the front.
        for (auto it = merged.begin(); it != merged.end(); ++it) {
            if (Ts(*it) != 0 && Ts(*it) <= Ts(line)) at = it + 1;
        }
        merged.insert(at, line);
    }
    // Cuts the oldest: 25 global and 10 guild lines make 35, and the first 5 go.
    if (merged.size() > MERGED_MAX) merged.erase(merged.begin(), merged.end() - static_cast<long>(MERGED_MAX));
    return merged;
}

// ---- The guild channel ----

std::string GuildChatChannel::Id() const {
    return ChatChannels::GUILD;
}

std::string GuildChatChannel::Title() const {
    return UiText::Get("UiMsg_Chat_Guild", "길드", "Guild");
}

bool GuildChatChannel::Available() const {
    return GuildManager::Exists() && GuildManager::Open() && GuildManager::InGuild();
}

std::string GuildChatChannel::Tint(const ChatInfo* info, const std::string& text) {
    if (!info || info->channelId != ChatChannels::GUILD || text.empty()) return text;
    return std::string("[") + COLOR + "]" + text + "[-]";
}

// Compares the guild that should be followed with the one that is. Equal ids end the tick at once,
// which is the usual case; a new id stops the old feed before the new one starts, and an empty id
// only stops.
void GuildChatChannel::Tick() {
    // Available is asked first, so the guild manager's Gid is read only when the manager exists.
    const std::string wanted = Available() && AuthHelper::IsLoggedIn() ? GuildManager::Instance()->Gid : "";
    if (wanted == _gid) return;
    // The wait holds only while nothing is followed: after a failure at second 100 the next try
    // comes at 105. A direct change from one guild to another does not wait.
    if (!wanted.empty() && _gid.empty() && Time::RealSinceStart() < _retryAt) return;
    Stop();
    if (!wanted.empty()) {
        _gid = wanted;
        // The handlers are in place before Start, so no value can come before them.
        _q.added = [this](const std::string& key, const Json& value) { OnAdded(key, value); };
        _q.removed = [this](const std::string& key, const Json&) { OnRemoved(key); };
        _q.failed = [this](const CloudResult&) {
            // Detach keeps the lines on view, and the emptied _gid lets a later Tick start the
            // feed again.
            Detach();
            _retryAt = Time::RealSinceStart() + kRetrySeconds;
        };
        _q.Start("chat/guild/" + wanted, LOAD_LAST, "ts");
    }
    ChatChannels::RaiseChanged();
}

// An empty _gid also makes Send refuse until a feed runs again.
void GuildChatChannel::Detach() {
    _q.Stop();
    _gid.clear();
}

void GuildChatChannel::Stop() {
    // Read before the list is cleared: the global view needs a redraw only if it had guild lines
    // to lose.
    const bool dropped = !_chats.empty();
    Detach();
    _chats.clear();
    Unread = 0;
    if (!ChatManager::Instance) return;
    if (ChatChannels::IsShown(this)) {
        ChatManager::Instance->ShowChannel(*this);
    } else if (dropped && ChatChannels::IsGlobal()) {
        ChatManager::Instance->RefreshChannel(ChatChannels::Current());
    }
}

void GuildChatChannel::OnAdded(const std::string& key, const Json& value) {
    // A key can come again when the feed restarts after a failure, or when an older line moves
    // back among the last ones.
    if (std::ranges::any_of(_chats, [&](const auto& info) { return info->_id == key; })) return;
    Errors::Guard("guild chat line", [&] {
        const std::string uid = value["uid"].IsNull() ? "" : value["uid"].ToText();
        const std::string nick = value["nick"].IsNull() ? "" : value["nick"].ToText();
        const std::string msg = value["msg"].IsNull() ? "" : value["msg"].ToText();
        const std::string sys = value["sys"].IsNull() ? "" : value["sys"].ToText();
        auto info = std::make_shared<ChatInfo>();
        info->_id = key;
        info->ts = GuildManager::ToLong(value["ts"], 0);
        info->channelId = ChatChannels::GUILD;
        info->senderInfo = std::make_shared<ProfileData>();
        info->senderInfo->uid = uid;
        info->senderInfo->nickName = StripChatMarkup(nick);
        info->senderInfo->rank = -1;
        info->senderInfo->fuid = ServerContext::IsS2() ? uid + ServerContext::S2_SUFFIX : uid;
        // Only a gift with a text of its own becomes a system line, whose "_sys" sender makes
        // Header leave out the name. Anything else is filed as the sender's message.
        if (const std::string line = sys == "gift" ? GuildPackage::ChatLine(sys, nick) : ""; !line.empty()) {
            info->content = line;
            info->senderId = "_sys";
        } else {
            info->content = StripChatMarkup(msg);
            info->senderId = uid;
        }

        auto at = _chats.begin();
        // A line goes behind the last one that is not later, so equal times keep their order of
        // arrival: 20 into 10, 20, 30 lands third.
        for (auto it = _chats.begin(); it != _chats.end(); ++it) {
            if ((*it)->ts <= info->ts) at = it + 1;
        }
        // Must be read before the insert, which invalidates the iterator.
        const bool atEnd = at == _chats.end();
        _chats.insert(at, info);
        while (_chats.size() > LOAD_LAST) _chats.erase(_chats.begin());

        if (!ChatManager::Instance) return;
        const std::vector<std::shared_ptr<ChatInfo>> view = ChatChannels::Current().Chats();
        // Appending is enough only when the line is last in the shown view too; a line that lands
        // further up needs the whole view redrawn.
        if (atEnd && (view.empty() || view.back() == info)) {
            ChatManager::Instance->AddChatTxt(info);
        } else {
            ChatManager::Instance->RefreshChannel(ChatChannels::Current());
        }
    });
}

void GuildChatChannel::OnRemoved(const std::string& key) {
    if (std::erase_if(_chats, [&](const auto& info) { return info->_id == key; }) > 0 && ChatManager::Instance) {
        ChatManager::Instance->RefreshChannel(ChatChannels::Current());
    }
}

// True means that the push was issued, not that it arrived; a failure is told later, in the
// callback. While one message is under way, further ones are refused.
bool GuildChatChannel::Send(const std::string& text) {
    if (!Available() || _gid.empty() || _sending) return false;
    const AccountManager* account = AccountManager::Existing().Get();
    const std::string nick = account ? Utf16Substring(account->NickName, 0, NICK_LIMIT) : "";
    const std::string msg = Utf16Substring(text, 0, TEXT_LIMIT);
    // Copied, because the player may have changed guilds by the time the answer comes.
    const std::string gid = _gid;
    _sending = true;
    const Ref<ChatManager> panel = ChatManager::Instance;
    Cloud::Database().Push(
        "chat/guild/" + gid,
        Json::Object({{"uid", AuthHelper::CurrentUserId()}, {"nick", nick}, {"msg", msg}, {"ts", ServerTimestamp()}}),
        [this, panel, gid, text](const CloudResult& result) {
            _sending = false;
            if (result.Ok()) return;
            GuildManager::Toast(UiText::Get("UiMsg_Guild_056", "메시지를 보내지 못했습니다. 다시 시도해 주세요",
                                            "Message not sent. Please try again"));
            // The text goes back to the input, uncut, only if the same panel still shows the same
            // guild's chat, so that it never lands in another conversation.
            if (panel && panel == ChatManager::Instance && ChatChannels::IsShown(this) && _gid == gid) {
                panel->RestoreInput(text);
            }
            if (GuildManager::Exists()) GuildManager::Instance()->Touch({}, true, false);
        });
    return true;
}

std::string GuildChatChannel::Header(const ChatInfo* info) const {
    std::string head = std::string("[") + COLOR + "][" + Title() + "][-]";
    if (!info || info->senderId == "_sys") return head;
    std::string name = info->senderInfo ? info->senderInfo->nickName : "";
    // The player's own lines take the name from the account, so they show the current name and not
    // the one stored with the line.
    if (info->senderInfo && info->senderInfo->uid == AuthHelper::CurrentUserId()) {
        if (const AccountManager* account = AccountManager::Existing().Get()) name = account->NickName;
    }
    return head + " [" + COLOR + "]" + UiText::Nickname(name) + "[-]";
}

}  // namespace vorlane
