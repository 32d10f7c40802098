#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "arcade/EventTuning.h"
#include "base/OrderedMap.h"

namespace vorlane {

class Json;

/// The timed event that multiplies Dark Coins: arena battles' coins, and the coin boxes of hunting and rest.
class CoinBoost {
public:
    static constexpr const char* FB_PATH = "config/coinBoost";
    static constexpr float RETRY_SEC = 60;
    static constexpr double MUL_MAX = CoinBoostTuning::kMostMul;
    static constexpr int COIN_BOX_KEY = 690050;

    enum class Src { Arena = 0, HuntBox = 1, RestBox = 2 };

    /// One configuration, replaced whole.
    using Cfg = CoinBoostTuning;

    static void Boot();
    static void Apply(const Json& value);
    static const std::optional<Cfg>& Config();

    static bool Active();
    static double CurMul();
    static double Mul(Src source);
    static bool Armed(const std::optional<Cfg>& cfg);
    static std::int64_t NowMs();
    /// The milliseconds that the HUD's icon shows; 0 when it is not shown.
    static std::int64_t HudRemainMs();

    /// Rounds up with the chance of the fraction, so that the expected value is v.
    static int RandRound(double v);
    static int ArenaCalc(int baseAmount);
    static int ArenaCoin(bool isWin, int baseAmount);
    static int ArenaPreview(int baseAmount);
    static int ArenaShown(bool isWin, int baseAmount);
    /// The counts of a drop group, with that of the coin box raised.
    static std::vector<int> BoxCounts(const std::vector<int>& itemKeys, const std::vector<int>& counts);
    /// Raises the coin boxes among the drops of a rest that overlapped the event.
    static void RestBoxes(OrderedMap<int, int>& drops, int totalMin);

    static std::string Info(std::int64_t ms);
    static std::string Desc();
    static std::string Describe();
};

}  // namespace vorlane
