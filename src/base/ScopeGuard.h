#pragma once

#include <utility>

namespace vorlane {

/// Runs an action when its scope ends, however it ends: `ScopeGuard done([&] { busy = false; });`
template <class Action>
class [[nodiscard]] ScopeGuard {
public:
    explicit ScopeGuard(Action onExit) : action(std::move(onExit)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() {
        if (armed) action();
    }

    /// The action will not run.
    void Dismiss() { armed = false; }

private:
    Action action;
    bool armed = true;
};

/// Holds a scope open for as long as it lives: calls `Open` when made and `Close` when it ends. A class whose scopes
/// nest gives it its own two calls: `using Token = ScopeToken<&Begin, &End>;`
template <void (*Open)(), void (*Close)()>
class [[nodiscard]] ScopeToken {
public:
    ScopeToken() { Open(); }
    ~ScopeToken() { Close(); }
    ScopeToken(const ScopeToken&) = delete;
    ScopeToken& operator=(const ScopeToken&) = delete;
};

}  // namespace vorlane
