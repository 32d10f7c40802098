/*
 * Polls the skill-damage passive and keeps one slot on the buff bar in step with it, labelled with
 * the bonus in percent. Ensure attaches the single instance to the HUD, and Refresh asks it for an
 * early Poll. Poll builds the slot when it first finds a bonus, then only relabels, shows or hides
 * it; a tap leads to ShowDesc.
 */
#include "game/battle/hud/DarkMasteryBuffIcon.h"

#include "base/Strings.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/talents/SkillDmgPassive.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {
namespace {

// A fraction of 0.127 reads as 13.
int BonusPercent() {
    return RoundToInt(SkillDmgPassive::PctNow() * 100);
}

}  // namespace

void DarkMasteryBuffIcon::Ensure() {
    if (!_inst && UiManager::Instance) _inst = UiManager::Instance->node->GetOrAdd<DarkMasteryBuffIcon>();
}

void DarkMasteryBuffIcon::Refresh() {
    if (_inst) _inst->PollSoon();
}

void DarkMasteryBuffIcon::Poll() {
    if (SkillDmgPassive::PctNow() <= 0) {
        SetShown(false);
    } else if (_slot || MakeSlot()) {
        _slot->txt->SetText("+" + Utility::PercentText(Format("{0}", BonusPercent())));
        SetShown(true);
    }
}

// Fails while the HUD has no buff bar; Poll then leaves everything as it is and tries again next
// time.
bool DarkMasteryBuffIcon::MakeSlot() {
    const Ref<Node> bar = UiManager::Instance->BuffSlotTrans;
    if (!bar) return false;

    _slot = BuffSlot::Make(bar, "DarkMasteryBuff");
    _slot->icon->SetSprite(ICON);
    _slot->SetTap(CLICK(ShowDesc));
    _shown = false;
    return true;
}

void DarkMasteryBuffIcon::SetShown(bool shown) {
    // Without a slot the state stays untouched; otherwise only a change reaches the bar.
    if (!_slot || std::exchange(_shown, shown) == shown) return;
    ShowOnHeroBar(_slot, shown);
}

void DarkMasteryBuffIcon::ShowDesc() {
    // That brown is for light backgrounds, and could not be read on the description panel.
    const std::string text = Utility::FmtSafe(UiManager::GetText("SkillC_1206_d"), BonusPercent());
    _slot->Describe("SkillC_1206_n", ReplaceAll(text, "[60390F]", ""), DESC_KEY,
                    UiText::Nickname(AccountManager::Instance()->NickName));
}

}  // namespace vorlane
