#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace vorlane {

/// Thrown by `->` on a Ref that is empty or whose object is gone.
class DeadRefError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

/// Names one object for good: slots are reused, ids are not.
struct Identity {
    std::uint32_t slot = 0;
    std::uint32_t id = 0;
};

/// Added to a slot's id from its object's destruction until the memory is freed.
inline constexpr std::uint32_t kDestroyedBit = 1U << 31;

/// The id of the object in each slot. Slot 0 belongs to empty Refs and matches no id.
extern constinit std::uint32_t* slotIds;

/// True while a subtree is being cloned, when every Ref that is copied is offered to Remap.
extern constinit thread_local bool remapping;

/// If `identity` names an object being cloned, makes it name the copy. Returns `address`, moved likewise.
void* Remap(const void* address, Identity& identity);

[[noreturn]] void ThrowDeadRef(const std::type_info& refType, bool empty);

}  // namespace detail

/// The base of everything that a Ref can point at. Main thread only.
class Tracked {
public:
    /// Unique among all objects that this process has made, and never 0.
    int InstanceId() const { return static_cast<int>(identity.id); }
    bool IsDestroyed() const { return detail::slotIds[identity.slot] != identity.id; }

protected:
    Tracked();
    Tracked(const Tracked&) : Tracked() {}
    Tracked& operator=(const Tracked&) { return *this; }
    ~Tracked();

    /// Makes every Ref to this object test false.
    void MarkDestroyed() { detail::slotIds[identity.slot] |= detail::kDestroyedBit; }

private:
    template <class T>
    friend class Ref;
    friend class Cloner;

    detail::Identity identity;
};

/// A checked weak handle to a node or component. T may be only forward-declared where a Ref is stored.
///
/// It tests false (and equals nullptr) from the moment its object is destroyed. The object's memory
/// lasts to the end of that frame, and so does `->`: code that has just destroyed something may finish
/// its work. After that, or on an empty Ref, `->` throws DeadRefError.
///
/// Refs compare, order and hash by identity, which destruction does not change, so they make good keys.
template <class T>
class Ref {
public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(U* target) : object(target) {
        if (target != nullptr) identity = static_cast<const Tracked*>(target)->identity;
    }

    /// Points at `part`, an interface or member of `owner`, for as long as the owner lives.
    Ref(T* part, const Tracked& owner) : object(part) {
        if (part != nullptr) identity = owner.identity;
    }

    Ref(const Ref& other) noexcept : object(other.object), identity(other.identity) { FollowClone(); }

    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Ref(const Ref<U>& other) noexcept : object(other.object), identity(other.identity) {
        FollowClone();
    }

    Ref(Ref&&) noexcept = default;
    Ref& operator=(const Ref&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    [[gnu::always_inline]] explicit operator bool() const { return detail::slotIds[identity.slot] == identity.id; }

    [[gnu::always_inline]] T* operator->() const {
        if ((detail::slotIds[identity.slot] & ~detail::kDestroyedBit) != identity.id) [[unlikely]] {
            detail::ThrowDeadRef(typeid(Ref), identity.id == 0);
        }
        return object;
    }
    std::add_lvalue_reference_t<T> operator*() const { return *operator->(); }

    /// The object, or null once it is destroyed.
    T* Get() const { return *this ? object : nullptr; }
    /// The object's instance id, even after its destruction; 0 for an empty Ref.
    int Id() const { return static_cast<int>(identity.id); }

    /// The same object as a derived class or an interface; empty if it is not one.
    template <class U>
    Ref<U> As() const {
        Ref<U> result;
        result.object = dynamic_cast<U*>(Get());
        if (result.object != nullptr) result.identity = identity;
        return result;
    }

    bool operator==(std::nullptr_t) const { return !*this; }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return identity.id == other.identity.id;
    }
    bool operator==(const Tracked* other) const { return other != nullptr ? Id() == other->InstanceId() : !*this; }
    /// Orders by age.
    bool operator<(const Ref& other) const { return identity.id < other.identity.id; }

private:
    template <class U>
    friend class Ref;

    [[gnu::always_inline]] void FollowClone() {
        if (detail::remapping) [[unlikely]] {
            object = static_cast<T*>(detail::Remap(object, identity));
        }
    }

    T* object = nullptr;
    detail::Identity identity;
};

template <class T>
Ref(T*) -> Ref<T>;

/// Wraps a callback that may come late so that it does nothing once `owner` is destroyed.
/// `callback` is any callable, or a member function of the owner.
template <class T, class Callback>
auto BindTo(Ref<T> owner, Callback callback) {
    return [owner, callback = std::move(callback)]<class... Args>(Args&&... args) mutable -> void {
        if (!owner) return;
        if constexpr (std::is_member_function_pointer_v<Callback>) {
            (owner.Get()->*callback)(std::forward<Args>(args)...);
        } else {
            callback(std::forward<Args>(args)...);
        }
    };
}

}  // namespace vorlane

template <class T>
struct std::hash<vorlane::Ref<T>> {
    std::size_t operator()(const vorlane::Ref<T>& ref) const noexcept { return static_cast<std::size_t>(ref.Id()); }
};
