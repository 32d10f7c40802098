/*
 * Runs the icons of the boss's buffs and the one panel that describes an entry. Both ways of
 * opening the panel first check whether it already shows the same entry; if so the tap closes it,
 * otherwise ShowDescription fills it and records the key. Toggling the bar or removing a slot also
 * hides the panel, whichever entry it shows.
 */
#include "game/battle/hud/UiBossBuffTag.h"

#include "game/battle/hud/BossStatusResist.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Widget.h"

namespace vorlane {

void UiBossBuffTag::SetActive(bool show) {
    node->SetActive(show);
    BuffDescObj->SetActive(false);
    // The exchange empties `skills` before the first Destroy, so the member never holds a slot
    // that this loop has destroyed.
    for (const Ref<BuffSlot>& slot : std::exchange(skills, {})) {
        if (slot) slot->node->Destroy();
    }
    BossStatusResistIcon::OnTagActive(this, show);
}

void UiBossBuffTag::SetBuffDesc(const std::string& nameKey, const std::string& desc, int key,
                                const std::string& caster) {
    // Key and name must both match: a buff with the same key but another name replaces the text
    // instead of closing the panel.
    if (BuffDescObj->ActiveSelf() && key == currentKey && nameKey == _buffDescName) {
        OnClickCloseBuffDesc();
        return;
    }
    _buffDescName = nameKey;
    ShowDescription(UiManager::GetText(nameKey), desc, key, caster);
}

void UiBossBuffTag::SetBuffDescText(const std::string& nameText, const std::string& desc, int key,
                                    const std::string& caster) {
    if (BuffDescObj->ActiveSelf() && key == currentKey) {
        OnClickCloseBuffDesc();
        return;
    }
    ShowDescription(nameText, desc, key, caster);
}

void UiBossBuffTag::ShowDescription(const std::string& name, const std::string& desc, int key,
                                    const std::string& caster) {
    currentKey = key;
    // One description at a time: upright, the hero's would lie over this one.
    if (UiManager::Instance && UiManager::Instance->BuffDescObj) UiManager::Instance->CloseBuffDesc();
    BuffDescObj->SetActive(true);
    BuffName->SetText(name);
    BuffDesc->SetText(desc);
    BuffCaster->SetText(caster);
    // It grows downwards, as the HUD's box of the hero's buffs does, until a long description prints at its size.
    Widget& box = *BuffDescObj->Get<Widget>();
    // Zero means not measured yet. The height is taken once, before the first growth, so a long
    // text cannot raise the starting height of later ones.
    if (_descHeight == 0) _descHeight = box.Height();
    UiParts::GrowUntilFits(box, *BuffDesc, _descHeight);
    BuffCaster->UpdateAnchors();
}

void UiBossBuffTag::OnClickCloseBuffDesc() {
    BuffDescObj->SetActive(false);
}

void UiBossBuffTag::OnClickResistance() {
    const int percent = BossStatusResist::BossPercent();
    // The percentage is read at the tap, so an open panel keeps its text if the value changes.
    SetBuffDescText(BossStatusResist::NameText(percent), BossStatusResist::DescText(percent),
                    BossStatusResistIcon::DESC_KEY, "");
}

void UiBossBuffTag::RemoveBuff(Ref<BuffSlot> slot) {
    std::erase(skills, slot);
    ResetBuff(slot);
}

// Leaves `skills` alone, and a null slot still repositions the grid and hides the panel.
void UiBossBuffTag::ResetBuff(Ref<BuffSlot> slot) {
    if (slot) slot->node->Destroy();
    BuffGrid->Reposition();
    BuffDescObj->SetActive(false);
}

}  // namespace vorlane
