// Who meets whom in the arena: the opening banner and the companions' portraits.
#include "base/Format.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/records/Records.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/ArenaMercenaryControl.h"
#include "game/social/arena/ArenaPetControl.h"
#include "game/stats/power/PowerV2.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudText.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"

namespace vorlane {
namespace {

// Fills the opening banner and the portrait grids from the account and its ArenaEnemy, writing a
// dash where a value isn't known. Each portrait method hides all slots, lets AddPortrait take them
// in turn, and repositions the grid last. The order of the AddPortrait calls therefore decides who
// stands first.
constexpr const char* kUnknown = "-";

// Ranks count from zero: 0 shows as "1" and 1233 as "1,234", while a negative rank means none.
std::string RankText(int rank) {
    return rank < 0 ? kUnknown : ToText(rank + 1, "#,0");
}

void HideSlots(const UiManager::PortraitGrid& portraits) {
    for (const Ref<Node>& slot : portraits.slots) slot->SetActive(false);
}

/// Shows a companion, if there is one, in the first free slot.
template <class Companion>
void AddPortrait(const UiManager::PortraitGrid& portraits, const std::shared_ptr<Companion>& companion) {
    // Relies on HideSlots having run, since an active first slot is what marks it as taken. There
    // is room for two companions; a third would overwrite the second.
    if (!companion) return;
    const std::size_t slot = portraits.slots.front()->ActiveSelf() ? 1 : 0;
    portraits.slots.at(slot)->SetActive(true);
    portraits.levels.at(slot)->SetText(HudText::Level(companion->Level));

    const Tables::Party* row = Tables::Party::Get(companion->Key());
    // Without a table row the slot and its level still show, and only the picture is hidden.
    SetShown(portraits.images.at(slot), row != nullptr);
    if (row) ImmortalIcons::Apply(portraits.images.at(slot), row->Image);
}

}  // namespace

void UiManager::SetArenaBattleInfoUI() {
    ArenaBattleInfoBG->SetActive(true);
    UiElement::Of(ArenaBattleInfoBG)->SetAlpha(1);
    TweenAlpha::Begin(ArenaBattleInfoBG, 0.5f, 0, 1);

    const AccountManager& account = *AccountManager::Instance();
    MyArenaBattleInfoRankTxt->SetText(RankText(account.ArenaRank));
    MyArenaBattleInfoPowerTxt->SetText(Utility::PowerText(PowerV2::ArenaPowerMine()));
    MyArenaBattleInfoPvpPointTxt->SetText(ToText(account.ArenaScore, "#,0"));
    // The level of the experience now, as the HUD shows it: the stored level may not have caught up yet.
    MyArenaBattleInfoNicknameTxt->SetText(
        Format("Lv.{0} {1}", account.GetPlayerLevel(), UiText::Nickname(account.NickName)));

    const std::shared_ptr<RankerInfo>& enemy = account.ArenaEnemy;
    // All four labels are written, so that nothing of an earlier opponent stays on the banner.
    if (!enemy || !enemy->xbase) {
        for (const Ref<Label>& label : {EnemyArenaBattleInfoRankTxt, EnemyArenaBattleInfoPowerTxt,
                                        EnemyArenaBattleInfoPvpPointTxt, EnemyArenaBattleInfoNicknameTxt}) {
            label->SetText(kUnknown);
        }
        return;
    }
    // A negative score hides the rank as well, even when a rank is present.
    EnemyArenaBattleInfoRankTxt->SetText(enemy->score < 0 ? kUnknown : RankText(enemy->rank));
    EnemyArenaBattleInfoPowerTxt->SetText(Utility::PowerText(PowerV2::ArenaPower(*enemy)));
    EnemyArenaBattleInfoPvpPointTxt->SetText(ToText(enemy->score, "#,0"));
    EnemyArenaBattleInfoNicknameTxt->SetText(
        Format("Lv.{0} {1}", GetPlayerLevel(enemy->xbase->Exp), UiText::Nickname(enemy->xbase->NickName)));
}

// The mercenary comes first on this side; the enemy's side puts the pet first.
void UiManager::SetMyPortraitUI() {
    HideSlots(MyPortraitGrid);
    AddPortrait(MyPortraitGrid, AccountManager::Instance()->Mercenary);
    AddPortrait(MyPortraitGrid, AccountManager::Instance()->Pet);
    // Comes after the slots are shown or hidden, so that the grid is laid out for their final
    // state.
    MyPortraitGrid.grid->Reposition();
}

void UiManager::SetEnemyPortraitUI() {
    HideSlots(EnemyPortraitGrid);
    const std::shared_ptr<RankerInfo> enemy = AccountManager::Instance()->ArenaEnemy;
    // A missing enemy and a missing profile end alike, with every slot hidden.
    if (const auto profile = enemy ? enemy->xprofile : nullptr) {
        // If the profile has no pet, the mercenary moves up into the first slot.
        AddPortrait(EnemyPortraitGrid, profile->Pet);
        AddPortrait(EnemyPortraitGrid, profile->Mercenary);
        // Only companions present in the profile are initialised, and their control instances must
        // exist by then.
        if (profile->Pet) ArenaPetControl::Instance->Init();
        if (profile->Mercenary) ArenaMercenaryControl::Instance->Init();
    }
    EnemyPortraitGrid.grid->Reposition();
}

}  // namespace vorlane
