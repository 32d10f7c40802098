#include "backend/services/Listeners.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "backend/protocol/Refusal.h"

namespace vorlane::backend {
namespace {

std::string TopicKey(Area area, const Path& path) {
    return (area == Area::Tree ? "node/" : "document/") + path.Text();
}

/// How many of `later`'s ancestors, from the root on, are also ancestors of `earlier`.
size_t SharedAncestors(const Path& earlier, const Path& later) {
    if (earlier.Depth() == 0) return 0;
    const auto [apart, unused] = std::ranges::mismatch(earlier.Keys(), later.Keys());
    const auto sharedKeys = static_cast<size_t>(apart - earlier.Keys().begin());
    return std::min(sharedKeys, earlier.Depth() - 1) + 1;
}

size_t HashOf(const std::string& text) {
    return std::hash<std::string>()(text);
}

}  // namespace

void Listeners::Add(const std::shared_ptr<Peer>& peer, int64_t id, Area area, const Path& path, const Json& value,
                    bool childrenOnly) {
    Remove(*peer, id);
    auto& ofPeer = topicsOfPeer[peer.get()];
    if (ofPeer.size() >= kMaxPerPeer) throw Refusal(ErrorCode::ResourceExhausted, "too many listeners");

    const std::string& key = ofPeer[id] = TopicKey(area, path);
    const auto [found, isNew] = topics.try_emplace(key, Topic{area, path});
    Topic& topic = found->second;
    if (isNew) topic.valueHash = HashOf(value.Dump());
    // The batch's changes so far are told to those who followed them; the new listener starts from `value`, after
    // them, and hears of the rest in a round of its own.
    if (topic.round) Settle(topic, value);
    // The first to follow the children starts them from its own value; later ones share what the topic knows, which
    // is that same value, or else the next change goes to every one of them whole.
    const bool childrenFollowed =
        std::ranges::any_of(topic.listeners, [](const auto& entry) { return entry.second.childrenOnly; });
    if (childrenOnly && !childrenFollowed) KnowChildren(topic, value);
    topic.listeners[{peer.get(), id}] = {peer, childrenOnly};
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
    touched.clear();
    for (const auto& [area, changes] : {std::pair(Area::Tree, services.tree.TakeChanges()),
                                        std::pair(Area::Documents, services.documents.TakeChanges())}) {
        // An upload changes several fields of one save: their ancestors are looked up once.
        const Path* before = nullptr;
        for (const Path& path : changes) {
            news.push_back(CollectTopics(area, path, before ? SharedAncestors(*before, path) : 0, touched));
            before = &path;
        }
    }
    // Before Touch, which tells a topic that listeners of a whole value follow too at once.
    for (Passing& passing : std::exchange(passings, {})) {
        const auto topic = topics.find(passing.topic);
        if (topic == topics.end() || !topic->second.childrenKnown || topic->second.overflowed) continue;
        Topic& to = topic->second;
        std::string& kept = to.comers[passing.key];
        to.comerBytes += passing.value.size() + passing.key.size() - kept.size();
        kept = std::move(passing.value);
        if (to.comerBytes > kMaxPassedBytes) {
            to.overflowed = true;
            to.comers.clear();
        }
    }
    Touch(services, touched, send);
}

void Listeners::NotePassing(const Services& services, Area area, const Path& child) {
    if (child.Depth() == 0) return;
    const std::string key = TopicKey(area, child.First(child.Depth() - 1));
    const auto topic = topics.find(key);
    if (topic == topics.end() || !topic->second.childrenKnown) return;
    const std::string& name = child.Keys().back();
    if (topic->second.childHashes.contains(name)) return;
    const Json value = ReadFrom(services, area, child);
    if (!value.IsNull()) passings.push_back({key, name, value.Dump()});
}

void Listeners::ForgetPassing() {
    passings.clear();
}

void Listeners::Touch(Services& services, Touched& touched, const Send& send) {
    // In the order of their keys, each once.
    std::ranges::sort(touched, {}, &Touched::value_type::first);
    const auto [end, last] = std::ranges::unique(touched, {}, &Touched::value_type::second);
    touched.erase(end, last);
    for (const auto& [key, topic] : touched) {
        if (topic->round) continue;
        topic->round = std::make_shared<Round>();
        for (const auto& [listener, follower] : topic->listeners) {
            send(follower.peer, listener.second, follower.childrenOnly, topic->round);
        }
        // A listener of the whole value hears each change; only those of children wait for the batch's end.
        const bool childrenOnly =
            std::ranges::all_of(topic->listeners, [](const auto& entry) { return entry.second.childrenOnly; });
        if (childrenOnly) {
            touchedKeys.emplace_back(key);
        } else {
            Settle(*topic, ReadFrom(services, topic->area, topic->path));
        }
    }
}

void Listeners::Resolve(Services& services) {
    for (const std::string& key : std::exchange(touchedKeys, {})) {
        const auto topic = topics.find(key);
        // One that lost its listeners meanwhile has nobody to tell.
        if (topic == topics.end() || !topic->second.round) continue;
        Settle(topic->second, ReadFrom(services, topic->second.area, topic->second.path));
    }
}

std::vector<std::string> Listeners::TakeNews(size_t maxBytes) {
    // Each line is whole, so a line longer than a piece is too long for any.
    constexpr size_t kMaxPieces = 8;
    // Each key once, in their order.
    std::ranges::sort(news);
    const auto [end, last] = std::ranges::unique(news);
    news.erase(end, last);
    std::vector<std::string> pieces;
    for (const std::string& line : news) {
        const bool needsPiece = pieces.empty() || pieces.back().size() + line.size() + 1 > maxBytes;
        if (line.size() + 1 > maxBytes || (needsPiece && pieces.size() == kMaxPieces)) {
            news.clear();
            return {""};
        }
        if (needsPiece) pieces.emplace_back();
        pieces.back().append(line).push_back('\n');
    }
    news.clear();
    return pieces;
}

void Listeners::PublishNews(Services& services, std::string_view text, const Send& send) {
    touched.clear();
    if (text.empty()) {
        for (auto& [key, topic] : topics) touched.emplace_back(key, &topic);
    }
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        for (const Area area : {Area::Tree, Area::Documents}) {
            const std::string prefix = TopicKey(area, {});
            if (!line.starts_with(prefix)) continue;
            try {
                CollectTopics(area, Path(line.substr(prefix.size())), 0, touched);
            } catch (const Refusal&) {
                // Not a path: news of another version, which the next change sets right.
            }
        }
    }
    Touch(services, touched, send);
}

