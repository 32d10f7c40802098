#pragma once

namespace vorlane {

/// The resonance that the hero's best weapon adds.
class ResonanceWeaponBonus {
public:
    /// Drops the cached bonus.
    static void Invalidate();
};

}  // namespace vorlane
