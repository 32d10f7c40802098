#pragma once

#include "base/RunState.h"

namespace vorlane {

/// Keeps an outdated account off the disk.
///
/// When the stored save is wiped or replaced, the account in memory is no longer the one it belongs to, yet its battle
/// may run on until a restart. The gate is closed from then until the account is loaded again, and the account's
/// saves do nothing meanwhile. `WriteTextAtomic` is not gated: a restore writes through it.
class SaveGate {
public:
    static void Close() { open = false; }
    static void Open() { open = true; }
    static bool IsOpen() { return open; }

private:
    static constinit inline bool open = true;
    static inline const bool kKept = RunState::Keep(open);
};

}  // namespace vorlane
