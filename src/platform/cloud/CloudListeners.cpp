#include "platform/cloud/CloudConnection.h"
#include "platform/cloud/CloudDatabase.h"

namespace vorlane {

CloudListener CloudConnection::Listen(std::string operation, std::string path, CloudCallback changed) {
    const int64_t id = ++lastId;
    const auto subscription = std::make_shared<Subscription>(Subscription{operation, path, std::move(changed)});
    subscriptions[id] = subscription;

    if (subscription->IsLocal()) {
        Post([this, id, value = LocalValue(path)] { Tell(id, {.value = value}); });
    } else if (connected) {
        Attach(id);
    }

    return CloudListener(std::shared_ptr<void>(subscription.get(), [weak = weak_from_this(), id](void*) {
        if (const auto self = weak.lock()) self->Unlisten(id);
    }));
}

void CloudConnection::Attach(int64_t id) {
    const std::shared_ptr<Subscription> subscription = subscriptions.at(id);
    const auto onReply = [this, id, weak = std::weak_ptr(subscription),
                          serial = ++subscription->serial](const CloudResult& result) {
        const auto current = weak.lock();
        if (current && current->serial == serial) Tell(id, result);
    };
    Request(subscription->operation, Json::Object({{"listener", id}, {"path", subscription->path}}), onReply);
}

void CloudConnection::AttachAll() {
    if (!connected) return;
    for (const auto& [id, subscription] : subscriptions) {
        if (!subscription->IsLocal()) Attach(id);
    }
}

void CloudConnection::OutdateAttachments() {
    for (const auto& [id, subscription] : subscriptions) ++subscription->serial;
}

void CloudConnection::Unlisten(int64_t id) {
    // Kept until the end: its callback may own further listeners.
    const auto removed = subscriptions.extract(id);
    if (removed && !removed.mapped()->IsLocal() && connected) {
        Enqueue("unlisten", {.message = Json::Object({{"listener", id}})});
    }
}

void CloudConnection::OnEvent(Json& event) {
    const auto found = subscriptions.find(event["listener"].AsInt64());
    if (found == subscriptions.end()) return;

    Post(
        [this, id = found->first, result = CloudResult{.value = std::move(event.Slot("value"))}] { Tell(id, result); });
}

void CloudConnection::Announce(std::string_view localPath) {
    for (const auto& [id, subscription] : subscriptions) {
        if (subscription->path == localPath)
            Post([this, id, value = LocalValue(localPath)] { Tell(id, {.value = value}); });
    }
}

Json CloudConnection::LocalValue(std::string_view path) const {
    if (path == CloudDatabase::kConnectedPath) return connected;
    if (path == CloudDatabase::kServerTimeOffsetPath) return serverTimeOffsetMs;
    if (path == kUserPath) return session.Uid();
    return nullptr;
}

void CloudConnection::Tell(int64_t id, const CloudResult& result) {
    const auto found = subscriptions.find(id);
    if (found == subscriptions.end()) return;

    const std::shared_ptr<Subscription> subscription = found->second;
    if (!result.Ok()) Unlisten(id);
    if (subscription->changed) subscription->changed(result);
}

}  // namespace vorlane
