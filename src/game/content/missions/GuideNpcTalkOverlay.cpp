// The guide character's talk on screen: the portrait breathes, the line types itself out, a tap moves on.

#include <algorithm>

#include "base/Format.h"
#include "base/Strings.h"
#include "base/Unicode.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/content/missions/GuideNpcTalk.h"
#include "game/content/missions/NpcBreathTexture.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/InGameUi.h"
#include "game/ui/SetShown.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"

namespace vorlane {
namespace {

// Seconds between a line's start and its first character; StartLine applies it to each line, not
// just the first one.
constexpr float kFirstCharDelay = 0.15f;
// Floor for the fade length in seconds: OnFrame divides by it, so a `Fade` of 0 gives a very quick
// fade instead of a division by zero.
constexpr float kLeastFade = 0.05f;
// Pauses count in units of `CharDelay`. At 0.04 s a character, a full stop holds the next one back
// 0.24 s and a comma 0.12 s. The mark "…" is one character and costs 6 units, while three full
// stops cost 18.
constexpr int kSentenceEndDelays = 6;
constexpr int kCommaDelays = 3;
/// A colour tag such as "[ffd24a]" or "[-]" is at most this long after its "[".
constexpr std::size_t kLongestTag = 7;
constexpr std::u32string_view kSentenceEnds = U".!?…";

float Now() {
    return static_cast<float>(Time::Unscaled());
}

// The search resumes behind the inserted text, so a replacement that itself contains `from` is not
// expanded again and the loop ends. `from` must not be empty, since an empty string is found at
// every position.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

// The overlay is built on the first talk and reused afterwards. Without a system layer the item is
// dropped here: it is neither queued nor marked as seen.
void GuideNpcTalk::Show(const Item& item) {
    Ref<GuideNpcTalk>& overlay = Overlay();
    if (!overlay) {
        if (!InGameUi::SystemLayer) return;
        const Ref<Node> root = InGameUi::SystemLayer->AddChild("GuideNpcTalk");
        // Behind the toasts, which stay readable over a talk.
        root->MoveToFirst();
        overlay = root->Add<GuideNpcTalk>();
    }
    overlay->Begin(item);
}

std::string GuideNpcTalk::CallName() {
    if (!Named()) return UiText::Get("GuideNpc_DefaultName", "Vorlane", "Vorlane");
    std::string nick = Trim(AccountManager::Instance()->NickName);
    // UpdateTyping reads a short "[...]" as a colour tag, so a nickname's own brackets become
    // round ones: "A[b]" is shown as "A(b)". This has to come before the real tags are put around
    // the name.
    std::ranges::replace(nick, '[', '(');
    std::ranges::replace(nick, ']', ')');
    return NICK_COLOR + nick + "[-]";
}

void GuideNpcTalk::OnCreate() {
    BuildLayout();
    NameLabel->SetText(UiText::Get("GuideNpc_Name", "리아", "Ria"));
    SkipLabel->SetText(UiText::Get("GuideNpc_Skip", "건너뛰기", "Skip"));
    node->SetActive(false);
}

void GuideNpcTalk::Begin(const Item& item) {
    _lines.clear();
    for (std::size_t n = 0; n < item.lines.size(); ++n) {
        const auto& [korean, english] = item.lines[n];
        // Text keys count from 1: the line at index 0 reads the prefix followed by "_1".
        std::string text = UiText::Get(Concat(item.textPrefix, "_", n + 1), korean, english);
        text = ReplaceAll(std::move(text), "{name}", CallName());
        text = ReplaceAll(std::move(text), "{debts}", item.debts);
        text = ReplaceAll(std::move(text), "{pct}", item.pct);
        // Kept as code points, so that `_shown` counts whole characters and a cut at any count
        // cannot split a UTF-8 sequence.
        _lines.push_back(DecodeUtf8(text));
    }
    _cur = item;
    _hasCur = true;
    node->SetActive(true);
    _closing = false;
    _fadeT = 0;
    if (RootPanel) RootPanel->SetAlpha(0);
    StartLine(0);
}

void GuideNpcTalk::StartLine(int i) {
    _idx = i;
    _shown = 0;
    _typing = true;
    // The first character is due after this moment. Later ones are scheduled from `_nextChar`
    // itself, so the rhythm does not depend on the frame rate.
    _nextChar = Now() + kFirstCharDelay;
    TextLabel->SetText("");
    SetShown(NextHint, false);
    if (Body) Body->Talking = true;
}

// Reached both by a tap in mid-line and by UpdateTyping at the line's end, so either way the full
// text stands, the mouth is shut and the hint to go on appears.
void GuideNpcTalk::EndTyping() {
    _typing = false;
    if (_idx >= 0 && _idx < static_cast<int>(_lines.size())) {
        _shown = _lines[_idx].size();
        ShowText();
    }
    if (Mouth) Mouth->Set(0);
    if (Body) Body->Talking = false;
    SetShown(NextHint, true);
}

void GuideNpcTalk::ShowText() {
    // `at` throws on a bad index; both callers check `_idx` against the lines first.
    const std::u32string& line = _lines.at(_idx);
    TextLabel->SetText(EncodeUtf8(std::u32string_view(line).substr(0, _shown)));
}

// A tap in mid-line completes that line, and the next tap moves on. After the last line it
// finishes the talk, and taps during the fade-out do nothing.
void GuideNpcTalk::OnTap() {
    if (_closing) return;
    if (_typing) return EndTyping();
    if (_idx + 1 < static_cast<int>(_lines.size())) return StartLine(_idx + 1);
    Finish();
}

void GuideNpcTalk::Finish() {
    if (_closing) return;
    // Marked as the fade-out starts, not when it ends. Abort leaves out this step, so a talk cut
    // off in mid-line stays unseen.
    if (_hasCur) MarkSeen(_cur.id);
    _typing = false;
    _closing = true;
    if (Mouth) Mouth->Set(0);
    if (Body) Body->Talking = false;
    // With no panel there is nothing to fade, so the talk ends at once instead of waiting for
    // OnFrame.
    if (!RootPanel) {
        _hasCur = false;
        node->SetActive(false);
    }
}

void GuideNpcTalk::Abort(bool requeue) {
    // Copied before the state is cleared, and handed to Requeue last, when the overlay is already
    // hidden and idle.
    const Item aborted = _cur;
    const bool had = _hasCur;
    _hasCur = false;
    _typing = false;
    _closing = false;
    if (Mouth) Mouth->Set(0);
    if (Body) Body->Talking = false;
    node->SetActive(false);
    if (requeue && had) Requeue(aborted);
}

void GuideNpcTalk::OnFrame() {
    const float target = _closing ? 0.0f : 1.0f;
    // Share of the fade covered in this frame: with `Fade` at 0.25 and a frame of 0.05 s it is
    // 0.2, so five frames take the panel from 0 to 1. The min and max below stop it at the target.
    const float step = Time::UnscaledDelta() / std::max(Fade, kLeastFade);
    _fadeT = _fadeT < target ? std::min(target, _fadeT + step) : std::max(target, _fadeT - step);
    if (RootPanel) RootPanel->SetAlpha(_fadeT);
    if (_closing && _fadeT <= 0) {
        _hasCur = false;
        _closing = false;
        node->SetActive(false);
        return;
    }
    UpdateTyping(Now());
}

void GuideNpcTalk::UpdateTyping(float now) {
    if (_idx < 0 || _idx >= static_cast<int>(_lines.size())) return;
    const std::u32string& line = _lines[_idx];
    bool changed = false;
    // A loop, so that a slow frame types all the characters that fell due in it; the label is
    // still written once, after the loop.
    while (_typing && now >= _nextChar) {
        if (_shown >= line.size()) {
            if (changed) ShowText();
            return EndTyping();
        }
        if (line[_shown] == U'[') {
            const std::size_t close = line.find(U']', _shown + 1);
            // "[ffd24a]" has its "]" 7 places after the "[" and is skipped whole, so typing does
            // not stop inside a tag. With the "]" farther away, or none, the "[" is typed like any
            // other character.
            if (close != std::u32string::npos && close - _shown <= kLongestTag) {
                // A colour tag costs no time.
                _shown = close + 1;
                changed = true;
                continue;
            }
        }
        const char32_t ch = line[_shown++];
        changed = true;
        if (Mouth) Mouth->Pulse(ch);
        int delays = 1;
        if (kSentenceEnds.find(ch) != std::u32string_view::npos) {
            delays = kSentenceEndDelays;
        } else if (ch == U',') {
            delays = kCommaDelays;
        }
        _nextChar += CharDelay * static_cast<float>(delays);
    }
    if (changed) ShowText();
}

}  // namespace vorlane
