#pragma once

namespace vorlane {

/// The offers that run for a limited time.
class TimedOffers {
public:
    static bool DeliverByMail(int bmKey);
};

}  // namespace vorlane
