#pragma once

#include <string>

namespace vorlane {

/// Warns of purchases that only one of two saves has.
class CloudConflictPay {
public:
    /// Empty when both are 0.
    static std::string Line(int cloudOnly, int localOnly);
};

}  // namespace vorlane
