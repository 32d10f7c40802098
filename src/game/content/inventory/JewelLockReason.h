#pragma once

#include <memory>
#include <string>

namespace vorlane {

struct InvenJewel;

namespace Tables {
struct Jewel;
}

/// Tells the player when the socket panel that is open does not take a stone's kind.
class JewelLockReason {
public:
    static constexpr float HOLD_SEC = 2.5f;

    /// Empty when nothing stands against the stone.
    static std::string Of(const Tables::Jewel* row);
    /// Toasts the reason, and tells whether there was one.
    static bool Notify(const std::shared_ptr<InvenJewel>& entry);
};

}  // namespace vorlane
