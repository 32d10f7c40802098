// The chat panel's widgets, its rows stacked from the bottom, the collapsed preview, and the once-a-second tick.
#include <algorithm>

#include "base/Strings.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/app/server/S2PushTopic.h"
#include "game/app/title/AuthHelper.h"
#include "game/content/crafting/ReforgeStoneExpiry.h"
#include "game/content/crafting/UnsocketFreeGate.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/missions/ContentUnlocks.h"
#include "game/foundation/util/UiText.h"
#include "game/social/guild/ChatHudOverlap.h"
#include "game/social/guild/ChatHudWidgets.h"
#include "game/social/guild/ChatManager.h"
#include "game/social/guild/ChatSlot.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/ScrollView.h"
#include "widgets/TextInput.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// The panel's parts share these sizes. The rows' view is 280 high and starts 76 above the panel's
// bottom, so it spans 76 to 356. The input below ends at 60 and the tabs above begin at 368, so a
// change to one of these heights has to be checked against both neighbours.
constexpr float kPanelWidth = 460;
constexpr float kPanelHeight = 420;
constexpr float kRowWidth = 420;
/// A row's labels keep this far inside either edge of the scroll view.
constexpr float kRowInset = 10;
constexpr float kNameHeight = 24;
constexpr float kViewHeight = 280;
constexpr float kCollapsedWidth = 260;
constexpr float kCollapsedHeight = 60;
// A drag that ends this close to the newest line, 80 included, counts as a return to it.
constexpr float kHomeSnap = 80;
/// Passes of the layout after the panel opens and after a rebuild of its rows, this frame's included.
constexpr int kOpenSettlePasses = 4;
constexpr int kRebuildSettlePasses = 3;
// The tallest preview text the strip makes room for; a longer one is cut by FitCollapsedHeight.
constexpr float kCollapsedTextMax = ChatManager::COLLAPSED_LINE_H * ChatManager::COLLAPSED_MAX_LINES;
/// Where the collapsed strip's bottom left sits on a wide screen, from the screen's top left: just under the ad buffs,
/// so that the row of offers under it keeps clear of the feed of gains at its most rows, a two-line offer too.
constexpr Vec2 kCorner{12, 234};
/// The open panel hangs below the strip's place, over the feed of gains.
constexpr float kPanelBottom = -330;

// Builds a row around its name: the row's origin is the name's centre and the content hangs below.
// RowHeight and RepositionSlots count on that shape. The preview is made with `clickable` false,
// because WireCollapsedChatClick gives its labels a tap that opens the panel.
Ref<ChatSlot> MakeRow(Ref<Node> parent, std::string name, float width, bool clickable) {
    const auto row = Theme::Group(parent, std::move(name));
    const Ref<ChatSlot> slot = row.Object()->Add<ChatSlot>();
    slot->RankAndNameTxt = Theme::Caption(row, "Name", "", {0, 0, width, kNameHeight}).Left();
    slot->ChatContentTxt =
        Theme::Body(row, "Content", "", {0, -kNameHeight, width, ChatManager::COLLAPSED_LINE_H}).Left();
    // The message hangs from just under the name and grows downwards, line by line, never over the name.
    slot->ChatContentTxt->SetPivot(Pivot::TopLeft);
    // The pivot is the top left, so this is the lower left corner of the name: for a row 400 wide,
    // -200 and -12.
    slot->ChatContentTxt->node->SetLocalPosition({-width / 2, -kNameHeight / 2, 0});
    slot->ChatContentTxt->SetOverflow(Overflow::GrowHeight);
    slot->RankAndNameTxt->SetOverflow(Overflow::Clamp);
    if (clickable) Theme::Clickable(slot->ChatContentTxt, CLICK_ON(slot, OnClickSlot));
    return slot;
}

// A row counts as at least one line of content high, so one whose label is empty or prints at no
// height still keeps its place in the stack.
float RowHeight(const Ref<ChatSlot>& row) {
    const float content = row->ChatContentTxt ? row->ChatContentTxt->PrintedSize().y : 0;
    return kNameHeight + std::max(content, ChatManager::COLLAPSED_LINE_H);
}

}  // namespace

