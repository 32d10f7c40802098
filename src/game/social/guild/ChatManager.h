#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/foundation/records/SocialRecords.h"
#include "game/social/guild/ChatChannels.h"
#include "platform/cloud/CloudResult.h"

namespace vorlane {

class ChatChannel;
class ChatSlot;
class Label;
class ScrollView;
class TextInput;
class UiElement;
class Widget;

/// The chat component of the battle HUD: the global channel, the panel of rows and its collapsed preview.
/// Its once-a-second tick also drives the chat channels and a few other features' timers, which therefore run only
/// while the battle HUD lives.
class ChatManager : public Component {
public:
    static inline Ref<ChatManager> Instance;
    static constexpr double kTickSeconds = 1;
    static constexpr const char* STR_KEY_PROHIBITED_WORD = "UI_Nickname_Not_Message3";
    static constexpr const char* CHAT_PATH = "chat/global";
    static constexpr size_t CHAT_LOAD_LAST = 30;
    static constexpr int CHAT_TEXT_LIMIT = 50;
    static constexpr double CHAT_SEND_COOLDOWN = 1.0;
    static constexpr const char* CHATFILTER_PATH = "config/chatFilterEnabled";
    static constexpr float SLOT_GAP = 10;
    static constexpr float BOTTOM_PAD = 8;
    static constexpr float COLLAPSED_LINE_H = 20;
    static constexpr int COLLAPSED_MAX_LINES = 6;
    static constexpr size_t kMaxRows = 30;

    /// The global record as it is read.
    struct CloudChatMsg {
        std::string uid, fuid, nick, text, lang, guild, src;
        int rank = -1;
        int srv = 0;
        std::int64_t ts = 0;
        std::map<std::string, std::string> tr;
    };

    // Widgets, made by the layout.
    Ref<TextInput> ChatInput;
    Ref<Widget> ChatInputColl;
    Ref<Label> ChatInputTxt;
    Ref<Node> ChatBGObj;
    Ref<Node> ChatBgCloseObj;
    Ref<ChatSlot> ChatSlotClose;
    Ref<ScrollView> ChatScrollView;
    Ref<Node> ChatRows;
    Ref<Label> TranslateToggleTxt;
    Ref<Node> GlobalTab, GuildTab;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

    void ShowChannel(ChatChannel& c);
    void RefreshChannel(ChatChannel& c);
    void AddChatTxt(const std::shared_ptr<ChatInfo>& info);
    void ScrollChatToBottom();
    void OnClickChatSend();
    void OnClickPopChatUI();
    void OnClickCloseChatUI();
    void OnClickToggleTranslate();
    void OnClickInput();
    void CheckConnectChatServer();
    void SetPastChatTxt();
    void Reset();
    /// Puts a text that could not be sent back into an empty input of the same channel.
    void RestoreInput(const std::string& text);

    static std::string PickChatText(const ChatInfo* info);
    static std::string MyChatLangCode();
    static std::string LangTag(const std::string& code);
    static std::string NewbieTag();
    static std::string CleanGuildTag(const std::string& name);
    std::string BuildNameHeader(const ChatInfo& info) const;
    static std::shared_ptr<ChatInfo> ToChatInfo(const std::string& key, const CloudChatMsg& msg);
    static CloudChatMsg ReadCloudChat(const Json& value);

    bool IsOpen() const;
    bool Subscribed() const { return _chatSubscribed; }
    size_t RowCount() const;
    /// The text of the input, as the player sees it.
    std::string InputText() const;
    void SetInputText(const std::string& text);

private:
    void BuildLayout();  // ChatLayout.cpp
    void TickOnce();
    void SubscribeCloudChat();
    void UnsubscribeCloudChat();
    void MarkChatDesynced();
    void OnCloudChatAdded(const std::string& key, const Json& value);
    void OnCloudChatChanged(const std::string& key, const Json& value);
    void OnFilterChanged(const CloudResult& result);
    Routine BacklogFlush();
    void AppendGlobal(const std::shared_ptr<ChatInfo>& info);
    void RebuildChatView();
    void RefreshPreviewText();
    void SendCloudChat(const std::string& text);
    std::string MyGuildTag() const;
    void ResolveNickIfNeeded(const std::string& fuid);
    void ApplyCachedNick(const std::string& fuid, const std::string& nick);
    void SetChatInputEnabled();
    void SetChatInputGuestBlocked();
    void SetChatInputOffline();
    bool IsSystemInputText(const std::string& text) const;
    std::string GuestText() const;
    void SetCloseChat();
    void FitCollapsedHeight();
    static std::string CutForCollapsed(const std::string& s, size_t n);
    Ref<ChatSlot> TakeRow();
    void RepositionSlots(bool keepView);
    void SnapViewportHome();
    void LayoutAfterContentChange();
    /// The rows laid out again on the frames after the panel opens, and after its rows are rebuilt: a label's size
    /// can change once its fonts and its parent's size have settled.
    Routine OpenSettleRoutine();
    Routine RebuildSettleRoutine();
    void StartSettle(bool opening);
    void WireCollapsedChatClick();
    void OnChatDragStarted();
    void OnChatDragFinished();
    void RedrawTabs();

    std::shared_ptr<ChatInfo> beforeChatter;
    int beforeChatLine = 0;
    std::optional<std::vector<std::shared_ptr<ChatInfo>>> _backlogBuf;
    RoutineHandle _backlogCo;
    ChatFeed _chatQuery;
    bool _chatSubscribed = false;
    bool _filterSubscribed = false;
    double _lastSendTime = -1e9;
    CloudListener _filterHandler;
    double _chTick = 0;
    std::string _sceneInputText;
    bool _stickToBottom = true;
    bool _dragging = false;
    /// The rows are being built again: each one added waits for the whole to be stacked.
    bool _rebuilding = false;
    RoutineHandle _openSettleCo, _rebuildSettleCo;
    float _collapsedFitWidth = -1;
    /// The collapsed preview's text box, as last looked up for its node.
    Ref<UiElement> _collapsedBox;
    std::string _collapsedFull;
    std::optional<std::string> _collapsedShown;
    std::uint64_t _channelsHandler = 0;

    static inline std::map<std::string, std::string> _nickByFuid;
    static inline std::set<std::string> _nickPending;
    static inline const bool kKept = RunState::Keep(_nickByFuid, _nickPending);
};

}  // namespace vorlane
