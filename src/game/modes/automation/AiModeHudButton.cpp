#include "game/modes/automation/AiModeHudButton.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "engine/FrameLoop.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiTapper.h"
#include "game/modes/automation/UIAiModeOptions.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/TouchArea.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/Widget.h"
#include "widgets/theme/Compounds.h"

namespace vorlane {
namespace {

// By its right edge, as the caption it is copied from, which keeps it on the screen beside the right edge. It hangs
// under the caption: above the button stands the damage meter's button with its label when the screen lies, and
// to its left the stage's title when it stands upright.
constexpr Vec3 kBadgeAt{32, -65, 0};
/// Where no place has room for the badge under the button: beside it, on its left.
constexpr Vec3 kBadgeBeside{-32, 0, 0};
constexpr Vec2 kBadgeSize{160, 28};
constexpr int kBadgeFont = 18;
constexpr Color kWaitingColor{0.35f, 1, 0.7f};
constexpr Color kActiveColor{1, 0.8f, 0.3f};

bool ModeOn() {
    return AiDailyMode::Enabled || AiDailyMode::Running;
}

/// A label counts by the text it prints, which its box may leave room around: the badge's text stands at the right
/// of a box wider than most of its words.
void AddBox(std::optional<Rect>& into, const Ref<Node>& part) {
    const Ref<UiElement> element = part ? UiElement::Of(part) : nullptr;
    if (!element || !part->ActiveInHierarchy()) return;
    const Ref<Label> label = part->Get<Label>();
    const Rect box = label ? ConvertBox(label->PrintedBox(), part, nullptr) : element->WorldBox();
    into = into ? into->Union(box) : box;
}

/// The boxes of what is open over the HUD: the side menu, and the window frames and framed panels of the open
/// popups (a full-screen page shows its content in panels, upright across the whole width).
std::vector<Rect> OpenWindows() {
    std::vector<Rect> windows;
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui) return windows;
    // The sleep screen hides the windows that stay open under it; what shows is its own clock, times and card, which
    // the button keeps clear of instead. Its night backdrop fills the screen and is no window.
    if (ui->IsSleepMode) {
        if (!ui->SleepPanel) return windows;
        const Rect screen = UiScreen::Box();
        for (Node* const part : ui->SleepPanel->node->ChildrenInPlace()) {
            const Ref<UiElement> element = part && part->ActiveInHierarchy() ? UiElement::Of(Ref<Node>(part)) : nullptr;
            if (!element || !element->IsVisible()) continue;
            const Rect box = element->WorldBox();
            if (box.width * box.height < screen.width * screen.height / 2) windows.push_back(box);
        }
        return windows;
    }
    if (ui->MenuObj && ui->MenuObj->ActiveInHierarchy()) {
        if (const Ref<UiElement> menu = UiElement::Of(ui->MenuObj)) windows.push_back(menu->WorldBox());
    }
    for (const Ref<UIPopup>& popup : std::vector(ui->PopupList)) {
        if (!popup || !popup->node->ActiveInHierarchy()) continue;
        for (const Ref<WindowFrame>& frame : popup->node->GetAllInChildren<WindowFrame>(Search::ActiveOnly)) {
            if (const Ref<UiElement> box = UiElement::Of(frame->node)) windows.push_back(box->WorldBox());
        }
        for (const Ref<Framed>& frame : popup->node->GetAllInChildren<Framed>(Search::ActiveOnly)) {
            const Ref<UiElement> box = UiElement::Of(frame->node);
            if (box && box->IsVisible()) windows.push_back(box->WorldBox());
        }
    }
    return windows;
}

/// The buttons that the button must not stand on when it moves: those of the open popups, such as a page's tabs, and
/// those of the HUD while no full-screen page hides it. A touch area over a large part of the screen is a dimmer or
/// a backdrop, not a button, and one that nothing listens to is a cover.
std::vector<Rect> ButtonsAround(const Ref<Node>& own) {
    std::vector<Rect> buttons;
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui) return buttons;
    // Under the sleep screen a tap anywhere wakes the game: nothing beneath it takes one.
    if (ui->IsSleepMode) return buttons;
    const Rect screen = UiScreen::Box();
    const float largest = screen.width * screen.height / 4;
    const auto add = [&](const Ref<Node>& root) {
        for (const Ref<TouchArea>& area : root->GetAllInChildren<TouchArea>(Search::ActiveOnly)) {
            const Ref<UiElement> element = UiElement::Of(area->node);
            // A cover that only swallows taps, as a page's header bar, is no button to keep clear of.
            if (!area->Enabled() || !area->TakesTaps() || !element || !element->IsVisible() ||
                area->node->IsWithin(own)) {
                continue;
            }
            const Rect box = element->WorldBox();
            if (box.width * box.height < largest) buttons.push_back(box);
        }
    };
    for (const Ref<UIPopup>& popup : std::vector(ui->PopupList)) {
        if (popup && popup->node->ActiveInHierarchy()) add(popup->node);
    }
    // A full-screen page's header, with its back and help buttons, is one that the pages share.
    if (UIFullPopup::Instance && UIFullPopup::Instance->node->ActiveInHierarchy()) add(UIFullPopup::Instance->node);
    if (ui->PopupType == FULL_POPUP_TYPE::NONE) add(ui->node);
    return buttons;
}

