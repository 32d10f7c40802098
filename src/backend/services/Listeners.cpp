#include "backend/services/Listeners.h"

#include <utility>

#include "backend/protocol/Refusal.h"

namespace vorlane::backend {
namespace {

std::string TopicKey(Area area, const Path& path) {
    return (area == Area::Tree ? "node/" : "document/") + path.Text();
}

size_t HashOf(const std::string& text) {
    return std::hash<std::string>()(text);
}

}  // namespace

void Listeners::Add(const std::shared_ptr<Peer>& peer, int64_t id, Area area, const Path& path, const Json& value) {
    Remove(*peer, id);
    auto& ofPeer = topicsOfPeer[peer.get()];
    if (ofPeer.size() >= kMaxPerPeer) throw Refusal(ErrorCode::ResourceExhausted, "too many listeners");

    const std::string& key = ofPeer[id] = TopicKey(area, path);
    const auto [topic, isNew] = topics.try_emplace(key, Topic{area, path});
    if (isNew) topic->second.valueHash = HashOf(value.Dump());
    topic->second.listeners[{peer.get(), id}] = peer;
}

void Listeners::Remove(Peer& peer, int64_t id) {
    const auto ofPeer = topicsOfPeer.find(&peer);
    if (ofPeer == topicsOfPeer.end()) return;
    const auto entry = ofPeer->second.extract(id);
    if (!entry) return;
    if (ofPeer->second.empty()) topicsOfPeer.erase(ofPeer);

    const auto topic = topics.find(entry.mapped());
    topic->second.listeners.erase({&peer, id});
    if (topic->second.listeners.empty()) topics.erase(topic);
}

void Listeners::RemoveAll(Peer& peer) {
    while (topicsOfPeer.contains(&peer)) Remove(peer, topicsOfPeer.at(&peer).begin()->first);
}

void Listeners::Publish(Services& services, const Send& send) {
    std::map<std::string_view, Topic*> touched;
    for (const Path& path : services.tree.TakeChanges()) CollectTopics(Area::Tree, path, touched);
    for (const Path& path : services.documents.TakeChanges()) CollectTopics(Area::Documents, path, touched);

    for (const auto& [key, topic] : touched) {
        const std::string value = ReadFrom(services, topic->area, topic->path).Dump();
        const size_t hash = HashOf(value);
        if (std::exchange(topic->valueHash, hash) == hash) continue;

        for (const auto& [listener, peer] : topic->listeners) {
            send(peer, R"({"listener":)" + std::to_string(listener.second) + R"(,"value":)" + value + '}');
        }
    }
}

void Listeners::ForgetValues() {
    for (auto& [key, topic] : topics) topic.valueHash = 0;
}

void Listeners::CollectTopics(Area area, const Path& changed, std::map<std::string_view, Topic*>& touched) {
    for (size_t depth = 0; depth < changed.Depth(); ++depth) {
        const auto above = topics.find(TopicKey(area, changed.First(depth)));
        if (above != topics.end()) touched[above->first] = &above->second;
    }
    const std::string key = TopicKey(area, changed);
    for (auto below = topics.lower_bound(key); below != topics.end() && below->first.starts_with(key); ++below) {
        touched[below->first] = &below->second;
    }
}

}  // namespace vorlane::backend
