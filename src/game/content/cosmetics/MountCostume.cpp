/*
 * Decides which mount the hero rides and how far his tags must rise above it. A set costume that
 * he wears comes before the mount stored in the preferences, and the stored key counts only while
 * it is a mount that he owns. Toggling writes the preference, marks the cloud save as changed and
 * hands the resulting key to HorseMount, which does the fading and posing. The tag lift asks
 * HorseMount in turn whether he is riding.
 */
#include "game/content/cosmetics/MountCostume.h"

#include <algorithm>

#include "base/RunState.h"
#include "engine/Errors.h"
#include "engine/Time.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/content/cosmetics/Appearance.h"
#include "game/content/cosmetics/HorseMount.h"
#include "game/foundation/account/AccountManager.h"
#include "platform/Preferences.h"

namespace vorlane {
namespace {

bool IsHero(const Ref<ObjectControl>& actor) {
    return actor && actor->ObjectType == OBJ_TYPE::PLAYER && actor == PlayerControl::Instance;
}

}  // namespace

int MountCostume::Equipped() {
    // Checked at every read, so a stored key that is no longer owned reads as 0 while the
    // preference itself stays.
    const int key = Preferences::GetInt(PREF_KEY);
    return key > 0 && IsMount(key) && Owned(key) ? key : 0;
}

int MountCostume::ActiveMount() {
    if (AccountManager::Existing()) {
        const int shown = Appearance::Costume();
        if (IsSetCostume(shown)) return shown;
    }
    return Equipped();
}

bool MountCostume::SetRider(Ref<ObjectControl> actor) {
    return IsHero(actor) && AccountManager::Existing() && IsSetCostume(Appearance::Costume());
}

void MountCostume::Toggle(int key) {
    Errors::Guard("MountCostume::Toggle", [key] {
        if (!IsMount(key)) return;
        // Choosing the stored key again takes it off. The value must be written before Sync,
        // because ActiveMount reads it back from the preferences.
        const int value = key == Preferences::GetInt(PREF_KEY) ? 0 : (Owned(key) ? key : 0);
        Preferences::SetInt(PREF_KEY, value);
        CloudSyncManager::MarkLocalDirty();
        Preferences::Flush();
        Sync(PlayerControl::Instance);
    });
}

void MountCostume::Sync(Ref<ObjectControl> actor) {
    if (!actor) actor = PlayerControl::Instance;
    if (!IsHero(actor)) return;
    HorseMount::Apply(actor, ActiveMount());
}

float MountCostume::TagLiftExtra(int costumeKey) {
    switch (costumeKey) {
        case 810314: return 1.15F;
        case 810315: return 1.5F;
        // HorseMount::Variant has no entry for 810316, so a rider in that costume gets the plain
        // horse, yet with a lift of its own.
        case 810316: return 1.05F;
        case 810317: return 1.0F;
        default: return 0;
    }
}

float MountCostume::TagLift(Ref<ObjectControl> actor) {
    if (!IsHero(actor) || !actor->listener) return 0;
    // Each of the hero's tags asks as it is placed, several times a frame: whether he rides and how far his costume
    // lifts them is worked out once a frame, or again once he falls; the rise of his model is measured at each call.
    struct Asked {
        int frame = -1;
        Ref<Node> model;
        bool dead = false;
        float extra = -1;  ///< Below 0: not riding.
    };
    static Asked asked;
    [[maybe_unused]] static const bool kept = RunState::Keep(asked);
    const Ref<Node> model = actor->listener->node;
    const int frame = Time::FrameCount();
    const bool dead = actor->m_isDead || actor->m_ObjectState == OBJ_STATE::DEAD;
    if (asked.frame != frame || asked.model != model || asked.dead != dead) {
        // Riding with no extra gives 0 and still returns the model's rise; only -1 means not
        // riding.
        const float extra = HorseMount::Riding(actor) ? TagLiftExtra(Appearance::Costume()) * TAG_LIFT_RATE : -1;
        asked = {frame, model, dead, extra};
    }
    if (asked.extra < 0) return 0;
    const float rise = std::max(0.0F, model->Position().y - actor->node->Position().y);
    // The extra scales with the model: at twice the base scale it doubles.
    return rise + asked.extra * (model->WorldScale().y / TAG_LIFT_BASE_SCALE);
}

}  // namespace vorlane
