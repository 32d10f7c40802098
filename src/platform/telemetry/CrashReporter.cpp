/*
 * Gathers custom keys and log lines in memory and, when a fault is recorded, writes them with the
 * message and the game's version as one journal entry. A single mutex guards both, so each report
 * holds a consistent picture.
 */
#include "platform/telemetry/CrashReporter.h"

#include <mutex>
#include <utility>

#include "platform/Application.h"
#include "platform/telemetry/JournalFile.h"

namespace vorlane {
namespace {

constexpr std::size_t kMaxLogLines = 100;

struct Context {
    std::mutex mutex;
    Json keys = Json::Object();
    Json lines = Json::Array();
};

Context& TheContext() {
    static auto* context = new Context();  // never destroyed: a save that fails during exit reports here
    return *context;
}

JournalFile Journal() {
    return JournalFile("crashes.jsonl");
}

}  // namespace

void CrashReporter::SetCustomKey(std::string_view key, std::string_view value) {
    const std::lock_guard lock(TheContext().mutex);
    TheContext().keys.Set(key, value);
}

void CrashReporter::Log(std::string_view line) {
    Context& context = TheContext();
    const std::lock_guard lock(context.mutex);
    // Makes room first: with 100 lines held, the next one pushes out the oldest.
    if (context.lines.Size() == kMaxLogLines) context.lines.EraseAt(0);
    context.lines.Push(line);
}

void CrashReporter::RecordNonFatal(std::string_view message) {
    Context& context = TheContext();
    // Held through the write, so Log and SetCustomKey wait meanwhile. Nothing that Append calls
    // may report here on the same thread, as the mutex is not recursive.
    const std::lock_guard lock(context.mutex);
    // The keys are copied and stay for later reports, while the lines are handed over and start
    // again empty, so each line appears in one report at most.
    Journal().Append(Json::Object({{"message", message},
                                   {"version", Application::Version()},
                                   {"keys", context.keys},
                                   {"log", std::exchange(context.lines, Json::Array())}}));
}

std::vector<Json> CrashReporter::Reports() {
    return Journal().Read();
}

}  // namespace vorlane
