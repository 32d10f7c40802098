#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace vorlane {

class Component;

/// What the engine must know of a component class. Node::Add works it out, so classes register nothing.
struct ComponentType {
    std::size_t size = 0;
    /// Builds the copy of `source` in `memory`. Null for a class that clones leave out.
    Component* (*clone)(void* memory, const Component& source) = nullptr;
    bool copiesFields = false;

    // The loop visits only the components that override a hook.
    bool hasStart = false;
    bool hasFixedStep = false;
    bool hasFrame = false;
    bool hasLateFrame = false;
    /// Its OnFrame and OnLateFrame may wait for a look where no picture is made.
    bool worksForTheEye = false;
};

namespace detail {

/// A hook that T merely inherits keeps this type. A private override cannot be named, which also tells.
template <class Hook>
concept InheritedHook = std::is_same_v<Hook, void (Component::*)()>;

template <class T>
constexpr ComponentType DescribeComponent() {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    ComponentType type;
    type.size = sizeof(T);
    if constexpr (T::kCloneCopiesFields && std::is_copy_constructible_v<T>) {
        type.copiesFields = true;
        type.clone = [](void* memory, const Component& source) -> Component* {
            return new (memory) T(static_cast<const T&>(source));
        };
    } else if constexpr (std::is_default_constructible_v<T>) {
        type.clone = [](void* memory, const Component&) -> Component* { return new (memory) T(); };
    }
    type.hasStart = !requires { requires InheritedHook<decltype(&T::OnStart)>; };
    type.hasFixedStep = !requires { requires InheritedHook<decltype(&T::OnFixedStep)>; };
    type.hasFrame = !requires { requires InheritedHook<decltype(&T::OnFrame)>; };
    type.hasLateFrame = !requires { requires InheritedHook<decltype(&T::OnLateFrame)>; };
    type.worksForTheEye = T::kWorksForTheEye;
    return type;
}

template <class T>
inline constexpr ComponentType kComponentType = DescribeComponent<T>();

}  // namespace detail

}  // namespace vorlane
