/*
 * Subscribes the device to the push topic that a server reply names, or unsubscribes it, depending
 * on the PushAlarm preference. AddTo puts the wanted language into an outgoing payload, and
 * OnResult acts on the topic in the reply. Topics confirmed in this run sit in a State shared by
 * the callbacks, while a preference joined with ';' carries them over to later runs, so that
 * OnPushOff can leave both kinds.
 */
#include "game/social/arena/ArenaRankPush.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "base/Json.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "game/app/services/FirebaseManager.h"
#include "platform/Preferences.h"
#include "platform/notifications/PushMessaging.h"

namespace vorlane {
namespace {

struct State {
    std::mutex lock;
    std::set<std::string> _subscribed;
    std::string _lastTopic;
    // With push off, OnResult unsubscribes once in a run, however many results arrive.
    bool _unsubscribedOnce = false;
};

State& Push() {
    static State state;
    static const bool kept = RunState::OnNewRun([] {
        const std::scoped_lock guard(state.lock);
        state._subscribed.clear();
        state._lastTopic.clear();
        state._unsubscribedOnce = false;
    });
    (void)kept;
    return state;
}

}  // namespace

bool ArenaRankPush::PushOn() {
    return Preferences::GetInt("PushAlarm", 0) == 1;
}

std::string ArenaRankPush::LangCode() {
    return FirebaseManager::LanguageTopicCode();
}

void ArenaRankPush::AddTo(Json& payload) {
    if (!payload.IsObject()) return;
    // The key is set in both cases; with push off its value is an empty string.
    payload.Set("rankPushLang", PushOn() ? LangCode() : std::string());
}

void ArenaRankPush::OnResult(const Json& reply) {
    if (!reply.IsObject()) return;
    const std::string topic = reply["rankPushTopic"].ToText();
    if (topic.empty()) return;
    State& state = Push();
    {
        const std::scoped_lock guard(state.lock);
        state._lastTopic = topic;
    }
    if (PushOn()) return Subscribe(topic);
    if (!std::exchange(state._unsubscribedOnce, true)) Unsubscribe(topic);
}

void ArenaRankPush::Subscribe(const std::string& topic) {
    State& state = Push();
    {
        // The lock is released before the call below, because its callback takes the same mutex
        // and would deadlock if it ran at once on this thread.
        const std::scoped_lock guard(state.lock);
        if (state._subscribed.contains(topic)) return;
    }
    PushMessaging::Subscribe(topic, [topic](bool succeeded) {
        // A failure leaves no mark, so the next result that names the topic tries again.
        if (!succeeded) return;
        {
            State& state = Push();
            const std::scoped_lock guard(state.lock);
            state._subscribed.insert(topic);
        }
        SaveTopic(topic, true);
    });
}

void ArenaRankPush::Unsubscribe(const std::string& topic) {
    {
        State& state = Push();
        const std::scoped_lock guard(state.lock);
        // Erased before the outcome is known, so that a later Subscribe is not skipped as already
        // done.
        state._subscribed.erase(topic);
    }
    PushMessaging::Unsubscribe(topic, [topic](bool succeeded) {
        // After a failure the topic stays in the preference, and a later OnPushOff tries it again.
        if (succeeded) SaveTopic(topic, false);
    });
}

void ArenaRankPush::OnPushOff() {
    std::vector<std::string> topics = Saved();
    {
        State& state = Push();
        const std::scoped_lock guard(state.lock);
        if (!state._lastTopic.empty()) topics.push_back(state._lastTopic);
        topics.insert(topics.end(), state._subscribed.begin(), state._subscribed.end());
    }
    // One topic can be saved, last named and subscribed at once; it is left a single time.
    std::set<std::string> seen;
    for (const std::string& topic : topics) {
        if (seen.insert(topic).second) Unsubscribe(topic);
    }
}

std::vector<std::string> ArenaRankPush::Saved() {
    std::vector<std::string> topics;
    for (const std::string& topic : Split(Preferences::GetString(PREF), ';')) {
        if (!topic.empty()) topics.push_back(topic);
    }
    return topics;
}

void ArenaRankPush::SaveTopic(const std::string& topic, bool add) {
    std::vector<std::string> topics = Saved();
    const auto found = std::ranges::find(topics, topic);
    // Adding a topic that is there or removing one that is not changes nothing. Past this line,
    // `found` is valid whenever something is to be erased.
    if (add == (found != topics.end())) return;
    if (add) {
        topics.push_back(topic);
    } else {
        topics.erase(found);
    }
    Preferences::SetString(PREF, Join(topics, ";"));
    Preferences::Flush();
}

}  // namespace vorlane
