#pragma once

#include <memory>
#include <optional>

#include "engine/Routine.h"
#include "engine/Time.h"
#include "platform/cloud/CloudResult.h"

namespace vorlane {

/// Lets a routine wait for a cloud request. The answer may still come after the routine has given up or ended.
///
///     const AwaitedAnswer epoch;
///     Cloud::Database().Read(path, epoch.Callback());
///     co_await epoch.Within(8);
class AwaitedAnswer {
public:
    CloudCallback Callback() const {
        return [slot = slot](const CloudResult& result) { *slot = result; };
    }

    Wait Arrival() const {
        return Until([slot = slot] { return slot->has_value(); });
    }
    /// Until the answer has come or that much real time has passed.
    Wait Within(double seconds) const {
        return Until([slot = slot, deadline = Time::Unscaled() + seconds] {
            return slot->has_value() || Time::Unscaled() >= deadline;
        });
    }

    bool Arrived() const { return slot->has_value(); }
    bool Ok() const { return Result().Ok(); }
    /// Null unless Ok.
    const Json& Value() const { return Result().value; }
    /// DeadlineExceeded while there is no answer.
    const CloudResult& Result() const {
        static const CloudResult unanswered = {CloudErrorCode::DeadlineExceeded, "timeout", {}};
        return Arrived() ? **slot : unanswered;
    }

private:
    std::shared_ptr<std::optional<CloudResult>> slot = std::make_shared<std::optional<CloudResult>>();
};

}  // namespace vorlane
