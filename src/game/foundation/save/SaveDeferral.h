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

    /// While one lives, a save that would be written now, outside any scope or action, waits for the end of the frame
    /// instead, so that the saves of a list in one frame are one write: for what a kill within its frame may lose, as
    /// a kill's equipment, while several kills and a boss's drops often fall in one frame. The frame's end writes only
    /// those; an action or a scope that ends first takes them with the rest.
    static void BeginUntilFrameEnd();
    static void EndUntilFrameEnd();
    using FrameToken = ScopeToken<&BeginUntilFrameEnd, &EndUntilFrameEnd>;
    static FrameToken UntilFrameEnd() { return {}; }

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
    static void WriteAtFrameEnd();
};

}  // namespace vorlane