// Order matters here. The preview has to exist before its taps are wired, and the reopen button
// before the hide button that is handed it. The panel is hidden last, which is also what makes
// IsOpen answer false at the start.
void ChatManager::BuildLayout() {
    // The collapsed strip: one message, tapped to open the panel.
    const auto strip = Theme::Group(this, "ChatBgClose");
    ChatBgCloseObj = strip;
    const auto stripBack =
        Theme::Frame(strip, "BG", {kCollapsedWidth / 2, kCollapsedHeight / 2, kCollapsedWidth, kCollapsedHeight});
    Theme::Clickable(stripBack, CLICK(OnClickPopChatUI));
    ChatSlotClose = MakeRow(strip, "Preview", kCollapsedWidth - 32, false);
    // The name's centre sits 18 below the strip's top edge, here at 42. FitCollapsedHeight keeps
    // the same 18 when the strip grows.
    ChatSlotClose->node->SetLocalPosition({kCollapsedWidth / 2, kCollapsedHeight - 18, 0});
    ChatSlotClose->ChatContentTxt->SetOverflow(Overflow::GrowHeight);
    WireCollapsedChatClick();
    // Beside the strip, within the column of the translation toggle, which the bars at the top of a boss stage leave
    // free: the channel it shows and a way to put the strip away above, the toggle below.
    const float column = kCollapsedWidth + 8;
    ChatCollapsedChannelBtn::Make(
        Theme::PlainButton(strip, "ChannelBtn", "UiMsg_Chat_All"_key, {column + 28, kCollapsedHeight - 14, 56, 28})
            .Font(16));
    ChatCollapsedMenuBtn::Make(
        Theme::PlainButton(strip, "TranslateBtn", "UI_Chat_ShowOriginal"_key, {column + 44, 14, 88, 28}).Font(16),
        ChatCollapsedMenuBtn::Mode::Translate);
    // A child of the chat's own node and not of the strip: inside the strip it would vanish
    // together with what it is meant to bring back.
    const auto reopen = Theme::PlainButton(this, "ChatReopenBtn", "UI_Chat_Reopen"_key, {44, 20, 80, 40}).Font(16);
    ChatCollapsedMenuBtn::Make(reopen, ChatCollapsedMenuBtn::Mode::Reopen);
    reopen->node->SetActive(false);
    ChatCollapsedMenuBtn::Make(
        Theme::PlainButton(strip, "ChatHideBtn", "–", {column + 74, kCollapsedHeight - 14, 28, 28}).Font(16),
        ChatCollapsedMenuBtn::Mode::Hide, reopen);

    // The open panel: the channels, the rows and the input.
    const auto panel = Theme::Group(this, "ChatBG", {0, kPanelBottom});
    ChatBGObj = panel;
    Theme::Frame(panel, "BG", {kPanelWidth / 2, kPanelHeight / 2, kPanelWidth, kPanelHeight});
    const float top = kPanelHeight - 32;
    GlobalTab = Theme::PlainButton(panel, "TabGlobal", "UiMsg_Chat_All"_key, {70, top, 112, 40});
    ChatChannelTab::Make(GlobalTab, ChatChannels::GLOBAL);
    GuildTab = Theme::PlainButton(panel, "TabGuild", "UiMsg_Chat_Guild"_key, {190, top, 112, 40});
    ChatChannelTab::Make(GuildTab, ChatChannels::GUILD);
    const auto translate = Theme::PlainButton(panel, "Translate", "UI_Chat_ShowOriginal"_key, {320, top, 120, 40},
                                              CLICK(OnClickToggleTranslate));
    TranslateToggleTxt = translate->label;
    Theme::CloseButton(panel, "Close", {kPanelWidth - 28, top}, CLICK(OnClickCloseChatUI));

    Theme::Inset(panel, "RowsBack", {kPanelWidth / 2, 76 + kViewHeight / 2, kRowWidth + 16, kViewHeight + 8});
    ChatScrollView = Theme::ScrollArea(panel, "Rows", {kPanelWidth / 2, 76 + kViewHeight / 2, kRowWidth, kViewHeight});
    ChatRows = ChatScrollView->node;
    ChatScrollView->onDragStarted.Set(CLICK(OnChatDragStarted));
    ChatScrollView->onDragFinished.Set(CLICK(OnChatDragFinished));

    // The limit given here is only the first one; SetChatInputEnabled and ShowChannel set it again
    // for the channel that is shown.
    ChatInput = Theme::InputBox(panel, "Input", "UI_Chatting_Description1"_key, {184, 36, 336, 48}, CHAT_TEXT_LIMIT);
    ChatInputTxt = ChatInput->label;
    ChatInput->onSubmit.Set(CLICK(OnClickChatSend));
    ChatInput->onChange.Add(CLICK(OnClickInput));
    Theme::MainButton(panel, "Send", "UI_Chat_Send"_key, {400, 36, 96, 48}, CLICK(OnClickChatSend));

    // Measured from the centre of a 1280 by 720 layout: 12 from the left is -628, and 234 from the
    // top is 126.
    node->SetLocalPosition({-640 + kCorner.x, 360 - kCorner.y, 0});
    detail::PinToScreen(node, Pivot::TopLeft);
    SetShown(ChatBGObj, false);
}

