// The small pieces around the HUD's chat: the channel tabs of the open panel, and the collapsed strip's channel and
// menu buttons.
#include "game/social/guild/ChatHudWidgets.h"

#include "engine/Time.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/foundation/util/UiText.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/ChatManager.h"
#include "game/social/guild/ChatSlot.h"
#include "game/social/guild/GuildManager.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"

namespace vorlane {
namespace {

// The regular redraw catches what raises no event, such as a channel that becomes available.
constexpr double kRedrawSeconds = 1;
constexpr double kMenuPollSeconds = 0.5;
constexpr const char* kUnreadDot = "[ff4040]•[-]";

void PlayTap() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
}

/// The pill behind a label: the button's face, or else the first sprite under it that is not on its own node.
Ref<Sprite> FindPill(const Ref<Node>& node, const Ref<Button>& button) {
    // A button without a face falls through to the search below. Sprites on the node itself are
    // passed over there, and null means that there is no pill to colour.
    if (button && button->face) return button->face;
    for (const Ref<Sprite>& sprite : node->GetAllInChildren<Sprite>())
        if (sprite->node != node) return sprite;
    return nullptr;
}

/// Hidden by scale, so that the component still hears of changes; a hidden button takes no taps.
void SetHidden(const Ref<Node>& node, bool hidden) {
    // Showing sets the scale to exactly 1, whatever it was before hiding. Without a TouchArea on
    // the node only the scale changes.
    node->SetLocalScale(hidden ? 0.0F : 1.0F);
    if (const Ref<TouchArea> area = node->Get<TouchArea>()) area->SetEnabled(!hidden);
}

}  // namespace

// ---- ChatChannelTab ----

Ref<ChatChannelTab> ChatChannelTab::Make(Ref<Node> button, std::string channelId) {
    // An existing component is reused, so a second Make on the same button adds no second tab.
    const Ref<ChatChannelTab> tab = button->GetOrAdd<ChatChannelTab>();
    tab->channelId = std::move(channelId);
    tab->_btn = button->Get<Button>();
    if (tab->_btn) {
        tab->label = tab->_btn->label;
        tab->_btn->onClick.Set(CLICK_ON(tab, OnClick));
    }
    tab->pill = FindPill(button, tab->_btn);
    // Draws now that the channel, the label and the pill are known; a redraw before this point
    // could not use them.
    tab->Redraw();
    return tab;
}

void ChatChannelTab::OnEnable() {
    // Drops a subscription left from before, so that enabling twice does not redraw twice for each
    // change.
    ChatChannels::Changed().Remove(_changed);
    _changed = ChatChannels::Changed().Add(Ref<ChatChannelTab>(this), [this] { Redraw(); });
    Redraw();
}

void ChatChannelTab::OnDisable() {
    ChatChannels::Changed().Remove(_changed);
    _changed = 0;
}

void ChatChannelTab::OnFrame() {
    // A frame that comes before the time is due only goes back to rest; redraws from Changed do
    // not move this clock.
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    _next = Time::Unscaled() + kRedrawSeconds;
    RestFramesUntil(_next);
    Redraw();
}

void ChatChannelTab::Redraw() {
    const ChatChannel* channel = ChatChannels::Get(channelId);
    // An id that the registry does not know hides the tab, while a channel that is merely
    // unavailable stays visible in the locked colours.
    if (!channel) {
        if (_shown) SetHidden(node, true);
        _shown = false;
        return;
    }
    _available = channel->Available();
    if (!_shown) SetHidden(node, false);
    _shown = true;
    const bool current = ChatChannels::IsShown(channel);
    if (label) {
        std::string text = channel->Title();
        // The shown channel gets no dot, and neither does a locked one, whatever their counts say.
        if (_available && !current && channel->Unread > 0) text += kUnreadDot;
        label->SetText(text);
        label->SetColor(!_available ? LOCK_TXT : current ? ON_TXT : OFF_TXT);
    }
    if (pill) pill->SetColor(!_available ? LOCK_BG : current ? ON_BG : OFF_BG);
}