/// Tells whether the button's box and what it keeps clear of are where they were.
std::uint64_t KeyOf(const Rect& mine, const std::vector<Rect>& windows, const std::vector<Rect>& buttons) {
    std::uint64_t key = 1469598103934665603ULL;
    const auto mix = [&key](const Rect& box) {
        for (const float value : {box.x, box.y, box.width, box.height}) {
            key = (key ^ std::bit_cast<std::uint32_t>(value)) * 1099511628211ULL;
        }
    };
    mix(mine);
    for (const Rect& box : windows) mix(box);
    key = (key ^ 0x9e3779b9U) * 1099511628211ULL;
    for (const Rect& box : buttons) mix(box);
    return key;
}

/// The shortest move that puts `mine` on a free place of the screen, by `fits`: tried on a lattice over the screen
/// and along its edges, where a page's margins are.
template <class Fits>
std::optional<Vec2> NearestFree(const Rect& mine, const Rect& screen, const Fits& fits) {
    constexpr float kStep = 16;
    std::vector<float> xs{screen.x, screen.x + screen.width - mine.width};
    std::vector<float> ys{screen.y, screen.y + screen.height - mine.height};
    for (float x = screen.x + kStep; x < screen.x + screen.width - mine.width; x += kStep) xs.push_back(x);
    for (float y = screen.y + kStep; y < screen.y + screen.height - mine.height; y += kStep) ys.push_back(y);
    std::optional<Vec2> best;
    float bestDistance = 0;
    for (const float x : xs) {
        for (const float y : ys) {
            const Vec2 by{x - mine.x, y - mine.y};
            const float distance = by.x * by.x + by.y * by.y;
            if ((best && distance >= bestDistance) || !fits(by)) continue;
            best = by;
            bestDistance = distance;
        }
    }
    return best;
}

/// What the open popups write, by the boxes of their printed texts: a free place over none of it hides nothing.
std::vector<Rect> TextsAround(const Ref<Node>& own) {
    std::vector<Rect> texts;
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui || ui->IsSleepMode) return texts;
    const auto add = [&](const Ref<Node>& root) {
        for (const Ref<Label>& label : root->GetAllInChildren<Label>(Search::ActiveOnly)) {
            if (!label->IsVisible() || label->PlainText().empty() || label->node->IsWithin(own)) continue;
            texts.push_back(ConvertBox(label->PrintedBox(), label->node, nullptr));
        }
    };
    for (const Ref<UIPopup>& popup : std::vector(ui->PopupList)) {
        if (popup && popup->node->ActiveInHierarchy()) add(popup->node);
    }
    if (UIFullPopup::Instance && UIFullPopup::Instance->node->ActiveInHierarchy()) add(UIFullPopup::Instance->node);
    return texts;
}

}  // namespace

void AiModeHudButton::OnCreate() {
    Instance = Ref<AiModeHudButton>(this);
    AiDailyMode::Ensure();
    if (const Ref<Node> dot = node->FindDeep(DOT_NAME)) _dot = dot;
    if (const Ref<Node> text = node->FindDeep(TEXT_NAME)) _txt = text->Get<Label>();
    if (_txt) _txtW = static_cast<int>(_txt->Width());
    try {
        if (const Ref<Button> button = node->Get<Button>()) button->onClick.Set(CLICK(OnClick));
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] the button could not listen: {0}", error.what());
    }
    Apply(false);
    FrameLoop::Sight().Add(Ref<AiModeHudButton>(this), [this] {
        if (std::exchange(_placeAwaited, false)) Place();
    });
}

void AiModeHudButton::ApplyVisible() {
    const bool normal = GameManager::Instance && GameManager::Instance->CurrentGameMode == GAME_MODE::NORMAL;
    const int visible = ModeOn() || normal ? 1 : 0;
    if (visible == _vis) return;
    _vis = visible;
    if (!_w) _w = node->Get<Widget>();
    if (!_col) _col = node->Get<TouchArea>();
    if (_w) _w->SetAlpha(visible ? 1.0f : 0.0f);
    if (_col) _col->SetEnabled(visible == 1);
    for (const Ref<Widget>& widget : node->GetAllInChildren<Widget>(Search::All)) {
        if (widget != _w) widget->SetEnabled(visible == 1);
    }
}