// The panel's own active state is the one record of whether the chat is open, so whatever shows or
// hides ChatBGObj changes the answer at once. Before the panel is built the answer is false.
bool ChatManager::IsOpen() const {
    return ChatBGObj && ChatBGObj->ActiveSelf();
}

// Gives the row for a new line, as the last child, or null while there is no rows' node. Rows are
// made until there are kMaxRows and then go round.
Ref<ChatSlot> ChatManager::TakeRow() {
    if (!ChatRows) return nullptr;
    if (RowCount() < kMaxRows) return MakeRow(ChatRows, "Row", kRowWidth - 2 * kRowInset, true);
    // The oldest row is used again, as the newest.
    const Ref<ChatSlot> oldest = ChatRows->Child(0)->Get<ChatSlot>();
    oldest->ResetForReuse();
    // The children's order is the lines' order by age: RepositionSlots puts the last child at the
    // bottom, and AddChatTxt takes it for the newest row. A reused row left in first place would
    // show the new line at the top.
    oldest->node->SetSiblingIndex(ChatRows->ChildCount() - 1);
    SetShown(oldest->node, true);
    return oldest;
}

// Stacks the rows from the bottom of the view upwards, newest first, by their heights as printed
// now. With `keepView` the view is then shifted by as much as the rows were, for a player who is
// reading further up.
void ChatManager::RepositionSlots(bool keepView) {
    if (!ChatRows || !ChatScrollView) return;
    const std::vector<Ref<Node>> rows = ChatRows->Children();
    std::optional<float> anchorY;
    // The oldest row lies above the others, so its shift adds up the growth of each row below it.
    // `rows` is a copy, which makes the row measured here and the one measured after the stacking
    // the same.
    if (keepView && !rows.empty()) anchorY = rows.front()->LocalPosition().y;
    float bottom = -kViewHeight / 2 + BOTTOM_PAD;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const Ref<ChatSlot> row = (*it)->Get<ChatSlot>();
        if (!row) continue;
        const float height = RowHeight(row);
        if (height <= 0.001F) continue;
        // The row's node is its name's centre line; its content hangs below.
        const float y = bottom + height - kNameHeight / 2;
        const Vec3 at{0, y, 0};
        // A row that has not really moved is not written to, so repeated passes over a settled
        // stack change nothing.
        if (std::abs(row->node->LocalPosition().y - y) > 0.01F) row->node->SetLocalPosition(at);
        bottom += height + SLOT_GAP;
    }
    if (anchorY && !rows.empty()) {
        const float moved = rows.front()->LocalPosition().y - *anchorY;
        // The rows went up by `moved`: the view goes down as far, so that what the player reads stays put.
        if (std::abs(moved) > 0.01F) ChatScrollView->MoveBy({0, -moved});
    }
}

