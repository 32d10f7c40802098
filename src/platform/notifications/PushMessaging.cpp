/*
 * Holds the token, the topics and the two events in one process-wide state that has no lock. Token
 * announcements, topic changes and message deliveries are posted to the main thread, so a caller's
 * own code goes on before their effects show. Switching registration and dropping the token change
 * the state at once and post only the announcement.
 */
#include "platform/notifications/PushMessaging.h"

#include <utility>

#include "base/Random.h"
#include "base/RunState.h"
#include "engine/Tasks.h"
#include "platform/Device.h"

namespace vorlane {
namespace {

constexpr std::size_t kTokenBytes = 16;

struct PushState {
    PushMessaging::Script script;
    bool registering = false;
    std::string token;
    std::set<std::string> topics;
    Event<const std::string&> tokenReceived;
    Event<const PushMessage&> messageReceived;
};

PushState& State() {
    static PushState state;
    return state;
}

// A new run has no token, topic or listener of the last, as a new process has none.
const bool kForgotten = RunState::OnNewRun([] { State() = PushState(); });

void AnnounceToken() {
    // Asked when the posted task runs, so switching registration off before then keeps the token
    // unannounced.
    if (!State().registering) return;
    // An existing token is kept, so switching registration off and on again announces the same
    // one.
    if (State().token.empty()) State().token = SecureRandom::Hex(kTokenBytes);
    // Passes a copy, because a listener may call DeleteToken, which clears the string in the state
    // while others still read it.
    State().tokenReceived(std::string(State().token));
}

void ChangeTopic(const std::string& topic, bool subscribe, PushMessaging::Callback done) {
    MainThread::Post([topic, subscribe, done = std::move(done)] {
        // Judged when the task runs, not at the call. Dropping a topic that was not held still
        // succeeds, while an empty topic fails either way.
        const bool succeeded = !topic.empty() && Device::IsOnline() && !State().script.failTopicChanges;
        if (succeeded && subscribe) State().topics.insert(topic);
        if (succeeded && !subscribe) State().topics.erase(topic);
        if (done) done(succeeded);
    });
}

}  // namespace

PushMessaging::Script& PushMessaging::Scripted() {
    return State().script;
}

void PushMessaging::SetTokenRegistration(bool enabled) {
    State().registering = enabled;
    MainThread::Post(AnnounceToken);
}

const std::string& PushMessaging::Token() {
    return State().token;
}

void PushMessaging::DeleteToken() {
    State().token.clear();
    State().topics.clear();
    MainThread::Post(AnnounceToken);
}

void PushMessaging::Subscribe(const std::string& topic, Callback done) {
    ChangeTopic(topic, /*subscribe=*/true, std::move(done));
}

void PushMessaging::Unsubscribe(const std::string& topic, Callback done) {
    ChangeTopic(topic, /*subscribe=*/false, std::move(done));
}

const std::set<std::string>& PushMessaging::Topics() {
    return State().topics;
}

bool PushMessaging::Deliver(const std::string& topic, PushMessage message) {
    // Checked at the call, so a message already posted still arrives after an Unsubscribe.
    if (!Topics().contains(topic)) return false;
    MainThread::Post([message = std::move(message)] { State().messageReceived(message); });
    return true;
}

Event<const std::string&>& PushMessaging::TokenReceived() {
    return State().tokenReceived;
}

Event<const PushMessage&>& PushMessaging::MessageReceived() {
    return State().messageReceived;
}

}  // namespace vorlane
