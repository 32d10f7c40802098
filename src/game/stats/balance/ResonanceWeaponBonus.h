#pragma once

#include <memory>

#include "engine/Ref.h"

namespace vorlane {

class Label;
struct InvenItem;

/// The resonance rate that owning an immortal or a mythic S weapon adds, by its awakening. It need not be worn.
class ResonanceWeaponBonus {
public:
    static constexpr int IMMORTAL_RES_MAX_STEP = 10;

    /// Makes the bonus one of the resonance rate's sources. A boot routine.
    static void Register();

    static float ImmortalStep();
    static float MythSStep();
    static bool IsImmortalTarget(int itemKey);
    static bool IsMythSTarget(int itemKey);
    static float ImmortalPctFor(int awaken);
    static float MythSPctFor(int awaken);
    static float PctOf(const std::shared_ptr<InvenItem>& item);

    // The player's best weapon of each kind, and their sum.
    static float ImmortalRate();
    static float MythSRate();
    static float Rate();
    static void Invalidate();

    /// Adds the item's bonus, if any, to the line that tells its holding effect.
    static void AppendToRetentionLine(Ref<Label> txt, const std::shared_ptr<InvenItem>& item);
};

}  // namespace vorlane