// Selects an available channel. A tap on the locked guild tab explains itself instead, with the
// first reason that applies: the content is not unlocked, the guild is not open, or the player has
// yet to join one.
void ChatChannelTab::OnClick() {
    if (!_shown) return;
    PlayTap();
    ChatChannel* channel = ChatChannels::Get(channelId);
    if (!channel) return;
    if (channel->Available()) {
        ChatChannels::Select(channelId);
        return;
    }
    if (channelId != ChatChannels::GUILD) return;
    if (!ContentUnlocks::CheckOrToast(ContentUnlocks::GUILD)) return;
    if (!GuildManager::Open()) {
        GuildManager::Toast(UiText::Get("UiMsg_Guild_001", "길드가 아직 열리지 않았습니다", "Guild is not open yet"));
    } else {
        GuildManager::Toast(UiText::Get("UiMsg_Chat_GuildNeed", "길드에 가입하면 길드 채팅을 쓸 수 있습니다",
                                        "Join a guild to use guild chat"));
    }
}

// ---- ChatCollapsedChannelBtn ----

Ref<ChatCollapsedChannelBtn> ChatCollapsedChannelBtn::Make(Ref<Node> button) {
    const Ref<ChatCollapsedChannelBtn> made = button->GetOrAdd<ChatCollapsedChannelBtn>();
    made->_btn = button->Get<Button>();
    if (made->_btn) {
        made->label = made->_btn->label;
        made->_btn->onClick.Set(CLICK_ON(made, Next));
    }
    made->pill = FindPill(button, made->_btn);
    made->Redraw();
    return made;
}

void ChatCollapsedChannelBtn::OnEnable() {
    ChatChannels::Changed().Remove(_changed);
    _changed = ChatChannels::Changed().Add(Ref<ChatCollapsedChannelBtn>(this), [this] { Redraw(); });
    Redraw();
}

void ChatCollapsedChannelBtn::OnDisable() {
    ChatChannels::Changed().Remove(_changed);
    _changed = 0;
}

void ChatCollapsedChannelBtn::OnFrame() {
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    _next = Time::Unscaled() + kRedrawSeconds;
    RestFramesUntil(_next);
    Redraw();
}

// One button stands for all channels: it carries the shown channel's title, and a dot when any
// other available channel has unread lines.
void ChatCollapsedChannelBtn::Redraw() {
    int available = 0, unreadElsewhere = 0;
    const ChatChannel& current = ChatChannels::Current();
    for (const auto& channel : ChatChannels::All()) {
        if (!channel->Available()) continue;
        ++available;
        if (channel.get() != &current) unreadElsewhere += channel->Unread;
    }
    // With fewer than two channels there is nothing to switch to, so the button hides.
    const bool show = available >= 2;
    // The scale is written only when the state flips, not with every redraw.
    if (show != _shown) SetHidden(node, !show);
    _shown = show;
    if (!show) return;
    if (label) {
        label->SetText(current.Title() + (unreadElsewhere >= 1 ? kUnreadDot : ""));
        label->SetColor(TXT);
    }
    if (pill) pill->SetColor(BG);
}

// Goes to the next available channel in registry order and starts over at the end. With two
// channels and the second shown, the first step gives (1 + 1) % 2 = 0, the first channel. If no
// other is available, the tap does nothing and makes no sound.
void ChatCollapsedChannelBtn::Next() {
    if (!_shown) return;
    const auto& all = ChatChannels::All();
    const ChatChannel& current = ChatChannels::Current();
    // Current always returns an entry of this same list, so the search finds its index.
    size_t at = 0;
    while (at < all.size() && all[at].get() != &current) ++at;
    for (size_t step = 1; step <= all.size(); ++step) {
        const ChatChannel& next = *all[(at + step) % all.size()];
        if (&next == &current || !next.Available()) continue;
        PlayTap();
        ChatChannels::Select(next.Id());
        return;
    }
}

