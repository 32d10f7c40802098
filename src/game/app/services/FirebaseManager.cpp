/*
 * Joins the game to Firebase: it logs analytics events, receives push messages and opens the
 * ranking. InitializeFCM and InitializeRanking each check the cloud a frame later and mark
 * Firebase ready if it is there; the LogEvent and BaseLogEvent calls send nothing before that.
 * Push messages then follow a loop of their own: a token leads to topic subscriptions, and a
 * received message is shown as a local notification. The topics, the last token and the handler
 * ids are shared through one PushState.
 */
#include "game/app/services/FirebaseManager.h"

#include <set>
#include "base/Clock.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "engine/Scene.h"
#include "engine/Tasks.h"
#include "game/app/server/S2PushTopic.h"
#include "game/app/services/AdMobManager.h"
#include "game/battle/actors/MercenaryControl.h"
#include "game/battle/actors/PetControl.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/LogFailure.h"
#include "game/foundation/util/Utility.h"
#include "game/social/arena/RankingManager.h"
#include "platform/Device.h"
#include "platform/Preferences.h"
#include "platform/cloud/Cloud.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/notifications/PushMessaging.h"
#include "platform/telemetry/Analytics.h"

namespace vorlane {

namespace {

/// The first system level with notification channels.
constexpr int kChannelLevel = 26;

struct PushState {
    // Holds only topics whose subscription succeeded, so a failed one is tried again at the next
    // SubscribeTopics.
    std::set<std::string> subscribedTopics;
    std::string langTopic;
    std::string lastToken;
    HandlerId tokenHandler = 0;
    HandlerId messageHandler = 0;
};

PushState& Push() {
    static PushState state;
    return state;
}

// A new run has subscribed to nothing and listens to nothing yet, as the device's push service of that run.
const bool kForgotten = RunState::OnNewRun([] { Push() = PushState(); });

/// Answers in the next frame whether the cloud services can be used.
void CheckDependencies(std::function<void(bool available)> done) {
    MainThread::Post([done = std::move(done)] { done(Cloud::Client().IsStarted()); });
}

// Adds up whichever of hero, mercenary and pet exist, and an absent one counts as 0. The sums
// saturate, so huge powers stop at the 64-bit limit instead of wrapping to a negative number.
std::int64_t PartyPower() {
    std::int64_t power = PlayerControl::Instance ? PlayerControl::Instance->GetPower() : 0;
    if (MercenaryControl::Instance) power = SaturatingAdd(power, MercenaryControl::Instance->GetPower());
    if (PetControl::Instance) power = SaturatingAdd(power, PetControl::Instance->GetPower());
    return power;
}

Json CommonParameters() {
    const AccountManager& account = *AccountManager::Instance();
    // Without a guide quest the parameter is -1. The list is tested for being empty first, since
    // front() needs an element; a front quest with key 5 is reported as 4.
    const bool hasGuide = !account.isFinishGuideMission && !account.GuideQuestList.empty();
    return Json::Object({
        {"stage", account.GameStage},
        {"level", account.Level},
        {"power", PartyPower()},
        {"guide", hasGuide ? account.GuideQuestList.front()->questKey - 1 : -1},
        {"playTime", Preferences::GetInt("playTime")},
        {"offtime", Preferences::GetInt("offtime")},
        {"adcount", Preferences::GetInt(AdMobManager::kAdCountKey)},
        {"pur", Preferences::GetFloat("pur") * 1000},
        {"gem", Preferences::GetInt("gem")},
        {"active", account.IsBuyDeleteAdv ? 1 : 0},
    });
}

// Prefers the notification part of a message and falls back to the "title" and "body" of its data,
// where a missing entry gives an empty text.
PushMessage::Notice NoticeOf(const PushMessage& message) {
    if (message.notification) return *message.notification;
    const auto entry = [&](const char* key) { return message.data.contains(key) ? message.data.at(key) : ""; };
    return {entry("title"), entry("body")};
}

}  // namespace

void FirebaseManager::SafeFirebaseCall(const std::function<void()>& call) {
    if (IsFirebaseReady()) LogFailure("[Analytics] ", call);
}

void FirebaseManager::LogEvent(const std::string& eventName, const Json& parameters) {
    SafeFirebaseCall([&] { Analytics::LogEvent(eventName, parameters); });
}

void FirebaseManager::LogEvent(const std::string& eventName, const std::string& paramName, const Json& paramValue) {
    LogEvent(eventName, Json::Object({{paramName, paramValue}}));
}

void FirebaseManager::BaseLogEvent(const std::string& eventName) {
    SafeFirebaseCall([&] { Analytics::LogEvent(eventName, CommonParameters()); });
}

void FirebaseManager::LogAdView(const std::string& counterKey, const std::string& place) {
    const int views = Preferences::GetInt(counterKey) + 1;
    // Saved before the events are built, because BaseLogEvent reads the preferences again. If the
    // key is kAdCountKey and 7 is saved, both Ad_View and the "adcount" of the AD event carry 8.
    Preferences::SetInt(counterKey, views);
    Analytics::LogEvent("Ad_View", Json::Object({{counterKey, views}}));
    LogEvent("AD", "place", place);
    BaseLogEvent("AD");
}

void FirebaseManager::Init() {
    InitializeAndroidLocalPush();
    InitializeFCM();
}

void FirebaseManager::InitializeAndroidLocalPush() {
    ApiLevel = Device::ApiLevel();
    if (ApiLevel >= kPermissionLevel && !LocalNotifications::HasPermission()) LocalNotifications::RequestPermission();
    if (ApiLevel >= kChannelLevel) LocalNotifications::RegisterChannel({ChannelId, "pubSdk", "for test", true});
}

void FirebaseManager::InitializeFCM() {
    // Has to be set before StartPushMessages runs, as SubscribeTopics skips an empty language
    // topic.
    Push().langTopic = "lang_" + LanguageTopicCode();
    InitializeAndroidLocalPush();
    CheckDependencies([](bool available) {
        // Without the cloud, Firebase is not marked ready here and no push handler is added.
        if (!available) return Debug::LogError("[Push] the cloud services are not available");
        MarkFirebaseReady();
        StartPushMessages();
    });
}

void FirebaseManager::StartPushMessages() {
    // The flag lets the handlers be added once. A repeated call only asks again for the topics
    // that are still missing.
    if (!std::exchange(isRegistEvent, true)) {
        PushMessaging::SetTokenRegistration(true);
        Push().tokenHandler = PushMessaging::TokenReceived().Add(OnTokenReceived);
        Push().messageHandler = PushMessaging::MessageReceived().Add(OnMessageReceived);
    }
    SubscribeTopics("init");
}

void FirebaseManager::StopPushMessages() {
    // Nothing to undo unless StartPushMessages has run. The subscribed topics are kept, so a later
    // start does not subscribe to them again.
    if (!std::exchange(isRegistEvent, false)) return;
    PushMessaging::SetTokenRegistration(false);
    PushMessaging::TokenReceived().Remove(Push().tokenHandler);
    PushMessaging::MessageReceived().Remove(Push().messageHandler);
}

void FirebaseManager::InitializeRanking(const std::function<void()>& onReady) {
    // The callback is captured by copy, because the answer comes in a later frame, when the
    // caller's own may be gone.
    CheckDependencies([onReady](bool available) {
        if (!available) {
            // The caller is told to go on even without the cloud, so its wait does not hang; no
            // RankingManager has been made by this call.
            if (onReady) onReady();
            return;
        }
        MarkFirebaseReady();
        // An existing manager is reused, so that calling again does not add a second one to the
        // scene.
        if (!RankingManager::Instance)
            RankingManager::Instance = Scene::AddPersistent<RankingManager>("RankingManager");
        RankingManager::Instance->Initialize(onReady);
    });
}

std::string FirebaseManager::LanguageTopicCode() {
    return Utility::LanguagePushTopic();
}

void FirebaseManager::SubscribeTopics(const std::string& reason) {
    SubscribeTopic("all", reason);
    SubscribeTopic("android", reason);
    if (!Push().langTopic.empty()) SubscribeTopic(Push().langTopic, reason);
}

void FirebaseManager::SubscribeTopic(const std::string& topic, const std::string& reason) {
    if (Push().subscribedTopics.contains(topic)) return;
    PushMessaging::Subscribe(topic, [topic, reason](bool succeeded) {
        // The topic is recorded in the answer, not at the request, so two calls before the answer
        // both ask for it.
        if (succeeded) {
            Push().subscribedTopics.insert(topic);
        } else {
            VORLANE_LOG_WARNING("[Push] {0}: could not subscribe to {1}", reason, topic);
        }
    });
}

void FirebaseManager::OnTokenReceived(const std::string& token) {
    // Compares the new token with the one it replaces. A changed token, which includes the first
    // of a run, empties the set, so the call below subscribes to all the topics again; the same
    // token asks only for missing ones.
    if (std::exchange(Push().lastToken, token) != token) {
        Push().subscribedTopics.clear();
        S2PushTopic::OnTokenChanged();
    }
    SubscribeTopics("token");
}

void FirebaseManager::OnMessageReceived(const PushMessage& message) {
    if (ApiLevel < kChannelLevel) return Debug::LogError("Android 8.0 or later is needed to show a push message");
    const PushMessage::Notice notice = NoticeOf(message);
    // Uses the channel that InitializeAndroidLocalPush registers, and the current time, so the
    // notice is due at once.
    LocalNotifications::Schedule({ChannelId, notice.title, notice.body, Clock::Now(), "icon_1"});
}

}  // namespace vorlane
