#include "game/content/stages/RestCalcTrace.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/foundation/account/AccountManager.h"
#include "platform/Preferences.h"

namespace vorlane {

void RestCalcTrace::Record(DateTime start, DateTime now, int minutes, double capMin, bool fromWatermark) {
    // The account loads twice on the way into battle, at sign-in and in the loading scene. The second pass starts at
    // the mark that the first one settled and finds nothing, while the first one's minutes wait on the account for
    // the popup: theirs is the trace that the popup applies, and that support reads in the cloud summary.
    const Ref<AccountManager> account = AccountManager::Existing();
    if (minutes < 1 && account && account->pendingOfflineRestMin > 0 && !Get().empty()) return;
    Preferences::SetString(KEY, Format("q={0},n={1},m={2},c={3},s={4}", Ms(start), Ms(now), minutes, TruncToInt(capMin),
                                       fromWatermark ? "w" : "q"));
}

void RestCalcTrace::Applied(int totalMin) {
    constexpr const char* kField = ",a=";
    std::string trace = Get();
    trace = trace.substr(0, trace.find(kField));
    Preferences::SetString(KEY, Concat(trace.empty() ? "q=0,n=0,m=0,c=0,s=q" : trace, kField, totalMin));
}

std::string RestCalcTrace::Get() {
    return Preferences::GetString(KEY);
}

}  // namespace vorlane
