/*
 * Keeps the connection's subscriptions and brings values to their callbacks. Listen files a
 * subscription under a new id and attaches it at the server when connected; replies and events
 * find it again by that id and end in Tell, which makes the call. Local paths are answered from
 * the connection's own state and are never attached. A serial number per subscription tells
 * current replies from outdated ones, and letting go of the returned handle leads to Unlisten.
 */
#include "platform/cloud/CloudConnection.h"
#include "platform/cloud/CloudDatabase.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace vorlane {
namespace {

/// In the server's order: keys that are whole numbers first, by value, then the others.
void SortByKey(Json& node) {
    const auto rank = [](std::string_view key) {
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
        const bool whole = error == std::errc() && end == key.data() + key.size();
        // Compares by number, then by text: "2" gives (2, "2"), "10" gives (10, "10") and "a"
        // gives (SIZE_MAX, "a"), so they sort as 2, 10, a, where plain text order would put "10"
        // first.
        return std::pair(whole ? index : SIZE_MAX, key);
    };
    std::vector<std::string_view> keys;
    for (const JsonMember& member : node.Members()) keys.push_back(member.key);
    if (std::ranges::is_sorted(keys, {}, rank)) return;
    std::ranges::sort(keys, {}, rank);
    Json sorted = Json::Object();
    // The keys are views into `node`, so only its values may be moved out here; `node` itself must
    // stay until the sorted map is complete.
    for (const std::string_view key : keys) sorted.Set(key, std::move(*node.Find(key)));
    node = std::move(sorted);
}

}  // namespace

CloudListener CloudConnection::Listen(std::string operation, std::string path, CloudCallback changed,
                                      bool childrenOnly) {
    const int64_t id = ++lastId;
    const auto subscription = std::make_shared<Subscription>(Subscription{
        .operation = operation, .path = path, .changed = std::move(changed), .childrenOnly = childrenOnly});
    subscriptions[id] = subscription;

    if (subscription->IsLocal()) {
        // The value is fixed now, but the id is looked up when the task runs, so a listener
        // dropped before then hears nothing.
        Post([this, id, value = LocalValue(path)] { Tell(id, {.value = value}); });
    } else if (connected) {
        Attach(id);
    }

    // The handle does not own the subscription: its deleter ignores the pointer and only ends the
    // listening by id. Holding the connection weakly lets a handle be destroyed after it.
    return CloudListener(std::shared_ptr<void>(subscription.get(), [weak = weak_from_this(), id](void*) {
        if (const auto self = weak.lock()) self->Unlisten(id);
    }));
}

// Every attachment raises the serial and its reply must still match it. If this one takes serial 1
// and OutdateAttachments then makes it 2, the late reply carrying 1 is dropped. An accepted value
// is stored before Tell, as the base on which OnEvent applies changed children.
void CloudConnection::Attach(int64_t id) {
    const std::shared_ptr<Subscription> subscription = subscriptions.at(id);
    const auto onReply = [this, id, weak = std::weak_ptr(subscription),
                          serial = ++subscription->serial](const CloudResult& result) {
        const auto current = weak.lock();
        if (!current || current->serial != serial) return;
        if (result.Ok()) current->value = result.value;
        Tell(id, result);
    };
    Json message = Json::Object({{"listener", id}, {"path", subscription->path}});
    if (subscription->childrenOnly) message.Set("children", true);
    Request(subscription->operation, std::move(message), onReply);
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
    // An id that is already gone yields an empty node, so a second call does nothing. That happens
    // when Tell ends a listener after an error and its handle is destroyed later.
    if (removed && !removed.mapped()->IsLocal() && connected) {
        Enqueue("unlisten", {.message = Json::Object({{"listener", id}})});
    }
}

void CloudConnection::OnEvent(Json& event) {
    // An event may still arrive for a listener that has been dropped here; it is ignored.
    const auto found = subscriptions.find(event["listener"].AsInt64());
    if (found == subscriptions.end()) return;

    Subscription& subscription = *found->second;
    if (subscription.childrenOnly && event["children"].IsObject()) {
        if (!subscription.value.IsObject()) subscription.value = Json::Object();
        bool added = false;
        for (const JsonMember& child : event["children"].Members()) {
            if (child.value.IsNull()) {
                subscription.value.Erase(child.key);
            } else {
                // Only a new key can break the order, since replacing or erasing a child leaves
                // the others in place. Sorting is therefore skipped unless one was added.
                added |= !subscription.value.Has(child.key);
                subscription.value.Set(child.key, child.value);
            }
        }
        if (added) SortByKey(subscription.value);
        // A node whose last child went is absent, as the server would read it.
        if (subscription.value.Members().empty()) subscription.value = nullptr;
        // A server that tells no passed children sends none of the member.
        Json passed = event["passed"].IsObject() ? std::move(event.Slot("passed")) : Json();
        Post([this, id = found->first, result = CloudResult{.value = subscription.value, .passed = std::move(passed)}] {
            Tell(id, result);
        });
        return;
    }
    // Here the event brings the whole node, which becomes the new base for later child changes.
    // This has to precede the next statement, which moves the value out of the event.
    if (subscription.childrenOnly) subscription.value = event["value"];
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

// Holding the subscription keeps its callback alive while it runs, even if the callback drops its
// own listener. After an error the listener is removed first, so the callback already finds it
// gone and may listen anew.
void CloudConnection::Tell(int64_t id, const CloudResult& result) {
    const auto found = subscriptions.find(id);
    if (found == subscriptions.end()) return;

    const std::shared_ptr<Subscription> subscription = found->second;
    if (!result.Ok()) Unlisten(id);
    if (subscription->changed) subscription->changed(result);
}

}  // namespace vorlane
