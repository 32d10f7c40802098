#pragma once

#include <string>

#include "base/Event.h"

namespace vorlane {

class Json;

namespace Tables {
struct ProductionItem;
}

/// The success chance of every recipe, in percent, and the timed events that raise it and the summons' fossil rate.
/// A null recipe has a chance of 0.
class RateEvent {
public:
    /// Follows "config/rateEvent", and watches for the events' windows to open and close.
    static void Boot();
    /// Replaces both events. A bad value takes its own default.
    static void Apply(const Json& node);
    /// Raised after every update, and within two seconds of a window's opening or closing.
    static Event<>& Changed();

    static bool CraftActive();
    static bool StoneActive();

    /// The chance without the event: the rate opened for the result's grade, else the table's.
    static float BaseProb(const Tables::ProductionItem* recipe);
    /// The chance with the event.
    static float CraftProb(const Tables::ProductionItem* recipe);
    /// Whether the event changes this recipe's chance.
    static bool CraftBoosted(const Tables::ProductionItem* recipe);

    /// Rolls once at the recipe's chance.
    static bool CraftRoll(const Tables::ProductionItem* recipe);
    /// Rolls once at a chance that the caller has worked out for a whole batch.
    static bool CraftRollAt(const Tables::ProductionItem* recipe, float chance);

    /// The chance for a label; a boosted one follows its base chance, which is struck through.
    static std::string CraftProbText(const Tables::ProductionItem* recipe);

    /// The chance of a fossil per summon draw, 0 to 1: the event's, or else `baseRate`.
    static double StoneRate(double baseRate);
};

}  // namespace vorlane
