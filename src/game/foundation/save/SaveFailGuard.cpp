#include "game/foundation/save/SaveFailGuard.h"

#include "base/OrderedMap.h"
#include "base/RunState.h"
#include "engine/Time.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"

namespace vorlane {

namespace {

/// The newest content meant for each failing path.
OrderedMap<std::string, std::optional<std::string>>& Failed() {
    static OrderedMap<std::string, std::optional<std::string>> failed;
    return failed;
}

/// The unscaled time of the last retry, or of the failure that sealed the guard.
constinit double lastRetry = 0;
const bool kKept = RunState::Keep(lastRetry);

}  // namespace

bool SaveFailGuard::Sealed() {
    // An open action's saves are in memory only until it ends.
    return !Failed().empty() || SaveTransaction::IsOpen();
}

bool SaveFailGuard::IsFailed(const std::string& path) {
    return Failed().contains(path);
}

std::optional<std::string> SaveFailGuard::TryGetLatest(const std::string& path) {
    return Failed().ValueOr(path);
}

void SaveFailGuard::OnWriteFailed(const std::string& path, const std::optional<std::string>& content) {
    if (path.empty()) return;
    if (Failed().empty()) lastRetry = Time::Unscaled();

    std::optional<std::string>& remembered = Failed()[path];
    if (content) remembered = content;
}

void SaveFailGuard::OnWriteOk(const std::string& path) {
    Failed().erase(path);
}

void SaveFailGuard::Refresh(const std::string& path, const std::string& content) {
    if (std::optional<std::string>* remembered = Failed().Find(path)) *remembered = content;
}

void SaveFailGuard::RetryPending(bool force) {
    if (Failed().empty() || (!force && Time::Unscaled() - lastRetry < RETRY_GAP)) return;

    lastRetry = Time::Unscaled();
    for (const std::string& path : Failed().Keys()) {
        if (const auto content = TryGetLatest(path)) LocalDataManager::WriteTextAtomic(path, *content);
    }
}

void SaveFailGuard::Reset() {
    Failed().clear();
}

}  // namespace vorlane
