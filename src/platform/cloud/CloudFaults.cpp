/*
 * Picks the fault for a request by going through the waiting ones in the order they were added.
 */
#include "platform/cloud/CloudFaults.h"

#include "base/Strings.h"

namespace vorlane {

std::optional<CloudFault> CloudFaults::Take(std::string_view operation, std::string_view target) {
    for (CloudFault& fault : waiting) {
        if (fault.times == 0 || !operation.starts_with(fault.operation) || !Contains(target, fault.target)) continue;
        // With `skip` 1 and `times` 2, the first match passes and the next two are hit. A later
        // fault may still take a skipped request.
        if (fault.skip > 0) {
            --fault.skip;
            continue;
        }
        if (fault.times != CloudFault::kAlways) --fault.times;
        return fault;
    }
    return std::nullopt;
}

}  // namespace vorlane
