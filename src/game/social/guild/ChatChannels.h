#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Event.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "game/foundation/records/SocialRecords.h"
#include "platform/cloud/CloudResult.h"

namespace vorlane {

/// Follows the children of one realtime-database node: which came, which changed, which went, in key order.
/// The server keeps a chat node to its newest lines, so the whole node is small enough to follow as one value.
/// Every child that comes while the feed runs is told as come, also when more came at once than it keeps or when it
/// went again before the feed heard of it; only those among the last `limit` are kept, and told as gone.
class ChatFeed {
public:
    using ChildHandler = std::function<void(const std::string& key, const Json& value)>;

    ChildHandler added, changed, removed;
    /// A failure of the listener; the feed has stopped.
    std::function<void(const CloudResult&)> failed;
    /// Keeps the last `limit` children, in key order, or ordered by `orderBy` when that is given.
    void Start(const std::string& path, size_t limit, std::string orderBy = {});
    void Stop();
    bool Running() const { return static_cast<bool>(listener); }

private:
    void OnValue(const CloudResult& result);

    CloudListener listener;
    std::map<std::string, Json> known;
    /// The keys of the node's last value, and whether one came since the feed started.
    std::set<std::string> present;
    bool started = false;
    size_t limit = 0;
    std::string orderBy;
};

/// One chat channel of the HUD's chat.
class ChatChannel {
public:
    virtual ~ChatChannel() = default;

    virtual std::string Id() const = 0;
    virtual std::string Title() const = 0;
    virtual bool Available() const = 0;
    /// Oldest first.
    virtual std::vector<std::shared_ptr<ChatInfo>> Chats() const = 0;
    virtual int TextLimit() const { return 50; }
    /// False when nothing was sent.
    virtual bool Send(const std::string& text) { return false; }
    virtual void Tick() {}
    virtual void Stop() {}
    /// The name header of a row; empty for the panel's own.
    virtual std::string Header(const ChatInfo* info) const { return {}; }

    int Unread = 0;
};

/// The global channel: the panel's list of global lines, with the guild's lines merged in by time.
class GlobalChatChannel : public ChatChannel {
public:
    static constexpr size_t MERGED_MAX = 30;

    std::string Id() const override;
    std::string Title() const override;
    bool Available() const override { return true; }
    std::vector<std::shared_ptr<ChatInfo>> Chats() const override;
};

/// The guild's channel, `chat/guild/<gid>`, followed while the player is in a guild.
class GuildChatChannel : public ChatChannel {
public:
    static constexpr size_t LOAD_LAST = 30;
    static constexpr int TEXT_LIMIT = 80;
    static constexpr size_t NICK_LIMIT = 24;
    static constexpr const char* COLOR = "ffd24a";
    static constexpr double kRetrySeconds = 5;

    std::string Id() const override;
    std::string Title() const override;
    bool Available() const override;
    std::vector<std::shared_ptr<ChatInfo>> Chats() const override { return _chats; }
    int TextLimit() const override { return TEXT_LIMIT; }
    bool Send(const std::string& text) override;
    void Tick() override;
    void Stop() override;
    std::string Header(const ChatInfo* info) const override;

    /// A guild line's body in the guild's colour.
    static std::string Tint(const ChatInfo* info, const std::string& text);
    const std::string& ListenedGid() const { return _gid; }

private:
    void OnAdded(const std::string& key, const Json& value);
    void OnRemoved(const std::string& key);
    void Detach();

    std::vector<std::shared_ptr<ChatInfo>> _chats;
    ChatFeed _q;
    std::string _gid;
    bool _sending = false;
    double _retryAt = 0;
};

/// The registry of the chat channels, and which one is shown.
class ChatChannels {
public:
    static constexpr const char* GLOBAL = "global";
    static constexpr const char* GUILD = "guild";

    static const std::vector<std::unique_ptr<ChatChannel>>& All();
    static ChatChannel& Current();
    static bool IsGlobal() { return Current().Id() == GLOBAL; }
    static ChatChannel* Get(const std::string& id);
    static bool IsShown(const ChatChannel* c);
    static void Select(const std::string& id);
    static void MarkUnread(ChatChannel* c);
    static void Tick();
    static void StopAll();
    static Event<>& Changed();
    static void RaiseChanged();
    static const std::string& CurrentId() { return _currentId; }

    /// The global lines that the panel keeps, oldest first.
    static std::vector<std::shared_ptr<ChatInfo>>& GlobalChats();

private:
    static inline std::string _currentId = GLOBAL;
    static inline const bool kKept = RunState::Keep(_currentId);
};

/// The toolkit's markup removed from a text that a player wrote.
std::string StripChatMarkup(const std::string& text);
/// Brackets that the toolkit never reads as a tag, around a text that may look like one.
std::string LiteralBrackets(const std::string& text);

}  // namespace vorlane
