#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "backend/services/AccessRules.h"

namespace vorlane::backend {

class Peer;

/// Who follows which node or document.
class Listeners {
public:
    static constexpr size_t kMaxPerPeer = 256;

    using Send = std::function<void(const std::shared_ptr<Peer>& peer, std::string event)>;

    /// `value` is what the listener starts from. It takes the place of one that the peer has under the same id.
    void Add(const std::shared_ptr<Peer>& peer, int64_t id, Area area, const Path& path, const Json& value);
    void Remove(Peer& peer, int64_t id);
    void RemoveAll(Peer& peer);

    /// Takes the changes from the services and makes an event for each listener whose value is now different.
    void Publish(Services& services, const Send& send);

    /// After events were lost: the next change at a listener's path is sent whatever its value.
    void ForgetValues();

private:
    struct Topic {
        Area area;
        Path path;
        size_t valueHash = 0;
        std::map<std::pair<Peer*, int64_t>, std::shared_ptr<Peer>> listeners;
    };

    /// Adds the topics at, above and below a changed path.
    void CollectTopics(Area area, const Path& changed, std::map<std::string_view, Topic*>& touched);

    std::map<std::string, Topic> topics;
    std::unordered_map<Peer*, std::map<int64_t, std::string>> topicsOfPeer;
};

}  // namespace vorlane::backend
