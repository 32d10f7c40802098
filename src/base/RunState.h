#pragma once

#include <functional>

namespace vorlane {

/// What a run of the game leaves in static storage, and how a new run in the same process starts without it, as each
/// test does. A variable is kept where it is declared, so that its own initializer is what a new run starts from:
///
///     static constinit inline bool Enabled = false;
///     static constinit inline float Rate = 0.5f;
///     static inline const bool kKept = RunState::Keep(Enabled, Rate);
///
/// A value that a run builds on its first use is kept empty, in a std::optional, and built again in the next run.
class RunState {
public:
    /// Notes the values that the variables hold now as the ones that a new run puts back. Returns true, so that it
    /// can initialise a static. Call it once for each variable, before the run changes it: at its declaration.
    template <class... T>
    static bool Keep(T&... variables) {
        (KeepOne(variables), ...);
        return true;
    }

    /// Has `forget` run whenever a new run starts. Returns true, as Keep does.
    static bool OnNewRun(std::function<void()> forget);

    /// Puts every kept variable back and runs every forgetting, in the order they were noted: a new run begins.
    static void StartNewRun();

private:
    template <class T>
    static void KeepOne(T& variable) {
        if constexpr (requires { variable.store(variable.load()); }) {
            OnNewRun([&variable, initial = variable.load()] { variable.store(initial); });
        } else {
            OnNewRun([&variable, initial = variable] { variable = initial; });
        }
    }
};

}  // namespace vorlane
