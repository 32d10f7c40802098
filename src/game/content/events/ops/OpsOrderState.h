#pragma once

#include <memory>
#include <string>

#include "base/OrderedMap.h"
#include "game/content/events/OpsOrder.h"

namespace vorlane::ops_detail {

/// What the operator orders keep for one user while the game runs. Times are real seconds since the start.
struct Runtime {
    std::string uid;
    bool hasUid = false;
    int serverSeq = -1;
    OrderedMap<int, OpsOrder::Order> orders;
    bool fetching = false;
    bool denied = false;
    int fetchGen = 0;
    double fetchStart = -999;
    double lastFetchEnd = -999;
    double sessionStart = -1;
    int applyFails = 0;
    double nextApplyAt = 0;
    double toastAt = 0;
    bool toastChecked = false;
    double nextTick = 0;
    bool takeOverPending = false;
    std::shared_ptr<const OpsOrder::State> stateCache;
    std::string stateRaw;
};

Runtime& Run();
double Now();

}  // namespace vorlane::ops_detail
