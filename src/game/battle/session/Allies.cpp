/*
 * Looks up the party's mercenary and pet, tells whether they are switched off, and switches them
 * on again. Checks and show calls share one lookup per companion, which yields null unless the
 * account has that companion, even if an actor instance exists.
 */
#include "game/battle/session/Allies.h"

#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/SetShown.h"

namespace vorlane {
namespace {

Ref<MercenaryControl> MercenaryInParty() {
    return AccountManager::Instance()->Mercenary ? MercenaryControl::Instance : nullptr;
}

Ref<PetControl> PetInParty() {
    return AccountManager::Instance()->Pet ? PetControl::Instance : nullptr;
}

// A null actor counts as not hidden, so an absent companion is never reported.
bool IsHidden(Ref<ObjectControl> actor) {
    return actor && !actor->node->ActiveSelf();
}

}  // namespace

bool Allies::IsMercenaryHidden() {
    return IsHidden(MercenaryInParty());
}

bool Allies::IsPetHidden() {
    return IsHidden(PetInParty());
}

void Allies::ShowMercenary() {
    const Ref<MercenaryControl> mercenary = MercenaryInParty();
    if (!mercenary) return;
    mercenary->node->SetActive(true);
    mercenary->tagControl.SetActiveTags(true);
}

void Allies::ShowPet() {
    const Ref<PetControl> pet = PetInParty();
    if (!pet) return;
    // The listener and the buff marker are switched on separately from the actor's node.
    SetShown(pet->listener, true);
    pet->node->SetActive(true);
    SetShown(pet->petBuff, true);
    pet->tagControl.SetActiveTags(true);
}

}  // namespace vorlane
