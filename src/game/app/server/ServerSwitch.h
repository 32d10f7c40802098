#pragma once

#include <functional>
#include <string>

#include "base/RunState.h"
#include "game/app/server/ServerContext.h"

namespace vorlane {

/// Moves the player to the other server. The device holds one character at a time, so the move saves this one to the
/// cloud, creates the other if need be, wipes the device and restarts.
///
/// Each step is written to a journal first, so that a move cut short is completed or dropped at the next sign-in.
class ServerSwitch {
public:
    enum class Step {
        None = 0,
        Confirmed = 1,  ///< The departing character is safe in the cloud.
        Created = 2,    ///< The character on server 2 exists.
        Wiping = 3,     ///< From here on there is no way back.
        Activated = 4,  ///< The new server is recorded.
    };

    using Failure = std::function<void(const std::string& message)>;
    /// The result is null unless the function answered with a map.
    using Answer = std::function<void(bool ok, const Json& result)>;

    /// The preference that holds "uid|from|to|step|written at|newTarget".
    static constexpr const char* JOURNAL = "ServerSwitch_Journal";
    static constexpr float CALL_TIMEOUT = 15;

    static inline bool Running = false;
    static inline const bool kKept = RunState::Keep(Running);

    /// Ends in a restart, or in one call of `onFail` with nothing changed on the device.
    /// @param departureHasCloud the present character has a cloud save; true when that is not known.
    static void Begin(int target, bool targetHasChar, bool departureHasCloud, const Failure& onFail);
    /// Before each sign-in.
    static void ResumeIfNeeded();
    /// Leaves a server 2 that refuses entry, without saving to it.
    static void ReturnToS1FromBlockedS2();
    static void ListMyCharacters(const Answer& done);

private:
    struct Move {
        std::string uid;
        int from = 0;
        int to = 0;
        bool newTarget = false;  ///< The arriving character is new.
    };
    using Departure = std::function<void(bool confirmed, const std::string& why)>;

    static void ConfirmDeparture(const ServerContext::Snapshot& snap, bool departureHasCloud, int attempt,
                                 const Departure& done);
    static void Depart(const Move& move, const ServerContext::Snapshot& snap, const Failure& fail);
    static void CreateS2Character(const std::string& uid, const std::function<void(bool)>& done);
    static void Call(const std::string& fn, Json data, const Answer& done);
    static void Finish(const Move& move, bool restart);
    static void WipeCharacterLocal(bool newTarget);
    static int RemainingSaveFiles();
    static void WriteJournal(const Move& move, Step step);
    static void ClearJournal();
};

}  // namespace vorlane
