#include "game/modes/automation/AiModeHudButton.h"

#include <algorithm>
#include <exception>

#include "engine/Node.h"
#include "engine/Time.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/modes/automation/AiTapper.h"
#include "game/modes/automation/UIAiModeOptions.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/TouchArea.h"
#include "widgets/Widget.h"

namespace vorlane {
namespace {

// By its right edge, as the caption it is copied from, which keeps it on the screen beside the right edge. It hangs
// under the caption: above the button stands the damage meter's button with its label when the screen lies, and
// to its left the stage's title when it stands upright.
constexpr Vec3 kBadgeAt{32, -52, 0};
constexpr Vec2 kBadgeSize{160, 28};
constexpr int kBadgeFont = 18;
constexpr Color kWaitingColor{0.35f, 1, 0.7f};
constexpr Color kActiveColor{1, 0.8f, 0.3f};

bool ModeOn() {
    return AiDailyMode::Enabled || AiDailyMode::Running;
}

}  // namespace

void AiModeHudButton::OnCreate() {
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
    int depth = 0;
    int order = 0;
    for (const Ref<UiRoot>& root : UiRoot::All()) {
        if (!root) continue;
        for (const Ref<Panel>& panel : root->node->GetAllInChildren<Panel>()) {
            if (panel == _stopPanel || panel->node->Name() == AiTapper::OVERLAY_NAME) continue;
            depth = std::max(depth, panel->Depth());
            order = std::max(order, panel->SortingOrder());
        }
    }
    _stopPanel->SetDepth(depth + 1);
    _stopPanel->SetSortingOrder(order + 1);
}

void AiModeHudButton::OnFrame() {
    ApplyVisible();
    const bool on = ModeOn();
    MakeBadge();
    ShowBadge(on);
    KeepOnTop(on);
    if (_dot && _dot->ActiveSelf() != on) _dot->SetActive(on);
    if (_shownRunning != on) Apply(on);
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
