#pragma once

#include <string>
#include <string_view>

#include "base/Json.h"
#include "base/RunState.h"

namespace vorlane {

/// Which of the two servers the signed-in user plays on, and where that server's data lie in the cloud.
/// A user has one account (the uid) and at most one character (the cid) on each server. Main thread only.
class ServerContext {
public:
    static constexpr int S1 = 1;
    static constexpr int S2 = 2;
    static constexpr const char* S2_SUFFIX = "_s2";
    static constexpr const char* S2_ROOT = "servers/s2";
    /// With a uid, the preference that holds 2 while that user is on server 2.
    static constexpr const char* ACTIVE_KEY = "Server_Active_";

    /// The context at one moment. Capture one before a cloud call, and drop the answer unless it is StillCurrent.
    struct Snapshot {
        std::string Uid;
        std::string Cid;
        std::string SessionId;
        int Server = 0;  ///< 0 when nobody was signed in.
        int Generation = 0;

        bool StillCurrent() const;
    };

    /// The server-2 session that this device holds, or empty.
    static inline std::string SessionId;
    static inline const bool kKept = RunState::Keep(SessionId);
    /// Rises whenever the user, the server or the session changes. It only rises, for the life of the process, so that
    /// a snapshot taken in an earlier run is never current in a later one.
    static inline int Generation = 0;

    /// Follows a change of the signed-in user. The getters call it by themselves.
    static void Sync();
    static int ServerId();
    static bool IsS2() { return ServerId() == S2; }
    /// Empty when nobody is signed in.
    static std::string Cid();
    static Snapshot Capture();

    static std::string CidOf(const std::string& uid, int serverId);
    /// 0 when the character is not this user's.
    static int ServerOf(const std::string& uid, const std::string& cid);
    /// The server's name for the player.
    static std::string Label(int serverId);

    /// For the server switch alone, which restarts the game afterwards.
    static void SetActiveForSwitch(const std::string& uid, int serverId);
    static void SetSession(const std::string& sessionId);
    static void BumpGeneration() { ++Generation; }

    /// A realtime-database path on the active server, or on a given one.
    static std::string Rt(std::string_view path) { return Rt(ServerId(), path); }
    static std::string Rt(int serverId, std::string_view path);
    /// The path of a document-store collection on the active server, or on a given one.
    static std::string Fs(std::string_view collection) { return Rt(collection); }
    static std::string Fs(int serverId, std::string_view collection) { return Rt(serverId, collection); }

    /// `data`, as an object, with "cid" and "serverId" added when there is a character.
    static Json Tag(Json data) { return Tag(std::move(data), Capture()); }
    static Json Tag(Json data, const Snapshot& snap);
};

/// One game server's entry on the title screen.
struct ServerData {
    std::string serverip;
    std::string servername;
};

}  // namespace vorlane
