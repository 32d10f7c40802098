/*
 * Runs the popup in which the player picks the extra contents of automated play and starts it.
 * Show makes the popup on first use through Ensure, which also wires its buttons, and then hands
 * it to UiManager to open. The choices are not kept here: a click on a row goes through Toggle,
 * which writes the setting in AiModeOptions and redraws from it. The start button closes the popup
 * and then runs AiDailyMode.
 */
#include "game/modes/automation/UIAiModeOptions.h"

#include <exception>

#include "engine/Node.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/automation/AiDailyMode.h"
#include "game/ui/UiManager.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

// The popup grows from 92% to full size while it fades in, both over 0.15 seconds.
constexpr float kOpenSeconds = 0.15f;
constexpr float kOpenScale = 0.92f;

}  // namespace

// Calling it while the popup is up only redraws it. The result is read back from the popup after
// OpenPopup, so a request that did not open it is reported as false.
bool UIAiModeOptions::Show() {
    const Ref<UIAiModeOptions> popup = Ensure();
    if (!popup) return false;
    popup->Refresh();
    if (popup->IsOpen()) return true;
    UiManager::Instance->OpenPopup(popup);
    return popup->IsOpen();
}

// Returns the kept popup, or makes it. When the choice dialog or UiManager does not exist yet it
// gives null and keeps nothing, so a later call tries again.
Ref<UIAiModeOptions> UIAiModeOptions::Ensure() {
    if (_inst) return _inst;
    if (!UIChoicePopup::Instance || !UiManager::Instance) return nullptr;
    try {
        const Ref<Node> layer = UIChoicePopup::Instance->node->Parent();
        const Ref<UIAiModeOptions> popup = UIPopup::Create<UIAiModeOptions>(layer);
        popup->node->SetName(RESOURCE);
        popup->node->SetLocalPosition({0, 0, 0});
        popup->node->SetLocalScale(1);
        // Drawn in the order of the choice dialog, in the layer that encloses both.
        const Ref<Panel> own = popup->node->Get<Panel>();
        const Ref<Panel> enclosing = layer ? layer->GetInParents<Panel>() : nullptr;
        // An order of 0 on the enclosing panel counts as none set, and the popup's own order is
        // then left as it is.
        if (own && enclosing && enclosing->OwnSortingOrder()) own->SetSortingOrder(enclosing->OwnSortingOrder());
        popup->node->GetOrAdd<PortraitStackLayout>()->SetEnabled(false);
        _inst = popup;
        popup->Wire();
        return popup;
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] the options could not be made: {0}", error.what());
        return nullptr;
    }
}

void UIAiModeOptions::Wire() {
    // Guards against binding the handlers a second time.
    if (_wired) return;
    _wired = true;
    Bind(startBtn, CLICK(OnClickStart));
    Bind(closeBtn, CLICK(ManagerClosePopup));
    // A touch on the dimmed background closes the popup just as the close button does.
    if (dimObj) TouchArea::Of(dimObj)->onClick.Set(CLICK(ManagerClosePopup));
    BindRow(arenaRow, CLICK(OnClickArena));
    BindRow(bossRow, CLICK(OnClickBoss));
    BindRow(crystalRow, CLICK(OnClickCrystal));
}

// Uses the node's Button if it has one and otherwise a TouchArea, so plain nodes such as a row's
// root can be clicked too. A missing node is skipped.
void UIAiModeOptions::Bind(Ref<Node> target, Click callback) {
    if (!target) return;
    if (const Ref<Button> button = target->Get<Button>()) {
        button->onClick.Set(std::move(callback));
    } else {
        TouchArea::Of(target)->onClick.Set(std::move(callback));
    }
}

void UIAiModeOptions::BindRow(Row& row, Click toggle) {
    if (!row.root) return;
    Bind(row.root, std::move(toggle));
}

// Takes the getter and setter of one setting, so the three rows share this code. A sound that
// cannot be played is logged and does not keep the option from flipping.
void UIAiModeOptions::Toggle(bool (*read)(), void (*write)(bool)) {
    try {
        SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    } catch (const std::exception& error) {
        Debug::LogWarning("[AiMode] no click sound: {0}", error.what());
    }
    // The new value has to be written before the redraw, because Refresh reads the settings again:
    // an option that was on is stored as off, and its row then shows CHECK_OFF.
    write(!read());
    Refresh();
}

