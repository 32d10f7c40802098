#pragma once

#include <deque>
#include <string>

#include "base/OrderedMap.h"
#include "base/RunState.h"

namespace vorlane {

/// Claims the unclaimed rewards of the hot-time window running now by itself, and shows them in one result.
class HotTimeAutoGrant {
public:
    static constexpr int SLOT_COUNT = 3;
    static constexpr float BUSY_TIMEOUT_SEC = 20;
    static constexpr int MAX_FAIL = 3;
    static constexpr float MIN_SINCE_LOAD_SEC = 5;

    /// Off, nothing is claimed by itself: the tests of other screens keep their results to themselves.
    static constinit inline bool Enabled = true;
    static inline const bool kEnabledKept = RunState::Keep(Enabled);

    static void Tick();
    static bool RewardClaimable();
    /// -1, or 0 for the morning window and 1 for the evening one; the end minute is outside.
    static int CurrentTimeType();
    static bool CanPopupNow();

private:
    static void RequestNext();
    static void Finish();
    static void ShowPopup();
    static void RefreshHubRows();

    static inline bool _busy = false;
    static inline double _busyAt = 0;
    static inline int _type = -1;
    static inline std::deque<int> _queue;
    static inline OrderedMap<int, int> _granted;
    static inline bool _showPending = false;
    static inline int _failCount = 0;
    static inline std::string _failKey;
    static inline const bool kKept =
        RunState::Keep(_busy, _busyAt, _type, _queue, _granted, _showPending, _failCount, _failKey);
};

}  // namespace vorlane
