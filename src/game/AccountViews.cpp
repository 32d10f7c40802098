/*
 * Carries changes of the account out to the windows and HUD parts that show them. The windows are
 * reached through their Instance pointers, which are tested first, so a change made while a window
 * does not exist passes it by. GoodsChanged is the widest path: it updates the HUD, the upgrade
 * marks, the goods list and the skill window, then ends in HoldingsChanged. While the HUD is out
 * of sight, some work is not done but noted in a flag on UiManager. The account must hold its new
 * state before a call, since several of the refreshes take no values and have to look them up.
 */
#include "game/foundation/account/AccountViews.h"

// The one file that names the windows and HUD parts that show the account; foundation/ sees only AccountViews.h.

#include "engine/Errors.h"
#include "engine/render/Camera.h"
#include "game/app/services/AdMobManager.h"
#include "game/app/services/UIAdvBuff.h"
#include "game/app/settings/UISetting.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/CameraControl.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/content/events/UIAttendance.h"
#include "game/content/events/UIEvent.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISkill.h"
#include "game/content/hero/UISummonRenewal.h"
#include "game/content/hero/UIUpgrade.h"
#include "game/content/missions/UIMission.h"
#include "game/content/shop/UIAllGoodsInfo.h"
#include "game/content/shop/UIPassTickey.h"
#include "game/content/shop/UIPayShop.h"
#include "game/content/stages/UIDispatch.h"
#include "game/content/stages/UIDungeon.h"
#include "game/content/stages/UIQuicklyBattleReward.h"
#include "game/content/stages/UIRestReward.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/ui/UiManager.h"
#include "game/ui/Windows.h"
#include "game/ui/popups/UIFullPopup.h"
#include "game/ui/sound/SoundManager.h"
#include "platform/Device.h"

namespace vorlane {

namespace {

constexpr float kFeverHeroSize = 2;
constexpr int kSecondsPerMinute = 60;

// Takes a null popup as closed, so an Instance can be passed as it is. The callers rely on this:
// after a true answer they use the pointer without another test.
bool IsOpen(Ref<UIPopup> popup) {
    return popup && popup->IsOpen();
}

// Asks whether the popup's node is active in the scene, not whether the popup counts itself as
// open. A null popup is inactive, but a popup that exists must have its node.
bool IsActive(Ref<UIPopup> popup) {
    return popup && popup->node->ActiveInHierarchy();
}

// The switch's exits differ on purpose: gold, dia and purified stone break and go on to the line
// that shows the amount of the change, while the others return once their text is set. A new
// currency needs the right one of the two.
void ShowOnHud(UiManager& hud, GOODS_TYPE goods, std::int64_t change) {
    switch (goods) {
        case GOODS_TYPE::GOLD: hud.SetGoldInfoText(); break;
        case GOODS_TYPE::DIA: hud.SetDiaInfoText(); break;
        case GOODS_TYPE::PURIFIED_STONE: hud.SetPuriInfoText(); break;
        case GOODS_TYPE::DUNGEON_COIN: hud.SetDungeonCoinText(); return;
        case GOODS_TYPE::MEMORYPIECE: hud.SetMemoryStoneText(); return;
        case GOODS_TYPE::FLASHBACKORB: hud.SetKnowledgeStoneText(); return;
        case GOODS_TYPE::MILEAGE: hud.SetMileageText(); return;
        default: return;
    }
    // Goods without a row in the table get their new balance above but no line for the change.
    if (const Tables::Goods* row = Tables::Goods::Get(ToInt(goods))) hud.SetAddGoodsUI(row, change);
}

void RefreshEventHub(UIEvent& hub) {
    hub.RefreshAccessTime();
    Errors::Guard("special attendance refresh", [&hub] { hub.RebuildSpecialAttendance(); });
    Errors::Guard("hot time refresh", [&hub] { hub.RebuildHotTimeSlots(); });
    hub.CheckMainNoti();
}

}  // namespace

// Doesn't see the amount, so the caller must know that it was a gain. Goods without a case here
// stay silent.
void AccountViews::PlayGainSound(GOODS_TYPE goods) {
    switch (goods) {
        case GOODS_TYPE::GOLD: SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_39); break;
        case GOODS_TYPE::DIA: SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_40); break;
        case GOODS_TYPE::PURIFIED_STONE: SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_6); break;
        default: break;
    }
}