// Home is offset zero, since the stack starts at the bottom of the view and the newest line is in
// sight there. The view is stopped first, or what is left of a fling could carry it off again.
void ChatManager::SnapViewportHome() {
    if (!ChatScrollView) return;
    ChatScrollView->StopMoving();
    ChatScrollView->SetOffset({0, 0});
}

// Also makes the view follow new lines from here on. The rows need not keep the view in place,
// because it is set home right after.
void ChatManager::ScrollChatToBottom() {
    _stickToBottom = true;
    RepositionSlots(false);
    SnapViewportHome();
}

void ChatManager::LayoutAfterContentChange() {
    // A closed panel is stacked when it opens, and RebuildChatView stacks once after its last row,
    // so stacking at each added line would be wasted work in both cases.
    if (!IsOpen() || _rebuilding) return;
    RepositionSlots(!_stickToBottom);
    if (_stickToBottom) SnapViewportHome();
}

// Stacks the rows in this frame and the next three, measuring them again each time, so that a
// label whose printed height changes in those frames still ends in the right place. Closing the
// panel ends it.
Routine ChatManager::OpenSettleRoutine() {
    for (int pass = 0; pass < kOpenSettlePasses; ++pass) {
        if (pass > 0) co_await NextFrame();
        if (!IsOpen()) co_return;
        RepositionSlots(false);
        // The first pass goes to the newest line in any case; the later ones leave the view alone
        // once the player has begun to drag.
        if (pass == 0 || _stickToBottom) SnapViewportHome();
    }
}

// Like the routine for opening, but a player who has scrolled up keeps his place from the first
// pass on.
Routine ChatManager::RebuildSettleRoutine() {
    for (int pass = 0; pass < kRebuildSettlePasses; ++pass) {
        if (pass > 0) co_await NextFrame();
        if (!IsOpen()) co_return;
        RepositionSlots(!_stickToBottom);
        if (_stickToBottom) SnapViewportHome();
    }
}

void ChatManager::StartSettle(bool opening) {
    // A reference to the handle itself, so that the new routine is stored where the next call will
    // stop it. Each kind has its own handle: a new run replaces the last of its kind and leaves
    // the other going.
    RoutineHandle& running = opening ? _openSettleCo : _rebuildSettleCo;
    running.Stop();
    running = Start(opening ? OpenSettleRoutine() : RebuildSettleRoutine());
}

void ChatManager::OnChatDragStarted() {
    // From the first moment of a drag new lines no longer pull the view down. `_dragging` is kept
    // apart from this because a change of channel can set `_stickToBottom` again under the
    // player's finger, and OnLateFrame must not snap then.
    _stickToBottom = false;
    _dragging = true;
}

void ChatManager::OnChatDragFinished() {
    _dragging = false;
    // An offset of 80 or less, either way, goes home and follows new lines again; at 81 the view
    // stays where it was left.
    if (!ChatScrollView || std::abs(ChatScrollView->Offset().y) <= kHomeSnap) {
        _stickToBottom = true;
        SnapViewportHome();
    }
}

void ChatManager::OnLateFrame() {
    // A preview fitted at another width, after a turn of the screen, is fitted again.
    if (ChatSlotClose && ChatSlotClose->node->ActiveInHierarchy() && _collapsedFitWidth >= 0) {
        const Ref<Node> text = ChatSlotClose->ChatContentTxt->node;
        // The element is looked up again only when the preview's text node is another one than
        // before.
        if (!_collapsedBox || _collapsedBox->node != text) _collapsedBox = UiElement::Of(text);
        // FitCollapsedHeight stores the width it fitted at, so one refit settles this test and it
        // does not run again each frame.
        if (_collapsedBox && std::abs(_collapsedBox->Width() - _collapsedFitWidth) > 0.01F) FitCollapsedHeight();
    }
    if (_stickToBottom && IsOpen() && !_dragging && ChatScrollView) {
        const Vec2 offset = ChatScrollView->Offset();
        // The squared length is compared, so the view may lie up to 0.1 from home before it is set
        // back.
        if (offset.x * offset.x + offset.y * offset.y > 0.01F) SnapViewportHome();
    }
}

