#pragma once

#include "base/ScopeGuard.h"

namespace vorlane {

/// Turns the many inventory and collection saves of one action into one write for each list:
///
///     const auto deferred = SaveDeferral::Scope();
///     for (...) account->AddMaterial(row, count);
///
/// A scope must end in the frame in which it began; one that does not is closed in a later frame.
class SaveDeferral {
public:
    enum class Kind { Equip, Materials, Jewels, Pieces, UseItems, Collection };

    static constexpr int KIND_COUNT = 6;
    static constexpr float DEBOUNCE_SEC = 2;

    static void Begin();
    /// The end of the outermost scope writes what was held.
    static void End();

    /// Keeps a scope open for as long as it lives.
    using Token = ScopeToken<&Begin, &End>;
    static Token Scope() { return {}; }

    /// Takes a save over, or answers false when the caller must write now.
    /// @param debounce outside a scope, write it `DEBOUNCE_SEC` after the first such save.
    static bool Hold(Kind kind, bool debounce);
    /// Writes every held kind now. They are dropped while the store is wiped or suspended.
    static void Flush();
    static bool HasPending();

    /// Forgets the held kinds.
    static void ClearPending();
    /// Forgets the held kinds and closes every scope.
    static void Cancel();

private:
    class Runner;

    static void CheckLeak();
    static void EnsureRunner();
};

}  // namespace vorlane