// The change goes only to the HUD and the balance only to the slots of the goods list, so the two
// must belong to the same step.
void AccountViews::GoodsChanged(GOODS_TYPE goods, std::int64_t change, std::uint64_t balance) {
    if (UiManager::Instance) ShowOnHud(*UiManager::Instance, goods, change);
    if (UIUpgrade::Instance) {
        // Behind a hidden HUD the check is only noted as due, so ten changes in a row set one flag
        // instead of running ten checks. Without a HUD there is nowhere to note it, and the check
        // runs at once.
        if (UiManager::Instance && UiManager::HudUnseen()) {
            UiManager::Instance->upgradeMarksAwaited = true;
        } else {
            UIUpgrade::Instance->CheckUpgradeAbleInChild();
        }
    }
    if (IsOpen(UIAllGoodsInfo::Instance)) {
        // Every slot is called, whatever it shows; the goods type goes along so that a slot can
        // tell whether the change concerns it.
        for (const auto& slot : UIAllGoodsInfo::Instance->AllGoodsInfoSlotList) slot->UpdateGoodsCount(goods, balance);
    }
    if (IsOpen(UISkill::Instance) && UISkill::Instance->IsVisible()) UISkill::Instance->UpdateInfo();
    HoldingsChanged();
}

// Reaches the windows by a broadcast, not by name. GoodsChanged already ends with it, so a caller
// of that needn't add this one.
void AccountViews::HoldingsChanged() {
    Windows::Call(WindowCall::HoldingsChanged);
}

void AccountViews::GoodsSaved() {
    // The frame over full-screen popups takes the amounts afresh as it opens.
    const Ref<UiManager> hud = UiManager::Instance;
    // Without a HUD the popup type can't be asked, and the frame is then refreshed whenever it
    // exists.
    if (!UIFullPopup::Instance || (hud && hud->PopupType == FULL_POPUP_TYPE::NONE)) return;
    if (hud && UiManager::HudUnseen()) {
        hud->currenciesAwaited = true;
    } else {
        UIFullPopup::Instance->SetGoodsInfo();
    }
}

// Unlike the goods in GoodsChanged, tickets are passed on even while the list is closed; it only
// has to exist.
void AccountViews::TicketChanged(const TicketData& ticket) {
    if (!UIAllGoodsInfo::Instance) return;
    for (const auto& slot : UIAllGoodsInfo::Instance->AllGoodsInfoSlotList) slot->UpdateTicketCount(ticket);
}

// The upgrade marks are checked only while the window is open, whereas GoodsChanged also checks
// them for a closed one.
void AccountViews::ExpChanged() {
    if (IsOpen(UIUpgrade::Instance)) UIUpgrade::Instance->CheckUpgradeAbleInChild();
    if (UiManager::Instance) UiManager::Instance->SetPlayerExpUI();
}

void AccountViews::NicknameChanged() {
    if (UICharInfo::Instance) {
        UICharInfo::Instance->SetCharProfileInfo();
        UICharInfo::Instance->SetCharProfileDetailInfo();
    }
    if (CharacterInfoTagManager::Instance) CharacterInfoTagManager::Instance->RefreshPlayerProfileTags();
}

void AccountViews::FeverGaugeChanged() {
    if (UiManager::Instance) UiManager::Instance->SetFeverSlider();
}

