// The guild's chat page: the latest fifty lines of the guild's chat node in one label, and a field to send one.
#include <algorithm>

#include "base/Strings.h"
#include "base/Unicode.h"
#include "engine/Time.h"
#include "game/app/title/AuthHelper.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/GuildPackage.h"
#include "game/social/guild/UIGuild.h"
#include "platform/cloud/Cloud.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/TextInput.h"

namespace vorlane {

// Holds a sorted window of chat messages, writes it into one label and pushes the player's own
// lines to the same node. StartChat opens the feed on the node named by the guild id. For each
// added entry OnChatAdded builds the line, files it through KeepChatMsg and sets the label to all
// kept lines joined. SendChat leaves the label alone, so a sent line shows once the feed reports
// it. _chatSending and _nextSend hold back a further push while one is under way or too recent.
std::string UIGuild::ChatLineOf(const std::string& nick, const std::string& msg, const std::string& sys) {
    if (std::string line = GuildPackage::ChatLine(sys, nick); !line.empty()) return line;
    // The brackets around the name are the line's own: a name of six hex digits must not read as a colour.
    return LiteralBrackets(UiText::Nickname(StripChatMarkup(nick))) + " " + StripChatMarkup(msg);
}

// Removing the entry with the same key first makes a repeated key replace its line instead of
// showing it twice. Equal times fall back to the key, so the order does not depend on arrival:
// times 5, 9, 5 with keys c, a, b end as b, c, a.
void UIGuild::KeepChatMsg(std::vector<ChatMsg>& msgs, ChatMsg msg) {
    std::erase_if(msgs, [&](const ChatMsg& kept) { return kept.key == msg.key; });
    msgs.push_back(std::move(msg));
    std::ranges::stable_sort(msgs, [](const ChatMsg& a, const ChatMsg& b) {
        if (a.ts != b.ts) return a.ts < b.ts;
        return a.key < b.key;
    });
    // The oldest stand in front after the sort, so the surplus goes from there. In a full list, a
    // late message older than all the others is itself the one cut.
    if (msgs.size() > kChatKeep) msgs.erase(msgs.begin(), msgs.end() - kChatKeep);
}

void UIGuild::StartChat() {
    if (!GuildManager::InGuild()) return;
    // The earlier feed is stopped before the lists are emptied, so that the new feed starts on an
    // empty window.
    StopChat();
    _chatMsgs.clear();
    _chatLines.clear();
    chatScroll->ResetPosition();
    Set(chatTxt, {});
    _chatFeed = std::make_unique<ChatFeed>();
    const Ref<UIGuild> self(this);
    _chatFeed->added = [self](const std::string& key, const Json& value) {
        if (self) self->OnChatAdded(key, value);
    };
    _chatFeed->Start("chat/guild/" + GM()->Gid, kChatKeep, "ts");
}

void UIGuild::StopChat() {
    if (!_chatFeed) return;
    _chatFeed->Stop();
    _chatFeed.reset();
}

void UIGuild::OnChatAdded(const std::string& key, const Json& value) {
    try {
        const auto text = [&](std::string_view field) {
            return value[field].IsNull() ? std::string() : value[field].ToText();
        };
        // The message is built in full before KeepChatMsg runs, so a throw while its fields are
        // read leaves _chatMsgs as it was.
        KeepChatMsg(_chatMsgs, {.ts = GuildManager::ToLong(value["ts"], 0),
                                .key = key,
                                .line = ChatLineOf(text("nick"), text("msg"), text("sys"))});
        _chatLines.clear();
        std::string all;
        for (const ChatMsg& msg : _chatMsgs) {
            _chatLines.push_back(msg.line);
            if (!all.empty()) all += "\n";
            all += msg.line;
        }
        Set(chatTxt, all);
        // While the reader is dragging, the view stays where he holds it; otherwise it follows the
        // newest line.
        if (!chatScroll || !chatScroll->IsDragging()) ScrollChatToEnd();
    } catch (const std::exception&) {
        // A line that cannot be read is left out.
    }
}

void UIGuild::ScrollChatToEnd() {
    if (!chatScroll) return;
    try {
        // Content that fits, give or take one unit, goes back to the start: 401 against a view of
        // 400 resets, 402 scrolls to the end.
        if (chatScroll->ContentBox().height <= chatScroll->ViewBox().height + 1) {
            chatScroll->ResetPosition();
        } else {
            chatScroll->SetDragAmount({0, 1});
        }
    } catch (const std::exception&) {
        chatScroll->ResetPosition();
    }
}

void UIGuild::SendChat() {
    if (!chatInput || !GuildManager::InGuild()) return;
    std::string text = Trim(chatInput->Value());
    if (text.empty() || _chatSending) return;
    const double now = Time::RealSinceStart();
    if (now < _nextSend) {
        GuildManager::Toast(T("UiMsg_Guild_042", "잠시 후 다시 보내 주세요", "Please wait a moment"));
        return;
    }
    // Cut before the word check, so the text that is checked is the text that is sent.
    text = Utf16Substring(text, 0, kChatLength);
    bool prohibited = false;
    try {
        prohibited = GM()->ProhibitedEnabled && Utility::HaveProhibitedWords(text, false);
    } catch (const std::exception&) {
    }
    if (prohibited) {
        GuildManager::LastRejectWord.clear();
        GuildManager::Toast(GuildManager::ResultText("prohibited"));
        return;
    }
    // The wait begins only after the text has passed the checks, so a refused message costs the
    // player no time.
    _nextSend = now + kChatSpacing;
    const AccountManager* account = AccountManager::Existing().Get();
    _chatSending = true;
    chatInput->SetValue("");
    const Ref<UIGuild> self(this);
    Cloud::Database().Push(
        "chat/guild/" + GM()->Gid,
        Json::Object({{"uid", AuthHelper::CurrentUserId()},
                      {"nick", account ? account->NickName : "-"},
                      {"msg", text},
                      {"ts", ServerTimestamp()}}),
        [self, text](const CloudResult& result) {
            if (!self) return;
            self->_chatSending = false;
            if (result.Ok()) return;
            GuildManager::Toast(T("UiMsg_Guild_056", "메시지를 보내지 못했습니다. 다시 시도해 주세요",
                                  "Message not sent. Please try again"));
            // The field was emptied before the push. The text comes back only if nothing new has
            // been typed meanwhile.
            if (self->chatInput && self->chatInput->Value().empty()) self->chatInput->SetValue(text);
            // A failed message lifts the wait, so the player can retry at once.
            self->_nextSend = 0;
            if (GuildManager::Exists()) GM()->Touch({}, true);
        });
}

}  // namespace vorlane
