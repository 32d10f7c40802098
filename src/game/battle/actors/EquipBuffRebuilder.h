#pragma once

namespace vorlane {

/// Rebuilds the buffs that worn equipment gives.
class EquipBuffRebuilder {
public:
    /// For the hero, the mercenary and the pet.
    static void RebuildAll();
};

}  // namespace vorlane