void AccountViews::FeverStarted(float seconds) {
    const Ref<UiManager> hud = UiManager::Instance;
    if (hud) hud->ShowFeverStart(seconds);
    if (const Ref<PlayerControl> hero = PlayerControl::Instance) {
        if (hero->FeverEff) hero->FeverEff->SetActive(true);
        hero->ChangeSize(kFeverHeroSize);
    }
    if (hud) hud->PuriEffect();

    // The summon and dispatch windows keep the music as it is: with either open, the fever starts
    // without the change of pitch.
    if (!IsOpen(UISummonRenewal::Instance) && !IsOpen(UIDispatch::Instance)) {
        SoundManager::Instance()->SetPitchBgmFever();
    }
    // Without a settings window the player's choice can't be read, and the device then stays
    // still.
    if (UISetting::Instance && UISetting::Instance->isVibration && !BattleState::IsAsleep()) Device::Vibrate();
}

void AccountViews::OfferRest() {
    const Ref<UIRestReward> popup = UIRestReward::Instance;
    if (!popup) return;

    if (Tables::Define::Get("RestReward_Open_Time")) {
        // The table holds seconds and totalMin counts minutes. The division drops the remainder:
        // 600 gives 10 minutes, 659 gives 10 too, and a value under 60 gives 0, which any totalMin
        // from 0 up meets. Without the table's entry the popup's flag keeps its former value.
        const int openMinutes = Tables::Define::Int("RestReward_Open_Time", 0) / kSecondsPerMinute;
        popup->isInitOpenPopup = popup->totalMin >= openMinutes && !popup->SkipAutoOpenForNewUser();
    }
    // An open popup takes the new minutes itself. Otherwise the HUD starts its opening popups, and
    // the flag above must be settled by then.
    if (IsOpen(popup)) {
        popup->OfferNewMinutes();
    } else if (UiManager::Instance) {
        UiManager::Instance->StartInitOpenPopup();
    }
}

// Call it after the account has moved to the new day: RefreshMenuContentNoti sets the attendance
// dot from IsAttendance, and would otherwise show yesterday's state. Windows that aren't up are
// skipped.
void AccountViews::DateRolledOver() {
    if (const Ref<UiManager> hud = UiManager::Instance) {
        hud->RefreshEventNoti();
        Errors::Guard("menu mark refresh", [hud] { hud->RefreshMenuContentNoti(); });
    }
    if (IsActive(UIEvent::Instance)) RefreshEventHub(*UIEvent::Instance);
    if (IsActive(UIPayShop::Instance)) UIPayShop::Instance->UpdateSlot();
    if (IsActive(UIAttendance::Instance)) UIAttendance::Instance->CreateSlot();
    if (IsOpen(UIPassTickey::Instance)) UIPassTickey::Instance->RefreshRoundData();
    if (IsOpen(UIMission::Instance)) UIMission::Instance->PopupOpen();
    // The day's own uses come back with it: a window left open over midnight must offer them.
    if (IsOpen(UIQuicklyBattleReward::Instance)) UIQuicklyBattleReward::Instance->PopupOpen();
    if (IsOpen(UIAdvBuff::Instance)) UIAdvBuff::Instance->SetADBuffSlotInfo();
    if (IsOpen(UIDungeon::Instance)) UIDungeon::Instance->NotiCheck();
}

void AccountViews::MatchCameraToAd() {
    const Ref<CameraControl> control = CameraControl::Instance;
    if (!AdMobManager::Instance || !control || !control->MainCamera) return;

    // The camera is off while an ad shows. SetEnable runs only when the state differs, so repeated
    // calls during one ad switch it once and then do nothing.
    const bool wanted = !AdMobManager::Instance->isShowAd;
    if (control->MainCamera->Enabled() != wanted) control->SetEnable(wanted);
}

// Closes one thing at most, in the order upgrade, skill, character. The upgrade popup closes
// whole; the other two close only their inner panel.
void AccountViews::CloseHoldToRepeatPanel() {
    if (!UiManager::Instance) return;

    if (IsOpen(UIUpgrade::Instance)) {
        UIUpgrade::Instance->ManagerClosePopup();
    } else if (IsOpen(UISkill::Instance)) {
        UISkill::Instance->OnClickCloseSkillInfoPanel();
    } else if (IsOpen(UICharInfo::Instance)) {
        UICharInfo::Instance->OnClickCloseColleagueInfo();
    }
}

}  // namespace vorlane
