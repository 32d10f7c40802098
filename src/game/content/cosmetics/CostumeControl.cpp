/*
 * Switches the model that an actor wears, and equips or takes off the player's costume. A change
 * by name happens at once in a calm state and otherwise leaves the name in the actor's
 * `waitCostumeName`. The switch itself makes the new model, hands it the old one's pose and data,
 * hides the old one, and then brings effects, cape, wings and mount in line with it. Equipping
 * goes through the network manager first, and its callback refreshes the panel, the hero and the
 * team power.
 */
#include "game/battle/actors/CostumeControl.h"

#include "art/effects/Effects.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/BattleState.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/field/MapManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/cosmetics/CapeWind.h"
#include "game/content/cosmetics/CostumeElementFx.h"
#include "game/content/cosmetics/CostumeMaker.h"
#include "game/content/cosmetics/MountCostume.h"
#include "game/content/cosmetics/WingAura.h"
#include "game/content/cosmetics/WingCostume.h"
#include "game/content/hero/CostumeViewer.h"
#include "game/content/hero/UICharInfo.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"

namespace vorlane {
namespace {

// Scales for an actor's first model only; later ones take over the scale of the model they
// replace.
constexpr float kModelScale = 1.5f;
constexpr float kFeverModelScale = 2;
constexpr SOUND_EFFECT kEquipSound = SOUND_EFFECT::NO_28;

bool IsLeavingPortal(const ObjectControl& actor) {
    return actor.ObjectType == OBJ_TYPE::PLAYER && GameManager::Instance &&
           GameManager::Instance->loadState == GameManager::LoadState::MOVE_PLAYER_FROM_PORTAL;
}

void ShowEquippedCostume(std::int64_t powerBefore) {
    const Ref<UICharInfo> panel = UICharInfo::Instance;
    // Shows the look from Appearance, which can differ from the costume just equipped.
    if (panel && panel->costumeViewer) panel->costumeViewer->SetCostumeInfo(Appearance::Costume());
    PlayerControl::Instance->ChangeCostume();
    UiManager::Instance->TeamPowerUIRenewal(powerBefore);
    SoundManager::Instance()->PlayEffect(kEquipSound);
}

}  // namespace

void CostumeControl::ChangeCostume(std::string costumeKey) {
    if (costumeKey.empty()) costumeKey = CostumeMaker::kBasicLook;
    const OBJ_STATE state = objCtl->m_ObjectState;
    if (state == OBJ_STATE::IDLE || state == OBJ_STATE::MOVE) {
        ChangeCostume(std::move(costumeKey), state);
    } else {
        // Only one name can wait: a later request replaces it.
        objCtl->waitCostumeName = std::move(costumeKey);
    }
}

void CostumeControl::ChangeCostume(std::string costumeKey, OBJ_STATE state) {
    if (costumeKey.empty()) costumeKey = CostumeMaker::kBasicLook;
    // Besides unknown looks and the one already worn, this turns away a request that arrives in
    // the middle of a switch; such a request is not kept waiting.
    if (costumeKey == currentCostumeName || !canChangeCostume || !costumeMaker->HaveCostume(costumeKey)) return;
    if (!IsCalmState(state)) {
        objCtl->waitCostumeName = std::move(costumeKey);
        return;
    }

    // Held down until the new model is bound, so that a call made from within the switch cannot
    // start another.
    canChangeCostume = false;
    costumeMaker->InstantiateCostume(costumeKey, createdCostumesParent);
    // Without the new model the old one stays on: an actor must never be left with none.
    const Ref<AniEventListener> model = ModelOf(costumeKey);
    if (model) {
        // Wear finds the old model through `currentCostumeName`, so the name may change only after
        // it.
        Wear(model);
        currentCostumeName = costumeKey;
    }
    // Cleared even when no model came of it, so a failed look does not stay in waiting.
    objCtl->waitCostumeName.clear();
    canChangeCostume = true;
    // Comes last because the effects are put on the model that Wear has just bound.
    if (model) SyncVisuals(costumeKey);
}

Ref<AniEventListener> CostumeControl::ModelOf(const std::string& costumeKey) const {
    const Ref<Node> model = costumeMaker->GetGoCreatedCostume(costumeKey);
    return model ? model->Get<AniEventListener>() : nullptr;
}

void CostumeControl::Wear(Ref<AniEventListener> model) {
    const Ref<AniEventListener> oldModel = ModelOf(currentCostumeName);
    if (oldModel) {
        // Taken over before the old model's scale is reset below; the hero keeps its facing and
        // its size, fever size included.
        model->node->SetLocalPose(Vec3::Zero, oldModel->node->LocalRotation(), oldModel->node->LocalScale());
    } else {
        const bool isFever = BattleState::InFever();
        model->node->SetLocalPose(Vec3::Zero, Quat::Identity, Vec3::One * (isFever ? kFeverModelScale : kModelScale));
        model->EffectList = art::Effects::HeroList();
    }
    objCtl->BindModel(model);

    if (oldModel) {
        oldModel->CloneData(model);
        oldModel->node->SetLocalScale(1);
        // Hidden, not destroyed.
        oldModel->node->SetActive(false);
    }
    // The new model has to be told to play the walk. A hero coming out of a portal walks as well,
    // whatever its state says.
    if (objCtl->m_ObjectState == OBJ_STATE::MOVE || IsLeavingPortal(*objCtl)) objCtl->ChangeAnimation(OBJ_STATE::MOVE);
    if (MapManager::Instance) MapManager::Instance->SetCharacterLight();
}

void CostumeControl::SyncVisuals(const std::string& costumeKey) {
    CostumeElementFx::OnCostumeChanged(objCtl, costumeKey);
    CapeWind::OnCostumeChanged(objCtl);
    WingAura::OnCostumeChanged(objCtl, costumeKey);
    // For a player with a chosen wing but no wing reported by WingCostume, the wing is synced here
    // as well.
    if (objCtl->ObjectType == OBJ_TYPE::PLAYER && Appearance::WingSlot() > 0 && !WingCostume::HasWing()) {
        WingCostume::Sync(objCtl, true);
    }
    MountCostume::Sync(objCtl);
}

// Works as a toggle: the key of the costume already equipped takes it off, which is sent as key 0
// with the original profile picture. A key that is not in the account's list, or is a wing or a
// mount, does nothing.
void CostumeControl::SetEquipCostume(int key, std::function<void()> callback) {
    const auto costume = FindRecord(AccountManager::Instance()->GotCostumeList, &InvenCostume::key, key);
    if (!costume || !Appearance::IsDressCostume(key)) return;
    const bool takesOff = isEquipedCostume(costume);
    const std::string profileImg = takesOff ? GetStrOriginalProfileImg() : Tables::CostumeItem::Get(key)->ProfileImg;

    // The power is worked out and read before the request, so that the callback can show the
    // change from the old value.
    GameManager::Instance->CalculateTeamPower();
    const std::int64_t powerBefore = PlayerControl::Instance->BeforeTeamPower();
    NetworkManager::Instance()->RenewalEquipCostume(takesOff ? 0 : key, profileImg, Bind([powerBefore, callback] {
                                                        ShowEquippedCostume(powerBefore);
                                                        if (callback) callback();
                                                    }));
}

bool CostumeControl::isEquipedCostume(const std::shared_ptr<InvenCostume>& costume) {
    const int equipped = AccountManager::Instance()->equippedCostume;
    if (!costume || equipped <= 0) return false;
    // A costume without a table row counts as not equipped, even when its key matches.
    if (!Tables::CostumeItem::Get(costume->key)) {
        Debug::LogError("{0} is Not exist in Item Table", costume->key);
        return false;
    }
    return equipped == costume->key;
}

}  // namespace vorlane
