#pragma once

namespace vorlane {

/// Handles the link by which the web shop sends the player back.
class XsollaWebShop {
public:
    static void Ensure();
};

}  // namespace vorlane
