#pragma once

#include <memory>
#include <optional>
#include "engine/Routine.h"
#include "engine/Time.h"

namespace vorlane {

/// The answer to a request that a routine waits for, but not for ever. One that comes too late is harmless.
///
///     const TimedAnswer<bool> uploaded;
///     cloud->UploadToCloud(uploaded.Receiver());
///     co_await uploaded.Within(8);
///     if (uploaded.Or(false)) ...
template <class T>
class TimedAnswer {
public:
    /// The callback to hand to the request. Several arguments make one T.
    auto Receiver() const {
        return [slot = slot](auto... values) { slot->emplace(std::move(values)...); };
    }

    /// Waits for the answer, however long it takes.
    Wait Arrival() const {
        return Until([slot = slot] { return slot->has_value(); });
    }
    /// Waits for the answer, or for that many real seconds.
    Wait Within(double seconds) const {
        return Until([slot = slot, deadline = Time::Unscaled() + seconds] {
            return slot->has_value() || Time::Unscaled() >= deadline;
        });
    }

    bool HasCome() const { return slot->has_value(); }
    T Or(T fallback) const { return slot->value_or(std::move(fallback)); }

protected:
    /// Only once it has come.
    const T& Answer() const { return **slot; }

private:
    std::shared_ptr<std::optional<T>> slot = std::make_shared<std::optional<T>>();
};

}  // namespace vorlane
