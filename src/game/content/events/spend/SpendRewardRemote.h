#pragma once

#include <cstdint>

namespace vorlane {

/// The clock of the live events.
class SpendRewardRemote {
public:
    /// Now, in UTC epoch milliseconds: the account's server time, or the device's clock before there is an account.
    static std::int64_t NowMs();
};

}  // namespace vorlane