// ---- ChatCollapsedMenuBtn ----

Ref<ChatCollapsedMenuBtn> ChatCollapsedMenuBtn::Make(Ref<Node> button, Mode mode, Ref<Node> reopenBtn) {
    // The mode decides what a tap and the poll do. Only the Hide mode uses reopenBtn, the button
    // that brings the chat back after the strip is put away.
    const Ref<ChatCollapsedMenuBtn> made = button->GetOrAdd<ChatCollapsedMenuBtn>();
    made->mode = mode;
    made->reopenBtn = std::move(reopenBtn);
    made->_btn = button->Get<Button>();
    if (made->_btn) {
        made->label = made->_btn->label;
        made->_btn->onClick.Set(CLICK_ON(made, OnClick));
    }
    made->MirrorTranslateLabel();
    return made;
}

void ChatCollapsedMenuBtn::OnEnable() {
    if (mode == Mode::Translate) MirrorTranslateLabel();
    // When the strip comes back by some other way, the reopen button has done its work and goes.
    if (mode == Mode::Hide && reopenBtn && reopenBtn->ActiveSelf()) reopenBtn->SetActive(false);
}

void ChatCollapsedMenuBtn::OnFrame() {
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    _next = Time::Unscaled() + kMenuPollSeconds;
    RestFramesUntil(_next);
    if (mode == Mode::Translate) MirrorTranslateLabel();
    // The reopen button takes itself away once the open panel or the collapsed strip is active,
    // whoever opened it. This is polled, so it can lag by up to half a second.
    if (mode == Mode::Reopen) {
        const Ref<ChatManager> chat = ChatManager::Instance;
        if (chat && ((chat->ChatBGObj && chat->ChatBGObj->ActiveSelf()) ||
                     (chat->ChatBgCloseObj && chat->ChatBgCloseObj->ActiveSelf())))
            node->SetActive(false);
    }
}

void ChatCollapsedMenuBtn::MirrorTranslateLabel() {
    if (mode != Mode::Translate || !label || !ChatManager::Instance || !ChatManager::Instance->TranslateToggleTxt)
        return;
    const std::string text = ChatManager::Instance->TranslateToggleTxt->Text();
    // Written only when it differs, so the poll does not set the same text twice a second.
    if (label->Text() != text) label->SetText(text);
}

void ChatCollapsedMenuBtn::OnClick() {
    const Ref<ChatManager> chat = ChatManager::Instance;
    if (!chat) return;
    PlayTap();
    switch (mode) {
        case Mode::Translate: {
            chat->OnClickToggleTranslate();
            // Copied at once, so the label does not wait for the next poll.
            MirrorTranslateLabel();
            if (UISystem::Instance) {
                // ShowOriginal is read after the toggle, so the message names the state that now
                // holds.
                UISystem::Instance->SetMsg(ChatSlot::ShowOriginal
                                               ? UiText::Get("UI_Chat_ToastOriginal", "채팅을 원문으로 표시합니다",
                                                             "Showing chat in original language")
                                               : UiText::Get("UI_Chat_ToastTranslated", "채팅을 번역으로 표시합니다",
                                                             "Showing chat translated"),
                                           2.5F);
            }
            break;
        }
        case Mode::Hide:
            if (chat->ChatBgCloseObj) chat->ChatBgCloseObj->SetActive(false);
            // The strip and the reopen button change places; without a reopenBtn the strip just
            // closes.
            if (reopenBtn) reopenBtn->SetActive(true);
            break;
        case Mode::Reopen:
            // Hides itself before opening the panel and does not wait for the poll to do it.
            node->SetActive(false);
            chat->OnClickPopChatUI();
            break;
        case Mode::Open: chat->OnClickPopChatUI(); break;
    }
}

}  // namespace vorlane
