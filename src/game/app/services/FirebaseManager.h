#pragma once

#include <functional>
#include <string>
#include "base/Json.h"
#include "base/RunState.h"

namespace vorlane {

struct PushMessage;

/// The hub of the cloud services on the device: whether they are ready, push messages, and analytics events.
class FirebaseManager {
public:
    static constexpr const char* ChannelId = "myChannel";
    /// From this system level on, notifications need the player's permission.
    static constexpr int kPermissionLevel = 33;

    // ---- Readiness ----

    /// Once true, it stays so.
    static bool IsFirebaseReady() { return s_firebaseReady; }
    static void MarkFirebaseReady() { s_firebaseReady = true; }
    /// Runs `call` only when ready. What it throws goes no further.
    static void SafeFirebaseCall(const std::function<void()>& call);

    // ---- Analytics. Events are dropped while the services are not ready. ----

    /// @param parameters an object, or null for none.
    static void LogEvent(const std::string& eventName, const Json& parameters = {});
    static void LogEvent(const std::string& eventName, const std::string& paramName, const Json& paramValue);
    /// With the ten parameters that describe the player: stage, level, power and so on.
    static void BaseLogEvent(const std::string& eventName);
    /// Reports a watched ad: raises the preference `counterKey` and sends "Ad_View", ready or not, and then "AD".
    static void LogAdView(const std::string& counterKey, const std::string& place);

    // ---- Push and start-up ----

    static void Init();
    /// Reads the system level, asks for the permission and registers the channel.
    static void InitializeAndroidLocalPush();
    static void InitializeFCM();
    /// Undoes InitializeFCM's registration.
    static void StopPushMessages();
    /// Makes and starts the RankingManager. `onReady` runs whether that works or not.
    static void InitializeRanking(const std::function<void()>& onReady = {});

    static std::string LanguageTopicCode();
    /// @param reason only for the log.
    static void SubscribeTopics(const std::string& reason);
    static void SubscribeTopic(const std::string& topic, const std::string& reason);

    static constinit inline int ApiLevel = 0;  ///< 0 until push has been started.
    static inline const bool kKept = RunState::Keep(ApiLevel);
    static constinit inline bool isRegistEvent = false;  ///< The token and message handlers are registered.
    static inline const bool kRegisteredKept = RunState::Keep(isRegistEvent);

private:
    static void StartPushMessages();
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const PushMessage& message);

    static constinit inline bool s_firebaseReady = false;
    static inline const bool kReadyKept = RunState::Keep(s_firebaseReady);
};

}  // namespace vorlane
