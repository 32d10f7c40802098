/*
 * Adds two on/off rows to the grid of the sound tab and keeps them in step with SoundManager,
 * which holds the values. Ensure can be repeated: rows are looked up by name, missing ones are
 * made and wired, and both are redrawn. A click stores its value first and then redraws the row
 * from what is stored.
 */
#include "game/app/settings/VoiceSettingUi.h"

#include "game/app/settings/ChoiceRow.h"
#include "game/app/settings/UISetting.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {

void VoiceSettingUi::Ensure(Ref<UISetting> ui) {
    const Ref<Grid> grid = ui->SoundRoot->GetInChildren<Grid>();
    EnsureRow(grid->node, ROW_CHAR, "Setting_Voice_Char", true);
    EnsureRow(grid->node, ROW_ENEMY, "Setting_Voice_Enemy", false);
    grid->Reposition();
    EnsureScroll(ui, grid);
}

void VoiceSettingUi::EnsureScroll(Ref<UISetting> ui, Ref<Grid> grid) {
    const Ref<ScrollView> view = grid->node->GetInParents<ScrollView>();
    if (!view || !ui->SoundRoot) return;
    view->vertical = true;
    view->horizontal = false;
    view->ResetPosition();
}

std::string VoiceSettingUi::T(const char* key) {
    return UiManager::GetTextOrLiteral(key);
}

void VoiceSettingUi::EnsureRow(Ref<Node> grid, const char* name, const char* titleKey, bool isChar) {
    if (!grid->Find(name)) {
        const Ref<ChoiceRow> row = ChoiceRow::CreateOnOff(grid, name, T(titleKey), {});
        // Slot 0 is off and slot 1 is on, the same numbering that RefreshRow passes to Show.
        Wire(row->Slot(0), isChar, false);
        Wire(row->Slot(1), isChar, true);
    }
    RefreshRow(grid->Find(name), isChar);
}

void VoiceSettingUi::Wire(Ref<Node> slot, bool isChar, bool on) {
    slot->Get<Button>()->onClick.Set([slot, isChar, on] {
        isChar ? SoundManager::SetCharVoiceOn(on) : SoundManager::SetEnemyVoiceOn(on);
        // Two levels above the slot must lie the node with the ChoiceRow, which RefreshRow reads.
        RefreshRow(slot->Parent()->Parent(), isChar);
        SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_5);
    });
}

void VoiceSettingUi::RefreshRow(Ref<Node> row, bool isChar) {
    const bool on = isChar ? SoundManager::CharVoiceOn() : SoundManager::EnemyVoiceOn();
    row->Get<ChoiceRow>()->Show(on ? 1 : 0);
}

}  // namespace vorlane
