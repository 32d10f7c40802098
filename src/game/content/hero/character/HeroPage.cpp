// The hero's page of the character popup, and the opening of its detailed stats.
#include <cmath>

#include "base/Format.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/hero/character/DetailStatExtraRows.h"
#include "game/content/hero/character/DetailStatSlot.h"
#include "game/content/hero/character/HeroStatLines.h"
#include "game/content/hero/character/ZrDetailStatRows.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/power/PowerV2.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/Tween.h"

namespace vorlane {

// Empty while there is no hero or he has no Stat yet, so callers can put the result straight into
// a label.
std::string HeroPowerText() {
    const Ref<PlayerControl> hero = PlayerControl::Instance;
    return hero && hero->Stat ? Utility::PowerText(PowerV2::OfficialHero(hero->GetPower())) : "";
}

void UICharInfo::ShowNickname(const std::string& name) {
    if (!IsBuilt()) return;
    CharLevelNameTxt->SetText(Format("Lv.{0} {1}", AccountManager::Instance()->Level, UiText::Nickname(name)));
}

// Rewrites the hero's page from the account and the live hero. Without a hero or his Stat the stat
// labels keep the text they had, while the power becomes empty.
void UICharInfo::SetStatInfo() {
    if (!IsBuilt()) return;
    ShowNickname(AccountManager::Instance()->NickName);
    CharPowerTxt->SetText(HeroPowerText());

    if (const Ref<PlayerControl> hero = PlayerControl::Instance; hero && hero->Stat) {
        for (const HeroStatLine& line : kHeroStats) {
            double value = hero->BuffedStat(line.stat, line.buffStat);
            // Speed is shown relative to hero->Stat->MoveSpeed: 6 against 5 gives 1.2, which the
            // line's scale of 100 turns into 120%.
            if (line.stat == STAT::MOVE_SPD) value /= hero->Stat->MoveSpeed;
            // The hero has the whole points of his health and mana, as his bars show them, not the nearest.
            if (line.stat == STAT::HP || line.stat == STAT::MP) value = std::trunc(value);
            (this->*line.label)->SetText(Format(line.format, value * line.scale));
        }
    }

    // The profile card, when open, copies the level, power and stats shown here: it follows them.
    if (!isCharProfileSetting) return;
    // Has to follow the loop above, because SetCharProfileAbility reads the finished label texts
    // and not the stats.
    SetCharProfileInfo();
    SetCharProfileDetailInfo();
    SetCharProfileAbility();
}

void UICharInfo::RefreshAppearanceInfo() {
    if (!IsBuilt()) return;
    AppearanceInfoTxt->SetText(Appearance::InfoLine());
    SetShown(AppearanceInfoTxt, !AppearanceInfoTxt->Text().empty());
}

void UICharInfo::OnClickDetailBtn() {
    switch (currentTab) {
        case kMercenaryTab: return SetColleagueDetailInfo(AccountManager::Instance()->Mercenary, true);
        case kPetTab: return SetColleagueDetailInfo(AccountManager::Instance()->Pet, true);
        default: return SetAddAbility();
    }
}

void UICharInfo::SetAddAbility() {
    constexpr float kItemPanelFadeSeconds = 0.2f;
    SetShown(AddAbilityPanel, true);
    TweenAlpha::Begin(AddAbilityPanel, 0, 1);
    TweenAlpha::Begin(itemInfoObj, kItemPanelFadeSeconds, 0);
    // Goes through a copy, since closing a popup may change PopupList while the loop is still
    // walking it.
    for (const Ref<UIPopup>& popup : std::vector(UiManager::Instance->PopupList)) {
        if (popup != this) CloseIfOpen(popup);
    }

    // Set before the refresh, as RefreshDetailStats returns at once while the flag is false.
    IsdetailStatSlotOpen = true;
    RefreshDetailStats();
    ZrDetailStatRows::Refresh(this);
    ArrangePanels();
}

void UICharInfo::OnClickCloseAddAbility() {
    IsdetailStatSlotOpen = false;
    SetShown(AddAbilityPanel, false);
    ArrangePanels();
}

// Does nothing while the panel is closed. It leaves out ZrDetailStatRows, whose own Refresh would
// also close a help page the player has open.
void UICharInfo::RefreshDetailStats() {
    if (!IsdetailStatSlotOpen) return;
    for (const Ref<DetailStatSlot>& row : DetailStatSlotList) row->SetStat();
    DetailStatExtraRows::Refresh(this);
}

// With no popup, or a closed one, nothing happens. The hero, mercenary and pet stats are rewritten
// whichever tab is showing; the detail rows only if their panel is open.
void UICharInfo::RefreshOpenStats() {
    const Ref<UICharInfo> panel = Instance;
    if (!panel || !panel->IsOpen()) return;
    panel->SetStatInfo();
    panel->SetMerStatInfo();
    panel->SetPetStatInfo();
    panel->RefreshDetailStats();
}

}  // namespace vorlane
