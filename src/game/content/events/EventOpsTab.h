#pragma once

namespace vorlane {

/// The event popup's page of the operators' events.
class EventOpsTab {
public:
    static bool AnyClaimable();
};

}  // namespace vorlane
