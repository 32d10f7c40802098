#pragma once

namespace vorlane {

/// The event popup's page of rewards for spending.
class EventSpendTab {
public:
    static bool Claimable();
};

}  // namespace vorlane
