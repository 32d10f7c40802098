#include "game/content/stages/RestCalcTrace.h"

#include "base/Format.h"
#include "base/Numbers.h"
#include "platform/Preferences.h"

namespace vorlane {

void RestCalcTrace::Record(DateTime start, DateTime now, int minutes, double capMin, bool fromWatermark) {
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
