#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/Event.h"

namespace vorlane {

struct PushMessage {
    struct Notice {
        std::string title;
        std::string body;
    };

    std::optional<Notice> notification;
    std::map<std::string, std::string> data;
};

/// The device's push token and topic subscriptions. No push service is asked: messages come only
/// from Deliver. Every answer and event comes on a later frame.
class PushMessaging {
public:
    using Callback = std::function<void(bool succeeded)>;

    /// Decides the outcomes, for tests and scripted runs.
    struct Script {
        bool failTopicChanges = false;
    };
    static Script& Scripted();

    /// Switching it on makes a token if there is none, and announces it.
    static void SetTokenRegistration(bool enabled);
    /// Empty while there is none.
    static const std::string& Token();
    /// Drops the token with its topics. While registration is on, a new one follows.
    static void DeleteToken();

    static void Subscribe(const std::string& topic, Callback done = {});
    static void Unsubscribe(const std::string& topic, Callback done = {});
    static const std::set<std::string>& Topics();

    /// Sends a message to a topic. False when this device is not subscribed to it.
    static bool Deliver(const std::string& topic, PushMessage message);

    static Event<const std::string&>& TokenReceived();
    static Event<const PushMessage&>& MessageReceived();
};

}  // namespace vorlane
