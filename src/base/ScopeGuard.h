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

}  // namespace vorlane
