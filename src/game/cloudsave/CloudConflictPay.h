#pragma once

#include <string>

namespace vorlane {

/// Warns of paid purchases that only one of two saves has.
class CloudConflictPay {
public:
    /// The shop keeps only this many purchase times of a product.
    static constexpr int KEEP = 50;

    /// Compares two purchase files, of which an empty one has no purchases. Gives 0 and 0 when either is unreadable.
    static void Count(const std::string& cloudJson, const std::string& localJson, int& cloudOnly, int& localOnly);
    /// In red; empty when both are 0.
    static std::string Line(int cloudOnly, int localOnly);
};

}  // namespace vorlane