// ---- The collapsed strip ----

void ChatManager::SetCloseChat() {
    // The strip and the open panel take turns: the strip is shown exactly when the panel is
    // closed. Callers change the panel first and call this after.
    const bool open = IsOpen();
    SetShown(ChatBgCloseObj, !open);
    if (!ChatSlotClose) return;
    // A channel without lines has nothing to preview, so its title stands there in grey, its
    // brackets written as text so that they are not read as tags.
    if (!open && ChatChannels::Current().Chats().empty()) {
        ChatSlotClose->ResetForReuse();
        ChatSlotClose->ChatContentTxt->SetText("[7e7d83]" + LiteralBrackets(ChatChannels::Current().Title()) + "[-]");
        FitCollapsedHeight();
    }
    SetShown(ChatSlotClose->node, !open);
}

std::string ChatManager::CutForCollapsed(const std::string& s, size_t n) {
    // `n` counts bytes, not characters. The cut moves back to the start of a character and then
    // out of an unfinished tag: "ab[ff0000]cd" cut at 5 becomes "ab…", and cut at 10, behind the
    // tag, "ab[ff0000]…".
    if (n < 1 || s.empty()) return "…";
    size_t cut = std::min(n, s.size());
    // Whole characters, and never inside a tag.
    while (cut > 0 && cut < s.size() && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    // The search starts one before the cut, since a bracket at the cut itself is dropped anyway.
    const size_t open = s.rfind('[', cut == 0 ? 0 : cut - 1);
    if (open != std::string::npos && open < cut) {
        const size_t close = s.find(']', open);
        if (close == std::string::npos || close >= cut) cut = open;
    }
    return TrimEnd(s.substr(0, cut)) + "…";
}

void ChatManager::FitCollapsedHeight() {
    // Fits the preview's text to the strip and the strip to the text. The label itself does the
    // measuring: each candidate is written into it and its printed height read back.
    Errors::Guard("chat preview", [&] {
        if (!ChatSlotClose || !ChatSlotClose->ChatContentTxt || !ChatBgCloseObj) return;
        const Ref<Label> label = ChatSlotClose->ChatContentTxt;
        const std::string shown = label->Text();
        // When the label still holds the cut text from the last fit, the whole text is taken from
        // `_collapsedFull`. Otherwise each refit would shorten the shortened text, and a wider
        // strip could not bring the rest back.
        const std::string full = _collapsedShown && shown == *_collapsedShown ? _collapsedFull : shown;
        _collapsedFull = full;
        _collapsedShown.reset();
        label->SetText(full);
        if (label->PrintedSize().y > kCollapsedTextMax) {
            size_t low = 0, high = full.size();
            while (low < high) {
                // Searches for the longest cut that fits. The middle is rounded up because `low`
                // moves to `mid`: with low 4 and high 5, rounding down would try 4 for ever.
                const size_t mid = (low + high + 1) / 2;
                label->SetText(CutForCollapsed(full, mid));
                if (label->PrintedSize().y < kCollapsedTextMax + 1) {
                    low = mid;
                } else {
                    high = mid - 1;
                }
            }
            _collapsedShown = CutForCollapsed(full, low);
            // The last cut tried may have been one that was too tall, so the one that was found is
            // written again.
            label->SetText(*_collapsedShown);
        }
        // The strip's plain height already holds one line; only what the text prints beyond that
        // is added, up to the maximum.
        const float growth = std::max(0.0F, std::min(label->PrintedSize().y, kCollapsedTextMax) - COLLAPSED_LINE_H);
        if (const Ref<Node> back = ChatBgCloseObj->Find("BG")) {
            if (const Ref<UiElement> box = UiElement::Of(back)) {
                box->SetSize(kCollapsedWidth, kCollapsedHeight + growth);
                // The centre moves up by half the growth, so the bottom edge stays put: with 20
                // more the strip is 80 high around 40.
                back->SetLocalPosition({kCollapsedWidth / 2, (kCollapsedHeight + growth) / 2, 0});
            }
        }
        ChatSlotClose->node->SetLocalPosition({kCollapsedWidth / 2, kCollapsedHeight + growth - 18, 0});
        if (const Ref<UiElement> box = UiElement::Of(label->node)) _collapsedFitWidth = box->Width();
        WireCollapsedChatClick();
    });
}

void ChatManager::WireCollapsedChatClick() {
    Errors::Guard("chat preview tap", [&] {
        if (!ChatSlotClose) return;
        for (const Ref<Label>& label : {ChatSlotClose->ChatContentTxt, ChatSlotClose->RankAndNameTxt}) {
            // A label that already has a button is left alone, so this can run after every fit
            // without adding a second tap. BuildLayout calls it first before the input exists,
            // hence the test of ChatInput.
            if (!label || (ChatInput && label->node == ChatInput->node)) continue;
            const Ref<Button> button = label->node->Get<Button>();
            if (!button) Theme::Clickable(label, CLICK(OnClickPopChatUI));
        }
    });
}

// ---- The channels' tabs ----

void ChatManager::RedrawTabs() {
    for (const Ref<Node>& tab : {GlobalTab, GuildTab}) {
        if (const Ref<ChatChannelTab> channelTab = tab ? tab->Get<ChatChannelTab>() : nullptr) channelTab->Redraw();
    }
}

// ---- The input's states ----

void ChatManager::SetChatInputEnabled() {
    if (!ChatInput) return;
    if (ChatInput->placeholder) ChatInput->placeholder->SetText(UiManager::GetText("UI_Chatting_Description1"));
    // Only a notice is cleared away; what the player has half typed stays in the box.
    if (IsSystemInputText(InputText())) SetInputText("");
    ChatInput->characterLimit = ChatChannels::IsGlobal() ? CHAT_TEXT_LIMIT : ChatChannels::Current().TextLimit();
    ChatInput->SetEnabled(true);
}

void ChatManager::SetChatInputGuestBlocked() {
    if (!ChatInput) return;
    // The notice is written as the input's value, so IsSystemInputText has to know it: that is how
    // it is later cleared and how RestoreInput may write over it. The placeholder is emptied so
    // that only the notice shows.
    SetInputText(GuestText());
    if (ChatInput->placeholder) ChatInput->placeholder->SetText("");
    ChatInput->SetEnabled(false);
}

void ChatManager::SetChatInputOffline() {
    if (!ChatInput) return;
    SetInputText(UiManager::GetText("UI_Chatting_Offline"));
    if (ChatInput->placeholder) ChatInput->placeholder->SetText("");
    ChatInput->SetEnabled(false);
}

// ---- The tick ----

void ChatManager::TickOnce() {
    // The channels go first and the tabs are redrawn last, so that the tabs show what this tick
    // has changed.
    ChatChannels::Tick();
    Errors::Guard("chat overlap", [&] { ChatHudOverlap::Apply(ChatBGObj, IsOpen()); });
    // Each feature's tick is contained, so that one that throws does not stop the others.
    Errors::Guard("content unlocks", [] { ContentUnlocks::Tick(); });
    Errors::Guard("free unsocket", [] { UnsocketFreeGate::Tick(); });
    Errors::Guard("reforge stones", [] { ReforgeStoneExpiry::Tick(); });
    Errors::Guard("server 2 push topic", [] { S2PushTopic::Tick(); });
    Errors::Guard("growth boost", [] { GrowthBoost::Tick(); });
    RedrawTabs();
}

}  // namespace vorlane
