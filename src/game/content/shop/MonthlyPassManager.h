#pragma once

namespace vorlane {

/// The monthly passes and their daily mails.
class MonthlyPassManager {
public:
    static void GrantDailyIfDue();
};

}  // namespace vorlane
