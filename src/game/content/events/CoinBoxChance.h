#pragma once

namespace vorlane {

class Json;

/// The untimed multiplier of the coin box's drop chance, on server 1.
class CoinBoxChance {
public:
    static constexpr const char* FB_PATH = "config/coinBoxChance";
    static constexpr float RETRY_SEC = 60;
    static constexpr double MUL_MAX = 10.0;

    static void Boot();
    static void Apply(const Json& value);
    static double Mul();
    /// An item's chance in percent, given the table's.
    static float Rate(int itemKey, float rate);
};

}  // namespace vorlane
