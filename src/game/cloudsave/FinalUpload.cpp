// The last uploads of a device whose session another device has taken, which both servers make alike and time
// each in their own way.

#include <memory>
#include <optional>

#include "game/cloudsave/CloudSyncManager.h"

namespace vorlane {

namespace {

/// Uploads, counting those that a save overtook or that were turned away.
constexpr int kFinalUploadRounds = 4;
constexpr float kFinalRetrySeconds = 0.5F;

}  // namespace

Routine CloudSyncManager::UploadUntilConfirmed(FinalUploadRules rules,
                                               std::function<void(const FinalUploadOutcome&)> then) {
    FinalUploadOutcome outcome;
    for (int round = 0; round < kFinalUploadRounds && rules.mayStart(); ++round) {
        // An upload that started before the take-over holds the busy flag and would turn this one away; its write
        // still counts.
        co_await Until([this, &rules] { return !_busy || !rules.mayStart(); });
        if (!rules.stillCurrent()) co_return;
        if (rules.stopWhileBusy && _busy) break;

        rules.beforeUpload();
        const auto answer = std::make_shared<std::optional<bool>>();
        UploadToCloud([answer](bool ok) { *answer = ok; });
        co_await Until([answer, &rules] { return answer->has_value() || rules.answerLate(); });
        rules.afterAnswer();
        if (!rules.stillCurrent()) co_return;

        outcome.answered = answer->has_value();
        if (answer->value_or(false)) {
            // Something saved while the snapshot travelled would stay behind on this device. An earlier upload that
            // landed does not confirm anything when a later one failed.
            outcome.confirmed = !HasUnsyncedLocal();
            if (outcome.confirmed) break;
        } else if (!outcome.answered || !IsRetryable(LastFailReason)) {
            break;
        } else {
            co_await RealSeconds(kFinalRetrySeconds);
        }
    }
    then(outcome);
}

}  // namespace vorlane
