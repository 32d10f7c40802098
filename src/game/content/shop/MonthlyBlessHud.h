#pragma once

namespace vorlane {

/// Shows the monthly pass's blessing on the HUD.
class MonthlyBlessHud {
public:
    static void Ensure();
};

}  // namespace vorlane
