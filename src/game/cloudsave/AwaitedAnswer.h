#pragma once

#include "game/foundation/util/TimedAnswer.h"
#include "platform/cloud/CloudResult.h"

namespace vorlane {

/// Lets a routine wait for a cloud request. The answer may still come after the routine has given up or ended.
///
///     const AwaitedAnswer epoch;
///     Cloud::Database().Read(path, epoch.Callback());
///     co_await epoch.Within(8);
class AwaitedAnswer : public TimedAnswer<CloudResult> {
public:
    CloudCallback Callback() const { return Receiver(); }

    bool Ok() const { return Result().Ok(); }
    /// Null unless Ok.
    const Json& Value() const { return Result().value; }
    /// DeadlineExceeded while there is no answer.
    const CloudResult& Result() const {
        static const CloudResult unanswered = {CloudErrorCode::DeadlineExceeded, "timeout", {}};
        return HasCome() ? Answer() : unanswered;
    }
};

}  // namespace vorlane
