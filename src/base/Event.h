#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane {

/// Names one handler of an Event. No handler has the id 0.
using HandlerId = std::uint64_t;

/// A list of handlers that are called in the order they were added. For one thread.
///
/// A handler may add and remove handlers, raise the event again, or destroy it. One added during a
/// raise first hears the next; one removed during a raise is not called any more.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    /// Handlers belong to one event: a copy starts with none.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;
    ~Event() { Clear(); }

    HandlerId Add(Handler handler) { return Append(std::move(handler), nullptr); }

    /// Adds a handler that is dropped once `owner`, a weak handle such as a Ref, tests false.
    template <class Owner>
    HandlerId Add(Owner owner, Handler handler) {
        static_assert(!std::is_pointer_v<Owner>, "a raw pointer cannot tell that its object is gone");
        return Append(std::move(handler), [owner = std::move(owner)] { return static_cast<bool>(owner); });
    }

    /// An unknown id is ignored.
    void Remove(HandlerId id) {
        for (const auto& slot : slots) slot->removed |= slot->id == id;
        Prune();
    }

    void Clear() {
        for (const auto& slot : slots) slot->removed = true;
        slots.clear();
    }

    bool IsEmpty() const {
        for (const auto& slot : slots) {
            if (slot->IsLive()) return false;
        }
        return true;
    }

    void Raise(Args... args) {
        Prune();
        const auto snapshot = slots;
        for (const auto& slot : snapshot) {
            if (slot->IsLive()) slot->handler(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Slot {
        HandlerId id;
        Handler handler;
        std::function<bool()> ownerAlive;
        bool removed = false;

        bool IsLive() const { return !removed && handler && (!ownerAlive || ownerAlive()); }
    };

    HandlerId Append(Handler handler, std::function<bool()> ownerAlive) {
        Prune();
        slots.push_back(std::make_shared<Slot>(Slot{++lastId, std::move(handler), std::move(ownerAlive)}));
        return lastId;
    }

    void Prune() {
        std::erase_if(slots, [](const auto& slot) { return !slot->IsLive(); });
    }

    std::vector<std::shared_ptr<Slot>> slots;
    HandlerId lastId = 0;
};

}  // namespace vorlane