void UIAiModeOptions::OnClickArena() {
    Toggle(&AiModeOptions::Arena, &AiModeOptions::SetArena);
}

void UIAiModeOptions::OnClickBoss() {
    Toggle(&AiModeOptions::Boss, &AiModeOptions::SetBoss);
}

void UIAiModeOptions::OnClickCrystal() {
    Toggle(&AiModeOptions::Crystal, &AiModeOptions::SetCrystal);
}

// Sets the texts anew along with the check marks, so the popup shows the current texts and
// settings each time it opens. Labels that the layout does not have are skipped.
void UIAiModeOptions::Refresh() {
    if (titleTxt) titleTxt->SetText(UiText::Get("UI_AI_OPT_TITLE", "AI 모드", "AI Mode"));
    if (descTxt) {
        descTxt->SetText(UiText::Get("UI_AI_OPT_CONTINUOUS_DESC",
                                     "켜 두면 새 보상과 할 일을 계속 확인하고 자동 진행합니다.\n창을 조작할 때·절전·"
                                     "백그라운드에서는 기다립니다.",
                                     "Keeps checking for new rewards and tasks while ON. Waits during your input, "
                                     "open windows, battery saver and background use."));
    }
    if (optHeadTxt) optHeadTxt->SetText(UiText::Get("UI_AI_OPT_HEAD", "추가로 진행할 콘텐츠", "Also run"));
    if (startTxt) startTxt->SetText(UiText::Get("UI_AI_OPT_START", "진행", "Start"));
    SetRow(arenaRow, AiModeOptions::Arena(), UiText::Get("UI_AI_OPT_ARENA", "투기장", "Arena"),
           UiText::Get("UI_AI_OPT_ARENA_D2", "남은 입장권으로 전투 — 점수 낮은 상대 우선 도전, 없으면 빠른 매칭",
                       "Battles with remaining tickets: challenge lower-score rivals first, else quick match"));
    SetRow(bossRow, AiModeOptions::Boss(), UiText::Get("UI_AI_OPT_BOSS", "도전 보스", "Boss Challenge"),
           UiText::Get("UI_AI_OPT_BOSS_D", "가장 높은 클리어 단계에서 입장권 모두 소탕",
                       "Sweep all tickets on your highest cleared stage"));
    SetRow(crystalRow, AiModeOptions::Crystal(), UiText::Get("UI_AI_OPT_CRYSTAL", "균열", "Rift"),
           UiText::Get("UI_AI_OPT_CRYSTAL_D", "성장 시간엔 조각 주입, 보스 시간엔 레이드 입장권 사용",
                       "Inject shards while growing, use raid tickets during boss time"));
}

void UIAiModeOptions::SetRow(Row& row, bool on, std::string_view name, std::string_view info) {
    if (row.check) row.check->SetSprite(on ? CHECK_ON : CHECK_OFF);
    if (row.nameTxt) row.nameTxt->SetText(name);
    if (row.infoTxt) row.infoTxt->SetText(info);
}

// The children are activated and filled before the fade begins, so the first visible frame already
// shows the current options.
void UIAiModeOptions::PopupOpen() {
    SetActiveChildObj(true);
    Refresh();
    if (const Ref<Panel> panel = node->Get<Panel>()) panel->SetAlpha(0);
    TweenAlpha::Begin(node, kOpenSeconds, 1);
    node->SetLocalScale(kOpenScale);
    TweenScale::Begin(node, kOpenSeconds, Vec3::One);
}

// Only the children are hidden. The popup and its handlers stay, and the next Show uses the same
// object.
void UIAiModeOptions::PopupClose() {
    SetActiveChildObj(false);
}

void UIAiModeOptions::OnTouchBack() {
    ManagerClosePopup();
}

// The popup is closed before the mode starts, so that its own window is not in the way of the
// first tasks.
void UIAiModeOptions::OnClickStart() {
    ManagerClosePopup();
    AiDailyMode::Run();
}

}  // namespace vorlane