void AiModeHudButton::Apply(bool running) {
    _shownRunning = running;
    if (!_txt) return;
    if (running) {
        _txt->SetWidth(static_cast<float>(std::max(static_cast<int>(ON_WIDTH), _txtW)));
        _txt->SetText(UiText::Get("UI_AI_MODE_STOP_BTN", "AI 모드 종료", "Stop AI"));
    } else {
        _txt->SetWidth(static_cast<float>(_txtW));
        _txt->SetText("A.I");
    }
}

void AiModeHudButton::MakeBadge() {
    if (_stateBadge || !_txt) return;
    const Ref<Node> copy = _txt->node->Clone(node);
    copy->SetName(BADGE_NAME);
    const Ref<Label> badge = copy->Get<Label>();
    badge->ClearAnchors();
    copy->SetLocalPosition(kBadgeAt);
    badge->SetSize(kBadgeSize);
    badge->SetFontSize(kBadgeFont);
    badge->SetOverflow(Overflow::Shrink);
    badge->SetDepth(_txt->Depth() + 1);
    _stateBadge = badge;
}

void AiModeHudButton::ShowBadge(bool on) {
    if (!_stateBadge) return;
    _stateBadge->node->SetActive(on);
    if (!on) return;
    const bool waiting = !AiDailyMode::Running || AiDailyMode::Waiting();
    const int shown = (AiDailyMode::Stopping() ? 0 : waiting ? 1 : 2) + 3 * static_cast<int>(Utility::Language());
    if (std::exchange(_badgeState, shown) == shown) return;
    if (AiDailyMode::Stopping()) {
        _stateBadge->SetText("STOP");
    } else if (waiting) {
        _stateBadge->SetText(UiText::Get("UI_AI_STATE_WAIT", "ON · 대기", "ON · Waiting"));
    } else {
        _stateBadge->SetText(UiText::Get("UI_AI_STATE_ACTIVE", "ON · 진행 중", "ON · Active"));
    }
    _stateBadge->SetColor(waiting ? kWaitingColor : kActiveColor);
}

void AiModeHudButton::KeepOnTop(bool on) {
    if (!on) {
        if (_madeStopPanel && _stopPanel) _stopPanel->RemoveFromNode();
        if (!_madeStopPanel && _stopPanel) {
            if (_panelDepth) {
                _stopPanel->SetDepth(*_panelDepth);
            } else {
                _stopPanel->ClearDepth();
            }
            _stopPanel->SetSortingOrder(_panelOrder);
        }
        _stopPanel = nullptr;
        _madeStopPanel = false;
        return;
    }
    if (!_stopPanel) {
        // A panel on the button's own node would take the touches of the whole screen: the panel of a block that holds
        // the button alone serves instead.
        const Ref<Node> parent = node->Parent();
        _stopPanel = node->Get<Panel>();
        if (!_stopPanel && parent && parent->ChildCount() == 1) _stopPanel = parent->Get<Panel>();
        if (_stopPanel) {
            _panelDepth = _stopPanel->OwnDepth();
            _panelOrder = _stopPanel->OwnSortingOrder();
        } else {
            _stopPanel = node->Add<Panel>();
            _madeStopPanel = true;
        }
        _panelRefreshAt = 0;
    }
    const double now = Time::Unscaled();
    if (now < _panelRefreshAt) return;
    _panelRefreshAt = now + PANEL_REFRESH_SECONDS;
    // Only what shows competes: a hidden window's panel is met again when it opens, at the next refresh. A walk of
    // every window that the game keeps made, four times a second, cost more than the battle itself.
    int depth = 0;
    int order = 0;
    for (const Ref<UiRoot>& root : UiRoot::All()) {
        if (!root) continue;
        for (const Ref<Panel>& panel : root->node->GetAllInChildren<Panel>(Search::ActiveOnly)) {
            if (panel == _stopPanel || panel->node->Name() == AiTapper::OVERLAY_NAME) continue;
            depth = std::max(depth, panel->Depth());
            order = std::max(order, panel->SortingOrder());
        }
    }
    _stopPanel->SetDepth(depth + 1);
    _stopPanel->SetSortingOrder(order + 1);
}

