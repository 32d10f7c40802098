#pragma once

#include <functional>
#include <string>
namespace vorlane {

/// The game's door to the analytics service.
class FirebaseManager {
public:
    static void LogEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);
    /// With the parameters that describe the player: stage, level, power and so on.
    static void BaseLogEvent(const std::string& eventName);

    /// Makes and starts the RankingManager.
    static void InitializeRanking(const std::function<void()>& onDone = {});

    static void LogEvent(const std::string& eventName);
    static void Init();
    static void InitializeFCM();
    static inline int ApiLevel = 0;
};

}  // namespace vorlane
