#pragma once

namespace vorlane {

/// The stones that the last bosses of the seventh world drop.
class World7Stone {
public:
    static void OnBossKilled();
    static bool ShopOpen();
};

}  // namespace vorlane