void AiModeHudButton::StayClear(bool on) {
    if (!_home) _home = node->LocalPosition();
    // Not from under a finger that is pressing it: a window that closes meanwhile would make the press miss.
    if (on && AiTapper::Touching()) return;
    node->SetLocalPosition(*_home);
    Compact(false);
    if (!on) return;

    const std::optional<Rect> mine = OwnBox();
    if (!mine) return;
    const std::vector<Rect> windows = OpenWindows();
    std::optional<Rect> covered;
    for (const Rect& window : windows) {
        if (window.Overlaps(*mine)) covered = covered ? covered->Union(window) : window;
    }
    if (!covered) return;

    const Rect screen = UiScreen::Box();
    const std::vector<Rect> buttons = ButtonsAround(node);
    const auto fits = [&](const Rect& box, Vec2 by) {
        const Rect moved{box.x + by.x, box.y + by.y, box.width, box.height};
        if (moved.y < screen.y || moved.y + moved.height > screen.y + screen.height) return false;
        if (moved.x < screen.x || moved.x + moved.width > screen.x + screen.width) return false;
        const auto overlaps = [&](const Rect& other) { return other.Overlaps(moved); };
        return std::ranges::none_of(windows, overlaps) && std::ranges::none_of(buttons, overlaps);
    };
    // Just below, above, left or right of what it would cover; the nearest that is free of windows and buttons.
    std::array<Vec2, 4> ways = {Vec2(0, covered->y - CLEAR_GAP - (mine->y + mine->height)),
                                Vec2(0, covered->y + covered->height + CLEAR_GAP - mine->y),
                                Vec2(covered->x - CLEAR_GAP - (mine->x + mine->width), 0),
                                Vec2(covered->x + covered->width + CLEAR_GAP - mine->x, 0)};
    std::ranges::stable_sort(ways, {}, [](Vec2 by) { return std::abs(by.x) + std::abs(by.y); });
    for (const Vec2 by : ways) {
        if (!fits(*mine, by)) continue;
        node->SetPosition(node->Position() + Vec3{by.x, by.y, 0});
        return;
    }
    // Nothing free beside it, as on a page whose panels fill the screen to its margins: the free place nearest to its
    // own, such as a page's header between its title and its currencies; where the button with the badge under it is
    // too tall for any, with the badge beside it. Looked for again only when what is open moves, as the search walks
    // the whole screen. With room nowhere, the button stays where it is, above the window.
    const std::uint64_t key = KeyOf(*mine, windows, buttons);
    if (key != _freeKey) {
        _freeKey = key;
        // Over none of the popups' texts first, so that no amount or name is hidden, and over them only where that
        // leaves no room.
        const std::vector<Rect> texts = TextsAround(node);
        const auto readable = [&](const Rect& box, Vec2 by) {
            const Rect moved{box.x + by.x, box.y + by.y, box.width, box.height};
            return fits(box, by) && std::ranges::none_of(texts, [&](const Rect& text) { return text.Overlaps(moved); });
        };
        _freeShift.reset();
        _freeCompact = false;
        for (const bool overTexts : {false, true}) {
            for (const bool compact : {false, true}) {
                if (_freeShift || (compact && !_stateBadge)) continue;
                Compact(compact);
                if (const std::optional<Rect> box = OwnBox()) {
                    _freeShift = NearestFree(*box, screen,
                                             [&](Vec2 by) { return overTexts ? fits(*box, by) : readable(*box, by); });
                    _freeCompact = compact;
                }
            }
        }
        Compact(false);
    }
    if (!_freeShift) return;
    Compact(_freeCompact);
    node->SetPosition(node->Position() + Vec3{_freeShift->x, _freeShift->y, 0});
}

std::optional<Rect> AiModeHudButton::OwnBox() const {
    std::optional<Rect> mine;
    for (const Ref<Node>& part : {node, _txt ? _txt->node : nullptr, _stateBadge ? _stateBadge->node : nullptr}) {
        AddBox(mine, part);
    }
    return mine;
}

void AiModeHudButton::Compact(bool on) {
    if (!_stateBadge) return;
    const Vec3 at = on ? kBadgeBeside : kBadgeAt;
    if (_stateBadge->node->LocalPosition() != at) _stateBadge->node->SetLocalPosition(at);
}

void AiModeHudButton::OnFrame() {
    ApplyVisible();
    const bool on = ModeOn();
    MakeBadge();
    ShowBadge(on);
    // The panels' walk and the search for a free place serve only the eye and the player's own presses, whose
    // looks (the script player's) raise the sight first.
    if (FrameLoop::PicturesMade()) {
        _placeAwaited = false;
        Place();
    } else {
        _placeAwaited = true;
    }
    if (_dot && _dot->ActiveSelf() != on) _dot->SetActive(on);
    if (_shownRunning != on) Apply(on);
}

void AiModeHudButton::Place() {
    const bool on = ModeOn();
    KeepOnTop(on);
    StayClear(on);
}

void AiModeHudButton::OnClick() {
    if (Time::FrameCount() == _clickFrame) return;
    _clickFrame = Time::FrameCount();
    try {
        SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] no click sound: {0}", error.what());
    }
    if (ModeOn()) {
        AiDailyMode::Stop();
    } else if (!UIAiModeOptions::Show()) {
        AiDailyMode::Run();
    }
}

}  // namespace vorlane
