#pragma once

#include <optional>

#include "engine/Math.h"

namespace vorlane {

/// The phone's gyroscope: whether there is one, whether it reports, and how the phone is turned. A desktop has none;
/// tests and scripted runs put one in.
class Gyroscope {
public:
    struct Stand {
        bool present = false;
        Quat attitude = Quat::Identity;
    };
    /// Set by tests and scripted runs: a gyroscope that reports this attitude.
    static std::optional<Stand>& Override();

    static bool Available();
    static bool Enabled();
    static void SetEnabled(bool enabled);
    /// Identity when there is none or it is off.
    static Quat Attitude();
};

}  // namespace vorlane
