/*
 * Deals the splash around a spear's impact, calling SetDamage on each battle-ready monster in the
 * radius except the primary target.
 */
#include "game/battle/actors/companions/MercSpearAoe.h"

#include "game/battle/actors/MonsterControl.h"
#include "game/battle/field/MonsterManager.h"
#include "game/foundation/tables/UnitTables.h"

namespace vorlane {

bool MercSpearAoe::Is(Ref<ObjectControl> actor) {
    const Tables::Party* row = actor && actor->ObjectType == OBJ_TYPE::MERCENARY ? actor->PartyRow() : nullptr;
    return row && row->key == VIVUZI;
}

void MercSpearAoe::OnImpact(Ref<ObjectControl> caster, Ref<ObjectControl> primary, Vec3 at) {
    if (!Is(caster) || !MonsterManager::Instance) return;

    // A hit can change the field's list. The copy's memory is borrowed, and handed back for the next splash.
    static std::vector<Ref<ObjectControl>> _buf;
    // The exchange leaves the static buffer empty, so a splash set off by a hit gets its own list
    // and can't overwrite this one.
    std::vector<Ref<ObjectControl>> monsters = std::exchange(_buf, {});
    monsters.assign(MonsterManager::Instance->MonsterList.begin(), MonsterManager::Instance->MonsterList.end());

    for (const Ref<ObjectControl>& monster : monsters) {
        if (!monster || monster == primary || !monster->IsReadyBattle()) continue;
        // Height is ignored and squares are compared: offsets of 2 and 1.5 give 6.25, within 2.6
        // squared, 6.76.
        if ((monster->node->Position() - at).XZ().SqrLength() <= Radius * Radius) monster->SetDamage(caster);
    }
    monsters.clear();
    _buf = std::move(monsters);
}

}  // namespace vorlane
