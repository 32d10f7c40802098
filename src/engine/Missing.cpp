/*
 * Builds one text per miss, and the first time that text appears, logs it and queues it for the
 * next Take.
 */
#include "engine/Missing.h"

#include <unordered_set>
#include <utility>

#include "base/Log.h"
#include "base/RunState.h"

namespace vorlane {
namespace {

struct Reports {
    // Take leaves this alone, so a repeat stays silent even after its first report was taken.
    std::unordered_set<std::string> seen;
    std::vector<std::string> fresh;
};

Reports& TheReports() {
    static Reports reports;
    // Each run reports what it misses once.
    [[maybe_unused]] static const bool kept = RunState::Keep(reports);
    return reports;
}

}  // namespace

void Missing::Report(std::string_view kind, std::string_view name) {
    std::string report = std::string(kind) + " \"" + std::string(name) + '"';
    // Inserts a copy, because the text is still to be logged and then moved into `fresh`.
    if (!TheReports().seen.insert(report).second) return;
    Log::Warning("[Missing] {0}", report);
    TheReports().fresh.push_back(std::move(report));
}

std::vector<std::string> Missing::Take() {
    return std::exchange(TheReports().fresh, {});
}

}  // namespace vorlane
