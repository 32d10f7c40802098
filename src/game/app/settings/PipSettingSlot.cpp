#include "game/app/settings/PipSettingSlot.h"

#include "game/app/services/PipBridge.h"
#include "game/app/settings/ChoiceRow.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/popups/UISystem.h"

namespace vorlane {

namespace {

/// Closes two lines of the body font up enough to fit the title's box.
constexpr float kTitleLineSpacing = -2;

}  // namespace

void PipSettingSlot::Create(Ref<Node> parent) {
    const Ref<PipSettingSlot> slot = parent->AddChild<PipSettingSlot>("SmallWindow");
    slot->Row = ChoiceRow::CreateOnOff(slot, "Row", "", {});
    // The title is longer than the other rows' and shares the row with a button: it takes two lines of the card
    // rather than a smaller font.
    slot->Row->title->SetWidth(376);
    slot->Row->title->SetMaxLines(2);
    slot->Row->title->SetLineSpacing(kTitleLineSpacing);
    slot->Row->Slot(0)->Get<Button>()->onClick.Set(CLICK_ON(slot, OnClickAutoOff));
    slot->Row->Slot(1)->Get<Button>()->onClick.Set(CLICK_ON(slot, OnClickAutoOn));
    // Entering the small window now is a plain action of the row, drawn as the settings' other actions are, and
    // apart from the switch's own choices.
    slot->EnterLabel =
        Theme::PlainButton(slot->Row, "Enter", "", {60, 0, 168, 44}, CLICK_ON(slot, OnClickEnter)).Font(20)->label;
}

void PipSettingSlot::Refresh() {
    if (!Row) return;
    Row->node->SetActive(PipBridge::ButtonVisible());
    Row->Show(PipBridge::UserAuto() ? 1 : 0);
    Row->title->SetText(
        UiText::Get("UI_PIP_TITLE", "작은 창 자동 전환(홈으로 나갈 때)", "Auto mini window (when going Home)"));
    EnterLabel->SetText(UiText::Get("UI_PIP_ENTER", "작은 창으로 보기", "Mini Window"));
}

void PipSettingSlot::OnClickAutoOff() {
    PipBridge::SetUserAuto(false);
    Refresh();
}

void PipSettingSlot::OnClickAutoOn() {
    PipBridge::SetUserAuto(true);
    Refresh();
}

void PipSettingSlot::OnClickEnter() {
    if (PipBridge::RequestEnter() || !UISystem::Instance) return;
    UISystem::Instance->SetMsg(UiText::Get("UI_PIP_UNAVAILABLE", "지금은 작은 창으로 전환할 수 없습니다.",
                                           "Mini window isn't available right now."));
}

}  // namespace vorlane
