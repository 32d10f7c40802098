#pragma once

#include <string>
#include <vector>

namespace vorlane {

class Json;

/// The push topics that tell of changes in the arena's ranks. The server names them in its answer to a result; the
/// device follows them while the player allows push messages, and remembers them so as to leave them all later.
class ArenaRankPush {
public:
    static constexpr const char* PREF = "ArenaRankPushTopics";

    static bool PushOn();
    /// Tells the server in which language to write.
    static void AddTo(Json& payload);
    static std::string LangCode();
    /// Follows the topic that an answer names.
    static void OnResult(const Json& reply);
    static void Subscribe(const std::string& topic);
    static void Unsubscribe(const std::string& topic);
    /// Leaves every topic known, this run's and earlier ones'.
    static void OnPushOff();
    static std::vector<std::string> Saved();
    static void SaveTopic(const std::string& topic, bool add);
};

}  // namespace vorlane
