#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/services/AccessRules.h"

namespace vorlane::backend {

class Peer;

/// Who follows which node or document.
///
/// A topic that only listeners of children follow is told a batch's changes once, at its end: each of them hears one
/// event for the whole batch, in its place among the device's messages, where it would have heard the first of them.
/// Children that came and went within the batch, such as chat lines pushed out by newer ones, are told in it too.
/// The listeners of a whole value hear every change.
class Listeners {
public:
    static constexpr size_t kMaxPerPeer = 256;
    /// The most bytes of children that came and went that one event tells; beyond them it tells the whole value, as
    /// to a listener that may have missed a change.
    static constexpr size_t kMaxPassedBytes = 512 * 1024;

    /// One topic's changes in one batch, known once the batch has run (Resolve).
    class Round {
    public:
        /// The event for one listener; empty when the topic is as it was.
        std::string EventFor(int64_t listener, bool childrenOnly) const;

    private:
        friend class Listeners;

        bool changed = false;
        std::string value;
        /// For the listeners of children, when they are sure to have missed nothing.
        std::optional<std::string> children;
        /// With `children`: those that came and went since the last event, by key, as a map; empty when none did.
        std::string passed;
    };

    /// A place in the peer's messages for an event of the round.
    using Send = std::function<void(const std::shared_ptr<Peer>& peer, int64_t listener, bool childrenOnly,
                                    std::shared_ptr<const Round> round)>;

    /// `value` is what the listener starts from. It takes the place of one that the peer has under the same id. A
    /// listener of `childrenOnly` is sent, for each change, only the children that changed, a removed one as null,
    /// under "children", and those that came and went since its last event under "passed"; and the whole value,
    /// under "value", when it may have missed a change.
    void Add(const std::shared_ptr<Peer>& peer, int64_t id, Area area, const Path& path, const Json& value,
             bool childrenOnly = false);
    void Remove(Peer& peer, int64_t id);
    void RemoveAll(Peer& peer);

    /// Takes the changes from the services, and gives each listener of a topic that they touch a place for the round's
    /// event: once a batch where only listeners of children follow it, else at each change.
    void Publish(Services& services, const Send& send);
    /// Before a child is removed to make room for newer ones, as the oldest lines of a chat: one that came since its
    /// listeners of children were last told is told to them as passed, once the step that removes it is published.
    void NotePassing(const Services& services, Area area, const Path& child);
    /// The step that noted children as passing failed and changed nothing.
    void ForgetPassing();
    /// At the end of the batch: reads the touched topics and fills their rounds.
    void Resolve(Services& services);

    /// The paths that Publish saw changed since the last call, as news for other processes that share the store: one
    /// line each, of at most `maxBytes` together, or nothing when they would not fit.
    std::vector<std::string> TakeNews(size_t maxBytes);
    /// Touches the topics of another process's news, one line of TakeNews, or every topic when it is empty.
    void PublishNews(Services& services, std::string_view news, const Send& send);

    /// After events were lost: the next change at a listener's path is sent whatever its value. Forgets the rounds
    /// of the batch.
    void ForgetValues();

private:
    struct Follower {
        std::shared_ptr<Peer> peer;
        bool childrenOnly = false;
    };

    struct Topic {
        Area area;
        Path path;
        size_t valueHash = 0;
        /// By key, the hash of each child that the listeners of children were last told of; valid while
        /// `childrenKnown`.
        std::unordered_map<std::string, size_t> childHashes;
        bool childrenKnown = false;
        std::map<std::pair<Peer*, int64_t>, Follower> listeners;
        /// The running batch's, once it touched the topic.
        std::shared_ptr<Round> round;
        /// Until the next event to the listeners of children: the children that came since the last and went, each
        /// as it was when it went, and their bytes. Too many bytes make it `overflowed`.
        std::map<std::string, std::string> comers;
        size_t comerBytes = 0;
        bool overflowed = false;
    };

    /// The topics that a step touches, by key, a topic once or more, in no order until Touch sorts them.
    using Touched = std::vector<std::pair<std::string_view, Topic*>>;

    /// A child noted before its removal, by its topic's key.
    struct Passing {
        std::string topic;
        std::string key;
        std::string value;
    };

    /// Adds the topics at, above and below a changed path, but for the first `known` of its ancestors, which the
    /// changed path before it shares and which were added with it. Gives the path's topic key.
    std::string CollectTopics(Area area, const Path& changed, size_t known, Touched& touched);
    void Touch(Services& services, Touched& touched, const Send& send);
    /// Fills the topic's round from its value now.
    static void Settle(Topic& topic, const Json& current);
    /// The children of `value` that changed since the topic's last, as a map, or nothing when the whole value is to
    /// be sent. Remembers the new children either way.
    static std::optional<Json> ChangedChildren(Topic& topic, const Json& value);
    static void KnowChildren(Topic& topic, const Json& value);

    std::map<std::string, Topic, std::less<>> topics;
    std::unordered_map<Peer*, std::map<int64_t, std::string>> topicsOfPeer;
    /// The changed paths' topic keys, a key once or more, until TakeNews; with `touched`, kept from step to step.
    std::vector<std::string> news;
    Touched touched;
    /// The topics of listeners of children touched in the running batch.
    std::vector<std::string> touchedKeys;
    /// Noted in the running step, until it is published.
    std::vector<Passing> passings;
};

}  // namespace vorlane::backend
