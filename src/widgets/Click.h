#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Component.h"

/// Binds a member function of `this` to a button, toggle, slider or input: `CLICK(OnClickBuy)`, `CLICK(OnClickBuy, 3)`.
/// Given no argument, a handler that takes a Ref<Node> gets the clicked node, and one that takes an int gets that
/// node's sibling index. The binding dies with its owner, and follows it into a clone.
#define CLICK(method, ...) CLICK_ON(this, method __VA_OPT__(, ) __VA_ARGS__)

/// The same for a member function of another component, given by pointer or Ref.
#define CLICK_ON(owner, method, ...)                                                                    \
    ::vorlane::Click::Bind(::vorlane::Ref(owner), #method,                                              \
                           [](auto& self, auto&&... values) -> decltype(void(self.method(values...))) { \
                               self.method(values...);                                                  \
                           } __VA_OPT__(, ) __VA_ARGS__)

namespace vorlane {

/// The argument of a binding, as far as it can be compared. Enumerations and flags count as numbers.
using ClickArgument = std::variant<std::monostate, std::int64_t, std::string, Ref<Node>, Ref<Component>>;

/// A handler together with the data that says what it is, so that code can find the button that does something.
class Click {
public:
    Click() = default;
    /// A nameless handler. Prefer CLICK: this one cannot be found, and a captured `this` is not watched.
    template <std::invocable Callback>
    Click(Callback callback) : call([callback](Ref<Node>) mutable { callback(); }) {}

    /// What CLICK expands to.
    template <class Owner, class Method, class... Args>
    static Click Bind(Ref<Owner> target, std::string_view name, Method method, Args... args) {
        Click click;
        click.owner = target;
        click.handler = name;
        if constexpr (std::invocable<Method, Owner&, Args&...>) {
            click.argument = Describe(args...);
            click.call = [target, method, args...](Ref<Node>) mutable { method(*target, args...); };
        } else if constexpr (sizeof...(Args) == 0 && std::invocable<Method, Owner&, Ref<Node>>) {
            click.passes = Passes::Source;
            click.call = [target, method](Ref<Node> source) { method(*target, source); };
        } else {
            static_assert(sizeof...(Args) == 0 && std::invocable<Method, Owner&, OnlyInt>,
                          "The owner has no such handler, or the handler takes other arguments");
            click.passes = Passes::SiblingIndex;
            click.call = [target, method](Ref<Node> source) { method(*target, source->SiblingIndex()); };
        }
        return click;
    }

    explicit operator bool() const { return static_cast<bool>(call); }
    /// Does nothing once the owner is destroyed.
    void Invoke(Ref<Node> source) const;
    /// What the handler gets when `source` is clicked.
    ClickArgument Argument(Ref<Node> source) const;

    Ref<Component> owner;
    std::string_view handler;  ///< The member function's name.

private:
    enum class Passes { BoundArgument, Source, SiblingIndex };

    /// Keeps a handler that takes a bool or a float from being handed a sibling index.
    struct OnlyInt {
        template <std::same_as<int> T>
        operator T() const;
    };

    static ClickArgument Describe() { return {}; }
    template <class T, class... Rest>
    static ClickArgument Describe(const T& first, const Rest&...) {
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            return static_cast<std::int64_t>(first);
        } else if constexpr (std::is_convertible_v<T, std::string_view>) {
            return std::string(first);
        } else if constexpr (std::is_convertible_v<T, Ref<Component>>) {
            return Ref<Component>(first);
        } else if constexpr (std::is_convertible_v<T, Ref<Node>>) {
            return Ref<Node>(first);
        } else {
            return {};
        }
    }

    ClickArgument argument;
    Passes passes = Passes::BoundArgument;
    std::function<void(Ref<Node>)> call;
};

/// The handlers of one event. They may change the list, or destroy its owner, while it is being invoked.
class ClickList {
public:
    ClickList() = default;
    /// A list whose handlers are noted in ClickIndex as carried by `carrier`, the component that holds the list.
    explicit ClickList(Component* carrier) : carrier(carrier) {}
    /// A copy, a clone's included, notes its handlers under its own carrier.
    ClickList(const ClickList& other);
    ClickList& operator=(const ClickList& other);

    /// Replaces all handlers.
    void Set(Click click);
    void Add(Click click);
    void Clear() { clicks.clear(); }
    bool IsEmpty() const { return clicks.empty(); }
    const std::vector<Click>& Items() const { return clicks; }
    void Invoke(Ref<Node> source) const;

private:
    void NoteAll() const;

    std::vector<Click> clicks;
    Ref<Component> carrier;
};

/// Which components have carried a click that calls a given handler of a given owner, noted as the click lists of
/// buttons and touch areas are filled. A search for the button that does something asks here rather than walking
/// every tree of the screens.
///
/// A carrier stays listed after its list was cleared or changed, and until it is destroyed: what is found must be
/// checked against the clicks it holds now.
class ClickIndex {
public:
    static void Note(const Click& click, const Ref<Component>& carrier);
    /// The living carriers of clicks of `handler` of `owner`, first noted first; may hold a few of other handlers.
    static std::vector<Ref<Component>> Carriers(const Ref<Component>& owner, std::string_view handler);
    /// The number of (owner, handler) entries held, for tests.
    static std::size_t Size();
};

}  // namespace vorlane
