#pragma once

#include <functional>
#include <string_view>

#include "base/ScopeGuard.h"

namespace vorlane {

/// Makes the saves of one player action land together, so that a failing disk and a kill never keep the payment of a
/// summon without its prize, or the prize without the payment:
///
///     const auto whole = SaveTransaction::Scope();
///     account.AddGoods(GOODS_TYPE::DIA, -price);
///     ...
///
/// While the outermost scope lives, the save files are written only in memory, the preferences are not flushed and the
/// held inventory saves wait. Its end writes all of them to one journal first, then to their own files, then deletes
/// the journal; a start that finds a journal writes it again before the account is loaded (`SaveJournal.cpp`).
/// A scope must end in the call that opened it.
class SaveTransaction {
public:
    static bool IsOpen();
    static void Begin();
    /// The end of the outermost scope lands what was saved in it.
    static void End();

    /// Runs `then` once the open action has landed, or at once when none is open. A report that leaves the device,
    /// such as a claim sent to the server, must follow what it reports onto the disk: a kill between the two would
    /// otherwise keep the report and lose what was paid for.
    static void AfterLanding(std::function<void()> then);
    /// True when nothing that this run saved waits in memory alone: no failing file and no unflushed preferences.
    static bool IsAllOnDisk();

    /// Keeps a scope open for as long as it lives.
    using Token = ScopeToken<&Begin, &End>;
    static Token Scope() { return {}; }

    // ---- Changes that must be in an action (ChangesInActions.cpp) ----

    /// A change of the goods, or a grant, outside an action could be cut in two by a kill, keeping the payment without
    /// what it bought. Where changes are checked, as the tests do, one that is neither inside an action nor under an
    /// exemption throws; `what` names it in the message.
    static void CheckChange(std::string_view what);
    /// Whether `CheckChange` throws. Off in a player's game.
    static constinit inline bool ChecksChanges = false;
    /// How many changes outside an action were checked since the last call: a caller's own catch may have kept the
    /// throw from reaching the test.
    static int TakeChangesOutside();

    /// Lets changes outside an action through while it lives. `name` is one of the list in ChangesInActions.cpp, the
    /// one place that says what may change outside an action, and why; any other name throws where changes are
    /// checked.
    class [[nodiscard]] Outside {
    public:
        explicit Outside(std::string_view name);
        ~Outside();
        Outside(const Outside&) = delete;
        Outside& operator=(const Outside&) = delete;
    };
    static bool IsOutsideAllowed();
};

}  // namespace vorlane
