#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "support/EngineTest.h"
#include "support/TestTables.h"

namespace vorlane {

/// The game's surroundings with nothing in them yet: an empty data folder of its own, a virtual clock at noon UTC on
/// Wednesday 15 January 2025, and seeded randomness. For a test that brings its own tables or saves; it then calls
/// LoadAccount.
class BareGameTest : public EngineTest {
protected:
    BareGameTest();
    ~BareGameTest() override;

    static AccountManager& Account() { return *AccountManager::Instance(); }
    static LocalDataManager& Store() { return *LocalDataManager::Instance(); }

    /// Loads the account from the data folder and runs the resets that are due, as the loading scene does.
    static void LoadAccount();
    /// Drops the account and whatever is not on disk yet, as a kill would, and loads it again. The static state of
    /// other features stays. Save first to imitate a clean quit. `atTitle`, when given, runs between the launch and the
    /// account's load, as a sign-in would.
    static void KillAndReload(const std::function<void()>& atTitle = {});

    /// Starts the embedded backend and signs in to it. Until then the game is offline. Gives the user's id.
    static std::string SignInAsGuest();

    /// Puts the player past the guide's whole chain, as one who has played long: every content with its rows opens.
    static void PassGuide();

    /// Gives the account what the test needs before the action that it tests. Outside it, goods that change with no
    /// action open fail the test, as a kill could keep half of such a change.
    template <class Give>
    static void AsSetup(Give&& give) {
        const SaveTransaction::Outside setup("test setup");
        give();
    }

    /// Lets time pass without running frames.
    void PassTime(TimeSpan span);

    /// The errors logged since the last call.
    std::vector<std::string> TakeLoggedErrors();

    /// Runs one thing that a player does once for each of its file operations, failing that one alone and then it and
    /// all after it, as a full disk or a cut power would, and kills the game after each run. `prepare` sets the account
    /// up on a healthy disk before each. After a reload `state` must be all as it was before the step or all as it was
    /// after it; and after the run that met no failure, in which the held inventory saves came due and the goods were
    /// saved again as the battle does, all as it was after it.
    /// `forget`, when given, drops after each kill what a feature of the process remembers of its own files, which a
    /// real kill takes with the process. With `mayRefuse`, a step that met a failure may also change nothing at all,
    /// as one does that refuses what the disk cannot keep.
    void SweepKills(const std::string& name, const std::function<void()>& prepare, const std::function<void()>& step,
                    const std::function<std::vector<std::int64_t>()>& state, const std::function<void()>& forget = {},
                    bool mayRefuse = false);

private:
    std::vector<std::string> loggedErrors;
    int logListener;
};

/// Starts with the shipped tables and a new player's account, fully loaded. No scene is built.
class GameTest : public BareGameTest {
protected:
    GameTest();
};

}  // namespace vorlane
