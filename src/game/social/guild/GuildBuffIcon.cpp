/*
 * Puts the guild buff on the hero's buff bar and keeps it in step with GuildManager's level and
 * rates. Poll builds the slot when it first has a buff to show, rewrites the label only when the
 * level changes, and hides the slot once the level or the rate falls to zero. A tap goes to
 * ShowDesc, which reads the values afresh.
 */
#include "game/social/guild/GuildBuffIcon.h"

#include "game/battle/hud/BuffSlot.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/guild/ChatChannels.h"
#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"

namespace vorlane {

void GuildBuffIcon::Ensure() {
    if (!_inst && UiManager::Instance) _inst = UiManager::Instance->node->GetOrAdd<GuildBuffIcon>();
}

// The third placeholder appears twice: gold and purified stone share buffRate.
std::string GuildBuffIcon::DescText(int lv, double atkRate, double buffRate, double expRate) {
    return Utility::FmtSafe(
        UiText::Get("UI_Guild_Buff3",
                    "길드 버프 (Lv.{0})\n공격력 +{1}%\n골드 획득 +{2}%\n정화석 획득 +{2}%\n경험치 +{3}%",
                    "Guild Buff (Lv.{0})\nATK +{1}%\nGold +{2}%\nPurified Stone +{2}%\nEXP +{3}%"),
        lv, UIGuild::PercentText(atkRate), UIGuild::PercentText(buffRate), UIGuild::PercentText(expRate));
}

void GuildBuffIcon::Poll() {
    const int lv = GuildManager::BuffLv();
    if (lv <= 0 || GuildManager::BuffRate() <= 0) {
        SetShown(false);
        return;
    }
    if (!_slot && !MakeSlot()) return;
    if (lv != _lv) {
        _lv = lv;
        _slot->txt->SetText("Lv." + std::to_string(lv));
    }
    SetShown(true);
}

bool GuildBuffIcon::MakeSlot() {
    const Ref<Node> bar = UiManager::Instance ? UiManager::Instance->BuffSlotTrans : nullptr;
    if (!bar) return false;
    _slot = BuffSlot::Make(bar, "GuildBuff");
    _slot->icon->SetSprite(ICON);
    _slot->SetTap(CLICK(ShowDesc));
    // A new slot starts as hidden with no level, so the next steps of Poll write its label and
    // show it.
    _shown = false;
    _lv = -1;
    return true;
}

void GuildBuffIcon::SetShown(bool shown) {
    // Only a real change reaches the hero bar; repeated polls with the same state stop here.
    if (!_slot || std::exchange(_shown, shown) == shown) return;
    ShowOnHeroBar(_slot, shown);
}

void GuildBuffIcon::ShowDesc() {
    if (!_slot) return;
    std::string guild;
    if (const Ref<GuildManager> gm = GuildManager::Existing(); gm && gm->Info) guild = StripChatMarkup(gm->Info->name);
    _slot->Describe(
        "UiMsg_GuildBuff_Name",
        DescText(GuildManager::BuffLv(), GuildManager::AtkRate(), GuildManager::BuffRate(), GuildManager::ExpRate()),
        DESC_KEY, guild);
}

}  // namespace vorlane
