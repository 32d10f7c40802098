/*
 * Runs the crystal that the player has to defend in a dungeon. SetSafeObject must come first: it
 * builds the model and takes health and defence from the row that the current floor names. Each
 * hit then passes through SetDamage, which updates the display and calls Break once the health is
 * gone. Break ends the fight by letting the player die with the crystal.
 */
#include "game/battle/field/SafeObjectControl.h"

#include <cmath>

#include "base/Format.h"
#include "engine/Missing.h"
#include "engine/Resources.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/CharacterInfoTagManager.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"
#include "widgets/Slider.h"

namespace vorlane {

void SafeObjectControl::OnCreate() {
    if (!Instance) Instance = this;
}

void SafeObjectControl::SetSafeObject() {
    constexpr float kModelScale = 0.5F;
    // Removes the model of an earlier round, so that a repeated call does not stack two crystals.
    node->DestroyChildren();
    m_isDead = false;

    const int key = GameManager::Instance->CurrentDungeonTb->CrystalKey;
    const Tables::Character* row = Tables::Character::Get(key);
    if (row == nullptr) {
        Debug::LogError("[SafeObject] There is no crystal {0}", key);
        return;
    }
    if (const Ref<Node> model = Resources::Spawn("Prefabs/Crystal/" + row->Prefab, node)) {
        model->SetLocalScale(kModelScale);
    } else {
        // A missing model is only reported; the crystal still gets its values and can be hit.
        Missing::Report("crystal", row->Prefab);
    }

    defense = row->DefencePoint;
    HealthPoint = maxHP = row->HealthPoint;
    ObjectType = OBJ_TYPE::SAFEOBJECT;
    CharacterInfoTagManager::Instance->SetCharInfoTag(this, TAG_TYPE::HP_GAUGE);
}

void SafeObjectControl::SetDamage(Ref<ObjectControl> attacker) {
    const Ref<UiManager> ui = UiManager::Instance;
    // Hits that land after the fight is decided no longer count.
    if (GameManager::Instance->isWin || ui->isEnd) return;

    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_70);
    ObjectControl::SetDamage(attacker);

    // Rounded up, so that a crystal which still stands never shows 0%.
    const double ratio = maxHP > 0 ? Clamp01(static_cast<double>(HealthPoint) / maxHP) : 0;
    // With 1 of 3000 health left, the ratio times 1000 is about 0.33, which rounds up to 1 and
    // gives 0.1%.
    const auto percent = static_cast<float>(std::ceil(static_cast<float>(ratio * 1000)) / 10);
    if (ui->SafeHP) ui->SafeHP->SetValue(static_cast<float>(ratio));
    if (ui->safeHpPercentTxt) ui->safeHpPercentTxt->SetText(Utility::PercentText(ToText(percent)));

    if (HealthPoint <= 0 && !m_isDead) Break();
}

void SafeObjectControl::Break() {
    // Set first, so that a further hit during the steps below cannot break the crystal again.
    m_isDead = true;
    node->SetActive(false);
    UiManager::Instance->timeStart = false;
    if (tagControl.hpGaugeTag) tagControl.hpGaugeTag->InitTag();
    PlayerControl::Instance->Dead();
}

}  // namespace vorlane
