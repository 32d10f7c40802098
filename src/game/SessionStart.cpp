// The features that take part in the start of a battle session, in the order in which they do.

#include "game/battle/session/SessionStart.h"

#include "game/app/server/NicknameService.h"
#include "game/battle/field/SkillRangeIndicatorRuntime.h"
#include "game/battle/hud/DarkMasteryBuffIcon.h"
#include "game/battle/hud/UIDpsMeter.h"
#include "game/cloudsave/SaveDamageAlert.h"
#include "game/content/crafting/ManufactureTabMemory.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/events/FirstDaysHud.h"
#include "game/content/shop/MonthlyBlessHud.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/content/smithy/SmithyEquipTabMemory.h"
#include "game/content/stages/RestHuntBonus.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/social/guild/GuildBuffIcon.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/ZrBalanceConfig.h"
#include "game/stats/talents/GrowthPointGate.h"
#include "game/ui/hud/HudProfileImage.h"

namespace vorlane {

namespace {

// Called once the grants of the session's start have been made, so a service that reads the
// account as it is created finds them there.
void EnsureHudServices() {
    MonthlyBlessHud::Ensure();
    SkillRangeIndicatorRuntime::Ensure();
    HudProfileImage::Ensure();
    RestHuntBonus::Ensure();
    DarkMasteryBuffIcon::Ensure();
    GuildBuffIcon::Ensure();
    FirstDaysHud::Ensure();
}

// These choices are static and outlive a session. Without the reset, the smithy and crafting
// windows would open on the tabs left from the one before. The jewel crafting goes back to its tab
// 0.
void ForgetPopupTabs() {
    SmithyEquipTabMemory::Reset();
    UIManufacturingJewel::LastTopTab = 0;
    ManufactureTabMemory::Reset();
}

}  // namespace

// Needs neither the companions nor the grants, which follow in AfterAdBuffs.
void SessionStart::BeforeCompanions() {
    NicknameService::EnsureClaimedOnLogin();
    UIDpsMeter::EnsureCreated();
    ZrBalanceConfig::EnsureSubscribed();
}

// Both grants come first and the save alert last. The rule on duplicate equipment is enforced
// before the growth points are refreshed; keep that order when adding a step.
void SessionStart::AfterAdBuffs() {
    LocalDataManager::Instance()->GrantMonthlyPaymentIfDue();
    MonthlyPassManager::GrantDailyIfDue();
    EnsureHudServices();
    ForgetPopupTabs();
    EquipDupRule::EnforceSingle("로그인");
    GrowthPointGate::Refresh();
    SaveDamageAlert::RaiseIfNeeded();
}

}  // namespace vorlane
