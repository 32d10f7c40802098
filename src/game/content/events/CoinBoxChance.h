#pragma once

namespace vorlane {

/// The event that makes the coin box drop more often.
class CoinBoxChance {
public:
    /// An item's chance in percent, given the table's.
    static float Rate(int itemKey, float rate);
};

}  // namespace vorlane
