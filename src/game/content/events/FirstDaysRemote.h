#pragma once

namespace vorlane {

/// The remote switches for a new player's first days.
class FirstDaysRemote {
public:
    /// The prologue plays by itself at the first start.
    static inline bool PrologueAuto = false;
};

}  // namespace vorlane