void Listeners::Settle(Topic& topic, const Json& current) {
    Round& round = *std::exchange(topic.round, {});
    const std::map<std::string, std::string> comers = std::exchange(topic.comers, {});
    const bool overflowed = std::exchange(topic.overflowed, false);
    topic.comerBytes = 0;
    round.value = current.Dump();
    const size_t hash = HashOf(round.value);
    if (std::exchange(topic.valueHash, hash) == hash && comers.empty() && !overflowed) return;

    round.changed = true;
    const bool childrenFollowed =
        std::ranges::any_of(topic.listeners, [](const auto& entry) { return entry.second.childrenOnly; });
    if (!childrenFollowed) return;
    // Too much came and went to tell: the listeners start again from the whole value.
    if (overflowed) return KnowChildren(topic, current);
    const std::optional<Json> changed = ChangedChildren(topic, current);
    if (!changed) return;
    round.children = changed->Dump();
    // Those still there are among the changed children; the others came and went.
    for (const auto& [key, value] : comers) {
        if (topic.childHashes.contains(key)) continue;
        round.passed.append(round.passed.empty() ? "{" : ",").append(Json(key).Dump()).append(":").append(value);
    }
    if (!round.passed.empty()) round.passed.push_back('}');
}

std::string Listeners::Round::EventFor(int64_t listener, bool childrenOnly) const {
    if (!changed) return {};
    const std::string head = R"({"listener":)" + std::to_string(listener);
    if (childrenOnly && children) {
        if (passed.empty()) return head + R"(,"children":)" + *children + '}';
        return head + R"(,"children":)" + *children + R"(,"passed":)" + passed + '}';
    }
    return head + R"(,"value":)" + value + '}';
}

void Listeners::KnowChildren(Topic& topic, const Json& value) {
    topic.childHashes.clear();
    // An absent node is one without children; a value that has none is followed whole.
    topic.childrenKnown = value.IsNull() || value.IsObject();
    if (!value.IsObject()) return;
    for (const JsonMember& child : value.Members()) topic.childHashes[child.key] = HashOf(child.value.Dump());
}

std::optional<Json> Listeners::ChangedChildren(Topic& topic, const Json& value) {
    if (!topic.childrenKnown || !(value.IsNull() || value.IsObject())) {
        KnowChildren(topic, value);
        return std::nullopt;
    }
    Json changed = Json::Object();
    std::unordered_map<std::string, size_t> hashes;
    if (value.IsObject()) {
        for (const JsonMember& child : value.Members()) {
            const size_t hash = hashes[child.key] = HashOf(child.value.Dump());
            const auto before = topic.childHashes.find(child.key);
            if (before == topic.childHashes.end() || before->second != hash) changed.Set(child.key, child.value);
        }
    }
    std::vector<std::string> removed;
    for (const auto& [key, hash] : topic.childHashes) {
        if (!hashes.contains(key)) removed.push_back(key);
    }
    std::ranges::sort(removed);
    for (const std::string& key : removed) changed.Set(key, nullptr);
    topic.childHashes = std::move(hashes);
    return changed;
}

void Listeners::ForgetValues() {
    touchedKeys.clear();
    passings.clear();
    for (auto& [key, topic] : topics) {
        topic.valueHash = 0;
        topic.childrenKnown = false;
        topic.round.reset();
        topic.comers.clear();
        topic.comerBytes = 0;
        topic.overflowed = false;
    }
}

std::string Listeners::CollectTopics(Area area, const Path& changed, size_t known, Touched& touched) {
    std::string key = TopicKey(area, changed);
    // An ancestor's key is the beginning of the path's, to the slash after its own last key.
    const std::string_view whole = key;
    size_t end = whole.size();
    for (const std::string& name : changed.Keys()) end -= name.size() + 1;
    for (size_t depth = 0; depth < changed.Depth(); ++depth) {
        if (depth >= known) {
            const auto above = topics.find(whole.substr(0, end));
            if (above != topics.end()) touched.emplace_back(above->first, &above->second);
        }
        end += changed.Keys()[depth].size() + 1;
    }
    for (auto below = topics.lower_bound(whole); below != topics.end() && below->first.starts_with(whole); ++below) {
        touched.emplace_back(below->first, &below->second);
    }
    return key;
}

}  // namespace vorlane::backend
