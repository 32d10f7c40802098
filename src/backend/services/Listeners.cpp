#include "backend/services/Listeners.h"

#include <algorithm>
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
    Touched touched;
    for (const auto& [area, changes] : {std::pair(Area::Tree, services.tree.TakeChanges()),
                                        std::pair(Area::Documents, services.documents.TakeChanges())}) {
        for (const Path& path : changes) {
            CollectTopics(area, path, touched);
            news.insert(TopicKey(area, path));
        }
    }
    SendChanged(services, touched, send);
}

std::vector<std::string> Listeners::TakeNews(size_t maxBytes) {
    // Each line is whole, so a line longer than a piece is too long for any.
    constexpr size_t kMaxPieces = 8;
    std::vector<std::string> pieces;
    for (const std::string& line : std::exchange(news, {})) {
        if (line.size() + 1 > maxBytes) return {""};
        if (pieces.empty() || pieces.back().size() + line.size() + 1 > maxBytes) {
            if (pieces.size() == kMaxPieces) return {""};
            pieces.emplace_back();
        }
        pieces.back().append(line).push_back('\n');
    }
    return pieces;
}

void Listeners::PublishNews(Services& services, std::string_view text, const Send& send) {
    Touched touched;
    if (text.empty()) {
        for (auto& [key, topic] : topics) touched[key] = &topic;
    }
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        for (const Area area : {Area::Tree, Area::Documents}) {
            const std::string prefix = TopicKey(area, {});
            if (!line.starts_with(prefix)) continue;
            try {
                CollectTopics(area, Path(line.substr(prefix.size())), touched);
            } catch (const Refusal&) {
                // Not a path: news of another version, which the next change sets right.
            }
        }
    }
    SendChanged(services, touched, send);
}

void Listeners::SendChanged(Services& services, const Touched& touched, const Send& send) {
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

void Listeners::CollectTopics(Area area, const Path& changed, Touched& touched) {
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
