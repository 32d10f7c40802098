#pragma once

namespace vorlane {

/// What the talent tree adds to the rules.
class GrowthPointEffects {
public:
    /// The longest rest that is paid.
    static double RestCapMinutes();
};

}  // namespace vorlane
