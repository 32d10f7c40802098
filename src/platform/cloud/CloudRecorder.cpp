/*
 * Keeps the requests made and the answers scripted for them, matching both by the start of the
 * operation and by text within the target. Recording has its own switch, which TakeAnswer does not
 * consult, so answers work while nothing is recorded.
 */
#include "platform/cloud/CloudRecorder.h"

#include "base/Clock.h"
#include "base/Strings.h"

namespace vorlane {

void CloudRecorder::Record(std::string_view operation, std::string_view target, const Json& payload) {
    if (!recording) return;
    calls.push_back({.operation = std::string(operation),
                     .target = std::string(target),
                     .payload = payload,
                     .at = Clock::MonotonicSeconds()});
}

std::vector<CloudCall> CloudRecorder::Calls(std::string_view operation, std::string_view target) const {
    std::vector<CloudCall> found;
    for (const CloudCall& call : calls) {
        if (call.operation.starts_with(operation) && Contains(call.target, target)) found.push_back(call);
    }
    return found;
}

std::optional<CloudAnswer> CloudRecorder::TakeAnswer(std::string_view operation, std::string_view target) {
    for (CloudAnswer& answer : answers) {
        if (answer.times == 0 || !operation.starts_with(answer.operation) || !Contains(target, answer.target)) continue;
        // With `skip` 2 and `times` 1, two matches pass, the third is answered, and the entry then
        // stays in the list with 0 left and is passed over. While it skips, a later entry may
        // answer the request.
        if (answer.skip > 0) {
            --answer.skip;
            continue;
        }
        if (answer.times != CloudAnswer::kAlways) --answer.times;
        return answer;
    }
    return std::nullopt;
}

void CloudRecorder::Clear() {
    recording = false;
    calls.clear();
    answers.clear();
}

}  // namespace vorlane
